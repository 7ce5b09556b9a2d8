#pragma once

#include "engine/core/Action.h"
#include "engine/core/Geometry.h"

namespace engine {
class Node;
}

/// An element's fall to its cell with weight: it waits a frame or two (`hold`
/// seconds, so that columns and pieces leave a moment apart), then falls with
/// rising speed and reaches `to` at exactly `seconds`, the moment the rules
/// give the fall's end.
class ElementFall : public engine::IntervalAction {
public:
    static ElementFall* create(double seconds, double hold, engine::Vec2 to);
    void start(engine::Node* target) override;
    void update(float p) override;

    /// The share of the way covered at progress `p` of a fall that waits for
    /// the first `holdShare` of its time: 0 while it waits, then speeding up
    /// to 1 at p = 1.
    static float covered(float p, float holdShare);

private:
    ElementFall(double seconds, double hold, engine::Vec2 to);
    float holdShare_;
    engine::Vec2 from_, to_;
};

/// The landing of a fallen element, run on its drawn layout (never on the
/// element, whose position is its cell): a short squash towards the cell's
/// floor, a small rebound, then back to scale 1 at the layout's origin.
namespace elementLanding {
/// Tag of the landing action, so that a new fall or landing replaces it.
constexpr int kTag = 4502;
/// Starts the landing on `drawn`, replacing one still running.
void start(engine::Node* drawn);
/// Stops a running landing and puts `drawn` back at scale 1 and its origin.
void stop(engine::Node* drawn);
}  // namespace elementLanding

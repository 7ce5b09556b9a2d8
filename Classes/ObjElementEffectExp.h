#pragma once

#include <string>

#include "engine/core/Node.h"

namespace engine {
class LayoutNode;
class Timeline;
}  // namespace engine

/// The one-shot clear effect of an element (its colour id) or of an overlay
/// (its add-id): plays the effect layout's timeline and removes itself from its
/// parent when the timeline reaches its last frame.
class ObjElementEffectExp : public engine::Node {
public:
    /// "elements_effect/Node_Effect_ID_<colourId>.csb" when colourId > 0, else
    /// "elements_effect/Node_Effect_ADD_ID_<addId>.csb" when addId > 0, else nothing.
    static ObjElementEffectExp* create(int colourId, int addId);
    /// The effect layout of those ids, as `create` picks it (empty: none).
    static std::string layoutOf(int colourId, int addId);
    ~ObjElementEffectExp() override;
    bool init() override;
    virtual bool init(int colourId, int addId);

    /// End of the effect's timeline: stop listening and leave the parent.
    void EndOfDisAni();

    const char* kindName() const override { return "ObjElementEffectExp"; }

    int colorID = 0;
    int addID = 0;
    engine::LayoutNode* effectNode = nullptr;    // the effect layout; a child
    engine::Timeline* effectTimeline = nullptr;  // its timeline

public:
    /// Use `create`; the constructor is public for two-phase creation only.
    ObjElementEffectExp() = default;
};

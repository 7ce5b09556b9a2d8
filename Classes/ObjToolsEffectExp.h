#pragma once

#include <functional>

#include "engine/core/Node.h"

namespace engine {
class LayoutNode;
class Timeline;
}  // namespace engine

/// The one-shot effect of a tool combination (kinds 0 to 4) or of a booster
/// (kinds 5 to 9, each booster's `effectKind` in Booster.h): plays its
/// layout's timeline, calls the end callback with its two numbers when the last
/// frame is reached, and removes itself.
class ObjToolsEffectExp : public engine::Node {
public:
    using EndCallback = std::function<void(int, int)>;

    /// Kind 0 cross, 1 bomb + bomb, 2 bomb + line, 3 colour tool + line or
    /// bomb, 4 colour tool + colour tool, 5..9 the boosters (Booster.h).
    static ObjToolsEffectExp* create(int kind);
    /// The layout file of a kind ("" for an unknown kind).
    static const char* layoutOf(int kind);
    ~ObjToolsEffectExp() override;
    bool init() override;
    virtual bool init(int kind);

    /// `callback(a, b)` runs when the effect ends, just before the node leaves.
    void setEndAniCallFunc(EndCallback callback, int a, int b);
    /// End of the effect's timeline.
    void EndOfDisAni();

    const char* kindName() const override { return "ObjToolsEffectExp"; }

    EndCallback endCallback;
    int endA = 0;
    int endB = 0;
    int kind = 0;
    engine::LayoutNode* effectNode = nullptr;    // the effect layout; a child
    engine::Timeline* effectTimeline = nullptr;  // its timeline

public:
    /// Use `create`; the constructor is public for two-phase creation only.
    ObjToolsEffectExp() = default;

private:
    bool ended_ = false;
};

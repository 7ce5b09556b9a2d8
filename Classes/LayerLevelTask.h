#pragma once

#include <vector>

#include "LayerBase.h"

namespace engine {
class Timeline;
}

/// The goal intro over a new level: the level's goals with their full counts,
/// shown while its animation plays once; then, on the first three levels, the
/// lesson (`LayerTeach`) opens and the intro removes itself. It swallows every
/// touch meanwhile, so the board cannot be played under it.
class LayerLevelTask : public LayerBase {
public:
    static LayerLevelTask* create(int level);
    bool init() override;
    bool init(int level);
    const char* kindName() const override { return "LayerLevelTask"; }

    /// The last frame of the intro's first pass: the lesson, if any, then the intro goes.
    void EndOfActionLastFrame();

    int levelIndex = 0;
    std::vector<engine::Node*> taskIcons;   // "Sprite_Task_1".."_4"; null where the layout lacks one
    std::vector<engine::Node*> taskLabels;  // "AtlasLabel_task_1".."_4"
    engine::Timeline* taskTimeline = nullptr;

public:
    /// Use `create`; the constructor is public for two-phase creation only.
    LayerLevelTask() = default;

private:
    /// Moves, fills and shows or hides the four goal slots.
    void setUpGoals(engine::Node* goals);
};

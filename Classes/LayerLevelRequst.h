#pragma once

#include "LayerBase.h"

namespace engine {
class Button;
class Timeline;
}  // namespace engine

/// The level entry over the map: the level number, its goals read from the
/// level file, a reward box that grants one random booster for the coming
/// level, Play and close. Opening it loads the level file, empties the booster
/// slots and, for good, switches on the reward box (from level 8) and the skill
/// box inside levels (from level 15). Starting a level neither checks nor
/// takes a life. A level file that does not load leaves Play dimmed and
/// without effect (the level tables still hold the previous level).
class LayerLevelRequst : public LayerBase {
public:
    static LayerLevelRequst* create(int levelIndex);
    /// Only the screen base; the screen is built by `init(levelIndex)`.
    bool init() override;
    virtual bool init(int levelIndex);
    const char* kindName() const override { return "LayerLevelRequst"; }

    /// "Button_Close": shrinks away and removes itself; the map stays as it was.
    void menuCloseCallback(engine::Node* sender, int touchEventType) override;
    /// "Button_Play": the level through the loading screen.
    void menuPlayCallback(engine::Node* sender, int touchEventType);
    /// "Button_Box": opens the reward box.
    void menuBoxCallback(engine::Node* sender, int touchEventType);
    /// "Button_Ad" of the box: the information dialog on top.
    void menuAdTextCallback(engine::Node* sender, int touchEventType);

    /// Sets the level and difficulty and replaces the scene with the loading
    /// screen of the level scene. Nothing is saved.
    void showGameRun(int levelIndex, int difficulty);
    /// End of the box opening: the won booster is drawn, stored for the coming
    /// level and shown.
    void AniBoxExpEnd();
    void ShowDelayAds(float delay);
    /// A full-screen ad "custom1".
    void ShowAds();
    void uiExitActionEnd(engine::Node* node);

    int levelIndex = 0;
    engine::Node* boxNode = nullptr;          // "ProjectNode_Box"
    engine::Timeline* boxTimeline = nullptr;  // of "Node_Box.csb", runs on the box
    engine::Node* boxCover = nullptr;         // "ProjectNode_Box_Cover"
    engine::Node* toolNode = nullptr;         // "Node_Tool"
    engine::Button* boxButton = nullptr;      // "Button_Box"
    engine::Button* playButton = nullptr;     // "Button_Play"
    bool levelLoaded = false;                 // the level file loaded: Play starts it
    int wonToolId = 0;                        // booster id 0 to 4
    int wonToolNum = 1;                       // boosters won, 1 to 3

private:
    void switchFeaturesOn();
    /// The level file did not load: a log line naming it, Play off, no goals.
    void refuseLevel();
    void showGoals();
};

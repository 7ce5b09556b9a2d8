/*
 * Shows the goals of a level over the board and leaves by itself, without any button.
 * `init(level)` loads the layout, starts its timelines and lets `setUpGoals` fill the panel from
 * the level tables in `uiData`, which must be loaded by then. Each path that builds the intro ends
 * in `EndOfActionLastFrame`, called by the panel's last frame or, without a panel timeline, by a
 * scheduled call.
 */
#include "LayerLevelTask.h"

#include <string>

#include "ElementKind.h"
#include "ScreenFlow.h"
#include "engine/core/Sprite.h"
#include "engine/ui/AtlasLabel.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Timeline.h"
#include "tools/MusicHelper.h"
#include "tools/uiData.h"
#include "tools/uiTools.h"

using namespace engine;

namespace {
constexpr const char* kLayout = "Scene_Level_Task.csb";
constexpr const char* kPanel = "Node_Level_Task.csb";
// The first three levels teach.
constexpr int kLessons = 3;
}  // namespace

LayerLevelTask* LayerLevelTask::create(int level) {
    return createObject<LayerLevelTask>(level);
}

LayerBase* screen::goalIntro(int levelIndex) {
    return LayerLevelTask::create(levelIndex);
}

bool LayerLevelTask::init() {
    return LayerBase::init();
}

bool LayerLevelTask::init(int level) {
    if (!init()) return false;
    MusicHelper::shared()->playEffect("soundpop/ready.mp3", false);
    levelIndex = level;
    uiData::setCurMapID(level);
    rootNode = Layout::load(kLayout);
    if (!rootNode) {
        // Without its layout the intro has nothing to show: it leaves at once
        // rather than keeping the board covered.
        scheduleOnce([this](float) { EndOfActionLastFrame(); }, 0, "intro");
        return true;
    }
    addChild(rootNode);
    // The veil of the intro fades in and out with it.
    uiTools::playTimeLineAni(rootNode, kLayout, false);
    Node* task = Layout::child(rootNode, "ProjectNode_task");
    if (task) taskTimeline = uiTools::playTimeLineAni(task, kPanel, true);
    // The panel's timeline decides when the intro ends. Without one the end is scheduled and not
    // called here, because during `init` the layer has no parent yet, and the ending needs it.
    if (taskTimeline) {
        taskTimeline->setLastFrameCallback([this]() { EndOfActionLastFrame(); });
    } else {
        scheduleOnce([this](float) { EndOfActionLastFrame(); }, 0, "intro");
    }
    if (Node* goals = task ? Layout::child(task, "Node_ui_task") : nullptr) setUpGoals(goals);
    return true;
}

void LayerLevelTask::setUpGoals(Node* goals) {
    uiData* data = uiData::getInstance();
    const int n = data->getTaskNum();
    // One or two goals sit in the middle of the panel's grid of four.
    const Vec2 shift = n == 1 ? Vec2{50, -40} : n == 2 ? Vec2{0, -40} : Vec2{0, 0};
    for (int i = 0; i < uiData::TASK_SLOTS; ++i) {
        const std::string number = std::to_string(i + 1);
        Node* icon = Layout::child(goals, "Sprite_Task_" + number);
        auto* label = Layout::child<AtlasLabel>(goals, "AtlasLabel_task_" + number);
        // Stored even when null, so that index i in both lists stays goal slot i.
        taskIcons.push_back(icon);
        taskLabels.push_back(label);
        const TaskData slot = static_cast<size_t>(i) < data->mapTaskData.size()
                                  ? data->mapTaskData[static_cast<size_t>(i)]
                                  : TaskData{};
        // Icon and label get the same offset and stay aligned. With two goals an icon at 100, 200
        // moves to 100, 160; with one goal it moves to 150, 160.
        if (icon) icon->setPosition(icon->position() + shift);
        if (label) {
            label->setPosition(label->position() + shift);
            label->setText(std::to_string(slot.num));
        }
        if (slot.id == GOAL_EMPTY) {
            if (icon) icon->setVisible(false);
            if (label) label->setVisible(false);
            continue;
        }
        // The icon was looked up as a plain node; if it is no sprite, it keeps what the layout
        // gave it.
        auto* sprite = dynamic_cast<Sprite*>(icon);
        if (!sprite) continue;
        sprite->setPicture(kind::isElementGoal(slot.id)
                               ? "elements2/element_ID_" + std::to_string(slot.id) + ".png"
                               : "elements2/element_Add_ID_" + std::to_string(kind::overlayOfGoal(slot.id)) +
                                     ".png");
    }
}

void LayerLevelTask::EndOfActionLastFrame() {
    // Comes before the removal, since `parent()` is the node that receives the lesson and is lost
    // afterwards. Indexes 0, 1 and 2 open a lesson, index 3 and above do not.
    if (uiData::curMapID < kLessons) ScreenFlow::showLesson(parent(), uiData::curMapID);
    if (taskTimeline) taskTimeline->clearLastFrameCallback();
    removeFromParent(true);
}

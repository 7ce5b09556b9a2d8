// The goal intro and the lessons of the first three levels, over a stand-in
// for the level scene, with the game's own layouts.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LayerLevelTask.h"
#include "LayerTeach.h"
#include "engine/core/Log.h"
#include "engine/core/Sprite.h"
#include "engine/ui/AtlasLabel.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Timeline.h"
#include "game/overlays/OverlayFixture.h"
#include "tools/uiData.h"

using namespace engine;

namespace {

class IntroTest : public test::OverlayTest {
protected:
    /// Goal slots of the level being played.
    void setGoals(const std::vector<TaskData>& goals) {
        uiData* data = uiData::getInstance();
        data->mapTaskData.assign(4, TaskData{});
        for (size_t i = 0; i < goals.size(); ++i) data->mapTaskData[i] = goals[i];
    }
    LayerLevelTask* openIntro(int level) {
        LayerLevelTask* intro = LayerLevelTask::create(level);
        scene->addChild(intro, 9999);
        return intro;
    }
    /// The overlays on the scene, by class name.
    std::vector<std::string> overlays() const {
        std::vector<std::string> out;
        for (const auto& child : scene->children()) out.push_back(child->kindName());
        return out;
    }
    /// Where the intro's panel puts a goal node before any shift.
    static Vec2 layoutPosition(const std::string& name) {
        LayoutNode* panel = Layout::load("Node_Level_Task.csb");
        return Layout::child(panel, "Node_ui_task", name)->position();
    }
};

TEST_F(IntroTest, OneOrTwoGoalsMoveToTheMiddleAndEachShowsItsFullCount) {
    struct Case {
        const char* what;
        std::vector<TaskData> goals;
        Vec2 shift;
    };
    const std::vector<Case> cases = {
        {"one goal", {{2, 30}}, {50, -40}},
        {"two goals", {{2, 30}, {-1, 12}}, {0, -40}},
        {"three goals", {{2, 30}, {-1, 12}, {34, 3}}, {0, 0}},
        {"four goals", {{2, 30}, {-1, 12}, {34, 3}, {45, 8}}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setGoals(c.goals);
        // The counters of a level in play do not change what the intro shows.
        uiData::curTaskNum[0] = 1;
        LayerLevelTask* intro = openIntro(5);
        ASSERT_EQ(intro->taskIcons.size(), 4u);
        for (size_t i = 0; i < 4; ++i) {
            const std::string n = std::to_string(i + 1);
            Node* icon = intro->taskIcons[i];
            auto* label = dynamic_cast<AtlasLabel*>(intro->taskLabels[i]);
            ASSERT_TRUE(icon && label);
            EXPECT_EQ(icon->position(), layoutPosition("Sprite_Task_" + n) + c.shift) << n;
            EXPECT_EQ(label->position(), layoutPosition("AtlasLabel_task_" + n) + c.shift) << n;
            const bool used = i < c.goals.size();
            EXPECT_EQ(icon->isVisible(), used) << n;
            EXPECT_EQ(label->isVisible(), used) << n;
            if (!used) continue;
            EXPECT_EQ(label->text(), std::to_string(c.goals[i].num));
            const int id = c.goals[i].id;
            EXPECT_EQ(static_cast<Sprite*>(icon)->picture(),
                      id > 0 ? "elements2/element_ID_" + std::to_string(id) + ".png"
                             : "elements2/element_Add_ID_" + std::to_string(-id) + ".png");
        }
        intro->removeFromParent(true);
    }
}

TEST_F(IntroTest, TheIntroPlaysOnceSwallowsTouchesAndLeavesTheFirstThreeLevelsALesson) {
    setGoals({{3, 20}});
    for (int level = 0; level <= 3; ++level) {
        SCOPED_TRACE("level index " + std::to_string(level));
        audio.clearCalls();
        uiData::curMapID = 99;
        LayerLevelTask* intro = openIntro(level);
        EXPECT_EQ(uiData::curMapID, level);
        EXPECT_EQ(effects(), std::vector<std::string>{"soundpop/ready.mp3"});
        // Touches end at the intro: nothing under it sees them.
        bool reached = false;
        auto* under = TouchListener::create();
        under->onBegan = [&](const Touch&) { return reached = true; };
        director().events().addTouchListener(under, scene);
        tapAt({360, 640});
        EXPECT_FALSE(reached);
        director().events().removeListener(under);
        // The intro's first pass shows its last frame (121) 121 frames after it began.
        const int lastFrame = intro->taskTimeline->rangeEnd();
        frames(lastFrame - 1);
        EXPECT_TRUE(onScreen(intro)) << "one frame before its last";
        frames(1);
        EXPECT_FALSE(onScreen(intro));
        const std::vector<std::string> expected =
            level < 3 ? std::vector<std::string>{"LayerTeach"} : std::vector<std::string>{};
        EXPECT_EQ(overlays(), expected);
        if (level < 3) {
            auto* lesson = static_cast<LayerTeach*>(scene->children().back().get());
            EXPECT_EQ(lesson->lessonIndex, level);
            EXPECT_EQ(Layout::fileOf(lesson->rootNode), "Node_Teach_Ani_" + std::to_string(level) + ".csb");
            // It stays, whatever time passes, until its button is tapped.
            seconds(20);
            EXPECT_TRUE(onScreen(lesson));
            tapAt({60, 60});
            EXPECT_TRUE(onScreen(lesson)) << "a tap beside the button";
            ASSERT_EQ(lesson->menuButtons.size(), 1u);
            tap(lesson->menuButtons[0]);
            EXPECT_FALSE(onScreen(lesson));
            EXPECT_EQ(effects().back(), "soundpop/click.mp3");
        }
        EXPECT_TRUE(overlays().empty());
    }
}

TEST_F(IntroTest, AnIntroOrLessonWithoutItsLayoutLeavesAtOnceWithALogLine) {
    setGoals({{3, 20}});
    auto& files = Files::instance();
    files.clearSearchPaths();  // no resources at all
    Layout::clearCache();
    LogCapture logs;
    LayerLevelTask* intro = openIntro(0);
    frames(2);
    EXPECT_FALSE(onScreen(intro));
    EXPECT_TRUE(logs.contains("Scene_Level_Task.csb"));
    // The lesson it opened cannot be shown either, and cannot be closed: it goes too.
    frames(2);
    EXPECT_TRUE(overlays().empty());
    EXPECT_TRUE(logs.contains("Node_Teach_Ani_0.csb"));
    files.addSearchPath("res");
}

}  // namespace

// Goals of the level scene: the goal panel and its landing points, the
// pictures that fly from cleared elements to their slots, and the two
// counters (the logical one drops at launch, the shown one a step per landing).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ElementKind.h"
#include "ObjCollectTask.h"
#include "engine/core/Ref.h"
#include "engine/core/Sprite.h"
#include "engine/ui/AtlasLabel.h"
#include "game/board/BoardFixture.h"
#include "tools/uiData.h"

using namespace engine;

namespace {

using test::Board;

class GoalsTest : public test::BoardTest {
protected:
    /// Goal pictures in flight, with the slot each is headed for (by its landing point).
    std::vector<ObjCollectTask*> flights() const {
        std::vector<ObjCollectTask*> out;
        for (const auto& child : layer->children()) {
            if (auto* icon = dynamic_cast<ObjCollectTask*>(child.get())) out.push_back(icon);
        }
        return out;
    }
    std::vector<int> logical() const {
        return {std::begin(uiData::curTaskNum), std::end(uiData::curTaskNum)};
    }
    std::vector<int> shown() const {
        return {std::begin(uiData::curTaskShowNum), std::end(uiData::curTaskShowNum)};
    }
    /// A checkerboard of 1 and 3 with `cells` of colour 2 (refill: 6).
    static Board withColour2(std::initializer_list<std::pair<int, int>> cells) {
        Board b = test::checkerBoard(1, 3);
        for (auto [r, c] : cells) b[size_t(r)][size_t(c)] = 2;
        return b;
    }
};

TEST_F(GoalsTest, OneOrThreeGoalsMoveTheirSlotsHalfASlotRight) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> goals;
        std::vector<int> x;  // landing x of slots 0 to 3
    };
    const Case cases[] = {
        {"one goal: in the middle", {{2, 5}}, {360, 430, 290, 500}},
        {"two goals: either side of the middle", {{2, 5}, {4, 5}}, {325, 395, 255, 465}},
        {"three goals", {{2, 5}, {4, 5}, {5, 5}}, {360, 430, 290, 500}},
        {"four goals", {{2, 5}, {4, 5}, {5, 5}, {6, 5}}, {325, 395, 255, 465}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start(withColour2({{0, 0}, {0, 1}}), c.goals);
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(LayerZoppel::TASK_POS[i].first, c.x[i]) << i;
            EXPECT_EQ(LayerZoppel::TASK_POS[i].second, 1160);
            // The icon sits on its landing point; unused slots are hidden.
            Sprite* icon = layer->taskIcons[i];
            ASSERT_NE(icon, nullptr);
            EXPECT_EQ(icon->position(), Vec2(static_cast<float>(c.x[i]), 1160)) << i;
            EXPECT_EQ(icon->isVisible(), i < c.goals.size()) << i;
            EXPECT_FALSE(layer->taskOkMarks[i]->isVisible());
            if (i < c.goals.size()) {
                EXPECT_EQ(icon->picture(),
                          "elements2/element_ID_" + std::to_string(c.goals[i].first) + ".png");
            }
        }
        engine::Director::instance().reset();
    }
    // An overlay goal shows the overlay's picture.
    start(withColour2({{0, 0}, {0, 1}}), {{-ADD_BUBBLE, 3}});
    EXPECT_EQ(layer->taskIcons[0]->picture(), "elements2/element_Add_ID_1.png");
}

TEST_F(GoalsTest, PicturesFlyPerMatchingSlotAndTheShownCountStepsDownPerLanding) {
    // Two slots of colour 2 count from the same elements; a slot of 3 of them
    // takes 3 of a group of four and the fourth makes no picture.
    start(withColour2({{0, 0}, {0, 1}, {1, 0}, {1, 1}}), {{2, 3}, {4, 9}, {2, 10}}, 20, test::kRefill6);
    tap(0, 0);
    EXPECT_EQ(logical(), (std::vector<int>{0, 9, 6, 0}));
    EXPECT_EQ(shown(), (std::vector<int>{3, 9, 10, 0}));
    EXPECT_EQ(flights().size(), 3u + 4u);
    // The first picture lands after its 0.8 s flight, the others after it.
    seconds(0.75);
    EXPECT_EQ(shown(), (std::vector<int>{3, 9, 10, 0}));
    // Frame by frame: every change of the shown counts is one slot down by one.
    std::vector<int> before = shown();
    int landings = 0;
    for (int f = 0; f < 120 && !flights().empty(); ++f) {
        frames(1);
        const std::vector<int> now = shown();
        int down = 0;
        for (size_t i = 0; i < now.size(); ++i) {
            EXPECT_LE(before[i] - now[i], 1) << "slot " << i << " jumped on frame " << f;
            EXPECT_GE(now[i], logical()[i]) << "slot " << i << " shown below its count";
            down += before[i] - now[i];
        }
        EXPECT_LE(down, 1) << "two landings on one frame " << f;
        landings += down;
        before = now;
    }
    EXPECT_TRUE(flights().empty());
    EXPECT_EQ(landings, 7);
    EXPECT_EQ(shown(), logical()) << "the shown counts meet the goals' own";
    EXPECT_GE(played("soundpop/gettask.ogg"), 1);
    // In the next HUD refresh the met goal's count gives way to its done mark.
    frames(1);
    EXPECT_FALSE(layer->taskLabels[0]->isVisible());
    EXPECT_TRUE(layer->taskOkMarks[0]->isVisible());
    EXPECT_EQ(layer->taskLabels[2]->text(), "6");
    EXPECT_TRUE(layer->taskLabels[2]->isVisible());
}

TEST_F(GoalsTest, PicturesOfOneClearLeaveApartOnBentPaths) {
    start(withColour2({{0, 0}, {0, 1}, {1, 0}, {1, 1}}), {{2, 10}}, 20, test::kRefill6);
    tap(0, 0);
    std::vector<RefPtr<ObjCollectTask>> icons;
    for (ObjCollectTask* icon : flights()) icons.emplace_back(icon);
    ASSERT_EQ(icons.size(), 4u);
    const Vec2 target{static_cast<float>(LayerZoppel::TASK_POS[0].first),
                      static_cast<float>(LayerZoppel::TASK_POS[0].second)};
    struct Track {
        Vec2 from;
        int left = -1;     // the frame it first moved
        float widest = 0;  // farthest from the straight line to its slot
    };
    std::vector<Track> tracks;
    for (const auto& icon : icons) tracks.push_back({icon->position()});
    for (int f = 1; f <= 90; ++f) {
        frames(1);
        for (size_t k = 0; k < icons.size(); ++k) {
            Track& t = tracks[k];
            const Vec2 p = icons[k]->position();
            if (t.left < 0 && p != t.from) t.left = f;
            // Distance of p from the line through the start and the slot.
            const Vec2 d = target - t.from;
            const float off =
                std::abs(d.x * (p.y - t.from.y) - d.y * (p.x - t.from.x)) / std::sqrt(d.x * d.x + d.y * d.y);
            t.widest = std::max(t.widest, off);
        }
    }
    EXPECT_TRUE(flights().empty());
    for (size_t k = 0; k < tracks.size(); ++k) {
        SCOPED_TRACE("picture " + std::to_string(k));
        EXPECT_GT(tracks[k].widest, 30.0f) << "the path curves";
        EXPECT_EQ(icons[k]->position(), target);
        if (k > 0) {
            EXPECT_GT(tracks[k].left, tracks[k - 1].left) << "left with the one before";
        }
    }
    EXPECT_LE(tracks.back().left, 8) << "the last of four leaves within a few frames";
    EXPECT_NE(tracks[0].widest, tracks[1].widest) << "neighbours in the queue bend differently";
}

TEST_F(GoalsTest, TheWinComesAsTheMoveSettlesWhilePicturesStillFly) {
    start(withColour2({{0, 0}, {0, 1}, {1, 0}, {1, 1}}), {{2, 4}}, 20, test::kRefill6);
    tap(0, 0);
    EXPECT_TRUE(layer->checkGameWin()) << "the goal is met at the clear";
    for (int i = 0; i < 600 && !layer->isBoardSettled(); ++i) {
        EXPECT_FALSE(layer->isGameOver);
        frames(1);
    }
    frames(1);
    EXPECT_TRUE(layer->isGameOver) << "the frame after the move settles";
    EXPECT_FALSE(flights().empty()) << "some pictures are still on their way";
    EXPECT_GT(shown()[0], 0);
    seconds(1.5);
    EXPECT_TRUE(flights().empty());
    EXPECT_EQ(shown()[0], 0);
    EXPECT_TRUE(layer->taskOkMarks[0]->isVisible());
}

TEST_F(GoalsTest, AGroupMergedIntoAToolCountsAtOnceWithoutFlights) {
    Board b = test::checkerBoard(1, 3);
    for (size_t c = 0; c < 5; ++c) b[8][c] = 2;
    start(b, {{2, 7}, {3, 9}}, 20, test::kRefill6);
    tap(8, 2);
    EXPECT_EQ(logical(), (std::vector<int>{2, 9, 0, 0}));
    EXPECT_EQ(shown(), (std::vector<int>{2, 9, 0, 0}));
    EXPECT_TRUE(flights().empty());
    seconds(0.15);
    EXPECT_TRUE(flights().empty()) << "the group shrinks into the tool; nothing flies";
}

TEST_F(GoalsTest, TheHardBlockCirclesTwiceBeforeItFlies) {
    start(withColour2({{0, 0}, {0, 1}}), {{ELEMENT_HARD_BLOCK, 2}});
    const Vec2 from = layer->cellCentre(4, 4);
    layer->collectElementToTask(ELEMENT_HARD_BLOCK, ADD_NONE, from);
    ASSERT_EQ(flights().size(), 1u);
    ObjCollectTask* icon = flights()[0];
    EXPECT_EQ(logical()[0], 1);
    // A closed loop of 0.6 s through points up to 180 to the right and 200 up,
    // back at the start after each loop; then 0.5 s straight to the slot.
    seconds(0.3);
    EXPECT_GT(icon->position().x, from.x + 60);
    EXPECT_GT(icon->position().y, from.y + 60);
    EXPECT_EQ(icon->scale(), 1.0f) << "no shrinking on this flight";
    seconds(0.3);
    EXPECT_NEAR(icon->position().x, from.x, 0.5);
    EXPECT_NEAR(icon->position().y, from.y, 0.5);
    seconds(0.6);
    EXPECT_NEAR(icon->position().x, from.x, 0.5) << "the second loop";
    seconds(0.45);
    EXPECT_EQ(shown()[0], 2);
    seconds(0.1);
    EXPECT_EQ(shown()[0], 1);
    EXPECT_TRUE(flights().empty());
}

TEST_F(GoalsTest, AnOverlayGoalAndAnElementGoalCountFromOneClear) {
    // A colour 2 under a bubble: one clear feeds both goals.
    Board b = withColour2({{0, 0}, {0, 1}});
    b[0][0] = 1002;
    start(b, {{2, 5}, {-ADD_BUBBLE, 4}}, 20, test::kRefill6);
    tap(0, 1);
    EXPECT_EQ(logical(), (std::vector<int>{3, 3, 0, 0}));
    EXPECT_EQ(flights().size(), 3u);
}

}  // namespace

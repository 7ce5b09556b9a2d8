// The automatic player: the moves it sees on a board, what its policies pick,
// plays of real levels, and the figures of its report.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "LevelPlayer.h"
#include "Policy.h"
#include "Report.h"
#include "game/board/BoardFixture.h"
#include "support/AssetLookup.h"

namespace {

using autoplay::Move;
using autoplay::Policy;

class AutoplayBoard : public test::BoardTest {
protected:
    // A group of six 2s (it makes a column tool), a group of three 1s, a row
    // tool, a locked column tool and single 3s and 4s on a checkerboard.
    void SetUp() override {
        BoardTest::SetUp();
        test::Board b = test::checkerBoard(3, 4);
        for (size_t c = 0; c < 6; ++c) b[8][c] = 2;
        b[0][0] = b[0][1] = b[0][2] = 1;
        b[4][4] = 7;
        b[2][6] = 2008;
        start(b);
        before = colours();
    }
    std::string before;
};

TEST_F(AutoplayBoard, AcceptedMovesAreTheGroupsAndUnlockedToolsAndLeaveTheBoardAsItWas) {
    const std::vector<Move> moves = autoplay::acceptedMoves(autoplay::boardOf(*layer));
    std::set<std::pair<int, int>> cells;
    for (const Move& m : moves) cells.insert({m.row, m.col});
    std::set<std::pair<int, int>> expected = {{0, 0}, {0, 1}, {0, 2}, {4, 4}};
    for (int c = 0; c < 6; ++c) expected.insert({8, c});
    EXPECT_EQ(cells, expected);
    for (const Move& m : moves) {
        const int clears = m.row == 8 ? 6 : m.row == 0 ? 3 : 9;
        const int strength = m.row == 8 ? 2 : 0;
        EXPECT_EQ(m.clears, clears) << m.row << "," << m.col;
        EXPECT_EQ(m.strength, strength) << m.row << "," << m.col;
    }
    // The group search marks members while it runs; none of that stays.
    EXPECT_EQ(colours(), before);
}

TEST_F(AutoplayBoard, GreedyTakesWhatClearsMostRandomAnyAcceptedCell) {
    const std::vector<Move> moves = autoplay::acceptedMoves(autoplay::boardOf(*layer));
    engine::SeededRandom random(3);
    for (int i = 0; i < 20; ++i) {
        const Move m = autoplay::chooseMove(moves, Policy::Greedy, random);
        EXPECT_EQ(m.row, 4);
        EXPECT_EQ(m.col, 4);
    }
    // Without the row tool the column-tool group wins, at any of its cells (a seeded draw).
    std::vector<Move> groups;
    for (const Move& m : moves) {
        if (m.row != 4) groups.push_back(m);
    }
    std::set<int> columns;
    for (int i = 0; i < 60; ++i) {
        const Move m = autoplay::chooseMove(groups, Policy::Greedy, random);
        EXPECT_EQ(m.row, 8);
        columns.insert(m.col);
    }
    EXPECT_EQ(columns.size(), 6u);
    std::set<std::pair<int, int>> randomCells, playerCells;
    for (int i = 0; i < 400; ++i) {
        const Move r = autoplay::chooseMove(moves, Policy::Random, random);
        randomCells.insert({r.row, r.col});
        const Move p = autoplay::chooseMove(moves, Policy::Player, random);
        playerCells.insert({p.row, p.col});
    }
    EXPECT_EQ(randomCells.size(), moves.size());
    EXPECT_EQ(playerCells.size(), moves.size());
}

// The goal policy takes the group that counts toward an open goal over a
// bigger one that does not, and values the tool a group leaves by what it
// would reach; with nothing in reach of the goals it clears most, as greedy
// does. The board: six 2s in row 8 (they leave a column tool), three 1s at
// the right of row 0 (one under a bubble), single 3s and 4s.
class GoalPolicyBoard : public test::BoardTest {};

TEST_F(GoalPolicyBoard, TakesTheTapThatBringsTheGoalsFurthest) {
    struct Case {
        std::vector<std::pair<int, int>> goals;
        int row;  // the row of the tap the goal policy takes
    };
    const Case cases[] = {
        {{{ELEMENT_COLOR + 0, 10}}, 0},             // the 1s are asked for
        {{{kind::overlayGoal(ADD_BUBBLE), 1}}, 0},  // the bubble on a 1
        {{{ELEMENT_COLOR + 1, 10}}, 8},             // the 2s are asked for
        {{{ELEMENT_COLOR + 2, 10}}, 8},             // the 2s' column tool would reach 3s
        {{}, 8},                                    // nothing in reach: the biggest clear
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        test::Board b = test::checkerBoard(3, 4);
        for (size_t col = 0; col < 6; ++col) b[8][col] = 2;
        b[0][6] = b[0][7] = 1;
        b[0][8] = 1001;
        start(b, cases[i].goals);
        const std::vector<Move> moves = autoplay::acceptedMoves(autoplay::boardOf(*layer));
        engine::SeededRandom random(5);
        for (int draw = 0; draw < 10; ++draw) {
            EXPECT_EQ(autoplay::chooseMove(moves, Policy::Goal, random).row, cases[i].row) << "case " << i;
        }
        TearDown();
        SetUp();
    }
}

TEST(AutoplayPolicy, NamesRoundTrip) {
    for (const char* name : {"random", "greedy", "player", "goal", "search"}) {
        Policy p;
        ASSERT_TRUE(autoplay::policyByName(name, p));
        EXPECT_STREQ(autoplay::policyName(p), name);
    }
    Policy p;
    EXPECT_FALSE(autoplay::policyByName("smart", p));
}

/// Plays the fixture levels of tests/fixtures/autoplay with the game's resources.
class AutoplayLevels : public ::testing::Test {
protected:
    void SetUp() override {
        player_ =
            std::make_unique<autoplay::LevelPlayer>(std::string(ZOPPEL_TEST_DIR) + "/fixtures/autoplay");
    }
    void TearDown() override {
        player_.reset();
        uiData::resetStaticData();
    }
    autoplay::PlayResult play(int levelIndex, uint64_t seed, Policy policy) {
        autoplay::PlayResult r;
        std::string fault;
        EXPECT_TRUE(player_->play(levelIndex, seed, policy, r, fault)) << fault;
        return r;
    }
    test::AssetLookup assets_{std::vector<std::string>{}};  // the player sets its own search paths
    std::unique_ptr<autoplay::LevelPlayer> player_;
};

// Both plays of a seed run on the same player, so the test also shows that a play carries nothing
// over into the next one.
TEST_F(AutoplayLevels, APlayEndsInAWinOrALossAndTheSameSeedPlaysTheSameGame) {
    int wins = 0, losses = 0;
    for (uint64_t seed = 0; seed < 8; ++seed) {
        const autoplay::PlayResult a = play(0, seed, Policy::Random);
        const autoplay::PlayResult b = play(0, seed, Policy::Random);
        EXPECT_EQ(a.won, b.won);
        EXPECT_EQ(a.taps, b.taps);
        EXPECT_EQ(a.stepsLeft, b.stepsLeft);
        EXPECT_DOUBLE_EQ(a.goalCompletion, b.goalCompletion);
        if (a.won) {
            ++wins;
            EXPECT_DOUBLE_EQ(a.goalCompletion, 1.0);
            // The bounds are inclusive: 6 steps left give 3 stars, 5 give 2, 3 give 2 and 2 give
            // 1.
            EXPECT_EQ(a.stars, a.stepsLeft >= 6 ? 3 : a.stepsLeft >= 3 ? 2 : 1);
            EXPECT_EQ(a.taps + a.stepsLeft, 12);  // every tap spent one of the level's 12 steps
        } else {
            ++losses;
            EXPECT_EQ(a.stars, 0);
            // A play that breaks off because no move is accepted is not won either, but it may
            // have steps left. Zero here means the loss came from running out of steps.
            EXPECT_EQ(a.stepsLeft, 0);
            EXPECT_LT(a.goalCompletion, 1.0);
        }
    }
    // The first fixture level is won by random taps about half of the time: both ends are seen.
    EXPECT_GT(wins, 0);
    // Without these two counts, one of the branches above could go unchecked and the test would
    // still pass.
    EXPECT_GT(losses, 0);
}

// Fixture level 5 is won only by looking ahead: two steps, four hearts to
// collect, three in a row at the bottom and one above a pair of circles, and
// refills of one other colour. Clearing the three first (what clears most, and
// most toward the goal) leaves the last heart out of reach; clearing the
// circles first drops it onto the three.
TEST_F(AutoplayLevels, OnlyTheSearchWinsTheLevelThatNeedsLookingAhead) {
    const Policy policies[] = {Policy::Greedy, Policy::Goal, Policy::Player, Policy::Search};
    std::map<Policy, int> wins;
    for (uint64_t seed = 0; seed < 40; ++seed) {
        for (Policy p : policies) wins[p] += play(4, seed, p).won;
    }
    EXPECT_EQ(wins[Policy::Greedy], 0);
    EXPECT_EQ(wins[Policy::Goal], 0);
    EXPECT_LE(wins[Policy::Player], 12);  // its random taps find the circles now and then
    EXPECT_GE(wins[Policy::Search], 38);
}

TEST_F(AutoplayLevels, AMissingLevelIsAFaultNamingIt) {
    autoplay::PlayResult r;
    std::string fault;
    // The index counts from 0 and the message from 1, so index 900 is reported as level 901. The
    // play stops before a scene is built.
    EXPECT_FALSE(player_->play(900, 1, Policy::Random, r, fault));
    EXPECT_EQ(fault, "the level file of level 901 cannot be loaded");
}

// Every play of every run has a seed of its own: runs of other seeds share no
// play (an XOR of run seed and play number once made seeds 1, 2 and 3 play the
// same games in another order), and the same run seed gives the same seeds.
TEST(AutoplaySeeds, RunsOfOtherSeedsShareNoPlayAndTheSameSeedRepeats) {
    std::set<uint64_t> seen;
    for (uint64_t run = 0; run < 8; ++run) {
        for (int level = 0; level < 3; ++level) {
            for (int play = 0; play < 200; ++play) {
                const uint64_t seed = autoplay::playSeed(run, level, play);
                EXPECT_TRUE(seen.insert(seed).second) << run << " " << level << " " << play;
                EXPECT_EQ(seed, autoplay::playSeed(run, level, play));
            }
        }
    }
}

TEST(AutoplayReport, FiguresOfWinsLossesAndTheBestFivePercent) {
    // 40 plays of a level of 20 steps: 30 losses with completion 0.5, wins
    // with 1 to 10 steps left (and so 19 to 10 taps).
    std::vector<autoplay::PlayResult> plays(30);
    for (auto& p : plays) {
        p.goalCompletion = 0.5;
        p.steps = 20;
        p.taps = 20;
    }
    for (int s = 1; s <= 10; ++s) {
        autoplay::PlayResult w;
        w.won = true;
        w.stepsLeft = s;
        w.steps = 20;
        w.taps = 20 - s;
        w.stars = s >= 6 ? 3 : s >= 3 ? 2 : 1;
        w.goalCompletion = 1;
        plays.push_back(w);
    }
    plays[0].stuck = true;
    const autoplay::LevelReport r = autoplay::summarise(7, Policy::Goal, plays);
    EXPECT_EQ(r.level, 7);
    EXPECT_EQ(r.plays, 40);
    EXPECT_DOUBLE_EQ(r.winRate, 0.25);
    EXPECT_DOUBLE_EQ(r.meanStars, (2 * 1 + 3 * 2 + 5 * 3) / 10.0);
    EXPECT_DOUBLE_EQ(r.meanStepsLeft, 5.5);
    EXPECT_DOUBLE_EQ(r.top5StepsLeft, (10 + 9) / 2.0);  // ceil(5 % of 40) = 2 plays
    ASSERT_TRUE(r.lossGoalCompletion.has_value());
    EXPECT_DOUBLE_EQ(*r.lossGoalCompletion, 0.5);
    EXPECT_EQ(r.minTapsToWin, 10);
    ASSERT_TRUE(r.slack.has_value());
    EXPECT_DOUBLE_EQ(*r.slack, 5.5 / 20);
    EXPECT_EQ(r.stuck, 1);
    EXPECT_EQ(autoplay::toJsonLine(r),
              "{\"level\": 7, \"plays\": 40, \"winRate\": 0.2500, \"meanStars\": 2.3000, \"meanStepsLeft\": "
              "5.5000, \"top5StepsLeft\": 9.5000, \"lossGoalCompletion\": 0.5000, \"minTapsToWin\": 10, "
              "\"slack\": 0.2750, \"policy\": \"goal\"}");
    autoplay::LevelReport back;
    std::string fault;
    ASSERT_TRUE(autoplay::fromJsonLine(autoplay::toJsonLine(r), back, fault)) << fault;
    EXPECT_EQ(autoplay::toJsonLine(back), autoplay::toJsonLine(r));
}

TEST(AutoplayReport, OnlyLossesRankAtZeroAndOnlyWinsHaveNoLossFigure) {
    std::vector<autoplay::PlayResult> losses(3);
    const autoplay::LevelReport lost = autoplay::summarise(1, Policy::Player, losses);
    EXPECT_DOUBLE_EQ(lost.winRate, 0);
    EXPECT_DOUBLE_EQ(lost.meanStars, 0);
    EXPECT_DOUBLE_EQ(lost.top5StepsLeft, 0);
    EXPECT_FALSE(lost.minTapsToWin.has_value());
    EXPECT_FALSE(lost.slack.has_value());
    EXPECT_NE(autoplay::toJsonLine(lost).find("\"minTapsToWin\": null, \"slack\": null"), std::string::npos);
    autoplay::PlayResult w;
    w.won = true;
    w.stepsLeft = 4;
    w.stars = 2;
    const autoplay::LevelReport won = autoplay::summarise(2, Policy::Player, {w, w});
    EXPECT_FALSE(won.lossGoalCompletion.has_value());
    EXPECT_NE(autoplay::toJsonLine(won).find("\"lossGoalCompletion\": null,"), std::string::npos);
}

TEST(AutoplayReport, ReadingRefusesLinesWithOtherKeysOrValues) {
    const std::string good =
        "{\"level\": 1, \"plays\": 2, \"winRate\": 1, \"meanStars\": 1, \"meanStepsLeft\": 1, "
        "\"top5StepsLeft\": 1, \"lossGoalCompletion\": null, \"minTapsToWin\": 3, \"slack\": 0.5, "
        "\"policy\": \"player\"}";
    autoplay::LevelReport r;
    std::string fault;
    ASSERT_TRUE(autoplay::fromJsonLine(good, r, fault)) << fault;
    const auto with = [&](const std::string& from, const std::string& to) {
        std::string line = good;
        line.replace(line.find(from), from.size(), to);
        return line;
    };
    const std::string bad[] = {
        "not json",
        with(", \"policy\": \"player\"", ""),                  // a key missing
        with("\"player\"}", "\"player\", \"extra\": 1}"),      // a key too many
        with("\"level\": 1", "\"level\": 0"),                  // no level 0
        with("\"winRate\": 1", "\"winRate\": \"x\""),          // not a number
        with("\"minTapsToWin\": 3", "\"minTapsToWin\": 2.5"),  // not a whole number
        with("\"player\"", "\"smart\""),                       // no such policy
        with("\"slack\": 0.5", "\"slack\": \"much\""),
    };
    for (const std::string& line : bad) {
        EXPECT_FALSE(autoplay::fromJsonLine(line, r, fault)) << line;
        EXPECT_FALSE(fault.empty());
    }
}

}  // namespace

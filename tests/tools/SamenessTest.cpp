// The board's rules played alone and through the level scene are the same game:
// every shipped level played by each policy on both, tap for tap, with the
// same board, steps, goal counts and random generator state at every point
// where a player taps, and the same number of frames from each tap to it.
#include <gtest/gtest.h>

#include <string>

#include "LevelPlayer.h"
#include "engine/core/Files.h"
#include "engine/core/Random.h"
#include "support/AssetLookup.h"
#include "tools/uiData.h"

namespace {

using autoplay::Policy;
using autoplay::Table;
using autoplay::TapPoint;

/// The cells (kind, overlay and tool preview, unless `cells` is false),
/// steps, score, goal counts and generator state, as text.
std::string stateOf(Table& table, bool cells) {
    const board::Board& b = table.view();
    std::string out;
    for (int r = 0; r < board::Board::ROWS && cells; ++r) {
        for (int c = 0; c < board::Board::COLS; ++c) {
            const board::Cell& cell = b.at(r, c);
            out += (c ? " " : "") + std::to_string(cell.overlay * 1000 + cell.kind);
            if (cell.shadow) out += "/" + std::to_string(cell.shadow);  // the tool a group would leave
        }
        out += '\n';
    }
    out += "steps " + std::to_string(table.steps()) + " score " + std::to_string(table.score()) + " goals";
    for (int i = 0; i < board::GOAL_SLOTS; ++i) out += " " + std::to_string(table.goalLeft(i));
    out += " random " + std::to_string(table.randomState()) + "\n";
    return out;
}

class Sameness : public ::testing::TestWithParam<Policy> {
protected:
    void SetUp() override { player_ = std::make_unique<autoplay::LevelPlayer>("", autoplay::Engine::Scene); }
    void TearDown() override {
        player_.reset();
        uiData::resetStaticData();
    }

    /// Plays level index `index` from `seed` on both; false at the first difference.
    bool playBoth(int index, uint64_t seed, Policy policy) {
        const std::string where = "level " + std::to_string(index + 1) + ", seed " + std::to_string(seed);
        board::Level level;
        std::string fault;
        if (!autoplay::loadModelLevel(index, level, fault)) {
            ADD_FAILURE() << fault;
            return false;
        }
        std::unique_ptr<Table> scene = player_->sceneTable(index, seed, fault);
        if (!scene) {
            ADD_FAILURE() << fault;
            return false;
        }
        std::unique_ptr<Table> model = autoplay::modelTable(level, seed);
        engine::SeededRandom choices(seed ^ 0x5A17E5EEDull);
        const int64_t sceneStart = scene->frame(), modelStart = model->frame();
        int64_t sceneTap = -1, modelTap = -1;
        for (int tap = 0;; ++tap) {
            const TapPoint onScene = autoplay::toTapPoint(*scene, sceneStart, index + 1, fault);
            const TapPoint onModel = autoplay::toTapPoint(*model, modelStart, index + 1, fault);
            const std::string at = where + ", after tap " + std::to_string(tap);
            if (onScene == TapPoint::Fault || onModel == TapPoint::Fault) {
                ADD_FAILURE() << at << ": " << fault;
                return false;
            }
            // The scene's end is seen through the fast-forward clock, which runs
            // on to the next event of its nodes: a few frames late, in which
            // ice may finish forming. What the level ended with is compared there.
            const bool cells = onScene == TapPoint::Ready;
            const std::string sceneState = stateOf(*scene, cells), modelState = stateOf(*model, cells);
            if (onScene != onModel || sceneState != modelState) {
                ADD_FAILURE() << at << (onScene != onModel ? ": one has ended, the other not" : "")
                              << "\nscene:\n"
                              << sceneState << "model:\n"
                              << modelState;
                return false;
            }
            if (onScene == TapPoint::Ready && sceneTap >= 0 &&
                scene->frame() - sceneTap != model->frame() - modelTap) {
                ADD_FAILURE() << at << ": the board takes the next tap " << scene->frame() - sceneTap
                              << " frames after the tap in the scene, " << model->frame() - modelTap
                              << " on the model";
                return false;
            }
            if (onScene == TapPoint::Ended) {
                EXPECT_EQ(scene->won(), model->won()) << at;
                return scene->won() == model->won();
            }
            const std::vector<autoplay::Move> moves = autoplay::acceptedMoves(model->view());
            if (moves.empty()) return true;
            const autoplay::Move move = autoplay::chooseMove(moves, policy, choices);
            sceneTap = scene->frame();
            modelTap = model->frame();
            scene->tap(move.row, move.col);
            model->tap(move.row, move.col);
        }
    }

    test::AssetLookup assets_{std::vector<std::string>{}};  // the player sets its own search paths
    std::unique_ptr<autoplay::LevelPlayer> player_;
};

TEST_P(Sameness, EveryShippedLevelPlaysTheSameOnTheModelAndInTheScene) {
    for (int index = 0; index < 200; ++index) {
        for (uint64_t seed : {1u, 2u}) {
            if (!playBoth(index, autoplay::playSeed(seed, index, 0), GetParam())) return;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Policies, Sameness,
                         ::testing::Values(Policy::Random, Policy::Greedy, Policy::Player, Policy::Goal),
                         [](const ::testing::TestParamInfo<Policy>& param) {
                             return std::string(autoplay::policyName(param.param));
                         });

}  // namespace

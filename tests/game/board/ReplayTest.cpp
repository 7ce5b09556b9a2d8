// A replay: the board with every kind of element (tests/fixtures/boards/
// every_kind.json, with more steps and larger goals so that the level neither
// ends nor is won on the way) played from a fixed seed with a fixed list of
// taps, through the level scene on the virtual clock. The state after the last
// tap (board, steps, score, goal counters) is hashed and compared with a
// recorded hash; the same taps played with fast-forward between them give the
// same state after every tap.
//
// Re-recording after a rule changes on purpose: run
//     game_tests --gtest_filter='ReplayTest.*'
// The failure prints the new hash and the final state. Check that the state is
// what the changed rule should give (compare with the old state, printed by
// the same test on the commit before the change), then put the new hash into
// kRecordedHash. Every tap of the list must stay a move (a step is spent; the
// failure names the tap that is not): if one became a shake, replace it by a
// cell of the hint group of that moment (`layer->hintElements`) and re-record.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "BoardFixture.h"
#include "engine/core/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutPool.h"

namespace {

constexpr uint64_t kSeed = 11;
constexpr int kSteps = 25;
// Frames after each tap; every move of the list is over long before, and so is
// the step alarm (its timeline is 73 frames long).
constexpr int kWaitFrames = 180;

struct Tap {
    int row;
    int col;
};

// Groups of two to five on the obstacles, the cluster of nine tools (a
// full-board clear), then groups, new tools and tools fired on refilled boards.
const std::vector<Tap> kTaps = {{6, 8}, {0, 4}, {7, 3}, {6, 4}, {7, 0}, {1, 5}, {0, 6},
                                {2, 0}, {3, 4}, {5, 4}, {5, 7}, {8, 0}, {0, 5}, {2, 5},
                                {5, 8}, {8, 7}, {0, 5}, {0, 1}, {0, 6}, {0, 7}};

constexpr uint64_t kRecordedHash = 0xbc57065d6ab8077aULL;

uint64_t fnv1a(const std::string& text) {
    uint64_t h = 1469598103934665603ULL;
    for (const char ch : text) {
        h ^= static_cast<unsigned char>(ch);
        h *= 1099511628211ULL;
    }
    return h;
}

/// Hashes every drawing call, one hash per frame (frames end when told).
class FrameHashCanvas : public engine::Canvas {
public:
    void drawPicture(const std::string& picture, const engine::Rect& source, engine::Size size,
                     const engine::Transform& world, engine::Color4 tint) override {
        add(1);
        for (const char ch : picture) add(static_cast<unsigned char>(ch));
        add(source.origin.x, source.origin.y, source.size.width, source.size.height, size.width, size.height);
        add(world);
        add(tint);
    }
    void fillRect(engine::Size size, const engine::Transform& world, engine::Color4 colour) override {
        add(2);
        add(size.width, size.height);
        add(world);
        add(colour);
    }
    void pushClip(engine::Size size, const engine::Transform& world) override {
        add(3);
        add(size.width, size.height);
        add(world);
    }
    void popClip() override { add(4); }
    void drawTriangles(const std::string& picture, const engine::TexturedVertex* vertices, std::size_t count,
                       engine::Color4 tint) override {
        add(5);
        for (const char ch : picture) add(static_cast<unsigned char>(ch));
        for (const unsigned char *b = reinterpret_cast<const unsigned char*>(vertices),
                                 *e = b + count * sizeof(engine::TexturedVertex);
             b != e; ++b) {
            add(*b);
        }
        add(tint);
    }
    void drawBitmap(const engine::Bitmap&, engine::Size size, const engine::Transform& world,
                    engine::Color4 tint) override {
        add(6);
        add(size.width, size.height);
        add(world);
        add(tint);
    }
    void setBlendMode(engine::BlendMode mode) override {
        Canvas::setBlendMode(mode);
        add(7 + static_cast<uint64_t>(mode));
    }
    void endFrame() {
        frames.push_back(hash_);
        hash_ = 1469598103934665603ULL;
    }
    std::vector<uint64_t> frames;

private:
    void add(uint64_t v) {
        hash_ ^= v;
        hash_ *= 1099511628211ULL;
    }
    template <class... F>
    void add(float first, F... rest) {
        uint32_t bits;
        std::memcpy(&bits, &first, sizeof bits);
        add(uint64_t{bits});
        if constexpr (sizeof...(rest) > 0) add(rest...);
    }
    void add(const engine::Transform& t) { add(t.a, t.b, t.c, t.d, t.tx, t.ty); }
    void add(engine::Color4 c) { add(uint64_t{c.r} << 24 | uint64_t{c.g} << 16 | uint64_t{c.b} << 8 | c.a); }
    uint64_t hash_ = 1469598103934665603ULL;
};

struct Replay {
    std::vector<std::string> states;  // after each tap and its wait
    std::vector<std::string> alarms;  // the alarm layout shown right after each tap, or ""
    uint64_t frames = 0;
    uint64_t passes = 0;
};

class ReplayTest : public test::BoardTest {
protected:
    /// Colour ids, add-ids and the player's numbers, as text.
    std::string state() const {
        std::string out = colours();
        for (int r = 0; r < 9; ++r) {
            for (int c = 0; c < 9; ++c) out += (c ? " " : "") + std::to_string(at(r, c)->addID);
            out += '\n';
        }
        out += "steps " + std::to_string(uiData::curTaskMoveSteps) + " score " +
               std::to_string(uiData::curScore);
        out += " goals";
        for (int i = 0; i < uiData::TASK_SLOTS; ++i) out += " " + std::to_string(uiData::curTaskNum[i]);
        out += " shown";
        for (int i = 0; i < uiData::TASK_SLOTS; ++i) out += " " + std::to_string(uiData::curTaskShowNum[i]);
        out += '\n';
        return out;
    }

    /// The step alarm layout on the board layer, or "".
    std::string alarmShown() const {
        for (const auto& child : layer->children()) {
            const std::string file = engine::Layout::fileOf(child.get());
            if (file.rfind("Node_move_step_", 0) == 0) return file;
        }
        return "";
    }

    /// Plays the replay on a fresh level scene; `fastForward` crosses the waits
    /// with the fast-forward clock, otherwise frame by frame. With `drawn`, every
    /// frame is drawn onto it.
    Replay play(bool fastForward, FrameHashCanvas* drawn = nullptr) {
        engine::Director& director = engine::Director::instance();
        director.reset();
        director.setView(new engine::View("test", {720, 1280}));
        director.setCanvas(drawn);
        uiData::resetStaticData();
        LayerZoppel::TASK_POS = LayerZoppel::TASK_POS_BASE;
        audio.clearCalls();
        Tools::seedRandom(kSeed);

        std::ifstream in(std::string(ZOPPEL_TEST_DIR) + "/fixtures/boards/every_kind.json", std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        LevelFileData level;
        std::string fault;
        Replay replay;
        if (!uiLevelFile::parse(text.str(), level, fault)) {
            ADD_FAILURE() << fault;
            return replay;
        }
        level.steps = kSteps;
        for (auto& task : level.tasks) task.num = task.id ? 99 : 0;
        data.applyLevel(level);
        open();

        for (size_t i = 0; i < kTaps.size(); ++i) {
            const Tap& t = kTaps[i];
            SCOPED_TRACE("tap " + std::to_string(i) + " on (" + std::to_string(t.row) + ", " +
                         std::to_string(t.col) + ")" + (fastForward ? " with fast-forward" : ""));
            EXPECT_TRUE(idle());
            const int before = uiData::curTaskMoveSteps;
            tap(t.row, t.col);
            EXPECT_EQ(uiData::curTaskMoveSteps, before - 1) << "the tap is no longer a move";
            replay.alarms.push_back(alarmShown());
            const uint64_t passes = director.passCount();
            if (fastForward) {
                director.fastForwardFrames(kWaitFrames);
            } else if (drawn) {
                for (int f = 0; f < kWaitFrames; ++f) {
                    director.advanceFrames(1);
                    drawn->endFrame();
                }
            } else {
                director.advanceFrames(kWaitFrames);
            }
            replay.passes += director.passCount() - passes;
            replay.states.push_back(state());
            EXPECT_EQ(alarmShown(), "") << "the alarm did not remove itself";
        }
        replay.frames = director.frameCount();
        EXPECT_TRUE(idle());
        return replay;
    }
};

TEST_F(ReplayTest, TheReplayEndsInTheRecordedState) {
    const Replay replay = play(false);
    ASSERT_EQ(replay.states.size(), kTaps.size());
    const std::string& last = replay.states.back();
    char hash[32];
    std::snprintf(hash, sizeof hash, "0x%016" PRIx64 "ULL", fnv1a(last));
    EXPECT_EQ(fnv1a(last), kRecordedHash) << "new hash " << hash << " for the final state\n" << last;
    // The step alarms of the real layouts came with the taps that left 10 and 5 steps.
    for (size_t i = 0; i < replay.alarms.size(); ++i) {
        const int left = kSteps - static_cast<int>(i) - 1;
        const std::string expected =
            left == 10 || left == 5 ? "Node_move_step_" + std::to_string(left) + ".csb" : std::string();
        EXPECT_EQ(replay.alarms[i], expected) << "after tap " << i;
    }
}

TEST_F(ReplayTest, FastForwardBetweenTapsGivesTheSameStates) {
    const Replay stepped = play(false);
    const Replay forwarded = play(true);
    ASSERT_EQ(stepped.states.size(), kTaps.size());
    ASSERT_EQ(forwarded.states.size(), kTaps.size());
    for (size_t i = 0; i < kTaps.size(); ++i)
        EXPECT_EQ(forwarded.states[i], stepped.states[i]) << "after tap " << i;
    EXPECT_EQ(forwarded.alarms, stepped.alarms);
    EXPECT_EQ(forwarded.frames, stepped.frames);
    // The waits were really crossed in bulk, not frame by frame.
    EXPECT_EQ(stepped.passes, kTaps.size() * kWaitFrames);
    EXPECT_LT(forwarded.passes, stepped.passes / 4);
}

TEST_F(ReplayTest, ReusedEffectTreesDrawEveryFrameAsNewOnesDo) {
    // Clear effects, tool effects and beams by the dozen (the full-board clear
    // among them): drawn frame by frame with new trees only, with the pool
    // filling up, and with the pool full from the start.
    FrameHashCanvas fresh, filling, full;
    engine::LayoutPool::setEnabled(false);
    play(false, &fresh);
    engine::LayoutPool::setEnabled(true);
    play(false, &filling);
    play(false, &full);
    engine::Director::instance().setCanvas(nullptr);
    ASSERT_EQ(fresh.frames.size(), kTaps.size() * kWaitFrames);
    for (const FrameHashCanvas* pooled : {&filling, &full}) {
        ASSERT_EQ(pooled->frames.size(), fresh.frames.size());
        for (size_t f = 0; f < fresh.frames.size(); ++f) {
            ASSERT_EQ(pooled->frames[f], fresh.frames[f])
                << "frame " << f % kWaitFrames << " after tap " << f / kWaitFrames
                << (pooled == &full ? " (pool full)" : " (pool filling)");
        }
    }
    EXPECT_GT(engine::LayoutPool::kept("elements_effect/Node_Effect_ID_1.csb"), 0u);
}

}  // namespace

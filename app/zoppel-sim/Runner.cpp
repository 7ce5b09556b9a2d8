#include "Runner.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <istream>
#include <ostream>

#include "AppDelegate.h"
#include "ElementKind.h"
#include "HostBridge.h"
#include "LayerBase.h"
#include "LayerLoading.h"
#include "LayerMapScrollView.h"
#include "LayerZoppel/LayerZoppel.h"
#include "LevelDump.h"
#include "MapDump.h"
#include "NodeSearch.h"
#include "ObjElement.h"
#include "OpenLevel.h"
#include "OverlayDump.h"
#include "PlayerDump.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/HeadlessAudio.h"
#ifdef ZOPPEL_SCREENSHOTS
#include "engine/backend/sdl/SoftwareFrame.h"
#endif
#include "engine/core/Director.h"
#include "engine/core/Events.h"
#include "engine/core/Files.h"
#include "engine/core/Scene.h"
#include "engine/core/WallClock.h"
#include "engine/ui/LayoutPool.h"
#include "engine/ui/ScrollView.h"
#include "tools/Tools.h"
#include "tools/uiData.h"
#include "tools/uiRms.h"

using namespace engine;

namespace sim {
namespace {

// Created on first use and not deleted, so the recorder outlives any Runner and is shared between
// them; that is why start clears the calls of an earlier run.
HeadlessAudio& runnerAudio() {
    static auto* audio = new HeadlessAudio();
    return *audio;
}

/// A resource's name as the game gave it: the full path less the search folder.
std::string resourceName(const std::string& path) {
    // The search folders are tried in their order and the first prefix match wins, then the asset
    // root. A path under none of them is returned whole. With a search folder "res/", "res/a.mp3"
    // becomes "a.mp3".
    const Files& files = Files::instance();
    for (const auto& dir : files.searchPaths()) {
        if (path.compare(0, dir.size(), dir) == 0) return path.substr(dir.size());
    }
    const std::string& root = files.assetRoot();
    if (path.compare(0, root.size(), root) == 0) return path.substr(root.size());
    return path;
}

// Host and audio calls kept for the dump: a long run records in bounded memory.
constexpr size_t kCallRecordLimit = 1000;

}  // namespace

Runner::Runner(Options options) : options_(std::move(options)) {}

Runner::~Runner() {
    // The host goes first, while the audio engine and host bridge are still installed, so that
    // calls the game makes as it shuts down still have a receiver. Only then are the two global
    // pointers cleared.
    host_.reset();
#ifdef ZOPPEL_SCREENSHOTS
    frame_.reset();
#endif
    AudioEngine::setCurrent(nullptr);
    HostBridge::setCurrent(nullptr);
}

// The order matters: clock, file paths, random seed and recorders are in place before launch, so
// whatever the game does while starting already uses virtual time, the chosen folders and the
// recorders.
void Runner::start() {
    WallClock::setFixedUtcOffset(0);
    clock_ = std::make_unique<VirtualWallClock>(options_.startMicros);
    Files& files = Files::instance();
    if (!options_.resDir.empty()) files.addSearchPathFront(options_.resDir);
    if (!options_.dataDir.empty()) files.setWritablePath(options_.dataDir);
    // Without a seed option the random generator is left as it is, so two runs need the same seed
    // to be comparable.
    if (options_.seed) Tools::seedRandom(*options_.seed);
    runnerAudio().clearCalls();
    runnerAudio().setCallLimit(kCallRecordLimit);
    AudioEngine::setCurrent(&runnerAudio());
    HostBridge::recorder().clear();
    HostBridge::recorder().setCallLimit(kCallRecordLimit);
    HostBridge::setCurrent(&HostBridge::recorder());
    host_ = std::make_unique<HeadlessHost>(std::make_unique<AppDelegate>());
    host_->setDrawEveryFrame(options_.drawFrames);
    LayoutPool::setEnabled(!options_.freshLayouts);
    host_->launch();
    // The clock thread has started; let it reach its first sleep before time moves.
    clock_->waitForSleepers(1);
}

// Steps the game by whole frames. Ticks are nanoseconds, while the clock takes microseconds, so
// the rest is carried over. With a frame of 16666667 ns, three frames advance the clock by 16666,
// 16667 and 16667 µs, exactly 50000 µs, with 1 ns left to carry; without the carry the clock would
// slowly fall behind the frames.
void Runner::frames(int64_t count) {
    Director& director = Director::instance();
    for (int64_t i = 0; i < count; ++i) {
        // The wall clock moves with the frames (whole microseconds, the rest carried).
        wallNanosCarry_ += director.frameTicks();
        // The clock moves before the step, so code running in the frame already reads the frame's
        // new time.
        clock_->advance(wallNanosCarry_ / 1000);
        wallNanosCarry_ %= 1000;
        director.stepFrameTicks(director.frameTicks());
    }
}

bool Runner::press(const std::string& path, std::string& error) {
    const NodeTarget target = findNode(path);
    if (!target.node) {
        error = "no visible node named '" + path + "' in the running scene";
        return false;
    }
    // A tap goes to a point and not to a node, so with the centre off screen or clipped it would
    // hit something else or nothing; refusing tells the script why.
    if (!target.onScreen) {
        error = "'" + path + "' is off screen (its centre is at " +
                std::to_string(std::lround(target.centre.x)) + ", " +
                std::to_string(std::lround(target.centre.y)) + "); scroll to it first";
        return false;
    }
    host_->tap(target.centre);
    return true;
}

bool Runner::scroll(double dy, std::string& error) {
    LayerMapScrollView* map = runningMap();
    if (!map || !map->mapScrollView) {
        error = "scroll needs the level map";
        return false;
    }
    // A finger drags in strokes of at most 900 points through the middle of the
    // screen, 24 points a frame, and rests before it lifts: the map stops where
    // it was dragged to (past an edge it springs back).
    constexpr double kStroke = 900, kStep = 24;
    constexpr int kRestFrames = 8, kSettleFrames = 120;
    // Positive distances drag down the Y axis, negative ones back. A distance of 2000 is split
    // into strokes of 900, 900 and 200. The small tolerance ends the loop despite rounding in the
    // subtraction.
    double left = dy;
    while (std::fabs(left) > 0.01) {
        const double stroke = std::clamp(left, -kStroke, kStroke);
        left -= stroke;
        // Each stroke is centred on Y 640, so even the longest stays on the screen: 900 runs from
        // 190 to 1090, and -900 from 1090 to 190.
        const Vec2 at{360, static_cast<float>(640 - stroke / 2)};
        host_->touchBegan(at);
        frames(1);
        // Rounds up so that no step exceeds 24 points before rounding: a stroke of 900 takes 38
        // steps and one of 200 takes 9. At least one step is made, so a tiny stroke still sends a
        // move.
        const int steps = std::max(1, static_cast<int>(std::ceil(std::fabs(stroke) / kStep)));
        for (int i = 1; i <= steps; ++i) {
            // Whole points on the way, so that the drag adds up exactly.
            const double y = i == steps ? at.y + stroke : std::round(at.y + stroke * i / steps);
            host_->touchMoved({at.x, static_cast<float>(y)});
            frames(1);
        }
        frames(kRestFrames);
        host_->touchEnded({at.x, static_cast<float>(at.y + stroke)});
        frames(1);
    }
    // Waits for the map to come to rest, but for 120 frames at most; still moving after that is
    // not an error.
    for (int i = 0; i < kSettleFrames && map->mapScrollView->isMoving(); ++i) frames(1);
    return true;
}

namespace {

/// True while a level is on its way: the loading screen runs or is about to
/// (the level entry's Play replaces the map with it), or a scene transition
/// is still under way.
bool levelLoading() {
    Director& director = Director::instance();
    for (Scene* scene : {director.runningScene(), director.nextScene()}) {
        if (dynamic_cast<TransitionScene*>(scene) || dynamic_cast<LayerLoading*>(screenOf(scene)))
            return true;
    }
    return false;
}

}  // namespace

bool Runner::ready(std::string& error) {
    // As a player: wait for the level while it loads, wait out the intro,
    // close the lesson with its button once it has opened, wait for the board.
    constexpr int kReadyFrames = 30 * 60;
    LevelGate gate = LevelGate::NoLevel;
    bool loading = false;
    for (int i = 0; i <= kReadyFrames; ++i) {
        Node* button = nullptr;
        gate = levelGate(&button);
        if (gate == LevelGate::Ready) return true;
        loading = gate == LevelGate::NoLevel && levelLoading();
        if (gate == LevelGate::NoLevel && !loading) break;
        if (button) {
            const Size size = button->contentSize();
            host_->tap(button->toWorld({size.width / 2, size.height / 2}));
        }
        if (i < kReadyFrames) frames(1);
    }
    if (gate == LevelGate::NoLevel && !loading) {
        error = "ready: no level scene runs, and none is loading";
    } else {
        error = std::string("ready: the level does not take taps on its board after 30 s (") +
                (loading ? "it is still loading" : gateName(gate)) + ")";
    }
    return false;
}

bool Runner::screenshot(const std::string& file, std::string& error) {
#ifndef ZOPPEL_SCREENSHOTS
    error = "screenshot is not available: this runner was built without the SDL backend";
    (void)file;
    return false;
#else
    // The frame is created by the first screenshot and reused by later ones. The final 0 given to
    // setenv keeps a video driver already set in the environment.
    if (!frame_) {
        // Drawn offscreen with the software renderer: no display is needed.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        frame_ = std::make_unique<SoftwareFrame>(720, 1280);
    }
    Director& director = Director::instance();
    Scene* scene = director.runningScene();
    if (!frame_->valid() || !scene) {
        error = "cannot draw a screenshot (no renderer or no scene)";
        return false;
    }
    frame_->canvas().beginFrame(director.designSize());
    // Draws the scene as it stands without stepping the director, so taking a screenshot does not
    // advance the game.
    scene->visit(frame_->canvas(), Transform{}, 255, Color3{});
    if (!frame_->savePng(file)) {
        error = "cannot write " + file;
        return false;
    }
    return true;
#endif
}

// Plays until the level is over and returns true then, whether it was won or lost. It fails when
// the board is not ready, has no move left, ignores a tap, or does not finish within the move
// limit.
bool Runner::playLevel(std::string& error) {
    // A plain player: the hint group (the largest one) while there is one,
    // else the first tool; each move waited out as `settle` does.
    constexpr int kMoveFrames = 3600;
    constexpr int kMoves = 1000;
    for (int move = 0; move < kMoves; ++move) {
        // Fetched again for each move, because the scene may have changed in the frames stepped
        // since.
        LayerZoppel* level = runningLevel();
        if (!level) {
            error = "playlevel needs a level scene";
            return false;
        }
        if (level->isGameOver) return true;
        // Checked before each move: an overlay would swallow the tap even when the board below is
        // idle.
        if (!isLevelIdle() || level->isCoveredByOverlay()) {
            error = std::string("playlevel: the level does not take a tap (") + gateName(levelGate(nullptr)) +
                    "); use ready first";
            return false;
        }
        // A row of -1 means that nothing has been chosen yet. The scan below carries that test in
        // both loop conditions, so it does not run when there is a hint and stops at the first
        // unlocked tool, going row by row from the left.
        int row = -1, col = -1;
        if (!level->hintElements.empty()) {
            row = level->hintElements.front()->mapRow;
            col = level->hintElements.front()->mapCol;
        }
        for (int r = 0; r < LayerZoppel::ROWS && row < 0; ++r) {
            for (int k = 0; k < LayerZoppel::COLS && row < 0; ++k) {
                const ObjElement* e = level->elementAt(r, k);
                if (e && kind::isTool(e->colorID) && !e->checkLock()) {
                    row = r;
                    col = k;
                }
            }
        }
        if (row < 0) {
            error = "playlevel: the board has no move left";
            return false;
        }
        // The step counter is read before the tap and compared straight after it, with no frame
        // between. An unchanged counter means the board did not accept the tap, and waiting for it
        // to settle would then loop over the same cell without progress.
        const int steps = uiData::curTaskMoveSteps;
        host_->tap(level->toWorld(level->cellCentre(row, col)));
        if (uiData::curTaskMoveSteps == steps) {
            error = "playlevel: the tap on row " + std::to_string(row) + ", column " + std::to_string(col) +
                    " was not taken";
            return false;
        }
        // Stricter than the test in the settle command: an overlay must also be gone, since the
        // next move needs a tap that reaches the board.
        const auto settled = [] {
            LayerZoppel* l = runningLevel();
            return !l || l->isGameOver || (isLevelIdle() && !l->isCoveredByOverlay());
        };
        for (int i = 0; i < kMoveFrames && !settled(); ++i) frames(1);
        // The turn loop ends the level on the first quiet frame.
        frames(1);
        // Tested again after the extra frame, because that frame may have set the board moving or
        // brought up an overlay.
        if (!settled()) {
            error = "playlevel: a move did not settle within " + std::to_string(kMoveFrames) + " frames";
            return false;
        }
    }
    error = "playlevel: the level did not end within " + std::to_string(kMoves) + " moves";
    return false;
}

int Runner::run(std::istream& script, Reading reading, std::ostream& out, std::ostream& err) {
    if (reading == Reading::WholeScript) {
        std::string error;
        const std::vector<Command> commands = readScript(script, error);
        if (!error.empty()) {
            err << "zoppel-sim: " << error << '\n';
            return 2;
        }
        for (const Command& c : commands) {
            if (!runCommand(c, out, err)) return 2;
        }
        return 0;
    }
    // A driving program waits for the answer to one line before it sends the
    // next: each line runs as soon as it is complete.
    std::string text;
    Command command;
    bool tooLong = false;
    while (readLine(script, text, tooLong)) {
        ++command.line;
        if (tooLong) {
            err << "zoppel-sim: " << tooLongError(command.line) << '\n';
            return 2;
        }
        std::string error;
        if (!parseLine(text, command, error)) {
            err << "zoppel-sim: line " << command.line << ": " << error << '\n';
            return 2;
        }
        if (!command.words.empty() && !runCommand(command, out, err)) return 2;
        // Nothing may follow `quit`: the runner ends now rather than when the
        // driving program closes its end of the pipe.
        if (quit_) break;
    }
    return 0;
}

bool Runner::runCommand(const Command& c, std::ostream& out, std::ostream& err) {
    if (quit_) {
        err << "zoppel-sim: line " << c.line << ": the game has quit\n";
        return false;
    }
    std::string error;
    if (!execute(c, out, error)) {
        err << "zoppel-sim: line " << c.line << ": " << error << '\n';
        return false;
    }
    // A driving program may be blocked waiting for this output, so it must not stay in the
    // stream's buffer.
    out.flush();
    return true;
}

std::string Runner::nodes() const {
    rapidjson::StringBuffer buffer;
    JsonWriter out(buffer);
    out.StartObject();
    out.Key("nodes");
    out.StartArray();
    for (const PressableNode& node : pressableNodes()) {
        out.StartObject();
        out.Key("name");
        out.String(node.name.c_str());
        out.Key("press");
        if (node.press.empty()) {
            out.Null();
        } else {
            out.String(node.press.c_str());
        }
        out.Key("centre");
        out.StartArray();
        out.Int64(std::lround(node.centre.x));
        out.Int64(std::lround(node.centre.y));
        out.EndArray();
        out.Key("visible");
        out.Bool(node.visible);
        out.Key("enabled");
        out.Bool(node.enabled);
        out.Key("bright");
        out.Bool(node.bright);
        out.Key("onScreen");
        out.Bool(node.onScreen);
        out.EndObject();
    }
    out.EndArray();
    out.EndObject();
    return buffer.GetString();
}

// Collects the state of the game in one JSON object without stepping a frame. Sections that need a
// level or a map write null when there is none, so the top-level keys stay the same on each
// screen.
std::string Runner::dump() const {
    rapidjson::StringBuffer buffer;
    JsonWriter out(buffer);
    Director& director = Director::instance();
    out.StartObject();
    out.Key("frame");
    out.Uint64(director.frameCount());
    out.Key("time");
    out.Int64(WallClock::now());
    // Adds its three keys directly to the open top-level object, unlike the sections after it,
    // each of which gets a key here.
    writeScreens(out, director.runningScene());
    out.Key("player");
    writePlayer(out);
    out.Key("saveFiles");
    writeSaveFileStates(out);
    out.Key("level");
    writeLevel(out);
    out.Key("hud");
    writeHud(out);
    out.Key("map");
    writeMap(out);
    out.Key("host");
    writeHostCalls(out, HostBridge::recorder().calls());
    // The recorders keep a limited number of calls, so this count tells a reader whether the list
    // above is complete; the audio calls have a count of their own.
    out.Key("hostDropped");
    out.Uint64(HostBridge::recorder().droppedCalls());
    out.Key("audio");
    out.StartArray();
    for (const auto& call : runnerAudio().calls()) {
        out.StartObject();
        out.Key("method");
        out.String(call.method.c_str());
        out.Key("file");
        // Shortened so that dumps made with different resource folders can be compared.
        out.String(resourceName(call.file).c_str());
        out.Key("args");
        out.StartArray();
        for (const auto& a : call.arguments) out.String(a.c_str());
        out.EndArray();
        out.EndObject();
    }
    out.EndArray();
    out.Key("audioDropped");
    out.Uint64(runnerAudio().droppedCalls());
    out.EndObject();
    return buffer.GetString();
}

}  // namespace sim

// The runner's commands: one table row each (what a script writes, what it
// does, and the function that does it), and the commands' own work.
#include <cmath>
#include <ostream>

#include "Booster.h"
#include "Commands.h"
#include "LayerZoppel/LayerZoppel.h"
#include "LevelDump.h"
#include "NodeSearch.h"
#include "ObjElement.h"
#include "OpenLevel.h"
#include "Runner.h"
#include "engine/core/Director.h"
#include "engine/core/Events.h"
#include "engine/core/Scene.h"

using namespace engine;

namespace sim {
namespace {

// Bounds of the numbers a script may give: each keeps a command finite and its
// conversion exact.
constexpr double kMaxFrames = 1000000;       // about 4.6 hours of play
// This is kMaxFrames / 60, or 16666.67, rounded up to one decimal. Change the two limits together,
// since `wait` turns its seconds into frames and would otherwise allow a very different run length
// from `frames`.
constexpr double kMaxWaitSeconds = 16666.7;  // the same in seconds
constexpr double kMaxClockAdvance = 86400;   // one day; `clock set` jumps further
constexpr double kMaxScroll = 20000;         // more than the whole map
constexpr double kMaxLevelIndex = 100000;
constexpr double kLastCell = 8;  // rows and columns 0 to 8
// Booster ids count from 0, so the last one is one less than the number of kinds. A new kind
// widens the range `booster` accepts without a change here, but the ids listed in that command's
// text are written by hand.
constexpr double kLastBoosterId = BOOSTER_KINDS - 1;
constexpr double kMaxBoosterCount = 999;

// `tap` and `touch` share these two specs, so both take the same range. The limits are the 720 x
// 1280 design size, which is also the size `screenshot` draws.
constexpr ArgumentSpec kX{"X", ArgumentKind::Number, 0, 720};
constexpr ArgumentSpec kY{"Y", ArgumentKind::Number, 0, 1280};

// Joins two neighbouring arguments into a position, with `first` the index of X: 0 for `tap`, 1
// for `touch`, whose phase word comes before it. Nothing here checks the count, so a row that uses
// this must declare X and Y side by side.
Vec2 point(const Arguments& a, size_t first) {
    return {static_cast<float>(a[first].number), static_cast<float>(a[first + 1].number)};
}

}  // namespace

// Each row holds, in this order, the name, the argument specs, a short summary, the rest of the
// description and the handler. The handlers capture nothing: they get the runner as `r`, and may
// use its private members because they are written inside a Runner method. A handler answers true
// on success, or false with the reason in its Error argument. main prints its command help from
// this same table, so a row's text is also what users read.
const std::vector<CommandSpec>& Runner::commands() {
    using A = const Arguments&;
    using Out = std::ostream&;
    using Error = std::string&;
    // Built on the first call and kept until the program ends, so the reference returned here and
    // the row pointer that execute() gets from findCommand stay valid.
    static const std::vector<CommandSpec> table = {
        {"frames",
         {{"N", ArgumentKind::WholeNumber, 0, kMaxFrames}},
         "runs N frames",
         " (1/60 s of virtual time each)",
         [](Runner& r, A a, Out, Error) {
             r.frames(a[0].whole);
             return true;
         }},
        {"wait",
         {{"SECONDS", ArgumentKind::Number, 0, kMaxWaitSeconds}},
         "runs the frames of SECONDS seconds",
         ", rounded to whole frames",
         [](Runner& r, A a, Out, Error) {
             // Rounds to the nearest frame, so very short waits can vanish: 0.5 s gives 30 frames,
             // 0.01 s gives 0.6 and so 1 frame, 0.008 s gives 0.48 and so none.
             r.frames(std::llround(a[0].number * 60));
             return true;
         }},
        {"tap",
         {kX, kY},
         "a touch that begins and ends at X, Y",
         ": design coordinates, origin bottom left",
         [](Runner& r, A a, Out, Error) {
             r.host_->tap(point(a, 0));
             return true;
         }},
        {"touch",
         {{"began|moved|ended|cancelled", ArgumentKind::Choice}, kX, kY},
         "one touch phase at X, Y",
         " (design coordinates, as for `tap`)",
         [](Runner& r, A a, Out, Error) {
             // a[0] is the phase, so the coordinates start at index 1.
             r.touch(a[0].word, point(a, 1));
             return true;
         }},
        {"press",
         {{"NAME", ArgumentKind::Text, 0, 0, "a node's name, or SCOPE/NAME"}},
         "a tap on a visible node NAME of the running scene",
         ", at its centre: in the topmost overlay that has one, else the front-most. `press SCOPE/NAME` "
         "looks only inside a "
         "node named SCOPE or an overlay of class SCOPE (`press LayerWin/Button_1`); scopes nest outwards "
         "(`press LayerGood/LayerAdText/Button_ok_0`). A level's button is reached by its item: `press "
         "ProjectNode_Lv_7/Button_0`. A node whose centre is off the screen or clipped away by its scroll "
         "view "
         "is an error that says where it is: scroll to it first. `nodes` lists what there is to press",
         [](Runner& r, A a, Out, Error error) { return r.press(a[0].word, error); }},
        {"nodes",
         {},
         "prints one line of JSON: the buttons on the screen",
         ", `{\"nodes\": [...]}` in drawing order (the last is the front-most), each `{\"name\", \"press\", "
         "\"centre\", \"visible\", \"enabled\", \"bright\", \"onScreen\"}`: `press` is the shortest NAME or "
         "SCOPE/NAME that `press` reaches it by (null when it finds another node first, or the button is "
         "hidden), `centre` `[x, y]` in design coordinates, `visible` the button and every parent are shown, "
         "`enabled` it takes touches, `bright` it is not drawn dimmed, `onScreen` its centre lies on the "
         "screen "
         "and is not clipped away. Hidden and disabled buttons are listed too: a press on them does nothing",
         [](Runner& r, A, Out out, Error) {
             out << r.nodes() << '\n';
             return true;
         }},
        {"scroll",
         {{"DY", ArgumentKind::Number, -kMaxScroll, kMaxScroll}},
         "drags the level map DY points as a finger would",
         ": down at the middle of the screen, DY points up (negative: down) at 24 points a frame, in strokes "
         "of "
         "at most 900 points, resting before it lifts so the map stops where it was dragged (past an edge it "
         "springs back); frames run until the map is still. `scroll 1000` shows lower levels, `scroll -1000` "
         "higher ones. The level map must be the running screen",
         [](Runner& r, A a, Out, Error error) { return r.scroll(a[0].number, error); }},
        {"key",
         {{"back", ArgumentKind::Choice}},
         "the back key, pressed and released",
         "",
         [](Runner& r, A, Out, Error) {
             // The argument is not read, because `back` is the only choice the row offers. A
             // second key would need a look at a[0].word here.
             r.host_->key(KeyCode::Back);
             return true;
         }},
        {"background",
         {},
         "the app leaves for the background",
         "",
         [](Runner& r, A, Out, Error) {
             r.host_->background();
             return true;
         }},
        {"foreground",
         {},
         "the app comes back from the background",
         "",
         [](Runner& r, A, Out, Error) {
             r.host_->foreground();
             return true;
         }},
        {"clock advance",
         {{"SECONDS", ArgumentKind::Number, 0, kMaxClockAdvance}},
         "wall time and the clock thread move on without frames",
         " (time in the background, or with the app closed between two runs; `clock set` jumps further)",
         [](Runner& r, A a, Out, Error) {
             // The clock counts in microseconds: 1.5 s becomes 1500000. Even the largest advance,
             // 86400 s, is only 86400000000, far within what a double holds exactly.
             r.clock_->advance(std::llround(a[0].number * 1e6));
             return true;
         }},
        {"clock set",
         {{"TIME", ArgumentKind::Time}},
         "the device's clock is set",
         ", without time passing",
         [](Runner& r, A a, Out, Error) {
             // The argument holds whole seconds, scaled here to microseconds just as main does for
             // --time. Integer arithmetic keeps a present-day time exact.
             r.clock_->set(a[0].whole * 1000000);
             return true;
         }},
        {"quit",
         {},
         "the game ends as the engine destroys it",
         " (the application object), and the process with it; nothing may follow",
         [](Runner& r, A, Out, Error) {
             r.host_->quit();
             // Remembers that the game has ended, as no command may follow this one.
             r.quit_ = true;
             return true;
         }},
        {"screenshot",
         {{"FILE", ArgumentKind::Text, 0, 0, "a PNG file's name"}},
         "draws the running scene offscreen into FILE",
         " (720 x 1280, software renderer, no display needed); a write that fails (a full disk) is an error",
         [](Runner& r, A a, Out, Error error) { return r.screenshot(a[0].word, error); }},
        {"dump",
         {},
         "prints one line of JSON: the state of the game",
         " (below)",
         [](Runner& r, A, Out out, Error) {
             out << r.dump() << '\n';
             return true;
         }},
        {"level",
         {{"N", ArgumentKind::WholeNumber, 0, kMaxLevelIndex}},
         "opens level index N",
         " (file `map/MapData_<N+1>.json`; the desktop game's `--level` takes the level number N+1) as the "
         "level entry screen and the loading screen do: booster slots emptied, level file loaded, `curMapID` "
         "set, the level scene replaces the running scene; frames run until it is the running scene (at most "
         "10)",
         [](Runner& r, A a, Out, Error error) {
             // The row's upper bound of 100000 keeps the cast to int exact. The index counts from
             // 0 while the files count from 1, so index 6 opens MapData_7.json.
             return r.openLevelScene(static_cast<int>(a[0].whole), error);
         }},
        {"tapcell",
         {{"ROW", ArgumentKind::WholeNumber, 0, kLastCell}, {"COL", ArgumentKind::WholeNumber, 0, kLastCell}},
         "a tap on board cell (ROW, COL) of the running level",
         ", at its centre; row 0 is the top row, column 0 the left one",
         [](Runner& r, A a, Out, Error error) {
             Vec2 at;
             // cellCentre writes the position into `at`, or answers false with the reason in
             // `error`. In that case no touch is sent, so a refused cell leaves the game as it
             // was.
             if (!cellCentre(static_cast<int>(a[0].whole), static_cast<int>(a[1].whole), at, error))
                 return false;
             r.host_->tap(at);
             return true;
         }},
        {"taphint",
         {},
         "a tap on the first cell of the level's hint group",
         " (the largest group, as the game's idle hint shows it): a move that does not depend on where the "
         "level's colours lie; fails when the board has no hint group",
         [](Runner& r, A, Out, Error error) { return r.tapHint(error); }},
        {"booster",
         {{"SLOT", ArgumentKind::WholeNumber, 0, 1},
          {"ID", ArgumentKind::WholeNumber, 0, kLastBoosterId},
          {"COUNT", ArgumentKind::WholeNumber, -1, kMaxBoosterCount}},
         "puts COUNT boosters of id ID into booster slot SLOT",
         " of the running level (ids: 0 drill, 1 train, 2 brush, 3 magnet, 4 bucket), as the skill box (slot "
         "0, Button_1) or the "
         "level entry's reward box (slot 1, Button_2) would: the slot's id and count, the button's picture; "
         "for "
         "slot 0 also the charge ended, the box taken and Button_1 shown; COUNT -1 empties the slot",
         [](Runner&, A a, Out, Error error) {
             // The runner itself is not needed, since putBooster is given only the slot, the id
             // and the count, in that order. A count of -1 is passed on as it stands and means an
             // emptied slot, whereas 0 is an ordinary count.
             return putBooster(static_cast<int>(a[0].whole), static_cast<int>(a[1].whole),
                               static_cast<int>(a[2].whole), error);
         }},
        {"settle",
         {},
         "runs frames until the board takes a tap again",
         " (`level.idle` below), exactly as long as a player waits, or until the level has ended (a move "
         "that "
         "meets the last goal or spends the last step: the turn loop ends the level on the frame after the "
         "board settles); fails after 3600 frames (60 s)",
         [](Runner& r, A, Out, Error error) { return r.settle(error); }},
        {"ready",
         {},
         "runs frames until the level takes a tap on its board",
         ", as a player gets there: a level still on its way (the loading screen after the entry screen's "
         "Play) is waited for, the goal "
         "intro has gone, a lesson (levels 1 to 3) has opened and is closed by a tap on its button, no other "
         "screen lies over the level, the level has not ended and the board is idle. Fails, naming what "
         "still "
         "stands in the way, when that takes more than 30 simulated seconds or no level scene runs nor "
         "loads. "
         "Use it after `level N` or Play: a tap before it goes to the intro",
         [](Runner& r, A, Out, Error error) { return r.ready(error); }},
        {"playlevel",
         {},
         "plays the running level to its end as a plain player",
         ": a tap on the first cell of the hint group (the largest group), or on the first tool when there "
         "is "
         "no group, then frames until the board takes a tap again, until the turn loop has ended the level "
         "(won or lost: see `level.isGameOver` and the goals). Fails when the level does not take a tap (use "
         "`ready` first), a tap is refused, the board has no move left, or a move does not settle within 60 "
         "s",
         [](Runner& r, A, Out, Error error) { return r.playLevel(error); }},
    };
    return table;
}

// Runs one command in three steps: find its row, read its words into arguments, call the row's
// handler. The first step that fails ends it, with its message left in `error`. findCommand gets
// the whole command and not just its first word, because names such as `clock advance` and `clock
// set` are two words long.
bool Runner::execute(const Command& c, std::ostream& out, std::string& error) {
    const CommandSpec* spec = findCommand(commands(), c, error);
    Arguments arguments;
    // The test for a missing row must come first, because readArguments is given *spec.
    if (!spec || !readArguments(*spec, c, arguments, error)) return false;
    return spec->handler(*this, arguments, out, error);
}

void Runner::touch(const std::string& phase, Vec2 at) {
    if (phase == "began") {
        host_->touchBegan(at);
    } else if (phase == "moved") {
        host_->touchMoved(at);
    } else if (phase == "ended") {
        host_->touchEnded(at);
    } else {
        // Whatever is not one of the three phases above ends up here, so this branch relies on the
        // row's list of choices to have turned misspelt words away. A phase added to that list
        // needs its own branch, or it would cancel the touch.
        host_->touchCancelled(at);
    }
}

bool Runner::openLevelScene(int index, std::string& error) {
    // The reference held here keeps the scene alive through the loop below, even if the director
    // lets go of it in favour of another scene. On failure openLevel has already been given
    // `error` to fill, so null is simply passed on as false.
    RefPtr<Scene> level(openLevel(index, error));
    if (!level) return false;
    // The level scene takes over at the end of the next frame, unless a
    // screen's own scene change (the logo moving on) comes in the same frame.
    Director& director = Director::instance();
    // The running scene is checked before each frame, so the loop stops as soon as the level has
    // taken over and spends no further frames.
    for (int i = 0; i < 10 && director.runningScene() != level.get(); ++i) {
        // Asks for the change only when the level is not already the next scene. On the first pass
        // this queues it; on a later pass it queues it again if another scene change pushed it
        // out.
        if (director.nextScene() != level.get()) director.replaceScene(level.get());
        frames(1);
    }
    // The loop also ends after ten frames without success, and the tenth frame may itself have
    // brought the level in, so the scene decides and not the counter.
    if (director.runningScene() != level.get()) {
        error = "the level scene did not start";
        return false;
    }
    return true;
}

// Fails before touching anything when there is no level, no hint group or no position for the
// cell. The tap itself goes the same way as `tapcell`: cellCentre turns row and column into a
// point, and the host taps it.
bool Runner::tapHint(std::string& error) {
    // Where the game itself sees a move: the first cell of its hint group.
    LayerZoppel* level = runningLevel();
    if (!level) {
        error = "taphint needs a level scene";
        return false;
    }
    // front() on an empty list is undefined, so this check has to stay ahead of it.
    if (level->hintElements.empty()) {
        error = "taphint: the board has no hint group";
        return false;
    }
    // Only borrowed from the hint group. Its row and column are read before the tap, because a
    // move can change the group.
    const ObjElement* first = level->hintElements.front().get();
    Vec2 at;
    if (!cellCentre(first->mapRow, first->mapCol, at, error)) return false;
    host_->tap(at);
    return true;
}

// Needs a level when it starts, but a level that goes away while frames run counts as settled, not
// as an error.
bool Runner::settle(std::string& error) {
    if (!runningLevel()) {
        error = "settle needs a level scene";
        return false;
    }
    // Exactly as long as a player waits to tap again; a level that has
    // ended takes no tap any more, so there is nothing left to wait for.
    constexpr int kSettleFrames = 3600;
    // Looks the level up afresh on each call, since a frame can replace the scene and leave an
    // older pointer dangling. The null test comes first because isGameOver is read through that
    // pointer.
    const auto settled = [] {
        LayerZoppel* level = runningLevel();
        return !level || level->isGameOver || isLevelIdle();
    };
    // Tests before it runs a frame, so a board that is already idle costs no frames. The limit of
    // 3600 frames is 60 s at 60 frames a second.
    for (int i = 0; i < kSettleFrames && !settled(); ++i) frames(1);
    // Asked once more because the loop may have run out on the very frame that settled the board.
    if (!settled()) {
        error = "the board did not settle within " + std::to_string(kSettleFrames) + " frames";
        return false;
    }
    return true;
}

}  // namespace sim

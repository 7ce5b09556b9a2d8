#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "board/BoardEvent.h"
#include "board/BoardLevel.h"
#include "board/BoardRandom.h"

namespace board {

/// One cell of the board: the element lying in it and the cell's overlay.
///
/// The element (its kind and flags, `uid`) moves when it falls or is
/// reshuffled; the overlay belongs to the cell and stays. A cleared element
/// stays as the blank element of its cell (kind `ELEMENT_BLANK`) until a
/// refill or a new tool replaces it.
struct Cell {
    int kind = ELEMENT_NONE;    ///< the element kind (colour id)
    int overlay = ADD_NONE;     ///< the cell's overlay (add-id)
    int shadow = 0;             ///< the preview shown: 0 none, 1..4 the tool a group would leave
    bool changing = false;      ///< a change runs (a peeled layer, ice forming): it cannot be cleared
    bool changeTarget = false;  ///< a light beam is on its way: it cannot be cleared
    bool falling = false;       ///< a fall runs
    bool iceForming = false;    ///< turning into ice
    uint16_t fallToken = 0;     ///< the number of the running fall
    uint16_t iceToken = 0;      ///< the number of the running ice forming
    uint32_t uid = 0;           ///< the element's identity, new for every element made
};

/// What the hint search finds on a board: the hint group (the largest group
/// that can be tapped, the first of its size in row order; its cells, row *
/// 9 + column, in the order the group search finds them), each cell's tool
/// preview (0 none, 1 to 4 the tool a group of five or more leaves, 1 also on
/// touching tools) and whether any tap is a move at all.
struct Hints {
    std::vector<int> cells;
    std::array<uint8_t, 81> shadow{};
    bool anyMove = false;
};

/// A cell a tool's area reaches, in the order the cells are hit; `own` marks
/// the firing tool's own cell.
struct AreaCell {
    int row;
    int col;
    bool own;
};

/// One step of a gravity pass, in the order the pass takes them (column by
/// column from the left, each from the bottom up): the element of (`from`,
/// `col`) falls to (`row`, `col`), or, when `from` is -1, a new element
/// enters (`row`, `col`), the `created`-th of its column in this pass.
struct FallStep {
    int col;
    int row;
    int from;
    int created;
};

/// The rules of one level on the 9 x 9 board, as plain data: the cells, the
/// goal counters, the steps and the score, the random generator and the frame
/// clock, and the moves in progress as a queue of timed work in frames.
///
/// Time runs in the frames of the game's 60 Hz clock. Whatever the level scene
/// waits for (a group's clear before the gravity, a fall, a beam on its way, a
/// converted tool's turn, ice forming, a booster's animation) is an entry of
/// the queue due at a frame; a frame runs the turn loop's decision, then the
/// converted tools' timer, then the entries due, in the order they were made.
/// A tap between two frames (`tap`) does its immediate work at once.
///
/// Copying a board is a plain copy: the copy plays on independently.
class Board {
public:
    static constexpr int ROWS = 9;
    static constexpr int COLS = 9;
    static constexpr int SEARCH_LIMIT = ROWS * COLS;

    Board() = default;
    /// The level's starting board, its goals and steps, the generator at
    /// `seed`; ends with the first hint search (a board without moves is
    /// reshuffled).
    Board(const Level& level, uint64_t seed, const Timing& timing = Timing{});

    // ---- the cells ----
    static bool onBoard(int row, int col) { return row >= 0 && row < ROWS && col >= 0 && col < COLS; }
    const Cell& at(int row, int col) const { return cells_[static_cast<size_t>(row * COLS + col)]; }
    /// The flood fill of the group of (row, col) for `kind` (a jewel joins its
    /// colour), in the order the board searches it: the cell, then left, up,
    /// right, down of each member. Returns the members' count; `rows`/`cols`
    /// get them (at least `SEARCH_LIMIT` entries each).
    int searchGroup(int row, int col, int kind, int* rows, int* cols) const;
    /// The tool a group of `size` of colour `colour` merges into: a row tool
    /// for 5, a column tool for 6, a bomb for 7 to 9, the colour's colour tool
    /// for 10 or more; `ELEMENT_BLANK` for a group that bursts.
    static int toolForGroup(int size, int colour);
    /// The cells a row, column or bomb tool fired at (row, col) reaches (its
    /// row, its column, its 3 x 3 square on the board); 0 for any other kind.
    /// `out` holds 9.
    static int toolArea(int tool, int row, int col, AreaCell* out);
    /// The cells touching tools reach together, `a` the strongest kind and `b`
    /// the next, centred on (row, col): two colour tools the whole board, two
    /// bombs 7 x 7, a bomb and a line three rows and then three columns, two
    /// lines the row and then the column (a cell in both is hit twice); 0 for
    /// a colour tool with another tool, which turns its colour into tools
    /// instead. `out` holds 81.
    static int comboArea(int a, int b, int row, int col, AreaCell* out);
    /// The steps of a gravity pass on the cells as they are: into each empty
    /// unlocked cell falls the first element above it (holes and empty cells
    /// passed), unless that is fixed or locked, which holds everything above
    /// it; a cell with nothing above it is refilled when `refill`. Returns the
    /// number of steps; `out` holds 81.
    int fallSteps(bool refill, FallStep* out) const;
    /// The cells whose goods leave the board now: in each column the lowest
    /// cell that exists, when it holds goods without a lock; cells as row * 9
    /// + column. Returns their count; `cells` holds 9.
    int goodsLeaving(int* cells) const;
    /// The cell ice spreads to at the end of a move: from the ice cells, the
    /// bottom row first and each row from the left, the first neighbour (left,
    /// right, up, down) that may freeze (an unlocked colour or jewel not in a
    /// change already); row * 9 + column, or -1 when none may.
    int iceSpreadTarget() const;
    /// The swaps of a reshuffle (the colour bucket, a board without moves):
    /// the plain elements (colours and jewels with no overlay and no tool
    /// preview) in row order, the first with the last, the second with the
    /// one before the last, and so on; cells as row * 9 + column. Returns the
    /// number of swaps; `a` and `b` hold 40 each.
    int reshufflePairs(int* a, int* b) const;
    /// The elements the magnet on (row, col) takes: the target first, then
    /// every other element of its kind in row order, all chosen before any is
    /// cleared; cells as row * 9 + column. Returns their count; `cells` holds 81.
    int magnetTargets(int row, int col, int* cells) const;
    /// The flood fill of the unlocked tools touching (row, col), in the same order.
    int searchTools(int row, int col, int* rows, int* cols) const;
    /// The hint search on the cells as they are (kinds and overlays); the
    /// board searches it at the end of every move (`hintCells`, each cell's
    /// `shadow`), the level scene for what it shows.
    Hints findHints() const;
    /// True when a tap on (row, col) reaches an element: a colour, a jewel or an unlocked tool.
    bool isTappable(int row, int col) const;

    // ---- the player's tap ----
    /// True when the board takes a tap now: it has settled and the level is not decided.
    bool takesTap() const { return !busy_ && !isLevelDecided() && isBoardSettled(); }
    /// No clear being resolved, nothing falling, no colour-tool sequence running.
    bool isBoardSettled() const;
    bool isLevelDecided() const { return gameOver_ || checkGameWin() || checkGameFail(); }
    /// The tap on (row, col) while the board takes taps: a tool fires or a
    /// group of two or more is cleared (a step is spent) and true; false (the
    /// element shakes) when nothing happened or the board took no tap.
    bool tap(int row, int col);

    // ---- boosters ----
    /// True when booster `id` (0 hammer, 1 train, 2 brush, 3 magnet, 4 bucket)
    /// may be aimed at (row, col): free goods are passed, the magnet takes a
    /// colour or jewel only, and a blank cell without overlay holds nothing.
    bool canAimBooster(int id, int row, int col) const;
    /// Starts booster `id` on (row, col): its board effect follows at the end
    /// of its animation, and the board is busy until it has settled.
    void fireBooster(int id, int row, int col);

    // ---- time ----
    /// The frame last run.
    int64_t frame() const { return frame_; }
    /// Runs the next frame.
    void advanceFrame();
    /// Runs frames up to and including the next one on which anything
    /// happens (an entry due, the timer, the turn loop's decision); one frame
    /// when nothing is pending.
    void advanceToNextEvent();
    /// Runs frames until the board takes a tap or the level has ended, at most
    /// `limit` frames; false when the limit was reached.
    bool settle(int64_t limit = 60 * 60 * 20);

    // ---- goals, steps, score, outcome ----
    bool checkGameWin() const;
    bool checkGameFail() const { return steps_ < 1; }
    /// The turn loop has ended the level (win or fail) on a quiet board.
    bool isGameOver() const { return gameOver_; }
    bool won() const { return gameOver_ && checkGameWin(); }
    int steps() const { return steps_; }
    /// Stars of a won level by its steps left: 3 for 6 or more, 2 for 3 to 5, else 1.
    static int starsForSteps(int steps) { return steps >= 6 ? 3 : steps >= 3 ? 2 : 1; }
    int score() const { return score_; }
    /// The remaining count of goal slot `slot` (0 to 3).
    int goalLeft(int slot) const { return goalLeft_[static_cast<size_t>(slot)]; }
    const std::array<Goal, GOAL_SLOTS>& goals() const { return level_.goals; }

    // ---- the random generator ----
    BoardRandom& random() { return random_; }
    const BoardRandom& random() const { return random_; }

    // ---- what happened ----
    /// Events since the last `clearEvents` (only when recording).
    const std::vector<Event>& events() const { return events_; }
    void clearEvents() { events_.clear(); }
    /// Keeps events (the level scene presents them); off by default for searches.
    void setRecording(bool on) { recording_ = on; }

    /// The hint group of the last hint search (the largest group that can be tapped).
    const std::vector<int>& hintCells() const { return hint_; }

    /// Sets the level's goal counters and steps directly (fixtures).
    void setGoalLeft(int slot, int count) { goalLeft_[static_cast<size_t>(slot)] = count; }
    /// Sets goal slot `slot`'s kind and count (a board read from elsewhere).
    void setGoal(int slot, const Goal& goal) { level_.goals[static_cast<size_t>(slot)] = goal; }
    void setSteps(int steps) { steps_ = steps; }
    /// A cell to edit (fixtures, a copy of a board shown elsewhere).
    Cell& cellAt(int row, int col) { return cell(row, col); }
    /// Replaces a cell's content: a new element of `kind` with `overlay` (fixtures, and the
    /// board's own tools and refills, which keep the overlay that was there).
    void setCell(int row, int col, int kind, int overlay = ADD_NONE);
    /// The hint search again, as the end of a move runs it (fixtures).
    void searchHints() { setShowHint(); }

private:
    enum class Work : uint8_t {
        Gravity,      // a gravity pass with refill
        SettleCheck,  // goods at the bottom, the end of a move
        FallEnd,      // an element's fall has ended
        ChangeEnd,    // a 0.2 s change has ended
        IceFormed,    // an element has turned into ice
        ToolMade,     // a merged group leaves its tool
        Combination,  // touching tools resolve as a combination
        BeamClear,    // a colour tool's beam reaches its target
        BeamConvert,  // a combination's beam turns its target into a tool
        Booster,      // a booster's board effect
    };
    struct Timed {
        int64_t due;
        uint32_t seq;
        Work work;
        uint32_t uid;
        int a, b, c, d;
    };

    Cell& cell(int row, int col) { return cells_[static_cast<size_t>(row * COLS + col)]; }
    /// The cell of element `uid`, or -1 when it has left the board.
    int find(uint32_t uid) const;
    uint32_t newUid() { return ++lastUid_; }
    void emit(EventType type, int row, int col, int kind = 0, int other = 0, int extra = 0);
    /// Queues work `work` after `seconds` of game time.
    void later(double seconds, Work work, uint32_t uid = 0, int a = 0, int b = 0, int c = 0, int d = 0);
    void laterFrames(int frames, Work work, uint32_t uid = 0, int a = 0, int b = 0, int c = 0, int d = 0);
    /// Queues work on the element of (row, col) after `frames` frames.
    void laterFor(int frames, Work work, int row, int col, int a = 0);
    /// The cell of element `uid`, looked for first in cell `hint`; -1 when it has left the board.
    int locate(uint32_t uid, int hint) const;
    void run(const Timed& t);
    void runFrame();
    void fall(int row, int col, double seconds);
    int64_t nextDue() const;
    bool turnLoopActs() const;

    // The tap and the group.
    bool checkDis(int row, int col);
    void disSameLinks(const int* rows, const int* cols, int n, int colour, int row, int col);
    void collectSameToNewElement(const int* rows, const int* cols, int n, int toolId, int row, int col);
    void createNewToolElement(int toolId, int row, int col);
    void searchAround4DirToExp(int row, int col, int colour);
    void aroundElementToExp(int row, int col, int colour);

    // What happens to one element.
    void setDisExp(int row, int col, bool byTool);
    void setDisExpByTools(int row, int col);
    void setCollectToBlank(int row, int col);
    void removeOverlayAlone(int row, int col);
    void collectElementToTask(int goalKind, int addId, int row, int col);
    void changeKind(int row, int col, int kind);

    // Tools.
    bool isElementToolDis(int id, int row, int col);
    bool isElementToolDisByTools(int id, int row, int col);
    void fireSingleTool(int id, int row, int col);
    void toolHitCell(int row, int col, bool own);
    void collectDubbleToolsElement(const int* rows, const int* cols, int n, int id, int row, int col);
    void disDubbleToolsLinks(int a, int b, int row, int col);
    /// Hits the cells of an area in order (`toolHitCell`).
    void hitArea(const AreaCell* cells, int n);
    bool elementDisChange(int toolId, int row, int col);
    void elementDoubleDisChangeTo(int colourToolId, int otherToolId);
    /// A beam has reached the element now in cell `at` (-1: it has left the board).
    void beamClear(int at);
    void beamConvert(int at, int newToolId);
    void updateChangeAniAction();

    // Gravity and the end of a move.
    void delayCheckDownLogic(double seconds);
    void checkDownAndCreateNewElements();
    void checkDownDropGoods();
    /// True when the element of (row, col) may start turning into ice.
    bool mayFreeze(int row, int col) const;
    void startIce(int row, int col);
    void setShowHint();
    void reshuffle();

    // Boosters.
    void resolveBooster(int id, int row, int col);
    bool boosterFiresTool(int row, int col);
    void clearBoosterLine(bool isRow, int index);
    void magnet(int row, int col);

    Level level_;
    Timing timing_;
    std::array<Cell, ROWS * COLS> cells_{};
    std::array<int, GOAL_SLOTS> goalLeft_{};
    std::vector<int> jewels_;  // distinct jewel kinds of the starting board
    BoardRandom random_;
    int steps_ = 0;
    int score_ = 0;
    int64_t frame_ = 0;
    uint32_t seq_ = 0;
    uint32_t lastUid_ = 0;
    std::vector<Timed> queue_;  // sorted by (due, seq)

    bool busy_ = false;                // a clear is being resolved; taps wait
    bool gameOver_ = false;            // the turn loop has ended the level
    bool changeToRunning_ = false;     // converted tools are firing one by one
    bool changeLightRunning_ = false;  // colour-tool beams are on their way
    bool moveMade_ = false;            // a tap was accepted since the last settle
    bool autoShuffleUsed_ = false;
    bool iceCanExtend_ = true;
    int pendingDownPasses_ = 0;
    // The converted tools' timer (every 0.4 s while they fire).
    bool timerActive_ = false;
    int64_t timerNextIn_ = 0;         // ticks until it fires
    bool inTimer_ = false;            // the timer's work is running
    std::vector<uint32_t> changeTo_;  // converted tools waiting to fire
    std::vector<uint32_t> firing_;    // tools whose own area is being run
    std::vector<int> hint_;           // cells (row * COLS + col) of the hint group

    bool recording_ = false;
    std::vector<Event> events_;
};

}  // namespace board

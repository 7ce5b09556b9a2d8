// The board's rules: the tap, groups and new tools, what a clear does to an
// element and its neighbours, tools and combinations, gravity and refill, the
// end of a move (goods, jewels, ice), hints and the reshuffle, boosters, and
// the queue of timed work that runs them frame by frame.
#include "board/Board.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace board {
namespace {

// The game clock: 60 frames a second, a frame 1/60 s to the nanosecond (of
// 1,000,000,000 ticks a second).
constexpr int64_t kFrameTicks = 16666667;

/// Seconds to the clock's ticks, as the engine keeps durations: rounded to
/// the microsecond.
int64_t ticksOf(double seconds) {
    if (!(seconds > 0)) return 0;
    return static_cast<int64_t>(std::llround(seconds * 1e6)) * 1000;
}

/// The frames after which a wait of `ticks` started now ends: it is first
/// advanced on the next frame and ends on the first frame that reaches it.
int framesOf(int64_t ticks) {
    return static_cast<int>(std::max<int64_t>(1, (ticks + kFrameTicks - 1) / kFrameTicks));
}

// The waits of the rules, in seconds (the scene's actions of the same length).
constexpr double kChangeSeconds = 0.2;     // a peeled layer, a box turning, a shell opening
constexpr double kCollectSeconds = 0.2;    // a group shrinking into its tool
constexpr float kChangeToInterval = 0.4f;  // between two converted tools firing
constexpr int kToolScore = 200;
constexpr int kClearScore = 50;

constexpr int kMagnet = 3;

/// Depth first from (row, col) as the board always searched: the cell, then
/// left, up, right and down of it, each member once. `joins(cell)` says
/// whether a cell on the board belongs; the members land in `rows`/`cols`.
template <typename Joins>
int searchFrom(const Board& board, int row, int col, Joins joins, int* rows, int* cols) {
    std::array<bool, Board::ROWS * Board::COLS> seen{};
    int n = 0;
    struct Frame {
        int r, c, next;
    };
    std::array<Frame, Board::ROWS * Board::COLS + 1> stack;  // only the entries below `depth` are read
    int depth = 0;
    auto enter = [&](int r, int c) {
        if (!Board::onBoard(r, c) || seen[static_cast<size_t>(r * Board::COLS + c)]) return;
        if (!joins(board.at(r, c))) return;
        seen[static_cast<size_t>(r * Board::COLS + c)] = true;
        rows[n] = r;
        cols[n] = c;
        ++n;
        stack[static_cast<size_t>(depth++)] = {r, c, 0};
    };
    enter(row, col);
    static constexpr int kDr[4] = {0, -1, 0, 1};
    static constexpr int kDc[4] = {-1, 0, 1, 0};
    while (depth > 0) {
        Frame& f = stack[static_cast<size_t>(depth - 1)];
        if (f.next == 4) {
            --depth;
            continue;
        }
        const int d = f.next++;
        enter(f.r + kDr[d], f.c + kDc[d]);
    }
    return n;
}

}  // namespace

Board::Board(const Level& level, uint64_t seed, const Timing& timing)
    : level_(level), timing_(timing), random_(seed) {
    for (int r = 0; r < ROWS; ++r) {
        for (int c = 0; c < COLS; ++c) {
            const int code = level.cells[static_cast<size_t>(r)][static_cast<size_t>(c)];
            Cell& e = cell(r, c);
            e = Cell{};
            e.kind = Level::kindOf(code);
            e.overlay = Level::addIdOf(code);
            e.uid = newUid();
            if (kind::isJewel(e.kind) && std::find(jewels_.begin(), jewels_.end(), e.kind) == jewels_.end())
                jewels_.push_back(e.kind);
        }
    }
    for (int i = 0; i < GOAL_SLOTS; ++i)
        goalLeft_[static_cast<size_t>(i)] = level.goals[static_cast<size_t>(i)].count;
    steps_ = level.steps;
    setShowHint();
}

void Board::setCell(int row, int col, int kind, int overlay) {
    Cell& e = cell(row, col);
    e = Cell{};
    e.kind = kind;
    e.overlay = overlay;
    e.uid = newUid();
}

int Board::find(uint32_t uid) const {
    for (int i = 0; i < ROWS * COLS; ++i) {
        if (cells_[static_cast<size_t>(i)].uid == uid) return i;
    }
    return -1;
}

void Board::emit(EventType type, int row, int col, int kind, int other, int extra) {
    if (!recording_) return;
    Event e;
    e.frame = frame_;
    e.type = type;
    e.row = static_cast<int8_t>(row);
    e.col = static_cast<int8_t>(col);
    e.kind = kind;
    e.other = other;
    e.extra = extra;
    events_.push_back(e);
}

// ------------------------------------------------------------------ time

void Board::later(double seconds, Work work, uint32_t uid, int a, int b, int c, int d) {
    laterFrames(framesOf(ticksOf(seconds)), work, uid, a, b, c, d);
}

void Board::laterFrames(int frames, Work work, uint32_t uid, int a, int b, int c, int d) {
    // Waits start counting on the next frame, except those the converted
    // tools' timer starts: the timer runs before the frame's timed work, so
    // they count this frame as their first.
    const int64_t due = inTimer_ ? frame_ + std::max(0, frames - 1) : frame_ + std::max(1, frames);
    const Timed t{due, ++seq_, work, uid, a, b, c, d};
    // Sorted by due frame, then by the order of making.
    auto at = std::upper_bound(queue_.begin(), queue_.end(), due,
                               [](int64_t when, const Timed& x) { return when < x.due; });
    queue_.insert(at, t);
}

bool Board::turnLoopActs() const {
    return !busy_ && !gameOver_ && (checkGameWin() || checkGameFail()) && isBoardSettled();
}

int64_t Board::nextDue() const {
    int64_t next = INT64_MAX;
    if (!queue_.empty()) next = queue_.front().due;
    if (timerActive_) next = std::min(next, frame_ + framesOf(timerNextIn_));
    if (turnLoopActs()) next = std::min(next, frame_ + 1);
    return next;
}

void Board::advanceFrame() {
    ++frame_;
    runFrame();
}

void Board::advanceToNextEvent() {
    const int64_t next = nextDue();
    if (next == INT64_MAX || next <= frame_ + 1) {
        advanceFrame();
        return;
    }
    // The frames before `next` change nothing but the timer's count.
    if (timerActive_) timerNextIn_ -= (next - frame_ - 1) * kFrameTicks;
    frame_ = next - 1;
    advanceFrame();
}

bool Board::settle(int64_t limit) {
    const int64_t end = frame_ + limit;
    while (!takesTap() && !gameOver_) {
        if (frame_ >= end) return false;
        advanceToNextEvent();
    }
    return true;
}

void Board::runFrame() {
    // The turn loop: the win first, then the fail, on a quiet board.
    if (!busy_ && !gameOver_ && (checkGameWin() || checkGameFail()) && isBoardSettled()) gameOver_ = true;
    // The converted tools' timer.
    if (timerActive_) {
        timerNextIn_ -= kFrameTicks;
        if (timerNextIn_ <= 0) {
            timerNextIn_ += ticksOf(kChangeToInterval);
            inTimer_ = true;
            updateChangeAniAction();
            inTimer_ = false;
        }
    }
    // The work due, in the order it was made; work made now is due later.
    size_t done = 0;
    while (done < queue_.size() && queue_[done].due == frame_) {
        const Timed t = queue_[done];
        ++done;
        // Work made while this runs lands after the entries due now: erase
        // what ran first, so that the indices stay right.
        queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(done));
        done = 0;
        run(t);
    }
}

void Board::laterFor(int frames, Work work, int row, int col, int a) {
    laterFrames(frames, work, at(row, col).uid, a, row * COLS + col);
}

int Board::locate(uint32_t uid, int hint) const {
    if (hint >= 0 && hint < ROWS * COLS && cells_[static_cast<size_t>(hint)].uid == uid) return hint;
    return find(uid);
}

void Board::run(const Timed& t) {
    // Work tied to an element looks where the element was when the work was made first.
    const int at = t.uid ? locate(t.uid, t.b) : -1;
    const int row = at / COLS, col = at % COLS;
    switch (t.work) {
        case Work::Gravity:
            --pendingDownPasses_;
            checkDownAndCreateNewElements();
            break;
        case Work::SettleCheck:
            checkDownDropGoods();
            break;
        case Work::FallEnd:
            if (at >= 0 && cell(row, col).fallToken == t.a) cell(row, col).falling = false;
            break;
        case Work::ChangeEnd:
            if (at >= 0) cell(row, col).changing = false;
            break;
        case Work::IceFormed:
            if (at >= 0 && cell(row, col).iceForming && cell(row, col).iceToken == t.a) {
                Cell& e = cell(row, col);
                e.changing = false;
                e.iceForming = false;
                changeKind(row, col, ELEMENT_ICE);
            }
            break;
        case Work::ToolMade:
            createNewToolElement(t.a, t.b, t.c);
            break;
        case Work::Combination:
            disDubbleToolsLinks(t.a, t.b, t.c, t.d);
            break;
        case Work::BeamClear:
            beamClear(at);
            break;
        case Work::BeamConvert:
            beamConvert(at, t.a);
            break;
        case Work::Booster:
            resolveBooster(t.a, t.b, t.c);
            break;
    }
}

// ------------------------------------------------------------ questions

bool Board::isBoardSettled() const {
    if (busy_ || changeToRunning_ || changeLightRunning_) return false;
    for (const Cell& e : cells_) {
        if (e.falling) return false;
    }
    return true;
}

bool Board::checkGameWin() const {
    for (int left : goalLeft_) {
        if (left > 0) return false;
    }
    return true;
}

bool Board::isTappable(int row, int col) const {
    if (!onBoard(row, col)) return false;
    const Cell& e = at(row, col);
    return kind::isColourOrJewel(e.kind) || (kind::isTool(e.kind) && e.overlay != ADD_LOCK);
}

int Board::toolForGroup(int size, int colour) {
    if (size >= 10) return kind::colourToolOf(colour);
    if (size >= 7) return ELEMENT_TOOL_EXP3;
    if (size == 6) return ELEMENT_TOOL_COL;
    if (size == 5) return ELEMENT_TOOL_ROW;
    return ELEMENT_BLANK;
}

int Board::searchGroup(int row, int col, int groupKind, int* rows, int* cols) const {
    return searchFrom(
        *this, row, col, [groupKind](const Cell& e) { return kind::joinsGroup(e.kind, groupKind); }, rows,
        cols);
}

int Board::searchTools(int row, int col, int* rows, int* cols) const {
    return searchFrom(
        *this, row, col, [](const Cell& e) { return kind::isTool(e.kind) && e.overlay != ADD_LOCK; }, rows,
        cols);
}

// ------------------------------------------------------------- the tap

bool Board::tap(int row, int col) {
    if (!takesTap() || !isTappable(row, col)) return false;
    if (!checkDis(row, col)) return false;
    moveMade_ = true;
    if (steps_ > 0) steps_ -= 1;
    return true;
}

bool Board::checkDis(int row, int col) {
    const int id = at(row, col).kind;
    if (isElementToolDis(id, row, col)) {
        score_ += kToolScore;
        busy_ = true;
        return true;
    }
    int rows[SEARCH_LIMIT], cols[SEARCH_LIMIT];
    const int n = searchGroup(row, col, id, rows, cols);
    // A jewel counts as its colour.
    const int colour = kind::isJewel(id) ? kind::colourOf(id) : id;
    if (n < 2) return false;
    score_ += kClearScore * n - 100;
    disSameLinks(rows, cols, n, colour, row, col);
    return true;
}

void Board::disSameLinks(const int* rows, const int* cols, int n, int colour, int row, int col) {
    if (n >= 5) {
        collectSameToNewElement(rows, cols, n, toolForGroup(n, colour), row, col);
        delayCheckDownLogic(0.25f);
        return;
    }
    for (int i = 0; i < n; ++i) setDisExp(rows[i], cols[i], false);
    busy_ = true;
    delayCheckDownLogic(0.15f);
}

void Board::collectSameToNewElement(const int* rows, const int* cols, int n, int toolId, int row, int col) {
    busy_ = true;
    for (int i = 0; i < n; ++i) setCollectToBlank(rows[i], cols[i]);
    later(kCollectSeconds, Work::ToolMade, 0, toolId, row, col);
}

void Board::createNewToolElement(int toolId, int row, int col) {
    setCell(row, col, toolId, at(row, col).overlay);
    emit(EventType::ToolMade, row, col, toolId);
}

void Board::searchAround4DirToExp(int row, int col, int colour) {
    aroundElementToExp(row, col - 1, colour);
    aroundElementToExp(row, col + 1, colour);
    aroundElementToExp(row - 1, col, colour);
    aroundElementToExp(row + 1, col, colour);
}

void Board::aroundElementToExp(int row, int col, int colour) {
    if (!onBoard(row, col)) return;
    const int id = at(row, col).kind;
    if (kind::breaksByAnyNeighbour(id) || kind::colourBoundBreaks(id, colour)) setDisExp(row, col, false);
}

// ---------------------------------------------------- one element's fate

void Board::changeKind(int row, int col, int newKind) {
    Cell& e = cell(row, col);
    emit(EventType::Changed, row, col, e.kind, newKind);
    e.kind = newKind;
}

void Board::removeOverlayAlone(int row, int col) {
    score_ += kClearScore;
    Cell& e = cell(row, col);
    const int removed = e.overlay;
    emit(EventType::OverlayRemoved, row, col, removed);
    collectElementToTask(GOAL_EMPTY, removed, row, col);
    e.overlay = ADD_NONE;
}

void Board::setDisExp(int row, int col, bool byTool) {
    Cell& e = cell(row, col);
    if (e.changeTarget || e.changing || e.kind < ELEMENT_BLANK) return;
    if (e.kind == ELEMENT_BLANK) {
        if (e.overlay > ADD_NONE) removeOverlayAlone(row, col);
        return;
    }
    if (e.overlay == ADD_LOCK && kind::isGoods(e.kind)) {
        removeOverlayAlone(row, col);
        return;
    }
    score_ += kClearScore;
    // The neighbours are hit before this element changes.
    if (!byTool && kind::hitsNeighbours(e.kind)) searchAround4DirToExp(row, col, e.kind);
    // A bubble stays on the cell when what is under it is an obstacle.
    const bool overlayGoes =
        !(e.overlay == ADD_BUBBLE && !(kind::isColourOrJewel(e.kind) || kind::isTool(e.kind)));
    const int overlayGone = overlayGoes ? e.overlay : ADD_NONE;
    emit(EventType::Cleared, row, col, e.kind, overlayGone);
    collectElementToTask(kind::goalKindOf(e.kind), overlayGone, row, col);
    if (e.kind == ELEMENT_ICE) iceCanExtend_ = false;
    if (kind::isPeelingLayerBlock(e.kind)) {
        e.changing = true;
        changeKind(row, col, e.kind - 1);
        laterFor(framesOf(ticksOf(kChangeSeconds)), Work::ChangeEnd, row, col);
    } else if (kind::isColourBox(e.kind)) {
        // With nothing to turn into the box stays as it is (and says so).
        if (!level_.changes.empty()) {
            e.changing = true;
            const int next =
                level_.changes[static_cast<size_t>(random_.below(static_cast<int>(level_.changes.size())))];
            changeKind(row, col, next);
            laterFor(framesOf(ticksOf(kChangeSeconds)), Work::ChangeEnd, row, col);
        } else {
            changeKind(row, col, e.kind);
        }
    } else if (e.kind == ELEMENT_DOUBLE_SHELL) {
        e.changing = true;
        changeKind(row, col, ELEMENT_SHELL);
        laterFor(framesOf(ticksOf(kChangeSeconds)), Work::ChangeEnd, row, col);
    } else {
        e.kind = ELEMENT_BLANK;
    }
    e.shadow = 0;
    if (overlayGone != ADD_NONE) e.overlay = ADD_NONE;
}

void Board::setDisExpByTools(int row, int col) {
    const Cell& e = at(row, col);
    // Free goods are passed by tools: they leave by falling out.
    if (kind::isGoods(e.kind) && e.overlay != ADD_LOCK) return;
    setDisExp(row, col, true);
}

void Board::setCollectToBlank(int row, int col) {
    Cell& e = cell(row, col);
    if (e.kind <= ELEMENT_BLANK) return;
    score_ += kClearScore;
    for (int i = 0; i < GOAL_SLOTS; ++i) {
        const int goal = level_.goals[static_cast<size_t>(i)].kind;
        int& left = goalLeft_[static_cast<size_t>(i)];
        if (left > 0 && countsFor(goal, e.kind, ADD_NONE) == Counts::Element) {
            left -= 1;
            emit(EventType::GoalCounted, row, col, i);
        }
    }
    if (kind::hitsNeighbours(e.kind)) searchAround4DirToExp(row, col, e.kind);
    emit(EventType::Collected, row, col, e.kind);
    e.kind = ELEMENT_BLANK;
    e.shadow = 0;
    // A colour that was turning into ice is gone: its ice forming ends with it.
    if (e.iceForming) {
        e.iceForming = false;
        ++e.iceToken;
        e.changing = false;
    }
    if (e.overlay != ADD_NONE) {
        const int removed = e.overlay;
        emit(EventType::OverlayRemoved, row, col, removed);
        collectElementToTask(GOAL_EMPTY, removed, row, col);
        e.overlay = ADD_NONE;
    }
}

void Board::collectElementToTask(int goalKind, int addId, int row, int col) {
    for (int i = 0; i < GOAL_SLOTS; ++i) {
        int& left = goalLeft_[static_cast<size_t>(i)];
        if (left <= 0) continue;
        const int id = level_.goals[static_cast<size_t>(i)].kind;
        if (countsFor(id, goalKind, addId) == Counts::No) continue;
        left -= 1;
        emit(EventType::GoalCounted, row, col, i);
    }
}

// ------------------------------------------------------------------ tools

bool Board::isElementToolDis(int id, int row, int col) {
    if (!onBoard(row, col) || at(row, col).changing || !kind::isTool(id)) return false;
    int rows[SEARCH_LIMIT], cols[SEARCH_LIMIT];
    const int n = searchTools(row, col, rows, cols);
    if (n < 2) {
        fireSingleTool(id, row, col);
    } else {
        collectDubbleToolsElement(rows, cols, n, id, row, col);
    }
    return true;
}

bool Board::isElementToolDisByTools(int id, int row, int col) {
    if (!onBoard(row, col) || at(row, col).changing || !kind::isTool(id)) return false;
    fireSingleTool(id, row, col);
    return true;
}

void Board::fireSingleTool(int id, int row, int col) {
    firing_.push_back(at(row, col).uid);
    emit(EventType::ToolFired, row, col, id);
    if (kind::isAreaTool(id)) {
        AreaCell area[9];
        hitArea(area, toolArea(id, row, col, area));
        delayCheckDownLogic(0.4f);
    } else if (!elementDisChange(id, row, col)) {
        // With targets, each beam asks for the gravity when it arrives.
        delayCheckDownLogic(0.15f);
    }
    firing_.pop_back();
}

void Board::toolHitCell(int row, int col, bool own) {
    if (!onBoard(row, col)) return;
    const int id = at(row, col).kind;
    const uint32_t uid = at(row, col).uid;
    setDisExpByTools(row, col);
    if (own) return;
    // A tool caught in the area fires at once, alone, unless its own area is
    // the one running.
    if (std::find(firing_.begin(), firing_.end(), uid) != firing_.end()) return;
    isElementToolDis(id, row, col);
}

void Board::collectDubbleToolsElement(const int* rows, const int* cols, int n, int /*id*/, int row, int col) {
    if (n < 2) return;
    // Largest kind first, then the largest of the rest; ties keep the order found.
    std::array<int, SEARCH_LIMIT> order{};
    for (int i = 0; i < n; ++i) order[static_cast<size_t>(i)] = i;
    std::stable_sort(order.begin(), order.begin() + n,
                     [&](int x, int y) { return at(rows[x], cols[x]).kind > at(rows[y], cols[y]).kind; });
    busy_ = true;
    const int a = at(rows[order[0]], cols[order[0]]).kind;
    const int b = at(rows[order[1]], cols[order[1]]).kind;
    later(kCollectSeconds, Work::Combination, 0, a, b, row, col);
    for (int i = 0; i < n; ++i) {
        const size_t k = static_cast<size_t>(order[static_cast<size_t>(i)]);
        setCollectToBlank(rows[k], cols[k]);
    }
}

void Board::disDubbleToolsLinks(int a, int b, int row, int col) {
    emit(EventType::ToolFired, row, col, a, b);
    if (kind::isColourTool(a) && !kind::isColourTool(b)) {
        elementDoubleDisChangeTo(a, b);
    } else {
        AreaCell area[ROWS * COLS];
        hitArea(area, comboArea(a, b, row, col, area));
    }
    delayCheckDownLogic(0.4f);
}

int Board::toolArea(int tool, int row, int col, AreaCell* out) {
    int n = 0;
    if (tool == ELEMENT_TOOL_ROW) {
        for (int c = 0; c < COLS; ++c) out[n++] = {row, c, c == col};
    } else if (tool == ELEMENT_TOOL_COL) {
        for (int r = 0; r < ROWS; ++r) out[n++] = {r, col, r == row};
    } else if (tool == ELEMENT_TOOL_EXP3) {
        for (int r = row - 1; r <= row + 1; ++r) {
            for (int c = col - 1; c <= col + 1; ++c) {
                if (onBoard(r, c)) out[n++] = {r, c, r == row && c == col};
            }
        }
    }
    return n;
}

int Board::comboArea(int a, int b, int row, int col, AreaCell* out) {
    int n = 0;
    if (kind::isColourTool(a) && kind::isColourTool(b)) {
        for (int r = 0; r < ROWS; ++r) {
            for (int c = 0; c < COLS; ++c) out[n++] = {r, c, false};
        }
    } else if (kind::isColourTool(a)) {
        return 0;
    } else if (a == ELEMENT_TOOL_EXP3 && b == ELEMENT_TOOL_EXP3) {
        for (int r = row - 3; r <= row + 3; ++r) {
            for (int c = col - 3; c <= col + 3; ++c) {
                if (onBoard(r, c)) out[n++] = {r, c, false};
            }
        }
    } else if (a == ELEMENT_TOOL_EXP3) {
        for (int r = std::max(0, row - 1); r <= std::min(ROWS - 1, row + 1); ++r) {
            for (int c = 0; c < COLS; ++c) out[n++] = {r, c, false};
        }
        for (int c = std::max(0, col - 1); c <= std::min(COLS - 1, col + 1); ++c) {
            for (int r = 0; r < ROWS; ++r) out[n++] = {r, c, false};
        }
    } else {
        for (int c = 0; c < COLS; ++c) out[n++] = {row, c, false};
        for (int r = 0; r < ROWS; ++r) out[n++] = {r, col, false};
    }
    return n;
}

void Board::hitArea(const AreaCell* cells, int n) {
    for (int i = 0; i < n; ++i) toolHitCell(cells[i].row, cells[i].col, cells[i].own);
}

bool Board::elementDisChange(int toolId, int row, int col) {
    setDisExp(row, col, false);
    bool any = false;
    for (int r = 0; r < ROWS; ++r) {
        for (int c = 0; c < COLS; ++c) {
            Cell& e = cell(r, c);
            if (!kind::isColourOrJewelOf(e.kind, kind::colourOf(toolId))) continue;
            e.changeTarget = true;
            changeLightRunning_ = true;
            emit(EventType::Beam, r, c, toolId);
            laterFor(timing_.beam, Work::BeamClear, r, c);
            any = true;
        }
    }
    return any;
}

void Board::beamClear(int at) {
    changeLightRunning_ = false;
    if (at >= 0) {
        cell(at / COLS, at % COLS).changeTarget = false;
        busy_ = true;
        setDisExp(at / COLS, at % COLS, false);
    } else {
        busy_ = true;
    }
    delayCheckDownLogic(0.4f);
}

void Board::elementDoubleDisChangeTo(int colourToolId, int otherToolId) {
    for (int r = 0; r < ROWS; ++r) {
        for (int c = 0; c < COLS; ++c) {
            Cell& e = cell(r, c);
            if (!kind::isColourOrJewelOf(e.kind, kind::colourOf(colourToolId))) continue;
            changeTo_.push_back(e.uid);
            e.changeTarget = true;
            const int newId = otherToolId == ELEMENT_TOOL_EXP3
                                  ? ELEMENT_TOOL_EXP3
                                  : (random_.happened(50) ? ELEMENT_TOOL_ROW : ELEMENT_TOOL_COL);
            emit(EventType::Beam, r, c, colourToolId, newId);
            laterFor(timing_.beam, Work::BeamConvert, r, c, newId);
        }
    }
}

void Board::beamConvert(int at, int newToolId) {
    if (at >= 0) {
        cell(at / COLS, at % COLS).changeTarget = false;
        changeKind(at / COLS, at % COLS, newToolId);
    }
    changeToRunning_ = true;
    busy_ = true;
    if (!timerActive_) {
        timerActive_ = true;
        timerNextIn_ = ticksOf(kChangeToInterval);
    }
}

void Board::updateChangeAniAction() {
    for (size_t i = changeTo_.size(); i-- > 0;) {
        const int at = find(changeTo_[i]);
        // An element gone from the board was a blank.
        const int id = at >= 0 ? cells_[static_cast<size_t>(at)].kind : ELEMENT_BLANK;
        if (!kind::isAreaTool(id)) changeTo_.erase(changeTo_.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (changeTo_.empty()) {
        changeToRunning_ = false;
        changeLightRunning_ = false;
        // The board is not idle until the pass asked for here has settled it.
        busy_ = true;
        delayCheckDownLogic(0.25f);
        timerActive_ = false;
        return;
    }
    const uint32_t next = changeTo_.front();
    changeTo_.erase(changeTo_.begin());
    // It may have fallen since it was converted: it fires where it is now.
    const int at = find(next);
    if (at < 0) return;
    const int row = at / COLS, col = at % COLS;
    const int id = cells_[static_cast<size_t>(at)].kind;
    firing_.push_back(next);
    emit(EventType::ToolFired, row, col, id);
    // (Only row, column and bomb tools are kept in the list.)
    AreaCell area[9];
    hitArea(area, toolArea(id, row, col, area));
    firing_.pop_back();
}

// ------------------------------------------------- gravity and refill

void Board::delayCheckDownLogic(double seconds) {
    // A colour-tool sequence asks again when it ends.
    if (changeToRunning_ || changeLightRunning_) return;
    ++pendingDownPasses_;
    later(seconds, Work::Gravity);
}

void Board::fall(int row, int col, double seconds) {
    Cell& e = cell(row, col);
    e.falling = true;
    ++e.fallToken;
    laterFor(framesOf(ticksOf(seconds)), Work::FallEnd, row, col, e.fallToken);
}

int Board::fallSteps(bool refill, FallStep* out) const {
    // The pass moves elements as it goes: it is played on a copy of the kinds.
    std::array<int, ROWS * COLS> kinds;
    for (size_t i = 0; i < kinds.size(); ++i) kinds[i] = cells_[i].kind;
    auto kindAt = [&](int r, int c) -> int& { return kinds[static_cast<size_t>(r * COLS + c)]; };
    auto emptyAndUnlocked = [&](int r, int c) {
        return kindAt(r, c) == ELEMENT_BLANK && at(r, c).overlay != ADD_LOCK;
    };
    int n = 0;
    for (int c = 0; c < COLS; ++c) {
        int created = 0;
        for (int r = ROWS - 1; r >= 0; --r) {
            if (!emptyAndUnlocked(r, c)) continue;
            int up = r - 1;
            // Holes and empty cells are passed; the first other cell decides.
            while (up >= 0 && (kindAt(up, c) == ELEMENT_NONE || emptyAndUnlocked(up, c))) --up;
            if (up >= 0) {
                // A fixed cell stops everything above it: nothing falls here this pass.
                if (at(up, c).overlay == ADD_LOCK || kind::isFixed(kindAt(up, c))) continue;
                std::swap(kindAt(r, c), kindAt(up, c));
                out[n++] = {c, r, up, 0};
                continue;
            }
            // A level without refill colours leaves the cell empty.
            if (!refill) continue;
            kindAt(r, c) = ELEMENT_COLOR;  // filled
            out[n++] = {c, r, -1, ++created};
        }
    }
    return n;
}

void Board::checkDownAndCreateNewElements() {
    double longest = 0.1;
    FallStep steps[ROWS * COLS];
    const int n = fallSteps(!level_.colours.empty(), steps);
    for (int i = 0; i < n; ++i) {
        const int r = steps[i].row, c = steps[i].col, up = steps[i].from;
        if (up >= 0) {
            // The element moves; the overlays stay with their cells.
            Cell& lower = cell(r, c);
            Cell& upper = cell(up, c);
            std::swap(lower, upper);
            std::swap(lower.overlay, upper.overlay);
            const double duration = 0.04 * (r - up) + 0.1;
            longest = std::max(longest, duration);
            fall(r, c, duration);
            emit(EventType::Fell, r, c, lower.kind, up, framesOf(ticksOf(duration)));
            continue;
        }
        const int id =
            level_.colours[static_cast<size_t>(random_.below(static_cast<int>(level_.colours.size())))];
        setCell(r, c, id, at(r, c).overlay);
        // New elements enter from above the board, one row further up each.
        const double duration = 0.04 * (r + steps[i].created + 1) + 0.1;
        longest = std::max(longest, duration);
        fall(r, c, duration);
        emit(EventType::Refilled, r, c, id, steps[i].created, framesOf(ticksOf(duration)));
    }
    later(static_cast<double>(static_cast<float>(longest)), Work::SettleCheck);
}

void Board::checkDownDropGoods() {
    // A settle check that runs while a pass is still to come must not open
    // the board to taps before that pass.
    busy_ = pendingDownPasses_ > 0;
    int leaving[COLS];
    const int goods = goodsLeaving(leaving);
    for (int i = 0; i < goods; ++i) setDisExp(leaving[i] / COLS, leaving[i] % COLS, false);
    if (goods > 0) {
        busy_ = true;
        delayCheckDownLogic(0.45f);
        return;
    }
    if (moveMade_) {
        moveMade_ = false;
        // Jewels take a new colour from the level's jewels.
        for (int r = 0; r < ROWS; ++r) {
            for (int c = 0; c < COLS; ++c) {
                if (!kind::isJewel(at(r, c).kind) || jewels_.empty()) continue;
                const int next =
                    jewels_[static_cast<size_t>(random_.below(static_cast<int>(jewels_.size())))];
                changeKind(r, c, next);
            }
        }
        // At most one new ice cell per move, and none after a move that broke ice.
        if (iceCanExtend_) {
            const int target = iceSpreadTarget();
            if (target >= 0) startIce(target / COLS, target % COLS);
        }
        iceCanExtend_ = true;
    }
    setShowHint();
    emit(EventType::Settled, 0, 0);
}

int Board::goodsLeaving(int* cells) const {
    int n = 0;
    for (int c = 0; c < COLS; ++c) {
        for (int r = ROWS - 1; r >= 0; --r) {
            const Cell& e = at(r, c);
            if (e.kind == ELEMENT_NONE) continue;
            // The lowest real cell of the column: goods there leave the board.
            if (kind::isGoods(e.kind) && e.overlay != ADD_LOCK) cells[n++] = r * COLS + c;
            break;
        }
    }
    return n;
}

bool Board::mayFreeze(int row, int col) const {
    if (!onBoard(row, col)) return false;
    const Cell& e = at(row, col);
    // A cell still turning into ice is no target: the spread moves on.
    return kind::isColourOrJewel(e.kind) && e.overlay != ADD_LOCK && !e.changing;
}

int Board::iceSpreadTarget() const {
    for (int r = ROWS - 1; r >= 0; --r) {
        for (int c = 0; c < COLS; ++c) {
            if (at(r, c).kind != ELEMENT_ICE) continue;
            const int next[4][2] = {{r, c - 1}, {r, c + 1}, {r - 1, c}, {r + 1, c}};
            for (const auto& x : next) {
                if (mayFreeze(x[0], x[1])) return x[0] * COLS + x[1];
            }
        }
    }
    return -1;
}

void Board::startIce(int row, int col) {
    Cell& e = cell(row, col);
    if (e.iceForming) return;  // already turning into ice
    e.changing = true;
    e.iceForming = true;
    ++e.iceToken;
    emit(EventType::IceStarted, row, col, e.kind);
    laterFor(timing_.iceForming, Work::IceFormed, row, col, e.iceToken);
}

// ------------------------------------------------- hints and reshuffle

Hints Board::findHints() const {
    Hints hints;
    // The groups of colours and jewels, labelled in one pass: a group's label
    // is taken at its first cell in row order.
    constexpr int kCells = ROWS * COLS;
    std::array<int8_t, kCells> group;
    group.fill(-1);
    std::array<uint8_t, kCells> size{}, firstColour{};
    int groups = 0;
    for (int i = 0; i < kCells; ++i) {
        const int id = cells_[static_cast<size_t>(i)].kind;
        if (group[static_cast<size_t>(i)] >= 0 || !kind::isColourOrJewel(id)) continue;
        const int label = groups++;
        std::array<uint8_t, kCells> stack;
        int depth = 0, n = 0, first = kCells;
        stack[static_cast<size_t>(depth++)] = static_cast<uint8_t>(i);
        group[static_cast<size_t>(i)] = static_cast<int8_t>(label);
        while (depth > 0) {
            const int at = stack[static_cast<size_t>(--depth)];
            ++n;
            if (kind::isColour(cells_[static_cast<size_t>(at)].kind)) first = std::min(first, at);
            const int r = at / COLS, c = at % COLS;
            const int next[4][2] = {{r, c - 1}, {r - 1, c}, {r, c + 1}, {r + 1, c}};
            for (const auto& x : next) {
                if (!onBoard(x[0], x[1])) continue;
                const size_t k = static_cast<size_t>(x[0] * COLS + x[1]);
                if (group[k] >= 0 || !kind::joinsGroup(cells_[k].kind, id)) continue;
                group[k] = static_cast<int8_t>(label);
                stack[static_cast<size_t>(depth++)] = static_cast<uint8_t>(k);
            }
        }
        size[static_cast<size_t>(label)] = static_cast<uint8_t>(n);
        firstColour[static_cast<size_t>(label)] = static_cast<uint8_t>(first);
    }
    // The board's own order: each group judged at its first colour cell in
    // row order (a group of jewels alone is no move), tools where they lie.
    int hintAt = -1;
    int hintSize = 0;
    int rows[SEARCH_LIMIT], cols[SEARCH_LIMIT];
    for (int i = 0; i < kCells; ++i) {
        const int id = cells_[static_cast<size_t>(i)].kind;
        if (kind::isTool(id)) {
            hints.anyMove = true;  // a tool can always be tapped
            if (hints.shadow[static_cast<size_t>(i)] != 0) continue;
            const int n = searchTools(i / COLS, i % COLS, rows, cols);
            if (n >= 2) {
                for (int m = 0; m < n; ++m) hints.shadow[static_cast<size_t>(rows[m] * COLS + cols[m])] = 1;
            }
            continue;
        }
        const int label = group[static_cast<size_t>(i)];
        if (label < 0 || firstColour[static_cast<size_t>(label)] != i) continue;
        const int n = size[static_cast<size_t>(label)];
        if (n >= 5) {
            // The preview of the tool the group would leave.
            const uint8_t preview = n >= 10 ? 4 : n >= 7 ? 3 : n == 6 ? 2 : 1;
            for (int k = 0; k < kCells; ++k) {
                if (group[static_cast<size_t>(k)] == label) hints.shadow[static_cast<size_t>(k)] = preview;
            }
        }
        if (n >= 2) hints.anyMove = true;
        if (n >= 2 && n > hintSize) {
            hintAt = i;
            hintSize = n;
        }
    }
    // The hint group in the order the group search finds it.
    if (hintAt >= 0) {
        const int n =
            searchGroup(hintAt / COLS, hintAt % COLS, cells_[static_cast<size_t>(hintAt)].kind, rows, cols);
        for (int m = 0; m < n; ++m) hints.cells.push_back(rows[m] * COLS + cols[m]);
    }
    return hints;
}

void Board::setShowHint() {
    Hints hints = findHints();
    for (size_t i = 0; i < cells_.size(); ++i) cells_[i].shadow = hints.shadow[i];
    hint_ = std::move(hints.cells);
    // A board without moves is reshuffled once per level; it takes no tap
    // until the gravity pass after the reshuffle has settled it.
    if (!hints.anyMove && !autoShuffleUsed_) {
        autoShuffleUsed_ = true;
        busy_ = true;
        reshuffle();
    }
}

int Board::reshufflePairs(int* a, int* b) const {
    int list[SEARCH_LIMIT];
    int n = 0;
    for (int i = 0; i < ROWS * COLS; ++i) {
        const Cell& e = cells_[static_cast<size_t>(i)];
        if (kind::isColourOrJewel(e.kind) && e.overlay == ADD_NONE && e.shadow == 0) list[n++] = i;
    }
    for (int i = 0; i < n / 2; ++i) {
        a[i] = list[i];
        b[i] = list[n - 1 - i];
    }
    return n / 2;
}

void Board::reshuffle() {
    int a[SEARCH_LIMIT / 2], b[SEARCH_LIMIT / 2];
    const int pairs = reshufflePairs(a, b);
    for (int i = 0; i < pairs; ++i) {
        std::swap(cells_[static_cast<size_t>(a[i])], cells_[static_cast<size_t>(b[i])]);
        emit(EventType::Reshuffled, a[i] / COLS, a[i] % COLS, b[i] / COLS, b[i] % COLS);
    }
    delayCheckDownLogic(0.5f);
}

// -------------------------------------------------------------- boosters

bool Board::canAimBooster(int id, int row, int col) const {
    if (!onBoard(row, col)) return false;
    const Cell& e = at(row, col);
    if (id == kMagnet && !kind::isColourOrJewel(e.kind)) return false;
    if (kind::isGoods(e.kind) && e.overlay != ADD_LOCK) return false;
    return !(e.kind < ELEMENT_COLOR && e.overlay <= ADD_NONE);
}

void Board::fireBooster(int id, int row, int col) {
    busy_ = true;
    emit(EventType::BoosterFired, row, col, id);
    const int frames = id >= 0 && id < 5 ? timing_.booster[static_cast<size_t>(id)] : 1;
    laterFrames(frames, Work::Booster, 0, id, row, col);
}

void Board::resolveBooster(int id, int row, int col) {
    switch (id) {
        case 0:
            // A tool fires alone, and its own resolution drops the board.
            if (boosterFiresTool(row, col)) return;
            setDisExp(row, col, false);
            delayCheckDownLogic(0.25f);
            break;
        case 1:
            clearBoosterLine(true, row);
            break;
        case 2:
            clearBoosterLine(false, col);
            break;
        case kMagnet:
            magnet(row, col);
            break;
        default:
            reshuffle();
            break;
    }
}

bool Board::boosterFiresTool(int row, int col) {
    if (!isElementToolDisByTools(at(row, col).kind, row, col)) return false;
    score_ += kToolScore;
    return true;
}

void Board::clearBoosterLine(bool isRow, int index) {
    bool toolFired = false;
    for (int i = 0; i < (isRow ? COLS : ROWS); ++i) {
        const int row = isRow ? index : i, col = isRow ? i : index;
        const Cell& e = at(row, col);
        if (kind::isGoods(e.kind) && e.overlay != ADD_LOCK) continue;
        if (boosterFiresTool(row, col)) {
            toolFired = true;
        } else {
            setDisExp(row, col, false);
        }
    }
    // A tool that fired asks for the gravity itself.
    if (!toolFired) delayCheckDownLogic(0.25f);
}

int Board::magnetTargets(int row, int col, int* cells) const {
    const int k = at(row, col).kind;
    int n = 0;
    cells[n++] = row * COLS + col;
    for (int i = 0; i < ROWS * COLS; ++i) {
        if (i != row * COLS + col && cells_[static_cast<size_t>(i)].kind == k) cells[n++] = i;
    }
    return n;
}

void Board::magnet(int row, int col) {
    const int k = at(row, col).kind;
    int taken[SEARCH_LIMIT];
    const int n = magnetTargets(row, col, taken);
    for (int i = 0; i < n; ++i) {
        const int r = taken[i] / COLS, c = taken[i] % COLS;
        if (kind::isPeelingLayerBlock(k)) {
            cell(r, c).kind = ELEMENT_LAYER_BLOCK;
            setCollectToBlank(r, c);
        } else {
            setDisExp(r, c, false);
        }
    }
    delayCheckDownLogic(0);
}

}  // namespace board

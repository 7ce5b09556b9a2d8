#pragma once

#include <array>
#include <utility>
#include <vector>

#include "LayerBase.h"
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

class ObjElement;

/// The level scene: the 9 x 9 board of elements and the moves played on it.
///
/// Board geometry: row 0 is the top row, column 0 the left one; the centre of
/// cell (row, col) is (mapLeft + 76 col, mapTop - 76 row) in this layer's space.
/// Every cell, holes included, holds an element object once the board is built;
/// the elements are children of this layer, drawn in the order of
/// `elementZOrder` (tools above goods above the rest, upper rows above lower ones).
class LayerZoppel : public LayerBase {
public:
    static constexpr int ROWS = 9;
    static constexpr int COLS = 9;
    static constexpr int CELL = 76;  // distance between cell centres, in points
    static constexpr int MAP_LEFT = 55;
    static constexpr int MAP_TOP = 896;
    static constexpr int Z_COLLECT = 9;   // a group shrinking into a tool
    static constexpr int Z_EFFECT = 100;  // clear and tool effects
    static constexpr int Z_BUBBLE = 109;  // bubble node of row r: 109 - r

    static LayerZoppel* create();
    static engine::Scene* createScene();
    LayerZoppel();
    bool init() override;
    const char* kindName() const override { return "LayerZoppel"; }

    // ---- board and level setup ----
    /// Builds the board from the loaded level tables (`uiData::mapData`); the
    /// argument is not read. Ends with the first hint search.
    void loadMap(int levelIndex);
    /// Moves the board by half a cell up (even height) and left (even width).
    void modifyMapLeftTop();
    /// Creates the overlay node of a cell on this layer at `zOrder` (nothing for addId < 1).
    void loadAddIDAni(int addId, int zOrder, int row, int col);
    /// Removes the overlay node of a cell, if any.
    void removeAddIDAni(int row, int col);
    /// The drawing order of an element of `colourId` in `row`: tools 27 - row,
    /// goods and the hard block 18 - row, everything else 9 - row.
    static int elementZOrder(int colourId, int row);
    /// Centre of a cell in this layer's space.
    engine::Vec2 cellCentre(int row, int col) const;
    /// True for 0 <= row < 9 and 0 <= col < 9.
    static bool onBoard(int row, int col) { return row >= 0 && row < ROWS && col >= 0 && col < COLS; }
    /// The element of a cell, or null off the board or before the board is built.
    ObjElement* elementAt(int row, int col) const;

    // ---- hooks the elements call ----
    /// Hits the four neighbours of (row, col) with a clear of colour `colour`.
    void searchAround4DirToExp(int row, int col, int colour);
    /// One neighbour hit on (row, col), when that cell is on the board.
    void AroundElementToExp(int row, int col, int colour);
    /// A clear reported to the goals: `goalKind` as a colour id (0 when only an
    /// overlay went), `addId` the removed overlay or 0, `position` in this layer.
    void collectElementToTask(int goalKind, int addId, engine::Vec2 position);
    /// A goal picture has landed on goal slot `slot`.
    void decTaskData(int slot);
    /// The particle burst on a goal icon.
    void addTaskPlist(int slot);

    // ---- hints ----
    /// Recomputes the hint and tool previews once the board has settled.
    void setShowHint();

    // ---- board state ----
    std::vector<std::vector<ObjElement*>> elementMap;     // [row][col]; children of this layer
    std::vector<std::vector<engine::Node*>> addIDAniMap;  // bubble node per cell, or null
    int mapLeft = MAP_LEFT;
    int mapTop = MAP_TOP;
    int touchRow = 0;
    int touchCol = 0;
    bool isBoardBusy = false;           // a clear is being resolved; taps wait
    bool isGameOver = false;            // the win or fail sequence has started
    bool isChangeToRunning = false;     // converted tools are firing one by one
    bool isChangeLightRunning = false;  // colour-tool light beams are on their way
    // Converted tools waiting to fire. Held with a reference: an entry may be
    // cleared and replaced on the board before its turn.
    std::vector<engine::RefPtr<ObjElement>> changeToElements;
    bool isMoveMade = false;  // a tap was accepted since the last settle

    /// False once ice was cleared in the current move (no ice spreads after it).
    static bool isIceElementCanExtend;
    /// Landing points of the four goal icons, before and after the HUD's adjustment.
    static const std::array<std::pair<int, int>, 4> TASK_POS_BASE;
    static std::array<std::pair<int, int>, 4> TASK_POS;
};

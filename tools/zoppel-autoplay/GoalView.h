#pragma once

#include <utility>
#include <vector>

namespace autoplay {

/// What a player aiming at the goals sees of the board: every cell's kind and
/// overlay, and the goal kinds still asked for. It knows nothing of the board
/// it was read from, so the same scoring serves whatever holds the rules.
class GoalView {
public:
    static constexpr int ROWS = 9;
    static constexpr int COLS = 9;
    using Cells = std::vector<std::pair<int, int>>;

    void setCell(int row, int col, int kind, int overlay);
    /// A goal kind with a count still open.
    void addOpenGoal(int goal) { open_.push_back(goal); }
    bool hasOpenGoals() const { return !open_.empty(); }

    /// What clearing or hitting (row, col) brings toward the open goals: one
    /// for each open goal it counts toward, and one for each open goods above
    /// it that its clear brings a row down.
    double cellWorth(int row, int col) const;
    double areaWorth(const Cells& cells) const;
    /// The cells a single tool of kind `tool` reaches when it fires at (row,
    /// col): its row, its column, its 3 x 3 square, or every element of a
    /// colour tool's colour.
    Cells toolArea(int tool, int row, int col) const;
    /// The cells touching tools `a` and `b` (the two strongest, `a` the
    /// stronger) reach together from (row, col): two colour tools the board,
    /// a colour tool and another the 3 x 3 squares round its colour's
    /// elements, two bombs 7 x 7, a bomb and a line three rows and three
    /// columns, two lines a row and a column.
    Cells comboArea(int a, int b, int row, int col) const;

private:
    bool countsToward(int kind, int goal) const;
    int kind_[ROWS][COLS] = {};
    int overlay_[ROWS][COLS] = {};
    std::vector<int> open_;
};

}  // namespace autoplay

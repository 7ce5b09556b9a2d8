#pragma once

#include <array>
#include <vector>

#include "ElementKind.h"

namespace board {

constexpr int GOAL_SLOTS = 4;

/// One goal slot: a goal kind (a colour id, minus an add-id, or `GOAL_EMPTY`)
/// and the count to collect.
struct Goal {
    int kind = GOAL_EMPTY;
    int count = 0;
};

/// What one clear counts for a goal slot.
enum class Counts { No, Element, Overlay };

/// What a clear that reports goal kind `goalKind` (a kind, `GOAL_EMPTY` when
/// only an overlay went) with the overlay `addId` gone (or `ADD_NONE`) counts
/// for a goal slot of kind `goal`: the element, the overlay, or nothing.
constexpr Counts countsFor(int goal, int goalKind, int addId) {
    if (kind::isElementGoal(goal) && goal == goalKind) return Counts::Element;
    if (kind::isOverlayGoal(goal) && kind::overlayOfGoal(goal) == addId) return Counts::Overlay;
    return Counts::No;
}

/// What the board needs of a level: its starting cells, the kinds a refill and
/// a colour box draw from, the goals and the steps.
struct Level {
    /// Cell codes [row][column]: add-id * 1000 + colour id, or -1 for no cell.
    std::array<std::array<int, 9>, 9> cells{};
    std::vector<int> colours;  ///< kinds a refill draws from, with repeats
    std::vector<int> changes;  ///< kinds a colour box may turn into
    std::array<Goal, GOAL_SLOTS> goals{};
    int steps = 0;

    static int addIdOf(int code) { return code / 1000; }
    static int kindOf(int code) { return code % 1000; }
};

/// The waits of the level scene's animations that the rules follow, in frames
/// of the 60 Hz clock (the layouts' timelines: a beam's "removeself" frame,
/// the ice-forming and the boosters' animations' last frames).
struct Timing {
    int beam = 15;                                     ///< a colour tool's light beam reaches its target
    int iceForming = 29;                               ///< an element turning into ice
    std::array<int, 5> booster{{29, 35, 35, 41, 35}};  ///< booster 0..4's animation
};

}  // namespace board

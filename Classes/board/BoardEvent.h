#pragma once

#include <cstdint>

namespace board {

/// What the board tells whoever shows it. Applied in order to a copy of the
/// starting cells, the events give the board's cells and goal counts as they
/// are after each of them.
enum class EventType : uint8_t {
    /// An element was cleared (`kind` what it was, `other` the overlay that
    /// went with it): the cell is empty, unless a `Changed` of the same cell
    /// follows at once with what stays (a layer peeled, a shell opened, a box
    /// turned, or a box with nothing to turn into that stays as it is).
    Cleared,
    Changed,         ///< an element changed kind (`kind` the old, `other` the new kind)
    IceStarted,      ///< an element began turning into ice (a `Changed` to ice follows when it has)
    OverlayRemoved,  ///< an overlay went alone (`kind` the add-id)
    Collected,       ///< an element merged into a tool (`kind` what it was): the cell is empty
    ToolMade,        ///< a new tool lies in the cell (`kind`); the cell's overlay stays
    ToolFired,  ///< a tool or a combination fired (`kind` the tool or the stronger tool, `other` the other)
    Beam,       ///< a beam left for (row, col) (`kind` the colour tool, `other` the tool it makes, or 0)
    /// An element fell from (`other`, col) to (row, col), `extra` frames long:
    /// the two cells' elements swap, their overlays stay.
    Fell,
    /// A new element of `kind` entered (row, col) from `other` rows above the
    /// board, `extra` frames long.
    Refilled,
    GoalCounted,   ///< goal slot `kind` counted one, cleared at (row, col)
    Reshuffled,    ///< the elements of (row, col) and (`kind`, `other`) swapped places
    BoosterFired,  ///< booster `kind` began on (row, col)
    Settled,       ///< a move has settled (the hint was searched)
};

/// One event, on the frame it happened.
struct Event {
    int64_t frame = 0;
    EventType type = EventType::Cleared;
    int8_t row = 0;
    int8_t col = 0;
    int kind = 0;
    int other = 0;
    int extra = 0;
};

}  // namespace board

#pragma once

#include <cstdint>

namespace board {

/// What the board tells whoever shows it.
enum class EventType : uint8_t {
    Cleared,         ///< an element was cleared (`kind` what it was, `other` the overlay that went with it)
    Changed,         ///< an element changed kind (`kind` the old, `other` the new kind)
    IceStarted,      ///< an element began turning into ice
    OverlayRemoved,  ///< an overlay went alone (`kind` the add-id)
    Collected,       ///< an element merged into a tool (`kind` what it was)
    ToolMade,        ///< a new tool lies in the cell (`kind`)
    ToolFired,    ///< a tool or a combination fired (`kind` the tool or the stronger tool, `other` the other)
    Beam,         ///< a beam left for (row, col) (`kind` the colour tool)
    Fell,         ///< an element fell from (`other`, col) to (row, col), `extra` frames long
    Refilled,     ///< a new element of `kind` entered (row, col), `other` rows above the board
    GoalCounted,  ///< goal slot `kind` counted one, cleared at (row, col)
    Reshuffled,   ///< the elements of (row, col) and (`kind`, `other`) swapped places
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

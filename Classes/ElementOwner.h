#pragma once

#include "engine/core/Geometry.h"

/// What a board element reports to the board it lies on. The board sets
/// itself as the owner of every element it places (`ObjElement::setOwner`) and
/// takes the owner away when it removes one; an element without an owner (a
/// copy in a shrinking group or a goal icon) reports nothing.
class ElementOwner {
public:
    /// Clear and tool effects are drawn on the owner's layer at this z-order,
    /// above every element.
    static constexpr int Z_EFFECT = 100;

    virtual ~ElementOwner() = default;

    /// One clear for the goals: `goalKind` as a colour id (0 when only an
    /// overlay went), `addId` the removed overlay or 0, `position` in the
    /// owner's space.
    virtual void collectElementToTask(int goalKind, int addId, engine::Vec2 position) = 0;
    /// The clear of a colour, tool or jewel of colour id `colour` at (row, col)
    /// hits the four neighbouring cells.
    virtual void searchAround4DirToExp(int row, int col, int colour) = 0;
    /// The overlay of (row, col) went: its bubble node, if any, goes too.
    virtual void removeAddIDAni(int row, int col) = 0;
    /// An ice element was cleared: no ice spreads at the end of this move.
    virtual void iceElementCleared() = 0;
};

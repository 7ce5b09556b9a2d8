#pragma once

#include <array>

#include "engine/core/Bitmap.h"
#include "engine/core/Node.h"

/// The tray the board's cells sit on: a translucent plate with a white rim
/// that runs round the real cells of the board only, so that a hole inside
/// the board shows the background through it, as a hole should. The plate is
/// made once, in memory, from the board's shape; its anchor is its centre.
class ObjBoardTray : public engine::Node {
public:
    static constexpr int ROWS = 9, COLS = 9;
    using Shape = std::array<std::array<bool, COLS>, ROWS>;  // true: a real cell

    /// A tray for the real cells of `shape`, cells `cell` points apart, with
    /// `rim` points of plate round them; null when no cell is real.
    static ObjBoardTray* create(const Shape& shape, float cell, float rim);
    using engine::Node::init;
    bool init(const Shape& shape, float cell, float rim);

    /// The tray's pixels (one per point); null before `init`.
    const engine::Bitmap* bitmap() const { return bitmap_.get(); }
    /// The centre of cell (row, col) in the tray's own coordinates (origin
    /// bottom left), whether or not the cell is real.
    engine::Vec2 cellCentre(int row, int col) const;

    void draw(engine::Canvas& canvas, const engine::Transform& world, engine::Color4 tint) override;
    const char* kindName() const override { return "ObjBoardTray"; }

private:
    engine::RefPtr<engine::Bitmap> bitmap_;
    int top_ = 0, left_ = 0;
    float cell_ = 0, margin_ = 0;
};

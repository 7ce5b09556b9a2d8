#pragma once

#include <string>

#include "engine/core/Geometry.h"

namespace engine {

/// What a backend draws on. Nodes describe themselves through these calls while
/// the tree is visited in drawing order; the headless backend draws nothing.
class Canvas {
public:
    virtual ~Canvas() = default;

    /// Draws the part `source` (in pixels, origin top-left of the picture; an empty
    /// size means the whole picture) of picture file `picture` (a full path) into
    /// the rectangle (0,0)-(size) of the node space given by `world`, tinted by `tint`.
    virtual void drawPicture(const std::string& picture, const Rect& source, Size size, const Transform& world,
                             Color4 tint) = 0;
    /// Fills the rectangle (0,0)-(size) of the node space given by `world`.
    virtual void fillRect(Size size, const Transform& world, Color4 colour) = 0;
    /// Restricts drawing to the world-space bounding box of (0,0)-(size) under
    /// `world` until the matching popClip; clips nest by intersection.
    virtual void pushClip(Size size, const Transform& world) = 0;
    virtual void popClip() = 0;
};

}  // namespace engine

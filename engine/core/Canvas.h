#pragma once

#include <cstddef>
#include <string>

#include "engine/core/Geometry.h"

namespace engine {

class Bitmap;

/// How a drawing meets what is already there. `Normal` lays it over (alpha
/// blending); `Add` adds its light (its colour times its alpha) to the pixels
/// below, leaving their alpha as it was: bursts and sparkles brighten whatever
/// they cross and never darken it.
enum class BlendMode { Normal, Add };

/// A corner of a textured triangle: a world point and the point of the picture
/// shown there (pixels, origin top left, as in a source rectangle).
struct TexturedVertex {
    Vec2 position;
    Vec2 picture;
};

/// What a backend draws on. Nodes describe themselves through these calls while
/// the tree is visited in drawing order; the headless backend draws nothing.
class Canvas {
public:
    virtual ~Canvas() = default;

    /// Draws the part `source` (in pixels, origin top-left of the picture; an empty
    /// size means the whole picture) of picture file `picture` (a full path) into
    /// the rectangle (0,0)-(size) of the node space given by `world`, tinted by `tint`.
    virtual void drawPicture(const std::string& picture, const Rect& source, Size size,
                             const Transform& world, Color4 tint) = 0;
    /// Fills the rectangle (0,0)-(size) of the node space given by `world`.
    virtual void fillRect(Size size, const Transform& world, Color4 colour) = 0;
    /// Restricts drawing to the world-space bounding box of (0,0)-(size) under
    /// `world` until the matching popClip; clips nest by intersection.
    virtual void pushClip(Size size, const Transform& world) = 0;
    virtual void popClip() = 0;

    /// Starts drawing into the offscreen picture `name` (a name chosen by the
    /// caller, not a file), which covers the design area of `size` points and
    /// starts out opaque black. Until the matching endOffscreen every call draws
    /// into it; afterwards drawPicture and drawTriangles show it under that name,
    /// its pixels being the points of `size`. Answers false, changing nothing,
    /// when the backend has no offscreen pictures.
    virtual bool beginOffscreen(const std::string& name, Size size) {
        (void)name;
        (void)size;
        return false;
    }
    virtual void endOffscreen() {}
    /// Draws `count` vertices as triangles (three vertices each, in world space)
    /// of picture `picture` (a full path or an offscreen picture name), tinted.
    virtual void drawTriangles(const std::string& picture, const TexturedVertex* vertices, std::size_t count,
                               Color4 tint) {
        (void)picture;
        (void)vertices;
        (void)count;
        (void)tint;
    }
    /// Draws the whole of `bitmap` (pixels made in memory, such as a line of text)
    /// into the rectangle (0,0)-(size) of the node space given by `world`, tinted.
    virtual void drawBitmap(const Bitmap& bitmap, Size size, const Transform& world, Color4 tint) {
        (void)bitmap;
        (void)size;
        (void)world;
        (void)tint;
    }
    /// Reads picture file `fullPath` now, so that the frame that first draws it
    /// does not pay for its decoding; false (logged once) when it cannot be
    /// read. A canvas that keeps no pictures (one that draws nothing) answers
    /// true at no cost.
    virtual bool preload(const std::string& fullPath) {
        (void)fullPath;
        return true;
    }
    /// True when this canvas keeps offscreen pictures from frame to frame, so
    /// that still subtrees can be drawn once and copied (`StillLayers`).
    virtual bool keepsPictures() const { return false; }
    /// A number that changes whenever the canvas lets its pictures go or the
    /// size of its output changes: pictures made before must be made again.
    virtual long pictureEpoch() const { return 0; }
    /// Sets how the following drawing calls blend; `Normal` until changed.
    virtual void setBlendMode(BlendMode mode) { blendMode_ = mode; }
    /// The blend mode in force.
    BlendMode blendMode() const { return blendMode_; }

protected:
    BlendMode blendMode_ = BlendMode::Normal;
};

}  // namespace engine

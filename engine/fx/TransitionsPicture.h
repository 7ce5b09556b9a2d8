#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Canvas.h"
#include "engine/core/Geometry.h"

namespace engine {

class Scene;

/// One scene of a transition drawn as a picture of the design area, in pieces,
/// moved, mirrored, bent and tinted. On a canvas with offscreen pictures the
/// scene is drawn once per frame into its picture, and the pieces are parts of
/// that picture; on any other canvas every piece draws the scene itself, clipped
/// to the piece's bounding box (an approximation, enough where nothing is seen).
///
/// Scene space is the design area, origin bottom left, y up; a "place" maps
/// scene points to where they are shown.
class ScenePicture {
public:
    /// `name` names the offscreen picture; `world`, `opacity` and `colour` are
    /// what the transition itself was visited with.
    ScenePicture(Canvas& canvas, Scene* scene, std::string name, Size design, const Transform& world,
                 uint8_t opacity, Color3 colour);

    /// False for a transition without that scene (nothing is drawn then).
    bool present() const { return scene_ != nullptr; }

    /// Draws the part `region` of the scene where `place` puts it, tinted.
    void drawRegion(const Rect& region, const Transform& place, Color4 tint);
    /// Draws the whole scene where `place` puts it.
    void drawWhole(const Transform& place, Color4 tint);
    /// Draws the part `region` on a grid of `columns` x `rows` cells whose
    /// corners go where `place` puts them (for bending, e.g. perspective).
    void drawMesh(const Rect& region, int columns, int rows, const std::function<Vec2(Vec2)>& place,
                  Color4 tint);
    /// Draws the part of the scene inside a convex polygon, where it is.
    void drawPolygon(const std::vector<Vec2>& polygon, Color4 tint);

private:
    bool capture();
    void drawDirect(const Transform& place, const Rect& clipBox, Color4 tint);
    TexturedVertex vertex(Vec2 scenePoint, Vec2 shownAt) const;

    Canvas& canvas_;
    Scene* scene_;
    std::string name_;
    Size design_;
    Transform world_;
    uint8_t opacity_;
    Color3 colour_;
    bool tried_ = false;
    bool captured_ = false;
    std::vector<TexturedVertex> vertices_;
};

/// What an effect paints with: the two scenes as pictures and the canvas, in
/// the space of the transition (the design area).
struct TransitionPainter {
    Canvas& canvas;
    ScenePicture& incoming;
    ScenePicture& outgoing;
    Size size;              ///< the design area
    Transform world;        ///< where the transition is drawn
    uint8_t opacity = 255;  ///< the transition's own opacity

    /// Fills a rectangle of the design area with a colour.
    void fill(const Rect& area, Color4 colour) const;
};

/// Transform that scales by (sx, sy) and rotates by `degrees` clockwise about
/// `pivot`, then moves by `offset`.
Transform aboutPoint(Vec2 pivot, float sx, float sy, float degrees = 0, Vec2 offset = {});

}  // namespace engine

/*
 * Paints a scene as rectangles, bent grids or polygons, taking them from one offscreen picture of
 * it. The first draw with something to show triggers the capture, and later draws reuse the
 * picture by name. Pieces are given in scene coordinates and mapped by the caller's placement
 * first, then by the world transform. If no picture could be made, each draw instead visits the
 * scene live inside a clip rectangle, which only approximates bent or angled shapes.
 */
#include "engine/fx/TransitionsPicture.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"

namespace engine {
namespace {

// Treats 255 as one and rounds down: 255 leaves the other value unchanged, while 128 with 128
// gives 16384 / 255 = 64.
uint8_t multiply(uint8_t a, uint8_t b) {
    return static_cast<uint8_t>(unsigned(a) * b / 255);
}

// Starts from a real point rather than zeros, so the origin is not included by accident.
struct Box {
    float minX, minY, maxX, maxY;
    explicit Box(Vec2 p) : minX(p.x), minY(p.y), maxX(p.x), maxY(p.y) {}
    void add(Vec2 p) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    Rect rect() const { return {minX, minY, maxX - minX, maxY - minY}; }
};

}  // namespace

// The rightmost transform acts first: the pivot moves to the origin, scaling and rotation happen
// there, and the pivot lands at itself plus the offset.
Transform aboutPoint(Vec2 pivot, float sx, float sy, float degrees, Vec2 offset) {
    return Transform::translation(pivot.x + offset.x, pivot.y + offset.y) *
           Transform::rotationClockwise(degrees) * Transform::scaling(sx, sy) *
           Transform::translation(-pivot.x, -pivot.y);
}

void TransitionPainter::fill(const Rect& area, Color4 colour) const {
    // Written as a negated test so that a NaN size is rejected too.
    if (!(area.size.width > 0) || !(area.size.height > 0)) return;
    colour.a = multiply(colour.a, opacity);
    if (colour.a == 0) return;
    canvas.fillRect(area.size, world * Transform::translation(area.origin.x, area.origin.y), colour);
}

// Draws nothing yet. A null scene is accepted, and the draw methods then do nothing.
ScenePicture::ScenePicture(Canvas& canvas, Scene* scene, std::string name, Size design,
                           const Transform& world, uint8_t opacity, Color3 colour)
    : canvas_(canvas),
      scene_(scene),
      name_(std::move(name)),
      design_(design),
      world_(world),
      opacity_(opacity),
      colour_(colour) {}

bool ScenePicture::capture() {
    if (!tried_) {
        // Set before the attempt, so a failed capture is not retried on every draw.
        tried_ = true;
        if (scene_ && canvas_.beginOffscreen(name_, design_)) {
            // Captured untransformed and at full opacity, because the world transform, opacity and
            // colour are applied when the picture is drawn; using them here would apply them
            // twice.
            scene_->visit(canvas_, Transform{}, 255, Color3{});
            canvas_.endOffscreen();
            captured_ = true;
        }
    }
    return captured_;
}

TexturedVertex ScenePicture::vertex(Vec2 scenePoint, Vec2 shownAt) const {
    return {world_.apply(shownAt), {scenePoint.x, design_.height - scenePoint.y}};
}

// Needs a non-null scene. The clip box is in placed coordinates, so it uses the world transform
// without `place`. Each call visits the whole scene again.
void ScenePicture::drawDirect(const Transform& place, const Rect& clipBox, Color4 tint) {
    canvas_.pushClip(clipBox.size, world_ * Transform::translation(clipBox.origin.x, clipBox.origin.y));
    const Color3 colour{multiply(colour_.r, tint.r), multiply(colour_.g, tint.g),
                        multiply(colour_.b, tint.b)};
    scene_->visit(canvas_, world_ * place, multiply(opacity_, tint.a), colour);
    canvas_.popClip();
}

void ScenePicture::drawRegion(const Rect& region, const Transform& place, Color4 tint) {
    if (!scene_ || tint.a == 0 || !(region.size.width > 0) || !(region.size.height > 0)) return;
    if (capture()) {
        // Picture rows count down from the top, scene y counts up. With a height of 320, a region
        // from y 0 to 80 starts at picture row 240.
        const Rect source(region.origin.x, design_.height - region.maxY(), region.size.width,
                          region.size.height);
        const Color4 shown{multiply(colour_.r, tint.r), multiply(colour_.g, tint.g),
                           multiply(colour_.b, tint.b), multiply(opacity_, tint.a)};
        canvas_.drawPicture(name_, source, region.size,
                            world_ * place * Transform::translation(region.origin.x, region.origin.y), shown);
        return;
    }
    // Rotation can make any corner the extreme one, so all four are added: 100 by 50 turned a
    // quarter gives a 50 by 100 box.
    const Transform corner = place * Transform::translation(region.origin.x, region.origin.y);
    Box box(corner.apply({0, 0}));
    box.add(corner.apply({region.size.width, 0}));
    box.add(corner.apply({0, region.size.height}));
    box.add(corner.apply({region.size.width, region.size.height}));
    drawDirect(place, box.rect(), tint);
}

void ScenePicture::drawWhole(const Transform& place, Color4 tint) {
    drawRegion(Rect(0, 0, design_.width, design_.height), place, tint);
}

void ScenePicture::drawMesh(const Rect& region, int columns, int rows, const std::function<Vec2(Vec2)>& place,
                            Color4 tint) {
    if (!scene_ || tint.a == 0 || columns < 1 || rows < 1) return;
    const float w = region.size.width, h = region.size.height;
    if (!(w > 0) || !(h > 0)) return;
    if (capture()) {
        const Color4 shown{multiply(colour_.r, tint.r), multiply(colour_.g, tint.g),
                           multiply(colour_.b, tint.b), multiply(opacity_, tint.a)};
        // Each grid point is placed once and shared by its neighbouring cells, so they meet
        // without gaps. Two columns and one row give 6 points and 12 vertices.
        std::vector<Vec2> scenePoints, shownPoints;
        for (int j = 0; j <= rows; ++j) {
            for (int i = 0; i <= columns; ++i) {
                const Vec2 p{region.origin.x + w * float(i) / float(columns),
                             region.origin.y + h * float(j) / float(rows)};
                scenePoints.push_back(p);
                shownPoints.push_back(place(p));
            }
        }
        vertices_.clear();
        auto at = [&](int i, int j) {
            const std::size_t k = static_cast<std::size_t>(j * (columns + 1) + i);
            return vertex(scenePoints[k], shownPoints[k]);
        };
        for (int j = 0; j < rows; ++j) {
            for (int i = 0; i < columns; ++i) {
                vertices_.push_back(at(i, j));
                vertices_.push_back(at(i + 1, j));
                vertices_.push_back(at(i, j + 1));
                vertices_.push_back(at(i, j + 1));
                vertices_.push_back(at(i + 1, j));
                vertices_.push_back(at(i + 1, j + 1));
            }
        }
        canvas_.drawTriangles(name_, vertices_.data(), vertices_.size(), shown);
        return;
    }
    // Without a picture: the affine map through three corners of the region.
    const Vec2 o = place(region.origin);
    const Vec2 x = place({region.origin.x + w, region.origin.y});
    const Vec2 y = place({region.origin.x, region.origin.y + h});
    const Vec2 far = place({region.origin.x + w, region.origin.y + h});
    // Columns are the region's edges per unit of length: if a 100 wide edge spans 50 when placed,
    // x scales by 0.5. Bending inside the region is lost, and the fourth corner only widens the
    // clip.
    const Transform affine{(x.x - o.x) / w, (x.y - o.y) / w, (y.x - o.x) / h, (y.y - o.y) / h, o.x, o.y};
    Box box(o);
    box.add(x);
    box.add(y);
    box.add(far);
    drawDirect(affine * Transform::translation(-region.origin.x, -region.origin.y), box.rect(), tint);
}

void ScenePicture::drawPolygon(const std::vector<Vec2>& polygon, Color4 tint) {
    if (!scene_ || tint.a == 0 || polygon.size() < 3) return;
    if (capture()) {
        const Color4 shown{multiply(colour_.r, tint.r), multiply(colour_.g, tint.g),
                           multiply(colour_.b, tint.b), multiply(opacity_, tint.a)};
        vertices_.clear();
        // A fan around the first point, which suits convex polygons: 5 points give 3 triangles.
        // Points serve as both source and position, so the scene does not move.
        for (std::size_t i = 1; i + 1 < polygon.size(); ++i) {
            vertices_.push_back(vertex(polygon[0], polygon[0]));
            vertices_.push_back(vertex(polygon[i], polygon[i]));
            vertices_.push_back(vertex(polygon[i + 1], polygon[i + 1]));
        }
        canvas_.drawTriangles(name_, vertices_.data(), vertices_.size(), shown);
        return;
    }
    Box box(polygon[0]);
    for (const Vec2& p : polygon) box.add(p);
    drawDirect(Transform{}, box.rect(), tint);
}

}  // namespace engine

/*
 * Draws the change from one scene to the next as a set of effects. drawEffect() wraps both scenes
 * as pictures, bundles them with the canvas and size in a painter, and calls the paint() of the
 * concrete effect with the current progress. A paint() keeps nothing between frames: what it draws
 * follows from p, the painter and the options stored by init(), with p = 0 showing the outgoing
 * scene and p = 1 the incoming one. Drawing order matters throughout, since later calls cover
 * earlier ones. Coordinates have their origin at the bottom left, with y pointing up.
 */
#include "engine/fx/Transitions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;
const char* const kIncomingPicture = "@transition/incoming";
const char* const kOutgoingPicture = "@transition/outgoing";

float clamp01(float v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}

/// Starts fast, ends gently.
float easeOut(float p) {
    // Halfway through, at p = 0.5, the result is already 0.75.
    return 1 - (1 - p) * (1 - p);
}

// The clamp comes before the rounding and the cast, so a fraction outside 0..1 cannot wrap round
// in the byte. A fraction of 0.5 gives 128.
uint8_t alphaOf(float fraction) {
    return static_cast<uint8_t>(std::lround(255.0f * clamp01(fraction)));
}

// The tint for drawing a scene in its own colours; a lower alpha fades it without darkening it.
Color4 white(uint8_t alpha = 255) {
    return {255, 255, 255, alpha};
}

// An opaque tint that darkens a scene evenly: level 0.72 gives 184 in the three colour channels.
Color4 grey(float level) {
    const auto v = static_cast<uint8_t>(std::lround(255.0f * clamp01(level)));
    return {v, v, v, 255};
}

// Scales both sides by the same fraction and keeps the centre: half of 720 x 1280 is 360 x 640 at
// (180, 320). A fraction of 0 gives an empty box at the centre.
Rect centred(Size area, float fraction) {
    const float w = area.width * fraction, h = area.height * fraction;
    return {(area.width - w) / 2, (area.height - h) / 2, w, h};
}

// The tile grid of the tile effects: 12 x 20 tiles of 60 x 64 points on the
// 720 x 1280 design area.
constexpr int kTileColumns = 12;
constexpr int kTileRows = 20;
// On a design area 1280 points high a strip is 40 points high.
constexpr int kStrips = 32;

// Column 0, row 0 is the tile at the bottom left. The size follows from the area, so the grid
// fills areas other than the design size too.
Rect tile(Size area, int column, int row) {
    const float w = area.width / kTileColumns, h = area.height / kTileRows;
    return {w * float(column), h * float(row), w, h};
}

/// A fixed shuffle of the tiles (the same in every run).
const std::array<int, kTileColumns * kTileRows>& tileOrder() {
    // Built on first use and kept, so later frames pay nothing for the shuffle and see the same
    // order.
    static const auto order = [] {
        std::array<int, kTileColumns * kTileRows> o{};
        for (std::size_t i = 0; i < o.size(); ++i) o[i] = static_cast<int>(i);
        uint32_t state = 20160229u;
        // A Fisher-Yates shuffle: place i is swapped with some place j in 0..i, which keeps the
        // array a permutation, so no tile is lost or doubled.
        for (std::size_t i = o.size() - 1; i > 0; --i) {
            // The unsigned product wraps modulo 2^32, which the generator counts on; a signed type
            // would overflow. The lowest 8 bits are dropped on the next line, since the low bits
            // of such a generator repeat after short periods.
            state = state * 1664525u + 1013904223u;
            const std::size_t j = (state >> 8) % (i + 1);
            std::swap(o[i], o[j]);
        }
        return o;
    }();
    return order;
}

}  // namespace

// The pictures live only for this call and the painter refers to them, so a paint() must not keep
// the painter or its pictures for a later frame.
void EffectTransition::drawEffect(Canvas& canvas, const Transform& parentWorld, uint8_t opacity,
                                  Color3 colour) {
    const Size size = contentSize();
    ScenePicture in(canvas, incoming(), kIncomingPicture, size, parentWorld, opacity, colour);
    ScenePicture out(canvas, outgoing(), kOutgoingPicture, size, parentWorld, opacity, colour);
    const TransitionPainter painter{canvas, in, out, size, parentWorld, opacity};
    paint(painter, progress());
}

// ---- zooms ----

JumpZoomTransition* JumpZoomTransition::create(double seconds, Scene* incoming) {
    return createObject<JumpZoomTransition>(seconds, incoming);
}

// Runs in four quarters, with one scene drawn at a time. The incoming scene mirrors the outgoing
// one: it hops in from the right at half size during the third quarter and grows to full size in
// the fourth.
void JumpZoomTransition::paint(const TransitionPainter& painter, float p) const {
    const float w = painter.size.width, h = painter.size.height;
    const Vec2 centre{w / 2, h / 2};
    if (p < 0.5f) {
        // Shrink to half in the first quarter, jump out to the left in the second.
        const float s = 1 - 0.5f * clamp01(p / 0.25f);
        // The clamp holds the jump at 0 while the scene shrinks. At p = 0.375 the jump is 0.5, so
        // the scene is half a width to the left and at the top of its arc, a quarter of the height
        // up.
        const float jump = clamp01((p - 0.25f) / 0.25f);
        const Vec2 offset{-w * jump, h / 4 * std::sin(kPi * jump)};
        painter.outgoing.drawWhole(aboutPoint(centre, s, s, 0, offset), white());
    } else {
        // At p = 0.5 the incoming scene is a full width to the right, and at p = 0.75 it is
        // centred. Its scale then climbs from 0.5 to 1.
        const float jump = clamp01((p - 0.5f) / 0.25f);
        const float s = 0.5f + 0.5f * clamp01((p - 0.75f) / 0.25f);
        const Vec2 offset{w * (1 - jump), h / 4 * std::sin(kPi * jump)};
        painter.incoming.drawWhole(aboutPoint(centre, s, s, 0, offset), white());
    }
}

ShrinkGrowTransition* ShrinkGrowTransition::create(double seconds, Scene* incoming) {
    return createObject<ShrinkGrowTransition>(seconds, incoming);
}

// The two scales add up to 1: at p = 0.5 the incoming scene has scale 0.75 and the outgoing one
// 0.25. They shrink to and grow from points at two thirds and one third of the width, and the
// incoming scene lies on top where they overlap.
void ShrinkGrowTransition::paint(const TransitionPainter& painter, float p) const {
    const float w = painter.size.width, h = painter.size.height;
    const float grow = easeOut(p);
    const float shrink = 1 - grow;
    // A scene scaled to almost nothing is left out, which avoids drawing with a transform that has
    // collapsed to a point.
    if (shrink > 0.001f) painter.outgoing.drawWhole(aboutPoint({w * 2 / 3, h / 2}, shrink, shrink), white());
    if (grow > 0.001f) painter.incoming.drawWhole(aboutPoint({w / 3, h / 2}, grow, grow), white());
}

RotateZoomTransition* RotateZoomTransition::create(double seconds, Scene* incoming) {
    return createObject<RotateZoomTransition>(seconds, incoming);
}

// Both scenes have size 0 at p = 0.5, so the swap between them is not seen. The outgoing scene
// makes two full turns while shrinking; at p = 0.25 it has scale 0.5 and has turned 360 degrees.
void RotateZoomTransition::paint(const TransitionPainter& painter, float p) const {
    const Vec2 centre{painter.size.width / 2, painter.size.height / 2};
    if (p < 0.5f) {
        const float f = p * 2;
        const float s = 1 - f;
        if (s > 0.001f) painter.outgoing.drawWhole(aboutPoint(centre, s, s, 720 * f), white());
    } else {
        // The turn runs from -720 degrees to 0, so the incoming scene ends upright at full size.
        const float f = p * 2 - 1;
        if (f > 0.001f) painter.incoming.drawWhole(aboutPoint(centre, f, f, -720 * (1 - f)), white());
    }
}

// ---- wipes ----

RadialWipeTransition* RadialWipeTransition::create(double seconds, Scene* incoming, Turn turn) {
    return createObject<RadialWipeTransition>(seconds, incoming, turn);
}

bool RadialWipeTransition::init(double seconds, Scene* incoming, Turn turn) {
    // Stored before the base init runs, so that effectName() already gives the chosen name should
    // the base ask for it. The other effects with options keep the same order.
    turn_ = turn;
    return EffectTransition::init(seconds, incoming);
}

const char* RadialWipeTransition::effectName() const {
    return turn_ == Turn::Clockwise ? "radial-wipe-clockwise" : "radial-wipe-counter-clockwise";
}

void RadialWipeTransition::paint(const TransitionPainter& painter, float p) const {
    const float w = painter.size.width, h = painter.size.height;
    const Vec2 centre{w / 2, h / 2};
    const float turn = turn_ == Turn::Clockwise ? 1.0f : -1.0f;
    // Angles run from twelve o'clock in the direction of the sweep.
    auto angleOf = [&](Vec2 point) {
        const Vec2 v = point - centre;
        // With x and y swapped against the usual order, angle 0 lies on the upward axis and grows
        // in the direction of the sweep. For a clockwise sweep a point straight to the right of
        // the centre gets a quarter turn.
        float a = std::atan2(turn * v.x, v.y);
        // atan2 answers within -pi..pi; the left half of a clockwise sweep is moved up so that
        // angles rise steadily from 0 to a full turn.
        if (a < 0) a += 2 * kPi;
        return a;
    };
    // The reverse of angleOf: follows a ray from the centre to the border of the area. The nearer
    // of the hits on the vertical and horizontal sides is the one on the border. The tests avoid
    // dividing by zero along an axis, and since d has length 1 at least one of them passes, so the
    // large start value never survives.
    auto onEdge = [&](float angle) {
        const Vec2 d{turn * std::sin(angle), std::cos(angle)};
        float t = 1e9f;
        if (std::fabs(d.x) > 1e-6f) t = std::min(t, (w / 2) / std::fabs(d.x));
        if (std::fabs(d.y) > 1e-6f) t = std::min(t, (h / 2) / std::fabs(d.y));
        return centre + d * t;
    };

    painter.incoming.drawWhole(Transform{}, white());
    // At the end the hand is back at twelve o'clock and no outgoing part is left; going on would
    // make a polygon without area.
    if (p >= 1) return;
    // The outgoing scene keeps the part not swept yet: from the hand round to
    // twelve o'clock, a polygon that the centre sees whole.
    const float hand = 2 * kPi * p;
    std::array<Vec2, 4> corners{Vec2{w, h}, Vec2{w, 0}, Vec2{0, 0}, Vec2{0, h}};
    // The starting angles depend on the turn, so the corners are sorted to follow the sweep;
    // otherwise the outline of the polygon would cross itself.
    std::sort(corners.begin(), corners.end(), [&](Vec2 a, Vec2 b) { return angleOf(a) < angleOf(b); });
    std::vector<Vec2> polygon{centre, onEdge(hand)};
    for (const Vec2& corner : corners) {
        // Corners already passed by the hand are dropped. On 720 x 1280, clockwise at p = 0.25,
        // the hand ends at (720, 640). The top right corner, at about 29 degrees, is gone, and the
        // polygon goes on through (720, 0), (0, 0) and (0, 1280).
        if (angleOf(corner) > hand) polygon.push_back(corner);
    }
    polygon.push_back({w / 2, h});
    painter.outgoing.drawPolygon(polygon, white());
}

WipeTransition* WipeTransition::create(double seconds, Scene* incoming, Direction direction) {
    return createObject<WipeTransition>(seconds, incoming, direction);
}

bool WipeTransition::init(double seconds, Scene* incoming, Direction direction) {
    direction_ = direction;
    return EffectTransition::init(seconds, incoming);
}

const char* WipeTransition::effectName() const {
    return direction_ == Direction::Horizontal ? "wipe-horizontal" : "wipe-vertical";
}

void WipeTransition::paint(const TransitionPainter& painter, float p) const {
    const float w = painter.size.width, h = painter.size.height;
    painter.outgoing.drawWhole(Transform{}, white());
    // The incoming scene is uncovered from the left or from the bottom without moving. At p = 0.25
    // on a width of 720 the horizontal wipe shows the first 180 points.
    const Rect shown = direction_ == Direction::Horizontal ? Rect(0, 0, w * p, h) : Rect(0, 0, w, h * p);
    painter.incoming.drawRegion(shown, Transform{}, white());
}

CentreWipeTransition* CentreWipeTransition::create(double seconds, Scene* incoming, Way way) {
    return createObject<CentreWipeTransition>(seconds, incoming, way);
}

bool CentreWipeTransition::init(double seconds, Scene* incoming, Way way) {
    way_ = way;
    return EffectTransition::init(seconds, incoming);
}

const char* CentreWipeTransition::effectName() const {
    return way_ == Way::InsideOut ? "wipe-inside-out" : "wipe-outside-in";
}

// The scene drawn second is the one inside the centred box. Inside out, the box holds the incoming
// scene and grows; outside in, it holds the outgoing scene and shrinks, so at p = 0.25 it still
// has 0.75 of both sides.
void CentreWipeTransition::paint(const TransitionPainter& painter, float p) const {
    if (way_ == Way::InsideOut) {
        painter.outgoing.drawWhole(Transform{}, white());
        painter.incoming.drawRegion(centred(painter.size, p), Transform{}, white());
    } else {
        painter.incoming.drawWhole(Transform{}, white());
        painter.outgoing.drawRegion(centred(painter.size, 1 - p), Transform{}, white());
    }
}

// ---- fades ----

CrossFadeTransition* CrossFadeTransition::create(double seconds, Scene* incoming) {
    return createObject<CrossFadeTransition>(seconds, incoming);
}

void CrossFadeTransition::paint(const TransitionPainter& painter, float p) const {
    // The outgoing scene stays opaque beneath. If both were faded, what lies behind would shine
    // through in the middle: two layers at half alpha cover just three quarters.
    painter.outgoing.drawWhole(Transform{}, white());
    painter.incoming.drawWhole(Transform{}, white(alphaOf(p)));
}

FadeThroughColourTransition* FadeThroughColourTransition::create(double seconds, Scene* incoming,
                                                                 Color3 colour) {
    return createObject<FadeThroughColourTransition>(seconds, incoming, colour);
}

bool FadeThroughColourTransition::init(double seconds, Scene* incoming, Color3 colour) {
    colour_ = colour;
    return EffectTransition::init(seconds, incoming);
}

// Black and white have names of their own; any other colour shares the general one.
const char* FadeThroughColourTransition::effectName() const {
    if (colour_ == Color3{0, 0, 0}) return "fade-through-black";
    if (colour_ == Color3{255, 255, 255}) return "fade-through-white";
    return "fade-through-colour";
}

// The scenes are swapped at p = 0.5, when the colour is fully opaque and hides the change. At p =
// 0.25 and again at p = 0.75 the colour lies over the scene at alpha 128.
void FadeThroughColourTransition::paint(const TransitionPainter& painter, float p) const {
    const Rect all(0, 0, painter.size.width, painter.size.height);
    if (p < 0.5f) {
        painter.outgoing.drawWhole(Transform{}, white());
        painter.fill(all, {colour_.r, colour_.g, colour_.b, alphaOf(p * 2)});
    } else {
        painter.incoming.drawWhole(Transform{}, white());
        painter.fill(all, {colour_.r, colour_.g, colour_.b, alphaOf((1 - p) * 2)});
    }
}

// ---- page turn ----

PageTurnTransition* PageTurnTransition::create(double seconds, Scene* incoming, Way way) {
    return createObject<PageTurnTransition>(seconds, incoming, way);
}

bool PageTurnTransition::init(double seconds, Scene* incoming, Way way) {
    way_ = way;
    return EffectTransition::init(seconds, incoming);
}

const char* PageTurnTransition::effectName() const {
    return way_ == Way::Forward ? "page-turn-forward" : "page-turn-backward";
}

void PageTurnTransition::paint(const TransitionPainter& painter, float p) const {
    const float w = painter.size.width, h = painter.size.height;
    // The page turning is folded flat along a vertical line: the part right of
    // the fold lies mirrored to its left, showing its back.
    const bool forward = way_ == Way::Forward;
    // Turning backward is the forward turn run in reverse: the incoming page unfolds from the left
    // over the outgoing one, so the pages swap roles and the fold moves right instead of left.
    ScenePicture& beneath = forward ? painter.incoming : painter.outgoing;
    ScenePicture& page = forward ? painter.outgoing : painter.incoming;
    const float fold = forward ? w * (1 - p) : w * p;

    beneath.drawWhole(Transform{}, white());
    // The shadow the fold casts on the page beneath, darkest at the fold.
    const float shadow = std::min(w * 0.08f, w - fold);
    const int bands = 8;
    for (int i = 0; i < bands && shadow > 0; ++i) {
        // Bands step away from the fold with falling alpha, 89 for the first and 11 for the last.
        // The extra half point of width makes neighbours overlap, so no gaps show between them.
        const float x = fold + shadow * float(i) / bands;
        painter.fill(Rect(x, 0, shadow / bands + 0.5f, h),
                     {0, 0, 0, alphaOf(0.35f * (1 - float(i) / bands))});
    }
    page.drawRegion(Rect(0, 0, fold, h), Transform{}, white());
    // Maps x to 2 * fold - x. With a width of 720 and the fold at 540, the part from 540 to 720
    // lands on 540 down to 360. Scaling is applied before the translation; the reverse order would
    // mirror to the wrong place.
    const Transform mirror = Transform::translation(2 * fold, 0) * Transform::scaling(-1, 1);
    // Drawn after the flat part because the folded back lies on top of it, and darkened so that it
    // reads as the back of the page.
    page.drawRegion(Rect(fold, 0, w - fold, h), mirror, grey(0.72f));
    // A light band on the back along the fold, where the paper bends.
    const float bend = std::min(w * 0.05f, w - fold);
    for (int i = 0; i < bands && bend > 0; ++i) {
        // These bands run leftward from the fold over the folded back, so they must come after it
        // has been drawn. i + 1 is used because x is the left side of a band.
        const float x = fold - bend * float(i + 1) / bands;
        painter.fill(Rect(x, 0, bend / bands + 0.5f, h),
                     {255, 255, 255, alphaOf(0.25f * (1 - float(i) / bands))});
    }
}

// ---- tiles and strips ----

TileFadeTransition* TileFadeTransition::create(double seconds, Scene* incoming, Toward toward) {
    return createObject<TileFadeTransition>(seconds, incoming, toward);
}

bool TileFadeTransition::init(double seconds, Scene* incoming, Toward toward) {
    toward_ = toward;
    return EffectTransition::init(seconds, incoming);
}

const char* TileFadeTransition::effectName() const {
    return toward_ == Toward::TopRight ? "tile-fade-top-right" : "tile-fade-bottom-left";
}

void TileFadeTransition::paint(const TransitionPainter& painter, float p) const {
    const float w = painter.size.width, h = painter.size.height;
    painter.incoming.drawWhole(Transform{}, white());
    for (int row = 0; row < kTileRows; ++row) {
        for (int column = 0; column < kTileColumns; ++column) {
            const Rect r = tile(painter.size, column, row);
            const Vec2 centre{r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2};
            // 0 at the corner the wave starts from, 1 at the one it runs toward.
            float along = (centre.x / w + centre.y / h) / 2;
            if (toward_ == Toward::BottomLeft) along = 1 - along;
            // A tile starts at p = 0.5 * along and takes half of the transition. With along = 0.5
            // it goes from p = 0.25 to 0.75, and even the last tile is done by p = 1.
            const float local = clamp01((p - 0.5f * along) / 0.5f);
            if (local >= 1) continue;
            const float s = 1 - local;
            // The tile shrinks about its own centre and fades by the same amount, uncovering the
            // incoming scene drawn below.
            painter.outgoing.drawRegion(r, aboutPoint(centre, s, s), white(alphaOf(s)));
        }
    }
}

StripFadeTransition* StripFadeTransition::create(double seconds, Scene* incoming, Direction direction) {
    return createObject<StripFadeTransition>(seconds, incoming, direction);
}

bool StripFadeTransition::init(double seconds, Scene* incoming, Direction direction) {
    direction_ = direction;
    return EffectTransition::init(seconds, incoming);
}

const char* StripFadeTransition::effectName() const {
    return direction_ == Direction::Up ? "strip-fade-up" : "strip-fade-down";
}

void StripFadeTransition::paint(const TransitionPainter& painter, float p) const {
    const float w = painter.size.width, h = painter.size.height;
    const float strip = h / kStrips;
    painter.incoming.drawWhole(Transform{}, white());
    for (int i = 0; i < kStrips; ++i) {
        // The strip's middle stands for its place in the wave, 0 at the bottom and 1 at the top.
        // Downward the value is reversed, so the top strip goes first.
        const float middle = (float(i) + 0.5f) / kStrips;
        const float along = direction_ == Direction::Up ? middle : 1 - middle;
        // Same timing as for the tiles: the lowest strip of an upward fade has along of about
        // 0.016, and is gone shortly after p = 0.5. Strips fade in place without shrinking.
        const float local = clamp01((p - 0.5f * along) / 0.5f);
        if (local >= 1) continue;
        painter.outgoing.drawRegion(Rect(0, strip * float(i), w, strip), Transform{},
                                    white(alphaOf(1 - local)));
    }
}

TilesOffTransition* TilesOffTransition::create(double seconds, Scene* incoming) {
    return createObject<TilesOffTransition>(seconds, incoming);
}

void TilesOffTransition::paint(const TransitionPainter& painter, float p) const {
    const auto& order = tileOrder();
    const int count = static_cast<int>(order.size());
    // The number of tiles that have changed to the incoming scene: p = 0.25 gives 60 of 240. The
    // minimum keeps the index within the table if p goes past 1.
    const int off = std::min(count, static_cast<int>(std::floor(p * float(count))));
    // Draw whichever scene needs fewer tiles on top of the other.
    const bool fewOff = off < count / 2;
    ScenePicture& base = fewOff ? painter.outgoing : painter.incoming;
    ScenePicture& tiles = fewOff ? painter.incoming : painter.outgoing;
    base.drawWhole(Transform{}, white());
    // Entries before `off` in the shuffled order show the incoming scene and the rest the outgoing
    // one, whichever scene is the base. Changing the base halfway is therefore not visible, and no
    // more than half of the tiles are drawn in a frame.
    for (int k = fewOff ? 0 : off; k < (fewOff ? off : count); ++k) {
        // The number is split into column and row: 25 is column 1, row 2.
        const int index = order[static_cast<std::size_t>(k)];
        tiles.drawRegion(tile(painter.size, index % kTileColumns, index / kTileColumns), Transform{},
                         white());
    }
}

SplitTransition* SplitTransition::create(double seconds, Scene* incoming, Parts parts) {
    return createObject<SplitTransition>(seconds, incoming, parts);
}

bool SplitTransition::init(double seconds, Scene* incoming, Parts parts) {
    parts_ = parts;
    return EffectTransition::init(seconds, incoming);
}

const char* SplitTransition::effectName() const {
    return parts_ == Parts::Rows ? "split-rows" : "split-columns";
}

void SplitTransition::paint(const TransitionPainter& painter, float p) const {
    const float w = painter.size.width, h = painter.size.height;
    const float e = p * p;  // slow start, fast end
    painter.incoming.drawWhole(Transform{}, white());
    for (int i = 0; i < 3; ++i) {
        // The outer two parts go left or down, the middle one right or up. At p = 0.5 they have
        // moved a quarter of the width or height, and at p = 1 a whole one, so they are out of
        // view.
        const float away = (i % 2 == 0 ? -1.0f : 1.0f) * e;
        if (parts_ == Parts::Rows) {
            painter.outgoing.drawRegion(Rect(0, h * float(i) / 3, w, h / 3),
                                        Transform::translation(away * w, 0), white());
        } else {
            painter.outgoing.drawRegion(Rect(w * float(i) / 3, 0, w / 3, h),
                                        Transform::translation(0, away * h), white());
        }
    }
}

// ---- flips ----

FlipTransition* FlipTransition::create(double seconds, Scene* incoming, Axis axis, bool reverse, bool zoom) {
    return createObject<FlipTransition>(seconds, incoming, axis, reverse, zoom);
}

bool FlipTransition::init(double seconds, Scene* incoming, Axis axis, bool reverse, bool zoom) {
    axis_ = axis;
    reverse_ = reverse;
    zoom_ = zoom;
    return EffectTransition::init(seconds, incoming);
}

const char* FlipTransition::effectName() const {
    static const char* const names[2][3][2] = {{{"flip-vertical-left", "flip-vertical-right"},
                                                {"flip-horizontal-up", "flip-horizontal-down"},
                                                {"flip-diagonal-left", "flip-diagonal-right"}},
                                               {{"zoom-flip-vertical-left", "zoom-flip-vertical-right"},
                                                {"zoom-flip-horizontal-up", "zoom-flip-horizontal-down"},
                                                {"zoom-flip-diagonal-left", "zoom-flip-diagonal-right"}}};
    // The middle index depends on Axis counting vertical, horizontal, diagonal from 0. A change to
    // the order of that enum needs the same change in the table.
    return names[zoom_ ? 1 : 0][static_cast<int>(axis_)][reverse_ ? 1 : 0];
}

void FlipTransition::paint(const TransitionPainter& painter, float p) const {
    const float w = painter.size.width, h = painter.size.height;
    const Vec2 centre{w / 2, h / 2};
    // The axis in design space, and the turn: the first half turns the outgoing
    // scene from 0 to 90 degrees, the second the incoming one from -90 to 0.
    float ux = 0, uy = 1;
    if (axis_ == Axis::Horizontal) {
        ux = 1;
        uy = 0;
    } else if (axis_ == Axis::Diagonal) {
        const float length = std::sqrt(w * w + h * h);
        ux = w / length;
        uy = h / length;
    }
    // The scenes change places when they stand edge-on to the viewer, so the swap itself does not
    // show.
    const bool first = p < 0.5f;
    // Without reverse, p = 0.25 gives -45 degrees for the outgoing scene and p = 0.75 gives +45
    // for the incoming one, which reaches 0 at the end. Reverse flips the sign.
    const float angle = (reverse_ ? 1.0f : -1.0f) * (first ? kPi * p : kPi * p - kPi);
    const float cs = std::cos(angle), sn = std::sin(angle);
    // The zoom variant is smallest at the swap, at half size, and back at full size at both ends.
    const float zoom = zoom_ ? 1 - 0.5f * std::sin(kPi * p) : 1.0f;
    // A point can come forward by at most half the diagonal, which is less than the longer side.
    // With the eye at twice that side, the divisor in the projection stays positive.
    const float eye = 2 * std::max(w, h);  // distance of the viewer from the screen

    auto place = [=](Vec2 point) {
        // Rotate (x, y, 0) about the axis u (Rodrigues), then project.
        const float x = point.x - centre.x, y = point.y - centre.y;
        const float along = (ux * x + uy * y) * (1 - cs);
        const float rx = x * cs + ux * along;
        const float ry = y * cs + uy * along;
        const float rz = (ux * y - uy * x) * sn;
        // Points nearer to the viewer are spread from the centre. On 720 x 1280 with a vertical
        // axis at -45 degrees, the middle of the right edge has rx and rz of about 255, so f is
        // about 1.11 and x lands near 643.
        const float f = eye / (eye - rz);
        return Vec2{centre.x + rx * f * zoom, centre.y + ry * f * zoom};
    };
    // Turned away from the light, a scene darkens toward half brightness.
    const Color4 shade = grey(1 - 0.5f * std::fabs(sn));
    // Perspective is not linear over the picture, so it is cut into cells. Points on a line
    // parallel to the axis share one depth and need no division along it, so one column or one row
    // is enough there; the diagonal axis needs both.
    const int columns = axis_ == Axis::Horizontal ? 1 : 16;
    const int rows = axis_ == Axis::Vertical ? 1 : 16;
    ScenePicture& shown = first ? painter.outgoing : painter.incoming;
    shown.drawMesh(Rect(0, 0, w, h), columns, rows, place, shade);
}

// ---- moves ----

namespace {

/// Where a scene coming in from `edge` starts, as an offset from its place.
Vec2 startOffset(Edge edge, Size area) {
    switch (edge) {
        case Edge::Left:
            return {-area.width, 0};
        case Edge::Right:
            return {area.width, 0};
        case Edge::Top:
            return {0, area.height};
        case Edge::Bottom:
            return {0, -area.height};
    }
    // Reached only for a value outside the listed edges; the scene then starts in its place.
    return {};
}

// The names must stand in the order in which Edge counts its values: left, right, top, bottom.
const char* edgeName(Edge edge, const char* const names[4]) {
    return names[static_cast<int>(edge)];
}

}  // namespace

MoveInTransition* MoveInTransition::create(double seconds, Scene* incoming, Edge from) {
    return createObject<MoveInTransition>(seconds, incoming, from);
}

bool MoveInTransition::init(double seconds, Scene* incoming, Edge from) {
    from_ = from;
    return EffectTransition::init(seconds, incoming);
}

const char* MoveInTransition::effectName() const {
    static const char* const names[4] = {"move-in-left", "move-in-right", "move-in-top", "move-in-bottom"};
    return edgeName(from_, names);
}

void MoveInTransition::paint(const TransitionPainter& painter, float p) const {
    // The offset still left to travel. From the left on a width of 720, p = 0.5 leaves a quarter
    // of the way, so the scene stands at x = -180, over an outgoing scene that does not move.
    const Vec2 at = startOffset(from_, painter.size) * (1 - easeOut(p));
    painter.outgoing.drawWhole(Transform{}, white());
    painter.incoming.drawWhole(Transform::translation(at.x, at.y), white());
}

SlideInTransition* SlideInTransition::create(double seconds, Scene* incoming, Edge from) {
    return createObject<SlideInTransition>(seconds, incoming, from);
}

bool SlideInTransition::init(double seconds, Scene* incoming, Edge from) {
    from_ = from;
    return EffectTransition::init(seconds, incoming);
}

const char* SlideInTransition::effectName() const {
    static const char* const names[4] = {"slide-in-left", "slide-in-right", "slide-in-top",
                                         "slide-in-bottom"};
    return edgeName(from_, names);
}

void SlideInTransition::paint(const TransitionPainter& painter, float p) const {
    const Vec2 start = startOffset(from_, painter.size);
    const Vec2 in = start * (1 - easeOut(p));
    // One whole area behind the incoming scene, so the two stay edge to edge with no gap or
    // overlap. From the right on a width of 720, at p = 0.5 the incoming scene is at 180 and the
    // outgoing one at -540.
    const Vec2 out = in - start;
    painter.outgoing.drawWhole(Transform::translation(out.x, out.y), white());
    painter.incoming.drawWhole(Transform::translation(in.x, in.y), white());
}

}  // namespace engine

// The board tray, drawn as the union of the real cells grown by the rim: a
// point belongs to the tray when it lies within `rim` points of a real cell,
// so the outer corners are round and every hole is cut out of the plate. Its
// colours are those of the frame picture the tray replaced
// ("pictures/board/board_frame.png"): a blue plate at 28 %, a white rim line
// and a faint dark line inside it, a soft shadow below.
#include "ObjBoardTray.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/Canvas.h"

using namespace engine;

namespace {

constexpr float kRimLine = 6;     // width of the white line along the edge
constexpr float kInnerLine = 9;   // the dark line's distance from the edge
constexpr float kShadowDrop = 4;  // how far the shadow falls below the plate
constexpr float kMargin = 2;      // transparent pixels round everything

struct Paint {
    float r, g, b, a;  // straight colour, 0 to 1
};

constexpr Paint kPlate{0x3E / 255.f, 0x6F / 255.f, 0xA0 / 255.f, 0.28f};
constexpr Paint kRim{1, 1, 1, 0.85f};
constexpr Paint kInner{0x2E / 255.f, 0x5A / 255.f, 0x86 / 255.f, 0.25f};
constexpr Paint kShadow{0x1F / 255.f, 0x2A / 255.f, 0x44 / 255.f, 0.18f};

/// `top` laid over `under` (straight alpha both).
Paint over(Paint top, Paint under) {
    const float a = top.a + under.a * (1 - top.a);
    if (a <= 0) return {0, 0, 0, 0};
    auto mix = [&](float t, float u) { return (t * top.a + u * under.a * (1 - top.a)) / a; };
    return {mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b), a};
}

Paint scaled(Paint p, float coverage) {
    p.a *= std::clamp(coverage, 0.0f, 1.0f);
    return p;
}

float f(int v) {
    return static_cast<float>(v);
}

uint32_t toArgb(Paint p) {
    auto byte = [](float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return (byte(p.a) << 24) | (byte(p.r) << 16) | (byte(p.g) << 8) | byte(p.b);
}

/// The pixels of the last tray made and what they were made from: a level
/// played again (the automatic player plays each one by the hundred, a player
/// retries) takes them as they are instead of working every pixel out anew,
/// which costs more than the rest of building the level scene.
struct LastTray {
    ObjBoardTray::Shape shape{};
    float cell = 0, rim = 0;
    RefPtr<Bitmap> bitmap;
};

LastTray& lastTray() {
    static LastTray last;
    return last;
}

}  // namespace

ObjBoardTray* ObjBoardTray::create(const Shape& shape, float cell, float rim) {
    return createObject<ObjBoardTray>(shape, cell, rim);
}

bool ObjBoardTray::init(const Shape& shape, float cell, float rim) {
    int top = ROWS, bottom = -1, left = COLS, right = -1;
    for (int r = 0; r < ROWS; ++r) {
        for (int c = 0; c < COLS; ++c) {
            if (!shape[r][c]) continue;
            top = std::min(top, r);
            bottom = std::max(bottom, r);
            left = std::min(left, c);
            right = std::max(right, c);
        }
    }
    if (bottom < 0) return false;
    top_ = top;
    left_ = left;
    cell_ = cell;
    margin_ = rim + kMargin;
    const int rows = bottom - top + 1, cols = right - left + 1;
    const int width = static_cast<int>(std::ceil(f(cols) * cell + 2 * margin_));
    const int height = static_cast<int>(std::ceil(f(rows) * cell + 2 * margin_ + kShadowDrop));
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Size(f(width), f(height)));
    LastTray& last = lastTray();
    if (last.bitmap && last.shape == shape && last.cell == cell && last.rim == rim) {
        bitmap_ = last.bitmap;
        return true;
    }
    bitmap_ = Bitmap::make(width, height);

    const auto real = [&](int r, int c) {
        return r >= top && r <= bottom && c >= left && c <= right && shape[r][c];
    };
    // Distance from a point (pixels, origin top left) to the nearest real cell:
    // 0 inside one. Only the point's own cell and its eight neighbours can be
    // nearer than a cell, and the rim is narrower than that.
    const auto distance = [&](float x, float y) {
        const float cx = (x - margin_) / cell, cy = (y - margin_) / cell;
        const int col = left + static_cast<int>(std::floor(cx)), row = top + static_cast<int>(std::floor(cy));
        if (real(row, col)) return 0.0f;
        float best = 1e9f;
        for (int r = row - 1; r <= row + 1; ++r) {
            for (int c = col - 1; c <= col + 1; ++c) {
                if (!real(r, c)) continue;
                const float x0 = margin_ + f(c - left) * cell, y0 = margin_ + f(r - top) * cell;
                const float dx = std::max({x0 - x, 0.0f, x - (x0 + cell)});
                const float dy = std::max({y0 - y, 0.0f, y - (y0 + cell)});
                best = std::min(best, std::sqrt(dx * dx + dy * dy));
            }
        }
        return best;
    };
    std::vector<uint32_t>& pixels = bitmap_->editPixels();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float px = f(x) + 0.5f, py = f(y) + 0.5f;
            // Signed distance to the tray's edge: negative inside.
            const float edge = distance(px, py) - rim;
            Paint p = scaled(kShadow, 0.5f - (distance(px, py - kShadowDrop) - rim));
            if (edge < 0.5f) {
                const float inside = 0.5f - edge;  // coverage of the plate
                Paint plate = scaled(kPlate, inside);
                plate = over(scaled(kInner, std::min(inside, 1.0f) *
                                                std::clamp(1.0f - std::fabs(-edge - kInnerLine), 0.0f, 1.0f)),
                             plate);
                plate = over(scaled(kRim, std::min(inside, 0.5f + kRimLine + edge)), plate);
                p = over(plate, p);
            }
            pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] = toArgb(p);
        }
    }
    last = {shape, cell, rim, bitmap_};
    return true;
}

Vec2 ObjBoardTray::cellCentre(int row, int col) const {
    const Size size = contentSize();
    return {margin_ + (f(col - left_) + 0.5f) * cell_,
            size.height - (margin_ + (f(row - top_) + 0.5f) * cell_)};
}

void ObjBoardTray::draw(Canvas& canvas, const Transform& world, Color4 tint) {
    if (bitmap_) canvas.drawBitmap(*bitmap_, contentSize(), world, tint);
}

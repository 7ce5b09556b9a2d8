// The board tray's pixels: worked out only along the rim band, they must be
// the very pixels of the tray worked out point by point, for every board shape
// the game ships and for shapes chosen to catch faults at corners, holes and
// the box's edges. The point-by-point tray is kept here as the reference.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "ObjBoardTray.h"
#include "engine/core/Files.h"
#include "tools/uiLevelFile.h"

namespace {

using Shape = ObjBoardTray::Shape;

// ---- the reference: every pixel worked out from the two distances ----

struct Paint {
    // Channels run from 0 to 1 and colour is not premultiplied by alpha, which is why `over`
    // weights each colour by its alpha and divides the sum again.
    float r, g, b, a;
};

// Source-over blending. The plate (alpha 0.28) over the full shadow (0.18) gives 0.28 + 0.18 *
// 0.72 = 0.4096, stored as alpha byte 104.
Paint over(Paint top, Paint under) {
    const float a = top.a + under.a * (1 - top.a);
    // Two fully transparent paints would divide by zero below; they become transparent black, so
    // the pixel is exactly 0.
    if (a <= 0) return {0, 0, 0, 0};
    auto mix = [&](float t, float u) { return (t * top.a + u * under.a * (1 - top.a)) / a; };
    return {mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b), a};
}

// Clamps the coverage, so callers may pass raw distance ramps that fall below 0 or rise above 1.
Paint scaled(Paint p, float coverage) {
    p.a *= std::clamp(coverage, 0.0f, 1.0f);
    return p;
}

// Packs as 0xAARRGGBB, rounding to nearest. The comparison with the tray is bit for bit, so
// another rounding here would show up as differing pixels.
uint32_t toArgb(Paint p) {
    auto byte = [](float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return (byte(p.a) << 24) | (byte(p.r) << 16) | (byte(p.g) << 8) | byte(p.b);
}

std::vector<uint32_t> referenceTray(const Shape& shape, float cell, float rim) {
    constexpr float kRimLine = 6, kInnerLine = 9, kShadowDrop = 4, kMargin = 2;
    constexpr Paint kPlate{0x3E / 255.f, 0x6F / 255.f, 0xA0 / 255.f, 0.28f};
    constexpr Paint kRim{1, 1, 1, 0.85f};
    constexpr Paint kInner{0x2E / 255.f, 0x5A / 255.f, 0x86 / 255.f, 0.25f};
    constexpr Paint kShadow{0x1F / 255.f, 0x2A / 255.f, 0x44 / 255.f, 0.18f};
    const auto f = [](int v) { return static_cast<float>(v); };
    // The bounds start inverted and close in on the real cells, so the shape must have at least
    // one.
    int top = 9, bottom = -1, left = 9, right = -1;
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c) {
            if (!shape[static_cast<size_t>(r)][static_cast<size_t>(c)]) continue;
            top = std::min(top, r);
            bottom = std::max(bottom, r);
            left = std::min(left, c);
            right = std::max(right, c);
        }
    }
    // With cell 76 and rim 14 the margin is 16: a full board is 9 * 76 + 32 = 716 wide and, with
    // the shadow's drop, 720 high.
    const float margin = rim + kMargin;
    const int rows = bottom - top + 1, cols = right - left + 1;
    const int width = static_cast<int>(std::ceil(f(cols) * cell + 2 * margin));
    const int height = static_cast<int>(std::ceil(f(rows) * cell + 2 * margin + kShadowDrop));
    // The bounds are tested before the array is read, because `distance` also asks for neighbours
    // at row or column -1 and 9.
    const auto real = [&](int r, int c) {
        return r >= top && r <= bottom && c >= left && c <= right &&
               shape[static_cast<size_t>(r)][static_cast<size_t>(c)];
    };
    // Distance from a point to the nearest real cell, 0 inside one. Looking at the 3 by 3
    // neighbourhood is enough while the rim stays more than half a pixel narrower than a cell: a
    // cell outside it is at least a whole cell away.
    const auto distance = [&](float x, float y) {
        const float cx = (x - margin) / cell, cy = (y - margin) / cell;
        // Must be floor, not truncation: at x = 0.5 with margin 16 and cell 76, cx is about -0.2,
        // which has to land in the column left of the board and not in the first one.
        const int col = left + static_cast<int>(std::floor(cx)), row = top + static_cast<int>(std::floor(cy));
        if (real(row, col)) return 0.0f;
        float best = 1e9f;
        for (int r = row - 1; r <= row + 1; ++r) {
            for (int c = col - 1; c <= col + 1; ++c) {
                if (!real(r, c)) continue;
                const float x0 = margin + f(c - left) * cell, y0 = margin + f(r - top) * cell;
                // Zero while x lies within the cell's span, so beside a cell the distance is
                // straight and past a corner it is diagonal, which rounds the outer corners.
                const float dx = std::max({x0 - x, 0.0f, x - (x0 + cell)});
                const float dy = std::max({y0 - y, 0.0f, y - (y0 + cell)});
                best = std::min(best, std::sqrt(dx * dx + dy * dy));
            }
        }
        return best;
    };
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float px = f(x) + 0.5f, py = f(y) + 0.5f;
            // Negative inside the tray's outline, 0 on it. Within a cell it stays at -rim however
            // deep the point lies.
            const float edge = distance(px, py) - rim;
            // Sampling 4 pixels higher moves the shadow 4 pixels down, as y grows downwards here.
            Paint p = scaled(kShadow, 0.5f - (distance(px, py - kShadowDrop) - rim));
            if (edge < 0.5f) {
                // Coverage climbs from 0 half a pixel outside the outline to 1 half a pixel
                // inside, which smooths the edge.
                const float inside = 0.5f - edge;
                Paint plate = scaled(kPlate, inside);
                // A thin line peaking 9 pixels inside the outline and gone one pixel to either
                // side. With rim 8.25 the edge value inside cells is -8.25, so the whole cell area
                // gets a quarter of this paint.
                plate = over(scaled(kInner, std::min(inside, 1.0f) *
                                                std::clamp(1.0f - std::fabs(-edge - kInnerLine), 0.0f, 1.0f)),
                             plate);
                plate = over(scaled(kRim, std::min(inside, 0.5f + kRimLine + edge)), plate);
                p = over(plate, p);
            }
            pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] = toArgb(p);
        }
    }
    return pixels;
}

// ---- shapes ----

Shape fromRows(const std::vector<std::string>& rows) {
    // Rows and characters left out stay holes. Nothing checks the size, so pass at most nine rows
    // of nine.
    Shape shape{};
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c) shape[r][c] = rows[r][c] == '#';
    return shape;
}

std::string describe(const Shape& shape) {
    std::string text;
    for (const auto& row : shape) {
        for (bool cell : row) text += cell ? '#' : '.';
        text += '\n';
    }
    return text;
}

/// The shape of every level file the game ships, each once.
void shippedShapes(std::set<Shape>& shapes) {
    engine::Files& files = engine::Files::instance();
    files.setAssetRoot(ZOPPEL_ASSET_ROOT);
    files.clearSearchPaths();
    files.addSearchPath("res");
    // Levels are numbered from 0 without gaps; the first missing number ends the scan.
    for (int level = 0; files.exists(uiLevelFile::fileName(level)); ++level) {
        const auto text = files.readText(uiLevelFile::fileName(level));
        // A fatal assertion only leaves this function, and it needs a void return type, hence the
        // set passed in by reference.
        ASSERT_TRUE(text) << uiLevelFile::fileName(level);
        LevelFileData data;
        std::string fault;
        if (!uiLevelFile::parse(*text, data, fault)) {
            ADD_FAILURE() << uiLevelFile::fileName(level) << ": " << fault;
            continue;
        }
        Shape shape{};
        // Only -1 is a hole; a blank cell (0) is still part of the shape.
        for (size_t r = 0; r < 9; ++r)
            for (size_t c = 0; c < 9; ++c) shape[r][c] = uiLevelFile::colorIdOf(data.cells[r][c]) != -1;
        shapes.insert(shape);
    }
}

void expectSameAsReference(const Shape& shape, float cell, float rim) {
    SCOPED_TRACE("cell " + std::to_string(cell) + ", rim " + std::to_string(rim) + ", shape\n" +
                 describe(shape));
    engine::RefPtr<ObjBoardTray> tray(ObjBoardTray::create(shape, cell, rim));
    ASSERT_TRUE(tray && tray->bitmap());
    const std::vector<uint32_t> expected = referenceTray(shape, cell, rim);
    const std::vector<uint32_t>& pixels = tray->bitmap()->pixels();
    // Fatal, since the loop below indexes both buffers by the same i.
    ASSERT_EQ(pixels.size(), expected.size());
    const int width = tray->bitmap()->width();
    size_t differing = 0, first = 0;
    for (size_t i = 0; i < pixels.size(); ++i) {
        if (pixels[i] == expected[i]) continue;
        if (differing++ == 0) first = i;
    }
    EXPECT_EQ(differing, 0u) << "first at x " << first % static_cast<size_t>(width) << ", y "
                             << first / static_cast<size_t>(width);
}

TEST(BoardTrayTest, EveryShippedShapeIsTheTrayWorkedOutPointByPoint) {
    std::set<Shape> shapes;
    shippedShapes(shapes);
    // Without this, an empty set would let the loop below pass having compared nothing.
    ASSERT_GT(shapes.size(), 1u) << "the level files were not found";
    for (const Shape& shape : shapes) expectSameAsReference(shape, 76, 14);
}

TEST(BoardTrayTest, CornersHolesAndEdgesAreTheTrayWorkedOutPointByPoint) {
    const std::vector<std::vector<std::string>> shapes = {
        {"#"},                      // one cell in the corner of the grid
        {"", "", "", "", "....#"},  // one cell in the middle
        {"#.#.#.#.#", ".#.#.#.#.", "#.#.#.#.#", ".#.#.#.#.", "#.#.#.#.#", ".#.#.#.#.", "#.#.#.#.#",
         ".#.#.#.#.", "#.#.#.#.#"},  // cells touching at corners only
        {"#########", "#.......#", "#.#####.#", "#.#...#.#", "#.#.#.#.#", "#.#...#.#", "#.#####.#",
         "#.......#", "#########"},                     // rings, holes a cell wide
        {"..", ".##", ".#"},                            // a bend, off the grid's corner
        {"#########"},                                  // one row: the shadow reaches past the cells
        {"#", "#", "#", "#", "#", "#", "#", "#", "#"},  // one column
        {"##.##", "#...#", ".....", "#...#", "##.##"},  // inner corners facing each other
    };
    for (const auto& rows : shapes) {
        // Fractional sizes put cell edges between pixel centres. At cell 30 and rim 20, rims from
        // both sides of a one-cell hole overlap and close it.
        for (const auto& [cell, rim] :
             {std::pair{76.0f, 14.0f}, {76.0f, 10.0f}, {50.5f, 8.25f}, {47.3f, 11.6f}, {30.0f, 20.0f}})
            expectSameAsReference(fromRows(rows), cell, rim);
    }
}

}  // namespace

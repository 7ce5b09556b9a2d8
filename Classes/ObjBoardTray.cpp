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
#include <cstring>
#include <vector>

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

/// The colour of a tray pixel from the distances of its centre (`plate`) and
/// of the point `kShadowDrop` above it (`shadow`) to the nearest real cell.
/// Past `rim` + 0.5 either distance no longer matters: the plate is not drawn,
/// the shadow is clear.
uint32_t trayColour(float plate, float shadow, float rim) {
    // Signed distance to the tray's edge: negative inside.
    const float edge = plate - rim;
    Paint p = scaled(kShadow, 0.5f - (shadow - rim));
    if (edge < 0.5f) {
        const float inside = 0.5f - edge;  // coverage of the plate
        Paint paint = scaled(kPlate, inside);
        paint = over(scaled(kInner, std::min(inside, 1.0f) *
                                        std::clamp(1.0f - std::fabs(-edge - kInnerLine), 0.0f, 1.0f)),
                     paint);
        paint = over(scaled(kRim, std::min(inside, 0.5f + kRimLine + edge)), paint);
        p = over(paint, p);
    }
    return toArgb(p);
}

constexpr float kFar = 1e9f;  // the distance of a point with no real cell round it

/// Works out the tray's pixels. A pixel's colour depends only on the
/// distances of two points, its centre and the point of its shadow, to the
/// nearest real cell; a distance of 0 (a point in a real cell) gives one
/// colour and every distance past the rim another. So only the band round the
/// edge of the real cells is worked out pixel by pixel: the inside and the
/// outside are filled with their colour. A distance is the nearest of the
/// point's own cell and its eight neighbours, those being all that can be
/// nearer than a cell, and the rim is narrower than that.
class TrayPainter {
public:
    TrayPainter(const ObjBoardTray::Shape& shape, int top, int left, int rows, int cols, float cell,
                float rim, float margin)
        : top_(top),
          left_(left),
          gridRows_(rows + 2),
          gridCols_(cols + 2),
          cell_(cell),
          rim_(rim),
          margin_(margin),
          reach_(rim + 1) {
        const auto real = [&](int r, int c) {
            return r >= top && r < top + rows && c >= left && c < left + cols &&
                   shape[static_cast<size_t>(r)][static_cast<size_t>(c)];
        };
        // The grid runs one cell round the real cells' box, which holds the
        // margin and the shadow's points above the first row.
        grid_.resize(static_cast<size_t>(gridRows_ * gridCols_));
        for (int r = top - 1; r <= top + rows; ++r) {
            for (int c = left - 1; c <= left + cols; ++c) {
                GridCell& g = grid_[index(r, c)];
                g.real = real(r, c);
                g.left = margin + f(c - left) * cell;
                for (int nr = r - 1; nr <= r + 1 && !g.real; ++nr) {
                    for (int nc = c - 1; nc <= c + 1; ++nc) {
                        if (real(nr, nc))
                            g.around[g.count++] = {margin + f(nc - left) * cell, margin + f(nr - top) * cell,
                                                   nc - c};
                    }
                }
            }
        }
    }

    void paint(int width, int height, std::vector<uint32_t>& pixels) {
        std::vector<Run> runs;
        for (int x = 0; x < width; ++x) {
            const int column = cellOf(f(x) + 0.5f, left_);
            if (runs.empty() || runs.back().column != column) runs.push_back({column, x, x});
            runs.back().end = x + 1;
        }
        for (int y = 0; y < height; ++y) {
            const float py = f(y) + 0.5f, shadowY = py - kShadowDrop;
            const int plateRow = cellOf(py, top_), shadowRow = cellOf(shadowY, top_);
            uint32_t* row = pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
            for (const Run& run : runs) {
                const Sample plate = sample(plateRow, run, py), shadow = sample(shadowRow, run, shadowY);
                // The stretch in which neither point comes within the rim of a
                // real cell to its side holds one colour.
                const int low = std::max(plate.exactBelow, shadow.exactBelow);
                const int high = std::max(low, std::min(plate.exactFrom, shadow.exactFrom));
                for (int x = run.begin; x < low; ++x) row[x] = exact(plate, shadow, f(x) + 0.5f);
                if (high > low) std::fill(row + low, row + high, colour(plate.far, shadow.far));
                for (int x = high; x < run.end; ++x) row[x] = exact(plate, shadow, f(x) + 0.5f);
            }
        }
    }

private:
    struct Run {
        int column, begin, end;  // the pixel columns [begin, end) of one cell column
    };
    struct Around {
        float x, y;  // top left corner of a real cell (pixels, origin top left)
        int side;    // its column: -1 to the left of the cell it is round, 0 the same, 1 to the right
    };
    struct GridCell {
        bool real = false;
        float left = 0;  // the cell's left edge
        int count = 0;
        Around around[8];  // the real cells round it
    };
    /// A point's cell, for one row of pixels in one run, and the pixels of
    /// the run whose distance has to be worked out: those below `exactBelow`
    /// and from `exactFrom` on. Between them the distance is `far`: 0 in a
    /// real cell, `kFar` past the rim.
    struct Sample {
        const GridCell* cell;
        float y;
        int exactBelow, exactFrom;
        float far;
    };

    size_t index(int r, int c) const {
        return static_cast<size_t>((r - top_ + 1) * gridCols_ + (c - left_ + 1));
    }
    /// The cell column (from `left_`) or row (from `top_`) of a coordinate.
    int cellOf(float v, int first) const {
        return first + static_cast<int>(std::floor((v - margin_) / cell_));
    }

    Sample sample(int gridRow, const Run& run, float y) const {
        static const GridCell none{};
        // Points two cells or more off the real cells' box have none round them.
        const bool inGrid = gridRow >= top_ - 1 && gridRow < top_ - 1 + gridRows_ &&
                            run.column >= left_ - 1 && run.column < left_ - 1 + gridCols_;
        const GridCell& cell = inGrid ? grid_[index(gridRow, run.column)] : none;
        Sample s{&cell, y, run.begin, run.end, cell.real ? 0.0f : kFar};
        if (cell.real) return s;
        // A real cell within reach of the row: one beside the point's cell
        // reaches that far into it, one above or below it the whole run.
        const int span = static_cast<int>(std::ceil(reach_)) + 1;
        for (int i = 0; i < cell.count; ++i) {
            const Around& a = cell.around[i];
            if (std::max({a.y - y, 0.0f, y - (a.y + cell_)}) > reach_) continue;
            if (a.side == 0) return {&cell, y, run.end, run.end, kFar};
            if (a.side < 0) s.exactBelow = std::max(s.exactBelow, std::min(run.end, run.begin + span));
            if (a.side > 0) s.exactFrom = std::min(s.exactFrom, std::max(run.begin, run.end - span));
        }
        return s;
    }

    /// The distance from (x, s.y) to the nearest real cell: exact within the
    /// rim, more than the rim (`kFar` or the true distance) past it.
    float distance(const Sample& s, float x) const {
        if (s.cell->real) return 0.0f;
        float best = kFar;
        for (int i = 0; i < s.cell->count; ++i) {
            const Around& a = s.cell->around[i];
            const float dx = std::max({a.x - x, 0.0f, x - (a.x + cell_)});
            const float dy = std::max({a.y - s.y, 0.0f, s.y - (a.y + cell_)});
            if (dx > reach_ || dy > reach_) continue;
            best = std::min(best, std::sqrt(dx * dx + dy * dy));
        }
        return best;
    }

    uint32_t exact(const Sample& plate, const Sample& shadow, float x) {
        return colour(distance(plate, x), distance(shadow, x));
    }

    /// `trayColour`, remembered: along the straight edges the same pairs of
    /// distances come back row after row.
    uint32_t colour(float plate, float shadow) {
        if (plate > reach_) plate = kFar;
        if (shadow > reach_) shadow = kFar;
        uint32_t pb, sb;
        std::memcpy(&pb, &plate, sizeof pb);
        std::memcpy(&sb, &shadow, sizeof sb);
        const uint64_t key = (uint64_t{pb} << 32) | sb;
        Memo& m = memo_[static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> (64 - kMemoBits))];
        if (!m.used || m.key != key) m = {key, trayColour(plate, shadow, rim_), true};
        return m.colour;
    }

    struct Memo {
        uint64_t key = 0;
        uint32_t colour = 0;
        bool used = false;
    };
    static constexpr int kMemoBits = 12;

    int top_, left_, gridRows_, gridCols_;
    float cell_, rim_, margin_, reach_;
    std::vector<GridCell> grid_;
    std::vector<Memo> memo_ = std::vector<Memo>(size_t{1} << kMemoBits);
};

/// The pixels of the last tray made and what they were made from: a level
/// played again (the automatic player plays each one by the hundred, a player
/// retries) takes them as they are.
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
            if (!shape[static_cast<size_t>(r)][static_cast<size_t>(c)]) continue;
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
    TrayPainter(shape, top, left, rows, cols, cell, rim, margin_).paint(width, height, bitmap_->editPixels());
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

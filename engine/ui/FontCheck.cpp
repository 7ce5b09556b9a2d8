/*
 * Decides whether a font file keeps within what the rasteriser can read and draw, before it is
 * given the bytes. A `Checker` goes through the tables in stages and stops at the first failure,
 * whose text becomes the result's fault; a file that passes yields its glyph count. Every read
 * goes through a `Span`, where the caller asks `has` before it reads. The directory stage cuts the
 * file into tables, the header stage sizes the glyph list, and later stages rely on both. The
 * checks follow the rasteriser's own way through the data, so they have to change along with it.
 */
#include "engine/ui/FontCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <set>
#include <utility>
#include <vector>

namespace engine {
namespace {

// What a font to draw from keeps to. The rasteriser's work and memory grow
// with the sizes below; fonts for text stay far inside them.
constexpr int kSmallestEm = 16;
constexpr int kLargestEm = 16384;
/// A glyph's box, and an advance, at most this many ems across.
constexpr int kWidestInEms = 8;
/// Composite glyphs nest at most this deep (the rasteriser descends once a level).
constexpr int kDeepestComposite = 8;
/// Outline points a glyph may come to, its composites' parts included.
constexpr int64_t kMostPoints = 1 << 16;
/// Kerning subtables the rasteriser may look through for one pair of letters.
constexpr int64_t kMostKerningSubtables = 4096;
/// Kerning entries checked at most, so that checking a hostile file stays quick.
constexpr int64_t kMostKerningEntries = 1 << 22;

/// A table's or a format's four-letter name as the file holds it.
uint32_t tag(const char* name) {
    // The first letter lands in the top byte, as in a big-endian read: "head" becomes 0x68656164.
    // The casts keep a negative `char` from spreading its sign over the other letters. `name` must
    // have at least four characters.
    return uint32_t(uint8_t(name[0])) << 24 | uint32_t(uint8_t(name[1])) << 16 |
           uint32_t(uint8_t(name[2])) << 8 | uint32_t(uint8_t(name[3]));
}

/// A stretch of the file, read big-endian; `has` says whether a read fits.
class Span {
public:
    // An empty stretch, in which `has` refuses any read of one byte or more.
    Span() = default;
    Span(const uint8_t* data, uint64_t length) : data_(data), length_(length) {}
    uint64_t length() const { return length_; }
    // Subtracts instead of adding `at` and `bytes`, so that huge values cannot wrap round. With
    // length 10, three bytes at 8 fail because 3 > 2; the first test keeps the subtraction itself
    // from going below zero.
    bool has(uint64_t at, uint64_t bytes) const { return at <= length_ && bytes <= length_ - at; }
    // This and the reads below do no checking; the caller must have asked `has` for the same
    // bytes.
    uint8_t u8(uint64_t at) const { return data_[at]; }
    uint16_t u16(uint64_t at) const { return uint16_t(data_[at] << 8 | data_[at + 1]); }
    // The same 16 bits taken as signed: 0xFFFE reads as -2.
    int16_t s16(uint64_t at) const { return int16_t(u16(at)); }
    uint32_t u32(uint64_t at) const { return uint32_t(u16(at)) << 16 | u16(at + 2); }
    /// The part from `at` (at most the length) to the end.
    Span from(uint64_t at) const { return Span(data_ + at, length_ - at); }
    /// The first `bytes` (at most the length).
    Span prefix(uint64_t bytes) const { return Span(data_, std::min(bytes, length_)); }

private:
    // Borrowed from the string being checked, which must outlive the span.
    const uint8_t* data_ = nullptr;
    uint64_t length_ = 0;
};

/// A glyph's outline as the rasteriser makes it: points allocated, a box around
/// its coordinates (and the origin, where it puts the control point of a
/// straight line), and the parts of a composite.
struct Glyph {
    // The first four values of `matrix` scale and turn the part, the last two move it: x' comes
    // from entries 0, 2 and 4, y' from 1, 3 and 5.
    struct Part {
        uint16_t glyph;
        float matrix[6];
    };
    // A length of 0 stands for a glyph without an outline.
    uint64_t at = 0, length = 0;  // in "glyf"
    int64_t points = 0;
    // Starts as the origin alone and only grows from there through `include`.
    int minX = 0, minY = 0, maxX = 0, maxY = 0;
    std::vector<Part> parts;
    bool composite = false;
    int levels = 0;  // composites: how deep their parts nest
    int state = 0;   // composites: 0 not expanded, 1 being expanded, 2 expanded
};

// Meant for one `run` per object: the tables, glyphs and running totals are filled as the stages
// go and are not reset. It reads the caller's string in place.
class Checker {
public:
    explicit Checker(const std::string& bytes)
        : file_(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()) {}

    FontCheck run() {
        FontCheck result;
        // The order matters. `directory` guarantees the tables that the others dereference, and
        // `header` sets the em and the glyph count that `metrics` and `outlines` measure against.
        if (directory() && header() && metrics() && outlines() && characterMap() && kerning()) {
            result.glyphs = int(glyphs_.size());
        } else {
            result.fault = fault_;
        }
        return result;
    }

private:
    // Returns false so that a stage can stop and explain itself in one statement. In the attribute
    // the format is argument 2, because `this` counts as the first. Texts past 159 characters are
    // cut.
    __attribute__((format(printf, 2, 3))) bool fail(const char* format, ...) {
        char text[160];
        va_list args;
        va_start(args, format);
        std::vsnprintf(text, sizeof text, format, args);
        va_end(args);
        fault_ = text;
        return false;
    }

    bool directory() {
        if (!file_.has(0, 12)) return fail("shorter than a font's header");
        const uint32_t version = file_.u32(0);
        if (version == tag("OTTO")) return fail("PostScript outlines, which are not drawn");
        if (version == tag("ttcf")) return fail("a collection of fonts, not one");
        if (version != 0x00010000 && version != tag("true")) return fail("not a TrueType font");
        const uint16_t count = file_.u16(4);
        if (!file_.has(12, uint64_t(count) * 16))
            return fail("the table directory runs past the end of the file");
        const char* const names[] = {"cmap", "head", "hhea", "hmtx", "maxp", "loca", "glyf", "kern", "GPOS"};
        for (const char* name : names) {
            const uint32_t wanted = tag(name);
            // The rasteriser takes the first table of a name, and one at offset 0 for none.
            for (uint16_t i = 0; i < count; ++i) {
                // A directory entry is 16 bytes: name, checksum, offset, length. The last two sit
                // at 8 and 12.
                const uint64_t entry = 12 + uint64_t(i) * 16;
                if (file_.u32(entry) != wanted) continue;
                const uint32_t at = file_.u32(entry + 8), length = file_.u32(entry + 12);
                // Stops the search without recording the table, so a required one is reported as
                // missing below even if a second entry has the same name.
                if (at == 0) break;
                if (!file_.has(at, length)) return fail("table \"%s\" runs past the end of the file", name);
                // Cut to the table's own length, so that later `has` calls measure against the
                // table and not the whole file.
                tables_.emplace_back(wanted, file_.from(at).prefix(length));
                break;
            }
        }
        // The two kerning tables are left out of this list because a font may do without them.
        for (const char* name : {"cmap", "head", "hhea", "hmtx", "maxp", "loca", "glyf"}) {
            if (!table(name)) return fail("no \"%s\" table", name);
        }
        return true;
    }

    // Null when the file lacks the table. The pointer leads into `tables_`, which grows only in
    // `directory`, so those taken by later stages stay valid.
    const Span* table(const char* name) const {
        const uint32_t wanted = tag(name);
        for (const auto& [t, span] : tables_) {
            if (t == wanted) return &span;
        }
        return nullptr;
    }

    bool header() {
        const Span& head = *table("head");
        if (!head.has(0, 54)) return fail("table \"head\" is too short");
        em_ = head.u16(18);
        if (em_ < kSmallestEm || em_ > kLargestEm) return fail("%d units to the em", em_);
        // Chooses how `outlines` reads "loca": 1 means four-byte offsets, 0 two-byte ones. Other
        // values are refused on the next line.
        longOffsets_ = head.u16(50) == 1;
        if (head.u16(50) > 1) return fail("glyph offsets of an unknown kind (%d)", head.u16(50));
        const Span& maxp = *table("maxp");
        if (!maxp.has(0, 6)) return fail("table \"maxp\" is too short");
        if (maxp.u16(4) == 0) return fail("no glyphs");
        // One entry per glyph, at most 65535. From here on the list's size is the glyph count, and
        // it is never zero.
        glyphs_.resize(maxp.u16(4));
        return true;
    }

    bool metrics() {
        const Span& hhea = *table("hhea");
        if (!hhea.has(0, 36)) return fail("table \"hhea\" is too short");
        const int ascent = hhea.s16(4), descent = hhea.s16(6), gap = hhea.s16(8);
        const int height = ascent - descent;
        // The height divides the letter size when text is scaled, so it must be above zero and in
        // proportion to the em. An em of 1000 allows heights from 500 to 4000.
        if (height * 2 < em_ || height > em_ * 4)
            return fail("letters %d units high (ascent %d, descent %d) for an em of %d", height, ascent,
                        descent, em_);
        // Keeps the distance between lines above zero: ascent 800, descent -200 and a gap of -1000
        // would add up to nothing.
        if (std::abs(gap) > em_ * 4 || height + gap <= 0) return fail("a line gap of %d units", gap);
        const uint16_t wide = hhea.u16(34);
        const uint64_t count = glyphs_.size();
        if (wide == 0 || wide > count) return fail("%d horizontal metrics for %d glyphs", wide, int(count));
        const Span& hmtx = *table("hmtx");
        // The first `wide` glyphs have an advance and a bearing (4 bytes), the others a bearing
        // alone (2 bytes). For 100 glyphs with 3 advances that is 12 + 194 = 206 bytes.
        if (!hmtx.has(0, uint64_t(wide) * 4 + (count - wide) * 2)) return fail("table \"hmtx\" is too short");
        // Checking these covers every glyph, since those past `wide` reuse the last advance.
        for (uint16_t i = 0; i < wide; ++i) {
            // Read as signed, so a stored value of 0x8000 or more turns negative and is refused.
            const int advance = hmtx.s16(uint64_t(i) * 4);
            if (advance < 0 || advance > em_ * kWidestInEms)
                return fail("glyph %d advances %d units", i, advance);
        }
        return true;
    }

    bool outlines() {
        const Span& loca = *table("loca");
        const Span& glyf = *table("glyf");
        const uint64_t count = glyphs_.size();
        const uint64_t entry = longOffsets_ ? 4 : 2;
        // One offset more than there are glyphs, because a glyph ends where the next one starts.
        if (!loca.has(0, (count + 1) * entry)) return fail("table \"loca\" is too short");
        const auto offset = [&](uint64_t i) {
            // Two-byte offsets are stored halved: 300 stands for byte 600.
            return longOffsets_ ? uint64_t(loca.u32(i * 4)) : uint64_t(loca.u16(i * 2)) * 2;
        };
        for (size_t i = 0; i < glyphs_.size(); ++i) {
            const uint64_t start = offset(i), end = offset(i + 1);
            // Both tests are needed before the length is computed: the first keeps the subtraction
            // from wrapping, the second keeps the glyph inside the table.
            if (start > end || end > glyf.length())
                return fail("glyph %d lies outside table \"glyf\"", int(i));
            glyphs_[i].at = start;
            glyphs_[i].length = end - start;
        }
        for (size_t i = 0; i < glyphs_.size(); ++i) {
            if (glyphs_[i].length > 0 && !outline(int(i), glyf.from(glyphs_[i].at).prefix(glyphs_[i].length)))
                return false;
        }
        // A pass of its own after all outlines are read, since a composite may name a glyph that
        // comes later in the file.
        for (size_t i = 0; i < glyphs_.size(); ++i) {
            if (!expand(int(i), 0)) return false;
        }
        return true;
    }

    /// One glyph's bytes, as the rasteriser reads them.
    bool outline(int index, const Span& g) {
        if (!g.has(0, 10)) return fail("glyph %d is too short", index);
        const int contours = g.s16(0);
        const int xMin = g.s16(2), yMin = g.s16(4), xMax = g.s16(6), yMax = g.s16(8);
        // The rasteriser takes a glyph's bitmap size from this stored box, so the limit here
        // bounds the memory `Font::render` asks for per glyph.
        if (xMin > xMax || yMin > yMax || xMax - xMin > em_ * kWidestInEms ||
            yMax - yMin > em_ * kWidestInEms)
            return fail("glyph %d has a box of %d x %d units", index, xMax - xMin, yMax - yMin);
        if (contours > 0) return simple(index, g, contours);
        // A negative contour count marks a glyph made of other glyphs. A count of zero falls
        // through: nothing to draw, and no points.
        if (contours < 0) return composite(index, g);
        return true;
    }

    bool simple(int index, const Span& g, int contours) {
        Glyph& glyph = glyphs_[size_t(index)];
        const uint64_t ends = 10;
        // Two bytes for each contour's last point, and two for the length of the instructions that
        // follow.
        if (!g.has(ends, uint64_t(contours) * 2 + 2)) return fail("glyph %d ends in its contours", index);
        const uint64_t instructions = g.u16(ends + uint64_t(contours) * 2);
        // May point past the end of the glyph; the first `has` in the flag loop catches that.
        uint64_t at = ends + uint64_t(contours) * 2 + 2 + instructions;
        // Contours list the index of their last point, so the final entry plus one is the number
        // of points: 3 means 4 points.
        const int points = 1 + g.u16(ends + uint64_t(contours) * 2 - 2);
        std::vector<uint8_t> flags(static_cast<size_t>(points));
        for (int i = 0; i < points;) {
            if (!g.has(at, 1)) return fail("glyph %d ends in its flags", index);
            const uint8_t flag = g.u8(at++);
            int repeat = 0;
            // Bit 8 says that the next byte holds how many more points share this flag. A repeat
            // of 3 fills four points.
            if (flag & 8) {
                if (!g.has(at, 1)) return fail("glyph %d ends in its flags", index);
                repeat = g.u8(at++);
            }
            // The test on `i` cuts off a repeat that would go past the last point and write
            // outside `flags`.
            for (int k = 0; k <= repeat && i < points; ++k) flags[size_t(i++)] = flag;
        }
        // The coordinates, summed as the rasteriser sums them (kept to 16 bits).
        std::vector<int16_t> xs(static_cast<size_t>(points)), ys(static_cast<size_t>(points));
        // All x coordinates are stored before the first y, so `at` runs through one axis
        // completely and then the other.
        for (int axis = 0; axis < 2; ++axis) {
            const uint8_t shortBit = axis == 0 ? 2 : 4, sameBit = axis == 0 ? 16 : 32;
            std::vector<int16_t>& out = axis == 0 ? xs : ys;
            int32_t value = 0;
            for (int i = 0; i < points; ++i) {
                const uint8_t flag = flags[size_t(i)];
                // A short step is one byte, with the other bit as its sign; otherwise that bit
                // means "unchanged" and takes no bytes. From 100, a short byte of 5 leads to 105
                // with the bit and 95 without; a long step reads a signed 16-bit value.
                if (flag & shortBit) {
                    if (!g.has(at, 1)) return fail("glyph %d ends in its points", index);
                    const int16_t delta = g.u8(at++);
                    value += (flag & sameBit) ? delta : -delta;
                } else if (!(flag & sameBit)) {
                    if (!g.has(at, 2)) return fail("glyph %d ends in its points", index);
                    value += g.s16(at);
                    at += 2;
                }
                out[size_t(i)] = int16_t(value);
            }
        }
        // A contour that starts off the curve looks at the point after its first;
        // the last point has none after it.
        int nextContour = 0, contour = 0;
        for (int i = 0; i < points; ++i) {
            // Looks only at the points that begin a contour.
            if (i != nextContour) continue;
            if (!(flags[size_t(i)] & 1)) {
                if (i + 1 >= points)
                    return fail("glyph %d ends with a contour of one point off the curve", index);
                // The on-curve point after an off-curve start serves as the starting point, so the
                // walk steps over it as well.
                if (flags[size_t(i) + 1] & 1) ++i;
            }
            // `contour` stays inside the list: its last entry sends `nextContour` to `points`,
            // where the loop ends.
            nextContour = 1 + g.u16(ends + uint64_t(contour) * 2);
            ++contour;
        }
        // Two extra per contour leave room for the points the rasteriser adds when it starts and
        // closes one. Four points in one contour count as 6.
        glyph.points = int64_t(points) + 2 * int64_t(contours);
        glyph.minX = glyph.maxX = glyph.minY = glyph.maxY = 0;
        for (int i = 0; i < points; ++i) include(glyph, xs[size_t(i)], ys[size_t(i)]);
        return true;
    }

    bool composite(int index, const Span& g) {
        Glyph& glyph = glyphs_[size_t(index)];
        glyph.composite = true;
        uint64_t at = 10;
        for (bool more = true; more;) {
            if (!g.has(at, 4)) return fail("glyph %d ends in its parts", index);
            const uint16_t flags = g.u16(at);
            // A part without a scale of its own keeps this identity matrix.
            Glyph::Part part{g.u16(at + 2), {1, 0, 0, 1, 0, 0}};
            at += 4;
            // Without bit 2 the two arguments are point numbers to match up, not an offset.
            if (!(flags & 2)) return fail("glyph %d places a part by its points, which is not drawn", index);
            // Bit 1 makes the offsets 16 bits wide; otherwise they are signed bytes, hence the
            // casts to `int8_t`.
            if (flags & 1) {
                if (!g.has(at, 4)) return fail("glyph %d ends in its parts", index);
                part.matrix[4] = g.s16(at);
                part.matrix[5] = g.s16(at + 2);
                at += 4;
            } else {
                if (!g.has(at, 2)) return fail("glyph %d ends in its parts", index);
                part.matrix[4] = int8_t(g.u8(at));
                part.matrix[5] = int8_t(g.u8(at + 1));
                at += 2;
            }
            // Number of scale values that follow: one for both axes, one per axis, or a full 2 x 2
            // matrix. The first matching bit wins.
            const int scales = (flags & 8) ? 1 : (flags & 64) ? 2 : (flags & 128) ? 4 : 0;
            if (!g.has(at, uint64_t(scales) * 2)) return fail("glyph %d ends in its parts", index);
            float* m = part.matrix;
            if (scales == 1) {
                // Scales are fixed-point numbers with 14 fraction bits: 16384 is 1.0, 8192 is 0.5.
                m[0] = m[3] = float(g.s16(at)) / 16384.0f;
            } else if (scales == 2) {
                m[0] = float(g.s16(at)) / 16384.0f;
                m[3] = float(g.s16(at + 2)) / 16384.0f;
            } else if (scales == 4) {
                for (int k = 0; k < 4; ++k) m[k] = float(g.s16(at + uint64_t(k) * 2)) / 16384.0f;
            }
            at += uint64_t(scales) * 2;
            glyph.parts.push_back(part);
            // Bit 32 announces another part. The loop ends on any input, because each part moves
            // `at` on by at least 6 bytes and `has` fails at the end of the glyph.
            more = flags & 32;
        }
        return true;
    }

    static void include(Glyph& glyph, int x, int y) {
        glyph.minX = std::min(glyph.minX, x);
        glyph.maxX = std::max(glyph.maxX, x);
        glyph.minY = std::min(glyph.minY, y);
        glyph.maxY = std::max(glyph.maxY, y);
    }

    /// A composite's points and box from its parts, placed as the rasteriser
    /// places them, whose coordinates must stay within 16 bits.
    bool expand(int index, int depth) {
        Glyph& glyph = glyphs_[size_t(index)];
        // Simple glyphs were completed in `simple`, and an expanded composite keeps its result, so
        // the parts of each glyph are walked once however often it is used.
        if (!glyph.composite || glyph.state == 2) return true;
        // Meeting a glyph whose expansion is still under way means the chain of parts has come
        // back to it.
        if (glyph.state == 1) return fail("glyph %d is a part of itself", index);
        // Bounds this function's own recursion; the test on `levels` below bounds the nesting as a
        // whole.
        if (depth > kDeepestComposite)
            return fail("glyph %d nests parts deeper than %d", index, kDeepestComposite);
        glyph.state = 1;
        glyph.points = 0;
        glyph.minX = glyph.maxX = glyph.minY = glyph.maxY = 0;
        for (const Glyph::Part& part : glyph.parts) {
            if (part.glyph >= glyphs_.size()) continue;  // drawn as nothing
            if (!expand(part.glyph, depth + 1)) return false;
            // Needed besides `depth`, because a part expanded earlier returns at once and hides
            // how deep it goes. A composite of simple glyphs has level 1; one that uses a part of
            // level 8 would reach 9 and is refused.
            glyph.levels = std::max(glyph.levels, glyphs_[part.glyph].levels + 1);
            if (glyph.levels > kDeepestComposite)
                return fail("glyph %d nests parts deeper than %d", index, kDeepestComposite);
            const Glyph& piece = glyphs_[part.glyph];
            if (piece.length == 0) continue;
            glyph.points += piece.points;
            // Tested after each part, since nested composites can multiply their points at every
            // level.
            if (glyph.points > kMostPoints)
                return fail("glyph %d comes to over %ld points", index, long(kMostPoints));
            const float* m = part.matrix;
            // The rasteriser multiplies by these lengths on top of the matrix, and the offset is
            // scaled too. With a scale of 0.5, x = 100 and an offset of 40, the result is 0.5 *
            // (50 + 40) = 45.
            const float sx = std::sqrt(m[0] * m[0] + m[1] * m[1]);
            const float sy = std::sqrt(m[2] * m[2] + m[3] * m[3]);
            // Bit 0 picks the x side and bit 1 the y side. The placement is linear, so the
            // extremes of the box land on its corners and the points between need no test.
            for (int corner = 0; corner < 4; ++corner) {
                const float x = float(corner & 1 ? piece.maxX : piece.minX);
                const float y = float(corner & 2 ? piece.maxY : piece.minY);
                const float px = sx * (m[0] * x + m[2] * y + m[4]);
                const float py = sy * (m[1] * x + m[3] * y + m[5]);
                // Negated so that a NaN fails too, and placed before the conversion to `int`. The
                // bounds fit its rounding towards zero: -32768.9 becomes -32768.
                if (!(px > -32769.0f && px < 32768.0f && py > -32769.0f && py < 32768.0f))
                    return fail("glyph %d places a part outside the coordinates", index);
                include(glyph, int(px), int(py));
            }
        }
        glyph.state = 2;
        return true;
    }

    /// The character map the rasteriser picks: the last Unicode one.
    bool characterMap() {
        const Span& cmap = *table("cmap");
        if (!cmap.has(0, 4)) return fail("table \"cmap\" is too short");
        const uint16_t count = cmap.u16(2);
        if (!cmap.has(4, uint64_t(count) * 8)) return fail("table \"cmap\" is too short");
        uint64_t chosen = 0;
        bool found = false;
        for (uint16_t i = 0; i < count; ++i) {
            const uint64_t record = 4 + uint64_t(i) * 8;
            const uint16_t platform = cmap.u16(record), encoding = cmap.u16(record + 2);
            if (platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10))) {
                // The loop goes on after a match, so a later record replaces an earlier one.
                chosen = cmap.u32(record + 4);
                found = true;
            }
        }
        if (!found) return fail("no Unicode character map");
        if (!cmap.has(chosen, 2)) return fail("its character map lies outside table \"cmap\"");
        const Span map = cmap.from(chosen);
        const uint16_t format = map.u16(0);
        switch (format) {
            case 0:
                // A stated length of 6 or less leaves no room for glyph entries after the 6-byte
                // header, so then only the length field itself has to be there.
                if (!map.has(0, 4) || (map.u16(2) > 6 && !map.has(0, map.u16(2))))
                    return fail("its character map runs past table \"cmap\"");
                return true;
            case 6:
                // A 10-byte header with the number of entries at 8, then two bytes per entry.
                if (!map.has(0, 10) || !map.has(10, uint64_t(map.u16(8)) * 2))
                    return fail("its character map runs past table \"cmap\"");
                return true;
            case 4:
                return segments(map);
            case 12:
            case 13:
                // Groups of 12 bytes after a 16-byte header. The product is taken in 64 bits
                // because 400,000,000 groups would already overflow 32.
                if (!map.has(0, 16) || !map.has(16, uint64_t(map.u32(12)) * 12))
                    return fail("its character map runs past table \"cmap\"");
                return true;
            default:
                return fail("a character map of format %d, which is not read", format);
        }
    }

    /// A map of segments: the search steps its header gives stay among the
    /// segments, and each segment's glyph list inside the table.
    bool segments(const Span& map) {
        if (!map.has(0, 14)) return fail("its character map runs past table \"cmap\"");
        // The header stores twice the number of segments; the search values below are halved for
        // the same reason.
        const uint64_t count = map.u16(6) >> 1;
        // A 14-byte header, 2 bytes of padding and four arrays of two bytes per segment.
        if (count == 0 || !map.has(0, 16 + count * 8))
            return fail("its character map runs past table \"cmap\"");
        uint64_t range = map.u16(8) >> 1;
        const uint64_t steps = map.u16(10), shift = map.u16(12) >> 1;
        uint64_t furthest = shift;
        // Adds up the worst case, in which every step of the binary search moves forward. With 5
        // segments, a range of 4, 2 steps and a shift of 1 this is 1 + 2 + 1 = 4, the last
        // segment.
        for (uint64_t k = 0; k < steps && range > 1; ++k) furthest += (range >>= 1);
        if (shift >= count || furthest >= count)
            return fail("its character map's search runs past its segments");
        const uint64_t starts = 16 + count * 2, offsets = 16 + count * 6;
        for (uint64_t i = 0; i < count; ++i) {
            const uint16_t last = map.u16(14 + i * 2), first = map.u16(starts + i * 2);
            const uint16_t offset = map.u16(offsets + i * 2);
            // An offset of 0 means that glyphs are computed from the code point without a list,
            // and a segment whose first exceeds its last covers nothing.
            if (offset == 0 || first > last) continue;
            // The offset counts from its own place in the offsets array. A segment from 65 to 90
            // needs 26 entries, or 52 bytes.
            if (!map.has(offsets + i * 2 + offset, (uint64_t(last - first) + 1) * 2))
                return fail("its character map's segment %d runs past table \"cmap\"", int(i));
        }
        return true;
    }

    /// Kerning as the rasteriser reads it: the positioning table when there is
    /// one, else the first kerning table.
    bool kerning() {
        // Once this table exists "kern" is not looked at, even if this one turns out to hold no
        // pairs.
        if (const Span* gpos = table("GPOS")) return positioning(*gpos);
        const Span* kern = table("kern");
        if (!kern) return true;
        if (!kern->has(0, 4)) return fail("table \"kern\" is too short");
        if (kern->u16(2) < 1) return true;
        if (!kern->has(0, 12)) return fail("table \"kern\" is too short");
        // Any other value here marks a subtable that the rasteriser passes over, so its contents
        // need no check.
        if (kern->u16(8) != 1) return true;
        // The pairs start at byte 18 and take 6 bytes each: two glyphs and a value.
        if (!kern->has(18, uint64_t(kern->u16(10)) * 6)) return fail("table \"kern\" is too short");
        return true;
    }

    bool positioning(const Span& gpos) {
        if (!gpos.has(0, 10)) return fail("table \"GPOS\" is too short");
        if (gpos.u16(0) != 1 || gpos.u16(2) != 0) return true;  // a version that is not read
        const uint64_t list = gpos.u16(8);
        if (!gpos.has(list, 2) || !gpos.has(list + 2, uint64_t(gpos.u16(list)) * 2))
            return fail("table \"GPOS\": its lookups lie outside it");
        int64_t visited = 0;
        std::set<uint64_t> checked;
        for (uint64_t i = 0; i < gpos.u16(list); ++i) {
            // Each level's offsets count from the start of its parent: lookups from the list,
            // subtables from their lookup.
            const uint64_t lookup = list + gpos.u16(list + 2 + i * 2);
            if (!gpos.has(lookup, 6)) return fail("table \"GPOS\": lookup %d lies outside it", int(i));
            // Type 2 adjusts pairs of letters; other types are not read for kerning.
            if (gpos.u16(lookup) != 2) continue;
            const uint16_t count = gpos.u16(lookup + 4);
            if (!gpos.has(lookup + 6, uint64_t(count) * 2))
                return fail("table \"GPOS\": lookup %d lies outside it", int(i));
            // Counts subtables that several lookups share each time, because drawing visits them
            // each time.
            visited += count;
            if (visited > kMostKerningSubtables)
                return fail("table \"GPOS\": over %ld kerning subtables", long(kMostKerningSubtables));
            for (uint64_t k = 0; k < count; ++k) {
                const uint64_t at = lookup + gpos.u16(lookup + 6 + k * 2);
                // A subtable reached again through another lookup is checked only once.
                if (checked.insert(at).second && !pairs(gpos, at)) return false;
            }
        }
        return true;
    }

    /// One subtable of letter pairs: every coverage index the rasteriser can
    /// find leads to bytes inside the table.
    bool pairs(const Span& gpos, uint64_t table) {
        if (!gpos.has(table, 4)) return fail("table \"GPOS\": a subtable lies outside it");
        const uint64_t coverage = table + gpos.u16(table + 2);
        int64_t highest = -1;  // the highest coverage index
        if (!gpos.has(coverage, 4)) return fail("table \"GPOS\": a coverage lies outside it");
        const uint16_t kind = gpos.u16(coverage), count = gpos.u16(coverage + 2);
        if (kind == 1) {
            if (!gpos.has(coverage + 4, uint64_t(count) * 2))
                return fail("table \"GPOS\": a coverage lies outside it");
            // In a plain list the index is the position, so an empty list leaves -1.
            highest = int64_t(count) - 1;
        } else if (kind == 2) {
            if (!gpos.has(coverage + 4, uint64_t(count) * 6))
                return fail("table \"GPOS\": a coverage lies outside it");
            for (uint64_t r = 0; r < count; ++r) {
                const uint64_t range = coverage + 4 + r * 6;
                const uint16_t first = gpos.u16(range), last = gpos.u16(range + 2);
                // A range counts up from its own start index: glyphs 10 to 14 starting at 3 reach
                // index 7.
                if (first <= last) highest = std::max(highest, int64_t(gpos.u16(range + 4)) + (last - first));
            }
        }
        if (highest < 0) return true;  // no letter is covered
        if (!gpos.has(table, 8)) return fail("table \"GPOS\": a subtable lies outside it");
        const uint16_t format = gpos.u16(table);
        // The one layout that is read has a single horizontal advance for the first letter and
        // nothing for the second.
        if (gpos.u16(table + 4) != 4 || gpos.u16(table + 6) != 0) return true;  // values that are not read
        if (format == 1) {
            if (!gpos.has(table + 8, 2)) return fail("table \"GPOS\": a subtable lies outside it");
            const uint16_t sets = gpos.u16(table + 8);
            // Sized by the coverage and not by `sets`, because the rasteriser fetches the offset
            // by coverage index before it compares that index with the number of sets.
            if (!gpos.has(table + 10, uint64_t(highest + 1) * 2))
                return fail("table \"GPOS\": a pair set lies outside it");
            // `entries_` keeps adding up over all subtables, so many middling ones reach the limit
            // just as one huge one does.
            if ((entries_ += highest + 1) > kMostKerningEntries)
                return fail("table \"GPOS\" is too large to check");
            for (int64_t c = 0; c <= highest; ++c) {
                const uint64_t set = table + gpos.u16(table + 10 + uint64_t(c) * 2);
                // The count at the start of a set must always fit. Its pairs, 4 bytes each, matter
                // only for an index below `sets`, since others are turned away before the pairs
                // are searched.
                if (!gpos.has(set, 2) || (c < sets && !gpos.has(set + 2, uint64_t(gpos.u16(set)) * 4)))
                    return fail("table \"GPOS\": a pair set lies outside it");
            }
            return true;
        }
        if (format == 2) {
            if (!gpos.has(table, 16)) return fail("table \"GPOS\": a subtable lies outside it");
            // One class list for the first letter and one for the second.
            for (const uint64_t offset : {gpos.u16(table + 8), gpos.u16(table + 10)}) {
                const uint64_t classes = table + offset;
                if (!gpos.has(classes, 2)) return fail("table \"GPOS\": a class list lies outside it");
                const uint16_t classKind = gpos.u16(classes);
                // Kind 1 holds a class for each glyph in a row (2 bytes), kind 2 holds ranges (6
                // bytes). Other kinds pass because nothing more of them is read.
                const bool fits =
                    classKind == 1
                        ? gpos.has(classes, 6) && gpos.has(classes + 6, uint64_t(gpos.u16(classes + 4)) * 2)
                    : classKind == 2
                        ? gpos.has(classes, 4) && gpos.has(classes + 4, uint64_t(gpos.u16(classes + 2)) * 6)
                        : true;
                if (!fits) return fail("table \"GPOS\": a class list lies outside it");
            }
            // One two-byte value for each combination of classes: 100 by 50 classes take 10,000
            // bytes.
            const uint64_t cells = uint64_t(gpos.u16(table + 12)) * gpos.u16(table + 14);
            if (!gpos.has(table + 16, cells * 2))
                return fail("table \"GPOS\": a class table lies outside it");
        }
        return true;
    }

    Span file_;
    // Holds at most one span per name, taken from the first matching directory entry.
    std::vector<std::pair<uint32_t, Span>> tables_;
    std::vector<Glyph> glyphs_;
    int em_ = 0;
    bool longOffsets_ = false;
    int64_t entries_ = 0;
    // The text of the latest `fail`; `run` hands it out only when a stage has failed.
    std::string fault_;
};

}  // namespace

FontCheck checkFontFile(const std::string& bytes) {
    // The checker lives for this call alone, so its spans into `bytes` do not outlast the string.
    return Checker(bytes).run();
}

}  // namespace engine

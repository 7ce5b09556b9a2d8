// Fonts checked before the rasteriser reads them: the shipped font and the
// small fixtures pass and draw with their kerning; each damage is refused with
// its fault, in one line naming the file, and text set in a refused font is
// drawn in the engine's font.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "UiTestSupport.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/ui/Font.h"
#include "engine/ui/FontCheck.h"
#include "engine/ui/TextLabel.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

// Opened as binary so that no byte is translated on the way in. A file that cannot be opened comes
// back as an empty string, without an error here.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::string fixture(const std::string& name) {
    return readFile(std::string(ZOPPEL_TEST_DIR) + "/fixtures/fonts/" + name);
}

// Font files store numbers with the high byte first. The casts to uint8_t matter where char is
// signed: a byte such as 0xff would otherwise widen to a negative number. There is no range check,
// so `at` must lie inside the font.
unsigned get16(const std::string& font, size_t at) {
    return unsigned(uint8_t(font[at])) << 8 | uint8_t(font[at + 1]);
}
uint32_t get32(const std::string& font, size_t at) {
    return uint32_t(get16(font, at)) << 16 | get16(font, at + 2);
}
// Keeps the low 16 bits of `value`, high byte first, and leaves the font's length as it was: 800
// becomes the bytes 0x03 and 0x20.
void put16(std::string& font, size_t at, int value) {
    font[at] = char((value >> 8) & 0xff);
    font[at + 1] = char(value & 0xff);
}
/// Where the table `name` starts.
size_t tableAt(const std::string& font, const char* name) {
    // The number of tables stands at byte 4, and the directory follows the 12-byte header in
    // entries of 16 bytes: tag, checksum, offset, length. The offset is therefore 8 bytes into an
    // entry and counts from the start of the file.
    for (unsigned i = 0; i < get16(font, 4); ++i) {
        const size_t entry = 12 + size_t(i) * 16;
        if (font.compare(entry, 4, name) == 0) return get32(font, entry + 8);
    }
    // This marks the test as failed but does not stop it, so callers carry on with offset 0.
    ADD_FAILURE() << "no table " << name;
    return 0;
}

/// Where glyph `index` starts.
size_t glyphAt(const std::string& font, int index) {
    // The format field of "head" says how "loca" stores offsets: 1 means four bytes each,
    // otherwise two bytes holding half the offset. A short entry of 50 thus means byte 100 of
    // "glyf".
    const bool longOffsets = get16(font, tableAt(font, "head") + 50) == 1;
    const size_t loca = tableAt(font, "loca");
    const size_t offset =
        longOffsets ? get32(font, loca + size_t(index) * 4) : get16(font, loca + size_t(index) * 2) * 2u;
    return tableAt(font, "glyf") + offset;
}

// The fixtures' glyphs (tests/fixtures/fonts/make_fonts.py).
constexpr int kA = 2, kO = 4, kRingA = 6;

/// The first table of letter pairs by list in small-gpos.ttf: lookup 0's subtable.
size_t pairsByList(const std::string& font) {
    // Each offset in GPOS counts from the start of the structure that holds it, so the bases are
    // added up step by step: the table, its lookup list, the first lookup, then that lookup's
    // first subtable.
    const size_t gpos = tableAt(font, "GPOS");
    const size_t list = gpos + get16(font, gpos + 8);
    const size_t lookup = list + get16(font, list + 2);
    return lookup + get16(font, lookup + 6);
}
size_t pairsByClass(const std::string& font) {
    const size_t gpos = tableAt(font, "GPOS");
    const size_t list = gpos + get16(font, gpos + 8);
    // The same walk as in pairsByList(), but from the second offset in the list, which stands at
    // byte 4 after the count and the first offset.
    const size_t lookup = list + get16(font, list + 4);
    return lookup + get16(font, lookup + 6);
}
size_t characterMap(const std::string& font) {
    const size_t cmap = tableAt(font, "cmap");
    // Follows the first encoding record: four bytes of table header, then four of platform and
    // encoding, put its offset at byte 8. That offset counts from the start of "cmap".
    return cmap + get32(font, cmap + 8);
}

class FontFileTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // Cleared before and after each test, so that no font, and no refusal, remembered from
        // another test decides the result here.
        Font::clearCache();
    }
    void TearDown() override {
        Font::clearCache();
        UiTest::TearDown();
    }
    std::string put(const std::string& name, const std::string& bytes) const {
        return dir_.write(name, bytes);
    }

    test::TempDir dir_;
};

}  // namespace

TEST(FontCheck, TheShippedFontAndTheFixturesPass) {
    for (const std::string& path : {std::string(ZOPPEL_ASSET_ROOT) + "/res/" + Font::DEFAULT,
                                    std::string(ZOPPEL_TEST_DIR) + "/fixtures/fonts/small-kern.ttf",
                                    std::string(ZOPPEL_TEST_DIR) + "/fixtures/fonts/small-gpos.ttf"}) {
        const FontCheck check = checkFontFile(readFile(path));
        EXPECT_EQ(check.fault, "") << path;
        // The small fixtures hold glyphs 0 to 6, so the count must be at least 7.
        EXPECT_GT(check.glyphs, 6) << path;
    }
}

TEST_F(FontFileTest, TheFixturesDrawTheirLettersWithTheirKerning) {
    // Advances of 520 units to an em of 1000 letters high: A and V kern by
    // 80 units in both fixtures, "o" before "A" by 30 by class in the second.
    struct Case {
        const char* file;
        const char* text;
        int units;
    };
    // Two advances make 1040 units. "AV" loses 80 in both fonts and comes to 960; "oA" stays at
    // 1040 in the first font, which has no pair for it, and comes to 1010 in the second.
    const Case cases[] = {
        {"small-kern.ttf", "AV", 520 * 2 - 80},
        {"small-kern.ttf", "oA", 520 * 2},
        {"small-gpos.ttf", "AV", 520 * 2 - 80},
        {"small-gpos.ttf", "oA", 520 * 2 - 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.text);
        Font* font = Font::named(put(c.file, fixture(c.file)));
        ASSERT_NE(font, nullptr);
        // Set at a size of 1000 with an em of 1000 units, one unit is one pixel, so widths compare
        // directly with the units in the table.
        EXPECT_NEAR(font->lineWidth(c.text, 1000), c.units, 0.5);
    }
    // The composite letter draws both its parts: the ring above the top of the A.
    Font* font = Font::named(put("small-kern.ttf", fixture("small-kern.ttf")));
    TextStyle style;
    style.size = 100;
    // The two bytes are the UTF-8 form of A with a ring above (U+00C5), the fixtures' composite
    // glyph.
    const RefPtr<Bitmap> ringed = font->render("\xc3\x85", style), plain = font->render("A", style);
    ASSERT_TRUE(ringed && plain);
    // Counts the rows with at least one pixel of non-zero alpha, the top eight bits. The break
    // makes each row count once.
    const auto inkRows = [](const Bitmap& b) {
        int rows = 0;
        for (int y = 0; y < b.height(); ++y) {
            for (int x = 0; x < b.width(); ++x) {
                if (b.pixels()[size_t(y) * size_t(b.width()) + size_t(x)] >> 24) {
                    ++rows;
                    break;
                }
            }
        }
        return rows;
    };
    // If the ring were dropped, both letters would have the same rows of ink. More than ten extra
    // rows at size 100 shows that it was drawn, and drawn above the A.
    EXPECT_GT(inkRows(*ringed), inkRows(*plain) + 10);
}

TEST(FontCheck, DamagedFontsAreRefusedWithTheirFault) {
    // Each case spoils one place in a sound font, so the fault reported can be put down to that
    // change. The two fixtures with an empty `damage` are already at fault as they stand.
    struct Case {
        const char* what;
        const char* file;
        // Works on the font in place. Offsets are looked up while the font is still whole, because
        // the helpers read the very tables that get spoiled.
        std::function<void(std::string&)> damage;
        // Part of the expected message, enough to tell this fault from the others.
        const char* fault;
    };
    // The offsets follow the TrueType layout. A glyph's header takes 10 bytes, so in a composite
    // the first part's flags are at 10 and its glyph number at 12. The flags 0x0021 leave out bit
    // 0x0002, so the part is placed by points instead of distances. In the character map, 16 + 6 *
    // 6 skips the header, the padding and three arrays of six two-byte entries, and 2 * 2 then
    // reaches the range offset of segment 2.
    const Case cases[] = {
        {"cut short", "small-kern.ttf", [](std::string& f) { f.resize(300); },
         "runs past the end of the file"},
        {"a collection", "small-kern.ttf", [](std::string& f) { f.replace(0, 4, "ttcf"); }, "a collection"},
        {"PostScript outlines", "small-kern.ttf", [](std::string& f) { f.replace(0, 4, "OTTO"); },
         "PostScript"},
        {"letters of no height (two bytes of hhea)", "small-kern.ttf",
         [](std::string& f) { put16(f, tableAt(f, "hhea") + 6, 800); }, "letters 0 units high"},
        {"no horizontal metrics", "small-kern.ttf",
         [](std::string& f) { put16(f, tableAt(f, "hhea") + 34, 0); }, "0 horizontal metrics for 7 glyphs"},
        {"more horizontal metrics than the table holds", "small-kern.ttf",
         [](std::string& f) { put16(f, tableAt(f, "hhea") + 34, 7); }, "table \"hmtx\" is too short"},
        {"an advance of thirty ems", "small-kern.ttf",
         [](std::string& f) { put16(f, tableAt(f, "hmtx"), 30000); }, "glyph 0 advances 30000 units"},
        {"no glyphs", "small-kern.ttf", [](std::string& f) { put16(f, tableAt(f, "maxp") + 4, 0); },
         "no glyphs"},
        {"an em of one unit", "small-kern.ttf", [](std::string& f) { put16(f, tableAt(f, "head") + 18, 1); },
         "1 units to the em"},
        {"glyph offsets past their table", "small-kern.ttf",
         [](std::string& f) { put16(f, tableAt(f, "loca") + 7 * 2, 0x7fff); },
         "glyph 6 lies outside table \"glyf\""},
        {"a glyph's instructions past its end", "small-kern.ttf",
         [](std::string& f) { put16(f, glyphAt(f, kA) + 12, 5000); }, "glyph 2 ends in its flags"},
        {"a last contour of one point off the curve", "small-kern.ttf",
         [](std::string& f) { put16(f, glyphAt(f, kO) + 12, 4); },
         "glyph 4 ends with a contour of one point"},
        {"a box thirty ems wide", "small-kern.ttf",
         [](std::string& f) { put16(f, glyphAt(f, kA) + 6, 30000); },
         "glyph 2 has a box of 30000 x 800 units"},
        {"a composite that is a part of itself", "small-kern.ttf",
         [](std::string& f) { put16(f, glyphAt(f, kRingA) + 12, kRingA); }, "glyph 6 is a part of itself"},
        {"a part placed by its points", "small-kern.ttf",
         [](std::string& f) { put16(f, glyphAt(f, kRingA) + 10, 0x0021); },
         "glyph 6 places a part by its points"},
        {"composites nested nine deep", "deep.ttf", [](std::string&) {}, "nests parts deeper than 8"},
        {"composites of over 65536 points", "many-points.ttf", [](std::string&) {},
         "comes to over 65536 points"},
        {"no Unicode character map", "small-kern.ttf",
         [](std::string& f) { put16(f, tableAt(f, "cmap") + 4, 1); }, "no Unicode character map"},
        {"a character map the rasteriser cannot read", "small-kern.ttf",
         [](std::string& f) { put16(f, characterMap(f), 2); }, "a character map of format 2"},
        {"a search past the segments", "small-kern.ttf",
         [](std::string& f) { put16(f, characterMap(f) + 12, 40); }, "search runs past its segments"},
        {"a segment's glyph list past the table", "small-kern.ttf",
         [](std::string& f) { put16(f, characterMap(f) + 16 + 6 * 6 + 2 * 2, 0x7000); },
         "segment 2 runs past"},
        {"more letter pairs than the kerning table holds", "small-kern.ttf",
         [](std::string& f) { put16(f, tableAt(f, "kern") + 10, 1000); }, "table \"kern\" is too short"},
        {"a pair set past the table", "small-gpos.ttf",
         [](std::string& f) { put16(f, pairsByList(f) + 10, 0xfff0); }, "a pair set lies outside it"},
        {"a coverage index past the pair sets' offsets", "small-gpos.ttf",
         [](std::string& f) {
             const size_t table = pairsByList(f);
             // The pair table holds the offset of its coverage at byte 2, and the coverage holds
             // its count at byte 2 in turn. A count of 2000 makes its list run far past the end of
             // the table.
             put16(f, table + get16(f, table + 2) + 2, 2000);
         },
         "a coverage lies outside it"},
        {"a class table past the table", "small-gpos.ttf",
         [](std::string& f) { put16(f, pairsByClass(f) + 12, 300); }, "a class table lies outside it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each case, so that damages do not add up.
        std::string font = fixture(c.file);
        c.damage(font);
        // Looks for the text anywhere in the fault. A font that passes has an empty fault, in
        // which nothing is found, so it fails here as well.
        EXPECT_NE(checkFontFile(font).fault.find(c.fault), std::string::npos) << checkFontFile(font).fault;
    }
}

TEST_F(FontFileTest, TextInARefusedFontIsDrawnInTheEnginesFontAfterOneLine) {
    std::string damaged = fixture("small-kern.ttf");
    // Sets the descent to 800, the same as the ascent, which leaves letters of 800 - 800 = 0
    // units.
    put16(damaged, tableAt(damaged, "hhea") + 6, 800);
    const std::string path = put("damaged.ttf", damaged);
    // Capturing starts before the first setFont(), since the refusal is logged as the labels take
    // up the font.
    LogCapture logs;
    TextLabel* a = TextLabel::create("Hello", 30);
    a->setFont(path);
    // The second label asks for the same path again, and the refusal must be remembered rather
    // than logged a second time.
    TextLabel* b = TextLabel::create("Hello", 30);
    b->setFont(path);
    ASSERT_EQ(logs.lines().size(), 1u) << "one line for the font, however many labels use it";
    EXPECT_EQ(
        logs.lines()[0],
        "font \"" + path + "\" refused: letters 0 units high (ascent 800, descent 800) for an em of 1000");
    // A label that was never given a font has the size of the engine's font, so equal sizes show
    // that the text fell back to it.
    EXPECT_EQ(a->contentSize(), TextLabel::create("Hello", 30)->contentSize());
    uitest::RecordingCanvas canvas;
    canvas.draw(b);
    EXPECT_EQ(canvas.calls.size(), 1u);
}

TEST_F(FontFileTest, TextIsNotDrawnAtAllWhenTheEnginesFontIsRefusedToo) {
    std::string damaged = fixture("small-kern.ttf");
    damaged.resize(300);
    // Stored under the default font's own name, so that a search which reaches this directory
    // finds the damaged copy.
    put(Font::DEFAULT, damaged);
    // Placed at the front so that the damaged file is found before the shipped one.
    Files::instance().addSearchPathFront(dir_.path());
    LogCapture logs;
    TextLabel* label = TextLabel::create("Hello", 30);
    // The missing font sends the label to the engine's font, which is refused in turn. With
    // nothing left to fall back on, the label has no size and draws nothing, but both failures are
    // logged.
    label->setFont("fonts/none.ttf");
    EXPECT_EQ(label->contentSize(), Size());
    uitest::RecordingCanvas canvas;
    canvas.draw(label);
    EXPECT_TRUE(canvas.calls.empty());
    EXPECT_TRUE(logs.contains("font \"fonts/none.ttf\" not found"));
    // The message is matched only up to the table's name, so the test does not depend on which
    // table the cut at 300 bytes is found in first.
    EXPECT_TRUE(
        logs.contains(std::string("font \"") + Font::DEFAULT + "\" refused: table \""));
}

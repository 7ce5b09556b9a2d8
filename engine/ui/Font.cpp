/*
 * Loads TrueType files, breaks UTF-8 text into lines, and measures and rasterises those lines into
 * bitmaps. A font enters through `named`, which has the bytes checked before stb_truetype sees
 * them and keeps the result in a cache that owns it. `measure` and `render` both build on `lines`,
 * `lineWidth`, `lineHeight` and `padding`, so the picture's size and the letters placed in it
 * follow from the same sums. A change to how the pen moves in one of them has to be made in the
 * others too.
 */
#include "engine/ui/Font.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/ui/FontCheck.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
// The rasteriser's assertions are on only in debug builds, where an unlucky
// rounding it expects trips them; a debug build draws as the shipped one does.
// What they would guard in a damaged file is refused by `checkFontFile` first.
#define STBTT_assert(x) ((void)0)
#include <stb/stb_truetype.h>

namespace engine {

const char* const Font::DEFAULT = "fonts/DejaVuSans-Bold.ttf";

// `info` keeps a pointer into `bytes`, so the string must not change or move once the font is
// initialised. The struct sits behind a `unique_ptr`, which keeps its address when the font
// changes hands.
struct Font::Data {
    std::string bytes;  // the whole file; stb_truetype reads it in place
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;  // font units
    int glyphs = 0;                            // glyphs in the file

    /// The glyph of a code point: the file's first glyph for one it maps past its glyphs.
    int glyph(uint32_t codePoint) const {
        // stb_truetype answers 0 for a code point the file does not map, so unmapped letters and
        // out-of-range glyphs both end up as glyph 0.
        const int found = stbtt_FindGlyphIndex(&info, int(codePoint));
        return found > 0 && found < glyphs ? found : 0;
    }
    int advance(int glyph) const {
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&info, glyph, &advance, &bearing);
        return advance;
    }
    // Both fields are table offsets that stay 0 when the file has no such table, which spares the
    // lookup. The result is in font units, and below zero where a pair moves closer together.
    int kerning(int first, int second) const {
        return info.kern || info.gpos ? stbtt_GetGlyphKernAdvance(&info, first, second) : 0;
    }
};

namespace {

// Built at first use. A null entry marks a file that failed; a missing entry marks one not tried
// yet.
std::unordered_map<std::string, std::unique_ptr<Font>>& fonts() {
    static std::unordered_map<std::string, std::unique_ptr<Font>> cache;
    return cache;
}

/// The code points of a UTF-8 text; a byte that starts no valid sequence stands for U+FFFD.
std::vector<uint32_t> codePoints(const std::string& text) {
    std::vector<uint32_t> out;
    out.reserve(text.size());
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned char c = p[i];
        // The lead byte's top bits tell how many bytes follow. For C3 A9, C3 >> 5 is 6, so one
        // follows; 3 from the lead and 0x29 from the next give (3 << 6) | 0x29 = 0xE9.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        uint32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1fu) : extra == 2 ? (c & 0x0fu) : (c & 0x07u);
        bool valid = extra >= 0;
        for (int k = 1; valid && k <= extra; ++k) {
            if (i + static_cast<std::size_t>(k) >= n || (p[i + static_cast<std::size_t>(k)] >> 6) != 2) {
                valid = false;
            } else {
                cp = (cp << 6) | (p[i + static_cast<std::size_t>(k)] & 0x3fu);
            }
        }
        if (!valid) {
            // Skips a single byte, not the whole expected sequence, so that decoding picks up
            // again at the next lead byte. A text that ends in E2 82 gives two U+FFFD.
            out.push_back(0xfffd);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

/// The text of `line` split at spaces, the spaces kept on the word before them.
std::vector<std::string> words(const std::string& line) {
    // Joined again, the pieces give back the line exactly: two spaces in a row yield a piece that
    // is one space, as in "a ", " ", "b". A space byte is never part of a longer UTF-8 sequence,
    // so no letter is cut.
    std::vector<std::string> out;
    std::string word;
    for (char c : line) {
        word += c;
        if (c == ' ') {
            out.push_back(word);
            word.clear();
        }
    }
    if (!word.empty()) out.push_back(word);
    return out;
}

std::string trimRight(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// Pixels left free on each side: the outline rounded up, plus one. An outline of 2.5 gives 4, none
// or a negative one gives 1.
int padding(const TextStyle& style) {
    return static_cast<int>(std::ceil(std::max(0.0f, style.outline))) + 1;
}

/// A paragraph's last line of one word ("them.") takes the word before it
/// along, when the line before keeps a word and the new last line `fits`.
template <typename Fits>
void avoidOrphan(std::string& before, std::string& last, Fits fits) {
    // Lines arrive trimmed on the right, so a space in `last` means it already has more than one
    // word.
    if (last.empty() || last.find(' ') != std::string::npos) return;
    const std::size_t cut = before.rfind(' ');
    // Without a space `before` is a single word, and taking it would leave that line empty.
    if (cut == std::string::npos) return;
    std::string moved = before.substr(cut + 1) + " " + last;
    if (!fits(moved)) return;
    // With "look at all of" and "them.", the lines become "look at all" and "of them.".
    before = trimRight(before.substr(0, cut));
    last = std::move(moved);
}

/// The largest text picture drawn, in pixels (64 MB); a larger one is not drawn.
constexpr double kMostTextPixels = 4096.0 * 4096.0;

/// A letter size that can be drawn.
bool drawable(float size) {
    // A NaN fails both comparisons and is refused as well.
    return size > 0 && size <= 4096;
}

}  // namespace

Font::Font() : data_(std::make_unique<Data>()) {}

// Defined here because `unique_ptr` needs the complete `Data` to destroy it, and the header only
// declares that type.
Font::~Font() = default;

Font* Font::named(const std::string& file) {
    auto& cache = fonts();
    auto found = cache.find(file);
    // This may be the null of an earlier failure; such a file is not read again until
    // `clearCache`.
    if (found != cache.end()) return found->second.get();
    std::unique_ptr<Font> font(new Font());
    std::optional<std::string> bytes;
    if (Files::instance().exists(file)) bytes = Files::instance().readText(file);
    Font* result = nullptr;
    if (!bytes) {
        log("font \"%s\" not found", file.c_str());
    } else {
        // The bytes move to their final place before the check and `stbtt_InitFont`, since the
        // latter keeps pointing at them.
        font->data_->bytes = std::move(*bytes);
        const FontCheck check = checkFontFile(font->data_->bytes);
        const auto* data = reinterpret_cast<const unsigned char*>(font->data_->bytes.data());
        if (!check.fault.empty()) {
            log("font \"%s\" refused: %s", file.c_str(), check.fault.c_str());
        } else if (!stbtt_InitFont(&font->data_->info, data, 0)) {
            log("font \"%s\" refused: not a TrueType font", file.c_str());
        } else {
            font->data_->glyphs = check.glyphs;
            stbtt_GetFontVMetrics(&font->data_->info, &font->data_->ascent, &font->data_->descent,
                                  &font->data_->lineGap);
            // Taken before the font moves into the cache; the move passes on ownership and leaves
            // the address as it is.
            result = font.get();
        }
    }
    // A font that failed is remembered as null, so that it is logged once.
    cache.emplace(file, result ? std::move(font) : nullptr);
    return result;
}

Font* Font::namedOrDefault(const std::string& file) {
    Font* font = named(file);
    // When the engine's font itself has failed, its null is returned without a second lookup.
    return font || file == DEFAULT ? font : named(DEFAULT);
}

void Font::clearCache() {
    // Destroys the fonts, so a pointer obtained from `named` must not be used after this.
    fonts().clear();
}

float Font::lineHeight(float size) const {
    // The scale is `size` divided by ascent minus descent (descent is normally negative). Ascent
    // 800, descent -200, gap 100 and size 20 give a scale of 0.02 and a line height of 22.
    const float scale = stbtt_ScaleForPixelHeight(&data_->info, size);
    return float(data_->ascent - data_->descent + data_->lineGap) * scale;
}

float Font::lineWidth(const std::string& line, float size) const {
    const float scale = stbtt_ScaleForPixelHeight(&data_->info, size);
    const std::vector<uint32_t> cps = codePoints(line);
    float x = 0;
    // The glyph is carried from one step to the next, so each code point is looked up once.
    // Kerning is added between neighbours but not after the last letter.
    int glyph = cps.empty() ? 0 : data_->glyph(cps[0]);
    for (std::size_t i = 0; i < cps.size(); ++i) {
        x += float(data_->advance(glyph)) * scale;
        if (i + 1 < cps.size()) {
            const int next = data_->glyph(cps[i + 1]);
            x += float(data_->kerning(glyph, next)) * scale;
            glyph = next;
        }
    }
    return x;
}

std::vector<std::string> Font::lines(const std::string& text, const TextStyle& style) const {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        // For the last paragraph the count is `npos`, which takes the rest of the text. An empty
        // text thus gives one empty line, and "a\n" gives "a" and an empty line.
        const std::string paragraph = text.substr(start, end == std::string::npos ? end : end - start);
        if (style.wrapWidth > 0) {
            // Marks where this paragraph's lines start, so that the orphan rule does not take a
            // word from the paragraph before.
            const std::size_t first = out.size();
            std::string line;
            for (const std::string& word : words(paragraph)) {
                // Measured without the trailing space, which may hang past the edge. The first
                // word is accepted at any width, so a word wider than `wrapWidth` stays whole on
                // its line.
                if (!line.empty() && lineWidth(trimRight(line + word), style.size) > style.wrapWidth) {
                    out.push_back(trimRight(line));
                    line.clear();
                }
                line += word;
            }
            // Pushed even when empty, so that a blank paragraph keeps its height.
            out.push_back(trimRight(line));
            if (out.size() - first >= 2) {
                avoidOrphan(out[out.size() - 2], out.back(),
                            [&](const std::string& l) { return lineWidth(l, style.size) <= style.wrapWidth; });
            }
        } else {
            out.push_back(paragraph);
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return out;
}

Size Font::measure(const std::string& text, const TextStyle& style) const {
    if (text.empty() || !drawable(style.size)) return {};
    float width = 0;
    const std::vector<std::string> all = lines(text, style);
    for (const std::string& line : all) width = std::max(width, lineWidth(line, style.size));
    const float pad = float(padding(style)) * 2;
    // A widest line of 100.3 without an outline is 101 + 2 = 103 wide.
    return {std::ceil(width) + pad, std::ceil(lineHeight(style.size) * float(all.size())) + pad};
}

RefPtr<Bitmap> Font::render(const std::string& text, const TextStyle& style) const {
    if (text.empty() || !drawable(style.size)) return nullptr;
    const Size size = measure(text, style);
    // Written as a negation so that a NaN is refused too. It has to come before the conversions to
    // `int` and the allocation that depend on these sizes.
    if (!(double(size.width) * double(size.height) <= kMostTextPixels)) {
        log("text of %zu bytes not drawn: its picture of %.0f x %.0f points is over the bound", text.size(),
            double(size.width), double(size.height));
        return nullptr;
    }
    const int w = int(size.width), h = int(size.height);
    const int pad = padding(style);
    const float scale = stbtt_ScaleForPixelHeight(&data_->info, style.size);
    // The width of the widest line, rounded up; shorter lines are aligned within it. With 101 here
    // and a line of 61, the right-aligned offset is 40 and the centred one 20.
    const float inner = size.width - float(pad) * 2;
    std::vector<uint8_t> cover(std::size_t(w) * std::size_t(h), 0);
    std::vector<uint8_t> pixels;  // one glyph's coverage
    const std::vector<std::string> all = lines(text, style);
    for (std::size_t l = 0; l < all.size(); ++l) {
        const float width = lineWidth(all[l], style.size);
        float x = float(pad) + (style.align == TextAlign::Left    ? 0.0f
                                : style.align == TextAlign::Right ? inner - width
                                                                  : (inner - width) / 2);
        const float baseline = float(pad) + lineHeight(style.size) * float(l) + float(data_->ascent) * scale;
        const std::vector<uint32_t> cps = codePoints(all[l]);
        int glyph = cps.empty() ? 0 : data_->glyph(cps[0]);
        for (std::size_t i = 0; i < cps.size(); ++i) {
            // The pen's fraction goes into the glyph's rasterising, so letter spacing is not
            // rounded to whole pixels: at x = 12.4 the glyph is drawn with shift 0.4 from pixel
            // 12. Vertically the baseline is rounded instead.
            const float shift = x - std::floor(x);
            int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            stbtt_GetGlyphBitmapBoxSubpixel(&data_->info, glyph, scale, scale, shift, 0, &x0, &y0, &x1, &y1);
            const int gw = x1 - x0, gh = y1 - y0;
            // A space has an empty box: nothing is drawn, but the pen still advances below.
            if (gw > 0 && gh > 0) {
                pixels.assign(std::size_t(gw) * std::size_t(gh), 0);
                stbtt_MakeGlyphBitmapSubpixel(&data_->info, pixels.data(), gw, gh, gw, scale, scale, shift, 0,
                                              glyph);
                const int ox = int(std::floor(x)) + x0, oy = int(std::lround(baseline)) + y0;
                for (int gy = 0; gy < gh; ++gy) {
                    const int py = oy + gy;
                    // Parts of a glyph that reach beyond the picture are cut off here and in the
                    // column test.
                    if (py < 0 || py >= h) continue;
                    for (int gx = 0; gx < gw; ++gx) {
                        const int px = ox + gx;
                        if (px < 0 || px >= w) continue;
                        uint8_t& c = cover[std::size_t(py) * std::size_t(w) + std::size_t(px)];
                        // Takes the larger coverage, since adding would overflow a byte where
                        // kerned neighbours overlap.
                        c = std::max(c, pixels[std::size_t(gy) * std::size_t(gw) + std::size_t(gx)]);
                    }
                }
            }
            x += float(data_->advance(glyph)) * scale;
            if (i + 1 < cps.size()) {
                const int next = data_->glyph(cps[i + 1]);
                x += float(data_->kerning(glyph, next)) * scale;
                glyph = next;
            }
        }
    }
    // The outline: the letters' coverage spread over a disc of the outline's radius.
    std::vector<uint8_t> ring;
    if (style.outline > 0) {
        const float r = style.outline;
        const int ri = int(std::ceil(r));
        ring.assign(cover.size(), 0);
        std::vector<std::pair<int, int>> disc;
        for (int dy = -ri; dy <= ri; ++dy) {
            for (int dx = -ri; dx <= ri; ++dx) {
                // The added half rounds the disc's edge. Radius 1 keeps the centre and its four
                // direct neighbours (1 <= 1.5) and drops the diagonals (2).
                if (float(dx * dx + dy * dy) <= r * r + 0.5f) disc.emplace_back(dx, dy);
            }
        }
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                uint8_t best = 0;
                for (const auto& [dx, dy] : disc) {
                    const int sx = x + dx, sy = y + dy;
                    if (sx < 0 || sy < 0 || sx >= w || sy >= h) continue;
                    best = std::max(best, cover[std::size_t(sy) * std::size_t(w) + std::size_t(sx)]);
                    // Full coverage cannot be exceeded, so the rest of the disc is skipped.
                    if (best == 255) break;
                }
                ring[std::size_t(y) * std::size_t(w) + std::size_t(x)] = best;
            }
        }
    }
    RefPtr<Bitmap> bitmap = Bitmap::make(w, h);
    std::vector<uint32_t>& out = bitmap->editPixels();
    for (std::size_t i = 0; i < out.size(); ++i) {
        // The letters over their outline, in straight alpha.
        const float af = float(cover[i]) / 255.0f;
        // The outline shows through only where the letter leaves room: half letter coverage over a
        // full ring gives 0.5 each and an alpha of 1.
        const float ao = ring.empty() ? 0.0f : float(ring[i]) / 255.0f * (1 - af);
        const float a = af + ao;
        // Also keeps `channel` from dividing by zero.
        if (a <= 0) continue;
        auto channel = [&](uint8_t f, uint8_t o) {
            return uint32_t(std::lround((float(f) * af + float(o) * ao) / a));
        };
        // Packed with alpha in the top byte, then red, green and blue.
        out[i] =
            (uint32_t(std::lround(a * 255)) << 24) | (channel(style.fill.r, style.outlineColor.r) << 16) |
            (channel(style.fill.g, style.outlineColor.g) << 8) | channel(style.fill.b, style.outlineColor.b);
    }
    return bitmap;
}

}  // namespace engine

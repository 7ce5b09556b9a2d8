#include "engine/backend/pixels/PixelCanvas.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/core/Bitmap.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"

// PNG pictures are decoded by stb_image, kept private to this file.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

namespace engine {
namespace {

/// A PNG file's bytes without its empty data chunks: they hold nothing, and
/// the decoder copies one into the buffer it has not made yet (a null pointer,
/// which the undefined-behaviour checks stop at). Bytes that are no PNG file,
/// or whose chunks run past its end, are left as they are from there on.
std::string withoutEmptyDataChunks(const std::string& png) {
    if (png.compare(0, 8, "\x89PNG\r\n\x1a\n", 8) != 0) return png;
    std::string out = png.substr(0, 8);
    size_t at = 8;
    while (png.size() - at >= 12) {
        const auto byte = [&](size_t i) { return uint32_t(uint8_t(png[at + i])); };
        const uint32_t length = byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
        if (length > png.size() - at - 12) break;
        if (length != 0 || png.compare(at + 4, 4, "IDAT") != 0) out.append(png, at, 12 + size_t(length));
        at += 12 + size_t(length);
    }
    out.append(png, at, std::string::npos);
    return out;
}

/// The decoder's reason for refusing a file, which can quote the file's bytes
/// (an unknown chunk's name): every byte that is not printable shown as '?'.
std::string printable(const char* reason) {
    std::string text = reason ? reason : "no reason given";
    for (char& c : text) {
        if (c < 0x20 || c > 0x7e) c = '?';
    }
    return text;
}

/// x * m / 255, rounded, for x and m in 0..255.
inline uint32_t mul8(uint32_t x, uint32_t m) {
    const uint32_t t = x * m + 128;
    return (t + (t >> 8)) >> 8;
}

/// A premultiplied colour over a pixel: s + d * (255 - alpha of s) / 255 on all
/// four channels at once, two at a time.
inline uint32_t over(uint32_t s, uint32_t d) {
    const uint32_t alpha = s >> 24;
    if (alpha == 255) return s;
    if (alpha == 0) return d;
    const uint32_t rest = 255 - alpha;
    uint32_t rb = (d & 0x00ff00ffu) * rest + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
    uint32_t ag = ((d >> 8) & 0x00ff00ffu) * rest + 0x00800080u;
    ag = (ag + ((ag >> 8) & 0x00ff00ffu)) & 0xff00ff00u;
    return s + (rb | ag);
}

/// Multiplies a premultiplied colour by a tint given as four 0..255 factors.
struct Modulation {
    uint32_t r, g, b, a;
    explicit Modulation(Color4 tint)
        : r(mul8(tint.r, tint.a)), g(mul8(tint.g, tint.a)), b(mul8(tint.b, tint.a)), a(tint.a) {}
    uint32_t apply(uint32_t s) const {
        return (mul8(s >> 24, a) << 24) | (mul8((s >> 16) & 0xff, r) << 16) |
               (mul8((s >> 8) & 0xff, g) << 8) | mul8(s & 0xff, b);
    }
#if defined(__SSE2__)
    /// The factors in the order of a pixel's bytes (blue, green, red, alpha), twice.
    __m128i lanes() const {
        return _mm_set_epi16(short(a), short(r), short(g), short(b), short(a), short(r), short(g), short(b));
    }
#endif
};

/// The light of a premultiplied colour added to a pixel, each colour channel
/// saturating at 255; the pixel keeps its alpha.
inline uint32_t addLight(uint32_t s, uint32_t d) {
    uint32_t out = d & 0xff000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t sum = ((s >> shift) & 0xff) + ((d >> shift) & 0xff);
        out |= std::min<uint32_t>(255, sum) << shift;
    }
    return out;
}

inline uint32_t premultiplied(Color4 c) {
    return (uint32_t(c.a) << 24) | (mul8(c.r, c.a) << 16) | (mul8(c.g, c.a) << 8) | mul8(c.b, c.a);
}

#if defined(__SSE2__)
/// Four pixels at once: `s` (premultiplied, times the tint factors `m` when
/// `tinted`) over `d`, with the same rounding as the one-pixel functions.
inline __m128i mul8x(__m128i x, __m128i m) {
    const __m128i t = _mm_add_epi16(_mm_mullo_epi16(x, m), _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

inline __m128i overHalf(__m128i s, __m128i d) {
    const __m128i alpha =
        _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    return _mm_add_epi16(s, mul8x(d, _mm_sub_epi16(_mm_set1_epi16(255), alpha)));
}

inline __m128i over4(__m128i s, __m128i d, bool tinted, __m128i m) {
    const __m128i zero = _mm_setzero_si128();
    __m128i sl = _mm_unpacklo_epi8(s, zero), sh = _mm_unpackhi_epi8(s, zero);
    if (tinted) {
        sl = mul8x(sl, m);
        sh = mul8x(sh, m);
    }
    const __m128i dl = overHalf(sl, _mm_unpacklo_epi8(d, zero));
    const __m128i dh = overHalf(sh, _mm_unpackhi_epi8(d, zero));
    return _mm_packus_epi16(dl, dh);
}

/// Four pixels at once: the light of `s` (times `m` when `tinted`) added to `d`,
/// which keeps its alpha.
inline __m128i add4(__m128i s, __m128i d, bool tinted, __m128i m) {
    if (tinted) {
        const __m128i zero = _mm_setzero_si128();
        s = _mm_packus_epi16(mul8x(_mm_unpacklo_epi8(s, zero), m), mul8x(_mm_unpackhi_epi8(s, zero), m));
    }
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xff000000u));
    return _mm_or_si128(_mm_andnot_si128(alpha, _mm_adds_epu8(s, d)), _mm_and_si128(alpha, d));
}

inline __m128i blend4(__m128i s, __m128i d, bool tinted, __m128i m, bool additive) {
    return additive ? add4(s, d, tinted, m) : over4(s, d, tinted, m);
}
#endif

struct IRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // x1, y1 exclusive
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

/// Pixel centres inside [lo, hi): the first and one past the last index.
inline int firstCentreAtOrAfter(float v) {
    return static_cast<int>(std::ceil(v - 0.5f));
}

inline int clampInt(float v) {
    if (!(v > -1e8f)) return -100000000;
    if (v > 1e8f) return 100000000;
    return static_cast<int>(v);
}

/// Threads kept for the whole life of a canvas that draw a frame's rows
/// together when asked; the asking thread draws its share too.
class BandWorkers {
public:
    /// `helpers` threads besides the asking one.
    explicit BandWorkers(int helpers) {
        threads_.reserve(static_cast<std::size_t>(helpers));
        for (int i = 0; i < helpers; ++i) threads_.emplace_back([this, i] { work(i + 1); });
    }
    ~BandWorkers() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : threads_) t.join();
    }
    BandWorkers(const BandWorkers&) = delete;
    BandWorkers& operator=(const BandWorkers&) = delete;

    /// Threads drawing: the helpers and the asking thread.
    int threads() const { return static_cast<int>(threads_.size()) + 1; }

    /// Calls job(thread) on every thread at once, and returns when all are done.
    void run(const std::function<void(int)>& job) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            job_ = &job;
            busy_ = static_cast<int>(threads_.size());
            ++round_;
        }
        wake_.notify_all();
        job(0);
        std::unique_lock<std::mutex> lock(mutex_);
        done_.wait(lock, [this] { return busy_ == 0; });
        job_ = nullptr;
    }

private:
    void work(int band) {
        long seen = 0;
        for (;;) {
            const std::function<void(int)>* job = nullptr;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                wake_.wait(lock, [&] { return stop_ || round_ != seen; });
                if (stop_) return;
                seen = round_;
                job = job_;
            }
            (*job)(band);
            std::lock_guard<std::mutex> lock(mutex_);
            if (--busy_ == 0) done_.notify_one();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::vector<std::thread> threads_;
    const std::function<void(int)>* job_ = nullptr;
    long round_ = 0;
    int busy_ = 0;
    bool stop_ = false;
};

}  // namespace

struct PixelCanvas::State {
    struct Texture {
        int width = 0, height = 0;
        std::vector<uint32_t> pixels;  // premultiplied
        Size nominal;                  // the picture's own units
        bool opaque = false;
        bool failed = false;
        /// Per texel row, the texels [first, last) outside which the row is
        /// wholly transparent (first == last: all of it); empty when unknown
        /// (an offscreen picture, drawn into later), which counts as whole rows.
        std::vector<std::pair<uint16_t, uint16_t>> shown;

        /// Works out `shown` from the pixels (rows of at most 65535 texels).
        void findShownRows() {
            shown.clear();
            if (opaque || width > 65535) return;
            shown.resize(static_cast<std::size_t>(height));
            for (int y = 0; y < height; ++y) {
                const uint32_t* row = &pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width)];
                int first = 0, last = width;
                while (first < last && row[first] == 0) ++first;
                while (last > first && row[last - 1] == 0) --last;
                shown[static_cast<std::size_t>(y)] = {static_cast<uint16_t>(first),
                                                      static_cast<uint16_t>(last)};
            }
        }
    };
    struct Target {
        uint32_t* pixels = nullptr;
        int width = 0, height = 0;
        int stride = 0;  // in pixels
    };
    struct Saved {
        Target target;
        std::vector<IRect> clips;
    };
    /// What fills a shape: a colour, or a texture through a map from output
    /// pixels to texels, kept to the texels `bounds`.
    struct Fill {
        const Texture* texture = nullptr;
        Transform toTexel;
        IRect bounds;
        uint32_t colour = 0;  // premultiplied, without a texture
        bool tinted = false;
        Modulation modulation{Color4{}};
        bool copy = false;      // opaque pixels, untinted: no blending
        bool additive = false;  // the light is added (BlendMode::Add)
    };
    /// A bitmap made into a texture, and the frame it was last drawn in.
    struct BitmapTexture {
        Texture texture;
        long lastFrame = 0;
    };

    Target screen;
    Target target;
    std::unordered_map<std::string, Texture> pictures;
    std::vector<IRect> clips;
    std::vector<Saved> saved;
    std::unordered_map<uint64_t, BitmapTexture> bitmaps;  // by serial number
    long frames = 0;
    Size design{720, 1280};
    float sx = 1, sy = 1;
    long drawCalls = 0;
    bool additive = false;
    bool clearPending = false;  // the screen is still to be cleared to `clearColour`
    uint32_t clearColour = 0;
    bool rgba = false;  // pixels as bytes R, G, B, A rather than ARGB words
    long epoch = 0;     // changed when the pictures go or the output's size changes

    /// A drawing on the screen kept until the frame's bands are drawn: the
    /// shape in output pixels, its fill, the clip it had and the rows it
    /// touches; or the frame's clear (`clear`, over every row).
    struct Shape {
        Vec2 p[4];
        int n = 0;
        Fill fill;
        int x0 = 0, x1 = 0;  // the clip's columns
        int y0 = 0, y1 = 0;  // the rows drawn, within the clip
        bool clear = false;
    };
    std::vector<Shape> recorded;
    static constexpr int kBandsPerThread = 16;
    std::unique_ptr<BandWorkers> workers;  // null: drawn at once on this thread

    /// True when drawings on the screen are kept for the bands.
    bool recording() const { return workers && saved.empty(); }

    /// World (design, y up) to output pixels (y down).
    Transform toPixels() const { return {sx, 0, 0, -sy, 0, design.height * sy}; }

    IRect clip() const {
        IRect all{0, 0, target.width, target.height};
        if (clips.empty()) return all;
        return clips.back();
    }

    /// True when the rectangle (0,0)-(size) under `world` lies wholly outside
    /// the clip: nothing of it would show, so its picture need not even load.
    bool outsideClip(Size size, const Transform& world) const {
        Vec2 low, high;
        (toPixels() * world).bounds(size, low, high);
        const IRect k = clip();
        return high.x <= float(k.x0) || low.x >= float(k.x1) || high.y <= float(k.y0) || low.y >= float(k.y1);
    }

    Texture* load(const std::string& path) {
        auto found = pictures.find(path);
        if (found != pictures.end()) return found->second.failed ? nullptr : &found->second;
        Texture& t = pictures[path];
        int width = 0, height = 0, channels = 0;
        std::string why;
        const std::optional<std::string> bytes = Files::readPath(path, &why);
        if (!bytes) {
            log("picture \"%s\" cannot be loaded: %s", path.c_str(), why.c_str());
            t.failed = true;
            return nullptr;
        }
        const std::string png = withoutEmptyDataChunks(*bytes);
        stbi_uc* decoded = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(png.data()),
                                                 int(png.size()), &width, &height, &channels, 0);
        if (!decoded) {
            log("picture \"%s\" cannot be loaded: %s", path.c_str(),
                printable(stbi_failure_reason()).c_str());
            t.failed = true;
            return nullptr;
        }
        fillTextureFromBytes(t, decoded, width, height, channels);
        stbi_image_free(decoded);
        return &t;
    }

    /// A straight-alpha colour as a premultiplied pixel in the target's order.
    uint32_t pixel(Color4 c) const { return premultiplied(rgba ? swapRedBlue(c) : c); }

    static Color4 swapRedBlue(Color4 c) { return {c.b, c.g, c.r, c.a}; }

    /// Fills `t` with `width` x `height` texels, premultiplied and in the
    /// target's order; `texel(x, y, r, g, b, a)` gives each one's straight-alpha
    /// channels, row by row from the top.
    template <typename Texel>
    void fillTextureWith(Texture& t, int width, int height, Texel texel) const {
        t.width = width;
        t.height = height;
        t.nominal = Size(float(t.width), float(t.height));
        t.pixels.resize(static_cast<std::size_t>(t.width) * static_cast<std::size_t>(t.height));
        t.opaque = true;
        const int red = rgba ? 0 : 16, blue = rgba ? 16 : 0;
        for (int y = 0; y < t.height; ++y) {
            uint32_t* out = &t.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(t.width)];
            for (int x = 0; x < t.width; ++x) {
                uint32_t r = 0, g = 0, b = 0, a = 0;
                texel(x, y, r, g, b, a);
                if (a == 255) {
                    out[x] = 0xff000000u | (r << red) | (g << 8) | (b << blue);
                    continue;
                }
                t.opaque = false;
                out[x] = (a << 24) | (mul8(r, a) << red) | (mul8(g, a) << 8) | (mul8(b, a) << blue);
            }
        }
        t.findShownRows();
    }

    /// Takes straight-alpha ARGB words, rows `stride` pixels apart.
    void fillTexture(Texture& t, const uint32_t* pixels, int width, int height, int stride) const {
        fillTextureWith(t, width, height,
                        [&](int x, int y, uint32_t& r, uint32_t& g, uint32_t& b, uint32_t& a) {
                            const uint32_t p = pixels[static_cast<std::ptrdiff_t>(y) * stride + x];
                            a = p >> 24;
                            r = (p >> 16) & 0xff;
                            g = (p >> 8) & 0xff;
                            b = p & 0xff;
                        });
    }

    /// Fills `t` straight from decoded bytes, `channels` to a pixel (1 grey, 2
    /// grey and alpha, 3 red, green, blue, 4 with alpha), rows from the top
    /// without gaps: one pass.
    void fillTextureFromBytes(Texture& t, const uint8_t* bytes, int width, int height, int channels) const {
        const bool grey = channels < 3, alpha = channels == 2 || channels == 4;
        const std::size_t rowBytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(channels);
        fillTextureWith(
            t, width, height, [&](int x, int y, uint32_t& r, uint32_t& g, uint32_t& b, uint32_t& a) {
                const uint8_t* in = bytes + static_cast<std::size_t>(y) * rowBytes +
                                    static_cast<std::size_t>(x) * static_cast<std::size_t>(channels);
                r = in[0];
                g = grey ? in[0] : in[1];
                b = grey ? in[0] : in[2];
                a = alpha ? in[channels - 1] : 255;
            });
    }

    /// The texture of a bitmap, made on first use and kept while it is drawn.
    Texture* bitmapTexture(const Bitmap& bitmap) {
        BitmapTexture& entry = bitmaps[bitmap.serial()];
        if (entry.texture.pixels.empty() && bitmap.width() > 0 && bitmap.height() > 0) {
            fillTexture(entry.texture, bitmap.pixels().data(), bitmap.width(), bitmap.height(),
                        bitmap.width());
        }
        entry.lastFrame = frames;
        return entry.texture.pixels.empty() ? nullptr : &entry.texture;
    }

    /// Forgets the bitmaps not drawn in the last second or so.
    void forgetOldBitmaps() {
        for (auto it = bitmaps.begin(); it != bitmaps.end();) {
            it = frames - it->second.lastFrame > 60 ? bitmaps.erase(it) : std::next(it);
        }
    }

    void prepare(Fill& fill, const Texture* texture, Color4 tint) const {
        fill.texture = texture;
        fill.tinted = !(tint == Color4{255, 255, 255, 255});
        fill.modulation = Modulation(rgba ? swapRedBlue(tint) : tint);
        fill.additive = additive;
        fill.copy = texture && texture->opaque && !fill.tinted && !additive;
    }

    static inline __attribute__((always_inline)) uint32_t blendOne(const Fill& f, uint32_t texel,
                                                                   uint32_t d) {
        if (f.copy) return texel;
        if ((texel & 0xffffffu) == 0 && (f.additive || (texel >> 24) == 0)) return d;  // nothing to add
        const uint32_t s = f.tinted ? f.modulation.apply(texel) : texel;
        return f.additive ? addLight(s, d) : over(s, d);
    }

    /// The pixels k in [0, n) for which lo <= start + step * k < hi.
    static void inside(int64_t start, int64_t step, int64_t lo, int64_t hi, int n, int& first, int& last) {
        auto floorDiv = [](int64_t a, int64_t b) {  // b > 0
            return a >= 0 ? a / b : -((-a + b - 1) / b);
        };
        int64_t from = 0, to = n;
        if (step > 0) {
            from = -floorDiv(start - lo, step);  // ceil((lo - start) / step)
            to = -floorDiv(start - hi, step);    // ceil((hi - start) / step)
        } else if (step < 0) {
            from = floorDiv(start - hi, -step) + 1;
            to = floorDiv(start - lo, -step) + 1;
        } else if (start < lo || start >= hi) {
            to = 0;
        }
        first = static_cast<int>(std::max<int64_t>(0, std::min<int64_t>(n, from)));
        last = static_cast<int>(std::max<int64_t>(first, std::min<int64_t>(n, to)));
    }

#if defined(__SSE2__)
    /// Four texels `s` onto the four pixels at `out`, as `blendOne` does each:
    /// four transparent texels leave the pixels as they are, four opaque ones
    /// drawn normally and untinted replace them.
    static inline __attribute__((always_inline)) void blend4At(const Fill& f, __m128i s, uint32_t* out,
                                                               __m128i m) {
        const __m128i zero = _mm_setzero_si128();
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(s, zero)) == 0xffff) return;
        __m128i* o = reinterpret_cast<__m128i*>(out);
        if (f.copy) {
            _mm_storeu_si128(o, s);
            return;
        }
        if (!f.tinted && !f.additive) {
            const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xff000000u));
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, alpha), alpha)) == 0xffff) {
                _mm_storeu_si128(o, s);
                return;
            }
        }
        _mm_storeu_si128(o, blend4(s, _mm_loadu_si128(o), f.tinted, m, f.additive));
    }

    /// Four texels gathered into one vector in registers: stored one by one
    /// and loaded as a whole they would wait on the stores to reach memory.
    static inline __attribute__((always_inline)) __m128i gather4(uint32_t t0, uint32_t t1, uint32_t t2,
                                                                 uint32_t t3) {
        return _mm_setr_epi32(static_cast<int>(t0), static_cast<int>(t1), static_cast<int>(t2),
                              static_cast<int>(t3));
    }
#endif

    /// Pixels [a, b) of a row taking the texels `in` one to one.
    static void run(const Fill& f, uint32_t* out, const uint32_t* in, int a, int b) {
        int x = a;
#if defined(__SSE2__)
        const __m128i m = f.modulation.lanes();
        for (; x + 4 <= b; x += 4) {
            blend4At(f, _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x)), out + x, m);
        }
#endif
        for (; x < b; ++x) out[x] = blendOne(f, in[x], out[x]);
    }

    /// One row of a shape: output pixels [x0, x1) of row y.
    static void span(const Target& to, const Fill& f, int y, int x0, int x1) {
        uint32_t* out = to.pixels + static_cast<std::ptrdiff_t>(y) * to.stride;
        if (!f.texture) {
            const uint32_t c = f.colour;
            if (f.additive) {
                for (int x = x0; x < x1; ++x) out[x] = addLight(c, out[x]);
            } else if ((c >> 24) == 255) {
                std::fill(out + x0, out + x1, c);
            } else {
                for (int x = x0; x < x1; ++x) out[x] = over(c, out[x]);
            }
            return;
        }
        const Texture& t = *f.texture;
        const Transform& m = f.toTexel;
        const float cx = float(x0) + 0.5f, cy = float(y) + 0.5f;
        const int bx0 = f.bounds.x0, bx1 = f.bounds.x1 - 1, by0 = f.bounds.y0, by1 = f.bounds.y1 - 1;
        const auto width = static_cast<std::size_t>(t.width);
        if (m.b == 0 && m.c == 0) {
            // Upright: one texel row for the whole span.
            const int ty = std::min(by1, std::max(by0, clampInt(std::floor(m.d * cy + m.ty))));
            const uint32_t* row = &t.pixels[static_cast<std::size_t>(ty) * width];
            // The texels of this row that are not wholly transparent, within the
            // bounds: a pixel whose texel lies outside them keeps its colour.
            int shownFrom = bx0, shownTo = bx1 + 1;
            if (!t.shown.empty()) {
                shownFrom = std::max(shownFrom, int(t.shown[static_cast<std::size_t>(ty)].first));
                shownTo = std::min(shownTo, int(t.shown[static_cast<std::size_t>(ty)].second));
                if (shownFrom >= shownTo) return;
            }
            if (m.a == 1) {
                // Not stretched either: texels follow pixels one to one. Pixels
                // whose texel falls outside the bounds (rounding at the edges)
                // take the nearest texel inside.
                const int offset = clampInt(std::floor(cx + m.tx)) - x0;
                // Only the pixels whose texel is shown (those beyond the bounds
                // take an edge texel, shown or not).
                if (shownFrom > bx0) x0 = std::max(x0, shownFrom - offset);
                if (shownTo <= bx1) x1 = std::min(x1, shownTo - offset);
                if (x0 >= x1) return;
                const int a = std::min(x1, std::max(x0, bx0 - offset));
                const int b = std::max(a, std::min(x1, bx1 + 1 - offset));
                for (int x = x0; x < a; ++x) out[x] = blendOne(f, row[bx0], out[x]);
                const uint32_t* in = row + offset;
                if (f.copy) {
                    std::memcpy(out + a, in + a, sizeof(uint32_t) * static_cast<std::size_t>(b - a));
                } else {
                    run(f, out, in, a, b);
                }
                for (int x = b; x < x1; ++x) out[x] = blendOne(f, row[bx1], out[x]);
                return;
            }
            int64_t u = fixed(m.a * cx + m.tx);
            const int64_t du = fixed(m.a);
            if (shownFrom > bx0 || shownTo <= bx1) {
                // Only the pixels whose texel is shown; one beyond the bounds
                // takes an edge texel, so that side is open when the edge is shown.
                constexpr int64_t kFar = int64_t(1) << 50;
                int first = 0, last = 0;
                inside(u, du, shownFrom > bx0 ? int64_t(shownFrom) << 16 : -kFar,
                       shownTo <= bx1 ? int64_t(shownTo) << 16 : kFar, x1 - x0, first, last);
                if (first >= last) return;
                u += du * first;
                x1 = x0 + last;
                x0 += first;
            }
            int a = 0, b = 0;
            inside(u, du, int64_t(bx0) << 16, int64_t(bx1 + 1) << 16, x1 - x0, a, b);
            a += x0;
            b += x0;
            int x = x0;
            for (; x < a; ++x, u += du) out[x] = blendOne(f, row[clampTexel(u, bx0, bx1)], out[x]);
#if defined(__SSE2__)
            // Four pixels at once, their texels gathered from the row.
            const __m128i mod = f.modulation.lanes();
            for (; x + 4 <= b; x += 4, u += 4 * du) {
                blend4At(f,
                         gather4(row[u >> 16], row[(u + du) >> 16], row[(u + 2 * du) >> 16],
                                 row[(u + 3 * du) >> 16]),
                         out + x, mod);
            }
#endif
            for (; x < b; ++x, u += du) out[x] = blendOne(f, row[u >> 16], out[x]);
            for (; x < x1; ++x, u += du) out[x] = blendOne(f, row[clampTexel(u, bx0, bx1)], out[x]);
            return;
        }
        int64_t u = fixed(m.a * cx + m.c * cy + m.tx);
        int64_t v = fixed(m.b * cx + m.d * cy + m.ty);
        const int64_t du = fixed(m.a), dv = fixed(m.b);
        // Where both texel coordinates stay inside the bounds no clamping is needed.
        int ua = 0, ub = 0, va = 0, vb = 0;
        inside(u, du, int64_t(bx0) << 16, int64_t(bx1 + 1) << 16, x1 - x0, ua, ub);
        inside(v, dv, int64_t(by0) << 16, int64_t(by1 + 1) << 16, x1 - x0, va, vb);
        const int a = x0 + std::max(ua, va);
        const int b = std::max(a, x0 + std::min(ub, vb));
        const uint32_t* texels = t.pixels.data();
        int x = x0;
        for (; x < a; ++x, u += du, v += dv) {
            out[x] = blendOne(
                f,
                texels[std::size_t(clampTexel(v, by0, by1)) * width + std::size_t(clampTexel(u, bx0, bx1))],
                out[x]);
        }
#if defined(__SSE2__)
        const __m128i mod = f.modulation.lanes();
        // Inside the bounds the coordinates fit 32 bits; unsigned arithmetic
        // keeps the step after the last pixel defined.
        uint32_t iu = static_cast<uint32_t>(u), iv = static_cast<uint32_t>(v);
        const uint32_t idu = static_cast<uint32_t>(du), idv = static_cast<uint32_t>(dv);
        const int fastFrom = x;
        const auto texel = [&](uint32_t tu, uint32_t tv) {
            return texels[std::size_t(tv >> 16) * width + std::size_t(tu >> 16)];
        };
        for (; x + 4 <= b; x += 4, iu += 4 * idu, iv += 4 * idv) {
            blend4At(f,
                     gather4(texel(iu, iv), texel(iu + idu, iv + idv), texel(iu + 2 * idu, iv + 2 * idv),
                             texel(iu + 3 * idu, iv + 3 * idv)),
                     out + x, mod);
        }
        u += du * (x - fastFrom);
        v += dv * (x - fastFrom);
#endif
        for (; x < b; ++x, u += du, v += dv) {
            out[x] = blendOne(f, texels[std::size_t(v >> 16) * width + std::size_t(u >> 16)], out[x]);
        }
        for (; x < x1; ++x, u += du, v += dv) {
            out[x] = blendOne(
                f,
                texels[std::size_t(clampTexel(v, by0, by1)) * width + std::size_t(clampTexel(u, bx0, bx1))],
                out[x]);
        }
    }

    static int clampTexel(int64_t fixedCoordinate, int lo, int hi) {
        return static_cast<int>(std::min<int64_t>(hi, std::max<int64_t>(lo, fixedCoordinate >> 16)));
    }

    /// 16.16 fixed point (in 64 bits, so that stepping cannot overflow).
    static int64_t fixed(float v) {
        const double scaled = double(v) * 65536.0;
        if (!(scaled > -1.0e15)) return -1000000000000000LL;
        if (scaled > 1.0e15) return 1000000000000000LL;
        return static_cast<int64_t>(std::floor(scaled));
    }

    /// True when `fill` over the polygon `p` replaces every pixel of the
    /// target: an upright rectangle over all of it, unclipped, drawn opaque.
    bool coversTarget(const Vec2* p, int n, const Fill& fill) const {
        const bool opaque = fill.texture ? fill.copy : !fill.additive && (fill.colour >> 24) == 255;
        if (!opaque || n != 4 || !clips.empty()) return false;
        float left = p[0].x, right = p[0].x, top = p[0].y, bottom = p[0].y;
        for (int i = 1; i < 4; ++i) {
            left = std::min(left, p[i].x);
            right = std::max(right, p[i].x);
            top = std::min(top, p[i].y);
            bottom = std::max(bottom, p[i].y);
        }
        const bool upright = (p[0].y == p[1].y && p[2].y == p[3].y && p[1].x == p[2].x && p[3].x == p[0].x) ||
                             (p[0].x == p[1].x && p[2].x == p[3].x && p[1].y == p[2].y && p[3].y == p[0].y);
        return upright && firstCentreAtOrAfter(left) <= 0 && firstCentreAtOrAfter(right) >= target.width &&
               firstCentreAtOrAfter(top) <= 0 && firstCentreAtOrAfter(bottom) >= target.height;
    }

    /// Carries out the frame's clear now, unless it is done (kept as the first
    /// drawing of the bands when they draw the screen).
    void clearScreenNow() {
        if (!clearPending) return;
        clearPending = false;
        if (workers) {
            Shape clear;
            clear.clear = true;
            clear.y1 = screen.height;
            clear.fill.colour = clearColour;
            recorded.push_back(clear);
            return;
        }
        clearRows(screen, clearColour, 0, screen.height);
    }

    /// Fills the convex polygon `p` (output pixels) with `fill`.
    void polygon(const Vec2* p, int n, const Fill& fill) {
        if (!target.pixels) return;
        if (clearPending && target.pixels == screen.pixels) {
            // The first drawing on the screen: the clear goes first, unless
            // this drawing replaces every pixel anyway.
            if (coversTarget(p, n, fill)) {
                clearPending = false;
            } else {
                clearScreenNow();
            }
        }
        const IRect c = clip();
        if (c.empty()) return;
        float minY = p[0].y, maxY = p[0].y;
        for (int i = 1; i < n; ++i) {
            minY = std::min(minY, p[i].y);
            maxY = std::max(maxY, p[i].y);
        }
        const int y0 = std::max(c.y0, firstCentreAtOrAfter(std::max(-1e8f, minY)));
        const int y1 = std::min(c.y1, firstCentreAtOrAfter(std::min(1e8f, maxY)));
        if (y0 >= y1) return;
        if (recording()) {
            Shape shape;
            std::copy(p, p + n, shape.p);
            shape.n = n;
            shape.fill = fill;
            shape.x0 = c.x0;
            shape.x1 = c.x1;
            shape.y0 = y0;
            shape.y1 = y1;
            recorded.push_back(shape);
            return;
        }
        rasterise(target, p, n, fill, c.x0, c.x1, y0, y1);
    }

    /// Draws the polygon `p` with `fill` on rows [y0, y1), columns [x0, x1)
    /// of `to`. Each row is drawn the same whichever rows are asked for.
    static void rasterise(const Target& to, const Vec2* p, int n, const Fill& fill, int cx0, int cx1, int y0,
                          int y1) {
        const bool upright =
            n == 4 && ((p[0].y == p[1].y && p[2].y == p[3].y && p[1].x == p[2].x && p[3].x == p[0].x) ||
                       (p[0].x == p[1].x && p[2].x == p[3].x && p[1].y == p[2].y && p[3].y == p[0].y));
        if (upright) {
            // An upright rectangle: the same pixels on every row.
            float left = p[0].x, right = p[0].x;
            for (int i = 1; i < 4; ++i) {
                left = std::min(left, p[i].x);
                right = std::max(right, p[i].x);
            }
            const int x0 = std::max(cx0, clampInt(std::ceil(left - 0.5f)));
            const int x1 = std::min(cx1, clampInt(std::ceil(right - 0.5f)));
            if (x0 < x1) {
                for (int y = y0; y < y1; ++y) span(to, fill, y, x0, x1);
            }
            return;
        }
        // Each edge from its upper end to its lower end, so that two shapes
        // sharing an edge compute the same crossings.
        struct Edge {
            float top, bottom, x, slope;
        };
        Edge edges[8];
        int count = 0;
        for (int i = 0; i < n && count < 8; ++i) {
            Vec2 a = p[i], b = p[(i + 1) % n];
            if (a.y > b.y) std::swap(a, b);
            if (!(a.y < b.y)) continue;
            edges[count++] = {a.y, b.y, a.x, (b.x - a.x) / (b.y - a.y)};
        }
        for (int y = y0; y < y1; ++y) {
            const float cy = float(y) + 0.5f;
            float left = 1e30f, right = -1e30f;
            for (int i = 0; i < count; ++i) {
                const Edge& e = edges[i];
                if (cy < e.top || cy >= e.bottom) continue;
                const float x = e.x + (cy - e.top) * e.slope;
                left = std::min(left, x);
                right = std::max(right, x);
            }
            if (!(left < right)) continue;
            const int x0 = std::max(cx0, clampInt(std::ceil(left - 0.5f)));
            const int x1 = std::min(cx1, clampInt(std::ceil(right - 0.5f)));
            if (x0 < x1) span(to, fill, y, x0, x1);
        }
    }

    /// Draws what was kept for the bands onto the screen and forgets it. The
    /// rows are cut into bands, many for each thread, which the threads take
    /// one after another as they finish the last (the busy rows of a frame
    /// lie anywhere, so one band a thread would leave most threads idle).
    /// Every pixel takes the same drawings in the same order as when drawn
    /// at once.
    void drawRecorded() {
        if (recorded.empty()) return;
        if (screen.pixels) {
            const Target to = screen;
            const std::vector<Shape>& shapes = recorded;
            const int bands = std::min(to.height, workers->threads() * kBandsPerThread);
            std::atomic<int> next{0};
            const std::function<void(int)> draw = [&to, &shapes, &next, bands](int) {
                for (int band = next++; band < bands; band = next++) {
                    const int from = static_cast<int>(int64_t(to.height) * band / bands);
                    const int until = static_cast<int>(int64_t(to.height) * (band + 1) / bands);
                    for (const Shape& s : shapes) {
                        const int y0 = std::max(s.y0, from), y1 = std::min(s.y1, until);
                        if (y0 >= y1) continue;
                        if (s.clear) {
                            clearRows(to, s.fill.colour, y0, y1);
                        } else {
                            rasterise(to, s.p, s.n, s.fill, s.x0, s.x1, y0, y1);
                        }
                    }
                }
            };
            workers->run(draw);
        }
        recorded.clear();
    }

    /// Draws the part `source` of texture `t` (null: nothing) as drawPicture does.
    void drawTexture(const Texture* t, const Rect& source, Size size, const Transform& world, Color4 tint);

    static void clearRows(const Target& to, uint32_t colour, int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            uint32_t* row = to.pixels + static_cast<std::ptrdiff_t>(y) * to.stride;
            std::fill(row, row + to.width, colour);
        }
    }
};

PixelCanvas::PixelCanvas(PixelOrder order) : state_(std::make_unique<State>()) {
    state_->rgba = order == PixelOrder::RgbaBytes;
}

PixelCanvas::~PixelCanvas() = default;

void PixelCanvas::setDrawThreads(int threads) {
    State& s = *state_;
    threads = std::max(1, threads);
    if (threads == drawThreads()) return;
    s.drawRecorded();
    s.workers.reset();
    if (threads > 1) s.workers = std::make_unique<BandWorkers>(threads - 1);
}

int PixelCanvas::drawThreads() const {
    return state_->workers ? state_->workers->threads() : 1;
}

int PixelCanvas::defaultDrawThreads() {
    const int hardware = static_cast<int>(std::thread::hardware_concurrency());
    return std::max(1, std::min(kMostDrawThreads, hardware - 1));
}

void PixelCanvas::setTarget(void* pixels, int width, int height, int pitch) {
    State& s = *state_;
    s.drawRecorded();
    const State::Target before = s.screen;
    s.screen = {static_cast<uint32_t*>(pixels), pixels ? width : 0, pixels ? height : 0, pitch / 4};
    if (s.screen.width != before.width || s.screen.height != before.height) ++s.epoch;
    if (s.saved.empty()) s.target = s.screen;
}

void PixelCanvas::beginFrame(Size design, Color4 background) {
    State& s = *state_;
    s.drawRecorded();
    while (!s.saved.empty()) endOffscreen();
    s.target = s.screen;
    s.design = design.width > 0 && design.height > 0 ? design : Size(720, 1280);
    s.sx = float(s.screen.width) / s.design.width;
    s.sy = float(s.screen.height) / s.design.height;
    s.clips.clear();
    s.drawCalls = 0;
    ++s.frames;
    s.forgetOldBitmaps();
    s.clearPending = true;
    s.clearColour = s.pixel(background);
}

void PixelCanvas::endFrame() {
    state_->clearScreenNow();
    state_->drawRecorded();
}

void PixelCanvas::drawPicture(const std::string& picture, const Rect& source, Size size,
                              const Transform& world, Color4 tint) {
    State& s = *state_;
    if (tint.a == 0 || !s.target.pixels || s.clip().empty() || s.outsideClip(size, world)) return;
    s.drawTexture(s.load(picture), source, size, world, tint);
}

void PixelCanvas::drawBitmap(const Bitmap& bitmap, Size size, const Transform& world, Color4 tint) {
    State& s = *state_;
    if (tint.a == 0 || !s.target.pixels || s.clip().empty()) return;
    s.drawTexture(s.bitmapTexture(bitmap), Rect(), size, world, tint);
}

void PixelCanvas::setBlendMode(BlendMode mode) {
    Canvas::setBlendMode(mode);
    state_->additive = mode == BlendMode::Add;
}

void PixelCanvas::State::drawTexture(const Texture* t, const Rect& source, Size size, const Transform& world,
                                     Color4 tint) {
    State& s = *this;
    if (!t || !(size.width > 0) || !(size.height > 0)) return;
    Rect src = source;
    if (!(src.size.width > 0) || !(src.size.height > 0))
        src = Rect(0, 0, t->nominal.width, t->nominal.height);
    const float kx = float(t->width) / t->nominal.width, ky = float(t->height) / t->nominal.height;
    const Transform toPixels = s.toPixels() * world;
    if (toPixels.a * toPixels.d - toPixels.b * toPixels.c == 0) return;
    // Node space to texels: (0, 0) is the bottom left of the source rectangle.
    const float ux = src.size.width / size.width * kx, vy = src.size.height / size.height * ky;
    const Transform toTexels{ux, 0, 0, -vy, src.origin.x * kx, src.origin.y * ky + size.height * vy};
    State::Fill fill;
    s.prepare(fill, t, tint);
    fill.toTexel = toTexels * toPixels.inverse();
    fill.bounds = {
        std::max(0, static_cast<int>(std::floor(src.origin.x * kx + 0.001f))),
        std::max(0, static_cast<int>(std::floor(src.origin.y * ky + 0.001f))),
        std::min(t->width, static_cast<int>(std::ceil((src.origin.x + src.size.width) * kx - 0.001f))),
        std::min(t->height, static_cast<int>(std::ceil((src.origin.y + src.size.height) * ky - 0.001f)))};
    if (fill.bounds.empty()) return;
    const Vec2 corners[4] = {toPixels.apply({0, 0}), toPixels.apply({size.width, 0}),
                             toPixels.apply({size.width, size.height}), toPixels.apply({0, size.height})};
    ++s.drawCalls;
    s.polygon(corners, 4, fill);
}

void PixelCanvas::fillRect(Size size, const Transform& world, Color4 colour) {
    State& s = *state_;
    if (colour.a == 0 || !s.target.pixels) return;
    const Transform toPixels = s.toPixels() * world;
    State::Fill fill;
    fill.colour = s.pixel(colour);
    fill.additive = s.additive;
    const Vec2 corners[4] = {toPixels.apply({0, 0}), toPixels.apply({size.width, 0}),
                             toPixels.apply({size.width, size.height}), toPixels.apply({0, size.height})};
    ++s.drawCalls;
    s.polygon(corners, 4, fill);
}

void PixelCanvas::pushClip(Size size, const Transform& world) {
    State& s = *state_;
    const Transform toPixels = s.toPixels() * world;
    const Vec2 corners[4] = {toPixels.apply({0, 0}), toPixels.apply({size.width, 0}),
                             toPixels.apply({0, size.height}), toPixels.apply({size.width, size.height})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    const IRect outer = s.clip();
    IRect r{std::max(outer.x0, clampInt(std::ceil(minX - 0.5f))),
            std::max(outer.y0, clampInt(std::ceil(minY - 0.5f))),
            std::min(outer.x1, clampInt(std::ceil(maxX - 0.5f))),
            std::min(outer.y1, clampInt(std::ceil(maxY - 0.5f)))};
    if (r.empty()) r = {0, 0, 0, 0};
    s.clips.push_back(r);
}

void PixelCanvas::popClip() {
    State& s = *state_;
    if (s.clips.empty()) {
        log("canvas: popClip without a clip");
        return;
    }
    s.clips.pop_back();
}

bool PixelCanvas::beginOffscreen(const std::string& name, Size size) {
    State& s = *state_;
    if (!s.screen.pixels) return false;
    // The picture may be drawn on the screen already this frame: that goes
    // first, before the picture is drawn again.
    s.drawRecorded();
    State::Texture& t = s.pictures[name];
    if (t.failed) return false;
    t.width = s.screen.width;
    t.height = s.screen.height;
    t.pixels.resize(static_cast<std::size_t>(t.width) * static_cast<std::size_t>(t.height));
    t.nominal = size.width > 0 && size.height > 0 ? size : s.design;
    t.opaque = true;  // starts opaque black; drawing over opaque pixels keeps them opaque
    t.shown.clear();
    s.saved.push_back({s.target, s.clips});
    s.target = {t.pixels.data(), t.width, t.height, t.width};
    s.clips.clear();
    State::clearRows(s.target, 0xff000000u, 0, s.target.height);
    return true;
}

void PixelCanvas::endOffscreen() {
    State& s = *state_;
    if (s.saved.empty()) {
        log("canvas: endOffscreen without an offscreen picture");
        return;
    }
    s.target = s.saved.back().target;
    s.clips = std::move(s.saved.back().clips);
    s.saved.pop_back();
}

void PixelCanvas::drawTriangles(const std::string& picture, const TexturedVertex* vertices, std::size_t count,
                                Color4 tint) {
    State& s = *state_;
    if (tint.a == 0 || count < 3 || !s.target.pixels || s.clip().empty()) return;
    State::Texture* t = s.load(picture);
    if (!t) return;
    const float kx = float(t->width) / t->nominal.width, ky = float(t->height) / t->nominal.height;
    const Transform toPixels = s.toPixels();
    State::Fill fill;
    s.prepare(fill, t, tint);
    fill.bounds = {0, 0, t->width, t->height};
    ++s.drawCalls;
    for (std::size_t i = 0; i + 2 < count; i += 3) {
        Vec2 p[3], q[3];
        for (int k = 0; k < 3; ++k) {
            p[k] = toPixels.apply(vertices[i + static_cast<std::size_t>(k)].position);
            q[k] = {vertices[i + static_cast<std::size_t>(k)].picture.x * kx,
                    vertices[i + static_cast<std::size_t>(k)].picture.y * ky};
        }
        // The affine map taking the triangle's pixels to its texels.
        const Vec2 e1 = p[1] - p[0], e2 = p[2] - p[0], f1 = q[1] - q[0], f2 = q[2] - q[0];
        const float det = e1.x * e2.y - e2.x * e1.y;
        if (std::fabs(det) < 1e-6f) continue;
        const float i00 = e2.y / det, i01 = -e2.x / det, i10 = -e1.y / det, i11 = e1.x / det;
        Transform m{f1.x * i00 + f2.x * i10,
                    f1.y * i00 + f2.y * i10,
                    f1.x * i01 + f2.x * i11,
                    f1.y * i01 + f2.y * i11,
                    0,
                    0};
        m.tx = q[0].x - (m.a * p[0].x + m.c * p[0].y);
        m.ty = q[0].y - (m.b * p[0].x + m.d * p[0].y);
        fill.toTexel = m;
        s.polygon(p, 3, fill);
    }
}

bool PixelCanvas::preload(const std::string& fullPath) {
    return state_->load(fullPath) != nullptr;
}

void PixelCanvas::releasePictures() {
    state_->drawRecorded();
    while (!state_->saved.empty()) endOffscreen();
    state_->pictures.clear();
    state_->bitmaps.clear();
    ++state_->epoch;
}

long PixelCanvas::pictureEpoch() const {
    return state_->epoch;
}

std::size_t PixelCanvas::cachedPictures() const {
    return state_->pictures.size() + state_->bitmaps.size();
}

long PixelCanvas::drawCalls() const {
    return state_->drawCalls;
}

}  // namespace engine

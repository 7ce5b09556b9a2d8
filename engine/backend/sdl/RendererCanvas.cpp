/*
 * Draws pictures, bitmaps, rectangles and triangles with an SDL_Renderer, turning design points
 * with y up into output pixels with y down. beginFrame opens a frame: it measures the output, sets
 * the scale that later calls use and drops bitmap textures long unused. Picture and bitmap calls
 * first test whether anything can show, then fetch a cached texture and end in drawTexture, which
 * chooses a plain copy or textured triangles. Clips are a stack of pixel rectangles that an
 * offscreen picture sets aside until endOffscreen. Files and offscreen pictures share one map by
 * name, so a finished offscreen picture is drawn like a file.
 */
#include "engine/backend/sdl/RendererCanvas.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "engine/core/Bitmap.h"
#include "engine/core/Log.h"

namespace engine {

// Pointers to a Picture are handed around and kept in targets; they survive further loading
// because an unordered_map does not move its elements, but they end with release().
struct RendererCanvas::State {
    /// A loaded picture or an offscreen picture.
    struct Picture {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;  // texture pixels
        Size nominal;               // the picture's own units (pixels of the file, or points)
        bool opaque = false;        // every pixel fully opaque: blending can be skipped
        bool failed = false;        // could not be loaded (logged once)
        // Last state set on the texture, to skip redundant calls.
        Color4 modulation{255, 255, 255, 255};
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    };
    // An offscreen picture being drawn, with the clips that were in force outside it and come back
    // when it ends. The last entry is the one drawn into, so they can nest.
    struct Target {
        Picture* picture;
        std::vector<SDL_Rect> clips;
    };

    /// A bitmap made into a texture, and the frame it was last drawn in.
    struct BitmapPicture {
        Picture picture;
        long lastFrame = 0;
    };

    // Not owned: the canvas destroys only textures.
    SDL_Renderer* renderer = nullptr;
    bool software = false;
    bool additive = false;  // BlendMode::Add in force
    std::unordered_map<std::string, Picture> pictures;
    std::unordered_map<uint64_t, BitmapPicture> bitmaps;  // by serial number
    long frames = 0;
    std::vector<SDL_Rect> clips;  // in output pixels, each inside the one before
    std::vector<Target> targets;
    Size design{720, 1280};
    int outputWidth = 720, outputHeight = 1280;
    float sx = 1, sy = 1;
    long drawCalls = 0;
    std::vector<SDL_Vertex> vertices;
    std::vector<SDL_Vertex> batch;

    // Scales each axis on its own and flips y. With a 720 x 1280 design on a 450 x 800 output both
    // scales are 0.625, so the point (360, 1280) lands on pixel (225, 0), the middle of the top
    // edge.
    SDL_FPoint toPixels(Vec2 world) const { return {world.x * sx, (design.height - world.y) * sy}; }

    // An empty clip stays on the stack to keep pushes and pops paired; the drawing calls ask here
    // and return early.
    bool clippedAway() const { return !clips.empty() && (clips.back().w <= 0 || clips.back().h <= 0); }

    /// True when the rectangle (0,0)-(size) under `world` lies wholly outside
    /// the clip or the output: nothing of it would show, so its picture need
    /// not even load.
    bool outsideView(Size size, const Transform& world) const {
        // Tests the upright box around the four mapped corners. For a turned rectangle that box is
        // larger than the shape, so some invisible ones are still drawn, but none that shows is
        // dropped.
        const SDL_FPoint c[4] = {toPixels(world.apply({0, 0})), toPixels(world.apply({size.width, 0})),
                                 toPixels(world.apply({size.width, size.height})),
                                 toPixels(world.apply({0, size.height}))};
        float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
        for (const SDL_FPoint& p : c) {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
        const SDL_Rect area = clips.empty() ? SDL_Rect{0, 0, outputWidth, outputHeight} : clips.back();
        // An edge that just touches the area counts as outside, since no pixel centre is covered
        // then.
        return maxX <= float(area.x) || minX >= float(area.x + area.w) || maxY <= float(area.y) ||
               minY >= float(area.y + area.h);
    }

    // Hands the innermost clip to SDL. It has to follow each change of the clip stack or of the
    // render target, or drawing goes on under the old rectangle.
    void applyClip() {
        if (clips.empty()) {
            SDL_RenderSetClipRect(renderer, nullptr);
        } else {
            SDL_RenderSetClipRect(renderer, &clips.back());
        }
    }

    // Used only before a plain copy. Triangles carry the tint in their vertex colours, and
    // SDL_RenderGeometry ignores the texture's modulation.
    void setModulation(Picture& p, Color4 tint) {
        if (!(p.modulation == tint)) {
            SDL_SetTextureColorMod(p.texture, tint.r, tint.g, tint.b);
            SDL_SetTextureAlphaMod(p.texture, tint.a);
            p.modulation = tint;
        }
    }

    // Additive mode wins over both other choices, so even an opaque picture is added to what lies
    // beneath.
    void setBlend(Picture& p, bool blend) {
        const SDL_BlendMode mode = additive ? SDL_BLENDMODE_ADD
                                   : blend  ? SDL_BLENDMODE_BLEND
                                            : SDL_BLENDMODE_NONE;
        if (p.blend != mode) {
            SDL_SetTextureBlendMode(p.texture, mode);
            p.blend = mode;
        }
    }

    // Finds or loads a picture; null when it cannot be had. The entry is made before the file is
    // read, so a failure stays in the map and the file is neither read nor logged again on every
    // frame until release() clears it.
    Picture* load(const std::string& path) {
        auto found = pictures.find(path);
        if (found != pictures.end()) return found->second.failed ? nullptr : &found->second;
        Picture& p = pictures[path];
        SDL_Surface* loaded = IMG_Load(path.c_str());
        if (!loaded) {
            log("picture \"%s\" cannot be loaded: %s", path.c_str(), IMG_GetError());
            p.failed = true;
            return nullptr;
        }
        SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
        if (!surface) {
            log("picture \"%s\" cannot be converted: %s", path.c_str(), SDL_GetError());
            p.failed = true;
            return nullptr;
        }
        // Opaque until a pixel says otherwise. The conversion to ARGB8888 puts alpha in the top
        // byte whatever the file's format, and the search stops at the first pixel that is not
        // 0xff.
        p.opaque = true;
        SDL_LockSurface(surface);
        for (int y = 0; y < surface->h && p.opaque; ++y) {
            const auto* row = reinterpret_cast<const Uint32*>(
                static_cast<const Uint8*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch);
            for (int x = 0; x < surface->w; ++x) {
                if ((row[x] >> 24) != 0xff) {
                    p.opaque = false;
                    break;
                }
            }
        }
        SDL_UnlockSurface(surface);
        p.texture = SDL_CreateTextureFromSurface(renderer, surface);
        p.width = surface->w;
        p.height = surface->h;
        p.nominal = Size(float(surface->w), float(surface->h));
        SDL_FreeSurface(surface);
        if (!p.texture) {
            log("picture \"%s\" cannot be made a texture: %s", path.c_str(), SDL_GetError());
            p.failed = true;
            return nullptr;
        }
        SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_BLEND);
        // drawTexture counts on this choice: it leaves out its half-texel inset for the software
        // renderer because nearest sampling does not mix neighbouring texels.
        SDL_SetTextureScaleMode(p.texture, software ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        return &p;
    }

    /// Draws textured triangles (`count` indices into `v`, or `v` in order
    /// without indices). SDL's software renderer works out texture positions in
    /// 32-bit integers that overflow, misdrawing or crashing, once twice a
    /// triangle's area in pixels times 4 times its largest texel coordinate
    /// passes 2^31; there, triangles are cut at their centroid until they are
    /// small enough (centroid cuts never give two pieces that make a rectangle,
    /// which that renderer would redraw as a plain copy).
    void triangles(const Picture& p, const SDL_Vertex* v, const int* indices, int count) {
        // Every triangle, cut or whole, is gathered here and sent in one SDL call. `v` must not
        // point into the batch, as push_back may move its memory while the corners are still being
        // read.
        batch.clear();
        for (int i = 0; i + 2 < count; i += 3) {
            const SDL_Vertex& a = v[indices ? indices[i] : i];
            const SDL_Vertex& b = v[indices ? indices[i + 1] : i + 1];
            const SDL_Vertex& c = v[indices ? indices[i + 2] : i + 2];
            if (software) {
                cut(p, a, b, c, 0);
            } else {
                batch.push_back(a);
                batch.push_back(b);
                batch.push_back(c);
            }
        }
        if (!batch.empty())
            SDL_RenderGeometry(renderer, p.texture, batch.data(), int(batch.size()), nullptr, 0);
    }

    // Each cut leaves three pieces with a third of the area. Half a 720 x 1280 screen has a
    // doubled area of 921600; with texel 2048, times 4, that is about 7.5e9. One cut gives 2.5e9
    // and the second 0.84e9, below the limit of 2^30 (about 1.07e9), so at most nine pieces are
    // drawn.
    void cut(const Picture& p, const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, int depth) {
        const double twiceArea =
            std::fabs(double(b.position.x - a.position.x) * (c.position.y - a.position.y) -
                      double(c.position.x - a.position.x) * (b.position.y - a.position.y));
        double texel = 1;
        for (const SDL_Vertex* x : {&a, &b, &c}) {
            texel = std::max({texel, std::fabs(double(x->tex_coord.x) * p.width),
                              std::fabs(double(x->tex_coord.y) * p.height)});
        }
        // The limit is half of what overflows, which leaves room for rounding. The depth bound
        // ends the recursion for huge coordinates; without it the number of pieces would triple
        // with every further step.
        if (twiceArea * 4 * texel < double(1 << 30) || depth >= 12) {
            batch.push_back(a);
            batch.push_back(b);
            batch.push_back(c);
            return;
        }
        // The new corner takes its colour from `a`. The callers here give all corners one tint, so
        // nothing needs averaging but position and texture coordinates.
        SDL_Vertex g = a;
        g.position = {(a.position.x + b.position.x + c.position.x) / 3,
                      (a.position.y + b.position.y + c.position.y) / 3};
        g.tex_coord = {(a.tex_coord.x + b.tex_coord.x + c.tex_coord.x) / 3,
                       (a.tex_coord.y + b.tex_coord.y + c.tex_coord.y) / 3};
        cut(p, a, b, g, depth + 1);
        cut(p, b, c, g, depth + 1);
        cut(p, c, a, g, depth + 1);
    }

    /// The texture of a bitmap, made on first use and kept while it is drawn.
    Picture* bitmapPicture(const Bitmap& bitmap) {
        // The serial number is the whole key: once a texture exists the pixels are not read again,
        // so changed content shows only under a new serial. Marking the frame here keeps the entry
        // from being forgotten.
        BitmapPicture& entry = bitmaps[bitmap.serial()];
        entry.lastFrame = frames;
        Picture& p = entry.picture;
        if (p.texture || p.failed) return p.texture ? &p : nullptr;
        // An empty bitmap has nothing to show and is marked without a log line.
        if (bitmap.width() <= 0 || bitmap.height() <= 0) {
            p.failed = true;
            return nullptr;
        }
        p.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                      bitmap.width(), bitmap.height());
        if (!p.texture ||
            SDL_UpdateTexture(p.texture, nullptr, bitmap.pixels().data(), bitmap.width() * 4) != 0) {
            log("canvas: a bitmap of %d x %d cannot be made a texture: %s", bitmap.width(), bitmap.height(),
                SDL_GetError());
            p.failed = true;
            return nullptr;
        }
        p.width = bitmap.width();
        p.height = bitmap.height();
        p.nominal = Size(float(p.width), float(p.height));
        // The pixels are not searched for transparency as in load, so bitmaps are always drawn
        // with blending.
        p.opaque = false;
        SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(p.texture, software ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        return &p;
    }

    /// Forgets the bitmaps not drawn in the last second or so.
    void forgetOldBitmaps() {
        // A bitmap last drawn in frame 10 is kept through frame 70 and destroyed at the start of
        // frame 71. Erasing yields the next iterator, so the loop steps forward itself only for
        // entries it keeps.
        for (auto it = bitmaps.begin(); it != bitmaps.end();) {
            if (frames - it->second.lastFrame <= 60) {
                ++it;
                continue;
            }
            if (it->second.picture.texture) SDL_DestroyTexture(it->second.picture.texture);
            it = bitmaps.erase(it);
        }
    }

    /// Draws the part `source` of picture `p` (null: nothing) as drawPicture does.
    void drawTexture(Picture* p, const Rect& source, Size size, const Transform& world, Color4 tint);

    // Destroys offscreen pictures along with loaded ones and also forgets failures, so a file that
    // could not be loaded is tried again. No target may be open, as targets point into the map.
    void release() {
        for (auto& entry : pictures) {
            if (entry.second.texture) SDL_DestroyTexture(entry.second.texture);
        }
        pictures.clear();
        for (auto& entry : bitmaps) {
            if (entry.second.picture.texture) SDL_DestroyTexture(entry.second.picture.texture);
        }
        bitmaps.clear();
    }
};

namespace {

SDL_Color colourOf(Color4 c) {
    return {c.r, c.g, c.b, c.a};
}

}  // namespace

// The software flag decides on sampling, on the half-texel inset and on the cutting of triangles,
// so it is read once here. It stays false when the renderer is null or cannot be asked.
RendererCanvas::RendererCanvas(SDL_Renderer* renderer) : state_(std::make_unique<State>()) {
    state_->renderer = renderer;
    SDL_RendererInfo info;
    if (renderer && SDL_GetRendererInfo(renderer, &info) == 0) {
        state_->software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    }
}

// Has to run while the renderer still exists, because destroying an SDL renderer also destroys its
// textures.
RendererCanvas::~RendererCanvas() {
    state_->release();
}

// Ends offscreen pictures left open, so that the clear goes to the output and not into one of
// them. The size is read anew each time, so a resized window changes the scale from the next frame
// on.
void RendererCanvas::beginFrame(Size design, Color4 background) {
    State& s = *state_;
    while (!s.targets.empty()) endOffscreen();
    // An empty design size would make the scale divide by zero, so the default size stands in.
    s.design = design.width > 0 && design.height > 0 ? design : Size(720, 1280);
    SDL_GetRendererOutputSize(s.renderer, &s.outputWidth, &s.outputHeight);
    s.sx = float(s.outputWidth) / s.design.width;
    s.sy = float(s.outputHeight) / s.design.height;
    s.clips.clear();
    s.applyClip();
    s.drawCalls = 0;
    ++s.frames;
    s.forgetOldBitmaps();
    SDL_SetRenderDrawColor(s.renderer, background.r, background.g, background.b, background.a);
    SDL_RenderClear(s.renderer);
}

// The tests come before load, so a picture that is transparent, clipped away or out of view costs
// no file read.
void RendererCanvas::drawPicture(const std::string& picture, const Rect& source, Size size,
                                 const Transform& world, Color4 tint) {
    State& s = *state_;
    if (tint.a == 0 || s.clippedAway() || s.outsideView(size, world)) return;
    s.drawTexture(s.load(picture), source, size, world, tint);
}

// A bitmap that is transparent or clipped away is not marked as drawn; after more than 60 such
// frames its texture goes and is made again when next needed.
void RendererCanvas::drawBitmap(const Bitmap& bitmap, Size size, const Transform& world, Color4 tint) {
    State& s = *state_;
    if (tint.a == 0 || s.clippedAway()) return;
    s.drawTexture(s.bitmapPicture(bitmap), Rect(), size, world, tint);
}

void RendererCanvas::setBlendMode(BlendMode mode) {
    Canvas::setBlendMode(mode);
    state_->additive = mode == BlendMode::Add;
}

// Shared by pictures and bitmaps. The source is given in the picture's own units, measured from
// its top left corner, while `size` and `world` are in design points with y up.
void RendererCanvas::State::drawTexture(Picture* p, const Rect& source, Size size, const Transform& world,
                                        Color4 tint) {
    State& s = *this;
    if (!p) return;
    Rect src = source;
    // A source without area, such as the empty one drawBitmap passes, means the whole picture.
    if (!(src.size.width > 0) || !(src.size.height > 0))
        src = Rect(0, 0, p->nominal.width, p->nominal.height);
    // Differs from 1 for offscreen pictures, whose texture has the size of the output. One of
    // nominal width 720 on a 450 pixel output gives 0.625, so a source 360 wide covers 225 texels.
    const float kx = float(p->width) / p->nominal.width, ky = float(p->height) / p->nominal.height;
    // Blending is skipped only if neither the picture nor the tint lets anything through: an
    // opaque picture at alpha 254 still has to be blended.
    s.setBlend(*p, !(p->opaque && tint.a == 255));
    ++s.drawCalls;

    // Filtered (every renderer but the software one), a texel at the edge of
    // the source is blended with its neighbour outside it once the picture is
    // scaled: an atlas cell would show a line of the next cell. Such a source
    // is drawn from half a texel inside each edge that lies within the texture.
    const float sx0 = src.origin.x * kx, sy0 = src.origin.y * ky;
    const float sx1 = (src.origin.x + src.size.width) * kx, sy1 = (src.origin.y + src.size.height) * ky;
    const bool insideEdges = !s.software && (sx0 > 0.5f || sy0 > 0.5f || sx1 < float(p->width) - 0.5f ||
                                             sy1 < float(p->height) - 0.5f);
    // Negative scales are left to the triangles, because a plain copy cannot mirror.
    const bool upright = world.b == 0 && world.c == 0 && world.a > 0 && world.d > 0;
    if (upright) {
        // Upright and not mirrored: a plain copy, unless scaled from a source
        // with edges inside its texture.
        const SDL_FPoint topLeft = s.toPixels(world.apply({0, size.height}));
        const SDL_FPoint bottomRight = s.toPixels(world.apply({size.width, 0}));
        const SDL_FRect dst{topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y};
        const SDL_Rect srcPixels{int(std::lround(sx0)), int(std::lround(sy0)), int(std::lround(sx1 - sx0)),
                                 int(std::lround(sy1 - sy0))};
        // At its own size a cell is copied texel for pixel, so the inset would only blur it. The
        // small tolerance absorbs rounding in the transform.
        const bool scaled =
            std::fabs(dst.w - float(srcPixels.w)) > 0.01f || std::fabs(dst.h - float(srcPixels.h)) > 0.01f;
        if (!insideEdges || !scaled) {
            s.setModulation(*p, tint);
            SDL_RenderCopyF(s.renderer, p->texture, &srcPixels, &dst);
            return;
        }
    }
    // Any other affine map, or a scaled cell of a texture: two textured triangles.
    const float halfU = insideEdges ? 0.5f / float(p->width) : 0.0f;
    const float halfV = insideEdges ? 0.5f / float(p->height) : 0.0f;
    // In a texture 256 wide, a cell from 64 to 128 is drawn from 64.5 to 127.5 texels, that is u
    // from about 0.252 to 0.498. An edge on the texture's own border is left alone, as no
    // neighbour lies beyond it.
    const float u0 = sx0 / float(p->width) + (sx0 > 0.5f ? halfU : 0.0f);
    const float u1 = sx1 / float(p->width) - (sx1 < float(p->width) - 0.5f ? halfU : 0.0f);
    const float v0 = sy0 / float(p->height) + (sy0 > 0.5f ? halfV : 0.0f);
    const float v1 = sy1 / float(p->height) - (sy1 < float(p->height) - 0.5f ? halfV : 0.0f);
    const SDL_Color c = colourOf(tint);
    const SDL_Vertex v[4] = {
        {s.toPixels(world.apply({0, size.height})), c, {u0, v0}},
        {s.toPixels(world.apply({size.width, size.height})), c, {u1, v0}},
        {s.toPixels(world.apply({0, 0})), c, {u0, v1}},
        {s.toPixels(world.apply({size.width, 0})), c, {u1, v1}},
    };
    // A quarter turn leaves a and d near zero, though rarely exactly, since a cosine of 90 degrees
    // in floats is not quite 0; hence a comparison relative to b and c.
    if (std::fabs(world.a) + std::fabs(world.d) < 1e-3f * (std::fabs(world.b) + std::fabs(world.c))) {
        // Turned by a quarter: SDL's software renderer takes two triangles that
        // make an upright rectangle for a plain copy and loses the turn, so
        // draw four triangles around the centre instead.
        SDL_Vertex fan[5] = {v[0], v[1], v[3], v[2], {}};
        fan[4] = {
            s.toPixels(world.apply({size.width / 2, size.height / 2})), c, {(u0 + u1) / 2, (v0 + v1) / 2}};
        // Each triple starts at the centre, corner 4, and takes one side of the outline. That is
        // why the fan lists the corners in walking order and swaps the last two of `v`.
        static const int around[12] = {4, 0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0};
        s.triangles(*p, fan, around, 12);
        return;
    }
    static const int indices[6] = {0, 1, 2, 2, 1, 3};
    s.triangles(*p, v, indices, 6);
}

// Counts as one draw call whichever way it is drawn. An opaque colour is written without blending
// unless additive mode is on.
void RendererCanvas::fillRect(Size size, const Transform& world, Color4 colour) {
    State& s = *state_;
    if (colour.a == 0 || s.clippedAway()) return;
    ++s.drawCalls;
    SDL_SetRenderDrawBlendMode(s.renderer, s.additive        ? SDL_BLENDMODE_ADD
                                           : colour.a == 255 ? SDL_BLENDMODE_NONE
                                                             : SDL_BLENDMODE_BLEND);
    // A mirrored rectangle covers the same pixels, so only a turn needs triangles here. min and
    // fabs put the corners in order, which the flipped y alone already makes necessary.
    if (world.b == 0 && world.c == 0) {
        const SDL_FPoint a = s.toPixels(world.apply({0, 0}));
        const SDL_FPoint b = s.toPixels(world.apply({size.width, size.height}));
        const SDL_FRect r{std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
        SDL_SetRenderDrawColor(s.renderer, colour.r, colour.g, colour.b, colour.a);
        SDL_RenderFillRectF(s.renderer, &r);
        return;
    }
    const SDL_Color c = colourOf(colour);
    const SDL_Vertex v[4] = {
        {s.toPixels(world.apply({0, size.height})), c, {0, 0}},
        {s.toPixels(world.apply({size.width, size.height})), c, {0, 0}},
        {s.toPixels(world.apply({0, 0})), c, {0, 0}},
        {s.toPixels(world.apply({size.width, 0})), c, {0, 0}},
    };
    static const int indices[6] = {0, 1, 2, 2, 1, 3};
    SDL_RenderGeometry(s.renderer, nullptr, v, 4, indices, 6);
}

// The clip is the upright box around the mapped rectangle, cut down to the clip outside it. A
// turned rectangle therefore clips less tightly than its own outline.
void RendererCanvas::pushClip(Size size, const Transform& world) {
    State& s = *state_;
    const Vec2 corners[4] = {world.apply({0, 0}), world.apply({size.width, 0}), world.apply({0, size.height}),
                             world.apply({size.width, size.height})};
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (const Vec2& corner : corners) {
        const SDL_FPoint p = s.toPixels(corner);
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    // Pixels whose centres lie inside the box.
    auto clampToInt = [](float v) { return int(std::max(-1e9f, std::min(1e9f, v))); };
    // Edges at 10.5 and 20.5 become 11 and 21, ten pixels, and a clip that begins at 20.5 starts
    // at 21, so neighbours share no pixel. The clamp is needed because converting a float beyond
    // the range of int is undefined.
    int x0 = clampToInt(std::floor(minX + 0.5f)), x1 = clampToInt(std::floor(maxX + 0.5f));
    int y0 = clampToInt(std::floor(minY + 0.5f)), y1 = clampToInt(std::floor(maxY + 0.5f));
    SDL_Rect outer{0, 0, s.outputWidth, s.outputHeight};
    if (!s.clips.empty()) outer = s.clips.back();
    x0 = std::max(x0, outer.x);
    y0 = std::max(y0, outer.y);
    x1 = std::min(x1, outer.x + outer.w);
    y1 = std::min(y1, outer.y + outer.h);
    // Without overlap x1 may lie below x0; the size is then held at 0, and clips pushed inside
    // this one stay empty too.
    s.clips.push_back({x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)});
    s.applyClip();
}

void RendererCanvas::popClip() {
    State& s = *state_;
    if (s.clips.empty()) {
        log("canvas: popClip without a clip");
        return;
    }
    s.clips.pop_back();
    s.applyClip();
}

// On false nothing has been pushed and drawing still goes to the former target, so the caller must
// not answer with endOffscreen.
bool RendererCanvas::beginOffscreen(const std::string& name, Size size) {
    State& s = *state_;
    if (!SDL_RenderTargetSupported(s.renderer)) return false;
    State::Picture& p = s.pictures[name];
    if (p.failed) return false;
    // The texture takes the size of the output, not `size`, so toPixels maps points the same way
    // inside it. A texture of the right size is used again; after a resize it is replaced, and the
    // remembered modulation and blend go back to those of a new texture.
    if (!p.texture || p.width != s.outputWidth || p.height != s.outputHeight) {
        if (p.texture) SDL_DestroyTexture(p.texture);
        p.texture = SDL_CreateTexture(s.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                      s.outputWidth, s.outputHeight);
        if (!p.texture) {
            log("canvas: offscreen picture \"%s\" cannot be made: %s", name.c_str(), SDL_GetError());
            p.failed = true;
            return false;
        }
        p.width = s.outputWidth;
        p.height = s.outputHeight;
        p.modulation = {255, 255, 255, 255};
        p.blend = SDL_BLENDMODE_BLEND;
        SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(p.texture, s.software ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    }
    p.nominal = size.width > 0 && size.height > 0 ? size : s.design;
    p.opaque = true;  // starts opaque black, and blending keeps it opaque
    if (SDL_SetRenderTarget(s.renderer, p.texture) != 0) {
        log("canvas: cannot draw into \"%s\": %s", name.c_str(), SDL_GetError());
        return false;
    }
    // The clips outside are kept with the target, and drawing inside starts without one, as they
    // would cut the picture by where it was begun.
    s.targets.push_back({&p, s.clips});
    s.clips.clear();
    s.applyClip();
    SDL_SetRenderDrawColor(s.renderer, 0, 0, 0, 255);
    SDL_RenderClear(s.renderer);
    return true;
}

// Returns to the enclosing offscreen picture or, with none left, to the output. The clip is
// applied after the switch so that it holds for the target drawn to next.
void RendererCanvas::endOffscreen() {
    State& s = *state_;
    if (s.targets.empty()) {
        log("canvas: endOffscreen without an offscreen picture");
        return;
    }
    s.clips = std::move(s.targets.back().clips);
    s.targets.pop_back();
    SDL_SetRenderTarget(s.renderer, s.targets.empty() ? nullptr : s.targets.back().picture->texture);
    s.applyClip();
}

// Vertex positions are design points and picture coordinates are in the picture's own units;
// dividing by the nominal size gives the 0..1 range SDL wants. There is no test for being out of
// view, only for an empty clip.
void RendererCanvas::drawTriangles(const std::string& picture, const TexturedVertex* vertices,
                                   std::size_t count, Color4 tint) {
    State& s = *state_;
    if (tint.a == 0 || count < 3 || s.clippedAway()) return;
    State::Picture* p = s.load(picture);
    if (!p) return;
    s.setBlend(*p, !(p->opaque && tint.a == 255));
    const SDL_Color c = colourOf(tint);
    // Leftover vertices are dropped: 7 become 6, two triangles. The vector is a member so that its
    // memory is used again by the next call.
    s.vertices.resize(count - count % 3);
    for (std::size_t i = 0; i < s.vertices.size(); ++i) {
        s.vertices[i] = {
            s.toPixels(vertices[i].position),
            c,
            {vertices[i].picture.x / p->nominal.width, vertices[i].picture.y / p->nominal.height}};
    }
    ++s.drawCalls;
    s.triangles(*p, s.vertices.data(), nullptr, int(s.vertices.size()));
}

// Loads into the same cache that drawing uses, so a later drawPicture with this exact path finds
// the texture ready.
bool RendererCanvas::preload(const std::string& fullPath) {
    return state_->load(fullPath) != nullptr;
}

// Open offscreen pictures are ended first, because their entries in `targets` point into the map
// that release() clears.
void RendererCanvas::releasePictures() {
    while (!state_->targets.empty()) endOffscreen();
    state_->release();
}

// Counts entries, so offscreen pictures and those that failed to load are included.
std::size_t RendererCanvas::cachedPictures() const {
    return state_->pictures.size() + state_->bitmaps.size();
}

// Drawing requests since beginFrame; a picture cut into many triangles counts once and a skipped
// one not at all.
long RendererCanvas::drawCalls() const {
    return state_->drawCalls;
}

bool RendererCanvas::isSoftware() const {
    return state_->software;
}

}  // namespace engine

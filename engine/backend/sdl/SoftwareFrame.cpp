/*
 * Draws frames into an SDL surface in memory, reads them back as RGBA pixels or PNG files, and
 * loads picture files into the same Image form. The constructor chooses the drawer: PixelCanvas
 * writes straight into the surface's memory, while RendererCanvas goes through an SDL software
 * renderer bound to that surface. Drawing may still be queued when a caller wants the result, so
 * each read first ends the canvas's frame and then flushes the renderer, if there is one. Loaded
 * files and finished frames both pass through copySurface, which brings them to one byte order.
 */
#include "engine/backend/sdl/SoftwareFrame.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/backend/pixels/PixelCanvas.h"
#include "engine/backend/sdl/PngFile.h"
#include "engine/backend/sdl/RendererCanvas.h"
#include "engine/core/Log.h"

namespace engine {

Color4 Image::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    // Rows lie one after another without padding: in an image 10 wide, column 3 of row 2 is index
    // 2 * 10 + 3 = 23.
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
}

namespace {

/// Copies a surface into an image (converting it to RGBA first).
bool copySurface(SDL_Surface* source, Image& image) {
    // The conversion makes a new surface, freed below; the source stays the caller's to free.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(source, SDL_PIXELFORMAT_ABGR8888, 0);  // bytes R, G, B, A
    if (!rgba) return false;
    image.width = rgba->w;
    image.height = rgba->h;
    image.pixels.resize(static_cast<std::size_t>(rgba->w) * static_cast<std::size_t>(rgba->h));
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are stepped by pitch, in bytes, because SDL may pad a row beyond 4 * w.
        const auto* row =
            static_cast<const Uint8*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            const Uint8* px = row + 4 * x;
            image.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(rgba->w) +
                         static_cast<std::size_t>(x)] = {px[0], px[1], px[2], px[3]};
        }
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

}  // namespace

bool loadImage(const std::string& path, Image& image) {
    SDL_Surface* surface = IMG_Load(path.c_str());
    if (!surface) {
        log("picture \"%s\" cannot be read: %s", path.c_str(), IMG_GetError());
        return false;
    }
    const bool ok = copySurface(surface, image);
    SDL_FreeSurface(surface);
    if (!ok) log("picture \"%s\" cannot be converted: %s", path.c_str(), SDL_GetError());
    return ok;
}

// Holds raw SDL handles that the destructor must free by hand; the canvas draws through them, so
// it must not outlive them.
struct SoftwareFrame::State {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;  // SDL's software renderer, when it draws
    std::unique_ptr<FrameCanvas> canvas;
    bool valid = false;
};

SoftwareFrame::SoftwareFrame(int width, int height, Drawer drawer)
    : state_(std::make_unique<State>()), width_(width), height_(height) {
    state_->surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!state_->surface) {
        log("software frame %d x %d cannot be made: %s", width, height, SDL_GetError());
    } else if (drawer == Drawer::SdlRenderer) {
        state_->renderer = SDL_CreateSoftwareRenderer(state_->surface);
        if (!state_->renderer) log("software renderer cannot be made: %s", SDL_GetError());
        state_->valid = state_->renderer != nullptr;
    } else {
        state_->valid = true;
    }
    // A canvas is made even when the surface or renderer failed, so that canvas() has an object to
    // refer to; valid() tells the two cases apart.
    if (drawer == Drawer::SdlRenderer) {
        state_->canvas = std::make_unique<RendererCanvas>(state_->renderer);
    } else {
        auto pixels = std::make_unique<PixelCanvas>();
        if (state_->surface) {
            pixels->setTarget(state_->surface->pixels, state_->surface->w, state_->surface->h,
                              state_->surface->pitch);
        }
        state_->canvas = std::move(pixels);
    }
}

SoftwareFrame::~SoftwareFrame() {
    state_->canvas.reset();  // textures go before their renderer
    if (state_->renderer) SDL_DestroyRenderer(state_->renderer);
    // The surface goes last, since the renderer draws into it.
    if (state_->surface) SDL_FreeSurface(state_->surface);
}

bool SoftwareFrame::valid() const {
    return state_->valid;
}

FrameCanvas& SoftwareFrame::canvas() {
    return *state_->canvas;
}

void SoftwareFrame::finish() {
    // The order matters: ending the frame may issue more drawing, and only then can the flush push
    // SDL's batched commands into the surface.
    state_->canvas->endFrame();
    if (state_->renderer) SDL_RenderFlush(state_->renderer);
}

// Const for the caller, yet it carries out pending drawing first. An invalid frame gives an empty
// 0 x 0 image.
Image SoftwareFrame::image() const {
    Image image;
    if (state_->valid) {
        state_->canvas->endFrame();
        if (state_->renderer) SDL_RenderFlush(state_->renderer);
        copySurface(state_->surface, image);
    }
    return image;
}

// Ends the frame on every call, so to look at many pixels take image() once and use its at().
Color4 SoftwareFrame::pixel(int x, int y) const {
    if (!state_->valid || x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    state_->canvas->endFrame();
    if (state_->renderer) SDL_RenderFlush(state_->renderer);
    SDL_Surface* s = state_->surface;
    SDL_LockSurface(s);
    // The row is found in bytes, the column in 4-byte pixels: with a pitch of 400, x = 3 and y = 2
    // read the bytes from 2 * 400 + 3 * 4 = 812.
    const Uint32 value = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) +
                                                         static_cast<std::ptrdiff_t>(y) * s->pitch)[x];
    SDL_UnlockSurface(s);
    Color4 c;
    // The surface packs its pixels as ARGB, so the format is needed to split the value into
    // channels.
    SDL_GetRGBA(value, s->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

bool SoftwareFrame::savePng(const std::string& path) const {
    if (!state_->valid) return false;
    state_->canvas->endFrame();
    if (state_->renderer) SDL_RenderFlush(state_->renderer);
    std::string error;
    if (!png::save(state_->surface, path, error)) {
        log("screenshot \"%s\" %s", path.c_str(), error.c_str());
        return false;
    }
    return true;
}

}  // namespace engine

#pragma once

#include <memory>
#include <string>

#include "engine/backend/sdl/FrameCanvas.h"

namespace engine {

/// The software canvas: draws straight into 32-bit pixels (0xAARRGGBB) in
/// memory with its own rasteriser. Pictures are kept with premultiplied alpha
/// and sampled at the nearest pixel; any affine map (turned, stretched,
/// mirrored) and textured triangles are drawn as spans of whole pixels (a
/// pixel belongs to a shape when its centre does, so shapes sharing an edge
/// never overlap). Screenshots, the software window, tests and the drawing
/// benchmark use it.
class PixelCanvas : public FrameCanvas {
public:
    PixelCanvas();
    ~PixelCanvas() override;
    PixelCanvas(const PixelCanvas&) = delete;
    PixelCanvas& operator=(const PixelCanvas&) = delete;

    /// Draws into `pixels`: `width` x `height` pixels, rows `pitch` bytes apart
    /// (not owned; set again whenever the memory moves). Nothing is drawn
    /// without a target.
    void setTarget(void* pixels, int width, int height, int pitch);

    void beginFrame(Size design, Color4 background = {0, 0, 0, 255}) override;
    void drawPicture(const std::string& picture, const Rect& source, Size size, const Transform& world,
                     Color4 tint) override;
    void fillRect(Size size, const Transform& world, Color4 colour) override;
    void pushClip(Size size, const Transform& world) override;
    void popClip() override;
    bool beginOffscreen(const std::string& name, Size size) override;
    void endOffscreen() override;
    void drawTriangles(const std::string& picture, const TexturedVertex* vertices, std::size_t count,
                       Color4 tint) override;
    void drawBitmap(const Bitmap& bitmap, Size size, const Transform& world, Color4 tint) override;
    void setBlendMode(BlendMode mode) override;

    bool preload(const std::string& fullPath) override;
    void releasePictures() override;
    std::size_t cachedPictures() const override;
    long drawCalls() const override;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace engine

#pragma once

#include <memory>
#include <string>

#include "engine/backend/pixels/FrameCanvas.h"

namespace engine {

/// How the four bytes of a pixel lie in memory.
enum class PixelOrder {
    ArgbWords,  ///< 32-bit words 0xAARRGGBB, as SDL's surfaces hold them
    RgbaBytes,  ///< bytes red, green, blue, alpha, as an HTML canvas's image data
};

/// The software canvas: draws straight into 32-bit pixels in memory with its
/// own rasteriser. Pictures are PNG files (decoded by stb_image), kept with
/// premultiplied alpha and sampled at the nearest pixel; any affine map
/// (turned, stretched, mirrored) and textured triangles are drawn as spans of
/// whole pixels (a pixel belongs to a shape when its centre does, so shapes
/// sharing an edge never overlap). Screenshots, the software window, the
/// browser's canvas, tests and the drawing benchmark use it.
class PixelCanvas : public FrameCanvas {
public:
    /// A canvas whose target holds pixels in `order`; the frame it leaves in
    /// the target is the same picture either way.
    explicit PixelCanvas(PixelOrder order = PixelOrder::ArgbWords);
    ~PixelCanvas() override;
    PixelCanvas(const PixelCanvas&) = delete;
    PixelCanvas& operator=(const PixelCanvas&) = delete;

    /// Threads that draw the screen: 1 draws each call at once, as it comes;
    /// more keep the frame's drawings and draw them at endFrame, the rows cut
    /// into bands that the threads (the calling thread and threads kept for
    /// the canvas's life) draw at once, each band taking every drawing in
    /// order. The frame is the same pixel for pixel either way. Offscreen
    /// pictures are drawn at once on the calling thread, after what was kept.
    void setDrawThreads(int threads);
    int drawThreads() const;
    /// What a window or a page draws with: the hardware's threads less one,
    /// at most kMostDrawThreads, at least 1.
    static int defaultDrawThreads();
    static constexpr int kMostDrawThreads = 4;

    /// Draws into `pixels`: `width` x `height` pixels, rows `pitch` bytes apart
    /// (not owned; set again whenever the memory moves). Nothing is drawn
    /// without a target.
    void setTarget(void* pixels, int width, int height, int pitch);

    /// The clear is put off until the first drawing: one that covers the whole
    /// output with opaque pixels (a background picture) needs none.
    void beginFrame(Size design, Color4 background = {0, 0, 0, 255}) override;
    void endFrame() override;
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

    bool keepsPictures() const override { return true; }
    long pictureEpoch() const override;
    bool preload(const std::string& fullPath) override;
    void releasePictures() override;
    std::size_t cachedPictures() const override;
    long drawCalls() const override;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace engine

#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "engine/backend/pixels/FrameCanvas.h"

struct SDL_Renderer;

namespace engine {

/// The canvas of a window with a graphics card: draws with an SDL renderer
/// (textured triangles for turned and stretched pictures, render targets for
/// offscreen pictures). It also works on SDL's own software renderer, slowly.
class RendererCanvas : public FrameCanvas {
public:
    /// Draws with `renderer` (not owned; it must outlive the canvas).
    explicit RendererCanvas(SDL_Renderer* renderer);
    ~RendererCanvas() override;
    RendererCanvas(const RendererCanvas&) = delete;
    RendererCanvas& operator=(const RendererCanvas&) = delete;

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
    /// True when the renderer draws in software.
    bool isSoftware() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace engine

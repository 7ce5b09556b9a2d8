#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "engine/core/Canvas.h"

struct SDL_Renderer;

namespace engine {

/// The desktop canvas: draws with an SDL renderer (a window's or a software
/// one). World space is the design area (origin bottom left, y up), stretched
/// to the renderer's whole output. Pictures are loaded on first use (any format
/// SDL2_image reads) and kept by full path; offscreen pictures are render
/// targets of the output's size.
class RendererCanvas : public Canvas {
public:
    /// Draws with `renderer` (not owned; it must outlive the canvas).
    explicit RendererCanvas(SDL_Renderer* renderer);
    ~RendererCanvas() override;
    RendererCanvas(const RendererCanvas&) = delete;
    RendererCanvas& operator=(const RendererCanvas&) = delete;

    /// Starts a frame: takes the output size, maps the design area `design` onto
    /// it, forgets clips and clears to `background`.
    void beginFrame(Size design, Color4 background = {0, 0, 0, 255});

    void drawPicture(const std::string& picture, const Rect& source, Size size, const Transform& world,
                     Color4 tint) override;
    void fillRect(Size size, const Transform& world, Color4 colour) override;
    void pushClip(Size size, const Transform& world) override;
    void popClip() override;
    bool beginOffscreen(const std::string& name, Size size) override;
    void endOffscreen() override;
    void drawTriangles(const std::string& picture, const TexturedVertex* vertices, std::size_t count,
                       Color4 tint) override;

    /// Loads a picture into the cache now; false (logged once) when it cannot be read.
    bool preload(const std::string& fullPath);
    /// Frees every picture and offscreen picture (they load again when drawn).
    void releasePictures();
    /// Pictures held (files and offscreen pictures).
    std::size_t cachedPictures() const;
    /// Draw calls handed to the renderer since beginFrame.
    long drawCalls() const;
    /// True when the renderer draws in software.
    bool isSoftware() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace engine

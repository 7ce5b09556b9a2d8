#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/backend/sdl/RendererCanvas.h"
#include "engine/core/Geometry.h"

namespace engine {

/// A picture in memory: rows from the top, each pixel RGBA.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<Color4> pixels;

    /// The pixel at column x, row y (from the top); transparent black outside.
    Color4 at(int x, int y) const;
};

/// Reads a picture file (PNG or any format SDL2_image knows); false with a log
/// line naming the file when it cannot be read.
bool loadImage(const std::string& path, Image& image);

/// SDL's software renderer drawing into a picture in memory: no window and no
/// display are needed. Screenshots, tests and benchmarks draw through it.
class SoftwareFrame {
public:
    /// A frame of `width` x `height` pixels.
    SoftwareFrame(int width, int height);
    ~SoftwareFrame();
    SoftwareFrame(const SoftwareFrame&) = delete;
    SoftwareFrame& operator=(const SoftwareFrame&) = delete;

    /// False when the surface or the renderer could not be made (logged).
    bool valid() const;
    int width() const { return width_; }
    int height() const { return height_; }
    /// The canvas drawing into the frame.
    RendererCanvas& canvas();
    /// The frame as it is now.
    Image image() const;
    /// One pixel (column x, row y from the top).
    Color4 pixel(int x, int y) const;
    /// Writes the frame as a PNG file; false with a log line on failure.
    bool savePng(const std::string& path) const;

private:
    struct State;
    std::unique_ptr<State> state_;
    int width_, height_;
};

}  // namespace engine

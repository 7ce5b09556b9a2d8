#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/backend/pixels/FrameCanvas.h"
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

/// A frame drawn in memory, without a window or a display: screenshots, tests
/// and benchmarks draw through it.
class SoftwareFrame {
public:
    /// Who draws: the own rasteriser (PixelCanvas), or SDL's software renderer
    /// through a RendererCanvas (much slower; kept to test that canvas).
    enum class Drawer { Pixels, SdlRenderer };

    /// A frame of `width` x `height` pixels.
    SoftwareFrame(int width, int height, Drawer drawer = Drawer::Pixels);
    ~SoftwareFrame();
    SoftwareFrame(const SoftwareFrame&) = delete;
    SoftwareFrame& operator=(const SoftwareFrame&) = delete;

    /// False when the frame could not be made (logged).
    bool valid() const;
    int width() const { return width_; }
    int height() const { return height_; }
    /// The canvas drawing into the frame.
    FrameCanvas& canvas();
    /// Carries out every drawing call queued so far (reading the frame does it too).
    void finish();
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

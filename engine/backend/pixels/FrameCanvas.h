#pragma once

#include <cstddef>
#include <string>

#include "engine/core/Canvas.h"

namespace engine {

/// A canvas that draws whole frames onto an output of pixels: world space is
/// the design area (origin bottom left, y up) stretched to the whole output.
/// Pictures are loaded on first use and kept by full path; offscreen pictures
/// have the output's size.
class FrameCanvas : public Canvas {
public:
    /// Starts a frame: takes the output size, maps the design area `design` onto
    /// it, forgets clips and clears to `background`.
    virtual void beginFrame(Size design, Color4 background = {0, 0, 0, 255}) = 0;
    /// Ends the frame: from then on the output holds the whole picture, until
    /// the next beginFrame (a canvas may put work off until then, such as
    /// the clear that the first picture covers anyway).
    virtual void endFrame() {}
    /// Loads a picture into the cache now; false (logged once) when it cannot be read.
    bool preload(const std::string& fullPath) override = 0;
    /// Frees every picture and offscreen picture (they load again when drawn).
    virtual void releasePictures() = 0;
    /// Pictures held (files and offscreen pictures).
    virtual std::size_t cachedPictures() const = 0;
    /// Drawing calls that reached the output since beginFrame.
    virtual long drawCalls() const = 0;
};

}  // namespace engine

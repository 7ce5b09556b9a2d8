#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

/// Pixels made in memory rather than read from a file (text, for one): 32-bit
/// 0xAARRGGBB with straight (not premultiplied) alpha, rows from the top.
/// Canvases keep what they make of a bitmap under its serial number, which
/// changes with every change of its pixels.
class Bitmap : public Ref {
public:
    /// A transparent bitmap of `width` x `height` pixels (negative sizes count as 0).
    static RefPtr<Bitmap> make(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    /// The pixels, `width` per row, `height` rows.
    const std::vector<uint32_t>& pixels() const { return pixels_; }
    /// The pixels for writing; the serial number changes.
    std::vector<uint32_t>& editPixels();
    /// A number no other bitmap or other state of this bitmap has had.
    uint64_t serial() const { return serial_; }

    Bitmap(int width, int height);

private:
    int width_ = 0, height_ = 0;
    std::vector<uint32_t> pixels_;
    uint64_t serial_ = 0;
};

}  // namespace engine

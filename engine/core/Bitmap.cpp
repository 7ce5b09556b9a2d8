/*
 * Makes zero-filled bitmaps and stamps every pixel state with a number from one atomic counter, so
 * serials never repeat between bitmaps.
 */
#include "engine/core/Bitmap.h"

#include <algorithm>
#include <atomic>

namespace engine {
namespace {

uint64_t nextSerial() {
    static std::atomic<uint64_t> counter{0};
    return ++counter;
}

}  // namespace

Bitmap::Bitmap(int width, int height)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0u),
      serial_(nextSerial()) {}

RefPtr<Bitmap> Bitmap::make(int width, int height) {
    RefPtr<Bitmap> bitmap(new Bitmap(width, height));
    bitmap->release();  // the RefPtr holds the only reference
    return bitmap;
}

std::vector<uint32_t>& Bitmap::editPixels() {
    // The serial changes before the caller writes, so each round of edits needs its own call.
    serial_ = nextSerial();
    return pixels_;
}

}  // namespace engine

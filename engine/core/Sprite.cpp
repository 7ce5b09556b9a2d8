/*
 * Measures PNG pictures from their first 24 bytes and shows them as scene nodes. Setting a picture
 * resolves its name to a full path, measures it, and then takes over path, source rectangle and
 * content size together; drawing hands these to the canvas. A source rectangle must be set after
 * the picture, because a new picture resets it to the whole image.
 */
#include "engine/core/Sprite.h"

#include <cstdio>
#include <cstring>
#include <unordered_map>

#include "engine/core/Canvas.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace engine {

bool pictureSize(const std::string& fullPath, Size& size) {
    static auto* cache = new std::unordered_map<std::string, Size>();
    auto found = cache->find(fullPath);
    if (found != cache->end()) {
        size = found->second;
        return true;
    }
    // A PNG starts with an 8-byte signature and the IHDR chunk: length, type,
    // then width and height as big-endian 32-bit integers.
    unsigned char header[24];
    FILE* file = std::fopen(fullPath.c_str(), "rb");
    if (!file) return false;
    const size_t got = std::fread(header, 1, sizeof header, file);
    std::fclose(file);
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The count is tested first, so a short file is rejected before unread bytes are compared. The
    // chunk type sits at 12, after 8 signature and 4 length bytes.
    if (got < sizeof header || std::memcmp(header, signature, 8) != 0 ||
        std::memcmp(header + 12, "IHDR", 4) != 0) {
        return false;
    }
    // Each byte is widened before its shift, since a top byte of 0x80 or more would overflow a
    // signed int. Bytes 0, 0, 1, 0 give 256.
    auto be32 = [&](int at) {
        return (uint32_t(header[at]) << 24) | (uint32_t(header[at + 1]) << 16) |
               (uint32_t(header[at + 2]) << 8) | uint32_t(header[at + 3]);
    };
    size = Size(static_cast<float>(be32(16)), static_cast<float>(be32(20)));
    (*cache)[fullPath] = size;
    return true;
}

Sprite* Sprite::create(const std::string& file) {
    return createObject<Sprite>(file);
}

Sprite* Sprite::create() {
    return createObject<Sprite>();
}

bool Sprite::init() {
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

bool Sprite::init(const std::string& file) {
    init();
    return setPicture(file);
}

bool Sprite::setPicture(const std::string& file) {
    const std::string path = Files::instance().fullPath(file);
    Size size;
    if (path.empty()) {
        log("picture not found: \"%s\"", file.c_str());
        return false;
    }
    if (!pictureSize(path, size)) {
        log("picture unreadable (not a PNG): \"%s\"", path.c_str());
        return false;
    }
    picture_ = file;
    path_ = path;
    source_ = Rect(0, 0, size.width, size.height);
    setContentSize(size);
    return true;
}

void Sprite::setSourceRect(const Rect& source) {
    source_ = source;
    setContentSize(source.size);
}

void Sprite::draw(Canvas& canvas, const Transform& world, Color4 tint) {
    if (path_.empty()) return;
    Transform t = world;
    // Mirrors x to width - x, which keeps the picture in its own box: at width 100, x 30 lands on
    // 70.
    if (flipX_) t = world * Transform{-1, 0, 0, 1, contentSize().width, 0};
    canvas.drawPicture(path_, source_, contentSize(), t, tint);
}

}  // namespace engine

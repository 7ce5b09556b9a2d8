#pragma once

// Writing pictures as PNG files, for the screenshots of the desktop backend.
// Internal to engine/backend/sdl.

#include <cstdint>
#include <string>
#include <vector>

struct SDL_Surface;

namespace engine {
namespace png {

/// Encodes `surface` as PNG into `out`: RGBA when the surface has an alpha
/// channel, else RGB, 8 bits a channel. The compression is the fastest (about
/// five times faster than the default; files come out about a quarter larger).
/// False with `error` set when it fails.
bool encode(SDL_Surface* surface, std::vector<uint8_t>& out, std::string& error);

/// Writes all of `bytes` to `path`, replacing it; an empty text on success, else
/// what failed (a full disk shows here, not as an empty file taken for a picture).
std::string writeWhole(const std::string& path, const std::vector<uint8_t>& bytes);

/// `encode` and `writeWhole`; false with `error` saying which failed and why.
bool save(SDL_Surface* surface, const std::string& path, std::string& error);

}  // namespace png
}  // namespace engine

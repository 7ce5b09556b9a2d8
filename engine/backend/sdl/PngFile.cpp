/*
 * Turns an SDL surface into PNG bytes in memory and puts them on disk. The save step runs the
 * encoder first and opens the file only once the whole picture is encoded, so a failed encoding
 * leaves an existing file alone. Inside the encoder, libpng calls back for output and for errors;
 * both callbacks reach the same record, which holds the output vector and the error text.
 */
#include "engine/backend/sdl/PngFile.h"

#include <SDL.h>
#include <fcntl.h>
#include <png.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace engine {
namespace png {
namespace {

struct Writing {
    std::vector<uint8_t>* out;
    std::string error;
};

void appendBytes(png_structp png, png_bytep data, png_size_t size) {
    auto* writing = static_cast<Writing*>(png_get_io_ptr(png));
    writing->out->insert(writing->out->end(), data, data + size);
}

void flushNothing(png_structp) {}

// libpng requires that this never returns. The text is copied first because the jump abandons the
// libpng call that supplied it.
void onError(png_structp png, png_const_charp message) {
    auto* writing = static_cast<Writing*>(png_get_error_ptr(png));
    writing->error = message ? message : "libpng failed";
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

/// Encodes rows of `bytesPerPixel` (3: RGB, 4: RGBA) bytes; on a libpng error
/// it comes back through the jump and answers false.
bool encodeRows(const SDL_Surface* pixels, int bytesPerPixel, Writing& writing) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &writing, onError, onWarning);
    if (!png) {
        writing.error = "libpng cannot start";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    // An error raised by any later libpng call lands here a second time, with setjmp giving
    // non-zero. Both pointers were set before the jump point and are not changed between it and
    // such an error, so the cleanup can rely on them.
    if (!info || setjmp(png_jmpbuf(png))) {
        if (writing.error.empty()) writing.error = "libpng cannot start";
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    png_set_write_fn(png, &writing, appendBytes, flushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(pixels->w), static_cast<png_uint_32>(pixels->h), 8,
                 bytesPerPixel == 4 ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // The fastest deflate and no row filter: compressing took most of a
    // screenshot's time, and on the game's pictures filters cost more time than
    // they save bytes at this level.
    png_set_compression_level(png, Z_BEST_SPEED);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_write_info(png, info);
    const auto* row = static_cast<const uint8_t*>(pixels->pixels);
    // Steps by the pitch, since rows may end in padding: three RGB pixels take 9 bytes, but SDL
    // usually spaces such rows 12 apart.
    for (int y = 0; y < pixels->h; ++y, row += pixels->pitch) png_write_row(png, const_cast<png_bytep>(row));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool encode(SDL_Surface* surface, std::vector<uint8_t>& out, std::string& error) {
    out.clear();
    if (!surface || surface->w <= 0 || surface->h <= 0) {
        error = "no picture to write";
        return false;
    }
    // A palette surface has no alpha mask although its entries may be transparent, so it is
    // written as RGBA too.
    const bool alpha = surface->format->Amask != 0 || surface->format->palette != nullptr;
    const int bytesPerPixel = alpha ? 4 : 3;
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> pixels(
        SDL_ConvertSurfaceFormat(surface, alpha ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24, 0),
        SDL_FreeSurface);
    if (!pixels) {
        error = SDL_GetError();
        return false;
    }
    Writing writing{&out, {}};
    if (!encodeRows(pixels.get(), bytesPerPixel, writing)) {
        // Drops whatever was encoded before the error, so the caller gets no partial PNG.
        out.clear();
        error = writing.error;
        return false;
    }
    return true;
}

std::string writeWhole(const std::string& path, const std::vector<uint8_t>& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return std::strerror(errno);
    size_t done = 0;
    // One write may take only part of the data: if 4096 of 10000 bytes go out, the next round
    // offers the remaining 5904 from offset 4096.
    while (done < bytes.size()) {
        const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) {
            // The reason is read before closing, because close may overwrite errno.
            const std::string why = put < 0 ? std::strerror(errno) : "nothing was written";
            ::close(fd);
            return why;
        }
        done += static_cast<size_t>(put);
    }
    // Some file systems report a failed write only at close, so its result counts as well.
    if (::close(fd) != 0) return std::strerror(errno);
    return {};
}

bool save(SDL_Surface* surface, const std::string& path, std::string& error) {
    std::vector<uint8_t> bytes;
    std::string why;
    if (!encode(surface, bytes, why)) {
        error = "cannot be encoded: " + why;
        return false;
    }
    why = writeWhole(path, bytes);
    if (!why.empty()) {
        error = "cannot be written: " + why;
        return false;
    }
    return true;
}

}  // namespace png
}  // namespace engine

#pragma once

#include <string>

namespace engine {

/// What checking a font file found.
struct FontCheck {
    std::string fault;  ///< empty when the file may be drawn from; else what is wrong, in a few words
    int glyphs = 0;     ///< the glyphs the file holds (when it passed)
};

/// Checks a TrueType file before stb_truetype reads it. The rasteriser trusts
/// every offset, count and size it finds, so this follows each read it makes
/// for the calls `Font` uses and answers a fault unless all of them land inside
/// the file: the table directory, the character map it picks, the metrics
/// (their sizes sane, so that a text's picture has a sane size), every glyph's
/// outline (points within its bytes, composite glyphs nesting without a loop,
/// within a bound of depth and of points) and the kerning it reads. Glyph
/// numbers the character map answers are not checked here: `Font` keeps them
/// below the file's glyph count.
FontCheck checkFontFile(const std::string& bytes);

}  // namespace engine

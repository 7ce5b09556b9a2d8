#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Bitmap.h"
#include "engine/core/Geometry.h"

namespace engine {

/// How the lines of a text sit against each other.
enum class TextAlign { Left, Center, Right };

/// How a text is drawn: its size, lines, colours and outline.
struct TextStyle {
    float size = 20;  ///< height of a line's letters (ascent to descent), points
    TextAlign align = TextAlign::Center;
    float wrapWidth = 0;              ///< lines longer than this break between words; 0: only at '\n'
    Color3 fill{255, 255, 255};       ///< colour of the letters
    float outline = 0;                ///< width of the outline around the letters, points; 0: none
    Color3 outlineColor{30, 34, 56};  ///< colour of the outline
};

/// A TrueType font file, found through the search paths and rasterised in the
/// engine itself (stb_truetype), so that every backend draws the same letters
/// from the same pixels. One point is one pixel. Text is UTF-8.
class Font {
public:
    /// The font the engine uses when a label names none.
    static const char* const DEFAULT;

    /// The font of `file`, read once and kept for the process; null (logged once)
    /// when the file is missing, is not a font, or is refused by `checkFontFile`.
    static Font* named(const std::string& file);
    /// The font of `file`, else the engine's font; null when neither can be used.
    static Font* namedOrDefault(const std::string& file);
    /// Forgets every font read (tests).
    static void clearCache();

    /// The lines `text` breaks into under `style` (at '\n', and between words
    /// beyond `style.wrapWidth` when it is above 0).
    std::vector<std::string> lines(const std::string& text, const TextStyle& style) const;
    /// Width of one line (no breaks), points.
    float lineWidth(const std::string& line, float size) const;
    /// Distance between the baselines of two lines, points.
    float lineHeight(float size) const;
    /// Size of the picture `render` makes, points (outline included).
    Size measure(const std::string& text, const TextStyle& style) const;
    /// The text drawn into a new bitmap of `measure`'s size (rounded up); null
    /// for an empty text, a size that is not above 0 (or is past 4096 points),
    /// and a picture over 4096 x 4096 pixels (logged).
    RefPtr<Bitmap> render(const std::string& text, const TextStyle& style) const;

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

private:
    Font();
    struct Data;
    std::unique_ptr<Data> data_;
};

}  // namespace engine

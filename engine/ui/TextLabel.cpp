/*
 * Keeps a label's text and style, sizes the node from them at once and puts off rasterising until
 * it is drawn. Setters store their value and call `changed`, which measures the text and drops the
 * old bitmap. The next `draw` renders one bitmap, however many setters ran before it, and reuses
 * it until another change.
 */
#include "engine/ui/TextLabel.h"

#include "engine/core/Canvas.h"

namespace engine {

TextLabel* TextLabel::create(const std::string& text, float fontSize) {
    return createObject<TextLabel>(text, fontSize);
}

bool TextLabel::init() {
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

bool TextLabel::init(const std::string& text, float fontSize) {
    init();
    // Set directly rather than through the setters, so the text is measured once.
    text_ = text;
    style_.size = fontSize;
    changed();
    return true;
}

void TextLabel::setText(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    changed();
}

void TextLabel::setFontSize(float size) {
    if (size == style_.size) return;
    style_.size = size;
    changed();
}

void TextLabel::setFont(const std::string& file) {
    if (file == font_) return;
    font_ = file;
    changed();
}

void TextLabel::setAlignment(TextAlign align) {
    style_.align = align;
    changed();
}

void TextLabel::setWrapWidth(float width) {
    style_.wrapWidth = width;
    changed();
}

void TextLabel::setTextColor(Color3 colour) {
    style_.fill = colour;
    changed();
}

void TextLabel::setOutline(float width, Color3 colour) {
    style_.outline = width;
    style_.outlineColor = colour;
    changed();
}

std::vector<std::string> TextLabel::lines() const {
    const Font* f = Font::namedOrDefault(font_);
    return f ? f->lines(text_, style_) : std::vector<std::string>{};
}

void TextLabel::changed() {
    dirty_ = true;
    bitmap_.reset();
    const Font* f = text_.empty() ? nullptr : Font::namedOrDefault(font_);
    setContentSize(f ? f->measure(text_, style_) : Size{});
}

void TextLabel::draw(Canvas& canvas, const Transform& world, Color4 tint) {
    if (dirty_) {
        // Cleared even when no bitmap results, so empty text or a missing font is tried again only
        // after the next change, not on every draw.
        dirty_ = false;
        const Font* f = text_.empty() ? nullptr : Font::namedOrDefault(font_);
        if (f) bitmap_ = f->render(text_, style_);
    }
    if (bitmap_) canvas.drawBitmap(*bitmap_, contentSize(), world, tint);
}

}  // namespace engine

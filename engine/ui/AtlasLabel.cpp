/*
 * Draws a text as a row of equal cells cut from one picture. `setText` and `setAtlas` both finish
 * with `fitSize`, so the content size follows whichever changed last. `draw` asks `cellOf` for
 * each byte of the text, so a multi-byte character takes several places.
 */
#include "engine/ui/AtlasLabel.h"

#include "engine/core/Canvas.h"

namespace engine {

AtlasLabel* AtlasLabel::create(const std::string& text, const std::string& atlas, float cellWidth,
                               float cellHeight, char firstChar) {
    return createObject<AtlasLabel>(text, atlas, cellWidth, cellHeight, firstChar);
}

AtlasLabel* AtlasLabel::create() {
    return createObject<AtlasLabel>();
}

bool AtlasLabel::init() {
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

bool AtlasLabel::init(const std::string& text, const std::string& atlas, float cellWidth, float cellHeight,
                      char firstChar) {
    init();
    if (!setAtlas(atlas, cellWidth, cellHeight, firstChar)) return false;
    setText(text);
    return true;
}

void AtlasLabel::setText(const std::string& text) {
    if (text != text_) text_ = text;  // the HUD sets its numbers on every frame
    fitSize();
}

bool AtlasLabel::setAtlas(const std::string& atlas, float cellWidth, float cellHeight, char firstChar) {
    // The cell fields change only after the picture was found, so a failure leaves the old atlas
    // whole.
    if (!atlas_.assign(atlas)) return false;
    cellWidth_ = cellWidth > 0 ? cellWidth : 0;
    cellHeight_ = cellHeight > 0 ? cellHeight : 0;
    firstChar_ = firstChar;
    fitSize();
    return true;
}

void AtlasLabel::fitSize() {
    setContentSize({cellWidth_ * static_cast<float>(text_.size()), cellHeight_});
}

int AtlasLabel::cellCount() const {
    if (atlas_.empty() || cellWidth_ <= 0 || cellHeight_ <= 0) return 0;
    // Truncation drops partial cells at the right and bottom edges: a width of 105 with cells of
    // 10 gives 10 columns.
    const int columns = static_cast<int>(atlas_.size.width / cellWidth_);
    const int rows = static_cast<int>(atlas_.size.height / cellHeight_);
    return columns * rows;
}

bool AtlasLabel::cellOf(char c, Rect& cell) const {
    const int index =
        static_cast<int>(static_cast<unsigned char>(c)) - static_cast<unsigned char>(firstChar_);
    // Also protects the division below, as a zero column count makes `cellCount` 0. With '/' first
    // and 4 columns, '3' has index 4: column 0, row 1.
    if (index < 0 || index >= cellCount()) return false;
    const int columns = static_cast<int>(atlas_.size.width / cellWidth_);
    cell = Rect(static_cast<float>(index % columns) * cellWidth_,
                static_cast<float>(index / columns) * cellHeight_, cellWidth_, cellHeight_);
    return true;
}

void AtlasLabel::draw(Canvas& canvas, const Transform& world, Color4 tint) {
    Rect cell;
    for (std::size_t i = 0; i < text_.size(); ++i) {
        if (!cellOf(text_[i], cell)) continue;
        // Placed by `i`, so a skipped character leaves a gap.
        const Transform at = world * Transform::translation(static_cast<float>(i) * cellWidth_, 0);
        canvas.drawPicture(atlas_.path, cell, cell.size, at, tint);
    }
}

}  // namespace engine

#pragma once

#include <string>

#include "engine/core/Node.h"
#include "engine/ui/Picture.h"

namespace engine {

/// A line of characters drawn from a character atlas: a picture cut into cells
/// of `cellWidth` x `cellHeight` pixels, read left to right and top to bottom,
/// the first cell holding `firstChar` and each next cell the next character
/// code ("0123456789" with first character '0'; "/0123456789" with '/').
/// A character outside the atlas keeps its place but draws nothing. The content
/// size is (characters x cell width, cell height); the anchor is the centre.
class AtlasLabel : public Node {
public:
    /// A label, or null when the atlas picture cannot be found (logged).
    static AtlasLabel* create(const std::string& text, const std::string& atlas, float cellWidth,
                              float cellHeight, char firstChar);
    static AtlasLabel* create();
    bool init() override;
    bool init(const std::string& text, const std::string& atlas, float cellWidth, float cellHeight,
              char firstChar);

    /// Changes the text shown (the content size follows).
    void setText(const std::string& text);
    const std::string& text() const { return text_; }
    /// Changes the atlas; false (keeping the old one, logged) when the picture cannot be found.
    bool setAtlas(const std::string& atlas, float cellWidth, float cellHeight, char firstChar);
    const std::string& atlas() const { return atlas_.file; }
    float cellWidth() const { return cellWidth_; }
    float cellHeight() const { return cellHeight_; }
    char firstChar() const { return firstChar_; }
    /// Number of cells in the atlas picture.
    int cellCount() const;
    /// The atlas cell of character `c` (pixels, origin top left); false when the atlas has none.
    bool cellOf(char c, Rect& cell) const;

    void draw(Canvas& canvas, const Transform& world, Color4 tint) override;
    const char* kindName() const override { return "AtlasLabel"; }

public:
    /// Use `create`; the constructor is public for two-phase creation only.
    AtlasLabel() = default;

private:
    void fitSize();

    std::string text_;
    PictureFile atlas_;
    float cellWidth_ = 0, cellHeight_ = 0;
    char firstChar_ = '0';
};

}  // namespace engine

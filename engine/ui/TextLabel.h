#pragma once

#include <string>

#include "engine/core/Bitmap.h"
#include "engine/core/Node.h"
#include "engine/ui/Font.h"

namespace engine {

/// Text drawn with a TrueType font (`Font`): one or more lines, aligned, with
/// an optional outline. The content size is the size of the drawn text, so the
/// anchor places it; the node's colour and opacity tint it as any picture. The
/// letters are rasterised when the label is first drawn after a change.
class TextLabel : public Node {
public:
    static TextLabel* create(const std::string& text, float fontSize = 20);
    bool init() override;
    bool init(const std::string& text, float fontSize);

    void setText(const std::string& text);
    const std::string& text() const { return text_; }
    void setFontSize(float size);
    float fontSize() const { return style_.size; }
    /// The font file (found through the search paths); `Font::DEFAULT` unless set.
    void setFont(const std::string& file);
    const std::string& font() const { return font_; }
    void setAlignment(TextAlign align);
    TextAlign alignment() const { return style_.align; }
    /// Lines longer than `width` points break between words; 0: only at '\n'.
    void setWrapWidth(float width);
    float wrapWidth() const { return style_.wrapWidth; }
    void setTextColor(Color3 colour);
    Color3 textColor() const { return style_.fill; }
    /// An outline of `width` points (0: none) in `colour`.
    void setOutline(float width, Color3 colour);
    float outlineWidth() const { return style_.outline; }
    /// The lines as drawn (after breaking).
    std::vector<std::string> lines() const;

    void draw(Canvas& canvas, const Transform& world, Color4 tint) override;
    const char* kindName() const override { return "TextLabel"; }

public:
    /// Use `create`; the constructor is public for two-phase creation only.
    TextLabel() = default;

private:
    /// Measures again after a change; the letters are drawn again when next shown.
    void changed();

    std::string text_;
    std::string font_ = Font::DEFAULT;
    TextStyle style_;
    RefPtr<Bitmap> bitmap_;
    bool dirty_ = true;
};

}  // namespace engine

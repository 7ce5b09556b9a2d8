#pragma once

#include <string>

#include "engine/core/Node.h"

namespace engine {

/// A line of text. The engine draws no typefaces, so the label draws nothing;
/// it keeps its text and font size for the game, tests and logs.
class TextLabel : public Node {
public:
    static TextLabel* create(const std::string& text, float fontSize = 20);
    bool init() override;
    bool init(const std::string& text, float fontSize);

    void setText(const std::string& text) { text_ = text; }
    const std::string& text() const { return text_; }
    void setFontSize(float size) { fontSize_ = size; }
    float fontSize() const { return fontSize_; }
    const char* kindName() const override { return "TextLabel"; }

public:
    /// Use `create`; the constructor is public for two-phase creation only.
    TextLabel() = default;

private:
    std::string text_;
    float fontSize_ = 20;
};

}  // namespace engine

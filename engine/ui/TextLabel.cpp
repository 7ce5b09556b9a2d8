#include "engine/ui/TextLabel.h"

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
    text_ = text;
    fontSize_ = fontSize;
    return true;
}

}  // namespace engine

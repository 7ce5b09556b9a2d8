#include "ElementKind.h"

namespace kind {

namespace {

std::string filled(const char* words, const std::string& part) {
    std::string text = words;
    const size_t star = text.find('*');
    if (star != std::string::npos) text.replace(star, 1, part);
    return text;
}

}  // namespace

std::string name(int id) {
    for (const KindWords& k : KIND_WORDS) {
        if (!within(id, k.first, k.last)) continue;
        switch (k.numbered) {
            case Numbered::No:
                return k.words;
            case Numbered::ByColour:
                return filled(k.words, COLOUR_WORDS[colourOf(id) - ELEMENT_COLOR]);
            case Numbered::ByLayers:
                // 19 holds two layers: one more than the last layer's 18.
                return filled(k.words, std::to_string(id - ELEMENT_LAYER_BLOCK + 1));
        }
    }
    return "no element kind";
}

std::string goalName(int goal) {
    if (goal == GOAL_EMPTY) return "empty";
    if (isElementGoal(goal)) return name(goal);
    const int addId = overlayOfGoal(goal);
    if (addId == ADD_BUBBLE) return "bubble";
    if (addId == ADD_LOCK) return "lock";
    return "overlay " + std::to_string(addId);
}

}  // namespace kind

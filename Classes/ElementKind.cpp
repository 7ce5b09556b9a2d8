/*
 * Turns kind and goal numbers into words, and a family's word back into a kind id. Both directions
 * scan a generated table from its start, so the first fitting row wins. Goal names reuse the
 * element names for positive goals and turn negative ones back into an add-id.
 */
#include "ElementKind.h"

namespace kind {

namespace {

// Only the first star is replaced; words without one come back unchanged.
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
            case Numbered::ByMember:  // each member has a row of its own
                return k.words;
            case Numbered::ByColour:
                // Needs a kind that has a colour: for others colourOf gives 0, an index before the
                // list.
                return filled(k.words, COLOUR_WORDS[colourOf(id) - ELEMENT_COLOR]);
            case Numbered::ByLayers:
                // 19 holds two layers: one more than the last layer's 18.
                return filled(k.words, std::to_string(id - ELEMENT_LAYER_BLOCK + 1));
        }
    }
    return "no element kind";
}

bool byWord(const std::string& word, NamedKind& out) {
    for (const Family& f : FAMILIES) {
        if (!f.word) continue;
        const std::string stem = f.word;
        if (word.compare(0, stem.size(), stem) != 0) continue;
        const std::string number = word.substr(stem.size());
        if (number.empty()) {
            // The word alone: a colour still to choose, the first goods, else the one kind.
            if (f.numbered == Numbered::ByLayers) return false;
            out = {f.first, f.numbered == Numbered::ByColour};
            return true;
        }
        // Anything but one digit from 1 to 9 may still fit a later family whose word is longer.
        if (f.numbered == Numbered::No || number.size() > 1 || number[0] < '1' || number[0] > '9') continue;
        const int member = number[0] - '0';
        if (member > f.last - f.first + 1) return false;
        // Members count from 1: "layer3" gives 18 + 3 - 1 = 20, which name() shows as three
        // layers.
        out = {f.first + member - 1, false};
        return true;
    }
    return false;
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

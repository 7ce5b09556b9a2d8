#include "ElementKind.h"

namespace kind {

namespace {

/// How the members of a family are told apart in their name: a '*' in the
/// words stands for the colour's words or the number of layers.
enum class Numbered { No, ByColour, ByLayers };

struct KindName {
    int first;
    int last;
    const char* words;
    Numbered numbered;
};

// The six colours as a player sees them: colour and silhouette (docs/ART.md),
// so that no name rests on colour alone.
constexpr const char* kColours[COLOURS] = {"vermillion heart", "orange circle",
                                           "yellow star",      "bluish green triangle",
                                           "sky blue diamond", "reddish purple square"};

// Every element kind, in colour-id order, named by its look.
constexpr KindName kNames[] = {
    {ELEMENT_NONE, ELEMENT_NONE, "no cell", Numbered::No},
    {ELEMENT_BLANK, ELEMENT_BLANK, "empty cell", Numbered::No},
    {ELEMENT_COLOR, ELEMENT_COLOR_LAST, "*", Numbered::ByColour},
    {ELEMENT_TOOL_ROW, ELEMENT_TOOL_ROW, "row arrow tile", Numbered::No},
    {ELEMENT_TOOL_COL, ELEMENT_TOOL_COL, "column arrow tile", Numbered::No},
    {ELEMENT_TOOL_EXP3, ELEMENT_TOOL_EXP3, "bomb", Numbered::No},
    {ELEMENT_TOOL_CHANGE, ELEMENT_TOOL_CHANGE_LAST, "* with rays", Numbered::ByColour},
    {ELEMENT_SOFT_BLOCK, ELEMENT_SOFT_BLOCK, "wooden crate", Numbered::No},
    {ELEMENT_ICE, ELEMENT_ICE, "ice cube", Numbered::No},
    {ELEMENT_LAYER_BLOCK, ELEMENT_LAYER_BLOCK, "terracotta block, 1 layer", Numbered::No},
    {ELEMENT_LAYER_BLOCK + 1, ELEMENT_LAYER_BLOCK_LAST, "terracotta block, * layers", Numbered::ByLayers},
    {ELEMENT_FIXED_BLOCK, ELEMENT_FIXED_BLOCK, "grey stone", Numbered::No},
    {ELEMENT_COLOR_BLOCK, ELEMENT_COLOR_BLOCK_LAST, "stone with a *", Numbered::ByColour},
    {ELEMENT_GOODS, ELEMENT_GOODS, "acorn", Numbered::No},
    {ELEMENT_GOODS + 1, ELEMENT_GOODS + 1, "mushroom", Numbered::No},
    {ELEMENT_GOODS + 2, ELEMENT_GOODS + 2, "crown", Numbered::No},
    {ELEMENT_GOODS_LAST, ELEMENT_GOODS_LAST, "blue bird", Numbered::No},
    {ELEMENT_HARD_BLOCK, ELEMENT_HARD_BLOCK, "steel plate", Numbered::No},
    {ELEMENT_BOX, ELEMENT_BOX, "cardboard box", Numbered::No},
    {ELEMENT_COLOR_BOX, ELEMENT_COLOR_BOX_LAST, "box with a * label", Numbered::ByColour},
    {ELEMENT_FIXED_HARD_BLOCK, ELEMENT_FIXED_HARD_BLOCK, "slate with iron straps", Numbered::No},
    {ELEMENT_SHELL, ELEMENT_SHELL, "scallop shell", Numbered::No},
    {ELEMENT_DOUBLE_SHELL, ELEMENT_DOUBLE_SHELL, "double scallop shell", Numbered::No},
    {ELEMENT_JEWEL, ELEMENT_JEWEL_LAST, "* jewel", Numbered::ByColour},
};

std::string filled(const char* words, const std::string& part) {
    std::string text = words;
    const size_t star = text.find('*');
    if (star != std::string::npos) text.replace(star, 1, part);
    return text;
}

}  // namespace

std::string name(int id) {
    for (const KindName& k : kNames) {
        if (!within(id, k.first, k.last)) continue;
        switch (k.numbered) {
            case Numbered::No:
                return k.words;
            case Numbered::ByColour:
                return filled(k.words, kColours[colourOf(id) - ELEMENT_COLOR]);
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

#include "ElementKind.h"

namespace kind {

namespace {

/// How the members of a family are told apart in their name.
enum class Numbered { No, ByColour, ByLayers };

struct KindName {
    int first;
    int last;
    const char* name;
    Numbered numbered;
};

// Every element kind, in colour-id order.
constexpr KindName kNames[] = {
    {ELEMENT_NONE, ELEMENT_NONE, "no cell", Numbered::No},
    {ELEMENT_BLANK, ELEMENT_BLANK, "empty cell", Numbered::No},
    {ELEMENT_COLOR, ELEMENT_COLOR_LAST, "colour", Numbered::ByColour},
    {ELEMENT_TOOL_ROW, ELEMENT_TOOL_ROW, "row tool", Numbered::No},
    {ELEMENT_TOOL_COL, ELEMENT_TOOL_COL, "column tool", Numbered::No},
    {ELEMENT_TOOL_EXP3, ELEMENT_TOOL_EXP3, "bomb tool", Numbered::No},
    {ELEMENT_TOOL_CHANGE, ELEMENT_TOOL_CHANGE_LAST, "colour tool", Numbered::ByColour},
    {ELEMENT_SOFT_BLOCK, ELEMENT_SOFT_BLOCK, "soft block", Numbered::No},
    {ELEMENT_ICE, ELEMENT_ICE, "ice", Numbered::No},
    {ELEMENT_LAYER_BLOCK, ELEMENT_LAYER_BLOCK, "layer block, last layer", Numbered::No},
    {ELEMENT_LAYER_BLOCK + 1, ELEMENT_LAYER_BLOCK_LAST, "layer block", Numbered::ByLayers},
    {ELEMENT_FIXED_BLOCK, ELEMENT_FIXED_BLOCK, "fixed block", Numbered::No},
    {ELEMENT_COLOR_BLOCK, ELEMENT_COLOR_BLOCK_LAST, "colour block", Numbered::ByColour},
    {ELEMENT_GOODS, ELEMENT_GOODS_LAST, "goods", Numbered::No},
    {ELEMENT_HARD_BLOCK, ELEMENT_HARD_BLOCK, "hard block", Numbered::No},
    {ELEMENT_BOX, ELEMENT_BOX, "box", Numbered::No},
    {ELEMENT_COLOR_BOX, ELEMENT_COLOR_BOX_LAST, "colour box", Numbered::ByColour},
    {ELEMENT_FIXED_HARD_BLOCK, ELEMENT_FIXED_HARD_BLOCK, "fixed hard block", Numbered::No},
    {ELEMENT_SHELL, ELEMENT_SHELL, "shell", Numbered::No},
    {ELEMENT_DOUBLE_SHELL, ELEMENT_DOUBLE_SHELL, "double shell", Numbered::No},
    {ELEMENT_JEWEL, ELEMENT_JEWEL_LAST, "jewel", Numbered::ByColour},
};

}  // namespace

std::string name(int id) {
    for (const KindName& k : kNames) {
        if (!within(id, k.first, k.last)) continue;
        switch (k.numbered) {
            case Numbered::No:
                return k.name;
            case Numbered::ByColour:
                return std::string(k.name) + " " + std::to_string(id - k.first + 1);
            case Numbered::ByLayers:
                // 19 holds two layers: one more than the last layer's 18.
                return std::string(k.name) + ", " + std::to_string(id - ELEMENT_LAYER_BLOCK + 1) + " layers";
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

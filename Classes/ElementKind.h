#pragma once

// The element kinds (colour ids), overlays (add-ids) and goal kinds of the
// board, the level file, the player data and the level checker. They stay
// plain ints, as the level and save files store them; this header gives each
// number its one name and each family of numbers its one predicate, so that no
// other file compares a kind with a bare number.

#include <string>

// The kinds, overlays and colours come from one table, art/vocabulary/kinds.json,
// which the art generators read too; ElementKindTable.h, generated from it,
// holds the constants (ELEMENT_*, ADD_*) and the families below.
namespace kind {

/// Whether a kind can be tapped.
enum class Tap { No, Yes, UnlessLocked };
/// How a kind moves under gravity: falls, never falls and holds up what is
/// above it (fixed), lets others fall through it (no cell), or is filled
/// (an empty cell).
enum class Falls { Yes, Fixed, Through, Filled };
/// Which neighbouring clears break a kind: none, any, or only those of its own
/// colour (or that colour's jewel).
enum class Neighbour { No, Any, Colour };
/// The goal kind a clear reports: none, the kind itself, or its family's
/// (`goalKind`).
enum class Goal { None, Self, Family };

/// How the members of a family, or of a row of names, are told apart: by
/// colour, by layers, by their own words.
enum class Numbered { No, ByColour, ByLayers, ByMember };

/// A family of kinds: the colour ids `first` to `last` and their rules.
struct Family {
    const char* constant;
    const char* word;  // its name on command lines and in test boards, or null
    int first;
    int last;
    Numbered numbered;
    Tap tap;
    Falls falls;
    Neighbour neighbour;
    Goal goal;
    int goalKind;
};

/// A row of names: a '*' in the words stands for the colour's words or the
/// number of layers.
struct KindWords {
    int first;
    int last;
    const char* words;
    Numbered numbered;
};

}  // namespace kind

#include "ElementKindTable.h"

// ---- goal kinds ----
// A goal slot's kind is a colour id (a clear reports the goal kind of its
// element), minus an add-id (a removed overlay), or 0 for an empty slot.
constexpr int GOAL_EMPTY = 0;

namespace kind {

constexpr bool within(int id, int first, int last) {
    return id >= first && id <= last;
}

/// A kind a cell code may hold: no cell, or 0 to 50.
constexpr bool isKnown(int id) {
    return within(id, ELEMENT_NONE, ELEMENT_LAST);
}

// ---- the table ----
namespace detail {
/// The table's families cover -1 to 50 in order, each beginning after the last.
constexpr bool familiesCoverEveryKind() {
    int next = ELEMENT_NONE;
    for (const Family& f : FAMILIES) {
        if (f.first != next || f.last < f.first) return false;
        next = f.last + 1;
    }
    return next == ELEMENT_LAST + 1;
}
static_assert(familiesCoverEveryKind(), "kinds.json: the families must cover -1 to 50 in order");

constexpr int kFamilyCount = static_cast<int>(sizeof(FAMILIES) / sizeof(FAMILIES[0]));
/// The row of FAMILIES of every kind, from ELEMENT_NONE on: one look-up per question.
struct FamilyRows {
    unsigned char row[ELEMENT_LAST - ELEMENT_NONE + 1];
};
constexpr FamilyRows familyRows() {
    FamilyRows rows{};
    for (int f = 0; f < kFamilyCount; ++f) {
        for (int id = FAMILIES[f].first; id <= FAMILIES[f].last; ++id) {
            rows.row[id - ELEMENT_NONE] = static_cast<unsigned char>(f);
        }
    }
    return rows;
}
inline constexpr FamilyRows FAMILY_ROWS = familyRows();
}  // namespace detail

/// The family of colour id `id`, or null outside -1 to 50.
constexpr const Family* familyOf(int id) {
    return isKnown(id) ? &FAMILIES[detail::FAMILY_ROWS.row[id - ELEMENT_NONE]] : nullptr;
}

// ---- families ----
constexpr bool isColour(int id) {
    return within(id, ELEMENT_COLOR, ELEMENT_COLOR_LAST);
}
constexpr bool isJewel(int id) {
    return within(id, ELEMENT_JEWEL, ELEMENT_JEWEL_LAST);
}
/// The kinds a group is made of: colours and jewels.
constexpr bool isColourOrJewel(int id) {
    return isColour(id) || isJewel(id);
}
/// Row, column, bomb and colour tools.
constexpr bool isTool(int id) {
    return within(id, ELEMENT_TOOL_ROW, ELEMENT_TOOL_CHANGE_LAST);
}
/// Row, column and bomb tools: what a colour tool turns elements into.
constexpr bool isAreaTool(int id) {
    return within(id, ELEMENT_TOOL_ROW, ELEMENT_TOOL_EXP3);
}
constexpr bool isColourTool(int id) {
    return within(id, ELEMENT_TOOL_CHANGE, ELEMENT_TOOL_CHANGE_LAST);
}
/// A layered block with one layer (18) or more (19..22).
constexpr bool isLayerBlock(int id) {
    return within(id, ELEMENT_LAYER_BLOCK, ELEMENT_LAYER_BLOCK_LAST);
}
/// A layered block with two layers or more: a hit peels one layer.
constexpr bool isPeelingLayerBlock(int id) {
    return within(id, ELEMENT_LAYER_BLOCK + 1, ELEMENT_LAYER_BLOCK_LAST);
}
constexpr bool isColourBlock(int id) {
    return within(id, ELEMENT_COLOR_BLOCK, ELEMENT_COLOR_BLOCK_LAST);
}
constexpr bool isGoods(int id) {
    return within(id, ELEMENT_GOODS, ELEMENT_GOODS_LAST);
}
constexpr bool isColourBox(int id) {
    return within(id, ELEMENT_COLOR_BOX, ELEMENT_COLOR_BOX_LAST);
}
/// Kinds that never fall and stop everything above them: ice, the layered,
/// fixed and colour blocks, and the fixed hard block.
constexpr bool isFixed(int id) {
    const Family* f = familyOf(id);
    return f && f->falls == Falls::Fixed;
}
/// Kinds that any neighbouring clear breaks, whatever its colour.
constexpr bool breaksByAnyNeighbour(int id) {
    const Family* f = familyOf(id);
    return f && f->neighbour == Neighbour::Any;
}
/// Whether a tap on an element of kind `id` under the overlay `addId` is taken:
/// colours and jewels always, tools unless locked, nothing else.
constexpr bool takesTap(int id, int addId) {
    const Family* f = familyOf(id);
    return f && (f->tap == Tap::Yes || (f->tap == Tap::UnlessLocked && addId != ADD_LOCK));
}
/// Kinds whose clearing hits their four neighbours: colours, tools, jewels.
constexpr bool hitsNeighbours(int id) {
    return within(id, ELEMENT_COLOR, ELEMENT_TOOL_CHANGE_LAST) || isJewel(id);
}
/// Kinds drawn in the middle band of the board: goods and the hard block.
constexpr bool isGoodsBand(int id) {
    return isGoods(id) || id == ELEMENT_HARD_BLOCK;
}
// ---- colours ----
/// The colour (1..6) of a colour, jewel, colour tool, colour block or colour
/// box; 0 for every other kind.
constexpr int colourOf(int id) {
    if (isColour(id)) return id;
    if (isJewel(id)) return id - (ELEMENT_JEWEL - ELEMENT_COLOR);
    if (isColourTool(id)) return id - (ELEMENT_TOOL_CHANGE - ELEMENT_COLOR);
    if (isColourBlock(id)) return id - (ELEMENT_COLOR_BLOCK - ELEMENT_COLOR);
    if (isColourBox(id)) return id - (ELEMENT_COLOR_BOX - ELEMENT_COLOR);
    return 0;
}
constexpr int jewelOf(int colour) {
    return colour + (ELEMENT_JEWEL - ELEMENT_COLOR);
}
constexpr int colourToolOf(int colour) {
    return colour + (ELEMENT_TOOL_CHANGE - ELEMENT_COLOR);
}
constexpr int colourBlockOf(int colour) {
    return colour + (ELEMENT_COLOR_BLOCK - ELEMENT_COLOR);
}
constexpr int colourBoxOf(int colour) {
    return colour + (ELEMENT_COLOR_BOX - ELEMENT_COLOR);
}
/// The member of colour `colour` (1..6) of `id`'s family: a colour, jewel,
/// colour tool, colour block or colour box keeps its family and takes the
/// other colour; every other kind is returned as it is.
constexpr int withColour(int id, int colour) {
    return colourOf(id) == 0 ? id : id - colourOf(id) + colour;
}
/// True when the element `id` joins a group searched with `groupId` (the
/// tapped element's colour id): the same id, or a colour and its jewel.
constexpr bool joinsGroup(int id, int groupId) {
    constexpr int jewelStep = ELEMENT_JEWEL - ELEMENT_COLOR;
    return id == groupId || id - groupId == jewelStep || groupId - id == jewelStep;
}
/// True when the colour or jewel `id` has colour `colour`.
constexpr bool isColourOrJewelOf(int id, int colour) {
    return isColourOrJewel(id) && colourOf(id) == colour;
}
/// True when a colour block or box of colour id `id` breaks under a
/// neighbour's clear of `hitColourId` (its colour or that colour's jewel).
constexpr bool colourBoundBreaks(int id, int hitColourId) {
    const Family* f = familyOf(id);
    return f && f->neighbour == Neighbour::Colour && isColourOrJewelOf(hitColourId, colourOf(id));
}

// ---- goal kinds ----
/// The goal kind a clear of `id` reports: colour blocks report the fixed
/// block's kind (23), colour boxes the box's (35), every other kind itself.
constexpr int goalKindOf(int id) {
    const Family* f = familyOf(id);
    return f && f->goal == Goal::Family ? f->goalKind : id;
}
/// The goal kind counting removed overlays of `addId`.
constexpr int overlayGoal(int addId) {
    return -addId;
}
constexpr bool isElementGoal(int goal) {
    return goal > GOAL_EMPTY;
}
constexpr bool isOverlayGoal(int goal) {
    return goal < GOAL_EMPTY;
}
/// The add-id an overlay goal counts.
constexpr int overlayOfGoal(int goal) {
    return -goal;
}

// ---- names ----
/// An element kind in a player's words, its look: "yellow star", "stone with
/// a yellow star", "terracotta block, 4 layers", "acorn"; "no element kind"
/// outside -1 to 50.
std::string name(int id);
/// A readable name of a goal kind: "empty", an element kind's name, "bubble",
/// "lock" or "overlay <add-id>".
std::string goalName(int goal);

/// A kind named by the word of its family in the kinds table, alone or with a
/// member's number after it: "soft", "layer3" (three layers), "colourtool2",
/// "goods1". The word alone of a family of colours ("colourtool") names the
/// family, its colour still to choose: `family` is set and `id` is its first
/// member; of the goods, the first goods.
struct NamedKind {
    int id = 0;
    bool family = false;
};
/// The kind `word` names, or false for a word of no family or a number out of
/// its family's range.
bool byWord(const std::string& word, NamedKind& out);

}  // namespace kind

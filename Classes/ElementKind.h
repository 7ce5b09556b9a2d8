#pragma once

// The element kinds (colour ids), overlays (add-ids) and goal kinds of the
// board, the level file, the player data and the level checker. They stay
// plain ints, as the level and save files store them; this header gives each
// number its one name and each family of numbers its one predicate, so that no
// other file compares a kind with a bare number.

#include <string>

// ---- element kinds (colour ids) ----
constexpr int ELEMENT_NONE = -1;  // no cell: never filled, elements fall through it
constexpr int ELEMENT_BLANK = 0;  // an empty cell, filled by gravity and refill
constexpr int ELEMENT_COLOR = 1;  // 1..6: the colours
constexpr int ELEMENT_COLOR_LAST = 6;
constexpr int ELEMENT_TOOL_ROW = 7;
constexpr int ELEMENT_TOOL_COL = 8;
constexpr int ELEMENT_TOOL_EXP3 = 9;     // the bomb
constexpr int ELEMENT_TOOL_CHANGE = 10;  // 10..15: the colour tool of colour id - 9
constexpr int ELEMENT_TOOL_CHANGE_LAST = 15;
constexpr int ELEMENT_SOFT_BLOCK = 16;
constexpr int ELEMENT_ICE = 17;
constexpr int ELEMENT_LAYER_BLOCK = 18;  // the last layer; 19..22 hold 2 to 5 layers
constexpr int ELEMENT_LAYER_BLOCK_LAST = 22;
constexpr int ELEMENT_FIXED_BLOCK = 23;
constexpr int ELEMENT_COLOR_BLOCK = 24;  // 24..29: broken only by its colour, colour id - 23
constexpr int ELEMENT_COLOR_BLOCK_LAST = 29;
constexpr int ELEMENT_GOODS = 30;  // 30..33: collected at the bottom of the board
constexpr int ELEMENT_GOODS_LAST = 33;
constexpr int ELEMENT_HARD_BLOCK = 34;
constexpr int ELEMENT_BOX = 35;
constexpr int ELEMENT_COLOR_BOX = 36;  // 36..41: broken only by its colour, colour id - 35
constexpr int ELEMENT_COLOR_BOX_LAST = 41;
constexpr int ELEMENT_FIXED_HARD_BLOCK = 42;
constexpr int ELEMENT_SHELL = 43;
constexpr int ELEMENT_DOUBLE_SHELL = 44;
constexpr int ELEMENT_JEWEL = 45;  // 45..50: count as colour id - 44
constexpr int ELEMENT_JEWEL_LAST = 50;
constexpr int ELEMENT_LAST = ELEMENT_JEWEL_LAST;  // the largest colour id
constexpr int COLOURS = 6;                        // colours 1 to 6

// ---- overlays (add-ids) ----
constexpr int ADD_NONE = 0;
constexpr int ADD_BUBBLE = 1;  // drawn by the level scene, kept by the cell
constexpr int ADD_LOCK = 2;    // fixes its element; a locked tool cannot be tapped
// Add-ids of 3 and more are other overlays, removed together with their element.

// ---- goal kinds ----
// A goal slot's kind is a colour id (a clear reports the goal kind of its
// element), minus an add-id (a removed overlay), or 0 for an empty slot.
constexpr int GOAL_EMPTY = 0;

namespace kind {

constexpr bool within(int id, int first, int last) {
    return id >= first && id <= last;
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
    return within(id, ELEMENT_ICE, ELEMENT_COLOR_BLOCK_LAST) || id == ELEMENT_FIXED_HARD_BLOCK;
}
/// Kinds that any neighbouring clear breaks, whatever its colour.
constexpr bool breaksByAnyNeighbour(int id) {
    return within(id, ELEMENT_SOFT_BLOCK, ELEMENT_FIXED_BLOCK) || id == ELEMENT_BOX || id == ELEMENT_SHELL ||
           id == ELEMENT_DOUBLE_SHELL;
}
/// Kinds whose clearing hits their four neighbours: colours, tools, jewels.
constexpr bool hitsNeighbours(int id) {
    return within(id, ELEMENT_COLOR, ELEMENT_TOOL_CHANGE_LAST) || isJewel(id);
}
/// Kinds drawn in the middle band of the board: goods and the hard block.
constexpr bool isGoodsBand(int id) {
    return isGoods(id) || id == ELEMENT_HARD_BLOCK;
}
/// A kind a cell code may hold: no cell, or 0 to 50.
constexpr bool isKnown(int id) {
    return within(id, ELEMENT_NONE, ELEMENT_LAST);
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
    return (isColourBlock(id) || isColourBox(id)) && isColourOrJewelOf(hitColourId, colourOf(id));
}

// ---- goal kinds ----
/// The goal kind a clear of `id` reports: colour blocks report the fixed
/// block's kind (23), colour boxes the box's (35), every other kind itself.
constexpr int goalKindOf(int id) {
    if (isColourBlock(id)) return ELEMENT_FIXED_BLOCK;
    if (isColourBox(id)) return ELEMENT_BOX;
    return id;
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

}  // namespace kind

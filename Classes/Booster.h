#pragma once

// The boosters: one-shot powers armed from a HUD button and aimed at a cell.
// Their ids, names, effect animations, sounds and pictures come from one table,
// art/vocabulary/boosters.json, which the art generators read too;
// BoosterTable.h, generated from it, holds the constants (BOOSTER_*) and the
// table. Plain C++ with no engine header, so that the board's rules can use it.

/// Where a booster's effect animation is placed on the board.
enum class BoosterPlace {
    TargetCell,  // the target cell's centre
    RowStart,    // column 0 of the target's row: the train runs along it
    ColumnEnd,   // the last row of the target's column: the brush sweeps up it
};

/// Which cells a booster may be aimed at, beyond what every booster refuses
/// (free goods, an empty cell without an overlay).
enum class BoosterAim {
    AnyTarget,
    ColourOrJewel,  // only a colour or a jewel (the magnet)
};

struct Booster {
    int id;
    const char* name;          // the game's own name ("XiTieShi")
    const char* words;         // in plain words ("magnet")
    const char* effect;        // what it does to the board
    int effectKind;            // the ObjToolsEffectExp kind of its animation
    const char* effectLayout;  // that animation's layout
    BoosterPlace place;
    BoosterAim aim;
    const char* sound;    // played when it fires
    const char* tip;      // the tip picture shown while it is armed
    const char* picture;  // the picture of a won booster
    // Its HUD button's pictures: normal, pressed, dimmed (no use left).
    const char* button;
    const char* buttonPressed;
    const char* buttonDisabled;
};

#include "BoosterTable.h"

namespace booster {

constexpr bool isId(int id) {
    return id >= 0 && id < BOOSTER_KINDS;
}

/// The booster of id `id`, or null for an id outside the table.
constexpr const Booster* find(int id) {
    return isId(id) ? &BOOSTERS[id] : nullptr;
}

/// The booster whose animation is effect kind `kind`, or null.
constexpr const Booster* byEffectKind(int kind) {
    for (const Booster& b : BOOSTERS) {
        if (b.effectKind == kind) return &b;
    }
    return nullptr;
}

}  // namespace booster

#pragma once

#include <string>
#include <vector>

#include "uiLevelFile.h"

/// What a level designer should know about a level that loads: goals that can
/// never be met or counted, and a board that refill cannot fill.
class LevelCheck {
public:
    /// A readable name of an element kind (colour id), e.g. "colour block 2".
    static std::string kindName(int colourId);
    /// A readable name of a goal kind: a colour id, or minus an add-id.
    static std::string goalKindName(int kind);
    /// One line per finding, in slot order after the level-wide ones.
    static std::vector<std::string> warnings(const LevelFileData& level);
};

#pragma once

#include <string>
#include <vector>

#include "tools/uiLevelFile.h"

/// What a level designer should know about a level that loads: goals that can
/// never be met or counted, and a board that refill cannot fill.
class LevelCheck {
public:
    /// One line per finding, in slot order after the level-wide ones.
    static std::vector<std::string> warnings(const LevelFileData& level);
};

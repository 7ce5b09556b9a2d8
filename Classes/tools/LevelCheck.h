#pragma once

#include <string>
#include <vector>

#include "tools/uiLevelFile.h"

/// What a level designer should know about a level that loads. Errors are
/// what the game cannot play as meant: a goal that can never be met or never
/// counted, a level lost before its first move, an overlay the game has no
/// picture for. Warnings are what is merely unusual.
class LevelCheck {
public:
    struct Findings {
        std::vector<std::string> errors;
        std::vector<std::string> warnings;
        bool empty() const { return errors.empty() && warnings.empty(); }
    };
    /// Every finding, each list with the level-wide ones first, then the
    /// board's, then the goal slots' in slot order.
    static Findings review(const LevelFileData& level);
};

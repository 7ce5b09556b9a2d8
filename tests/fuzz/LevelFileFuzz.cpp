// Fuzz target: a level file's text, decoded as the game loads it, then checked
// and described as zoppel-level does.
#include <cstddef>
#include <cstdint>
#include <string>

#include "tools/LevelCheck.h"
#include "tools/uiLevelFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    LevelFileData level;
    std::string fault;
    if (!uiLevelFile::parse(text, level, fault)) return 0;
    LevelCheck::review(level);
    uiLevelFile::changeIDs(level.colorRow);
    return 0;
}

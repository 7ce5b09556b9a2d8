// The skill box that charges during a level, and the end of a level: the
// head and the banner of a win, the fail, and the screens that follow.

#include <cstdint>
#include <limits>

#include "LayerZoppel/LayerZoppel.h"
#include "ObjElement.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

void notBuiltYet(const char* what, bool& told) {
    // Said once per process: the countdown runs every frame.
    if (told) return;
    told = true;
    log("LayerZoppel::%s: not built yet", what);
}

}  // namespace

void LayerZoppel::updateSkillBox(int) {
    static bool told = false;
    notBuiltYet("updateSkillBox", told);
}

int64_t LayerZoppel::skillBoxFoldFrames() const {
    return std::numeric_limits<int32_t>::max();
}

void LayerZoppel::addSkillBox() {
    static bool told = false;
    notBuiltYet("addSkillBox", told);
}

void LayerZoppel::AniBoxOpenEnd() {
    static bool told = false;
    notBuiltYet("AniBoxOpenEnd", told);
}

void LayerZoppel::openSkillBoxReward() {
    static bool told = false;
    notBuiltYet("openSkillBoxReward", told);
}

void LayerZoppel::StartWinAni() {
    static bool told = false;
    notBuiltYet("StartWinAni", told);
}

void LayerZoppel::EndOfWinAni() {
    static bool told = false;
    notBuiltYet("EndOfWinAni", told);
}

void LayerZoppel::StartFailAni() {
    static bool told = false;
    notBuiltYet("StartFailAni", told);
}

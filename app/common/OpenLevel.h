#pragma once

#include <string>

namespace engine {
class Scene;
}

/// Opens level index `levelIndex` as the level entry screen and the loading
/// screen do: the booster slots are emptied, the level file is loaded into the
/// level tables, `uiData::curMapID` is set and the running scene is replaced
/// by a new level scene (at the end of the next frame's update). Answers that
/// scene, or null with `error` saying why when the index is negative or the
/// file cannot be loaded.
engine::Scene* openLevel(int levelIndex, std::string& error);

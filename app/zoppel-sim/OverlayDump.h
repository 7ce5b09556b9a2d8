#pragma once

#include <vector>

#include "LevelDump.h"

class LayerBase;

namespace engine {
class Scene;
}

namespace sim {

/// The screens added over `screen` (the running screen), bottom to top: every
/// `LayerBase` below it in the node tree, a dialog's own dialogs after it.
std::vector<LayerBase*> overlaysOf(LayerBase* screen);

/// One overlay as a player sees it: `class` (its class name), `visible` (it and
/// every parent shown), `scale` (of its layout: 0.3 to 1 while it opens, down
/// to 0 while it closes), and what the screen shows of its own: the win
/// screen's `stars`, `starAnimation`, `level` and `rateButton`; the pause
/// screen's `soundPicture`, `musicPicture` and the two sound flags
/// `effectsOn` and `musicOn`; the leave confirmation's `livesShown`, `hearts`
/// (five places: "full", "empty", "at stake" or "") and `heartAnimation`; the
/// booster gift's `picture` (the booster id shown, or null) and `count`.
void writeOverlay(JsonWriter& out, LayerBase* overlay);

/// Into the open object: `scene` (the class of the screen `scene` shows, or
/// null), `transition` (whether `scene` is a transition between two) and
/// `overlays` (`writeOverlay` of each screen over it, bottom to top).
void writeScreens(JsonWriter& out, engine::Scene* scene);

}  // namespace sim

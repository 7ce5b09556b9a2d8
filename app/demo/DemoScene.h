#pragma once

#include "engine/core/Scene.h"

/// The demo's scene: `page` 0 or 1 picks one of two looks, so that tapping the
/// button can show a transition from one to the other.
engine::Scene* createDemoScene(int page);

#pragma once

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

class LayerMapScrollView;

namespace sim {

using JsonWriter = rapidjson::Writer<rapidjson::StringBuffer>;

/// The level map that runs now (the incoming scene during a transition), or null.
LayerMapScrollView* runningMap();

/// Writes what the running level map shows as one JSON object: `marker` (the
/// level number the current-level marker sits on, null while it moves),
/// `items` (200 objects {"level", "open", "stars"}: the number an item holds,
/// whether its button is bright and enabled, the lit stars it shows), `offset`
/// ([x, y] of the scroll view's inner container), `lives` and `countdown` (the
/// label texts), `full` ("Sprite_full" shown) and `livesButton`
/// ({"enabled", "bright"}). Null when no map runs.
void writeMap(JsonWriter& out);

}  // namespace sim

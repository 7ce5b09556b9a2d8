#pragma once

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace sim {

using JsonWriter = rapidjson::Writer<rapidjson::StringBuffer>;

/// Writes every static of the player data as one JSON object, each under its
/// own member name, arrays as arrays.
void writePlayer(JsonWriter& out);

}  // namespace sim

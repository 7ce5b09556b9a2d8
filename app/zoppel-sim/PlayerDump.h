#pragma once

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <vector>

#include "HostBridge.h"

namespace sim {

using JsonWriter = rapidjson::Writer<rapidjson::StringBuffer>;

/// Writes every static of the player data as one JSON object, each under its
/// own member name, arrays as arrays.
void writePlayer(JsonWriter& out);
/// The state of each save file after its last read or write, as an object
/// keyed by file name ("engine_ui_rms_db", "engine_ui_rms_v2_db").
void writeSaveFileStates(JsonWriter& out);
/// Calls made to the host, as an array of {"method", "args"}.
void writeHostCalls(JsonWriter& out, const std::vector<HostCall>& calls);

}  // namespace sim

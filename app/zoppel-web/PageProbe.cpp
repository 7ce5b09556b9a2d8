#include "PageProbe.h"

#include <emscripten/emscripten.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <string>
#include <vector>

#include "LayerBase.h"
#include "LayerZoppel/LayerZoppel.h"
#include "LevelDump.h"
#include "MapDump.h"
#include "NodeSearch.h"
#include "ObjCollectTask.h"
#include "OverlayDump.h"
#include "PlayerDump.h"
#include "SaveFields.h"
#include "WebStandIn.h"
#include "engine/backend/web/WebHost.h"
#include "engine/backend/web/WebStorage.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "tools/uiData.h"
#include "tools/uiRms.h"

using namespace engine;

namespace {

const WebStandIn* probedHost = nullptr;
std::string answer;  // the text the last call answered

using JsonWriter = rapidjson::Writer<rapidjson::StringBuffer>;

// Copies the text out of the caller's local buffer, which is gone once the query returns. The
// static string keeps the characters alive.
const char* finish(rapidjson::StringBuffer& buffer) {
    answer.assign(buffer.GetString(), buffer.GetSize());
    return answer.c_str();
}

void point(JsonWriter& out, Vec2 at) {
    out.StartArray();
    out.Double(double(at.x));
    out.Double(double(at.y));
    out.EndArray();
}

// Halves the size in the node's own coordinates and converts afterwards, so a node of 80 by 40
// passes (40, 20) to toWorld.
Vec2 centreOf(Node* node) {
    const Size size = node->contentSize();
    return node->toWorld({size.width / 2, size.height / 2});
}

/// Pictures of cleared elements on their way to the goals of the running level.
int picturesInFlight() {
    // Looks at the level's direct children only, by their dynamic type; with no level running the
    // count stays 0.
    int flights = 0;
    if (LayerZoppel* level = sim::runningLevel()) {
        for (const auto& child : level->children())
            flights += dynamic_cast<ObjCollectTask*>(child.get()) != nullptr;
    }
    return flights;
}

void writeHost(JsonWriter& out) {
    // Stands in for the call list while no host is registered, so the "host" key still gets its
    // value.
    static const std::vector<HostCall> none;
    sim::writeHostCalls(out, probedHost ? probedHost->calls() : none);
}

void writeFrameTimes(JsonWriter& out) {
    const WebHost* host = WebHost::current();
    // Without a web host a default record is written, which keeps every key of the object present.
    const FrameTimes times = host ? host->frameTimes() : FrameTimes{};
    out.StartObject();
    out.Key("frames");
    out.Int64(times.frames);
    out.Key("lastMs");
    out.Double(times.lastMs);
    out.Key("meanMs");
    out.Double(times.meanMs);
    out.Key("maxMs");
    out.Double(times.maxMs);
    out.Key("showMeanMs");
    out.Double(times.showMeanMs);
    out.Key("eachMs");
    out.StartArray();
    for (const double ms : times.eachMs) out.Double(ms);
    out.EndArray();
    out.EndObject();
}

/// One save file as it lies in the page's save folder, value by value.
void writeSaveFile(JsonWriter& out, const char* storeName, const std::vector<uiRms::Value>& layout) {
    const SaveFields file = readSaveFields(storeName, layout);
    out.StartObject();
    out.Key("present");
    out.Bool(file.present);
    out.Key("readable");
    out.Bool(file.readable);
    // This key appears only when there is an error text; readers must not expect it otherwise.
    if (!file.error.empty()) {
        out.Key("error");
        out.String(file.error.c_str());
    }
    out.Key("size");
    out.Int64(file.size);
    out.Key("expectedSize");
    out.Int(file.expectedSize);
    out.Key("fields");
    out.StartObject();
    for (const SaveFields::Field& field : file.fields) {
        out.Key(field.name.c_str());
        // A field that is not an array must hold exactly one value, since a key takes a single
        // value and nothing here checks the count.
        if (field.isArray) out.StartArray();
        for (const std::string& value : field.values) {
            // The text goes out unchanged and unquoted, so digits are not rounded through a
            // double. The writer does not validate it: each value must already be a valid JSON
            // number.
            out.RawValue(value.c_str(), value.size(), rapidjson::kNumberType);
        }
        if (field.isArray) out.EndArray();
    }
    out.EndObject();
    out.EndObject();
}

}  // namespace

// Keeps the bare pointer without owning it. The host must outlive its registration, or be replaced
// by null before it goes, because every state query reads its calls.
void setProbedHost(const WebStandIn* host) {
    probedHost = host;
}

extern "C" {

// One snapshot of the whole game. Each helper called after a Key must write exactly one value,
// even when no level is running, or the object around it breaks.
EMSCRIPTEN_KEEPALIVE const char* zoppel_state() {
    rapidjson::StringBuffer buffer;
    JsonWriter out(buffer);
    Director& director = Director::instance();
    out.StartObject();
    out.Key("running");
    out.Bool(WebHost::current() != nullptr && WebHost::current()->running());
    out.Key("frame");
    out.Uint64(director.frameCount());
    // No key is opened before this call, so it has to write its own keys along with their values.
    sim::writeScreens(out, director.runningScene());
    // Outside a level "steps" is null, which keeps that case distinct from a level whose step
    // count is 0.
    const bool inLevel = sim::runningLevel() != nullptr;
    out.Key("steps");
    if (inLevel) {
        out.Int(uiData::curTaskMoveSteps);
    } else {
        out.Null();
    }
    out.Key("lives");
    out.Int(uiData::HpNum);
    // Starts as null and is handed to levelGate to fill in, so it may be read only after that
    // call; left null, it is written as null.
    Node* lessonButton = nullptr;
    const sim::LevelGate gate = sim::levelGate(&lessonButton);
    out.Key("gate");
    out.String(sim::gateName(gate));
    out.Key("lessonButton");
    if (lessonButton) {
        point(out, centreOf(lessonButton));
    } else {
        out.Null();
    }
    out.Key("level");
    sim::writeLevel(out);
    out.Key("flights");
    out.Int(picturesInFlight());
    out.Key("hud");
    sim::writeHud(out);
    out.Key("map");
    sim::writeMap(out);
    out.Key("player");
    sim::writePlayer(out);
    out.Key("saveFiles");
    sim::writeSaveFileStates(out);
    // Read once, so the three values below come from the same answer.
    const WebStorage::Writes writes = WebStorage::writes();
    out.Key("saves");
    out.StartObject();
    out.Key("done");
    out.Int(writes.done);
    out.Key("failed");
    out.Int(writes.failed);
    out.Key("busy");
    out.Bool(writes.busy);
    out.EndObject();
    out.Key("host");
    writeHost(out);
    out.Key("frameTimes");
    writeFrameTimes(out);
    out.EndObject();
    return finish(buffer);
}

EMSCRIPTEN_KEEPALIVE const char* zoppel_save_files() {
    rapidjson::StringBuffer buffer;
    JsonWriter out(buffer);
    out.StartObject();
    out.Key("engine_ui_rms_db");
    writeSaveFile(out, uiRms::RMS_NAME, uiRms::mainFileLayout());
    out.Key("engine_ui_rms_v2_db");
    writeSaveFile(out, uiRms::RMS_V2_NAME, uiRms::version2FileLayout());
    out.EndObject();
    return finish(buffer);
}

// Answers the node's centre as [x, y]. A null path, no match and a node that is not on screen all
// give the JSON text null, never a null pointer.
EMSCRIPTEN_KEEPALIVE const char* zoppel_find(const char* path) {
    rapidjson::StringBuffer buffer;
    JsonWriter out(buffer);
    const sim::NodeTarget target = path ? sim::findNode(path) : sim::NodeTarget{};
    if (target.node && target.onScreen) {
        point(out, target.centre);
    } else {
        out.Null();
    }
    return finish(buffer);
}

EMSCRIPTEN_KEEPALIVE const char* zoppel_cell(int row, int col) {
    rapidjson::StringBuffer buffer;
    JsonWriter out(buffer);
    Vec2 at;
    std::string error;
    // The reason for a refused cell stays in `error` and is dropped; the page sees only null.
    if (sim::cellCentre(row, col, at, error)) {
        point(out, at);
    } else {
        out.Null();
    }
    return finish(buffer);
}

// Does nothing while no web host exists, so it may be called before the game is up.
EMSCRIPTEN_KEEPALIVE void zoppel_reset_frame_times() {
    if (WebHost* host = WebHost::current()) host->resetFrameTimes();
}
}

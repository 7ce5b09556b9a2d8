/*
 * Writes the player data, the save file states and the recorded host calls as JSON. For saved data
 * it follows the layout tables of uiRms, whose entries carry a name, a type, an index and a
 * pointer to the live variable, so the values are those in memory and not those on disk. Members
 * outside those tables are added by hand in writePlayer, which puts everything into one flat
 * object.
 */
#include "PlayerDump.h"

#include <map>
#include <string>
#include <vector>

#include "tools/uiData.h"
#include "tools/uiRms.h"

namespace sim {
namespace {

// The target is an untyped pointer, so the type tag must match the variable behind it. Any tag
// other than the two named is read as a plain int; writeSaved filters out reserved entries and
// null targets before they get here.
void writeValue(JsonWriter& out, const uiRms::Value& v) {
    switch (v.type) {
        case uiRms::Value::BOOL:
            out.Bool(*static_cast<bool*>(v.target));
            break;
        case uiRms::Value::ATOMIC_INT:
            out.Int(static_cast<std::atomic<int32_t>*>(v.target)->load());
            break;
        default:
            out.Int(*static_cast<int*>(v.target));
            break;
    }
}

// The saved members, grouped by member (the save file interleaves some tables).
void writeSaved(JsonWriter& out, const std::vector<uiRms::Value>& layout) {
    // The map sorts by name, so this list keeps the order in which members first appear. The map
    // holds pointers into the layout, which therefore has to stay unchanged until the function
    // returns.
    std::vector<std::string> order;
    std::map<std::string, std::vector<const uiRms::Value*>> members;
    for (const auto& v : layout) {
        if (v.type == uiRms::Value::RESERVED_INT || !v.target) continue;
        if (!members.count(v.field)) order.push_back(v.field);
        members[v.field].push_back(&v);
    }
    for (const auto& name : order) {
        out.Key(name.c_str());
        const auto& values = members[name];
        // A negative index marks a single value rather than an array element.
        if (values.front()->index < 0) {
            writeValue(out, *values.front());
            continue;
        }
        // Elements are placed by index, not by file order: entries stored as 2, 0, 1 are written
        // as 0, 1, 2. The array is as long as the number of entries, so an index beyond that is
        // left out, and places nobody filled are skipped.
        std::vector<const uiRms::Value*> sorted(values.size());
        for (const auto* v : values) {
            if (v->index >= 0 && static_cast<size_t>(v->index) < sorted.size())
                sorted[static_cast<size_t>(v->index)] = v;
        }
        out.StartArray();
        for (const auto* v : sorted) {
            if (v) writeValue(out, *v);
        }
        out.EndArray();
    }
}

void writeInts(JsonWriter& out, const char* name, const int* values, int count) {
    out.Key(name);
    out.StartArray();
    for (int i = 0; i < count; ++i) out.Int(values[i]);
    out.EndArray();
}

}  // namespace

void writePlayer(JsonWriter& out) {
    out.StartObject();
    // Both layouts write into the same open object, so their member names share one namespace with
    // the keys added below.
    writeSaved(out, uiRms::mainFileLayout());
    writeSaved(out, uiRms::version2FileLayout());
    // The members that live only while the process runs.
    out.Key("curMapID");
    out.Int(uiData::curMapID);
    out.Key("curDifficut");
    out.Int(uiData::curDifficut);
    writeInts(out, "curBtToolID", uiData::curBtToolID, 5);
    out.Key("curScore");
    out.Int(uiData::curScore);
    out.Key("curTaskMoveSteps");
    out.Int(uiData::curTaskMoveSteps);
    writeInts(out, "curTaskNum", uiData::curTaskNum, uiData::TASK_SLOTS);
    writeInts(out, "curTaskShowNum", uiData::curTaskShowNum, uiData::TASK_SLOTS);
    out.EndObject();
}

void writeSaveFileStates(JsonWriter& out) {
    out.StartObject();
    out.Key("engine_ui_rms_db");
    out.String(uiRms::stateName(uiRms::mainFileState()));
    out.Key("engine_ui_rms_v2_db");
    out.String(uiRms::stateName(uiRms::version2FileState()));
    out.EndObject();
}

void writeHostCalls(JsonWriter& out, const std::vector<HostCall>& calls) {
    out.StartArray();
    for (const HostCall& call : calls) {
        out.StartObject();
        out.Key("method");
        out.String(call.method.c_str());
        out.Key("args");
        out.StartArray();
        for (const auto& a : call.args) out.String(a.c_str());
        out.EndArray();
        out.EndObject();
    }
    out.EndArray();
}

}  // namespace sim

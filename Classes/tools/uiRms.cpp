/*
 * Moves the player data in uiData to and from two headerless save files. One table of typed
 * pointers per file fixes the order of its values, and the read and write loops both walk that
 * table, so the two directions cannot drift apart. Around the loops sits session state: what the
 * last read found, whether a write is owed, and whether the folder may be written. Reading comes
 * first, because its outcome decides whether later writes go through.
 */
#include "tools/uiRms.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "extension/io/IOHelper.h"
#include "extension/io/RecordStore.h"
#include "tools/uiData.h"

namespace {

using Value = uiRms::Value;

void addInt(std::vector<Value>& layout, const char* field, int& target) {
    layout.push_back({field, -1, Value::INT, &target});
}

void addBool(std::vector<Value>& layout, const char* field, bool& target) {
    layout.push_back({field, -1, Value::BOOL, &target});
}

// The array's length becomes part of the file format: one more element moves everything stored
// after the table by 4 bytes.
template <size_t N>
void addInts(std::vector<Value>& layout, const char* field, int (&table)[N]) {
    for (size_t i = 0; i < N; ++i) layout.push_back({field, static_cast<int>(i), Value::INT, &table[i]});
}

// The order of these calls is the file format. Nothing in the file names a value, so an entry
// inserted, removed or moved makes existing saves load into the wrong members; an entry appended
// at the end reads as 0 from an older, shorter file.
std::vector<Value> buildMainLayout() {
    std::vector<Value> l;
    addInt(l, "teachIndex", uiData::teachIndex);
    addInts(l, "scoreTop", uiData::scoreTop);
    addInt(l, "HpNum", uiData::HpNum);
    addInt(l, "innerPosX", uiData::innerPosX);
    addInt(l, "innerPosY", uiData::innerPosY);
    addBool(l, "isBoxOpen", uiData::isBoxOpen);
    addBool(l, "isBoxOpenInGame", uiData::isBoxOpenInGame);
    addInts(l, "curBtToolNum", uiData::curBtToolNum);
    addBool(l, "firstRate", uiData::firstRate);
    addInt(l, "highScore", uiData::highScore);
    addInt(l, "curCoin", uiData::curCoin);
    addInt(l, "curZuan", uiData::curZuan);
    addInt(l, "loginDays", uiData::loginDays);
    addInt(l, "lastAllDays", uiData::lastAllDays);
    addInt(l, "lastSecs", uiData::lastSecs);
    // The clock thread counts this one down, so it is an atomic, which the int& of addInt cannot
    // bind; its own type tells the loops which cast to use.
    l.push_back({"onLineSecond", -1, Value::ATOMIC_INT, &uiData::onLineSecond});
    addBool(l, "isFirtFreeAwardGo", uiData::isFirtFreeAwardGo);
    addBool(l, "isFirtFreeAwardReset", uiData::isFirtFreeAwardReset);
    addInt(l, "onLineReceivedCount", uiData::onLineReceivedCount);
    addInts(l, "mapInfo", uiData::mapInfo);
    addInts(l, "mapStar", uiData::mapStar);
    // Stored as pairs: lock 0, rate 0, lock 1, rate 1. Two addInts calls would give the same size
    // but load rate values into the lock table.
    for (int i = 0; i < uiData::MAP_V1_LEVELS * 3; ++i) {
        l.push_back({"maoDifLockInfo", i, Value::INT, &uiData::maoDifLockInfo[i]});
        l.push_back({"mapDifRateInfo", i, Value::INT, &uiData::mapDifRateInfo[i]});
    }
    addInts(l, "curTaskCount", uiData::curTaskCount);
    addInts(l, "taskMarkType", uiData::taskMarkType);
    addInts(l, "taskBox", uiData::taskBox);
    addInt(l, "curSkillPonts", uiData::curSkillPonts);
    addInts(l, "skillLockInfo", uiData::skillLockInfo);
    addInts(l, "gunLockInfo", uiData::gunLockInfo);
    addInts(l, "curInClipNum", uiData::curInClipNum);
    addInts(l, "curBulletNum", uiData::curBulletNum);
    addInts(l, "knifeLockInfo", uiData::knifeLockInfo);
    addInts(l, "equipBoxInfo", uiData::equipBoxInfo);
    return l;
}

std::vector<Value> buildVersion2Layout() {
    std::vector<Value> l;
    // Twelve bytes a level, so mapV2Star[2] sits at byte 2 * 12 + 4 = 28.
    for (int i = 0; i < uiData::MAP_V2_LEVELS; ++i) {
        l.push_back({"mapV2Info", i, Value::INT, &uiData::mapV2Info[i]});
        l.push_back({"mapV2Star", i, Value::INT, &uiData::mapV2Star[i]});
        l.push_back({"mapV2OpenAni", i, Value::INT, &uiData::mapV2OpenAni[i]});
    }
    // Spare room of 4000 bytes, written as 0 and discarded on reading. A new value that takes over
    // one of these slots finds 0 in files already saved and shifts nothing.
    for (int i = 0; i < 1000; ++i) l.push_back({"reserved", i, Value::RESERVED_INT, nullptr});
    return l;
}

uiRms::FileState& stateOf(const char* name) {
    static uiRms::FileState mainState = uiRms::FileState::NotRead;
    static uiRms::FileState version2State = uiRms::FileState::NotRead;
    return std::string(name) == uiRms::RMS_NAME ? mainState : version2State;
}

/// A failed write of the file, not yet made good.
bool& pendingOf(const char* name) {
    static bool mainPending = false;
    static bool version2Pending = false;
    return std::string(name) == uiRms::RMS_NAME ? mainPending : version2Pending;
}

/// What this session found when it asked for a folder: the folder and whether it may save.
std::optional<std::pair<std::string, bool>>& sessionMaySave() {
    static std::optional<std::pair<std::string, bool>> may;
    return may;
}

}  // namespace

uiRms::FileState uiRms::mainFileState() {
    return stateOf(RMS_NAME);
}

uiRms::FileState uiRms::version2FileState() {
    return stateOf(RMS_V2_NAME);
}

const char* uiRms::stateName(FileState state) {
    switch (state) {
        case FileState::NotRead:
            return "not read";
        case FileState::Read:
            return "read";
        case FileState::Missing:
            return "missing";
        case FileState::Unreadable:
            return "unreadable";
    }
    return "not read";
}

// Owed writes are dropped here, not carried out, so writePending has to run first if they still
// matter. The folder's answer goes too, and the next maySave claims the folder anew.
void uiRms::resetFileStates() {
    stateOf(RMS_NAME) = FileState::NotRead;
    stateOf(RMS_V2_NAME) = FileState::NotRead;
    pendingOf(RMS_NAME) = false;
    pendingOf(RMS_V2_NAME) = false;
    sessionMaySave().reset();
}

bool uiRms::maySave() {
    const std::string& folder = engine::Files::instance().writablePath();
    std::optional<std::pair<std::string, bool>>& asked = sessionMaySave();
    // An answer holds only for the folder it was given for; while the path stays the same, neither
    // the claim nor its log line is repeated.
    if (asked && asked->first == folder) return asked->second;
    std::optional<bool> may;
    std::string why;
    switch (RecordStore::claimFolder(why)) {
        case FolderClaim::Claimed:
            may = true;
            break;
        case FolderClaim::Taken:
            // Waiting would leave the player before an empty window for as long as
            // the other game runs; playing on keeps this game usable, and saving
            // nothing keeps the other game's newer progress from being overwritten.
            engine::log(
                "saves: another game is playing from the folder %s (%s): this one plays without saving, "
                "so that the other's progress is kept",
                folder.c_str(), why.c_str());
            may = false;
            break;
        case FolderClaim::Unlocked:
            engine::log("saves: cannot lock the folder %s (%s): saving without a lock", folder.c_str(),
                        why.c_str());
            may = true;
            break;
    }
    asked = std::make_pair(folder, *may);
    return *may;
}

bool uiRms::mainFilePending() {
    return pendingOf(RMS_NAME);
}

bool uiRms::version2FilePending() {
    return pendingOf(RMS_V2_NAME);
}

const std::vector<Value>& uiRms::mainFileLayout() {
    static const std::vector<Value> layout = buildMainLayout();
    return layout;
}

const std::vector<Value>& uiRms::version2FileLayout() {
    static const std::vector<Value> layout = buildVersion2Layout();
    return layout;
}

// Only BOOL takes one byte: an INT, a BOOL and an ATOMIC_INT make 4 + 1 + 4 = 9.
int uiRms::layoutSize(const std::vector<Value>& layout) {
    int size = 0;
    for (const Value& v : layout) size += v.type == Value::BOOL ? 1 : 4;
    return size;
}

bool uiRms::readFile(const char* name, const std::vector<Value>& layout) {
    maySave();  // the folder is claimed before its files are read, so that a write follows what was read
    RecordReadResult result;
    std::string why;
    std::unique_ptr<RecordStore> file = RecordStore::openForReading(name, result, why);
    // Tested ahead of the null check: an unreadable file taken for a missing one would be marked
    // Missing, and the next save would then replace it.
    if (result == RecordReadResult::Unreadable) {
        // Not a first start: the progress in that file must survive this session.
        stateOf(name) = FileState::Unreadable;
        engine::log(
            "read error! [%s] %s; playing on fresh values, and the file is kept: no save replaces "
            "it until the game starts again",
            RecordStore::recordPath(name).c_str(), why.c_str());
        return false;
    }
    if (!file) {
        // A fresh player has no save files yet: nothing is wrong.
        stateOf(name) = FileState::Missing;
        engine::logVerbose("file isNULL");
        return false;
    }
    stateOf(name) = FileState::Read;
    engine::logVerbose("file isOK");
    // Values land straight in uiData, with no staging copy. A file that ends early still counts as
    // Read and zeroes the rest: a main file of 4 bytes sets teachIndex and turns the values after
    // it to 0 or false.
    for (const Value& v : layout) {
        switch (v.type) {
            case Value::INT:
                *static_cast<int*>(v.target) = IOHelper::readInt(file.get());
                break;
            case Value::BOOL:
                *static_cast<bool*>(v.target) = IOHelper::readBool(file.get()) != 0;
                break;
            case Value::ATOMIC_INT:
                static_cast<std::atomic<int32_t>*>(v.target)->store(IOHelper::readInt(file.get()));
                break;
            case Value::RESERVED_INT:
                IOHelper::readInt(file.get());
                break;
        }
    }
    file->close();
    return true;
}

bool uiRms::writeFile(const char* name, const std::vector<Value>& layout) {
    if (stateOf(name) == FileState::Unreadable) return false;  // logged once, when the read failed
    if (!maySave()) return false;                              // logged once, when the folder was asked
    const bool written = writeOnce(name, layout);
    pendingOf(name) = !written;
    // A save moment is also the next chance for the other file's failed write.
    const bool main = std::string(name) == RMS_NAME;
    const char* other = main ? RMS_V2_NAME : RMS_NAME;
    // The retry calls writeOnce, so it does not come back to this file's own flag. It stores the
    // values of this moment, not those of the failed attempt, and its outcome does not change the
    // answer below, which speaks for the named file alone.
    if (pendingOf(other))
        pendingOf(other) = !writeOnce(other, main ? version2FileLayout() : mainFileLayout());
    return written;
}

// Neither the folder nor the read state is asked again here, because a flag is first raised by
// writeFile, after both checks have passed.
bool uiRms::writePending() {
    if (pendingOf(RMS_NAME)) pendingOf(RMS_NAME) = !writeOnce(RMS_NAME, mainFileLayout());
    if (pendingOf(RMS_V2_NAME)) pendingOf(RMS_V2_NAME) = !writeOnce(RMS_V2_NAME, version2FileLayout());
    return !pendingOf(RMS_NAME) && !pendingOf(RMS_V2_NAME);
}

bool uiRms::writeOnce(const char* name, const std::vector<Value>& layout) {
    std::unique_ptr<RecordStore> file = RecordStore::openRecordStore(name, RMS_WRITE);
    if (!file) {
        engine::log("file isNULL: cannot create a temporary file beside %s: %s",
                    RecordStore::recordPath(name).c_str(), errno ? std::strerror(errno) : "no error code");
        return false;
    }
    engine::logVerbose("file isOK");
    for (const Value& v : layout) {
        switch (v.type) {
            case Value::INT:
                IOHelper::writeInt(file.get(), *static_cast<const int*>(v.target));
                break;
            case Value::BOOL:
                IOHelper::writeBool(file.get(), *static_cast<const bool*>(v.target));
                break;
            case Value::ATOMIC_INT:
                IOHelper::writeInt(file.get(), static_cast<const std::atomic<int32_t>*>(v.target)->load());
                break;
            case Value::RESERVED_INT:
                IOHelper::writeInt(file.get(), 0);
                break;
        }
    }
    // The single writes above are not checked; what close answers decides whether the file counts
    // as saved or is marked as owed.
    return file->close();
}

bool uiRms::readRMS() {
    return readFile(RMS_NAME, mainFileLayout());
}

bool uiRms::readVersion2RMS() {
    return readFile(RMS_V2_NAME, version2FileLayout());
}

// Writes the recorded moment as it stands, so uiLives::saveMainFile stamps it first. Without the
// stamp, a countdown already run from 300 to 200 would be saved with a moment 100 seconds old, and
// the next start on that day would take the same 100 seconds off again.
bool uiRms::writeRMS() {
    return writeFile(RMS_NAME, mainFileLayout());
}

bool uiRms::writeVersion2RMS() {
    return writeFile(RMS_V2_NAME, version2FileLayout());
}

/*
 * Keeps the player's progress in static tables and the current level's tables in one object. The
 * first getInstance() call sets defaults, reads both save files, merges first-version progress
 * into the second version's tables and bounds the result. Loading a level runs from file text
 * through the parser and the level checker to applyLevel(), which replaces the object's tables and
 * the static step and goal counters. The level accessors work on the second version's tables
 * alone, so first-version progress counts only once it has been carried over.
 */
#include "tools/uiData.h"

#include <algorithm>

#include "ElementKind.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "extension/io/RecordStore.h"
#include "tools/LevelCheck.h"
#include "tools/uiLevelFile.h"
#include "tools/uiLives.h"
#include "tools/uiRms.h"

static_assert(sizeof(int) == 4, "the save files hold 32-bit ints");

int uiData::HpNum = 5;
std::atomic<int32_t> uiData::onLineSecond{300};
int uiData::lastAllDays = 0;
int uiData::lastSecs = 0;
int uiData::innerPosX = 0;
int uiData::innerPosY = 0;
bool uiData::isBoxOpen = false;
bool uiData::isBoxOpenInGame = false;
int uiData::curBtToolNum[5] = {-1, -1, -1, -1, -1};
bool uiData::firstRate = false;
int uiData::curCoin = 1000;
int uiData::curZuan = 100;
// The initialiser sets entry 0 alone and the language zeroes the rest, so only the first level
// starts open.
int uiData::mapInfo[MAP_V1_LEVELS] = {1};
int uiData::mapStar[MAP_V1_LEVELS] = {};
int uiData::teachIndex = 0;
int uiData::scoreTop[6] = {};
int uiData::highScore = 0;
int uiData::loginDays = 0;
bool uiData::isFirtFreeAwardGo = false;
bool uiData::isFirtFreeAwardReset = false;
int uiData::onLineReceivedCount = 0;
int uiData::maoDifLockInfo[MAP_V1_LEVELS * 3] = {};
int uiData::mapDifRateInfo[MAP_V1_LEVELS * 3] = {};
int uiData::curTaskCount[16] = {};
int uiData::taskMarkType[16] = {};
int uiData::taskBox[5] = {};
int uiData::curSkillPonts = 0;
int uiData::skillLockInfo[9] = {1, 0, 0, 1, 0, 0, 1, 0, 0};
int uiData::gunLockInfo[14] = {0, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
int uiData::curInClipNum[14] = {};
int uiData::curBulletNum[14] = {};
int uiData::knifeLockInfo[8] = {0, -1, -1, -1, -1, -1, -1, -1};
int uiData::equipBoxInfo[3] = {-1, -1, -2};

int uiData::mapV2Info[MAP_V2_LEVELS] = {1};
int uiData::mapV2Star[MAP_V2_LEVELS] = {};
int uiData::mapV2OpenAni[MAP_V2_LEVELS] = {1};

uiData* uiData::instance = nullptr;
int uiData::curMapID = 0;
int uiData::curDifficut = 0;
int uiData::curBtToolID[5] = {};
int uiData::curScore = 20;
int uiData::curTaskMoveSteps = 0;
int uiData::curTaskNum[TASK_SLOTS] = {};
int uiData::curTaskShowNum[TASK_SLOTS] = {};

namespace {

template <class T, size_t N>
void fill(T (&table)[N], T value) {
    // N is deduced from the array, so the whole table is filled whatever its declared length. A
    // pointer would not compile here.
    std::fill(table, table + N, value);
}

bool inV2Range(int i) {
    return i >= 0 && i < uiData::MAP_V2_LEVELS;
}

}  // namespace

uiData* uiData::getInstance() {
    if (!instance) {
        // The pointer is set before loading starts, so a getInstance() call made during the load
        // gets this object instead of starting a second load.
        instance = new uiData();
        loadPlayerData();
    }
    return instance;
}

// The singleton stays alive with its level tables, so a later getInstance() does not read the save
// files again; loadPlayerData() does that on request.
void uiData::resetStaticData() {
    uiRms::resetFileStates();
    HpNum = 5;
    onLineSecond.store(300);
    lastAllDays = 0;
    lastSecs = 0;
    uiLives::forgetCountedTime();
    innerPosX = 0;
    innerPosY = 0;
    isBoxOpen = false;
    isBoxOpenInGame = false;
    fill(curBtToolNum, -1);
    firstRate = false;
    teachIndex = 0;
    fill(scoreTop, 0);
    highScore = 0;
    loginDays = 0;
    isFirtFreeAwardGo = false;
    isFirtFreeAwardReset = false;
    onLineReceivedCount = 0;
    fill(taskMarkType, 0);
    fill(taskBox, 0);
    curSkillPonts = 0;
    equipBoxInfo[0] = -1;
    equipBoxInfo[1] = -1;
    equipBoxInfo[2] = -2;
    fill(curBtToolID, 0);
    curScore = 20;
    curTaskMoveSteps = 0;
    fill(curTaskNum, 0);
    fill(curTaskShowNum, 0);
    // Covers the members not reset above, such as coins, level tables and lock tables. A new
    // static member needs a line either here or in initDataInfo().
    initDataInfo();
}

// Sets only part of the statics: lives, the countdown and the booster slots, among others, keep
// the value they had. loadPlayerData() relies on this running before the files are read, because
// it would wipe loaded progress afterwards.
void uiData::initDataInfo() {
    curCoin = 1000;
    curZuan = 100;
    fill(mapV2Info, 0);
    fill(mapV2Star, 0);
    fill(mapV2OpenAni, 0);
    mapV2Info[0] = 1;
    mapV2Star[0] = 0;
    mapV2OpenAni[0] = 1;
    fill(mapInfo, 0);
    mapInfo[0] = 1;
    curMapID = 0;
    curDifficut = 0;
    fill(mapStar, 0);
    // Three entries belong to each level, so level 2 owns indexes 6, 7 and 8, which become 1, 1
    // and 0.
    for (int level = 0; level < MAP_V1_LEVELS; ++level) {
        maoDifLockInfo[level * 3 + 0] = 1;
        maoDifLockInfo[level * 3 + 1] = 1;
        maoDifLockInfo[level * 3 + 2] = 0;
    }
    fill(mapDifRateInfo, 0);
    fill(gunLockInfo, -1);
    gunLockInfo[0] = 0;
    fill(curInClipNum, 0);
    fill(curBulletNum, 0);
    fill(knifeLockInfo, -1);
    knifeLockInfo[0] = 0;
    fill(skillLockInfo, 0);
    skillLockInfo[0] = 1;
    skillLockInfo[3] = 1;
    skillLockInfo[6] = 1;
    fill(curTaskCount, 0);
}

void uiData::loadPlayerData() {
    initDataInfo();
    uiRms::readRMS();
    uiRms::readVersion2RMS();
    // Compares mapInfo with mapV2Info, so both files must have been read by now. Run earlier, it
    // would find only the defaults.
    carryOverFirstVersion();
    boundLoadedValues();
}

void uiData::boundLoadedValues() {
    // Only the values in memory are brought into range: the files stay as they
    // are until the game's next save, which writes every other value as read.
    const std::string mainFile = RecordStore::recordPath(uiRms::RMS_NAME);
    const int lives = std::clamp(HpNum, 0, uiLives::FULL_LIVES);
    if (lives != HpNum) {
        engine::log("%s: HpNum (lives) %d outside 0..%d, taken as %d", mainFile.c_str(), HpNum,
                    uiLives::FULL_LIVES, lives);
        HpNum = lives;
    }
    // Read once into a local because the clock thread also changes this value: the comparison and
    // the log line then speak of the same number. A stored 450 becomes 300 and -5 becomes 0.
    const int32_t countdown = onLineSecond.load();
    const int32_t bounded = std::clamp<int32_t>(countdown, 0, uiLives::SECONDS_PER_LIFE);
    if (bounded != countdown) {
        engine::log("%s: onLineSecond (seconds to the next life) %d outside 0..%d, taken as %d",
                    mainFile.c_str(), countdown, uiLives::SECONDS_PER_LIFE, bounded);
        onLineSecond.store(bounded);
    }
    // The map shows levels 0..MAP_LEVELS-1 and a win opens at most the last of
    // them: a mark past it would make the map look for a level it does not have.
    int cleared = 0;
    // Marks are gathered into one log line rather than one per level. With levels 200 and 350
    // marked, cleared ends at 2 and highest at 350. Only the open mark is cleared; the stars at
    // those indexes stay.
    int highest = 0;
    for (int i = MAP_LEVELS; i < MAP_V2_LEVELS; ++i) {
        if (mapV2Info[i] <= 0) continue;
        ++cleared;
        highest = i;
        mapV2Info[i] = 0;
    }
    if (cleared > 0) {
        engine::log(
            "%s: mapV2Info (open levels) marks %d levels past the last level index %d open, the "
            "highest %d; taken as not open",
            RecordStore::recordPath(uiRms::RMS_V2_NAME).c_str(), cleared, MAP_LEVELS - 1, highest);
    }
}

void uiData::carryOverFirstVersion() {
    for (int i = 0; i < MAP_V1_LEVELS; ++i) {
        // Progress in the second version wins: a level is copied only while its second-version
        // mark is 0. Copying makes that mark positive, so running this again changes nothing.
        if (mapInfo[i] > 0 && mapV2Info[i] == 0) {
            mapV2Info[i] = mapInfo[i];
            mapV2Star[i] = mapStar[i];
            mapV2OpenAni[i] = 1;
        }
    }
}

void uiData::openMap(int i) {
    if (!inV2Range(i)) {
        engine::log("openMap: level index %d outside 0..%d, ignored", i, MAP_V2_LEVELS - 1);
        return;
    }
    // The animation mark is left alone, so a newly opened level reports its animation as owed
    // through checkMapV2AniLock() until unLockMapV2Ani() is called.
    mapV2Info[i] = 1;
}

bool uiData::checkMap(int i) {
    return inV2Range(i) && mapV2Info[i] > 0;
}

int uiData::getLastOpenMapID() {
    // Index 0 needs no look, since the answer is 0 whether or not that level is open.
    for (int i = MAP_V2_LEVELS - 1; i >= 1; --i) {
        if (mapV2Info[i] > 0) return i;
    }
    return 0;
}

void uiData::setMapStar(int i, int stars) {
    if (!inV2Range(i)) {
        engine::log("setMapStar: level index %d outside 0..%d, ignored", i, MAP_V2_LEVELS - 1);
        return;
    }
    // Overwrites without comparing, so a caller that wants to keep the best result must compare
    // with getMapStar() first.
    mapV2Star[i] = stars;
}

int uiData::getMapStar(int i) {
    return inV2Range(i) ? mapV2Star[i] : 0;
}

void uiData::unLockMapV2Ani(int i) {
    if (!inV2Range(i)) {
        engine::log("unLockMapV2Ani: level index %d outside 0..%d, ignored", i, MAP_V2_LEVELS - 1);
        return;
    }
    mapV2OpenAni[i] = 1;
}

bool uiData::checkMapV2AniLock(int i) {
    // An index outside the tables answers false, so no animation is ever owed for a level that
    // does not exist.
    return inV2Range(i) && mapV2OpenAni[i] == 0;
}

bool uiData::loadZoppelMapData(int levelIndex) {
    const std::string name = uiLevelFile::fileName(levelIndex);
    engine::Files& files = engine::Files::instance();
    if (!files.exists(name)) {
        engine::log("json file is not find [%s]", name.c_str());
        return false;
    }
    const auto text = engine::Files::readPath(files.fullPath(name));
    if (!text) {
        engine::log("get json data err! [%s] the file cannot be read", name.c_str());
        return false;
    }
    // Parsed into a local and applied only after every check has passed, which is what keeps the
    // previous level's tables intact on failure.
    LevelFileData level;
    std::string fault;
    if (!uiLevelFile::parse(*text, level, fault)) {
        engine::log("get json data err! [%s] %s", name.c_str(), fault.c_str());
        return false;
    }
    // Played all the same, as the file says; the level checker's errors say why it may not play as meant.
    const std::vector<std::string> errors = LevelCheck::review(level).errors;
    if (!errors.empty()) {
        std::string all;
        for (const std::string& error : errors) all += (all.empty() ? "" : "; ") + error;
        engine::log("level file [%s] cannot be played as meant: %s", name.c_str(), all.c_str());
    }
    applyLevel(level);
    return true;
}

void uiData::applyLevel(const LevelFileData& level) {
    // Empty slots are copied too, so a position in mapTaskData is also the slot number used by
    // curTaskNum and curTaskShowNum.
    mapTaskData.assign(level.tasks.begin(), level.tasks.end());
    curTaskMoveSteps = level.steps;
    for (int i = 0; i < TASK_SLOTS; ++i) {
        curTaskNum[i] = level.tasks[static_cast<size_t>(i)].num;
        curTaskShowNum[i] = level.tasks[static_cast<size_t>(i)].num;
    }
    mapColorIDs = uiLevelFile::colorIDs(level.colorRow);
    mapChangeIDs = uiLevelFile::changeIDs(level.colorRow);
    // The board is not searched for jewels here. addJewelUnit() adds them one at a time, so the
    // previous level's ids must go first.
    mapJewelIDs.clear();
    mapData = level.cells;
}

void uiData::addJewelUnit(int colourId) {
    if (!kind::isJewel(colourId)) return;
    // A linear search is enough because the list can hold at most the six jewel ids. Ids stay in
    // the order they were first added.
    if (std::find(mapJewelIDs.begin(), mapJewelIDs.end(), colourId) != mapJewelIDs.end()) return;
    mapJewelIDs.push_back(colourId);
}

int uiData::getTaskNum() const {
    return static_cast<int>(std::count_if(mapTaskData.begin(), mapTaskData.end(),
                                          [](const TaskData& t) { return t.id != GOAL_EMPTY; }));
}

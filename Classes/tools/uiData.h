#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/TaskData.h"

struct LevelFileData;

/// The player's data. Everything that outlives a scene lives in static members
/// that the screens read and write directly; the one object, reached through
/// `getInstance()`, holds the tables of the level being played. Creating the
/// object reads both save files. Only the UI thread touches this class, except
/// `onLineSecond`, which the clock thread lowers every second.
class uiData {
public:
    static constexpr int MAP_V1_LEVELS = 100;   // levels of the first map version
    static constexpr int MAP_V2_LEVELS = 1000;  // entries of the second version's tables
    static constexpr int MAP_LEVELS = 200;      // levels the map shows, the most a player can open
    static constexpr int BOARD_SIZE = 9;
    static constexpr int TASK_SLOTS = 4;

    // --- stored in the main save file ----------------------------------------
    static int HpNum;                          // lives, 0 to 5
    static std::atomic<int32_t> onLineSecond;  // seconds until the next life
    static int lastAllDays;                    // day of the last save's moment (uiLives); 0 = none
    static int lastSecs;                       // seconds of day of that moment
    static int innerPosX;                      // scroll offset at which the map reopens
    static int innerPosY;
    static bool isBoxOpen;        // the level entry's reward box is switched on
    static bool isBoxOpenInGame;  // the skill box inside levels is switched on
    static int curBtToolNum[5];   // booster count per slot; -1 = no booster
    static bool firstRate;        // the rating screen was offered once
    static int curCoin;
    static int curZuan;
    static int mapInfo[MAP_V1_LEVELS];  // first map version: open marks (read to carry over)
    static int mapStar[MAP_V1_LEVELS];  // first map version: stars (read to carry over)
    // Carried through the save file unchanged; no screen uses them.
    static int teachIndex;
    static int scoreTop[6];
    static int highScore;
    static int loginDays;
    static bool isFirtFreeAwardGo;
    static bool isFirtFreeAwardReset;
    static int onLineReceivedCount;
    static int maoDifLockInfo[MAP_V1_LEVELS * 3];  // level * 3 + k
    static int mapDifRateInfo[MAP_V1_LEVELS * 3];  // level * 3 + k
    static int curTaskCount[16];
    static int taskMarkType[16];
    static int taskBox[5];
    static int curSkillPonts;
    static int skillLockInfo[9];
    static int gunLockInfo[14];
    static int curInClipNum[14];
    static int curBulletNum[14];
    static int knifeLockInfo[8];
    static int equipBoxInfo[3];

    // --- stored in the second save file --------------------------------------
    static int mapV2Info[MAP_V2_LEVELS];     // open mark per level index; above 0 = open
    static int mapV2Star[MAP_V2_LEVELS];     // best stars per level index, 0 to 3
    static int mapV2OpenAni[MAP_V2_LEVELS];  // 1 = the map's opening animation was shown

    // --- never saved ------------------------------------------------------------
    static uiData* instance;
    static int curMapID;                    // level index chosen on the map or being played
    static int curDifficut;                 // always 0
    static int curBtToolID[5];              // booster id per slot
    static int curScore;                    // score of the level being played
    static int curTaskMoveSteps;            // steps left in the level being played
    static int curTaskNum[TASK_SLOTS];      // remaining count per goal slot
    static int curTaskShowNum[TASK_SLOTS];  // count per goal slot as the HUD shows it

    // --- level tables of the level being played (filled by loadZoppelMapData) ---
    std::vector<TaskData> mapTaskData;  // the four goal slots
    std::vector<int> mapColorIDs;       // colours refill may create, with repeats
    std::vector<int> mapChangeIDs;      // kinds a colour box may turn into
    std::vector<int> mapJewelIDs;       // distinct jewel ids of the starting board
    std::array<std::array<int, BOARD_SIZE>, BOARD_SIZE> mapData{};  // cell codes [row][column]

    /// The singleton; the first call creates it and loads the player's data
    /// (`loadPlayerData`).
    static uiData* getInstance();

    /// An object with empty level tables; the static members are not touched.
    /// The game uses only the singleton; tests and tools make their own.
    uiData() = default;

    /// Puts every static member back to its value at process start.
    static void resetStaticData();
    /// The defaults set when the singleton is created (on top of the process-start values).
    static void initDataInfo();
    /// What creating the singleton does to the static members: defaults, both
    /// save files, the carry-over of first-version progress, then the bounds.
    static void loadPlayerData();
    /// Values no play can produce, from a damaged or edited save file, brought
    /// into their range, each logged in one line: lives into 0..5, the
    /// countdown into 0..300, open marks past the map's last level cleared.
    static void boundLoadedValues();
    /// Opens, with stars and without an owed opening animation, every level
    /// index below 100 that the first map version had open and the second has not.
    static void carryOverFirstVersion();

    static void setCurMapID(int id) { curMapID = id; }
    static void setCurDifficut(int difficulty) { curDifficut = difficulty; }

    // Level tables by index. Indexes outside 0..999 are ignored (logged) by the
    // writers and read as nothing by the readers.
    static void openMap(int i);
    static bool checkMap(int i);
    /// The highest open level index from 999 down to 1; 0 when none is open.
    static int getLastOpenMapID();
    static void setMapStar(int i, int stars);
    static int getMapStar(int i);
    static void unLockMapV2Ani(int i);
    /// True when the opening animation of level `i` is still owed.
    static bool checkMapV2AniLock(int i);

    /// Reads "map/MapData_<levelIndex + 1>.json" into the level tables. A missing
    /// file or one that breaks the format is logged in one line, answers false
    /// and leaves every table as it was.
    bool loadZoppelMapData(int levelIndex);
    /// Fills the level tables from an already checked level file.
    void applyLevel(const LevelFileData& level);
    /// Appends a jewel id (45 to 50) to `mapJewelIDs` once; other ids are ignored.
    void addJewelUnit(int colourId);
    /// Goal slots whose kind is not 0, whatever their counts.
    int getTaskNum() const;
};

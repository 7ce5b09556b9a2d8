// zoppel: the game in a desktop window (or an offscreen screenshot with
// --screenshot FILE.png --after SECONDS); --level N starts in a level. The
// progress is kept in the user's data folder, or in the folder --data names.
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "AppDelegate.h"
#include "HostBridge.h"
#include "OpenLevel.h"
#include "engine/backend/sdl/DataFolder.h"
#include "engine/backend/sdl/DesktopHost.h"
#include "engine/core/Director.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "extension/io/RecordStore.h"
#include "tools/uiRms.h"

namespace {

/// Levels on the map: --level takes a level number from 1 to this.
constexpr int kLevels = 200;

void printUsage() {
    std::printf(
        "usage: zoppel [OPTIONS]\n"
        "Zoppel in a window: the mouse is the finger, Escape the back key.\n"
        "\n"
        "  --level N              start in level N (1 to %d, the level file map/MapData_N.json):\n"
        "                         the start-up runs as usual, then the level opens at once\n"
        "  --data DIR             the folder of the save files, made when missing (default:\n"
        "                         $XDG_DATA_HOME/zoppel, else ~/.local/share/zoppel)\n"
        "%s"
        "  --help                 this text\n"
        "Exit code: 0; 1 when the game cannot start or a shot cannot be written; 2 for a\n"
        "bad option; %d when no display answers (--screenshot needs none).\n",
        kLevels, engine::desktopOptionsHelp(), engine::DesktopHost::kNoDisplay);
}

int badOption(const std::string& message) {
    std::fprintf(stderr, "zoppel: %s\n(zoppel --help lists the options)\n", message.c_str());
    return 2;
}

bool isRegularFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

/// Opens a level once the start-up's first update has run (it reads the save
/// files, catches up the lives and starts the music): the level scene replaces
/// the main menu the start-up is moving to, before it shows.
class LevelStarter : public engine::Node {
public:
    static LevelStarter* create(int levelIndex) { return engine::createObject<LevelStarter>(levelIndex); }
    using Node::init;
    bool init(int levelIndex) {
        levelIndex_ = levelIndex;
        // Scheduled after the start-up screen's own update, so it runs after it in the same frame.
        scheduleUpdate();
        return true;
    }
    void update(float) override {
        unscheduleUpdate();
        std::string error;
        if (!openLevel(levelIndex_, error))
            engine::log("zoppel: --level %d: %s", levelIndex_ + 1, error.c_str());
        removeFromParent();
    }

private:
    int levelIndex_ = 0;
};

/// The game, starting in a level when asked, its progress in the user's data
/// folder (or the one chosen).
class PlayTest : public AppDelegate {
public:
    PlayTest(int levelIndex, std::string dataFolder)
        : levelIndex_(levelIndex), dataFolder_(std::move(dataFolder)) {}
    bool onLaunched() override {
        // Before the start-up reads the player data; only a game that opens a
        // window or draws a shot touches the folder.
        engine::DataFolderRequest request;
        request.program = "zoppel";
        request.chosen = dataFolder_;
        request.savedFiles = {RecordStore::recordFileName(uiRms::RMS_NAME),
                              RecordStore::recordFileName(uiRms::RMS_V2_NAME)};
        request.lockFile = RecordStore::LOCK_FILE;
        const std::string folder = engine::openDataFolder(request, engine::systemEnvironment());
        if (folder.empty()) return false;
        engine::Files::instance().setWritablePath(folder);
        if (!AppDelegate::onLaunched()) return false;
        engine::Scene* first = engine::Director::instance().runningScene();
        if (levelIndex_ >= 0 && first) first->addChild(LevelStarter::create(levelIndex_));
        return true;
    }

private:
    int levelIndex_;
    std::string dataFolder_;
};

}  // namespace

int main(int argc, char** argv) {
    engine::DesktopOptions options;
    options.title = "Zoppel";
    std::vector<std::string> rest;
    if (!engine::parseDesktopOptions(argc, argv, options, &rest)) {
        std::fprintf(stderr, "(zoppel --help lists the options)\n");
        return 2;
    }
    int levelIndex = -1;
    std::string dataFolder;
    for (size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] == "--help" || rest[i] == "-h") {
            printUsage();
            return 0;
        }
        if (rest[i] == "--data") {
            if (i + 1 >= rest.size() || rest[i + 1].empty()) return badOption("--data needs a folder");
            dataFolder = rest[++i];
            continue;
        }
        if (rest[i] != "--level") return badOption("unknown option '" + rest[i] + "'");
        char* end = nullptr;
        const long number = i + 1 < rest.size() ? std::strtol(rest[i + 1].c_str(), &end, 10) : 0;
        if (i + 1 >= rest.size() || *end != '\0' || number < 1 || number > kLevels)
            return badOption("--level needs a level number from 1 to " + std::to_string(kLevels));
        levelIndex = static_cast<int>(number) - 1;
        ++i;
    }

    // Resources come from the folder holding res/: the source tree the game was
    // built from, unless ZOPPEL_ASSET_ROOT names another.
    const char* root = std::getenv("ZOPPEL_ASSET_ROOT");
    engine::Files::instance().setAssetRoot(root && *root ? root : ZOPPEL_DEFAULT_ASSET_ROOT);
    if (levelIndex >= 0) {
        const std::string file = "res/map/MapData_" + std::to_string(levelIndex + 1) + ".json";
        if (!isRegularFile(engine::Files::instance().assetRoot() + file)) {
            std::fprintf(stderr, "zoppel: --level %d: there is no level file %s%s\n", levelIndex + 1,
                         engine::Files::instance().assetRoot().c_str(), file.c_str());
            return 2;
        }
    }
    // The host's "onQuit" ends the window's loop, as the phone's host closes the app.
    HostBridge::desktop().setQuitHook([] {
        if (engine::DesktopHost* host = engine::DesktopHost::current()) host->requestQuit();
    });
    engine::DesktopHost host(std::make_unique<PlayTest>(levelIndex, dataFolder), options);
    return host.run();
}

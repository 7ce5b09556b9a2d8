// zoppel: the game in a desktop window (or an offscreen screenshot with
// --screenshot FILE.png --after SECONDS); --level N starts in a level.
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "AppDelegate.h"
#include "HostBridge.h"
#include "OpenLevel.h"
#include "engine/backend/sdl/DesktopHost.h"
#include "engine/core/Director.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"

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

/// The game, starting in a level when asked.
class PlayTest : public AppDelegate {
public:
    explicit PlayTest(int levelIndex) : levelIndex_(levelIndex) {}
    bool onLaunched() override {
        if (!AppDelegate::onLaunched()) return false;
        engine::Scene* first = engine::Director::instance().runningScene();
        if (levelIndex_ >= 0 && first) first->addChild(LevelStarter::create(levelIndex_));
        return true;
    }

private:
    int levelIndex_;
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
    for (size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] == "--help" || rest[i] == "-h") {
            printUsage();
            return 0;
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
    engine::DesktopHost host(std::make_unique<PlayTest>(levelIndex), options);
    return host.run();
}

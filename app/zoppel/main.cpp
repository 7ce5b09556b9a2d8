// zoppel: the game in a desktop window (or an offscreen screenshot with
// --screenshot FILE.png --after SECONDS).
#include <cstdlib>
#include <memory>

#include "AppDelegate.h"
#include "HostBridge.h"
#include "engine/backend/sdl/DesktopHost.h"
#include "engine/core/Files.h"

int main(int argc, char** argv) {
    // Resources come from the folder holding res/: the source tree the game was
    // built from, unless ZOPPEL_ASSET_ROOT names another.
    const char* root = std::getenv("ZOPPEL_ASSET_ROOT");
    engine::Files::instance().setAssetRoot(root && *root ? root : ZOPPEL_DEFAULT_ASSET_ROOT);
    // The host's "onQuit" ends the window's loop, as the phone's host closes the app.
    HostBridge::desktop().setQuitHook([] {
        if (engine::DesktopHost* host = engine::DesktopHost::current()) host->requestQuit();
    });
    return engine::runDesktop(
        argc, argv, [] { return std::make_unique<AppDelegate>(); }, "Zoppel");
}

// zoppel-demo: a small scene drawn by the desktop backend. Takes the desktop
// host's options (--window, --screenshot, --window-shot, --after, --software,
// --silent). Escape quits.
#include <memory>

#include "DemoScene.h"
#include "engine/backend/sdl/DesktopHost.h"
#include "engine/core/Director.h"
#include "engine/core/Events.h"
#include "engine/core/Files.h"

using namespace engine;

namespace {

class DemoApp : public Application {
public:
    bool onLaunched() override {
        Director& director = Director::instance();
        if (!director.view()) director.setView(director.createView("Zoppel demo"));
        director.setDesignResolution({720, 1280}, ResolutionPolicy::ExactFit);
        director.setAnimationInterval(1.0 / 60);
        Files::instance().setAssetRoot(ZOPPEL_ASSET_ROOT);
        Files::instance().addSearchPath("res");
        // The back key ends the demo.
        auto* keys = KeyListener::create();
        keys->onReleased = [](int code) {
            if (code == KeyCode::Back && DesktopHost::current()) DesktopHost::current()->requestQuit();
        };
        director.events().addKeyListener(keys, 1);
        director.runWithScene(createDemoScene(0));
        return true;
    }
    void onBackground() override {
        Director::instance().stopAnimation();
        Director::instance().pause();
    }
    void onForeground() override {
        Director::instance().startAnimation();
        Director::instance().resume();
    }
};

}  // namespace

int main(int argc, char** argv) {
    return runDesktop(
        argc, argv, [] { return std::make_unique<DemoApp>(); }, "Zoppel demo");
}

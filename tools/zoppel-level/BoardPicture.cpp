/*
 * Renders one starting board into a PNG without a window: a scene built by BoardNodes is run for
 * one frame by the process-wide Director, then visited onto a software canvas and saved.
 */
#include "BoardPicture.h"

#include <cstdlib>

#include "BoardNodes.h"
#include "engine/backend/sdl/SoftwareFrame.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"

using namespace engine;

namespace {

Scene* boardScene(const LevelFileData& level) {
    Scene* scene = Scene::create();
    // Nine cells of 76 take 684 of the 720 pixels, which leaves a margin of 18 on each side.
    const float middle = BoardPicture::SIDE / 2.0f;
    BoardNodes::addBoard(scene, level, {middle, middle});
    return scene;
}

}  // namespace

bool BoardPicture::write(const LevelFileData& level, const std::string& path, std::string& fault) {
    // Drawn in memory with the engine's own rasteriser: no display is needed.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Director& director = Director::instance();
    // Drops whatever the Director held before; both ways out reset it again, so no scene outlives
    // the call.
    director.reset();
    director.setView(new View("zoppel-level", {static_cast<float>(SIDE), static_cast<float>(SIDE)}));
    director.runWithScene(boardScene(level));
    // One frame starts every element's timeline on its first look.
    director.advanceFrames(1);
    SoftwareFrame frame(SIDE, SIDE);
    if (!frame.valid()) {
        fault = "the software frame cannot be made";
        director.reset();
        return false;
    }
    frame.canvas().beginFrame({static_cast<float>(SIDE), static_cast<float>(SIDE)}, {38, 30, 52, 255});
    director.runningScene()->visit(frame.canvas(), Transform{}, 255, Color3{});
    const bool saved = frame.savePng(path);
    director.reset();
    if (!saved) fault = "cannot write " + path;
    return saved;
}

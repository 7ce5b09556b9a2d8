#include "engine/backend/sdl/DesktopHost.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include "engine/audio/HeadlessAudio.h"
#include "engine/backend/pixels/PixelCanvas.h"
#include "engine/backend/sdl/MixerAudio.h"
#include "engine/backend/sdl/PngFile.h"
#include "engine/backend/sdl/RendererCanvas.h"
#include "engine/backend/sdl/SoftwareFrame.h"
#include "engine/core/Director.h"
#include "engine/core/Events.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// The host whose run is under way, null otherwise; not owned. DesktopHost::current hands it out.
DesktopHost* running = nullptr;

static_assert(DesktopInput::kLeftButton == SDL_BUTTON_LEFT, "mouse button numbers are SDL's");

/// The longest frame fed to the director: after a stall the game moves on by
/// this much, not by the whole stall.
constexpr double kLongestFrame = 0.1;
/// Screenshots are drawn at the design resolution.
constexpr int kShotWidth = 720;
constexpr int kShotHeight = 1280;

// The %c catches anything after the size: "450x800" fills two fields and passes, "450x800px" fills
// three and "450" only one, and both are refused. `size` changes only on success.
bool parseSize(const char* text, Size& size) {
    int w = 0, h = 0;
    char tail = 0;
    if (std::sscanf(text, "%dx%d%c", &w, &h, &tail) != 2 || w < 16 || h < 16 || w > 16384 || h > 16384)
        return false;
    size = Size(float(w), float(h));
    return true;
}

bool parseSeconds(const char* text, double& seconds) {
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    // Refuses text with no number in it, text after the number, negative values and more than a
    // day. Written as !(value >= 0) the test also turns away NaN, for which every comparison is
    // false.
    if (end == text || *end != 0 || !(value >= 0) || value > 86400) return false;
    seconds = value;
    return true;
}

/// Number of whole frames of the director's interval in `seconds`.
int64_t framesIn(double seconds) {
    // Rounded, not cut off: an interval such as 1/60 has no exact double, so a quotient meant to
    // be 30 may come out just below it. Half a second at that interval gives 30 frames.
    return static_cast<int64_t>(std::llround(seconds / Director::instance().animationInterval()));
}

/// The display the environment names, for messages: "DISPLAY=:0", ...
std::string displayNamed() {
    std::string named;
    for (const char* variable : {"WAYLAND_DISPLAY", "DISPLAY"}) {
        const char* value = std::getenv(variable);
        // A variable that is set but empty counts as not set. With both set the text reads like
        // "WAYLAND_DISPLAY=wayland-0, DISPLAY=:0".
        if (!value || !*value) continue;
        if (!named.empty()) named += ", ";
        named += std::string(variable) + "=" + value;
    }
    return named.empty() ? "neither DISPLAY nor WAYLAND_DISPLAY is set" : named;
}

/// True for SDL's video drivers that show nothing on any screen.
bool showsNothing(const char* driver) {
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

/// Gives up on a display that does not answer. A display server that takes
/// the connection but never replies holds SDL_Init for good, and meanwhile
/// SDL turns the signals that would end the program into quit events that no
/// one reads: after `seconds` the process ends with one line.
class DisplayWatchdog {
public:
    // The watch starts at once and lasts as long as the object, so the object should live just
    // around the call that may hang.
    explicit DisplayWatchdog(double seconds) : thread_([this, seconds] { watch(seconds); }) {}
    ~DisplayWatchdog() {
        {
            // Set under the lock: otherwise the change could fall between the watcher's test and
            // its sleep, and the wake-up would be lost.
            std::lock_guard<std::mutex> lock(mutex_);
            answered_ = true;
        }
        wake_.notify_all();
        // The thread uses the members above, so it must have ended before they are destroyed.
        thread_.join();
    }
    DisplayWatchdog(const DisplayWatchdog&) = delete;
    DisplayWatchdog& operator=(const DisplayWatchdog&) = delete;

private:
    void watch(double seconds) {
        std::unique_lock<std::mutex> lock(mutex_);
        // wait_for gives back the condition's value: true when the destructor has run, false when
        // the time is up. A wake-up without cause just tests the condition again and goes on
        // waiting.
        if (wake_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return answered_; }))
            return;
        log("desktop: the display does not answer (%s; no reply in %g s): no window", displayNamed().c_str(),
            seconds);
        // _Exit does not flush the streams, so without this the line just logged could be lost.
        std::fflush(nullptr);
        // The main thread is stuck inside the video driver: nothing else can end the run.
        std::_Exit(DesktopHost::kNoDisplay);
    }

    // Guards answered_, which the destructor writes and the watching thread reads.
    std::mutex mutex_;
    std::condition_variable wake_;
    bool answered_ = false;
    std::thread thread_;  // last: it starts once the members above exist
};

}  // namespace

// The list is kept by hand: an option added to parseDesktopOptions needs a line here too.
const char* desktopOptionsHelp() {
    return "  --window WxH           window size in pixels (default 450x800)\n"
           "  --screenshot FILE.png  no window: draw offscreen at 720 x 1280, write FILE.png, exit\n"
           "  --window-shot FILE.png open the window, read it back into FILE.png, exit\n"
           "  --after SECONDS        with either shot: the time played before it (default 0)\n"
           "  --software             draw the window with the software renderer\n"
           "  --silent               no sound\n"
           "  --verbose              also the log lines that say all is well\n";
}

// Fills `options` in place, so values read before a bad argument stay set when this returns false.
// An option given twice keeps its last value. Unknown arguments are collected in `rest`, or are an
// error when `rest` is null.
bool parseDesktopOptions(int argc, const char* const* argv, DesktopOptions& options,
                         std::vector<std::string>* rest) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Moves `i` on to the value, so the loop does not read it again as an option. The next
        // argument is taken as it is, even if it begins with dashes.
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) {
                log("option %s needs a value", name);
                return nullptr;
            }
            return argv[++i];
        };
        if (arg == "--window") {
            const char* v = value("--window");
            if (!v) return false;
            if (!parseSize(v, options.windowSize)) {
                log("option --window: \"%s\" is not a size like 450x800", v);
                return false;
            }
        } else if (arg == "--screenshot" || arg == "--window-shot") {
            const char* v = value(arg.c_str());
            if (!v) return false;
            // An empty name must be refused here, because run and runWindow take an empty string
            // to mean that the option was not given.
            if (!*v) {
                log("option %s: empty file name", arg.c_str());
                return false;
            }
            (arg == "--screenshot" ? options.screenshot : options.windowShot) = v;
        } else if (arg == "--after") {
            const char* v = value("--after");
            if (!v) return false;
            if (!parseSeconds(v, options.after)) {
                log("option --after: \"%s\" is not a number of seconds (0 or more)", v);
                return false;
            }
        } else if (arg == "--software") {
            options.software = true;
        } else if (arg == "--silent") {
            options.silent = true;
        } else if (arg == "--verbose") {
            options.verbose = true;
        } else if (rest) {
            rest->push_back(arg);
        } else {
            log("unknown option \"%s\"", arg.c_str());
            return false;
        }
    }
    // Tested after the loop, so the order of the two options makes no difference.
    if (!options.screenshot.empty() && !options.windowShot.empty()) {
        log("options --screenshot and --window-shot exclude each other");
        return false;
    }
    return true;
}

// Before there is a view the point is passed on unchanged.
Vec2 DesktopInput::toDesign(Vec2 windowPoint) const {
    const View* view = Director::instance().view();
    return view ? view->windowToDesign(windowPoint) : windowPoint;
}

// The mouse plays a single finger: other buttons, a second press during a touch and presses in the
// background are dropped. last_ remembers where the touch is, for a cancel that comes without a
// position.
void DesktopInput::buttonDown(int button, Vec2 windowPoint) {
    if (button != kLeftButton || touching_ || background_) return;
    touching_ = true;
    last_ = toDesign(windowPoint);
    Director::instance().events().dispatchTouch(EventDispatcher::Phase::Began, last_);
}

void DesktopInput::motion(Vec2 windowPoint) {
    // A mouse moving with no button held has no counterpart in touches.
    if (!touching_) return;
    last_ = toDesign(windowPoint);
    Director::instance().events().dispatchTouch(EventDispatcher::Phase::Moved, last_);
}

void DesktopInput::buttonUp(int button, Vec2 windowPoint) {
    // A release counts only if its press was taken. After focusLost has cancelled a touch, the
    // release that follows is dropped here, so a touch gets either Ended or Cancelled, not both.
    if (button != kLeftButton || !touching_) return;
    touching_ = false;
    last_ = toDesign(windowPoint);
    Director::instance().events().dispatchTouch(EventDispatcher::Phase::Ended, last_);
}

void DesktopInput::wheel(Vec2 windowPoint, Vec2 notches) {
    if (background_) return;
    Director::instance().events().dispatchWheel(toDesign(windowPoint), notches);
}

// Unlike presses and the wheel, the key is passed on whether or not the game is in the background.
void DesktopInput::backKey(bool pressed) {
    Director::instance().events().dispatchKey(KeyCode::Back, pressed);
}

void DesktopInput::focusLost() {
    // One minimising can bring two events, focus lost and minimised; the flag lets the application
    // hear of it once.
    if (background_) return;
    background_ = true;
    // The open touch is cancelled before the application is told, so onBackground finds no touch
    // still under way.
    if (touching_) {
        touching_ = false;
        Director::instance().events().dispatchTouch(EventDispatcher::Phase::Cancelled, last_);
    }
    if (app_) app_->onBackground();
}

// A cancelled touch is not taken up again: the player has to press anew.
void DesktopInput::focusGained() {
    if (!background_) return;
    background_ = false;
    if (app_) app_->onForeground();
}

DesktopHost::DesktopHost(std::unique_ptr<Application> app, DesktopOptions options)
    : app_(std::move(app)), options_(std::move(options)) {}

// Covers the paths on which run returned early, such as a missing display. After a full run app_
// is already empty here.
DesktopHost::~DesktopHost() {
    shutdown();
}

DesktopHost* DesktopHost::current() {
    return running;
}

// The application is destroyed first, so that its destructor still finds the director as it was.
// The factory goes too, because the one made in runWindow holds the window's pointer, which must
// not be used after the window is gone.
void DesktopHost::shutdown() {
    app_.reset();
    Director& director = Director::instance();
    director.reset();
    director.setViewFactory({});
}

int DesktopHost::run() {
    // shutdown lets go of the application, so a host that has played its run ends here when run is
    // called again.
    if (!app_) {
        log("desktop: no application to run");
        return 1;
    }
    // Set before the launch, so that the application can reach its host through current() from
    // onLaunched on.
    running = this;
    quit_ = false;
    if (options_.verbose) setVerboseLogging(true);
    const int code = options_.screenshot.empty() ? runWindow() : runScreenshot();
    running = nullptr;
    return code;
}

int DesktopHost::runScreenshot() {
    // No display is needed: ask for a video driver that has none.
    SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // If SDL has no offscreen driver, the dummy one is tried. Failing both does not end the run,
    // because the picture is drawn in memory.
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
        if (SDL_Init(SDL_INIT_VIDEO) != 0)
            log("screenshot: no video driver (%s); drawing without one", SDL_GetError());
    }
    // Declared outside the block below, so that it outlives the application, which may use the
    // current audio engine until shutdown.
    HeadlessAudio silence;
    AudioEngine::setCurrent(&silence);
    int code = 1;
    {
        // The frame lives in this block so that it is gone before SDL_Quit.
        SoftwareFrame frame(kShotWidth, kShotHeight);
        Director& director = Director::instance();
        director.setViewFactory(
            [](const std::string& name) { return new View(name, Size(kShotWidth, kShotHeight)); });
        (void)app_->surfaceAttributes();
        // The application is launched only when there is a frame to draw on; either failure leaves
        // `launched` false and the exit code at 1.
        const bool launched = frame.valid() && app_->onLaunched();
        // onLaunched may have set a view of its own; only if it did not is one made here.
        if (!director.view()) director.setView(director.createView(options_.title));
        if (launched) {
            // Every frame but the last runs undrawn: only the last one is kept.
            const int64_t frames = framesIn(options_.after);
            // With --after 0.5 and an interval of 1/60 s, 29 of the 30 frames run here without a
            // canvas, and the last one is drawn below.
            if (frames > 1) director.advanceFrames(frames - 1);
            frame.canvas().beginFrame(director.designSize());
            director.setCanvas(&frame.canvas());
            // With --after 0 there is no frame to advance, so a step of length 0 runs with the
            // canvas set and the game's time stands still.
            if (frames >= 1) {
                director.advanceFrames(1);
            } else {
                director.stepFrame(0);
            }
            // The canvas belongs to `frame`, so the director must let go of its pointer before the
            // block ends.
            director.setCanvas(nullptr);
            if (frame.savePng(options_.screenshot)) {
                log("screenshot: \"%s\" after %g s (%lld frames)", options_.screenshot.c_str(),
                    options_.after, static_cast<long long>(frames));
                code = 0;
            }
        } else {
            log("screenshot: the application did not launch");
        }
        // Done while `frame` still exists, for whatever the application or the director let go of
        // here.
        shutdown();
    }
    AudioEngine::setCurrent(nullptr);
    SDL_Quit();
    return code;
}

namespace {

/// Where a window's frames are drawn: an SDL renderer (with a graphics card),
/// or the own rasteriser straight into the window's surface.
class WindowOutput {
public:
    // Virtual because runWindow deletes the output through a pointer to this base.
    virtual ~WindowOutput() = default;
    // For each frame the order is prepare, drawing on this canvas, save if wanted, then present.
    // The canvas must stay the same object for the output's life, since runWindow asks for it
    // once.
    virtual FrameCanvas& canvas() = 0;
    /// Gets the output ready for a frame; false when there is nothing to draw on.
    virtual bool prepare() = 0;
    /// Writes the frame as drawn (before it is shown) to a PNG file.
    virtual bool save(const std::string& path, int& width, int& height) = 0;
    /// Shows the frame.
    virtual void present() = 0;
};

class RendererOutput : public WindowOutput {
public:
    // Takes over the renderer; the destructor destroys it.
    explicit RendererOutput(SDL_Renderer* renderer) : renderer_(renderer), canvas_(renderer) {}
    ~RendererOutput() override {
        // canvas_ itself is destroyed only after this body, when the renderer and its textures are
        // gone, so its pictures have to be released first.
        canvas_.releasePictures();
        SDL_DestroyRenderer(renderer_);
    }
    FrameCanvas& canvas() override { return canvas_; }
    bool prepare() override { return true; }
    bool save(const std::string& path, int& width, int& height) override {
        // The size is asked for in pixels: on a high-density display it can be larger than the
        // window's size.
        SDL_GetRendererOutputSize(renderer_, &width, &height);
        SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        std::string error;
        const bool ok = pixels &&
                        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels->pixels,
                                             pixels->pitch) == 0 &&
                        png::save(pixels, path, error);
        // The PNG writer's error is handed to SDL, so the caller finds the reason in SDL_GetError
        // whichever step failed.
        if (!error.empty()) SDL_SetError("%s", error.c_str());
        if (pixels) SDL_FreeSurface(pixels);
        return ok;
    }
    void present() override { SDL_RenderPresent(renderer_); }

private:
    SDL_Renderer* renderer_;
    RendererCanvas canvas_;
};

// Draws straight into the window's surface when its pixels have the canvas's layout, and otherwise
// into buffer_, which finish copies over.
class SurfaceOutput : public WindowOutput {
public:
    // The frame is drawn in bands of rows on a few threads.
    explicit SurfaceOutput(SDL_Window* window) : window_(window) {
        // By the rule of defaultDrawThreads, 8 hardware threads give 4 here and 2 give 1.
        canvas_.setDrawThreads(PixelCanvas::defaultDrawThreads());
    }
    ~SurfaceOutput() override {
        // Only the buffer is freed: surface_ belongs to the window.
        if (buffer_) SDL_FreeSurface(buffer_);
    }
    FrameCanvas& canvas() override { return canvas_; }
    bool prepare() override {
        copied_ = false;
        // The window's surface changes with the window's size: ask for it each frame.
        surface_ = SDL_GetWindowSurface(window_);
        if (!surface_) {
            // runWindow tries again after a short wait, so without the flag this line would fill
            // the log.
            if (!warned_) log("desktop: the window has no surface (%s)", SDL_GetError());
            warned_ = true;
            return false;
        }
        const Uint32 format = surface_->format->format;
        // SDL's RGB888 is also a 32-bit word with red, green and blue in the same places, its top
        // byte unused. A surface that needs locking is left out, since its pixels may be touched
        // only between lock and unlock.
        direct_ = (format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888) &&
                  !SDL_MUSTLOCK(surface_);
        if (direct_) {
            canvas_.setTarget(surface_->pixels, surface_->w, surface_->h, surface_->pitch);
            return true;
        }
        // The buffer is kept from frame to frame and made anew only when the window's size has
        // changed.
        if (!buffer_ || buffer_->w != surface_->w || buffer_->h != surface_->h) {
            if (buffer_) SDL_FreeSurface(buffer_);
            buffer_ =
                SDL_CreateRGBSurfaceWithFormat(0, surface_->w, surface_->h, 32, SDL_PIXELFORMAT_ARGB8888);
            // buffer_ is null now, so the next prepare tries to make it again.
            if (!buffer_) return false;
        }
        canvas_.setTarget(buffer_->pixels, buffer_->w, buffer_->h, buffer_->pitch);
        return true;
    }
    bool save(const std::string& path, int& width, int& height) override {
        // The shot is saved before present, so the drawing must be completed and copied to
        // surface_ here.
        finish();
        if (!surface_) return false;
        width = surface_->w;
        height = surface_->h;
        SDL_Surface* pixels = SDL_ConvertSurfaceFormat(surface_, SDL_PIXELFORMAT_ARGB8888, 0);
        std::string error;
        const bool ok = pixels && png::save(pixels, path, error);
        if (!error.empty()) SDL_SetError("%s", error.c_str());
        if (pixels) SDL_FreeSurface(pixels);
        return ok;
    }
    void present() override {
        finish();
        SDL_UpdateWindowSurface(window_);
    }

private:
    // endFrame comes first: with several threads the canvas keeps the drawings until then, and a
    // copy made earlier would miss them. For a shot both save and present come here, and copied_
    // keeps the second call from copying again.
    void finish() {
        canvas_.endFrame();
        if (surface_ && !direct_ && buffer_ && !copied_) SDL_BlitSurface(buffer_, nullptr, surface_, nullptr);
        copied_ = true;
    }

    SDL_Window* window_;
    PixelCanvas canvas_;
    // Borrowed from the window and fetched again by each prepare.
    SDL_Surface* surface_ = nullptr;
    // Owned; null until a surface turns up that cannot be drawn on directly.
    SDL_Surface* buffer_ = nullptr;
    // True when the canvas's target is surface_ itself, so there is nothing to copy.
    bool direct_ = false;
    bool copied_ = false;
    bool warned_ = false;
};

}  // namespace

int DesktopHost::runWindow() {
    const bool shot = !options_.windowShot.empty();
    // Drawn in software, the window's pixels go to the display as they are,
    // not through a graphics-card texture.
    if (options_.software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // With only DISPLAY set only X11 can answer; asking SDL for X11 alone keeps
    // the Wayland library, when SDL tries it after a failed X11, from printing
    // a complaint of its own.
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* x11 = std::getenv("DISPLAY");
    if (!(asked && *asked) && !(wayland && *wayland) && x11 && *x11) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    // With no display named there is nothing to open a window on: SDL would
    // try every driver (the Wayland library complaining on standard error)
    // and end on one that draws for no one, which is refused below anyway.
    if (!(asked && *asked) && !(wayland && *wayland) && !(x11 && *x11)) {
        log("desktop: no display to open a window on (%s): no window; --screenshot FILE.png draws "
            "without one",
            displayNamed().c_str());
        return kNoDisplay;
    }
    int initialised = 0;
    {
        DisplayWatchdog watchdog(kDisplayAnswerSeconds);
        initialised = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
    if (initialised != 0) {
        log("desktop: no display (%s; %s): no window", displayNamed().c_str(), SDL_GetError());
        SDL_Quit();  // what a failed start set up (the D-Bus connection) goes too
        return kNoDisplay;
    }
    // Without a display SDL falls back to a driver that draws for no one; the
    // game would run unseen until killed. Only SDL_VIDEODRIVER may ask for it.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (showsNothing(driver) && !(asked && *asked)) {
        log("desktop: no display to open a window on (%s): no window; --screenshot FILE.png draws "
            "without one",
            displayNamed().c_str());
        SDL_Quit();
        return kNoDisplay;
    }
    const SurfaceAttributes surface = app_->surfaceAttributes();
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, surface.red);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, surface.green);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, surface.blue);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, surface.alpha);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, surface.depth);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, surface.stencil);

    SDL_Window* window =
        SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         int(options_.windowSize.width), int(options_.windowSize.height),
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        log("desktop: the window cannot be made (%s)", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    // Vsync only where it gives the game's 60 frames per second; elsewhere the
    // frame limiter below keeps the pace.
    Uint32 flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
    SDL_DisplayMode mode;
    if (!shot && SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window), &mode) == 0 &&
        mode.refresh_rate >= 59 && mode.refresh_rate <= 61) {
        flags |= SDL_RENDERER_PRESENTVSYNC;
    }
    std::unique_ptr<WindowOutput> output;
    SDL_Renderer* renderer = options_.software ? nullptr : SDL_CreateRenderer(window, -1, flags);
    if (renderer) {
        SDL_RendererInfo info;
        SDL_GetRendererInfo(renderer, &info);
        logVerbose("desktop: window %d x %d, renderer %s%s", int(options_.windowSize.width),
                   int(options_.windowSize.height), info.name,
                   (info.flags & SDL_RENDERER_PRESENTVSYNC) ? " with vsync" : "");
        output = std::make_unique<RendererOutput>(renderer);
    } else {
        if (!options_.software) log("desktop: no accelerated renderer (%s)", SDL_GetError());
        logVerbose("desktop: window %d x %d, drawn in software", int(options_.windowSize.width),
                   int(options_.windowSize.height));
        output = std::make_unique<SurfaceOutput>(window);
    }

    int code = 0;
    {
        FrameCanvas& canvas = output->canvas();
        HeadlessAudio silence;
        MixerAudio mixer;
        const bool quiet = options_.silent || shot;  // a shot must not depend on a sound device
        AudioEngine::setCurrent(quiet ? static_cast<AudioEngine*>(&silence) : &mixer);

        Director& director = Director::instance();
        // The window keeps the program's title: the view's name is the game's
        // own word for its surface, not a title.
        director.setViewFactory([window](const std::string& name) {
            int w = 0, h = 0;
            SDL_GetWindowSize(window, &w, &h);
            return new View(name, Size(float(w), float(h)));
        });
        director.setCanvas(&canvas);
        const bool launched = app_->onLaunched();
        if (!director.view()) director.setView(director.createView(options_.title));
        if (!launched) {
            log("desktop: the application did not launch");
            code = 1;
            quit_ = true;
        }

        DesktopInput input(app_.get());

        const int64_t shotFrames = shot ? framesIn(options_.after) : 0;
        int64_t framesRun = 0;
        const double frequency = double(SDL_GetPerformanceFrequency());
        Uint64 last = SDL_GetPerformanceCounter();
        Uint64 due = 0;  // when the next frame may start
        while (!quit_) {
            SDL_Event event;
            while (SDL_PollEvent(&event)) {
                switch (event.type) {
                    case SDL_QUIT:
                        // The window closed (or the session ends): the app's last word.
                        if (app_) app_->onLeaving();
                        quit_ = true;
                        break;
                    case SDL_WINDOWEVENT:
                        if (shot) break;  // a shot runs the same whatever the window manager does
                        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                            event.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                            input.focusLost();
                        } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                                   event.window.event == SDL_WINDOWEVENT_RESTORED) {
                            input.focusGained();
                        }
                        break;
                    case SDL_APP_WILLENTERBACKGROUND:
                        input.focusLost();
                        break;
                    case SDL_APP_DIDENTERFOREGROUND:
                        input.focusGained();
                        break;
                    case SDL_MOUSEBUTTONDOWN:
                        input.buttonDown(event.button.button,
                                         Vec2(float(event.button.x), float(event.button.y)));
                        break;
                    case SDL_MOUSEMOTION:
                        input.motion(Vec2(float(event.motion.x), float(event.motion.y)));
                        break;
                    case SDL_MOUSEWHEEL: {
                        int x = 0, y = 0;
                        SDL_GetMouseState(&x, &y);
                        const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                        input.wheel(Vec2(float(x), float(y)),
                                    Vec2(flip * event.wheel.preciseX, flip * event.wheel.preciseY));
                        break;
                    }
                    case SDL_MOUSEBUTTONUP:
                        input.buttonUp(event.button.button,
                                       Vec2(float(event.button.x), float(event.button.y)));
                        break;
                    case SDL_KEYDOWN:
                    case SDL_KEYUP:
                        if (!event.key.repeat &&
                            (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK)) {
                            input.backKey(event.type == SDL_KEYDOWN);
                        }
                        break;
                    default:
                        break;
                }
            }
            if (quit_) break;
            if (!shot && !director.isAnimating()) {
                // In the background: no frames; wait for the window to come back.
                SDL_WaitEventTimeout(nullptr, 100);
                last = SDL_GetPerformanceCounter();
                continue;
            }
            const Uint64 start = SDL_GetPerformanceCounter();
            double dt = director.animationInterval();
            if (!shot) dt = std::min(kLongestFrame, std::max(0.0, double(start - last) / frequency));
            last = start;

            if (View* view = director.view()) {
                int w = 0, h = 0;
                SDL_GetWindowSize(window, &w, &h);
                if (w > 0 && h > 0) view->setFrameSize(Size(float(w), float(h)));
            }
            if (!output->prepare()) {
                SDL_Delay(10);
                continue;
            }
            canvas.beginFrame(director.designSize());
            if (shot && shotFrames == 0) {
                director.stepFrame(0);
            } else {
                director.stepFrame(dt);
            }
            ++framesRun;
            if (shot && framesRun >= std::max<int64_t>(1, shotFrames)) {
                int w = 0, h = 0;
                if (output->save(options_.windowShot, w, h)) {
                    log("window shot: \"%s\" (%d x %d) after %g s", options_.windowShot.c_str(), w, h,
                        options_.after);
                } else {
                    log("window shot \"%s\" cannot be written: %s", options_.windowShot.c_str(),
                        SDL_GetError());
                    code = 1;
                }
                output->present();
                break;
            }
            output->present();
            if (!shot) {
                // The frame limiter: frames start one animation interval apart,
                // and the rest of the interval is slept away. The intervals run on
                // from one another, so a late wake-up shortens the next wait and
                // the pace stays exact; after a frame later than a whole interval
                // they start again from that frame.
                const auto interval = static_cast<Uint64>(director.animationInterval() * frequency);
                due = start - due < interval ? due + interval : start + interval;
                for (Uint64 now = SDL_GetPerformanceCounter(); now < due; now = SDL_GetPerformanceCounter()) {
                    std::this_thread::sleep_for(std::chrono::nanoseconds(
                        static_cast<int64_t>(double(due - now) * 1e9 / double(frequency))));
                }
            }
        }
        shutdown();
        AudioEngine::setCurrent(nullptr);
        mixer.end();
    }
    output.reset();
    SDL_DestroyWindow(window);
    SDL_Quit();
    return code;
}

// Returns 0 after --help, 2 for a command line it cannot use, and otherwise what run returns.
// makeApp is called only once the options are accepted.
int runDesktop(int argc, const char* const* argv,
               const std::function<std::unique_ptr<Application>()>& makeApp, const std::string& title) {
    DesktopOptions options;
    options.title = title;
    const char* program = argc > 0 ? argv[0] : "program";
    std::vector<std::string> rest;
    // Passing `rest` makes the parser collect unknown arguments, which is how --help gets through.
    // It counts only as the first of them.
    const bool parsed = parseDesktopOptions(argc, argv, options, &rest);
    if (parsed && !rest.empty() && rest.front() == "--help") {
        std::printf("usage: %s [OPTIONS]\n%s", program, desktopOptionsHelp());
        return 0;
    }
    if (parsed && !rest.empty()) log("unknown option \"%s\"", rest.front().c_str());
    if (!parsed || !rest.empty()) {
        log("%s --help lists the options", program);
        return 2;
    }
    DesktopHost host(makeApp(), options);
    return host.run();
}

}  // namespace engine

#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Geometry.h"

namespace engine {

/// How the desktop host runs, from the command line:
///
///     --window WxH           window size in pixels (default 450x800)
///     --screenshot FILE.png  no window: draw offscreen at 720 x 1280 with the
///                            software renderer, write FILE.png and exit
///     --window-shot FILE.png open the window, run the frames, read the window
///                            back into FILE.png and exit
///     --after SECONDS        with either shot: virtual time run before the shot
///                            (frames of the animation interval; default 0)
///     --software             draw the window with the software renderer
///     --silent               no audio device
///     --verbose              also the log lines that say all is well
struct DesktopOptions {
    std::string title = "Zoppel";
    Size windowSize{450, 800};
    std::string screenshot;
    std::string windowShot;
    double after = 0;
    bool software = false;
    bool silent = false;
    bool verbose = false;
};

/// The host's options as lines of a program's --help text.
const char* desktopOptionsHelp();

/// Takes the host's options out of the command line. Arguments it does not know
/// are left in `rest` (when given) for the program. False with a log line when
/// an option lacks its value or the value is malformed.
bool parseDesktopOptions(int argc, const char* const* argv, DesktopOptions& options,
                         std::vector<std::string>* rest = nullptr);

/// The window's input in the engine's terms: the left mouse button is the one
/// finger (window points, y down, become design points through the director's
/// view), the wheel turns what scrolls under the pointer, the back key is delivered as pressed and released, and losing the
/// window (focus lost, minimised) sends the app to the background once, a
/// touch in progress being cancelled; getting it back brings the app to the
/// foreground once.
class DesktopInput {
public:
    /// Mouse button numbers as the window reports them.
    static constexpr int kLeftButton = 1;

    /// Reports background and foreground to `app` (not owned; may be null).
    explicit DesktopInput(Application* app) : app_(app) {}
    void buttonDown(int button, Vec2 windowPoint);
    void buttonUp(int button, Vec2 windowPoint);
    void motion(Vec2 windowPoint);
    /// The mouse wheel turned by `notches` with the pointer at `windowPoint`
    /// (y above 0 turned away from the user); nothing in the background.
    void wheel(Vec2 windowPoint, Vec2 notches);
    void backKey(bool pressed);
    void focusLost();
    void focusGained();
    bool inBackground() const { return background_; }
    bool touching() const { return touching_; }

private:
    Vec2 toDesign(Vec2 windowPoint) const;
    Application* app_;
    bool touching_ = false;
    bool background_ = false;
    Vec2 last_;
};

/// Runs an application in a window on the real clock: the design area is
/// stretched to the window (which may be resized), frames are as long as
/// measured (at most 0.1 s) and at most one per animation interval; the left
/// mouse button is the finger and the wheel scrolls; Escape and the back key are the back key; focus
/// lost or minimised sends the app to the background, and back. Closing the
/// window (or the session ending it) first tells the app the player is leaving
/// (`Application::onLeaving`), then ends the app as a process shutdown does:
/// the application object is destroyed, then the director reset.
///
/// With a screenshot option it renders on the virtual clock instead and exits.
class DesktopHost {
public:
    /// The exit code of a run that found no display to open its window on.
    static constexpr int kNoDisplay = 3;
    /// How long the display may take to answer before the run gives up.
    static constexpr double kDisplayAnswerSeconds = 2;

    explicit DesktopHost(std::unique_ptr<Application> app, DesktopOptions options = {});
    /// Destroys the application object (if still there) and resets the director.
    ~DesktopHost();
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    /// Runs until the window closes, the app asks to quit, or the shot is
    /// written; answers the process exit code (0 on success, kNoDisplay when
    /// there is no display that answers: a window on SDL's offscreen or dummy
    /// driver would be seen by no one, unless SDL_VIDEODRIVER asks for it).
    int run();
    /// Ends the run after the current frame (e.g. the game asks to close the app).
    void requestQuit() { quit_ = true; }
    /// The host running now, or null.
    static DesktopHost* current();

    const DesktopOptions& options() const { return options_; }
    Application* app() const { return app_.get(); }

private:
    int runScreenshot();
    int runWindow();
    void shutdown();

    std::unique_ptr<Application> app_;
    DesktopOptions options_;
    bool quit_ = false;
};

/// The whole desktop `main`: parses the options (--help prints them and
/// answers 0), makes the application and runs it in a DesktopHost; answers the
/// exit code (2 for bad options).
int runDesktop(int argc, const char* const* argv,
               const std::function<std::unique_ptr<Application>()>& makeApp,
               const std::string& title = "Zoppel");

}  // namespace engine

#pragma once

namespace engine {

/// Surface format asked for before the drawing surface is made.
struct SurfaceAttributes {
    int red = 8, green = 8, blue = 8, alpha = 8;
    int depth = 24, stencil = 8;
};

/// The program's entry object. A backend creates the program's subclass once,
/// calls it at the moments below, and destroys it when the process ends.
class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    /// The one application object, or null.
    static Application* instance();

    /// Before the drawing surface is made: the surface format wanted.
    virtual SurfaceAttributes surfaceAttributes() const { return {}; }
    /// Launching has finished: set up and run the first scene; answer false to stop.
    virtual bool onLaunched() = 0;
    /// The app goes to the background.
    virtual void onBackground() {}
    /// The app returns to the foreground.
    virtual void onForeground() {}
    /// The player may be leaving for good (the window closed, the page hidden or
    /// closed): what must outlive the process is kept now, as the process may
    /// end with no further call.
    virtual void onLeaving() {}
};

}  // namespace engine

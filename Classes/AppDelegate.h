#pragma once

#include "engine/core/Application.h"

/// The library's entry object: sets up the drawing surface and frame rate,
/// starts the one-second clock thread, adds the resource folder and shows the
/// logo screen; pauses and resumes with the app, and saves when the player leaves.
class AppDelegate : public engine::Application {
public:
    AppDelegate() = default;
    /// Ends the audio engine, then releases the sound singleton.
    ~AppDelegate() override;

    engine::SurfaceAttributes surfaceAttributes() const override;
    bool onLaunched() override;
    void onBackground() override;
    void onForeground() override;
    /// The window closed or the page hidden: once the save files were read, the
    /// main file is saved with the moment of leaving (as the back key on the
    /// map does) and an owed save is written again.
    void onLeaving() override;

    /// Starts `TimeThread` on a new thread and detaches it; it is never joined.
    void CreateTimeThread();
    /// The clock loop: sleeps one second, lowers the lives countdown; never returns.
    [[noreturn]] static void TimeThread();
};

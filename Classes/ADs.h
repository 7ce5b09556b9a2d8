#pragma once

/// Full-screen ad requests, paced to one every `minInterval` seconds, plus one
/// ad of its own after the player stayed away in the background for longer than
/// that. A trip to the background within a second of a request is taken as the
/// ad's own screen covering the app and never triggers another ad.
class ADs {
public:
    static ADs* getInstance();

    /// Passes the request to the host unless the last one is too recent.
    void showFullAd(const char* tag);
    /// The app goes to the background.
    void enterBackground();
    /// The app comes back: may schedule a "homecustom" ad one second later on the running scene.
    void enterForeground();

    /// Wall-clock seconds since the epoch with microseconds.
    static double getCurrentTime();
    /// Back to the state at process start (tests and the runner's fresh start).
    void reset();

    double minInterval = 8.0;
    double lastShowTime = 0.0;
    bool adCausedBackground = false;
    bool wentToBackground = false;

private:
    ADs() = default;
};

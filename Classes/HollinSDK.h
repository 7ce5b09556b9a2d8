#pragma once

#include <functional>
#include <string>

/// The game's side of the Java host: four calls to the host's static methods
/// and the handler slots of the host's native callbacks. On the phone the
/// calls go through JNI to the host class; without a Java VM they go to the
/// stand-in chosen in `HostBridge`. UI thread only.
class HollinSDK {
public:
    /// "showFullAd": a full-screen ad for the placement tag (null is "").
    static void showFullAd(const char* tag);
    /// "showBanner": a banner at the host's position.
    static void showBanner(int position);
    /// "onQuit": the host closes the app.
    static void onQuit();
    /// "rate": the host opens the store's rating page.
    static void rate();

    // Handler slots of the native callbacks (rr, sns, lb, sr, url, awc, awd,
    // lar). An empty slot makes its callback return without effect. The
    // callbacks run on whichever Java thread the host calls them from.
    static std::function<void(bool, int)> rewardAdCallback_;
    static std::function<void(int, bool, int)> snsCallback_;
    static std::function<void(bool, bool, const std::string&, const std::string&)> leaderBoardCallback_;
    static std::function<void(int, bool, const std::string&)> serverCallback_;
    static std::function<void(int, bool, const std::string&)> cacheCallback_;
    static std::function<void(int, const std::string&)> adclickedCallback_;
    static std::function<void(int, const std::string&)> adclosedCallback_;
    static std::function<void(const std::string&, bool)> adloadCallback_;
};

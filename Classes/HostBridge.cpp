#include "HostBridge.h"

#include <atomic>

#include "engine/core/Log.h"

namespace {

// Atomic because the Java VM loads the library on its own thread.
std::atomic<HostBridge*> chosenHost{nullptr};
std::atomic<HostBridge*> platformHost{nullptr};

}  // namespace

HostBridge& HostBridge::current() {
    // Loaded once into a local, so the pointer tested is the pointer returned even if another
    // thread stores in between.
    if (HostBridge* host = chosenHost.load()) return *host;
    if (HostBridge* host = platformHost.load()) return *host;
    return desktop();
}

void HostBridge::setCurrent(HostBridge* host) {
    chosenHost.store(host);
}

void HostBridge::setPlatform(HostBridge* host) {
    platformHost.store(host);
}

DesktopStandIn& HostBridge::desktop() {
    // Never destroyed: calls may come while static objects are torn down.
    static auto* host = new DesktopStandIn();
    return *host;
}

RecordingHost& HostBridge::recorder() {
    static auto* host = new RecordingHost();
    return *host;
}

void DesktopStandIn::showFullAd(const std::string& tag) {
    // Asked for at every level's end and more: on the desktop, where no ad
    // shows, a line of --verbose only.
    engine::logVerbose("host: showFullAd \"%s\"", tag.c_str());
}

void DesktopStandIn::showBanner(int position) {
    engine::logVerbose("host: showBanner %d", position);
}

void DesktopStandIn::onQuit() {
    if (quitHook_) {
        engine::logVerbose("host: onQuit");
        quitHook_();
    } else {
        engine::log("host: onQuit (no quit hook set, the program goes on)");
    }
}

void DesktopStandIn::rate() {
    engine::log("host: rate");
}

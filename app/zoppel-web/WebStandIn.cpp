/*
 * Answers the game's host calls in a page by logging each one and recording it as a name with text
 * arguments; only quitting goes further, to the running web host.
 */
#include "WebStandIn.h"

#include "engine/backend/web/WebHost.h"
#include "engine/core/Log.h"

void WebStandIn::showFullAd(const std::string& tag) {
    engine::log("host: showFullAd \"%s\" (a web page shows no ads)", tag.c_str());
    keep({"showFullAd", {tag}});
}

void WebStandIn::showBanner(int position) {
    engine::logVerbose("host: showBanner %d (a web page shows no banner)", position);
    keep({"showBanner", {std::to_string(position)}});
}

void WebStandIn::onQuit() {
    engine::log("host: onQuit: the game ends; reloading the page starts it again");
    keep({"onQuit", {}});
    // Without a current host the call is still logged and kept, but nothing is asked to quit.
    if (engine::WebHost* host = engine::WebHost::current()) host->requestQuit();
}

void WebStandIn::rate() {
    engine::log("host: rate (a web page has no store page to open)");
    keep({"rate", {}});
}

void WebStandIn::keep(HostCall call) {
    // Dropping the front before appending holds the list at its limit: the 51st call pushes out
    // the first.
    if (calls_.size() >= KEPT_CALLS) calls_.erase(calls_.begin());
    calls_.push_back(std::move(call));
}

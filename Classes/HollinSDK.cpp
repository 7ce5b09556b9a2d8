/*
 * Forwards each host call to whichever HostBridge is current at that moment, and gives the
 * callback slots their storage, which starts empty.
 */
#include "HollinSDK.h"

#include "HostBridge.h"

std::function<void(bool, int)> HollinSDK::rewardAdCallback_;
std::function<void(int, bool, int)> HollinSDK::snsCallback_;
std::function<void(bool, bool, const std::string&, const std::string&)> HollinSDK::leaderBoardCallback_;
std::function<void(int, bool, const std::string&)> HollinSDK::serverCallback_;
std::function<void(int, bool, const std::string&)> HollinSDK::cacheCallback_;
std::function<void(int, const std::string&)> HollinSDK::adclickedCallback_;
std::function<void(int, const std::string&)> HollinSDK::adclosedCallback_;
std::function<void(const std::string&, bool)> HollinSDK::adloadCallback_;

void HollinSDK::showFullAd(const char* tag) {
    // A std::string must not be built from a null pointer, so a null tag becomes an empty one
    // before the call.
    HostBridge::current().showFullAd(tag ? tag : "");
}

void HollinSDK::showBanner(int position) {
    HostBridge::current().showBanner(position);
}

void HollinSDK::onQuit() {
    HostBridge::current().onQuit();
}

void HollinSDK::rate() {
    HostBridge::current().rate();
}

#pragma once

#include <cstddef>
#include <vector>

#include "HostBridge.h"

/// The host in a web page: a page shows no ads and no banner, so those calls
/// are logged; the rating page opens nothing (logged); "onQuit" ends the game
/// as closing the app would (the browser host's quit), and the page says so.
/// The newest calls are kept for the page's state.
class WebStandIn : public HostBridge {
public:
    /// Calls kept: the newest ones.
    static constexpr std::size_t KEPT_CALLS = 50;

    void showFullAd(const std::string& tag) override;
    void showBanner(int position) override;
    void onQuit() override;
    void rate() override;

    /// The newest calls, oldest first.
    const std::vector<HostCall>& calls() const { return calls_; }

private:
    void keep(HostCall call);
    std::vector<HostCall> calls_;
};

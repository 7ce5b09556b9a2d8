/*
 * Checks when ad requests reach the host as simulated time passes. A test places the wall clock
 * with at(), calls the ADs singleton and compares tags(), the first argument of each call the
 * recording bridge kept, with the expected list. Two times run apart here: at() moves the wall
 * clock that intervals are measured on, while frames() runs the engine frames that the delayed
 * request waits for.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ADs.h"
#include "HostBridge.h"
#include "engine/backend/headless/VirtualWallClock.h"
#include "support/EngineFixture.h"

using namespace engine;

class ADsTest : public test::EngineTest {
protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        clock = std::make_unique<VirtualWallClock>(kStart);
        HostBridge::recorder().clear();
        HostBridge::setCurrent(&HostBridge::recorder());
        // The singleton outlives a test, so times and flags left by an earlier one would otherwise
        // decide the first request here.
        ads().reset();
    }
    void TearDown() override {
        HostBridge::setCurrent(nullptr);
        clock.reset();
        test::EngineTest::TearDown();
    }
    static ADs& ads() { return *ADs::getInstance(); }
    // Times count from kStart, not from the previous call, and become microseconds: at(7.9) sets
    // kStart + 7,900,000.
    void at(double seconds) { clock->set(kStart + static_cast<int64_t>(seconds * 1e6)); }
    std::vector<std::string> tags() const {
        std::vector<std::string> out;
        for (const auto& call : HostBridge::recorder().calls())
            out.push_back(call.args.empty() ? "" : call.args[0]);
        return out;
    }

    static constexpr int64_t kStart = 1'772'359'200'000'000;  // 2026-03-01 10:00:00 UTC
    std::unique_ptr<VirtualWallClock> clock;
};

TEST_F(ADsTest, RequestsPassAtMostOnceEveryEightSecondsAndTheFirstAlways) {
    at(0);
    ads().showFullAd("custom");
    at(5);
    ads().showFullAd("custom1");
    at(7.9);
    ads().showFullAd("start");
    // Exactly 8 s is enough. The requests dropped at 5 and 7.9 did not restart the interval, which
    // still counts from 0.
    at(8);
    ads().showFullAd("passlevel");
    EXPECT_EQ(tags(), (std::vector<std::string>{"custom", "passlevel"}));
}

TEST_F(ADsTest, LeavingRightAfterARequestIsTheAdsOwnScreen) {
    at(100);
    ads().showFullAd("passlevel");
    at(100.5);
    ads().enterBackground();
    at(130);
    ads().enterForeground();
    // The 29.5 s away would count as a long stay for an ordinary departure; 120 frames give a
    // wrongly scheduled request time to show.
    frames(120);
    EXPECT_EQ(tags(), (std::vector<std::string>{"passlevel"}));
    EXPECT_FALSE(ads().adCausedBackground);
    // 30 s since the request: the next one passes at once.
    ads().showFullAd("custom");
    EXPECT_EQ(tags(), (std::vector<std::string>{"passlevel", "custom"}));
}

TEST_F(ADsTest, AShortStayAwayRestartsTheIntervalAndALongOneAsksForAnAdASecondLater) {
    at(100);
    ads().enterBackground();
    at(105);
    ads().enterForeground();
    frames(120);
    at(106);
    ads().showFullAd("custom");  // 6 s after the departure: dropped
    EXPECT_TRUE(tags().empty());

    at(200);
    ads().enterBackground();
    at(209);
    ads().enterForeground();
    // After 9 s away the request is due on the 60th frame, so 59 frames must still show nothing.
    frames(59);
    EXPECT_TRUE(tags().empty());
    frames(1);
    EXPECT_EQ(tags(), (std::vector<std::string>{"homecustom"}));
}

TEST_F(ADsTest, NoDepartureNoAdAndTheDelayedAdDiesWithItsScene) {
    at(500);
    ads().enterForeground();
    frames(120);
    EXPECT_TRUE(tags().empty());

    ads().enterBackground();
    at(520);
    ads().enterForeground();
    director().replaceScene(Scene::create());  // the scene holding the delayed request goes
    frames(120);
    EXPECT_TRUE(tags().empty());
}

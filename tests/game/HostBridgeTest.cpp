// The host bridge without a Java VM: HollinSDK's calls reach the chosen
// stand-in in order; the desktop stand-in quits through its hook.
#include <gtest/gtest.h>

#include "HollinSDK.h"
#include "HostBridge.h"
#include "engine/core/Log.h"

namespace {

// The bridge's hosts outlive a single test, so TearDown undoes the choice of host, the recorded
// calls and the quit hook. The platform host isn't among these: a test that sets one must unset
// it.
class HostBridgeTest : public ::testing::Test {
protected:
    void TearDown() override {
        HostBridge::setCurrent(nullptr);
        HostBridge::recorder().clear();
        // A hook may capture a test's local variables by reference, so it must not stay set once
        // the test has ended.
        HostBridge::desktop().setQuitHook(nullptr);
    }
};

TEST_F(HostBridgeTest, TheRecorderKeepsEveryCallInOrderWithItsArguments) {
    RecordingHost& recorder = HostBridge::recorder();
    recorder.clear();
    HostBridge::setCurrent(&recorder);
    HollinSDK::showBanner(4);
    HollinSDK::showFullAd("start");
    HollinSDK::rate();
    HollinSDK::showFullAd(nullptr);
    HollinSDK::showBanner(-1);
    HollinSDK::onQuit();
    HollinSDK::showFullAd("start");
    // Numbers are recorded as decimal text, a null name as an empty string, and a call without
    // arguments as an empty list. The repeated showFullAd appears twice, as equal calls aren't
    // merged.
    const std::vector<HostCall> expected = {
        {"showBanner", {"4"}},     {"showFullAd", {"start"}}, {"rate", {}},
        {"showFullAd", {""}},      {"showBanner", {"-1"}},    {"onQuit", {}},
        {"showFullAd", {"start"}},
    };
    EXPECT_EQ(recorder.calls(), expected);
    recorder.clear();
    EXPECT_TRUE(recorder.calls().empty());
}

TEST_F(HostBridgeTest, WithoutAChoiceTheCallsGoToTheDesktopStandIn) {
    RecordingHost& recorder = HostBridge::recorder();
    recorder.clear();
    HostBridge::setCurrent(&recorder);
    // Choosing null takes back the choice made just above, so the recorder must stay empty below.
    HostBridge::setCurrent(nullptr);
    EXPECT_EQ(&HostBridge::current(), &HostBridge::desktop());
    engine::LogCapture log;
    HollinSDK::showFullAd("homecustom");
    HollinSDK::showBanner(4);
    HollinSDK::rate();
    EXPECT_TRUE(recorder.calls().empty());
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"host: showFullAd \"homecustom\"", "host: showBanner 4",
                                                     "host: rate"}));
}

TEST_F(HostBridgeTest, TheChosenHostWinsOverThePlatformHost) {
    RecordingHost platform;
    RecordingHost& chosen = HostBridge::recorder();
    chosen.clear();
    HostBridge::setPlatform(&platform);
    // No host is chosen yet, so this call goes to the platform host; the next one, after the
    // choice, no longer does.
    HollinSDK::rate();
    HostBridge::setCurrent(&chosen);
    HollinSDK::onQuit();
    // The platform host is a local of this test, so the bridge must let go of it before it is
    // destroyed.
    HostBridge::setPlatform(nullptr);
    EXPECT_EQ(platform.calls(), (std::vector<HostCall>{{"rate", {}}}));
    EXPECT_EQ(chosen.calls(), (std::vector<HostCall>{{"onQuit", {}}}));
}

TEST_F(HostBridgeTest, ARecorderWithALimitKeepsTheNewestCalls) {
    RecordingHost host;
    // With room for two, the third call pushes out the oldest, showFullAd, which is then counted
    // as dropped. Clearing resets that count too.
    host.setCallLimit(2);
    host.showFullAd("a");
    host.showBanner(4);
    host.rate();
    EXPECT_EQ(host.calls(), (std::vector<HostCall>{{"showBanner", {"4"}}, {"rate", {}}}));
    EXPECT_EQ(host.droppedCalls(), 1u);
    host.clear();
    EXPECT_EQ(host.droppedCalls(), 0u);
}

TEST_F(HostBridgeTest, DesktopOnQuitCallsTheQuitHookOnce) {
    int quits = 0;
    HostBridge::desktop().setQuitHook([&] { ++quits; });
    HollinSDK::showFullAd("custom");
    HollinSDK::rate();
    // Other calls leave the hook alone; onQuit is what runs it.
    EXPECT_EQ(quits, 0);
    HollinSDK::onQuit();
    EXPECT_EQ(quits, 1);
}

// Relies on TearDown having removed the hook an earlier test may have set.
TEST_F(HostBridgeTest, DesktopOnQuitWithoutAHookOnlyLogs) {
    engine::LogCapture log;
    HollinSDK::onQuit();
    EXPECT_TRUE(log.contains("onQuit"));
}

}  // namespace

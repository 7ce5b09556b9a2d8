/*
 * Drives AppDelegate through launch, background, foreground, leaving and quitting inside a
 * headless host. Before launch the fixture installs a virtual clock, a recording audio engine, a
 * recording host bridge and a temporary save folder, so a test moves time itself and reads the
 * audio calls back as a list. These are reached through process-wide objects, which is why SetUp
 * notes the file settings and TearDown puts them back. Each test prepares what must exist
 * beforehand, calls launch(), then steers the host and the clock.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "AppDelegate.h"
#include "HostBridge.h"
#include "LayerLogo.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/HeadlessAudio.h"
#include "engine/backend/headless/HeadlessHost.h"
#include "engine/backend/headless/VirtualWallClock.h"
#include "engine/core/Director.h"
#include "engine/core/Files.h"
#include "support/TempDir.h"
#include "tools/uiData.h"
#include "tools/uiLives.h"
#include "tools/uiRms.h"
#include "tools/uiTools.h"

using namespace engine;

namespace {
// Reads the file in binary so that a comparison covers the exact bytes. A file that cannot be
// opened gives an empty string.
std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
}  // namespace

class AppDelegateTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::instance().reset();
        savedPaths = Files::instance().searchPaths();
        savedRoot = Files::instance().assetRoot();
        savedWritable = Files::instance().writablePath();
        Files::instance().setAssetRoot(ZOPPEL_ASSET_ROOT);
        Files::instance().clearSearchPaths();
        Files::instance().setWritablePath(data.path());
        // Microseconds since 1970: 1,772,359,200 seconds is 10:00 UTC on 1 March 2026. The tests'
        // advance() calls use the same unit, so 1'000'000 is one second.
        clock = std::make_unique<VirtualWallClock>(1'772'359'200'000'000);
        AudioEngine::setCurrent(&audio);
        HostBridge::recorder().clear();
        HostBridge::setCurrent(&HostBridge::recorder());
        uiData::resetStaticData();
    }
    void TearDown() override {
        // The host goes first, taking the application with it while the clock, audio engine and
        // bridge it works with still exist.
        host.reset();
        HostBridge::setCurrent(nullptr);
        AudioEngine::setCurrent(nullptr);
        clock.reset();
        Files& files = Files::instance();
        files.setAssetRoot(savedRoot);
        files.clearSearchPaths();
        for (const auto& p : savedPaths) files.addSearchPath(p);
        files.setWritablePath(savedWritable);
        Director::instance().reset();
    }
    void launch() {
        host = std::make_unique<HeadlessHost>(std::make_unique<AppDelegate>());
        ASSERT_TRUE(host->launch());
        // The application's clock thread must be asleep on the virtual clock before a test
        // advances it; otherwise a step could pass before the thread has begun to wait.
        clock->waitForSleepers(1);
    }

    test::TempDir data;
    std::unique_ptr<VirtualWallClock> clock;
    HeadlessAudio audio;
    std::unique_ptr<HeadlessHost> host;
    std::vector<std::string> savedPaths;
    std::string savedRoot, savedWritable;
};

TEST_F(AppDelegateTest, LaunchSetsTheSurfaceAndRunsTheLogoScreen) {
    launch();
    Director& director = Director::instance();
    ASSERT_NE(director.view(), nullptr);
    EXPECT_EQ(director.view()->name(), "My Game");
    EXPECT_EQ(director.designSize(), (Size{720, 1280}));
    EXPECT_DOUBLE_EQ(director.animationInterval(), 1.0 / 60);
    // SetUp emptied the search paths, so this entry can only have been added during the launch.
    EXPECT_EQ(Files::instance().searchPaths().back(), Files::instance().assetRoot() + "res/");
    ASSERT_NE(director.runningScene(), nullptr);
    EXPECT_NE(dynamic_cast<LayerLogo*>(director.runningScene()->children().front().get()), nullptr);
    const SurfaceAttributes surface = host->app()->surfaceAttributes();
    EXPECT_EQ(surface.depth, 24);
    EXPECT_EQ(surface.stencil, 8);
}

// The view is installed before launch, and comparing pointers shows that launching neither
// replaces it nor makes a second one.
TEST_F(AppDelegateTest, ARecreatedActivityKeepsItsView) {
    View* existing = new View("already there");
    Director::instance().setView(existing);
    launch();
    EXPECT_EQ(Director::instance().view(), existing);
}

TEST_F(AppDelegateTest, BackgroundStopsFramesAndMusicAndTheForegroundBringsThemBack) {
    launch();
    Director& director = Director::instance();
    host->frames(2);
    // Drops the calls made while launching, so the list checked below holds just the pause and the
    // resume, in that order.
    audio.clearCalls();
    host->background();
    EXPECT_FALSE(director.isAnimating());
    EXPECT_TRUE(director.isPaused());
    const uint64_t frames = director.frameCount();
    // The host is still asked for ten frames, but the director must count none of them while in
    // the background.
    host->frames(10);
    EXPECT_EQ(director.frameCount(), frames);
    host->foreground();
    EXPECT_TRUE(director.isAnimating());
    EXPECT_FALSE(director.isPaused());
    ASSERT_EQ(audio.calls().size(), 2u);
    EXPECT_EQ(audio.calls()[0].method, "pauseMusic");
    EXPECT_EQ(audio.calls()[1].method, "resumeMusic");
}

TEST_F(AppDelegateTest, TheClockThreadCountsDownInTheBackgroundAndStopsAtZero) {
    launch();
    uiData::onLineSecond = 2;
    host->background();
    clock->advance(1'000'000);
    EXPECT_EQ(uiData::onLineSecond.load(), 1);
    // Five seconds pass with one left on the count: it has to stop at 0 and not run on to -4.
    clock->advance(5'000'000);
    EXPECT_EQ(uiData::onLineSecond.load(), 0);
    uiData::onLineSecond = 300;  // a life lost meanwhile restarts the count
    // The step from 300 to 299 proves that the thread is still running after its count reached
    // zero.
    clock->advance(1'000'000);
    EXPECT_EQ(uiData::onLineSecond.load(), 299);
}

TEST_F(AppDelegateTest, DestroyingTheApplicationEndsTheAudio) {
    launch();
    audio.clearCalls();
    host->quit();
    // Checked before front() is read, which would be undefined on an empty list.
    ASSERT_FALSE(audio.calls().empty());
    EXPECT_EQ(audio.calls().front().method, "end");
}

// Closing the window (or hiding the page) saves as the back key on the map
// does, so the time the game is closed counts at the next start; before the
// save files were read it writes nothing over them.
TEST_F(AppDelegateTest, LeavingSavesTheMomentAndLivesOnceTheSavesWereRead) {
    launch();
    uiData::HpNum = 1;
    uiData::onLineSecond = 50;
    ASSERT_TRUE(uiRms::writeRMS());
    // The file now holds 1 life. This copy is what the early onLeaving() must leave untouched,
    // although the values in memory have been reset by then.
    const std::string before = fileText(data.path() + "engine_ui_rms_db");

    uiData::resetStaticData();  // a process whose saves are not read yet
    host->app()->onLeaving();
    EXPECT_EQ(fileText(data.path() + "engine_ui_rms_db"), before);

    uiData::loadPlayerData();
    ASSERT_EQ(uiData::HpNum, 1);
    // Differs from the 1 in the file, so reading 3 back later shows that onLeaving() wrote the
    // current value.
    uiData::HpNum = 3;
    // Ninety seconds separate loading from leaving, so a moment kept from the load would not match
    // the one expected below.
    clock->advance(90'000'000);
    const MyDate now = uiTools::getcurrTime();
    host->app()->onLeaving();
    // Clears the values in memory, so what is checked next has to come from the save file.
    uiData::resetStaticData();
    ASSERT_TRUE(uiRms::readRMS());
    EXPECT_EQ(uiData::HpNum, 3);
    EXPECT_EQ(uiData::lastAllDays, uiTools::GetAbsDays(now));
    EXPECT_EQ(uiData::lastSecs, uiTools::GetAbsSecs(now));

    // Ten minutes closed: two lives at the next start.
    clock->advance(600'000'000);
    uiLives::startUpCatchUp();
    EXPECT_EQ(uiData::HpNum, 5);
}

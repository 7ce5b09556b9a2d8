#pragma once

// The dialogs of a level on their own: a running scene standing in for the
// level, the game's resources, player data on a fresh save folder, a
// recording audio engine and host, and the ads facade at its start.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ADs.h"
#include "HostBridge.h"
#include "ScreenFlow.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/HeadlessAudio.h"
#include "engine/core/Director.h"
#include "engine/core/Files.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "game/PlayerDataFixture.h"
#include "support/AssetLookup.h"
#include "tools/MusicHelper.h"
#include "tools/uiData.h"
#include "tools/uiRms.h"

namespace test {

class OverlayTest : public PlayerDataFixture {
protected:
    void SetUp() override {
        PlayerDataFixture::SetUp();
        setNow(2026, 3, 1, 10, 0, 0);
        engine::Director& director = engine::Director::instance();
        director.reset();
        director.setView(new engine::View("test", {720, 1280}));
        engine::AudioEngine::setCurrent(&audio);
        HostBridge::recorder().clear();
        HostBridge::setCurrent(&HostBridge::recorder());
        ADs::getInstance()->reset();
        MusicHelper::purgeShared();
        ScreenFlow::setLevelEntryPending(false);  // no level entry left waiting by an earlier test
        scene = engine::Scene::create();
        director.runWithScene(scene);
        frames(1);
    }

    void TearDown() override {
        engine::Director::instance().reset();
        MusicHelper::purgeShared();
        ScreenFlow::setLevelEntryPending(false);
        HostBridge::setCurrent(nullptr);
        engine::AudioEngine::setCurrent(nullptr);
        engine::Layout::clearCache();  // a test may have read layouts of its own
        PlayerDataFixture::TearDown();
    }

    engine::Director& director() { return engine::Director::instance(); }
    void frames(int64_t n) { director().advanceFrames(n); }
    void seconds(double s) { director().advanceFrames(static_cast<int64_t>(s * 60 + 0.5)); }

    /// A touch that begins and ends at a point of the screen.
    void tapAt(engine::Vec2 world) { director().events().dispatchTap(world); }
    /// A tap on the centre of a node.
    void tap(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        const engine::Size size = node->contentSize();
        tapAt(node->toWorld({size.width / 2, size.height / 2}));
    }
    /// A tap on the named button of a dialog's layout (a direct child of `root`).
    void press(engine::Node* root, const std::string& name) { tap(engine::Layout::findChild(root, name)); }

    /// Whether `node` is still in the running scene. The scene's tree is searched
    /// for it, so a node that was removed and freed is never touched.
    bool onScreen(const engine::Node* node) const { return holds(scene, node); }
    static bool holds(const engine::Node* parent, const engine::Node* node) {
        for (const auto& child : parent->children()) {
            if (child.get() == node || holds(child.get(), node)) return true;
        }
        return false;
    }

    /// The effects played so far, by resource name.
    std::vector<std::string> effects() const {
        std::vector<std::string> out;
        for (const auto& call : audio.calls()) {
            if (call.method == "playEffect") out.push_back(relative(call.file));
        }
        return out;
    }
    /// The full-screen ad tags asked of the host so far.
    std::vector<std::string> adTags() const {
        std::vector<std::string> out;
        for (const auto& call : HostBridge::recorder().calls()) {
            if (call.method == "showFullAd") out.push_back(call.args.empty() ? "" : call.args[0]);
        }
        return out;
    }

    /// The player data as the save files hold it: every static member put
    /// back to its value at process start, then both files read.
    static void readSaveFilesBack() {
        uiData::resetStaticData();
        uiRms::readRMS();
        uiRms::readVersion2RMS();
    }

    engine::HeadlessAudio audio;
    engine::Scene* scene = nullptr;

private:
    static std::string relative(const std::string& path) {
        const std::string marker = "/res/";
        const size_t at = path.rfind(marker);
        return at == std::string::npos ? path : path.substr(at + marker.size());
    }

    AssetLookup assets_;
};

}  // namespace test

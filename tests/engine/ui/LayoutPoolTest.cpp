// The layout pool: a tree given back and taken again draws, frame by frame,
// what a new tree of its file draws; files where that is not sure are built
// anew every time; trees the pool cannot vouch for are let go.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "engine/core/Log.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutPool.h"
#include "engine/ui/Timeline.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

// Sprites in a group, tweens with easing, a held visibility, a colour, an event:
// every track keyed on frame 0.
const char* const kBurst = R"({"root": {"name": "Burst", "children": [
      {"type": "Sprite", "name": "flash", "picture": "pictures/star.png", "scale": 0.5, "color": [200, 120, 40]},
      {"type": "Sprite", "name": "piece", "picture": "pictures/icon_a.png", "position": [10, 4]},
      {"type": "Node", "name": "group", "children": [
        {"type": "Sprite", "name": "spark", "picture": "pictures/icon_b.png", "opacity": 90}]}]},
    "timeline": {"lastFrame": 12, "tracks": [
      {"node": "flash", "property": "scale", "keys": [{"frame": 0, "value": 0.2, "ease": "quadOut"}, {"frame": 12, "value": 1.4}]},
      {"node": "flash", "property": "opacity", "keys": [{"frame": 0, "value": 255}, {"frame": 9, "value": 255}, {"frame": 12, "value": 0}]},
      {"node": "piece", "property": "position", "keys": [{"frame": 0, "value": [0, 0], "ease": "sineOut"}, {"frame": 6, "value": [30, 12]}, {"frame": 12, "value": [44, -20]}]},
      {"node": "piece", "property": "rotation", "keys": [{"frame": 0, "value": 0}, {"frame": 12, "value": 270}]},
      {"node": "spark", "property": "visible", "keys": [{"frame": 0, "value": false}, {"frame": 5, "value": true}]},
      {"node": "group", "property": "color", "keys": [{"frame": 0, "value": [255, 255, 255]}, {"frame": 12, "value": [90, 40, 10]}]},
      {"node": "", "property": "event", "keys": [{"frame": 12, "value": "over"}]}]}})";

/// `text` with its first `from` replaced by `to`.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    // When `from` does not occur, the text comes back unchanged, so a pattern must match kBurst
    // character for character, spaces included.
    const auto at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

/// Every drawing call of `node`'s subtree, with exact numbers.
std::string drawn(Node* node) {
    uitest::RecordingCanvas canvas;
    canvas.draw(node);
    std::string out;
    char line[256];
    for (const auto& c : canvas.calls) {
        const Transform& w = c.world;
        // %a writes a float in hexadecimal without rounding, so two drawings give equal text only
        // when their numbers agree to the last bit.
        std::snprintf(line, sizeof line, "%s %s %a %a %a %a %a %a %a %a %d,%d,%d,%d\n", c.what.c_str(),
                      c.picture.c_str(), c.size.width, c.size.height, w.a, w.b, w.c, w.d, w.tx, w.ty,
                      c.tint.r, c.tint.g, c.tint.b, c.tint.a);
        out += line;
    }
    return out;
}

// Gives each test an enabled, empty pool and a temporary folder holding burst.csb. The pool is
// static and outlives a test, so it is cleared both before and after, and switched on again
// because one test turns it off.
class LayoutPoolTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        LayoutPool::setEnabled(true);
        LayoutPool::clear();
        // Placed in front, so "burst.csb" is looked up in the temporary folder first.
        Files::instance().addSearchPathFront(dir.path());
        dir.write("burst.csb", kBurst);
    }
    void TearDown() override {
        LayoutPool::clear();
        LayoutPool::setEnabled(true);
        UiTest::TearDown();
    }

    // Plain pointers that own nothing. A test that needs a tree after it has left the scene or
    // gone back to the pool holds it in a RefPtr as well.
    struct Tree {
        LayoutNode* root = nullptr;
        Timeline* timeline = nullptr;
    };
    Tree take(const std::string& file) {
        Tree t;
        EXPECT_TRUE(LayoutPool::take(file, t.root, t.timeline));
        return t;
    }
    /// Plays the whole tree once in the scene, as a board plays an effect, and gives it back.
    void useUp(Tree t) {
        scene->addChild(t.root, 3);
        // Position, scale, rotation, opacity and the event callback are all changed and left that
        // way, so the pool itself has to bring the tree back to what the file says.
        t.root->setPosition(300, 400);
        t.root->setScaleX(2.5f);
        t.root->setRotation(-30);
        t.root->setOpacity(100);
        t.root->runAction(t.timeline);
        t.timeline->playFrom(0, false);
        t.timeline->setFrameEventCallback([](const TimelineEvent&) {});
        // Two frames more than the timeline's last frame, 12, so the tweens reach their final
        // values and the tree is as far from its starting state as it gets.
        frames(14);
        // Removal drops the parent's reference and, with cleanup, the running action's. These two
        // keep the tree and timeline alive until the pool has had its chance to take them.
        RefPtr<LayoutNode> keep(t.root);
        RefPtr<Timeline> keepTimeline(t.timeline);
        t.root->removeFromParent(true);
        LayoutPool::give(t.root, t.timeline);
    }

    test::TempDir dir;
};

}  // namespace

TEST_F(LayoutPoolTest, ATreeGivenBackDrawsFrameByFrameWhatANewTreeDraws) {
    Tree first = take("burst.csb");
    useUp(first);
    EXPECT_EQ(LayoutPool::kept("burst.csb"), 1u);

    Tree reused = take("burst.csb");
    EXPECT_EQ(reused.root, first.root) << "the tree given back is handed out again";
    EXPECT_EQ(reused.timeline, first.timeline);
    EXPECT_EQ(LayoutPool::kept("burst.csb"), 0u);
    Tree fresh = take("burst.csb");
    EXPECT_NE(fresh.root, first.root) << "an empty pool builds anew";
    // Both rounds below remove the trees from the scene and the second one adds them again, so
    // something other than the scene must own them.
    const RefPtr<LayoutNode> held[] = {RefPtr<LayoutNode>(reused.root), RefPtr<LayoutNode>(fresh.root)};
    const RefPtr<Timeline> heldTimelines[] = {RefPtr<Timeline>(reused.timeline),
                                              RefPtr<Timeline>(fresh.timeline)};

    // The root is back as the file has it.
    EXPECT_EQ(reused.root->position(), fresh.root->position());
    EXPECT_EQ(reused.root->scaleX(), fresh.root->scaleX());
    EXPECT_EQ(reused.root->rotation(), fresh.root->rotation());
    EXPECT_EQ(reused.root->opacity(), fresh.root->opacity());
    EXPECT_EQ(reused.root->name(), "Burst");

    // Starting at 4 enters the tweens midway, while "spark" is still hidden until frame 5, so
    // state left from the earlier round would show.
    for (int start : {0, 4}) {
        SCOPED_TRACE("played from frame " + std::to_string(start));
        for (Tree t : {reused, fresh}) {
            scene->addChild(t.root, 1);
            // Both roots get the same place, because the drawn text contains world transforms.
            t.root->setPosition(120, 80);
            t.root->runAction(t.timeline);
            t.timeline->playFrom(start, false);
        }
        // Compares before advancing, so the starting frame counts too: 13 comparisons from frame 0
        // and 9 from frame 4.
        for (int frame = 0; frame <= 12 - start; ++frame) {
            ASSERT_EQ(drawn(reused.root), drawn(fresh.root)) << "frame " << frame;
            frames(1);
        }
        for (Tree t : {reused, fresh}) t.root->removeFromParent(true);
    }
}

TEST_F(LayoutPoolTest, FilesWhereReuseIsNotSureAreBuiltAnewEveryTime) {
    struct Case {
        const char* what;
        std::string text;
    };
    // After a full play "spark" is left visible, and with its first key at frame 2 no key at frame
    // 0 hides it again.
    const std::string late =
        replaced(kBurst, R"({"frame": 0, "value": false})", R"({"frame": 2, "value": false})");
    // The event track's opening is replaced by a picture track followed by that same opening,
    // which inserts a track and keeps the rest.
    const std::string picture = replaced(
        kBurst, R"({"node": "", "property": "event")",
        R"({"node": "piece", "property": "picture", "keys": [{"frame": 0, "value": "pictures/star.png"}]},
                    {"node": "", "property": "event")");
    const std::string kinds =
        replaced(kBurst, R"("type": "Node", "name": "group")", R"("type": "Panel", "name": "group")");
    const std::vector<Case> cases = {
        {"a track whose first key comes after frame 0", late},
        {"a picture track (a picture sets the sprite's size)", picture},
        {"a node that is not a plain node or a sprite", kinds},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        // Each case has its own file name, so none meets a layout or a kept tree of another.
        const std::string file = "odd" + std::to_string(i) + ".csb";
        dir.write(file, cases[i].text);
        EXPECT_FALSE(LayoutPool::reuses(file));
        Tree first = take(file);
        ASSERT_NE(first.root, nullptr);
        RefPtr<LayoutNode> held(first.root);  // an address is not reused for the next tree
        useUp(first);
        EXPECT_EQ(LayoutPool::kept(file), 0u);
        EXPECT_NE(take(file).root, first.root);
    }
    // The unchanged file is the counterpart: the refusals above come from the one edit made in
    // each case.
    EXPECT_TRUE(LayoutPool::reuses("burst.csb"));
}

TEST_F(LayoutPoolTest, TreesThePoolCannotVouchForAreLetGo) {
    // Still in a parent: refused with a line, and left working.
    Tree inUse = take("burst.csb");
    scene->addChild(inUse.root);
    inUse.root->runAction(inUse.timeline);
    inUse.timeline->playFrom(0, false);
    {
        LogCapture logs;
        LayoutPool::give(inUse.root, inUse.timeline);
        EXPECT_TRUE(logs.contains("\"burst.csb\" given back while still in a parent"));
    }
    // Six of twelve frames, so a timeline left alone by the refused give must still be playing.
    frames(6);
    EXPECT_TRUE(inUse.timeline->isPlaying());
    EXPECT_EQ(LayoutPool::kept("burst.csb"), 0u);

    // A child added by the taker.
    Tree grown = take("burst.csb");
    // The extra child is not in the file, so handing this tree out again would draw something a
    // new tree does not have.
    grown.root->addChild(Node::create());
    LayoutPool::give(grown.root, grown.timeline);
    EXPECT_EQ(LayoutPool::kept("burst.csb"), 0u);

    // A tree of the file as it was before it was read anew.
    Tree old = take("burst.csb");
    RefPtr<LayoutNode> heldOld(old.root);
    dir.write("burst.csb", replaced(kBurst, "\"scale\": 0.5", "\"scale\": 0.7"));
    // Without this the next take could still build from the layout already read, and the rewritten
    // file would not matter.
    Layout::clearCache();
    Tree renewed = take("burst.csb");
    LayoutPool::give(old.root, old.timeline);
    EXPECT_EQ(LayoutPool::kept("burst.csb"), 0u);
    // The timeline has not been played, so this is the scale from the file's node; the track's key
    // at frame 0 would make it 0.2.
    EXPECT_EQ(Layout::findChild(renewed.root, "flash")->scale(), 0.7f);

    // No more than a board's worth per file.
    std::vector<RefPtr<LayoutNode>> trees;
    std::vector<RefPtr<Timeline>> timelines;
    // The `<=` takes one tree more than the limit. All are taken before the first is given back,
    // otherwise the same tree would come round again and the limit would never be reached.
    for (size_t i = 0; i <= LayoutPool::kMostPerFile; ++i) {
        Tree t = take("burst.csb");
        trees.emplace_back(t.root);
        timelines.emplace_back(t.timeline);
    }
    for (size_t i = 0; i < trees.size(); ++i) LayoutPool::give(trees[i].get(), timelines[i].get());
    EXPECT_EQ(LayoutPool::kept("burst.csb"), LayoutPool::kMostPerFile);

    // Switched off: nothing is kept and every take builds anew.
    LayoutPool::setEnabled(false);
    EXPECT_EQ(LayoutPool::kept("burst.csb"), 0u);
    Tree a = take("burst.csb");
    // Keeps the address occupied, so the different pointer below proves a new tree and not a new
    // one built in the old one's place.
    RefPtr<LayoutNode> heldA(a.root);
    LayoutPool::give(a.root, a.timeline);
    EXPECT_EQ(LayoutPool::kept("burst.csb"), 0u);
    EXPECT_NE(take("burst.csb").root, a.root);
}

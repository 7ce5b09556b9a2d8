/*
 * Checks that layout files become node trees with the stated values, and that bad input ends in a
 * logged default or a null result rather than a crash. The usual path is file name to
 * Layout::load, then lookups by node name on the returned tree; for animation, a Timeline made
 * from the same file is run on a node and stepped with frames(). Tests that need their own files
 * write them to a TempDir and put it at the front of the search paths before loading. Parsed
 * files, the particle factory, the reload switch and the director's canvas outlive a single call,
 * so tests use fresh file names, clear the cache or put the setting back. LogCapture has to exist
 * before the call whose messages are examined.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/ui/AtlasLabel.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/Timeline.h"
#include "support/SmallStack.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

// Keeps the order of children(), so comparing the result with a list checks the order and the
// number of children as well as their names.
std::vector<std::string> childNames(Node* node) {
    std::vector<std::string> names;
    for (const auto& c : node->children()) names.push_back(c->name());
    return names;
}

}  // namespace

class LayoutTest : public uitest::UiTest {};

TEST_F(LayoutTest, EveryNodeKindIsBuiltWithItsCommonAndOwnKeys) {
    LogCapture logs;
    LayoutNode* root = Layout::load("every_kind.csb");
    ASSERT_NE(root, nullptr);
    // The streamed front() is evaluated only when the expectation fails, which means there is at
    // least one line, so it is not called on an empty list.
    EXPECT_TRUE(logs.lines().empty()) << logs.lines().front();
    EXPECT_EQ(root->file(), "every_kind.csb");
    EXPECT_EQ(root->name(), "Scene");
    EXPECT_EQ(root->contentSize(), Size(720, 1280));

    // Drawing order: z first (the colour layer at -1, the plain node at 5 last), then file order.
    EXPECT_EQ(childNames(root), (std::vector<std::string>{
                                    "ColorLayer_dim", "Sprite_star", "Sprite_stretched", "Button_1",
                                    "AtlasLabel_time", "LoadingBar_progress", "ScrollView_map", "Image_icon",
                                    "Text_note", "Particle_spark", "Panel_plain", "Node_plain"}));
    // Maps node names to the kind each must report. The static_casts further down rely on these
    // kinds, since a static_cast does not check the type itself.
    const std::vector<std::pair<std::string, std::string>> kinds = {
        {"Node_plain", "Node"},
        {"Sprite_star", "Sprite"},
        {"ColorLayer_dim", "ColorLayer"},
        {"Button_1", "Button"},
        {"AtlasLabel_time", "AtlasLabel"},
        {"LoadingBar_progress", "LoadingBar"},
        {"ScrollView_map", "ScrollView"},
        {"Image_icon", "ImageView"},
        {"Text_note", "TextLabel"},
        {"Particle_spark", "ParticleSystem"},
        {"Panel_plain", "Panel"},
    };
    for (const auto& [name, kind] : kinds) {
        Node* n = root->childByName(name);
        // A missing name ends the test here, because the code below dereferences these nodes
        // without a further null check.
        ASSERT_NE(n, nullptr) << name;
        EXPECT_STREQ(n->kindName(), kind.c_str()) << name;
    }

    // The two numbers in each pair differ (10 and 20, 0.25 and 0.75, 30 and 40, 2 and 3), so a
    // loader that swapped x and y would fail.
    Node* plain = root->childByName("Node_plain");
    EXPECT_EQ(plain->tag(), 7);
    EXPECT_EQ(plain->position(), Vec2(10, 20));
    EXPECT_EQ(plain->anchorPoint(), Vec2(0.25f, 0.75f));
    EXPECT_EQ(plain->contentSize(), Size(30, 40));
    EXPECT_EQ(plain->scaleX(), 2.0f);
    EXPECT_EQ(plain->scaleY(), 3.0f);
    EXPECT_EQ(plain->rotation(), 45.0f);
    EXPECT_EQ(plain->opacity(), 128);
    EXPECT_FALSE(plain->isVisible());
    EXPECT_EQ(plain->localZOrder(), 5);
    EXPECT_EQ(plain->color(), (Color3{10, 20, 30}));

    auto* star = static_cast<Sprite*>(root->childByName("Sprite_star"));
    EXPECT_EQ(star->picture(), "pictures/star.png");
    EXPECT_EQ(star->contentSize(), Size(40, 40));  // from the picture
    EXPECT_EQ(star->anchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_TRUE(star->isFlippedX());
    EXPECT_EQ(star->position(), Vec2(100, 200));
    EXPECT_EQ(star->tag(), -1);
    auto* stretched = static_cast<Sprite*>(root->childByName("Sprite_stretched"));
    // contentSize is the size before scaling: it stays 80 x 20 although both scales are 0.5.
    EXPECT_EQ(stretched->contentSize(), Size(80, 20));
    EXPECT_EQ(stretched->scaleX(), 0.5f);
    EXPECT_EQ(stretched->scaleY(), 0.5f);

    auto* dim = static_cast<ColorLayer*>(root->childByName("ColorLayer_dim"));
    // The colour and opacity are the layer's fill; the node itself stays untinted for its children.
    EXPECT_EQ(dim->fillColor(), (Color4{0, 0, 0, 200}));
    EXPECT_EQ(dim->opacity(), 255);
    EXPECT_EQ(dim->color(), (Color3{255, 255, 255}));
    EXPECT_EQ(dim->contentSize(), Size(720, 1280));

    auto* button = static_cast<Button*>(root->childByName("Button_1"));
    EXPECT_EQ(button->normalPicture(), "pictures/btn_normal.png");
    EXPECT_EQ(button->pressedPicture(), "pictures/btn_pressed.png");
    EXPECT_EQ(button->disabledPicture(), "pictures/btn_disabled.png");
    // Bright and enabled are two separate states of a button, so both are read back.
    EXPECT_FALSE(button->isBright());
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(button->contentSize(), Size(100, 40));
    EXPECT_EQ(button->tag(), 3);

    auto* label = static_cast<AtlasLabel*>(root->childByName("AtlasLabel_time"));
    EXPECT_EQ(label->text(), "05/00");
    EXPECT_EQ(label->atlas(), "pictures/digits.png");
    // In ASCII '/' comes directly before '0', so an atlas starting there holds the slash and the
    // ten digits in one unbroken run.
    EXPECT_EQ(label->firstChar(), '/');
    EXPECT_EQ(label->cellCount(), 12);  // 120 x 60 in cells of 20 x 30
    // Five characters in cells 20 wide and 30 high: 5 x 20 = 100 by 30.
    EXPECT_EQ(label->contentSize(), Size(100, 30));

    auto* bar = static_cast<LoadingBar*>(root->childByName("LoadingBar_progress"));
    EXPECT_EQ(bar->percent(), 35.0f);
    EXPECT_TRUE(bar->fillsFromRight());
    EXPECT_EQ(bar->contentSize(), Size(200, 20));

    auto* scroll = static_cast<ScrollView*>(root->childByName("ScrollView_map"));
    EXPECT_EQ(scroll->contentSize(), Size(720, 1000));
    EXPECT_EQ(scroll->innerSize(), Size(720, 3000));
    // Inside the range the sizes allow: a view 1000 high on a container 3000 high scrolls from
    // 1000 - 3000 = -2000 up to 0.
    EXPECT_EQ(scroll->offset(), Vec2(0, -1500));
    EXPECT_FALSE(scroll->isBounceEnabled());
    EXPECT_FALSE(scroll->isInertiaEnabled());
    EXPECT_TRUE(scroll->isClipping());
    EXPECT_EQ(scroll->direction(), ScrollView::Direction::Vertical);
    // Its children live in the inner container.
    auto* panel = static_cast<Panel*>(scroll->innerContainer()->childByName("Panel_bg_map"));
    // Looked up in innerContainer(), not in the scroll view itself, and checked before the reads
    // below dereference it.
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->backgroundPicture(), "pictures/panel_bg.png");
    EXPECT_TRUE(panel->hasBackgroundColor());
    EXPECT_EQ(panel->backgroundColor(), (Color4{1, 2, 3, 4}));
    EXPECT_TRUE(panel->isClipping());
    EXPECT_EQ(panel->contentSize(), Size(720, 3000));
    auto* plainPanel = static_cast<Panel*>(root->childByName("Panel_plain"));
    EXPECT_FALSE(plainPanel->hasBackgroundColor());
    EXPECT_FALSE(plainPanel->isClipping());

    auto* image = static_cast<ImageView*>(root->childByName("Image_icon"));
    EXPECT_EQ(image->picture(), "pictures/icon_a.png");
    EXPECT_EQ(image->contentSize(), Size(64, 64));
    // Changing the picture also changes the size: the node goes from 64 x 64 to 32 x 48 without a
    // separate call.
    EXPECT_TRUE(image->setPicture("pictures/icon_b.png"));
    EXPECT_EQ(image->contentSize(), Size(32, 48));

    auto* text = static_cast<TextLabel*>(root->childByName("Text_note"));
    EXPECT_EQ(text->text(), "Hello there");
    EXPECT_EQ(text->fontSize(), 28.0f);
    EXPECT_EQ(root->childByName("Particle_spark")->position(), Vec2(5, 6));
}

// Uses one file embedded twice in the same panel, so that values taken from the embedded root,
// overrides by the outer node and the independence of the two copies can be seen side by side.
TEST_F(LayoutTest, AnEmbeddedLayoutHoldsTheOtherFilesNodesUnderTheOuterNodesKeys) {
    LayoutNode* root = Layout::load("every_kind.csb");
    ASSERT_NE(root, nullptr);
    Node* panel = Layout::child(root, "ScrollView_map", "Panel_bg_map");
    ASSERT_NE(panel, nullptr);
    // dynamic_cast gives null for a node of another type, so the two assertions below check both
    // that the nodes exist and that they are layouts.
    auto* first = dynamic_cast<LayoutNode*>(panel->childByName("ProjectNode_Lv_1"));
    auto* second = dynamic_cast<LayoutNode*>(panel->childByName("ProjectNode_Lv_2"));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->file(), "embedded_item.csb");
    // The outer node's keys win; what it does not state comes from the embedded root.
    EXPECT_EQ(first->position(), Vec2(200, 150));
    EXPECT_EQ(first->contentSize(), Size(120, 140));
    EXPECT_EQ(second->scaleX(), 1.5f);
    // Both copies have the three children of the embedded file in the same order. The second also
    // has Node_extra, which comes after them.
    EXPECT_EQ(childNames(first), (std::vector<std::string>{"Button_0", "AtlasLabel_Lv", "Node_layer_stars"}));
    EXPECT_EQ(childNames(second),
              (std::vector<std::string>{"Button_0", "AtlasLabel_Lv", "Node_layer_stars", "Node_extra"}));
    // Two instances are separate trees.
    EXPECT_NE(first->childByName("Button_0"), second->childByName("Button_0"));

    // The embedded file's own timeline is reachable from the node and drives only that item.
    scene->addChild(root);
    // createFor takes the file from the node it is given: second was built from embedded_item.csb,
    // so that file's timeline is made and not the one of every_kind.csb.
    RefPtr<Timeline> timeline = Timeline::createFor(second);
    ASSERT_TRUE(timeline);
    EXPECT_EQ(timeline->file(), "embedded_item.csb");
    second->runAction(timeline.get());
    ASSERT_TRUE(timeline->play("animation0", false));
    // Nine frames bring the rotation to 90 in the second copy. The node of the same name in the
    // first copy stays at 0, so tracks are matched beneath the node that runs the timeline, not
    // across the whole scene.
    frames(9);
    EXPECT_EQ(second->childByName("Node_layer_stars")->rotation(), 90.0f);
    EXPECT_EQ(first->childByName("Node_layer_stars")->rotation(), 0.0f);
    // Created this late so that it holds only what the refused createFor below logs.
    LogCapture logs;
    EXPECT_EQ(Timeline::createFor(panel), nullptr);
    EXPECT_TRUE(logs.contains("timeline: node \"Panel_bg_map\" is not a layout"));
}

// Here no Timeline is created by the test: the autoPlay key on the embedding node has to start the
// animation by itself once the tree is in the scene.
TEST_F(LayoutTest, AnEmbeddedLayoutCanStartItsOwnAnimationOnLoad) {
    test::TempDir dir;
    dir.write(
        "auto.csb",
        R"({"root": {"children": [{"type": "Layout", "name": "ProjectNode_a", "file": "embedded_item.csb",
                   "autoPlay": {"animation": "animation0", "loop": false}}]}})");
    // Only auto.csb is in the temporary directory. The embedded_item.csb it names is still found
    // through the other search paths, so the directory is added to them and does not replace them.
    Files::instance().addSearchPathFront(dir.path());
    LayoutNode* root = loadIntoScene("auto.csb");
    ASSERT_NE(root, nullptr);
    Node* stars = Layout::child(root, "ProjectNode_a", "Node_layer_stars");
    ASSERT_NE(stars, nullptr);
    // Well past the nine frames after which the test above already reads 90 degrees. With loop set
    // to false the final value must hold.
    frames(20);
    EXPECT_EQ(stars->rotation(), 90.0f);
}

TEST_F(LayoutTest, ParticleNodesAreMadeByTheRegisteredFactory) {
    std::string asked;
    // The factory receives the resolved path rather than the text in the file, and may return a
    // node of another kind. The layout still applies its common keys, which is why the Sprite
    // returned here ends up at (5, 6).
    Layout::setParticleFactory([&](const std::string& path) -> Node* {
        asked = path;
        Node* n = Sprite::create("pictures/star.png");
        return n;
    });
    LayoutNode* root = Layout::load("every_kind.csb");
    // Reset before the first ASSERT, which would return from the test early. The lambda refers to
    // the local variable asked, so it must not stay registered after this function ends.
    Layout::setParticleFactory({});
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(asked, fixtures() + "pictures/spark.plist");
    Node* particle = root->childByName("Particle_spark");
    ASSERT_NE(particle, nullptr);
    EXPECT_STREQ(particle->kindName(), "Sprite");
    EXPECT_EQ(particle->position(), Vec2(5, 6));
}

TEST_F(LayoutTest, LookupsFindDirectChildrenAndNamedChildrenOfNamedParentsAndLogWhatIsMissing) {
    LayoutNode* root = Layout::load("every_kind.csb");
    ASSERT_NE(root, nullptr);
    // Starts after loading, so the check for no lines below concerns the lookups alone.
    LogCapture logs;
    EXPECT_NE(Layout::child<Button>(root, "Button_1"), nullptr);
    EXPECT_NE(Layout::child<Panel>(root, "ScrollView_map", "Panel_bg_map"),
              nullptr);  // through the inner container
    Node* panel = Layout::child(root, "ScrollView_map", "Panel_bg_map");
    Node* item = Layout::child(panel, "ProjectNode_Lv_2");
    EXPECT_NE(Layout::child<AtlasLabel>(item, "AtlasLabel_Lv"), nullptr);
    // The form with two names first finds the parent by name and then the child in it. The child
    // need not be a direct child of the node passed in.
    EXPECT_NE(Layout::child(item, "Node_layer_stars", "Sprite_StarOn_2"), nullptr);
    EXPECT_TRUE(logs.lines().empty());

    // The lookup is stored as a function so that it runs inside the loop, after the log was
    // cleared. Calling it while filling the table would mix all the messages together.
    struct Miss {
        const char* what;
        std::function<Node*()> look;
        std::string line;
    };
    // Covers the ways a lookup can fail. A message names the layout that holds the parent: a miss
    // under item reports embedded_item.csb and not the outer file. A missing parent gives one line
    // about the parent and none about the child.
    const std::vector<Miss> misses = {
        {"missing child", [&] { return Layout::child(root, "Button_9"); },
         "layout \"every_kind.csb\": no node \"Button_9\" in \"Scene\""},
        {"missing inside an embedded layout", [&] { return Layout::child(item, "Button_7"); },
         "layout \"embedded_item.csb\": no node \"Button_7\" in \"ProjectNode_Lv_2\""},
        {"missing parent", [&] { return Layout::child(root, "Node_none", "Button_0"); },
         "layout \"every_kind.csb\": no node \"Node_none\" in \"Scene\""},
        {"wrong kind", [&] { return Layout::child<Sprite>(root, "Button_1"); },
         "layout \"every_kind.csb\": node \"Button_1\" in \"Scene\" is a Button, not the kind asked for"},
        {"no parent", [&] { return Layout::child(nullptr, "Button_1"); },
         "layout lookup: no parent node to find \"Button_1\" in"},
    };
    for (const auto& m : misses) {
        SCOPED_TRACE(m.what);
        logs.clear();
        EXPECT_EQ(m.look(), nullptr);
        // Exactly one line per failed lookup, asserted so that the index below is valid.
        ASSERT_EQ(logs.lines().size(), 1u);
        EXPECT_EQ(logs.lines()[0], m.line);
    }
    logs.clear();
    // findChild is the quiet form: it returns null like child() but logs nothing, for callers that
    // expect a node may be absent.
    EXPECT_EQ(Layout::findChild(root, "Button_9"), nullptr);
    EXPECT_TRUE(logs.lines().empty());
}

// A missing top-level file gives null, while a missing part inside a good file costs only that
// part: the node is still created, without its picture or children, and its siblings are built as
// usual.
TEST_F(LayoutTest, MissingFilesAndPicturesAreLoggedWithTheirLayoutAndNode) {
    LogCapture logs;
    EXPECT_EQ(Layout::load("no_such.csb"), nullptr);
    EXPECT_EQ(logs.lines(), (std::vector<std::string>{"layout not found: \"no_such.csb\""}));
    EXPECT_EQ(Timeline::create("no_such.csb"), nullptr);

    logs.clear();
    LayoutNode* root = Layout::load("missing_bits.csb");
    ASSERT_NE(root, nullptr);
    // Comparing the whole list also fixes the order of the messages and rules out extra ones.
    EXPECT_EQ(logs.lines(),
              (std::vector<std::string>{"layout \"missing_bits.csb\": node \"Sprite_gone\": picture "
                                        "\"pictures/no_such_picture.png\" not found",
                                        "layout \"missing_bits.csb\": node \"ProjectNode_gone\": embedded "
                                        "layout \"no_such_layout.csb\" not "
                                        "found"}));
    auto* sprite = dynamic_cast<Sprite*>(root->childByName("Sprite_gone"));
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->picturePath().empty());
    auto* gone = dynamic_cast<LayoutNode*>(root->childByName("ProjectNode_gone"));
    ASSERT_NE(gone, nullptr);
    EXPECT_EQ(gone->childCount(), 0u);
    EXPECT_NE(root->childByName("Button_ok"), nullptr);

    logs.clear();
    // The file embeds itself. The loader must notice this and stop, or it would recurse without
    // end; the embedding node remains, with no children.
    LayoutNode* loop = Layout::load("self_embed.csb");
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(logs.lines(),
              (std::vector<std::string>{"layout \"self_embed.csb\": node \"ProjectNode_self\": "
                                        "embedded layout \"self_embed.csb\" contains itself (left "
                                        "empty)"}));
    ASSERT_NE(loop->childByName("ProjectNode_self"), nullptr);
    EXPECT_EQ(loop->childByName("ProjectNode_self")->childCount(), 0u);
}

// Two kinds of fault are told apart. If the text is not valid JSON or has no root object, both
// Layout::load and Timeline::create give null; a wrong value deeper inside is logged and the rest
// of the file is kept.
TEST_F(LayoutTest, MalformedFilesGiveNullOrLoggedDefaultsNeverACrash) {
    // loads says whether a tree is expected despite the fault, and logged is a part of a message
    // that must appear.
    struct Case {
        const char* text;
        bool loads;
        const char* logged;
    };
    // Builds 70 nodes nested in one another around an empty one. Each level opens an object and an
    // array and is closed by "]}", so the text is valid JSON and only the limit on node depth is
    // hit.
    std::string deep = R"({"root": )";
    for (int i = 0; i < 70; ++i) deep += R"({"children": [)";
    deep += "{}";
    for (int i = 0; i < 70; ++i) deep += "]}";
    deep += "}";
    const std::vector<Case> cases = {
        {"", false, "not valid JSON at line 1"},
        {"{", false, "not valid JSON"},
        {"{\n\"root\": {\n\"name\": \"x\",\n}}", false, "not valid JSON at line 4"},
        {"\xff\xfe\x00garbage", false, "not valid JSON"},
        {"[]", false, "the file must hold one JSON object"},
        {R"({"root": 5})", false, "no \"root\" node object"},
        {R"({"timeline": {}})", false, "no \"root\" node object"},
        {R"({"root": {"name": "x"}} trailing)", false, "not valid JSON"},
        {R"({"root": {"children": 3}})", true, "\"children\" must be an array of nodes"},
        {R"({"root": {"children": [7]}})", true, "a child that is not an object"},
        {R"({"root": {"position": [1]}})", true, "\"position\" must be an array of two numbers"},
        {R"({"root": {"scale": "big"}})", true, "\"scale\" must be a number or an array"},
        {R"({"root": {"opacity": 300}})", true, "\"opacity\" must be a number from 0 to 255"},
        {R"({"root": {"size": [-1, 5]}})", true, "\"size\" must not be negative"},
        {R"({"root": {"children": [{"type": "Warp", "name": "w"}]}})", true,
         "node \"w\": unknown type \"Warp\""},
        {R"({"root": {"children": [{"type": "Sprite", "picture": 5}]}})", true, "\"picture\" must be a text"},
        {R"({"root": {"children": [{"type": "Sprite", "pictrue": "a.png"}]}})", true,
         "unknown key \"pictrue\""},
        {R"({"root": {"children": [{"type": "AtlasLabel", "atlas": "pictures/digits.png"}]}})", true,
         "\"cellWidth\" and \"cellHeight\" must be above 0"},
        {R"({"root": {"children": [{"type": "Layout"}]}})", true, "embedded layout without \"file\""},
        {R"({"root": {}, "timeline": []})", true, "\"timeline\" must be an object"},
        {R"({"root": {}, "timeline": {"tracks": [{"node": "a", "property": "spin", "keys": []}]}})", true,
         "unknown \"property\" \"spin\""},
        {R"({"root": {}, "timeline": {"tracks": [{"node": "a", "property": "position"}]}})", true,
         "without a \"keys\" array"},
        {R"({"root": {}, "timeline": {"tracks": [{"node": "a", "property": "opacity",
             "keys": [{"frame": -3, "value": 5}]}]}})",
         true, "without a whole \"frame\" of 0 or more"},
        {R"({"root": {}, "timeline": {"tracks": [{"node": "a", "property": "position",
             "keys": [{"frame": 3, "value": "left"}]}]}})",
         true, "\"value\" must be an array [x, y]"},
        {R"({"root": {}, "timeline": {"tracks": [{"node": "a", "property": "rotation",
             "keys": [{"frame": 3, "value": 1, "ease": "wobble"}]}]}})",
         true, "unknown \"ease\" \"wobble\""},
        {R"({"root": {}, "timeline": {"animations": [{"name": "a", "start": 5, "end": 2}]}})", true,
         "animation \"a\" needs whole \"start\" and \"end\""},
        {R"({"root": {}, "timeline": {"lastFrame": 2, "animations": [{"name": "a", "start": 0, "end": 9}]}})",
         true, "\"lastFrame\" 2 is before frame 9"},
        {deep.c_str(), true, "nodes nested too deep"},
    };
    test::TempDir dir;
    Files::instance().addSearchPathFront(dir.path());
    int n = 0;
    for (const auto& c : cases) {
        // A new name for each case, because results are cached by file and a reused name could
        // return those of an earlier case.
        const std::string file = "bad_" + std::to_string(n++) + ".csb";
        SCOPED_TRACE(file + ": " + c.text);
        dir.write(file, c.text);
        LogCapture logs;
        LayoutNode* root = Layout::load(file);
        EXPECT_EQ(root != nullptr, c.loads);
        ASSERT_FALSE(logs.lines().empty());
        // A refused file is reported with a single line. A file that loads may log several, so
        // only the expected one is looked for.
        if (!c.loads) {
            EXPECT_EQ(logs.lines().size(), 1u);
        }
        EXPECT_TRUE(logs.contains(c.logged)) << logs.lines().front();
        // Every message must name the file it is about, or a fault could not be traced to its
        // layout.
        for (const auto& line : logs.lines())
            EXPECT_NE(line.find("\"" + file + "\""), std::string::npos) << line;
        RefPtr<Timeline> timeline = Timeline::create(file);
        // A file without a "timeline" section still gives a Timeline object; null is expected only
        // where the layout itself is refused.
        EXPECT_EQ(timeline != nullptr, c.loads);
        if (timeline) {
            // Whatever survived can be run and played.
            Node* holder = Node::create();
            if (root) holder->addChild(root);
            scene->addChild(holder);
            holder->runAction(timeline.get());
            timeline->playFrom(0, true);
            frames(3);
            holder->removeFromParent();
        }
    }
}

// Damages a good file in two ways at every seventh byte: cut off before that byte, and with that
// byte altered. The first cut, at 0, is an empty file. Whether a given copy loads is left open; it
// must not crash, and a refusal must be logged.
TEST_F(LayoutTest, CutAndCorruptedCopiesOfAGoodFileNeverCrashTheLoader) {
    const auto good = Files::readPath(fixtures() + "timeline_basic.csb");
    ASSERT_TRUE(good);
    test::TempDir dir;
    Files::instance().addSearchPathFront(dir.path());
    LogCapture logs;
    int loaded = 0, refused = 0;
    for (std::size_t i = 0; i < good->size(); i += 7) {
        std::string cut = good->substr(0, i);
        std::string flipped = *good;
        // XOR with a value other than zero always changes the byte. The operands are promoted to
        // int, hence the cast back to char.
        flipped[i] = static_cast<char>(flipped[i] ^ 0x5a);
        for (const std::string& text : {cut, flipped}) {
            const std::string file = "mutant.csb";
            dir.write(file, text);
            // The same file name is rewritten for each copy, so without this the cache could
            // answer with the result for an earlier one.
            Layout::clearCache();
            logs.clear();
            LayoutNode* root = Layout::load(file);
            RefPtr<Timeline> timeline = Timeline::create(file);
            if (root) {
                ++loaded;
                scene->addChild(root);
                // Checked separately from root, so a tree without a timeline is still added to the
                // scene and removed again.
                if (timeline) {
                    root->runAction(timeline.get());
                    timeline->playFrom(0, true);
                    timeline->setFrameEventCallback([](const TimelineEvent&) {});
                    frames(2);
                }
                root->removeFromParent();
            } else {
                ++refused;
                EXPECT_FALSE(logs.lines().empty());
            }
        }
    }
    // Both results must occur at least once; otherwise one branch of the loop would have gone
    // untested unnoticed.
    EXPECT_GT(refused, 0);
    EXPECT_GT(loaded, 0);
}

// Runs the loader on a thread with little stack, where recursion that follows the depth of the
// input would overflow. The limits on depth must therefore take effect before the stack runs out.
TEST_F(LayoutTest, DeeplyNestedFilesAreRefusedWithoutExhaustingASmallStack) {
    test::TempDir dir;
    Files::instance().addSearchPathFront(dir.path());
    // 40 KB and 400 KB of nested arrays, and nodes nested far past the node limit.
    std::string deepNodes = R"({"root": )";
    // Each level takes 14 characters to open and 2 to close, so 20000 levels make about 320 KB of
    // valid JSON.
    for (int i = 0; i < 20000; ++i) deepNodes += R"({"children": [)";
    for (int i = 0; i < 20000; ++i) deepNodes += "]}";
    deepNodes += "}";
    struct Case {
        std::string name, text;
        bool loads;  // an unknown key is skipped; a root that is no object is refused
    };
    const std::vector<Case> files = {
        {"nested_40k.csb", "{\"root\": {\"x\": " + test::nestedArrays(20000) + "}}", true},
        {"nested_400k.csb", test::nestedArrays(200000), false},
        {"nested_nodes.csb", deepNodes, true},
    };
    for (const Case& file : files) {
        SCOPED_TRACE(file.name);
        dir.write(file.name, file.text);
        LogCapture logs;  // the sink is process-wide, so the thread's lines land here
        bool loaded = false;
        const std::string& name = file.name;
        // The lambda writes loaded through a reference, so the result is read only after the call
        // has returned. The assertion covers the run itself, the next line what the loader
        // answered.
        ASSERT_TRUE(test::runOnSmallStack([&] { loaded = Layout::load(name) != nullptr; }));
        EXPECT_EQ(loaded, file.loads);
        EXPECT_FALSE(logs.lines().empty());
    }
}

// A failed parse has to be remembered like a good one. The layout that embeds the broken file
// twice still loads, and adds no message of its own.
TEST_F(LayoutTest, ABrokenFileIsReportedOnceHoweverOftenItIsAskedFor) {
    test::TempDir dir;
    Files::instance().addSearchPathFront(dir.path());
    dir.write("broken.csb", "{\"root\": ");
    dir.write("uses_broken.csb", R"({"root": {"children": [
        {"type": "Layout", "name": "a", "file": "broken.csb"},
        {"type": "Layout", "name": "b", "file": "broken.csb"}]}})");
    LogCapture logs;
    // Each round asks for the broken file four times: as a layout, as a timeline and through two
    // embedding nodes. That makes 34 x 4 = 136 requests for one logged line.
    for (int i = 0; i < 34; ++i) {
        EXPECT_EQ(Layout::load("broken.csb"), nullptr);
        EXPECT_EQ(Timeline::create("broken.csb"), nullptr);
        EXPECT_NE(Layout::load("uses_broken.csb"), nullptr);
    }
    EXPECT_EQ(logs.lines().size(), 1u);
    EXPECT_TRUE(logs.contains("layout \"broken.csb\": not valid JSON"));
}

TEST_F(LayoutTest, AFileChangedOnDiskIsReadAgain) {
    // Only while files are watched; the game reads each resource once.
    Files::instance().setReloadChangedFiles(true);
    // Switches watching off again when the scope ends, also when an ASSERT returns early. Files is
    // shared by the whole process, so the setting would otherwise carry over into later tests.
    struct Unwatch {
        ~Unwatch() { Files::instance().setReloadChangedFiles(false); }
    } unwatch;
    test::TempDir dir;
    Files::instance().addSearchPathFront(dir.path());
    dir.write("changing.csb", R"({"root": {"name": "A"}})");
    LayoutNode* first = Layout::load("changing.csb");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name(), "A");
    // The new text also has another length, so the change can be told by size even if both writes
    // get the same file time.
    dir.write("changing.csb", R"({"root": {"name": "Longer"}})");
    LayoutNode* second = Layout::load("changing.csb");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->name(), "Longer");
}

TEST_F(LayoutTest, PreloadingReadsThePicturesOfItsTreesThroughTheDirectorsCanvas) {
    uitest::RecordingCanvas canvas;
    director().setCanvas(&canvas);
    // The canvas is handed full paths, so the expected names are resolved in the same way before
    // comparing.
    const auto path = [](const char* name) { return Files::instance().fullPath(name); };
    struct Case {
        const char* file;
        std::set<std::string> pictures;
    };
    const std::vector<Case> cases = {
        // Node pictures, a button's three, an atlas, a bar, a panel, the
        // layouts embedded twice (read once) and the particle file's picture.
        {"every_kind.csb",
         {path("pictures/star.png"), path("pictures/btn_normal.png"), path("pictures/btn_pressed.png"),
          path("pictures/btn_disabled.png"), path("pictures/digits.png"), path("pictures/bar.png"),
          path("pictures/panel_bg.png"), path("pictures/icon_a.png")}},
        // A picture the timeline changes to, and those of the layout embedded in it.
        {"timeline_basic.csb",
         {path("pictures/star.png"), path("pictures/star_off.png"), path("pictures/btn_normal.png"),
          path("pictures/digits.png")}},
        {"no_such_layout.csb", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        canvas.preloaded.clear();
        LogCapture logs;
        const int asked = Layout::preloadPictures(c.file);
        // The set ignores order and repeats. The returned count is compared with the raw list
        // instead, so it must match the number of requests that reached the canvas, which is 0 for
        // the missing file.
        EXPECT_EQ(std::set<std::string>(canvas.preloaded.begin(), canvas.preloaded.end()), c.pictures);
        EXPECT_EQ(asked, static_cast<int>(canvas.preloaded.size()));
    }

    // Every picture a tree of the file then draws was read ahead.
    canvas.preloaded.clear();
    Layout::preloadPictures("every_kind.csb");
    // Copied before the tree is loaded, so that only pictures requested by preloadPictures count
    // as read ahead.
    const std::set<std::string> read(canvas.preloaded.begin(), canvas.preloaded.end());
    LayoutNode* root = loadIntoScene("every_kind.csb");
    ASSERT_TRUE(root);
    // The file hides this node, and hidden nodes are not drawn, so it is shown to include it in
    // the comparison.
    root->childByName("Node_plain")->setVisible(true);
    canvas.draw(root);
    // Without any drawn picture the loop below would pass without checking anything.
    ASSERT_FALSE(canvas.pictures().empty());
    for (const auto& call : canvas.pictures()) EXPECT_EQ(read.count(call.picture), 1u) << call.picture;
    // The canvas is a local variable, so the director must let go of it before this function ends.
    director().setCanvas(nullptr);
}

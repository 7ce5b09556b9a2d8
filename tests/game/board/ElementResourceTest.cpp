// The element layouts and effects the board loads: every colour id has its
// look with the animations the board plays, jewels show each colour, and
// every effect ends by itself.
#include <gtest/gtest.h>

#include "BoardFixture.h"
#include "Booster.h"
#include "ObjElementEffectExp.h"
#include "ObjToolsEffectExp.h"
#include "engine/core/Log.h"
#include "engine/core/Sprite.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Timeline.h"

namespace {

// Checks the shipped layouts against what the board code expects of them, mostly without playing a
// level. Some tests only load timelines and inspect animation names and lengths. Others put
// elements or effects on the scene and run frames, since pictures change and effects leave only as
// frames pass. The loops run over id ranges and the booster table, so a new id or booster needs
// its resources before these pass.
class ElementResourceTest : public test::BoardTest {};

TEST_F(ElementResourceTest, EveryColourIdHasItsAnimations) {
    for (int id = 0; id <= 50; ++id) {
        SCOPED_TRACE(id);
        engine::RefPtr<engine::Timeline> t(
            engine::Timeline::create("elements2/Node_Element_ID_" + std::to_string(id) + ".csb"));
        ASSERT_TRUE(t);
        // Jewels, ids 45 to 50, need animation5 to animation10 as well, one for each jewel colour;
        // other ids stop at animation4.
        const int last = id >= 45 ? 10 : 4;
        for (int n = 0; n <= last; ++n) EXPECT_TRUE(t->hasAnimation("animation" + std::to_string(n))) << n;
    }
    for (int add = 1; add <= 2; ++add) {
        EXPECT_NE(engine::Layout::load("elements2/Node_Element_ADD_ID_" + std::to_string(add) + ".csb"),
                  nullptr);
    }
}

TEST_F(ElementResourceTest, AnOverlayOfNoPictureLoadsNoLayout) {
    // Add-id 3 is no overlay of the game: the level's load named it with its file.
    engine::LogCapture log;
    ObjElement* element = ObjElement::create(ELEMENT_COLOR, 3);
    EXPECT_EQ(element->addIDNode, nullptr);
    // An empty log shows that no load was even tried, since a failed one would name its file.
    EXPECT_EQ(log.lines(), std::vector<std::string>{});
    EXPECT_NE(ObjElement::create(ELEMENT_COLOR, ADD_LOCK)->addIDNode, nullptr);
}

TEST_F(ElementResourceTest, AJewelShowsTheColourItWasChangedTo) {
    for (int id = 45; id <= 50; ++id) {
        ObjElement* jewel = ObjElement::create(id);
        ASSERT_NE(jewel->colorNode, nullptr);
        // The jewel has to be on the running scene for frames() to advance its timeline.
        scene()->addChild(jewel);
        auto* body = dynamic_cast<engine::Sprite*>(engine::Layout::findChild(jewel->colorNode, "body"));
        ASSERT_NE(body, nullptr);
        frames(1);
        EXPECT_EQ(body->picture(), "pictures/board/jewel_" + std::to_string(id - 44) + ".png");
        for (int shown = 45; shown <= 50; ++shown) {
            // A jewel's animation number is its id less 40 and its picture number its id less 44:
            // id 48 plays animation8 and shows jewel_4.png. Every jewel layout must hold all six
            // looks, because a change of colour keeps the layout and only switches the animation.
            jewel->colorTimeline->play("animation" + std::to_string(shown - 40), true);
            frames(1);
            EXPECT_EQ(body->picture(), "pictures/board/jewel_" + std::to_string(shown - 44) + ".png");
        }
    }
}

TEST_F(ElementResourceTest, EveryEffectEndsWithinTwoSeconds) {
    std::vector<std::string> files;
    for (int id = 1; id <= 50; ++id)
        files.push_back("elements_effect/Node_Effect_ID_" + std::to_string(id) + ".csb");
    for (int add = 1; add <= 2; ++add)
        files.push_back("elements_effect/Node_Effect_ADD_ID_" + std::to_string(add) + ".csb");
    files.push_back("elements_effect/Node_Effect_ID_17_IceOpear.csb");
    // Booster effect names come from layoutOf(), so this list follows the code that loads them.
    for (int kind = 0; kind <= 9; ++kind) files.push_back(ObjToolsEffectExp::layoutOf(kind));
    for (int tool = 10; tool <= 15; ++tool)
        files.push_back("elements_effect/Node_Effect_ID_" + std::to_string(tool) + "_Light.csb");
    for (const auto& file : files) {
        SCOPED_TRACE(file);
        engine::RefPtr<engine::Timeline> t(engine::Timeline::create(file));
        ASSERT_TRUE(t);
        EXPECT_GT(t->lastFrame(), 5);
        // 120 frames are the two seconds of the test's name; EffectNodesLeaveTheirParentAtTheEnd
        // relies on this limit when it waits.
        EXPECT_LE(t->lastFrame(), 120);
    }
}

TEST_F(ElementResourceTest, EachBoosterEffectShowsItsOwnBooster) {
    for (const Booster& b : BOOSTERS) {
        SCOPED_TRACE(b.words);
        // The booster table and layoutOf() each name the layout of an effect kind, and the two
        // must agree.
        EXPECT_STREQ(ObjToolsEffectExp::layoutOf(b.effectKind), b.effectLayout);
        engine::RefPtr<ObjToolsEffectExp> effect(ObjToolsEffectExp::create(b.effectKind));
        ASSERT_TRUE(effect);
        EXPECT_NE(engine::Layout::child(effect->effectNode, b.words), nullptr)
            << b.effectLayout << " has no node named after its booster";
    }
}

TEST_F(ElementResourceTest, EffectNodesLeaveTheirParentAtTheEnd) {
    engine::Node* parent = engine::Node::create();
    scene()->addChild(parent);
    for (int id = 1; id <= 50; ++id) parent->addChild(ObjElementEffectExp::create(id, 0));
    parent->addChild(ObjElementEffectExp::create(0, 1));
    parent->addChild(ObjElementEffectExp::create(0, 2));
    // With neither a colour id nor an add-id there is no animation whose end could remove the
    // node, yet it must leave too.
    parent->addChild(ObjElementEffectExp::create(0, 0));  // nothing to show
    int ended = 0;
    for (int kind = 0; kind <= 9; ++kind) {
        auto* effect = ObjToolsEffectExp::create(kind);
        // Each callback adds its kind plus 1, so a missed, repeated or wrongly numbered call would
        // normally change the sum.
        effect->setEndAniCallFunc([&ended](int a, int b) { ended += a + b; }, kind, 1);
        parent->addChild(effect);
    }
    frames(1);
    EXPECT_GT(parent->childCount(), 0u);
    frames(120);
    EXPECT_EQ(parent->childCount(), 0u);
    // The kinds 0 to 9 add up to 45, and the ten 1s bring it to 55.
    EXPECT_EQ(ended, 45 + 10);  // every end callback once, with its numbers
}

}  // namespace

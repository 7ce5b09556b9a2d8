/*
 * Checks the scene tree: draw order, lookup, transforms, cascading opacity and colour, object
 * lifetime, and what removal does to actions and timers. Each test builds a small tree by hand,
 * and those that need time to pass or nodes to enter hang it under the fixture's running `scene`
 * and step it with `frames(n)`. Lifetime is observed through a node subclass that writes its
 * enter, exit and deletion into a log shared by the test, so the expected vectors fix the order of
 * events as well as their presence.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Actions.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

/// A node that records its life cycle calls and its destruction.
class Probe : public Node {
public:
    // The probe comes back without an owner the caller has to release: unless a parent or a RefPtr
    // takes it, it is gone after the next frame. `log` must not be null for a probe that enters a
    // scene, since onEnter and onExit write through it unchecked.
    static Probe* create(std::vector<std::string>* log, const std::string& name) {
        auto* p = createObject<Probe>();
        p->log_ = log;
        p->setName(name);
        return p;
    }
    // The name is still readable here because the Node part is destroyed after this body has run.
    ~Probe() override {
        if (log_) log_->push_back(name() + ":deleted");
    }
    // The base class runs first, so a line in the log means the node has already finished
    // entering. onExit keeps the same order.
    void onEnter() override {
        Node::onEnter();
        log_->push_back(name() + ":enter");
    }
    void onExit() override {
        Node::onExit();
        log_->push_back(name() + ":exit");
    }

private:
    std::vector<std::string>* log_ = nullptr;
};

// Unnamed nodes are visited but left out of the result, so a test names just the nodes whose order
// it wants to compare.
std::vector<std::string> drawOrder(Node* root) {
    std::vector<std::string> names;
    root->forEachVisibleInDrawOrder([&](Node* n) {
        if (!n->name().empty()) names.push_back(n->name());
    });
    return names;
}

}  // namespace

class NodeTest : public test::EngineTest {
protected:
    // Outlives the probes, which log into it until the director is reset.
    std::vector<std::string> log;
};

TEST_F(NodeTest, ChildrenDrawInZOrderThenOrderOfAddition) {
    Node* root = Node::create();
    root->setName("root");
    // Children with a negative z come before their parent and the others after it. Here b and e
    // (-1) precede root, then d (0), then a and c (1), each pair in the order it was added.
    for (auto [name, z] :
         std::vector<std::pair<const char*, int>>{{"a", 1}, {"b", -1}, {"c", 1}, {"d", 0}, {"e", -1}}) {
        root->addChild(Node::create(), z, name);
    }
    EXPECT_EQ(drawOrder(root), (std::vector<std::string>{"b", "e", "root", "d", "a", "c"}));

    // Changing a z-order re-sorts; among equals the original order of addition holds.
    root->childByName("c")->setLocalZOrder(-1);
    // c now shares -1 with b and e and lands between them, because it was added third, after b and
    // before e. A sort that put the changed node last among its equals would give b, e, c.
    EXPECT_EQ(drawOrder(root), (std::vector<std::string>{"b", "c", "e", "root", "d", "a"}));
    root->childByName("a")->setVisible(false);
    EXPECT_EQ(drawOrder(root), (std::vector<std::string>{"b", "c", "e", "root", "d"}));
}

TEST_F(NodeTest, LookupByNameAndTagFindsDirectChildrenOnly) {
    Node* root = Node::create();
    Node* child = Node::create();
    root->addChild(child, 0, "child");
    child->addChild(Node::create(), 0, "grandchild");
    // An integer as third argument is a tag, where the calls above pass a name.
    root->addChild(Node::create(), 0, 7);
    EXPECT_EQ(root->childByName("child"), child);
    EXPECT_EQ(root->childByName("grandchild"), nullptr);
    EXPECT_NE(root->childByTag(7), nullptr);
    EXPECT_EQ(root->childByTag(8), nullptr);
}

TEST_F(NodeTest, WorldConversionFollowsAnchorScaleAndRotation) {
    Node* parent = Node::create();
    parent->setPosition(100, 200);
    parent->setScale(2);
    Node* child = Node::create();
    child->setContentSize({10, 20});
    child->setAnchorPoint({0.5f, 0.5f});
    child->setPosition(5, 5);
    child->setRotation(90);  // clockwise
    parent->addChild(child);
    scene->addChild(parent);

    // The child's centre sits at its position in the parent.
    Vec2 centre = child->toWorld({5, 10});
    // The anchor is the middle of the 10 by 20 child, so local (5, 10) falls on its position (5,
    // 5) in the parent. The parent doubles that and adds its own position: 100 + 2 * 5 = 110 and
    // 200 + 2 * 5 = 210.
    EXPECT_NEAR(centre.x, 110, 1e-3);
    EXPECT_NEAR(centre.y, 210, 1e-3);
    // Its local +x axis points down in the world after a clockwise quarter turn.
    Vec2 right = child->toWorld({10, 10});
    // Local (10, 10) lies 5 to the right of the centre. The clockwise quarter turn makes that 5
    // downwards, the parent's scale makes it 10, and y grows upwards, so 210 - 10 = 200.
    EXPECT_NEAR(right.x, 110, 1e-3);
    EXPECT_NEAR(right.y, 200, 1e-3);
    Vec2 back = child->toLocal(right);
    EXPECT_NEAR(back.x, 10, 1e-3);
    EXPECT_NEAR(back.y, 10, 1e-3);
    // Turned and doubled, the child covers 40 by 20 around (110, 210), which is x from 90 to 130
    // and y from 200 to 220. The probes lie just inside and just outside the right and top edges;
    // an unturned box would be 20 wide and miss x = 129.
    EXPECT_TRUE(child->hitTest({110, 205}));
    EXPECT_TRUE(child->hitTest({129, 219}));
    EXPECT_FALSE(child->hitTest({131, 205}));
    EXPECT_FALSE(child->hitTest({110, 221}));
}

TEST_F(NodeTest, TransformsAreThoseOfTranslationRotationScaleAndAnchorMultiplied) {
    struct Case {
        const char* what;
        Vec2 position, anchor;
        Size size;
        float scaleX, scaleY, rotation;
    };
    const Case cases[] = {
        {"nothing set", {0, 0}, {0, 0}, {0, 0}, 1, 1, 0},
        {"moved", {12.5f, -7.25f}, {0, 0}, {30, 40}, 1, 1, 0},
        {"anchored", {100, 200}, {0.5f, 0.25f}, {77, 33}, 1, 1, 0},
        {"scaled unevenly", {100, 200}, {0.5f, 0.5f}, {77, 33}, 1.7f, 0.3f, 0},
        {"flipped", {-40, 15}, {1, 0}, {64, 64}, -1, 1, 0},
        {"scaled to nothing", {5, 5}, {0.5f, 0.5f}, {10, 10}, 0, 0, 0},
        {"turned by minus zero", {9, 9}, {0.5f, 0.5f}, {10, 20}, 1, 1, -0.0f},
        {"turned", {100, 200}, {0.5f, 0.5f}, {77, 33}, 1, 1, 30},
        {"quarter turn", {5, 5}, {0.5f, 0.5f}, {10, 20}, 2, 2, 90},
        {"half turn back", {5, 5}, {0.2f, 0.9f}, {10, 20}, 1, 1, -180},
        {"whole turn", {5, 5}, {0.5f, 0.5f}, {10, 20}, 1, 1, 360},
        {"turned and scaled unevenly", {-3, 410}, {0.3f, 0.7f}, {50, 120}, 1.25f, -0.6f, -47.5f},
    };
    // The rightmost factor acts on a point first: shift by the anchor, scale, turn, then move to
    // the position. Swapping scale and turn would change the cases that have both a turn and an
    // uneven scale.
    const auto reference = [](const Case& c) {
        return Transform::translation(c.position.x, c.position.y) * Transform::rotationClockwise(c.rotation) *
               Transform::scaling(c.scaleX, c.scaleY) *
               Transform::translation(-c.anchor.x * c.size.width, -c.anchor.y * c.size.height);
    };
    // The comparison is exact, without a tolerance, so a shortcut in the node's own calculation
    // has to give the same floats as the full product. Only 0 and -0 count as equal though they
    // differ in sign.
    const auto expectSame = [](const Transform& got, const Transform& want) {
        EXPECT_EQ(got.a, want.a);
        EXPECT_EQ(got.b, want.b);
        EXPECT_EQ(got.c, want.c);
        EXPECT_EQ(got.d, want.d);
        EXPECT_EQ(got.tx, want.tx);
        EXPECT_EQ(got.ty, want.ty);
    };
    const auto make = [](const Case& c) {
        Node* n = Node::create();
        n->setPosition(c.position);
        n->setAnchorPoint(c.anchor);
        n->setContentSize(c.size);
        n->setScale(c.scaleX, c.scaleY);
        n->setRotation(c.rotation);
        return n;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expectSame(make(c)->localTransform(), reference(c));
    }
    // Under a parent scaled unevenly a turned child is sheared; the world
    // transform is the parents' local transforms applied in turn, innermost first.
    Node* outer = make(cases[3]);
    Node* inner = make(cases[11]);
    Node* leaf = make(cases[7]);
    outer->addChild(inner);
    inner->addChild(leaf);
    // The brackets matter: float multiplication is not associative, and an exact comparison needs
    // the same grouping, leaf into inner first and the result into outer.
    expectSame(leaf->worldTransform(), reference(cases[3]) * (reference(cases[11]) * reference(cases[7])));
}

TEST_F(NodeTest, OpacityAndColourCascade) {
    Node* parent = Node::create();
    parent->setOpacity(128);
    parent->setColor({255, 0, 128});
    Node* child = Node::create();
    child->setOpacity(128);
    parent->addChild(child);
    // 128 * 128 / 255 is 64.25, hence 64. The child has no colour set and shows its parent's
    // unchanged.
    EXPECT_EQ(child->displayedOpacity(), 64);
    EXPECT_EQ(child->displayedColor(), (Color3{255, 0, 128}));
}

TEST_F(NodeTest, CreatedObjectsLiveUntilTheEndOfTheFrameUnlessKept) {
    Probe::create(&log, "loose");
    Probe* kept = Probe::create(&log, "kept");
    scene->addChild(kept);
    // Adding to the running scene enters the node at once, before a frame is stepped. "loose" has
    // no parent and so logs no entry.
    EXPECT_TRUE(log == (std::vector<std::string>{"kept:enter"}));
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"kept:enter", "loose:deleted"}));
    // What remains is the parent's reference, so the removal below deletes the node on the spot
    // and `kept` dangles from then on.
    EXPECT_EQ(kept->referenceCount(), 1);
    kept->removeFromParent();
    EXPECT_EQ(log.back(), "kept:deleted");
}

TEST_F(NodeTest, RemovalWithCleanupStopsActionsAndSchedulesWithoutItTheyResume) {
    Node* a = Node::create();
    Node* b = Node::create();
    scene->addChild(a);
    scene->addChild(b);
    int aTicks = 0, bTicks = 0;
    // An interval of 0 means one call per frame, which lets the tick counts below be read as
    // frames spent running.
    a->schedule([&](float) { ++aTicks; }, 0, "tick");
    b->schedule([&](float) { ++bTicks; }, 0, "tick");
    a->runAction(MoveBy::create(1.0, {60, 0}));
    b->runAction(MoveBy::create(1.0, {60, 0}));
    frames(10);

    // Without these references the removal would drop the last one, and adding the nodes again
    // would use deleted objects.
    RefPtr<Node> keepA(a), keepB(b);
    a->removeFromParent(true);
    b->removeFromParent(false);
    frames(10);
    EXPECT_EQ(aTicks, 10);
    EXPECT_EQ(bTicks, 10);  // not running: paused while out of the tree

    scene->addChild(a);
    scene->addChild(b);
    frames(10);
    // a lost its timer and its action for good, so entering again revives neither. b was active
    // for 10 + 10 frames, and its move of 60 points a second has got to 20, as if the time outside
    // the tree had not passed.
    EXPECT_EQ(aTicks, 10);
    EXPECT_EQ(a->runningActionCount(), 0u);
    EXPECT_EQ(bTicks, 20);
    EXPECT_EQ(b->runningActionCount(), 1u);
    EXPECT_NEAR(b->position().x, 20, 1e-3);
}

TEST_F(NodeTest, NodesMayRemoveThemselvesOrSiblingsFromCallbacks) {
    Probe* self = Probe::create(&log, "self");
    Probe* sibling = Probe::create(&log, "sibling");
    Probe* timerVictim = Probe::create(&log, "timerVictim");
    Probe* updater = Probe::create(&log, "updater");
    for (Node* n : {static_cast<Node*>(self), static_cast<Node*>(sibling), static_cast<Node*>(timerVictim),
                    static_cast<Node*>(updater)}) {
        scene->addChild(n);
    }
    // Drops the four entry lines, so the final comparison starts with the first removal.
    log.clear();
    // An action callback removes its own node and a sibling in the same frame.
    self->runAction(Sequence::create({Delay::create(0.1), CallFunction::withNode([&](Node* n) {
                                          // The sibling goes first, while the node whose callback
                                          // is running is still in the tree. The move that follows
                                          // in the sequence must not run on the removed node.
                                          sibling->removeFromParent();
                                          n->removeFromParent();
                                      }),
                                      MoveBy::create(1, {1, 1})}));
    // A timer removes its own node.
    timerVictim->scheduleOnce([&](float) { timerVictim->removeFromParent(); }, 0.05f, "once");
    // Gives the sibling an unfinished action at the moment it is removed by another node's
    // callback.
    sibling->runAction(MoveBy::create(1, {5, 5}));
    // Long enough for the timer at 0.05 s and the callback at 0.1 s, but far short of the
    // sibling's one second move.
    frames(10);
    EXPECT_EQ(scene->childCount(), 1u);
    // Each deletion directly follows its exit, and the sibling is deleted before self exits.
    // `updater` stays as the one child left.
    EXPECT_EQ(log, (std::vector<std::string>{"timerVictim:exit", "timerVictim:deleted", "sibling:exit",
                                             "sibling:deleted", "self:exit", "self:deleted"}));
}

TEST_F(NodeTest, AColourLayerFillsWithoutTintingItsChildren) {
    ColorLayer* dim = ColorLayer::create({0, 0, 0, 128}, {100, 100});
    Node* child = Node::create();
    dim->addChild(child);
    // The layer's fill is black at alpha 128, yet neither value reaches the child; only a later
    // setOpacity cascades.
    EXPECT_EQ(child->displayedOpacity(), 255);
    EXPECT_EQ(child->displayedColor(), (Color3{255, 255, 255}));
    dim->setOpacity(128);  // fading the layer does fade what it holds
    EXPECT_EQ(child->displayedOpacity(), 128);
}

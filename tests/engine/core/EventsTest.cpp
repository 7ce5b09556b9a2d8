/*
 * Checks which listeners are asked about a touch, in what order, and which of them hear the rest
 * of it. A helper builds overlapping nodes whose listeners write to one log, and touches go
 * straight to the dispatcher at one fixed point, so the order in the log comes from the tree and
 * the priorities, not from positions. The value a listener returns when a touch begins decides
 * whether it gets the later phases. No frame is stepped in these tests, so what they see is the
 * work of the dispatch itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Events.h"
#include "engine/core/Node.h"
#include "support/EngineFixture.h"

using namespace engine;

class EventsTest : public test::EngineTest {
protected:
    using Phase = EventDispatcher::Phase;

    /// A 100 x 100 node at (x, y) with a listener that logs "<name>:<phase>".
    Node* addTarget(Node* parent, const std::string& name, int z, bool claims, bool swallows) {
        // The node is left at its default position, so the one point that touch() uses is expected
        // to hit all targets, nested ones included.
        Node* n = Node::create();
        n->setContentSize({100, 100});
        parent->addChild(n, z, name);
        TouchListener* l = TouchListener::create();
        l->setSwallowTouches(swallows);
        // The return value is the claim. Swallowing is a separate setting and matters only
        // together with a claim.
        l->onBegan = [this, name, claims](const Touch&) {
            log.push_back(name + ":began");
            return claims;
        };
        l->onMoved = [this, name](const Touch&) { log.push_back(name + ":moved"); };
        l->onEnded = [this, name](const Touch&) { log.push_back(name + ":ended"); };
        l->onCancelled = [this, name](const Touch&) { log.push_back(name + ":cancelled"); };
        director().events().addTouchListener(l, n);
        return n;
    }
    void touch(Phase phase) { director().events().dispatchTouch(phase, {50, 50}); }
    void tap() {
        touch(Phase::Began);
        touch(Phase::Ended);
    }

    std::vector<std::string> log;
};

TEST_F(EventsTest, FrontMostNodeIsAskedFirstAcrossTheTreeWithEqualZInOrderOfAddition) {
    Node* back = addTarget(scene, "back", 0, false, false);
    addTarget(scene, "front", 0, false, false);     // same z, added later: drawn later
    addTarget(back, "backChild", 5, false, false);  // high z but under "back", which is under "front"
    addTarget(scene, "under", -1, false, false);
    touch(Phase::Began);
    // A whole branch is asked before anything drawn under it: "front" covers all of "back", so the
    // z of 5 on "backChild" counts only within its own parent.
    EXPECT_EQ(log, (std::vector<std::string>{"front:began", "backChild:began", "back:began", "under:began"}));
}

TEST_F(EventsTest, ListenersAreAskedInTheReverseOfDrawingOrderWhateverTheShapeOfTheTree) {
    // A tree of 60 nodes under one another with z from -2 to 2, some hidden, a
    // listener on each; then z orders change, nodes move and a branch leaves
    // the scene. Every time, the order of asking is the reverse of the order
    // in which the scene draws the listeners' nodes.
    std::vector<Node*> nodes{scene};
    uint32_t seed = 12345;
    // A small generator with a fixed seed, so a failure repeats exactly. Unsigned overflow wraps
    // by definition, and the upper bits are used because the low bits of such a generator repeat
    // quickly. The result lies in 0 to n - 1.
    auto next = [&seed](uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    for (int i = 0; i < 60; ++i) {
        // The parent is picked from all nodes so far, the scene included, which gives both deep
        // chains and wide levels.
        Node* parent = nodes[next(static_cast<uint32_t>(nodes.size()))];
        Node* n = addTarget(parent, "n" + std::to_string(i), static_cast<int>(next(5)) - 2, false, false);
        n->setVisible(next(8) != 0);
        nodes.push_back(n);
    }
    auto expected = [&] {
        std::vector<std::string> drawn;
        // Inserting at the front reverses the drawing order. The scene is left out because it has
        // no listener of its own.
        scene->forEachVisibleInDrawOrder([&](Node* n) {
            if (n != scene) drawn.insert(drawn.begin(), n->name() + ":began");
        });
        return drawn;
    };
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        log.clear();
        touch(Phase::Began);
        // Ends this touch, so that the next round starts with none held and no extra cancellations
        // in its log.
        touch(Phase::Cancelled);
        std::vector<std::string> asked;
        for (const auto& line : log) {
            if (line.size() > 6 && line.compare(line.size() - 6, 6, ":began") == 0) asked.push_back(line);
        }
        EXPECT_EQ(asked, expected());
        // Index 0 is the scene, so 1 + next(60) picks one of the 60 added nodes.
        for (int i = 0; i < 10; ++i) nodes[1 + next(60)]->setLocalZOrder(static_cast<int>(next(5)) - 2);
        Node* moved = nodes[1 + next(60)];
        // Round 2 moves the node directly under the scene; the other rounds choose a parent among
        // the first ten nodes added.
        Node* to = round == 2 ? nodes[0] : nodes[1 + next(10)];
        bool inside = false;  // a node cannot move under itself
        for (Node* n = to; n; n = n->parent()) inside = inside || n == moved;
        if (inside) continue;
        // Removal drops the parent's reference, so one is held here until the node has its new
        // parent.
        RefPtr<Node> keep(moved);
        moved->removeFromParent(false);
        to->addChild(moved, static_cast<int>(next(5)) - 2);
        // The branch stays out of the tree while the nodes list still points into it. New objects
        // live at least to the end of the frame, so stepping a frame in this loop could leave
        // dangling pointers in that list.
        if (round == 1) nodes[1 + next(60)]->removeFromParent(false);
    }
}

TEST_F(EventsTest, ASwallowingClaimHidesTheTouchFromTheRestAndOnlyClaimantsGetLaterPhases) {
    addTarget(scene, "bottom", 0, true, false);
    addTarget(scene, "middle", 1, true, true);
    addTarget(scene, "top", 2, true, false);
    touch(Phase::Began);
    touch(Phase::Moved);
    touch(Phase::Ended);
    // "top" claims without swallowing, so "middle" is asked as well; "middle" claims and swallows,
    // so "bottom" is not asked at all. Within a phase the claimants hear in the order they were
    // asked.
    EXPECT_EQ(log, (std::vector<std::string>{"top:began", "middle:began", "top:moved", "middle:moved",
                                             "top:ended", "middle:ended"}));
}

TEST_F(EventsTest, HiddenPausedAndRemovedNodesGetNothing) {
    Node* hiddenParent = Node::create();
    scene->addChild(hiddenParent, 3);
    // The nodes that should get nothing all lie above "base" and would claim and swallow. If just
    // one of them were asked, "base" would be missing from the log.
    addTarget(hiddenParent, "hidden", 0, true, true);
    hiddenParent->setVisible(false);
    Node* paused = addTarget(scene, "paused", 2, true, true);
    paused->pause();
    Node* removed = addTarget(scene, "removed", 1, true, true);
    removed->removeFromParent();
    addTarget(scene, "base", 0, true, true);
    tap();
    EXPECT_EQ(log, (std::vector<std::string>{"base:began", "base:ended"}));
}

TEST_F(EventsTest, RemovingAListenerNodeFromItsOwnHandlerIsSafe) {
    Node* dialog = addTarget(scene, "dialog", 1, true, true);
    TouchListener* closer = TouchListener::create();
    // This listener runs before the scene graph because its priority is negative, so the dialog
    // leaves while the touch is being dispatched. Returning false lets the touch go on, and "base"
    // gets it although the dialog would have swallowed it.
    closer->onBegan = [&](const Touch&) {
        dialog->removeFromParent();
        return false;
    };
    director().events().addTouchListener(closer, -5);
    addTarget(scene, "base", 0, true, true);
    tap();
    EXPECT_EQ(log, (std::vector<std::string>{"base:began", "base:ended"}));
}

TEST_F(EventsTest, FixedPrioritiesSurroundTheSceneGraph) {
    addTarget(scene, "graph", 0, false, false);
    // Added out of order on purpose. Negative priorities come before the scene graph and positive
    // ones after it, in rising order within both groups.
    for (int priority : {5, -3, -7, 2}) {
        TouchListener* l = TouchListener::create();
        l->onBegan = [this, priority](const Touch&) {
            log.push_back("fixed" + std::to_string(priority));
            return false;
        };
        director().events().addTouchListener(l, priority);
    }
    touch(Phase::Began);
    EXPECT_EQ(log, (std::vector<std::string>{"fixed-7", "fixed-3", "graph:began", "fixed2", "fixed5"}));
}

TEST_F(EventsTest, ANewTouchCancelsTheOneStillHeldAndDisablingCancels) {
    addTarget(scene, "n", 0, true, true);
    touch(Phase::Began);
    // A second touch begins without an end to the first, so the held claim is cancelled before the
    // listener is asked again.
    touch(Phase::Began);
    director().events().setEnabled(false);
    // Disabling has already cancelled the held touch, so this end adds nothing to the log.
    touch(Phase::Ended);
    EXPECT_EQ(log, (std::vector<std::string>{"n:began", "n:cancelled", "n:began", "n:cancelled"}));
}

TEST_F(EventsTest, KeyListenersHearReleasesOfTheBackKey) {
    Node* n = Node::create();
    scene->addChild(n);
    std::vector<int> released;
    KeyListener* keys = KeyListener::create();
    keys->onReleased = [&](int code) { released.push_back(code); };
    director().events().addKeyListener(keys, n);
    director().events().dispatchKey(KeyCode::Back, true);
    director().events().dispatchKey(KeyCode::Back, false);
    n->pause();
    director().events().dispatchKey(KeyCode::Back, false);
    // Three key events give one entry: the press is not a release, and the last release comes when
    // the node is paused.
    EXPECT_EQ(released, (std::vector<int>{KeyCode::Back}));
}

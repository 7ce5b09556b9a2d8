#pragma once

#include <string>
#include <vector>

#include "engine/core/Geometry.h"

class LayerBase;
namespace engine {
class Node;
class Scene;
}  // namespace engine

namespace sim {

/// The screen of `scene` (the incoming scene during a transition): its first
/// child that is a screen layer, or null.
LayerBase* screenOf(engine::Scene* scene);

/// A node a player would tap, found by its path.
struct NodeTarget {
    engine::Node* node = nullptr;  ///< null when no visible node has the path
    engine::Vec2 centre;           ///< the centre of the node's box, in design coordinates
    bool onScreen = false;         ///< the centre lies on the screen and is not clipped away
};

/// The visible node of the running scene named by `path` ("NAME", or
/// "A/B/NAME": a node named NAME inside a node or overlay named A, a node
/// name or an overlay's class name, itself inside B, and so on outwards): in
/// the topmost overlay that holds one, else the front-most. The runner's
/// `press` and the web page's probe find their nodes with it.
NodeTarget findNode(const std::string& path);

/// A button of the running scene, as the `nodes` command lists it.
struct PressableNode {
    std::string name;
    std::string press;      ///< the shortest path `findNode` reaches it by; empty when none does
    engine::Vec2 centre;    ///< the centre of its box, in design coordinates
    bool visible = false;   ///< it and every parent are shown
    bool enabled = false;   ///< it takes touches
    bool bright = false;    ///< it is not drawn dimmed
    bool onScreen = false;  ///< its centre lies on the screen and is not clipped away
};

/// Every button of the running scene, hidden ones included, in drawing order
/// (the last is the front-most).
std::vector<PressableNode> pressableNodes();

}  // namespace sim

#pragma once

#include <string>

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

}  // namespace sim

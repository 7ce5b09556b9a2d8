#include "NodeSearch.h"

#include <functional>
#include <vector>

#include "LayerBase.h"
#include "OverlayDump.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"

using namespace engine;

namespace sim {
namespace {

constexpr float kDesignWidth = 720, kDesignHeight = 1280;

/// True when the ancestors of `node` hold the scopes in order, the last scope
/// nearest: each one a node's name or a screen's class name.
bool insideScopes(Node* node, const std::vector<std::string>& scopes) {
    Node* at = node->parent();
    for (auto scope = scopes.rbegin(); scope != scopes.rend(); ++scope) {
        while (at && at->name() != *scope && *scope != at->kindName()) at = at->parent();
        if (!at) return false;
        at = at->parent();
    }
    return true;
}

/// The position in `overlays` (bottom to top) of the innermost overlay holding
/// `node`, or -1 outside every overlay.
int overlayRank(Node* node, const std::vector<LayerBase*>& overlays) {
    for (Node* at = node; at; at = at->parent()) {
        for (size_t i = overlays.size(); i-- > 0;) {
            if (overlays[i] == at) return static_cast<int>(i);
        }
    }
    return -1;
}

/// True when `at` lies on the screen and inside every clipping ancestor of `node`.
bool touchable(const Node* node, Vec2 at) {
    return at.x >= 0 && at.y >= 0 && at.x <= kDesignWidth && at.y <= kDesignHeight &&
           insideClippingAncestors(node, at);
}

Vec2 centreOf(const Node* node) {
    const Size size = node->contentSize();
    return node->toWorld({size.width / 2, size.height / 2});
}

/// Calls `fn` for every node of the subtree, hidden ones too, in drawing order.
void forEachInDrawOrder(Node* node, const std::function<void(Node*)>& fn) {
    const auto& kids = node->children();
    size_t i = 0;
    for (; i < kids.size() && kids[i]->localZOrder() < 0; ++i) forEachInDrawOrder(kids[i].get(), fn);
    fn(node);
    for (; i < kids.size(); ++i) forEachInDrawOrder(kids[i].get(), fn);
}

/// The names a path may give `node` as a scope: its own name, and a screen's
/// class name.
std::vector<std::string> scopeNames(const Node* node) {
    std::vector<std::string> names;
    if (!node->name().empty()) names.push_back(node->name());
    if (dynamic_cast<const LayerBase*>(node) && node->kindName() != node->name()) {
        names.emplace_back(node->kindName());
    }
    return names;
}

/// The shortest path that `findNode` answers with `button`: its name alone,
/// else inside one ancestor, else inside two, nearest first; empty when none
/// reaches it (it is hidden, or another node of its name is found first).
std::string pathTo(Node* button) {
    if (!button->isVisibleInTree()) return "";
    const std::string& name = button->name();
    if (findNode(name).node == button) return name;
    std::vector<Node*> ancestors;
    for (Node* at = button->parent(); at; at = at->parent()) ancestors.push_back(at);
    for (size_t inner = 0; inner < ancestors.size(); ++inner) {
        for (const std::string& scope : scopeNames(ancestors[inner])) {
            const std::string path = scope + "/" + name;
            if (findNode(path).node == button) return path;
        }
    }
    for (size_t inner = 0; inner < ancestors.size(); ++inner) {
        for (size_t outer = inner + 1; outer < ancestors.size(); ++outer) {
            for (const std::string& innerScope : scopeNames(ancestors[inner])) {
                for (const std::string& outerScope : scopeNames(ancestors[outer])) {
                    const std::string path = outerScope + "/" + innerScope + "/" + name;
                    if (findNode(path).node == button) return path;
                }
            }
        }
    }
    return "";
}

}  // namespace

LayerBase* screenOf(Scene* scene) {
    if (!scene) return nullptr;
    if (auto* transition = dynamic_cast<TransitionScene*>(scene)) scene = transition->incoming();
    if (!scene) return nullptr;
    for (const auto& child : scene->children()) {
        if (auto* layer = dynamic_cast<LayerBase*>(child.get())) return layer;
    }
    return nullptr;
}

NodeTarget findNode(const std::string& path) {
    std::vector<std::string> scopes;
    size_t from = 0;
    for (size_t slash; (slash = path.find('/', from)) != std::string::npos; from = slash + 1) {
        scopes.push_back(path.substr(from, slash - from));
    }
    const std::string name = path.substr(from);
    Scene* scene = Director::instance().runningScene();
    NodeTarget target;
    if (!scene) return target;
    const std::vector<LayerBase*> overlays = overlaysOf(screenOf(scene));
    int bestRank = -2;
    scene->forEachVisibleInDrawOrder([&](Node* n) {
        if (n->name() != name || !insideScopes(n, scopes)) return;
        // The topmost overlay first; within it, as outside any, the front-most.
        const int rank = overlayRank(n, overlays);
        if (rank >= bestRank) {
            target.node = n;
            bestRank = rank;
        }
    });
    if (!target.node) return target;
    target.centre = centreOf(target.node);
    target.onScreen = touchable(target.node, target.centre);
    return target;
}

std::vector<PressableNode> pressableNodes() {
    std::vector<PressableNode> nodes;
    Scene* scene = Director::instance().runningScene();
    if (!scene) return nodes;
    forEachInDrawOrder(scene, [&](Node* n) {
        const auto* button = dynamic_cast<const Button*>(n);
        if (!button) return;
        PressableNode node;
        node.name = n->name();
        node.press = node.name.empty() ? "" : pathTo(n);
        node.centre = centreOf(n);
        node.visible = n->isVisibleInTree();
        node.enabled = button->isEnabled();
        node.bright = button->isBright();
        node.onScreen = touchable(n, node.centre);
        nodes.push_back(std::move(node));
    });
    return nodes;
}

}  // namespace sim

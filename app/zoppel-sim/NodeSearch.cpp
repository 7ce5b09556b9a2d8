#include "NodeSearch.h"

#include <vector>

#include "LayerBase.h"
#include "OverlayDump.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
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
    const Size size = target.node->contentSize();
    const Vec2 at = target.node->toWorld({size.width / 2, size.height / 2});
    target.centre = at;
    target.onScreen = at.x >= 0 && at.y >= 0 && at.x <= kDesignWidth && at.y <= kDesignHeight &&
                      insideClippingAncestors(target.node, at);
    return target;
}

}  // namespace sim

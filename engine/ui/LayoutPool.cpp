#include "engine/ui/LayoutPool.h"

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutFile.h"
#include "engine/ui/Timeline.h"

namespace engine {
namespace {

using layoutfile::Document;
using layoutfile::NodeKind;
using layoutfile::NodeSpec;
using layoutfile::TrackProperty;

/// The root's own properties, which a taker may change.
struct RootKeys {
    std::string name;
    int tag = -1;
    Vec2 position, anchor;
    Size size;
    float scaleX = 1, scaleY = 1, rotation = 0;
    uint8_t opacity = 255;
    bool visible = true;
    Color3 color;
    BlendMode blend = BlendMode::Normal;

    static RootKeys of(const Node* n) {
        return {n->name(),        n->tag(),       n->position(), n->anchorPoint(),
                n->contentSize(), n->scaleX(),    n->scaleY(),   n->rotation(),
                n->opacity(),     n->isVisible(), n->color(),    n->blendMode()};
    }
    void putOn(Node* n) const {
        n->setName(name);
        n->setTag(tag);
        n->setPosition(position);
        n->setAnchorPoint(anchor);
        n->setContentSize(size);
        n->setScale(scaleX, scaleY);
        n->setRotation(rotation);
        n->setOpacity(opacity);
        n->setVisible(visible);
        n->setColor(color);
        n->setBlendMode(blend);
        if (n->isPaused()) n->resume();
    }
};

struct Kept {
    RefPtr<LayoutNode> root;
    RefPtr<Timeline> timeline;
};

/// The pool of one layout file, for the parsed document it was filled from.
struct FilePool {
    std::shared_ptr<const Document> doc;
    bool reusable = false;
    bool built = false;  // `keys` and `children` are known
    RootKeys keys;       // of a new root
    std::size_t children = 0;
    std::vector<Kept> trees;
};

bool plainTree(const NodeSpec& spec) {
    if (spec.kind != NodeKind::Node && spec.kind != NodeKind::Sprite) return false;
    for (const NodeSpec& child : spec.children) {
        if (!plainTree(child)) return false;
    }
    return true;
}

/// A reused tree shows what a new one does when nothing but the timeline
/// changes it: plain nodes and sprites, every driven property keyed on frame 0,
/// and no picture changed (a picture also sets the sprite's size).
bool reusable(const Document& doc) {
    if (!plainTree(doc.root)) return false;
    for (const auto& track : doc.timeline.tracks) {
        if (track.property == TrackProperty::Event || track.property == TrackProperty::Sound) continue;
        if (track.property == TrackProperty::Picture || track.keys.front().frame != 0) return false;
    }
    return true;
}

struct Pools {
    bool enabled = true;
    std::unordered_map<std::string, FilePool> files;
};

Pools& pools() {
    // Never destroyed: kept trees are nodes, and nodes may not outlive the
    // director they unregister from.
    static auto* all = new Pools();
    return *all;
}

/// The pool of `file` for its current document (emptied when the file was read
/// anew since), or null when the file cannot be loaded.
FilePool* poolFor(const std::string& file) {
    std::shared_ptr<const Document> doc = layoutfile::load(file);
    if (!doc) return nullptr;
    FilePool& pool = pools().files[file];
    if (pool.doc != doc) {
        pool = FilePool();
        pool.doc = doc;
        pool.reusable = reusable(*doc);
    }
    return &pool;
}

template <class T>
T* handOut(const RefPtr<T>& kept) {
    // As if just created: the caller's reference lives until the end of the frame.
    kept->retain();
    kept->autorelease();
    return kept.get();
}

}  // namespace

bool LayoutPool::take(const std::string& file, LayoutNode*& root, Timeline*& timeline) {
    root = nullptr;
    timeline = nullptr;
    FilePool* pool = pools().enabled ? poolFor(file) : nullptr;
    if (pool && pool->reusable && !pool->trees.empty()) {
        Kept kept = std::move(pool->trees.back());
        pool->trees.pop_back();
        pool->keys.putOn(kept.root.get());
        root = handOut(kept.root);
        timeline = handOut(kept.timeline);
        return true;
    }
    root = Layout::load(file);
    if (root) timeline = Timeline::createFor(root);
    if (!root || !timeline) {
        root = nullptr;
        timeline = nullptr;
        return false;
    }
    if (pool && pool->reusable && !pool->built) {
        pool->keys = RootKeys::of(root);
        pool->children = root->childCount();
        pool->built = true;
    }
    return true;
}

void LayoutPool::give(LayoutNode* root, Timeline* timeline) {
    if (!root || !timeline) return;
    if (root->parent()) {
        log("layout pool: \"%s\" given back while still in a parent (let go)", root->file().c_str());
        return;
    }
    RefPtr<LayoutNode> keepRoot(root);
    RefPtr<Timeline> keepTimeline(timeline);
    root->cleanup();
    timeline->clearLastFrameCallback();
    timeline->clearFrameEventCallback();
    if (!pools().enabled) return;
    auto found = pools().files.find(root->file());
    if (found == pools().files.end()) return;
    FilePool& pool = found->second;
    // Only a tree of the document the pool holds now, as it was built.
    if (!pool.reusable || !pool.built || timeline->doc_ != pool.doc || timeline->file() != root->file() ||
        root->childCount() != pool.children || pool.trees.size() >= kMostPerFile) {
        return;
    }
    pool.trees.push_back({keepRoot, keepTimeline});
}

void LayoutPool::giveBack(LayoutNode*& root, Timeline*& timeline) {
    if (!root) return;
    RefPtr<LayoutNode> tree(root);  // the parent may hold the last reference
    root->removeFromParent(false);
    give(root, timeline);
    root = nullptr;
    timeline = nullptr;
}

void LayoutPool::setEnabled(bool on) {
    pools().enabled = on;
    if (!on) clear();
}

bool LayoutPool::isEnabled() {
    return pools().enabled;
}

bool LayoutPool::reuses(const std::string& file) {
    const FilePool* pool = poolFor(file);
    return pool && pool->reusable;
}

std::size_t LayoutPool::kept(const std::string& file) {
    auto found = pools().files.find(file);
    return found == pools().files.end() ? 0 : found->second.trees.size();
}

void LayoutPool::clear() {
    pools().files.clear();
}

}  // namespace engine

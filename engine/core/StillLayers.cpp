#include "engine/core/StillLayers.h"

#include <cstring>

#include "engine/core/Canvas.h"
#include "engine/core/Node.h"

namespace engine {
namespace {

/// A canvas that only notes whether anything would show: what a node's own
/// drawing asks for, without drawing it. Drawings with no alpha show nothing
/// on any canvas and are not counted.
class ShowProbe : public Canvas {
public:
    bool shows = false;
    void drawPicture(const std::string&, const Rect&, Size, const Transform&, Color4 tint) override {
        shows = shows || tint.a != 0;
    }
    void fillRect(Size, const Transform&, Color4 colour) override { shows = shows || colour.a != 0; }
    void pushClip(Size, const Transform&) override {}
    void popClip() override {}
    void drawTriangles(const std::string&, const TexturedVertex*, std::size_t count, Color4 tint) override {
        shows = shows || (count >= 3 && tint.a != 0);
    }
    void drawBitmap(const Bitmap&, Size, const Transform&, Color4 tint) override {
        shows = shows || tint.a != 0;
    }
};

/// FNV-1a over the bytes of `value`, onto `hash`.
template <typename T>
void mix(uint64_t& hash, const T& value) {
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    for (unsigned char b : bytes) {
        hash ^= b;
        hash *= 0x100000001b3ull;
    }
}

bool sameTransform(const Transform& a, const Transform& b) {
    return a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d && a.tx == b.tx && a.ty == b.ty;
}

}  // namespace

StillLayers::StillLayers() = default;
StillLayers::~StillLayers() = default;

void StillLayers::forget() {
    layers_.clear();
    epoch_ = -1;
}

std::string StillLayers::pictureName(std::size_t index) {
    return "@still layer " + std::to_string(index);
}

void StillLayers::draw(Canvas& canvas, Node& root, Size design) {
    shown_ = 0;
    if (!canvas.keepsPictures()) {
        forget();
        root.visit(canvas, Transform{}, 255, Color3{});
        return;
    }
    collect(root);
    if (canvas.pictureEpoch() != epoch_ || !(design == design_)) {
        forget();
        epoch_ = canvas.pictureEpoch();
        design_ = design;
    }
    // The first layer that differs and every one above it are made again.
    std::size_t keep = 0;
    while (keep < layers_.size() && keep < found_.size() && layers_[keep].made &&
           layers_[keep].node.get() == found_[keep].node && same(layers_[keep].found, found_[keep]))
        ++keep;
    layers_.resize(found_.size());
    for (std::size_t i = keep; i < found_.size(); ++i) {
        Layer& layer = layers_[i];
        layer.node = found_[i].node;
        layer.found = found_[i];
        layer.made = canvas.beginOffscreen(pictureName(i), design);
        if (!layer.made) break;
        ++made_;
        if (i > 0) canvas.drawPicture(pictureName(i - 1), Rect(), design, Transform{}, {255, 255, 255, 255});
        const Found& f = found_[i];
        f.node->visit(canvas, f.parentWorld, f.parentOpacity, f.parentColor);
        canvas.endOffscreen();
    }
    while (shown_ < layers_.size() && layers_[shown_].made) ++shown_;
    layers_.resize(shown_);
    if (shown_ > 0) canvas.drawPicture(pictureName(shown_ - 1), Rect(), design, Transform{}, {255, 255, 255, 255});
    for (std::size_t i = 0; i < shown_; ++i) found_[i].node->inPicture_ = true;
    root.visit(canvas, Transform{}, 255, Color3{});
    for (std::size_t i = 0; i < shown_; ++i) found_[i].node->inPicture_ = false;
}

void StillLayers::collect(Node& root) {
    found_.clear();
    walk(root, Transform{}, 255, Color3{});
}

bool StillLayers::walk(Node& node, const Transform& parentWorld, uint8_t parentOpacity, Color3 parentColor) {
    // The order of Node::visit; false once something that is not still draws.
    if (!node.visible_) return true;
    if (node.still_) {
        Found f;
        f.node = &node;
        f.parentWorld = parentWorld;
        f.parentOpacity = parentOpacity;
        f.parentColor = parentColor;
        f.signature = signatureOf(node);
        found_.push_back(f);
        return true;
    }
    const Transform world = node.transformUnder(parentWorld);
    const uint8_t alpha = Node::fadedUnder(node.opacity_, parentOpacity);
    const Color3 colour = Node::tintedUnder(node.color_, parentColor);
    if (node.childrenDirty_) node.sortChildren();
    const auto& kids = node.children_;
    std::size_t i = 0;
    for (; i < kids.size() && kids[i]->z_ < 0; ++i) {
        if (!walk(*kids[i], world, alpha, colour)) return false;
    }
    ShowProbe probe;
    node.draw(probe, world, {colour.r, colour.g, colour.b, alpha});
    if (probe.shows) return false;
    for (; i < kids.size(); ++i) {
        if (!walk(*kids[i], world, alpha, colour)) return false;
    }
    return true;
}

uint64_t StillLayers::signatureOf(const Node& node) {
    uint64_t hash = 0xcbf29ce484222325ull;
    mix(hash, node.visible_);
    if (!node.visible_) return hash;
    mix(hash, node.position_);
    mix(hash, node.anchor_);
    mix(hash, node.contentSize_);
    mix(hash, node.scaleX_);
    mix(hash, node.scaleY_);
    mix(hash, node.rotation_);
    mix(hash, node.z_);
    mix(hash, node.opacity_);
    mix(hash, node.color_);
    mix(hash, node.blend_);
    mix(hash, node.stillChanges_);
    mix(hash, node.children_.size());
    for (const auto& child : node.children_) mix(hash, signatureOf(*child));
    return hash;
}

bool StillLayers::same(const Found& a, const Found& b) {
    return a.node == b.node && sameTransform(a.parentWorld, b.parentWorld) && a.parentOpacity == b.parentOpacity &&
           a.parentColor == b.parentColor && a.signature == b.signature;
}

}  // namespace engine

/*
 * Draws a scene with its still subtrees held in pictures that are reused from frame to frame. Each
 * frame a walk in drawing order gathers the still subtrees that no live drawing lies beneath,
 * judged on a coarse grid of touched cells, and stores each with its inherited state and a hash of
 * its look. These entries are compared with the ones each picture was made from, and the pictures
 * from the first difference upward are made again, each starting as a copy of the one below. The
 * topmost picture is then drawn first and the scene visited over it.
 */
#include "engine/core/StillLayers.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Canvas.h"
#include "engine/core/Node.h"

namespace engine {
namespace {

/// A canvas that draws nothing and notes where each drawing would go: the
/// world bounds of what a node's own drawing asks for. Drawings with no alpha
/// show nothing on any canvas and are not noted.
class BoundsProbe : public Canvas {
public:
    // Boxes are appended to the caller's list, which must outlive the probe; the caller clears it
    // when it wants a fresh start.
    explicit BoundsProbe(std::vector<std::pair<Vec2, Vec2>>& boxes) : boxes_(boxes) {}
    void drawPicture(const std::string&, const Rect&, Size size, const Transform& world,
                     Color4 tint) override {
        if (tint.a != 0) box(size, world);
    }
    void fillRect(Size size, const Transform& world, Color4 colour) override {
        if (colour.a != 0) box(size, world);
    }
    // Clips are ignored, so a noted box may be larger than what shows. That can only keep a still
    // subtree out of the pictures, not let one in wrongly.
    void pushClip(Size, const Transform&) override {}
    void popClip() override {}
    void drawTriangles(const std::string&, const TexturedVertex* vertices, std::size_t count,
                       Color4 tint) override {
        if (tint.a == 0 || count < 3) return;
        Vec2 low = vertices[0].position, high = low;
        for (std::size_t i = 1; i < count; ++i) {
            low = {std::min(low.x, vertices[i].position.x), std::min(low.y, vertices[i].position.y)};
            high = {std::max(high.x, vertices[i].position.x), std::max(high.y, vertices[i].position.y)};
        }
        boxes_.emplace_back(low, high);
    }
    void drawBitmap(const Bitmap&, Size size, const Transform& world, Color4 tint) override {
        if (tint.a != 0) box(size, world);
    }

private:
    void box(Size size, const Transform& world) {
        Vec2 low, high;
        world.bounds(size, low, high);
        boxes_.emplace_back(low, high);
    }
    std::vector<std::pair<Vec2, Vec2>>& boxes_;
};

/// FNV-1a over the bytes of `value`, onto `hash`.
template <typename T>
void mix(uint64_t& hash, const T& value) {
    // Bytes are hashed, not values: 0.0f and -0.0f compare equal but hash differently, which costs
    // no more than making a picture again.
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    for (unsigned char b : bytes) {
        hash ^= b;
        hash *= 0x100000001b3ull;
    }
}

// Exact comparison without tolerance, so the slightest move counts as a change; a NaN equals
// nothing and always does.
bool sameTransform(const Transform& a, const Transform& b) {
    return a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d && a.tx == b.tx && a.ty == b.ty;
}

}  // namespace

StillLayers::StillLayers() = default;
StillLayers::~StillLayers() = default;

// Clearing the layers also releases the nodes they retained. The epoch of -1 goes with having no
// pictures, so callers store the canvas's epoch after this call, not before.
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
    if (canvas.pictureEpoch() != epoch_ || !(design == design_)) {
        forget();
        epoch_ = canvas.pictureEpoch();
        design_ = design;
    }
    // Needs design_ to be up to date, since the grid of touched cells is laid over it.
    collect(root);
    // The subtrees taken, in their pictures: the last picture takes the rest.
    std::vector<std::vector<Found>> groups(std::min(found_.size(), kMostPictures));
    // One subtree to a picture until the last, so a change high up leaves the lower pictures
    // alone. If kMostPictures were 3, five subtrees would be split 1, 1 and 3.
    for (std::size_t i = 0; i < found_.size(); ++i)
        groups[std::min(i, kMostPictures - 1)].push_back(found_[i]);
    // A still subtree that cannot be taken this frame leaves its picture and
    // those above it unused but kept, for the frames after (a piece flying
    // over a plate does not make pictures again twice).
    const std::size_t usable = blocked_ ? std::min(found_.size(), kMostPictures - 1) : groups.size();
    groups.resize(usable);
    // Shrinking drops pictures and releases their nodes, so it is done only when the walk was
    // complete; a blocked frame may only grow the list.
    if (!blocked_) layers_.resize(usable);
    if (layers_.size() < usable) layers_.resize(usable);
    // The first usable picture that differs and every one above it are made again.
    const auto sameMembers = [](const std::vector<Found>& a, const std::vector<Found>& b) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), same);
    };
    std::size_t keep = 0;
    while (keep < usable && layers_[keep].made && sameMembers(layers_[keep].members, groups[keep])) ++keep;
    // Pictures above one made again were made over the old one.
    if (keep < usable) {
        // This reaches past `usable` too: pictures kept unused through a blocked frame also
        // contain the one about to change.
        for (std::size_t i = keep; i < layers_.size(); ++i) layers_[i].made = false;
    }
    for (std::size_t i = keep; i < usable; ++i) {
        Layer& layer = layers_[i];
        layer.members = groups[i];
        layer.kept.assign(groups[i].size(), RefPtr<Node>());
        // Retaining the node keeps its address from passing to a new node, which `same` would take
        // for the old one as it compares pointers.
        for (std::size_t k = 0; k < groups[i].size(); ++k) layer.kept[k] = groups[i][k].node;
        layer.made = canvas.beginOffscreen(pictureName(i), design);
        // The pictures below remain usable; this one and those above are already marked as not
        // made, so their subtrees are drawn as usual.
        if (!layer.made) break;
        ++made_;
        // Copying the picture below makes each picture hold everything under it, so showing the
        // frame takes a single copy of the topmost one.
        if (i > 0) canvas.drawPicture(pictureName(i - 1), Rect(), design, Transform{}, {255, 255, 255, 255});
        for (const Found& f : groups[i]) f.node->visit(canvas, f.parentWorld, f.parentOpacity, f.parentColor);
        canvas.endOffscreen();
    }
    std::size_t pictures = 0;
    while (pictures < usable && layers_[pictures].made) ++pictures;
    if (pictures == 0) {
        root.visit(canvas, Transform{}, 255, Color3{});
        return;
    }
    canvas.drawPicture(pictureName(pictures - 1), Rect(), design, Transform{}, {255, 255, 255, 255});
    for (std::size_t i = 0; i < pictures; ++i) shown_ += layers_[i].members.size();
    // Groups were filled in the order of found_, so the members of the usable pictures are exactly
    // its first shown_ entries. The flag is set for this visit alone and must be off again before
    // a later frame draws these nodes into a picture.
    for (std::size_t i = 0; i < shown_; ++i) found_[i].node->inPicture_ = true;
    root.visit(canvas, Transform{}, 255, Color3{});
    for (std::size_t i = 0; i < shown_; ++i) found_[i].node->inPicture_ = false;
}

void StillLayers::collect(Node& root) {
    found_.clear();
    blocked_ = false;
    touched_.clear(design_);
    // The starting values match those `draw` gives to root.visit, so the inherited state stored
    // for each subtree is the one a plain visit would hand it.
    walk(root, Transform{}, 255, Color3{});
}

bool StillLayers::walk(Node& node, const Transform& parentWorld, uint8_t parentOpacity, Color3 parentColor) {
    // The order of Node::visit; false once a still subtree cannot be taken.
    if (!node.visible_) return true;
    if (node.still_) {
        boxes_.clear();
        boxesOf(node, parentWorld, parentOpacity, parentColor, boxes_);
        for (const auto& box : boxes_) {
            if (touched_.meets(box.first, box.second)) {
                // Drawn as usual, in its place, with every still subtree after it.
                blocked_ = true;
                // Stopping the whole walk keeps the order right: a later still subtree might
                // overlap this one, and in the picture it would end up beneath it.
                return false;
            }
        }
        // A taken subtree does not mark the grid. Later still subtrees may overlap it, since the
        // pictures draw them in the same order.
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
    // The list is shared by the whole recursion, so it is cleared only after the negative children
    // are done and read before the next child reuses it.
    boxes_.clear();
    BoundsProbe probe(boxes_);
    node.draw(probe, world, {colour.r, colour.g, colour.b, alpha});
    for (const auto& box : boxes_) touched_.mark(box.first, box.second);
    for (; i < kids.size(); ++i) {
        if (!walk(*kids[i], world, alpha, colour)) return false;
    }
    return true;
}

// Child order does not matter here, as each box is tested on its own. Still nodes nested inside
// are treated as plain content of the subtree.
void StillLayers::boxesOf(Node& node, const Transform& parentWorld, uint8_t parentOpacity, Color3 parentColor,
                          std::vector<std::pair<Vec2, Vec2>>& boxes) {
    if (!node.visible_) return;
    const Transform world = node.transformUnder(parentWorld);
    const uint8_t alpha = Node::fadedUnder(node.opacity_, parentOpacity);
    const Color3 colour = Node::tintedUnder(node.color_, parentColor);
    BoundsProbe probe(boxes);
    node.draw(probe, world, {colour.r, colour.g, colour.b, alpha});
    for (const auto& child : node.children_) boxesOf(*child, world, alpha, colour, boxes);
}

void StillLayers::Touched::clear(Size design) {
    std::fill(std::begin(rows_), std::end(rows_), 0u);
    design_ = design;
    empty_ = true;
}

bool StillLayers::Touched::cells(Vec2 low, Vec2 high, int& r0, int& r1, uint32_t& mask) const {
    // A unit of margin round the box: the rasteriser's pixels are worked out
    // from the same corners by other roundings.
    const auto cell = [](float v, float extent, int count) {
        // For example, 100 in an extent of 640 with 32 cells gives cell 5. Values outside are
        // clamped before the cast, so a huge float cannot overflow the int.
        const float at = std::floor(v / extent * float(count));
        if (!(at > 0)) return 0;
        return at >= float(count - 1) ? count - 1 : static_cast<int>(at);
    };
    // The negated tests also turn away NaN corners, which would pass a plain `low > high` check.
    if (!(low.x <= high.x) || !(low.y <= high.y)) return false;
    if (high.x < -1 || high.y < -1 || low.x > design_.width + 1 || low.y > design_.height + 1) return false;
    const int c0 = cell(low.x - 1, design_.width, kColumns), c1 = cell(high.x + 1, design_.width, kColumns);
    r0 = cell(low.y - 1, design_.height, kRows);
    r1 = cell(high.y + 1, design_.height, kRows);
    // Columns 3 to 5 give (1 << 3) - 1 = 7, shifted by 3 to 56, which is bits 3, 4 and 5. A span
    // of 32 columns is handled apart because shifting a 32-bit value by 32 is undefined.
    mask = (c1 - c0 == 31 ? ~0u : ((1u << (c1 - c0 + 1)) - 1u)) << c0;
    return true;
}

void StillLayers::Touched::mark(Vec2 low, Vec2 high) {
    int r0 = 0, r1 = 0;
    uint32_t mask = 0;
    if (!cells(low, high, r0, r1, mask)) return;
    for (int r = r0; r <= r1; ++r) rows_[r] |= mask;
    empty_ = false;
}

// Boxes that merely share a cell count as meeting. The error is on the careful side: the subtree
// is drawn as usual, in its place.
bool StillLayers::Touched::meets(Vec2 low, Vec2 high) const {
    int r0 = 0, r1 = 0;
    uint32_t mask = 0;
    if (empty_ || !cells(low, high, r0, r1, mask)) return false;
    for (int r = r0; r <= r1; ++r) {
        if (rows_[r] & mask) return true;
    }
    return false;
}

uint64_t StillLayers::signatureOf(const Node& node) {
    uint64_t hash = 0xcbf29ce484222325ull;
    mix(hash, node.visible_);
    // A hidden node shows nothing, so changes within its subtree do not cause a picture to be made
    // again until it is visible.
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
    return a.node == b.node && sameTransform(a.parentWorld, b.parentWorld) &&
           a.parentOpacity == b.parentOpacity && a.parentColor == b.parentColor && a.signature == b.signature;
}

}  // namespace engine

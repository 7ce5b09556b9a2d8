/*
 * Turns parsed layout documents into node trees, finds nodes in them by name and asks for their
 * pictures ahead of drawing. A load passes its document to a fresh Builder, which makes the node
 * for a description, applies the keys common to all kinds and then recurses into the children.
 * Embedded layouts go through the same Builder, so they share its picture lookups and its list of
 * layouts under construction. Preloading walks the same documents without making nodes. The
 * particle factory is shared by the whole process and has to be set before the load that should
 * use it.
 */
#include "engine/ui/Layout.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/ui/AtlasLabel.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutFile.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/Timeline.h"

namespace engine {
namespace {

using layoutfile::Document;
using layoutfile::NodeKind;
using layoutfile::NodeSpec;

// The function object is allocated on first use and never deleted, so it stays usable while other
// static objects are destroyed at exit. The reference lets setParticleFactory assign through it.
std::function<Node*(const std::string&)>& particleFactory() {
    static auto* factory = new std::function<Node*(const std::string&)>();
    return *factory;
}

std::string nodeLabel(const NodeSpec& spec) {
    return spec.name.empty() ? "(unnamed)" : spec.name;
}

std::string nodeLabel(const Node* node) {
    if (!node->name().empty()) return node->name();
    return std::string("(unnamed ") + node->kindName() + ")";
}

/// Builds node trees from parsed layout files.
class Builder {
public:
    // A root of another kind is only logged. instantiate makes a LayoutNode regardless, so keys
    // that only a button or a text understands have no effect on a root.
    LayoutNode* buildRoot(const Document& doc) {
        if (doc.root.kind != NodeKind::Node) {
            log("layout \"%s\": the root must be of type \"Node\" (built as a plain node)", doc.file.c_str());
        }
        return instantiate(doc);
    }

private:
    /// The root of `doc` with everything in it.
    LayoutNode* instantiate(const Document& doc) {
        // Pushed before the children are built and popped after them, so the list holds just the
        // chain of open layouts. If A embeds B twice side by side, it reads [A, B], then [A], then
        // [A, B] again, and both copies are built.
        building_.push_back(doc.path);
        LayoutNode* root = LayoutNode::create(doc.file);
        applyCommon(root, doc.root);
        addChildren(root, doc.root, doc);
        building_.pop_back();
        return root;
    }

    void problem(const Document& doc, const NodeSpec& spec, const std::string& what) const {
        log("layout \"%s\": node \"%s\": %s", doc.file.c_str(), nodeLabel(spec).c_str(), what.c_str());
    }

    /// True when picture `file` can be found; logs the layout, node and picture otherwise.
    bool pictureThere(const Document& doc, const NodeSpec& spec, const std::string& file, const char* role) {
        // An empty name means the node has no such picture, which is not a problem and is not
        // logged.
        if (file.empty()) return false;
        auto known = found_.find(file);
        // Both answers are remembered, so a picture shared by fifty nodes is looked up once, yet
        // each node that misses it still gets its own log line. The memory ends with the Builder,
        // so the next load looks again.
        if (known == found_.end()) known = found_.emplace(file, Files::instance().exists(file)).first;
        if (!known->second) problem(doc, spec, std::string(role) + " \"" + file + "\" not found");
        return known->second;
    }

    /// Applies the common keys the node description states.
    static void applyCommon(Node* node, const NodeSpec& spec) {
        using namespace layoutfile;
        // A bit is set for each key the file states. Keys left out must not be applied, or their
        // defaults would overwrite what the node already has, such as a size taken from its
        // picture.
        const uint32_t g = spec.given;
        if (g & kGivenName) node->setName(spec.name);
        if (g & kGivenTag) node->setTag(spec.tag);
        // This runs after the picture is set, so a stated size wins over the picture's. On an
        // ImageView it also stops later pictures from changing the size.
        if (g & kGivenSize) node->setContentSize(spec.size);
        if (g & kGivenAnchor) node->setAnchorPoint(spec.anchor);
        if (g & kGivenPosition) node->setPosition(spec.position);
        if (g & kGivenScaleX) node->setScaleX(spec.scaleX);
        if (g & kGivenScaleY) node->setScaleY(spec.scaleY);
        if (g & kGivenRotation) node->setRotation(spec.rotation);
        // A colour layer's colour and opacity are its fill, set when it was made;
        // as the node's own they would tint its children too.
        const bool fill = spec.kind == NodeKind::ColorLayer;
        if ((g & kGivenOpacity) && !fill) node->setOpacity(spec.opacity);
        if (g & kGivenVisible) node->setVisible(spec.visible);
        if ((g & kGivenColor) && !fill) node->setColor(spec.color);
        if (g & kGivenBlend) node->setBlendMode(spec.additive ? BlendMode::Add : BlendMode::Normal);
    }

    // The label starts empty and receives its text last, so none of the style setters runs on a
    // label that already holds the text. A missing font is logged and the label keeps the one it
    // was created with.
    Node* buildText(const NodeSpec& spec, const Document& doc) {
        TextLabel* label = TextLabel::create("", spec.fontSize);
        if (!spec.font.empty()) {
            if (Files::instance().exists(spec.font)) {
                label->setFont(spec.font);
            } else {
                problem(doc, spec, "font \"" + spec.font + "\" not found (the engine's font is used)");
            }
        }
        // The file format and the label have separate alignment types. Any value other than Left
        // or Right becomes Center.
        label->setAlignment(spec.align == layoutfile::TextAlignment::Left    ? TextAlign::Left
                            : spec.align == layoutfile::TextAlignment::Right ? TextAlign::Right
                                                                             : TextAlign::Center);
        label->setWrapWidth(spec.wrapWidth);
        label->setTextColor(spec.textColor);
        if (spec.outline > 0) label->setOutline(spec.outline, spec.outlineColor);
        label->setText(spec.text);
        return label;
    }

    void addChildren(Node* node, const NodeSpec& spec, const Document& doc) {
        Node* holder = node;
        // Children of a scroll view belong in its inner container, the part that moves. findChild
        // looks there first for the same reason.
        if (auto* scroll = dynamic_cast<ScrollView*>(node)) holder = scroll->innerContainer();
        for (const NodeSpec& childSpec : spec.children) {
            Node* child = build(childSpec, doc);
            if (child) holder->addChild(child, childSpec.z);
        }
    }

    // Works in a fixed order: the kind's own setup, then the common keys, then the children. Later
    // steps rely on earlier ones, since the common keys may override what the setup chose.
    Node* build(const NodeSpec& spec, const Document& doc) {
        Node* node = nullptr;
        switch (spec.kind) {
            case NodeKind::Node:
                node = Node::create();
                break;
            case NodeKind::Sprite: {
                Sprite* sprite = Sprite::create();
                if (pictureThere(doc, spec, spec.picture, "picture")) sprite->setPicture(spec.picture);
                sprite->setFlippedX(spec.flipX);
                node = sprite;
                break;
            }
            case NodeKind::ColorLayer: {
                // A colour layer without a stated size covers the director's design size.
                const Size size =
                    (spec.given & layoutfile::kGivenSize) ? spec.size : Director::instance().designSize();
                // The node's opacity becomes the alpha of the fill: colour (10, 20, 30) with
                // opacity 128 gives the fill (10, 20, 30, 128).
                node = ColorLayer::create({spec.color.r, spec.color.g, spec.color.b, spec.opacity}, size);
                break;
            }
            case NodeKind::Button: {
                Button* button = Button::create();
                if (pictureThere(doc, spec, spec.picture, "normal picture"))
                    button->setNormalPicture(spec.picture);
                if (pictureThere(doc, spec, spec.pressed, "pressed picture"))
                    button->setPressedPicture(spec.pressed);
                if (pictureThere(doc, spec, spec.disabled, "disabled picture")) {
                    button->setDisabledPicture(spec.disabled);
                }
                button->setBright(spec.bright);
                button->setEnabled(spec.enabled);
                node = button;
                break;
            }
            case NodeKind::AtlasLabel: {
                AtlasLabel* label = AtlasLabel::create();
                if (pictureThere(doc, spec, spec.picture, "atlas")) {
                    label->setAtlas(spec.picture, spec.cellWidth, spec.cellHeight, spec.firstChar);
                }
                // The text is set even when the atlas was not found, so the label still holds it.
                label->setText(spec.text);
                node = label;
                break;
            }
            case NodeKind::LoadingBar: {
                LoadingBar* bar = LoadingBar::create();
                if (pictureThere(doc, spec, spec.picture, "picture")) bar->setPicture(spec.picture);
                bar->setPercent(spec.percent);
                bar->setFillFromRight(spec.fillFromRight);
                node = bar;
                break;
            }
            case NodeKind::ScrollView: {
                // Without an inner size the container is as large as the view itself, which leaves
                // nothing beyond the edges to scroll to.
                ScrollView* scroll =
                    ScrollView::create(spec.size, spec.hasInnerSize ? spec.innerSize : spec.size);
                scroll->setDirection(
                    spec.axes == layoutfile::ScrollAxes::Vertical     ? ScrollView::Direction::Vertical
                    : spec.axes == layoutfile::ScrollAxes::Horizontal ? ScrollView::Direction::Horizontal
                                                                      : ScrollView::Direction::Both);
                scroll->setBounceEnabled(spec.bounce);
                scroll->setInertiaEnabled(spec.inertia);
                scroll->setClipping(spec.clip);
                // The offset is the position of the inner container, not of the view, whose own
                // position comes from the common keys.
                if (spec.hasOffset) scroll->innerContainer()->setPosition(spec.offset);
                node = scroll;
                break;
            }
            case NodeKind::Panel: {
                Panel* panel = Panel::create();
                if (spec.hasBackground) panel->setBackgroundColor(spec.background);
                if (pictureThere(doc, spec, spec.picture, "picture"))
                    panel->setBackgroundPicture(spec.picture);
                panel->setClipping(spec.clip);
                node = panel;
                break;
            }
            case NodeKind::ImageView: {
                ImageView* image = ImageView::create();
                if (pictureThere(doc, spec, spec.picture, "picture")) image->setPicture(spec.picture);
                node = image;
                break;
            }
            case NodeKind::Text:
                node = buildText(spec, doc);
                break;
            case NodeKind::Layout:
                node = buildEmbedded(spec, doc);
                break;
            case NodeKind::Particle:
                node = buildParticle(spec, doc);
                break;
        }
        // A particle node that could not be made arrives here as null. The plain node in its place
        // keeps the name, position and children, so lookups by name still succeed.
        if (!node) node = Node::create();
        // For an embedded layout, the inner root's keys were already applied by instantiate, and
        // the keys of the embedding node now go on top. If the inner root states size 200 by 100
        // and the embedding node only a position, the size stays 200 by 100.
        applyCommon(node, spec);
        // An embedded layout already has the children of its own file; those listed by the
        // embedding node are added to them.
        addChildren(node, spec, doc);
        return node;
    }

    // Each failure answers an empty LayoutNode instead of null. It still carries the file name it
    // was given, so fileOf can name that file for anything looked up below it.
    Node* buildEmbedded(const NodeSpec& spec, const Document& doc) {
        if (spec.file.empty()) return LayoutNode::create("");
        if (!Files::instance().exists(spec.file)) {
            problem(doc, spec, "embedded layout \"" + spec.file + "\" not found");
            return LayoutNode::create(spec.file);
        }
        std::shared_ptr<const Document> inner = layoutfile::load(spec.file);
        if (!inner) return LayoutNode::create(spec.file);
        // Full paths are compared because different names can lead to the same file. If menu
        // embeds popup and popup embeds menu, the list is [menu, popup] when menu comes up again,
        // and leaving that one empty ends the recursion.
        if (std::find(building_.begin(), building_.end(), inner->path) != building_.end()) {
            problem(doc, spec, "embedded layout \"" + spec.file + "\" contains itself (left empty)");
            return LayoutNode::create(spec.file);
        }
        LayoutNode* node = instantiate(*inner);
        if (!spec.autoPlay.empty()) {
            if (Timeline* timeline = Timeline::create(spec.file)) {
                // The timeline is attached to the node before it is told to play. Only embedded
                // layouts start by themselves here; load starts nothing for the outermost root.
                node->runAction(timeline);
                timeline->play(spec.autoPlay, spec.autoPlayLoop);
            }
        }
        return node;
    }

    // Null tells build to use a plain node instead.
    Node* buildParticle(const NodeSpec& spec, const Document& doc) {
        if (spec.file.empty()) return nullptr;
        const std::string path = Files::instance().fullPath(spec.file);
        if (path.empty()) {
            problem(doc, spec, "particle file \"" + spec.file + "\" not found");
            return nullptr;
        }
        const auto& factory = particleFactory();
        // A factory that is set decides alone: when it answers null, the engine's particle system
        // is not tried.
        if (factory) return factory(path);
        return ParticleSystem::create(path);
    }

    std::vector<std::string> building_;            // full paths of the layouts being built, outermost first
    std::unordered_map<std::string, bool> found_;  // pictures looked up during this load
};

/// Asks the director to read the pictures of `doc` and of the layouts embedded
/// in it (each file once: `seen` holds the full paths met); answers how many.
int preloadDocument(const Document& doc, std::vector<std::string>& seen) {
    // Paths are never removed from the list, unlike in Builder, because asking for a file's
    // pictures once is enough. This check also ends the recursion when layouts embed each other.
    if (std::find(seen.begin(), seen.end(), doc.path) != seen.end()) return 0;
    seen.push_back(doc.path);
    int asked = 0;
    const auto picture = [&asked](const std::string& name) {
        if (name.empty()) return;
        const std::string path = Files::instance().fullPath(name);
        if (path.empty()) return;
        Director::instance().preloadPicture(path);
        // Counts requests, not distinct pictures: two sprites showing the same file add 2.
        ++asked;
    };
    // The tree is walked with an explicit stack of pointers into the document, which the caller
    // keeps alive and nobody changes meanwhile.
    std::vector<const NodeSpec*> todo{&doc.root};
    while (!todo.empty()) {
        // The reference is to the node description and not to the stack's slot, so it stays valid
        // after the pop and while children are pushed.
        const NodeSpec& spec = *todo.back();
        todo.pop_back();
        picture(spec.picture);
        picture(spec.pressed);
        picture(spec.disabled);
        if (spec.kind == NodeKind::Layout && !spec.file.empty()) {
            if (auto inner = layoutfile::load(spec.file)) asked += preloadDocument(*inner, seen);
        } else if (spec.kind == NodeKind::Particle && !spec.file.empty()) {
            asked += ParticleSystem::preloadPicture(spec.file) ? 1 : 0;
        }
        for (const NodeSpec& child : spec.children) todo.push_back(&child);
    }
    for (const auto& track : doc.timeline.tracks) {
        // Only in picture tracks does a key's text name a picture file.
        if (track.property != layoutfile::TrackProperty::Picture) continue;
        for (const auto& key : track.keys) picture(key.text);
    }
    return asked;
}

}  // namespace

int Layout::preloadPictures(const std::string& file) {
    std::shared_ptr<const Document> doc = layoutfile::load(file);
    if (!doc) return 0;
    std::vector<std::string> seen;
    return preloadDocument(*doc, seen);
}

LayoutNode* LayoutNode::create(const std::string& file) {
    return createObject<LayoutNode>(file);
}

bool LayoutNode::init(const std::string& file) {
    file_ = file;
    return true;
}

LayoutNode* Layout::load(const std::string& file) {
    std::shared_ptr<const Document> doc = layoutfile::load(file);
    if (!doc) return nullptr;
    // A new Builder for each load starts with no open layouts and no remembered lookups. `doc`
    // keeps the description alive until the tree is finished.
    return Builder().buildRoot(*doc);
}

Node* Layout::findChild(Node* parent, const std::string& name) {
    if (!parent) return nullptr;
    if (auto* scroll = dynamic_cast<ScrollView*>(parent)) {
        if (Node* found = scroll->innerContainer()->childByName(name)) return found;
    }
    // Also reached for a scroll view whose inner container lacks the name, so nodes attached to
    // the view itself can be found. When both hold the name, the inner container wins.
    return parent->childByName(name);
}

Node* Layout::child(Node* parent, const std::string& name) {
    if (!parent) {
        log("layout lookup: no parent node to find \"%s\" in", name.c_str());
        return nullptr;
    }
    Node* found = findChild(parent, name);
    if (!found) {
        // A tree made in code has no layout node above it, so the message then names only the
        // parent.
        const std::string file = fileOf(parent);
        if (file.empty()) {
            log("no node \"%s\" in \"%s\"", name.c_str(), nodeLabel(parent).c_str());
        } else {
            log("layout \"%s\": no node \"%s\" in \"%s\"", file.c_str(), name.c_str(),
                nodeLabel(parent).c_str());
        }
    }
    return found;
}

Node* Layout::child(Node* root, const std::string& parentName, const std::string& name) {
    Node* parent = child(root, parentName);
    // The first lookup has already logged a missing parent, so stopping here avoids a second line
    // for the same cause.
    return parent ? child(parent, name) : nullptr;
}

// Both nodes must be non-null, since they are dereferenced. The caller `as` ensures it: it returns
// early on a null `found`, and a node is only found under a parent that exists.
void Layout::reportWrongKind(Node* found, Node* parent, const std::string& name) {
    const std::string file = fileOf(parent);
    log("layout \"%s\": node \"%s\" in \"%s\" is a %s, not the kind asked for", file.c_str(), name.c_str(),
        nodeLabel(parent).c_str(), found->kindName());
}

std::string Layout::fileOf(const Node* node) {
    // The walk starts at the node itself and stops at the nearest layout node. For a node inside a
    // layout embedded in another, the answer is the embedded file, not the outer one.
    for (const Node* n = node; n; n = n->parent()) {
        if (auto* layout = dynamic_cast<const LayoutNode*>(n)) return layout->file();
    }
    return {};
}

// Affects only trees built afterwards. Passing an empty function brings back the engine's own
// particle system.
void Layout::setParticleFactory(std::function<Node*(const std::string& fullPath)> factory) {
    particleFactory() = std::move(factory);
}

void Layout::clearCache() {
    layoutfile::clearCache();
}

}  // namespace engine

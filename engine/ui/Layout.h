#pragma once

#include <functional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Node.h"

namespace engine {

/// The root of a loaded layout, and every embedded layout inside one: a plain
/// node that remembers the layout file it was built from, so that the file's
/// own timeline can be created for it (`Timeline::createFor`) and log lines can
/// name the file.
class LayoutNode : public Node {
public:
    static LayoutNode* create(const std::string& file);
    bool init() override { return true; }
    bool init(const std::string& file);

    /// The layout file this node was built from, as it was named.
    const std::string& file() const { return file_; }
    const char* kindName() const override { return "Layout"; }

public:
    /// Use `create`; the constructor is public for two-phase creation only.
    LayoutNode() = default;

private:
    std::string file_;
};

/// Layout files (".csb" names; JSON inside, see docs/LAYOUTS.md): loading them
/// into node trees, and finding their nodes by name.
class Layout {
public:
    /// Builds the node tree of layout file `file` (found through the search
    /// paths) and answers its root (autoreleased), or null when the file is
    /// missing or malformed (one log line names the file and the problem). A
    /// missing picture or embedded layout inside the file is logged with the file
    /// and node names and leaves that node without its picture or content.
    static LayoutNode* load(const std::string& file);

    /// The direct child named `name` of `parent` (of a scroll view: of its inner
    /// container), or null with a log line naming the layout file, the parent and
    /// the name.
    static Node* child(Node* parent, const std::string& name);
    /// The child `name` of the direct child `parentName` of `root`, or null (logged).
    static Node* child(Node* root, const std::string& parentName, const std::string& name);
    /// `child` of a kind: null (logged) also when the node is of another kind.
    template <class T>
    static T* child(Node* parent, const std::string& name) {
        return as<T>(child(parent, name), parent, name);
    }
    template <class T>
    static T* child(Node* root, const std::string& parentName, const std::string& name) {
        Node* parent = child(root, parentName);
        return parent ? as<T>(child(parent, name), parent, name) : nullptr;
    }
    /// The same lookups without a log line when nothing is found.
    static Node* findChild(Node* parent, const std::string& name);

    /// The layout file `node` belongs to: that of the nearest layout node among
    /// the node and its ancestors; empty when none.
    static std::string fileOf(const Node* node);

    /// Makes the nodes of kind "Particle": `factory(fullPath)` answers a node
    /// showing the particle file, or null (then a plain node stands in). Without
    /// a factory the engine's particle system is used.
    static void setParticleFactory(std::function<Node*(const std::string& fullPath)> factory);

    /// Reads layout file `file` and the pictures its trees show (those of its
    /// nodes, of the layouts embedded in it, of its particle files and of its
    /// timeline's picture keys) through the director's canvas now, so that the
    /// frame that first builds and draws such a tree neither parses the file
    /// nor decodes a picture. Answers how many pictures were asked for; what is
    /// missing is logged when a tree is built, as ever.
    static int preloadPictures(const std::string& file);

    /// Forgets the parsed layout files kept for reuse (with
    /// `Files::setReloadChangedFiles` on, a file that changed on disk is read
    /// again anyway).
    static void clearCache();

private:
    template <class T>
    static T* as(Node* found, Node* parent, const std::string& name) {
        if (!found) return nullptr;
        if (T* typed = dynamic_cast<T*>(found)) return typed;
        reportWrongKind(found, parent, name);
        return nullptr;
    }
    static void reportWrongKind(Node* found, Node* parent, const std::string& name);
};

}  // namespace engine

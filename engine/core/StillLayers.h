#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace engine {

class Canvas;
class Node;

/// Draws a tree whose first drawings are still subtrees (`Node::setStill`)
/// from pictures made once. The still subtrees taken are those drawn before
/// anything else that draws: each has its own opaque picture of the screen,
/// made of the picture before it and its own drawing, so a change to one is
/// made again from the one below without drawing that again; a frame starts
/// with a copy of the top picture and then draws the tree without the still
/// subtrees. Pixel for pixel that is the tree drawn as usual (the pictures
/// have the output's pixels, start opaque black as a frame does, and keep
/// every drawing in its order), as long as a still subtree lies under no
/// clipping node and what it draws changes only as its nodes' places and
/// looks show or when it is marked changed. A canvas that keeps no pictures
/// (`Canvas::keepsPictures`) gets the tree drawn as usual.
class StillLayers {
public:
    StillLayers();
    ~StillLayers();
    StillLayers(const StillLayers&) = delete;
    StillLayers& operator=(const StillLayers&) = delete;

    /// Draws `root` (its world the identity) on `canvas`, whose design area is `design`.
    void draw(Canvas& canvas, Node& root, Size design);
    /// Forgets the pictures' state (they are made again when next drawn).
    void forget();

    /// Still subtrees drawn from pictures in the last frame.
    std::size_t layersShown() const { return shown_; }
    /// Pictures made since this object was made (the first of each, and remakes).
    long picturesMade() const { return made_; }

private:
    /// A still subtree as met in drawing order, with what it is drawn under.
    struct Found {
        Node* node = nullptr;
        Transform parentWorld;
        uint8_t parentOpacity = 255;
        Color3 parentColor;
        uint64_t signature = 0;  // of the subtree's nodes, their marks of change included
    };
    struct Layer {
        RefPtr<Node> node;
        Found found;
        bool made = false;
    };

    /// The still subtrees drawn before anything else that draws, in order.
    void collect(Node& root);
    bool walk(Node& node, const Transform& parentWorld, uint8_t parentOpacity, Color3 parentColor);
    static uint64_t signatureOf(const Node& node);
    static bool same(const Found& a, const Found& b);
    static std::string pictureName(std::size_t index);

    std::vector<Found> found_;
    std::vector<Layer> layers_;
    long epoch_ = -1;
    Size design_;
    std::size_t shown_ = 0;
    long made_ = 0;
};

}  // namespace engine

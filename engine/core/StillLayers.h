#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace engine {

class Canvas;
class Node;

/// Draws a tree with still subtrees (`Node::setStill`) from pictures made
/// once. A still subtree is taken when nothing drawn before it and not taken
/// touches what it draws, so drawing it first gives the same pixels (from the
/// first one that cannot be taken on, every one is drawn as usual): the
/// pictures are opaque pictures of the screen, each made of the one below and
/// its own still subtrees, so a change to one is made again from the picture
/// below without drawing that again; a frame starts with a copy of the top
/// picture and draws the tree without the subtrees taken. Pixel for pixel
/// that is the tree drawn as usual (the pictures have the output's pixels,
/// start opaque black as a frame does, and keep every drawing in its order),
/// as long as a still subtree lies under no clipping node and what it draws
/// changes only as its nodes' places and looks show or when it is marked
/// changed. A canvas that keeps no pictures (`Canvas::keepsPictures`) gets the
/// tree drawn as usual.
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
    /// Pictures at most: the still subtrees taken beyond the last but one
    /// share the last (the background, what moves with the board, the rest).
    static constexpr std::size_t kMostPictures = 3;

    /// A still subtree as met in drawing order, with what it is drawn under.
    struct Found {
        Node* node = nullptr;
        Transform parentWorld;
        uint8_t parentOpacity = 255;
        Color3 parentColor;
        uint64_t signature = 0;  // of the subtree's nodes, their marks of change included
    };
    struct Layer {
        std::vector<Found> members;
        std::vector<RefPtr<Node>> kept;  // the members, alive while their picture is
        bool made = false;
    };
    /// The parts of the design area drawn on so far this frame by what is
    /// not taken, in cells of a coarse grid (a drawing marks every cell its
    /// bounding box meets, so cells left clear are sure to be untouched).
    class Touched {
    public:
        static constexpr int kColumns = 32, kRows = 64;
        void clear(Size design);
        void mark(Vec2 low, Vec2 high);
        bool meets(Vec2 low, Vec2 high) const;
        bool empty() const { return empty_; }

    private:
        bool cells(Vec2 low, Vec2 high, int& r0, int& r1, uint32_t& mask) const;
        uint32_t rows_[kRows] = {};
        Size design_;
        bool empty_ = true;
    };

    /// The still subtrees taken this frame, in drawing order.
    void collect(Node& root);
    bool walk(Node& node, const Transform& parentWorld, uint8_t parentOpacity, Color3 parentColor);
    /// Adds the world bounds of each drawing of the subtree to `boxes`.
    static void boxesOf(Node& node, const Transform& parentWorld, uint8_t parentOpacity, Color3 parentColor,
                        std::vector<std::pair<Vec2, Vec2>>& boxes);
    static uint64_t signatureOf(const Node& node);
    static bool same(const Found& a, const Found& b);
    static std::string pictureName(std::size_t index);

    std::vector<Found> found_;
    bool blocked_ = false;                      // a still subtree met this frame could not be taken
    std::vector<std::pair<Vec2, Vec2>> boxes_;  // a still subtree's drawings, while it is weighed
    Touched touched_;
    std::vector<Layer> layers_;
    long epoch_ = -1;
    Size design_;
    std::size_t shown_ = 0;
    long made_ = 0;
};

}  // namespace engine

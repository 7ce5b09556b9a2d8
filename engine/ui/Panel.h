#pragma once

#include <string>

#include "engine/core/Node.h"
#include "engine/ui/Picture.h"

namespace engine {

/// A rectangle of its content size that holds other nodes, with an optional
/// background colour and background picture (stretched over the size), and
/// that may clip its children to its rectangle.
class Panel : public Node {
public:
    static Panel* create(Size size);
    static Panel* create();
    bool init() override;
    bool init(Size size);

    /// Fills the panel with `colour` (its alpha times the node's opacity) under its children.
    void setBackgroundColor(Color4 colour);
    void clearBackgroundColor() { hasBackground_ = false; }
    bool hasBackgroundColor() const { return hasBackground_; }
    Color4 backgroundColor() const { return background_; }
    /// Draws a picture over the panel; false (logged) when it cannot be found. Empty clears it.
    bool setBackgroundPicture(const std::string& file);
    const std::string& backgroundPicture() const { return picture_.file; }
    /// A clipping panel shows (and takes touches for) its children only inside its rectangle.
    void setClipping(bool on) { clipping_ = on; }
    bool isClipping() const { return clipping_; }

    void draw(Canvas& canvas, const Transform& world, Color4 tint) override;
    void visit(Canvas& canvas, const Transform& parentWorld, uint8_t parentOpacity,
               Color3 parentColor) override;
    const char* kindName() const override { return "Panel"; }

public:
    /// Use `create`; the constructor is public for two-phase creation only.
    Panel() = default;

private:
    PictureFile picture_;
    Color4 background_{0, 0, 0, 0};
    bool hasBackground_ = false;
    bool clipping_ = false;
};

}  // namespace engine

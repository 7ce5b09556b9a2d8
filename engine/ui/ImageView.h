#pragma once

#include <string>

#include "engine/core/Node.h"
#include "engine/ui/Picture.h"

namespace engine {

/// A picture stretched over its content size; the picture can be changed. The
/// content size follows the picture unless it was set explicitly.
class ImageView : public Node {
public:
    /// An image view of `file`, or null when it cannot be found (logged).
    static ImageView* create(const std::string& file);
    static ImageView* create();
    bool init() override;
    bool init(const std::string& file);

    /// Changes the picture; false (keeping the old one, logged) when it cannot be found.
    bool setPicture(const std::string& file);
    const std::string& picture() const { return picture_.file; }
    const std::string& picturePath() const { return picture_.path; }

    void setContentSize(Size size) override;
    void draw(Canvas& canvas, const Transform& world, Color4 tint) override;
    const char* kindName() const override { return "ImageView"; }

public:
    /// Use `create`; the constructor is public for two-phase creation only.
    ImageView() = default;

private:
    PictureFile picture_;
    bool sizeSet_ = false;
};

}  // namespace engine

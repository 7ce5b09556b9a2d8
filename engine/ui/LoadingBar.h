#pragma once

#include <string>

#include "engine/core/Node.h"
#include "engine/ui/Picture.h"

namespace engine {

/// A bar that shows part of its picture: `percent` (0 to 100) of its width,
/// from the left edge (or from the right one). The content size is the
/// picture's size unless set; the anchor is the centre.
class LoadingBar : public Node {
public:
    /// A bar of `file` at `percent`, or null when the picture cannot be found (logged).
    static LoadingBar* create(const std::string& file, float percent = 100);
    static LoadingBar* create();
    bool init() override;
    bool init(const std::string& file, float percent);

    /// Sets the filled part; values below 0 become 0, above 100 become 100 (and
    /// a value that is not a number becomes 0).
    void setPercent(float percent);
    float percent() const { return percent_; }
    /// Changes the picture; false (keeping the old one, logged) when it cannot be found.
    bool setPicture(const std::string& file);
    const std::string& picture() const { return picture_.file; }
    /// Fills from the right edge instead of the left one.
    void setFillFromRight(bool on) { fromRight_ = on; }
    bool fillsFromRight() const { return fromRight_; }

    void setContentSize(Size size) override;
    void draw(Canvas& canvas, const Transform& world, Color4 tint) override;
    const char* kindName() const override { return "LoadingBar"; }

public:
    /// Use `create`; the constructor is public for two-phase creation only.
    LoadingBar() = default;

private:
    PictureFile picture_;
    float percent_ = 100;
    bool fromRight_ = false;
    bool sizeSet_ = false;
};

}  // namespace engine

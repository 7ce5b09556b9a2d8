/*
 * Shows `percent` of a picture's width by cutting the source and the drawn area by the same
 * fraction, so the visible part keeps the scale of the full bar. The bar's size follows its
 * picture until `setContentSize` is called on it; from then on a new picture leaves the size
 * alone.
 */
#include "engine/ui/LoadingBar.h"

#include <cmath>

#include "engine/core/Canvas.h"

namespace engine {

LoadingBar* LoadingBar::create(const std::string& file, float percent) {
    return createObject<LoadingBar>(file, percent);
}

LoadingBar* LoadingBar::create() {
    return createObject<LoadingBar>();
}

bool LoadingBar::init() {
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

bool LoadingBar::init(const std::string& file, float percent) {
    init();
    if (!setPicture(file)) return false;
    setPercent(percent);
    return true;
}

void LoadingBar::setPercent(float percent) {
    if (std::isnan(percent)) percent = 0;
    percent_ = percent < 0 ? 0 : (percent > 100 ? 100 : percent);
}

bool LoadingBar::setPicture(const std::string& file) {
    if (!picture_.assign(file)) return false;
    // Goes past the override, which would set `sizeSet_` and keep the next picture from sizing the
    // bar.
    if (!sizeSet_) Node::setContentSize(picture_.size);
    return true;
}

void LoadingBar::setContentSize(Size size) {
    sizeSet_ = true;
    Node::setContentSize(size);
}

void LoadingBar::draw(Canvas& canvas, const Transform& world, Color4 tint) {
    if (picture_.empty() || percent_ <= 0) return;
    const float part = percent_ / 100;
    const Size size = contentSize();
    const Size shown(size.width * part, size.height);
    const float sourceWidth = picture_.size.width * part;
    // A picture 200 wide in a bar 100 wide at 25 percent: the source starts at 150 and is 50 wide,
    // drawn 25 wide and moved by 75.
    if (fromRight_) {
        const Rect source(picture_.size.width - sourceWidth, 0, sourceWidth, picture_.size.height);
        canvas.drawPicture(picture_.path, source, shown,
                           world * Transform::translation(size.width - shown.width, 0), tint);
    } else {
        canvas.drawPicture(picture_.path, Rect(0, 0, sourceWidth, picture_.size.height), shown, world, tint);
    }
}

}  // namespace engine

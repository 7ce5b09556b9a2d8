/*
 * Draws a picture stretched to the node's content size, which follows every newly set picture
 * until setContentSize is called on the view itself.
 */
#include "engine/ui/ImageView.h"

#include "engine/core/Canvas.h"

namespace engine {

ImageView* ImageView::create(const std::string& file) {
    return createObject<ImageView>(file);
}

ImageView* ImageView::create() {
    return createObject<ImageView>();
}

bool ImageView::init() {
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

bool ImageView::init(const std::string& file) {
    return init() && setPicture(file);
}

bool ImageView::setPicture(const std::string& file) {
    if (!picture_.assign(file)) return false;
    // Calling Node's version directly leaves sizeSet_ false, so a later picture can still resize
    // the view.
    if (!sizeSet_) Node::setContentSize(picture_.size);
    return true;
}

void ImageView::setContentSize(Size size) {
    sizeSet_ = true;
    Node::setContentSize(size);
}

void ImageView::draw(Canvas& canvas, const Transform& world, Color4 tint) {
    if (!picture_.empty()) canvas.drawPicture(picture_.path, Rect(), contentSize(), world, tint);
}

}  // namespace engine

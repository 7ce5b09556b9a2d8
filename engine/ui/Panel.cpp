/*
 * Draws a rectangle with an optional colour and, over it, an optional picture; when clipping is
 * on, `visit` wraps the whole visit of the panel in a clip.
 */
#include "engine/ui/Panel.h"

#include "engine/core/Canvas.h"

namespace engine {

Panel* Panel::create(Size size) {
    return createObject<Panel>(size);
}

Panel* Panel::create() {
    return createObject<Panel>();
}

bool Panel::init() {
    return true;
}

bool Panel::init(Size size) {
    setContentSize(size);
    return true;
}

void Panel::setBackgroundColor(Color4 colour) {
    background_ = colour;
    hasBackground_ = true;
}

bool Panel::setBackgroundPicture(const std::string& file) {
    return picture_.assign(file);
}

void Panel::draw(Canvas& canvas, const Transform& world, Color4 tint) {
    if (hasBackground_) {
        // Each channel is scaled by the tint's and loses its fraction: tint alpha 128 and
        // background alpha 128 give 128 * 128 / 255 = 64.
        const Color4 fill{static_cast<uint8_t>(tint.r * background_.r / 255),
                          static_cast<uint8_t>(tint.g * background_.g / 255),
                          static_cast<uint8_t>(tint.b * background_.b / 255),
                          static_cast<uint8_t>(tint.a * background_.a / 255)};
        canvas.fillRect(contentSize(), world, fill);
    }
    if (!picture_.empty()) canvas.drawPicture(picture_.path, Rect(), contentSize(), world, tint);
}

void Panel::visit(Canvas& canvas, const Transform& parentWorld, uint8_t parentOpacity, Color3 parentColor) {
    if (!clipping_ || !isVisible()) {
        Node::visit(canvas, parentWorld, parentOpacity, parentColor);
        return;
    }
    // The clip is placed with the panel's own transform, since only the parent's is passed in;
    // without the pop it would also cut nodes drawn later.
    canvas.pushClip(contentSize(), parentWorld * localTransform());
    Node::visit(canvas, parentWorld, parentOpacity, parentColor);
    canvas.popClip();
}

}  // namespace engine

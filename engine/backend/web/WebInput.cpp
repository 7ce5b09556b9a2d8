/*
 * Turns page input into engine events: canvas points become design points, then go to the
 * director's dispatcher as touch, wheel or key events. One tracked finger and a background flag
 * decide what passes. The finger's id and last point are kept from its going down until it lifts
 * or is cancelled, and hiding the page ends it before the app is told.
 */
#include "engine/backend/web/WebInput.h"

#include "engine/core/Director.h"
#include "engine/core/Events.h"

namespace engine {

// Without a view the point passes through unchanged, with no scaling and no flip of y.
Vec2 WebInput::toDesign(Vec2 canvasPoint) const {
    const View* view = Director::instance().view();
    return view ? view->windowToDesign(canvasPoint) : canvasPoint;
}

void WebInput::fingerDown(long finger, Vec2 canvasPoint) {
    // While one finger is down, a second is dropped here, and its later moves and lift fail the id
    // test in the other methods.
    if (touching_ || background_) return;
    touching_ = true;
    finger_ = finger;
    last_ = toDesign(canvasPoint);
    Director::instance().events().dispatchTouch(EventDispatcher::Phase::Began, last_);
}

void WebInput::fingerMoved(long finger, Vec2 canvasPoint) {
    if (!touching_ || finger != finger_) return;
    last_ = toDesign(canvasPoint);
    Director::instance().events().dispatchTouch(EventDispatcher::Phase::Moved, last_);
}

void WebInput::fingerUp(long finger, Vec2 canvasPoint) {
    if (!touching_ || finger != finger_) return;
    touching_ = false;
    last_ = toDesign(canvasPoint);
    Director::instance().events().dispatchTouch(EventDispatcher::Phase::Ended, last_);
}

void WebInput::fingerCancelled(long finger) {
    if (!touching_ || finger != finger_) return;
    touching_ = false;
    // A cancel brings no point, so the last one sent is reported again.
    Director::instance().events().dispatchTouch(EventDispatcher::Phase::Cancelled, last_);
}

void WebInput::wheel(Vec2 canvasPoint, Vec2 notches) {
    if (background_) return;
    Director::instance().events().dispatchWheel(toDesign(canvasPoint), notches);
}

void WebInput::backKey(bool pressed) {
    if (background_) return;
    Director::instance().events().dispatchKey(KeyCode::Back, pressed);
}

void WebInput::pageHidden() {
    if (background_) return;
    if (touching_) fingerCancelled(finger_);
    background_ = true;
    if (app_) app_->onBackground();
    // A hidden page may be closed or thrown away with no further word.
    if (app_) app_->onLeaving();
}

void WebInput::pageClosing() {
    // Not guarded by the background flag: closing a page that is already hidden calls onLeaving a
    // second time.
    if (app_) app_->onLeaving();
}

void WebInput::pageShown() {
    if (!background_) return;
    background_ = false;
    if (app_) app_->onForeground();
}

}  // namespace engine

/*
 * Draws a push button and turns the touches it claims into reports to one callback. `init` builds
 * the listener, and `onEnter` and `onExit` register and remove it. `touchBegan` starts tracking,
 * and the later handlers report only while `tracking_` holds. Inside a scroll view a touch is
 * passed to the view first, which may take it over and so end the tracking.
 */
#include "engine/ui/Button.h"

#include "engine/core/Canvas.h"
#include "engine/core/Director.h"
#include "engine/ui/ScrollView.h"

namespace engine {
namespace {

/// How much a button that is not bright is darkened when it has no disabled picture.
constexpr unsigned kDimmed = 128;

// Walks up from the parent and stops at the nearest scroll view, so with nested views the
// innermost one gets the touch.
ScrollView* enclosingScrollView(const Node* node) {
    for (Node* p = node->parent(); p; p = p->parent()) {
        if (auto* scroll = dynamic_cast<ScrollView*>(p)) return scroll;
    }
    return nullptr;
}

}  // namespace

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    return createObject<Button>(normal, pressed, disabled);
}

Button* Button::create() {
    return createObject<Button>();
}

bool Button::init() {
    setAnchorPoint({0.5f, 0.5f});
    listener_ = TouchListener::create();
    listener_->setSwallowTouches(true);
    // The listener lives as long as the button; the button outlives its listener's calls
    // because the dispatcher keeps the node alive during each call.
    listener_->onBegan = [this](const Touch& t) { return touchBegan(t); };
    listener_->onMoved = [this](const Touch& t) { touchMoved(t); };
    listener_->onEnded = [this](const Touch& t) { touchEnded(t); };
    listener_->onCancelled = [this](const Touch& t) { touchCancelled(t); };
    return true;
}

bool Button::init(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    if (!init()) return false;
    if (!setNormalPicture(normal)) return false;
    // The results are ignored on purpose of the flow: only a missing normal picture makes creation
    // fail.
    setPressedPicture(pressed);
    setDisabledPicture(disabled);
    return true;
}

bool Button::setNormalPicture(const std::string& file) {
    if (!normal_.assign(file)) return false;
    // Calls the base version, since the button's own `setContentSize` would set `sizeSet_` and pin
    // the size to the first picture.
    if (!sizeSet_) Node::setContentSize(normal_.size);
    return true;
}

bool Button::setPressedPicture(const std::string& file) {
    return pressed_.assign(file);
}

bool Button::setDisabledPicture(const std::string& file) {
    return disabled_.assign(file);
}

void Button::setContentSize(Size size) {
    sizeSet_ = true;
    Node::setContentSize(size);
}

const std::string& Button::shownPicturePath() const {
    if (!bright_ && !disabled_.empty()) return disabled_.path;
    if (bright_ && pressedNow_ && !pressed_.empty()) return pressed_.path;
    return normal_.path;
}

bool Button::isDrawnDimmed() const {
    return !bright_ && disabled_.empty();
}

void Button::draw(Canvas& canvas, const Transform& world, Color4 tint) {
    const std::string& path = shownPicturePath();
    if (path.empty()) return;
    if (isDrawnDimmed()) {
        // Scales the colour by about half and leaves alpha alone: 200 becomes 200 * 128 / 255 =
        // 100.
        tint.r = static_cast<uint8_t>(tint.r * kDimmed / 255);
        tint.g = static_cast<uint8_t>(tint.g * kDimmed / 255);
        tint.b = static_cast<uint8_t>(tint.b * kDimmed / 255);
    }
    canvas.drawPicture(path, Rect(), contentSize(), world, tint);
}

void Button::onEnter() {
    Node::onEnter();
    // Registered while in the running scene (a clean-up drops the registration too).
    EventDispatcher& events = Director::instance().events();
    // Removing first keeps a listener that is still registered from being added twice.
    events.removeListener(listener_.get());
    events.addTouchListener(listener_.get(), this);
}

void Button::onExit() {
    Director::instance().events().removeListener(listener_.get());
    // A touch in progress is dropped without a report; with `tracking_` off, a late handler call
    // returns before reporting.
    tracking_ = false;
    pressedNow_ = false;
    scrollView_.reset();
    Node::onExit();
}

bool Button::inside(Vec2 world) const {
    return hitTest(world) && insideClippingAncestors(this, world);
}

void Button::report(ButtonEvent event) {
    if (!callback_) return;
    // The callback may remove the button, and this reference keeps it alive until the call
    // returns.
    RefPtr<Node> keep(this);
    TouchCallback call = callback_;  // the callback may replace itself
    call(this, event);
}

bool Button::touchBegan(const Touch& touch) {
    if (!enabled_ || !isVisibleInTree() || !inside(touch.location)) return false;
    RefPtr<Node> keep(this);
    // Set before the report, so a callback that calls `cancelTouch` or `isPressed` finds the touch
    // in progress.
    tracking_ = true;
    pressedNow_ = true;
    if (ScrollView* scroll = enclosingScrollView(this)) {
        scrollView_ = scroll;
        scroll->childTouchBegan(touch);
    }
    report(ButtonEvent::Began);
    return true;
}

void Button::touchMoved(const Touch& touch) {
    RefPtr<Node> keep(this);
    if (RefPtr<Node> scroll = scrollView_) {
        // `scrollView_` stays set after the takeover, so the view goes on receiving the moves and
        // the end while the button stays silent.
        if (static_cast<ScrollView*>(scroll.get())->childTouchMoved(touch)) cancelTouch();
    }
    if (!tracking_) return;
    pressedNow_ = inside(touch.location);
    report(ButtonEvent::Moved);
}

void Button::touchEnded(const Touch& touch) {
    RefPtr<Node> keep(this);
    RefPtr<Node> scroll = scrollView_;
    // Emptied before the call, so the finished touch leaves no link to the view; the local
    // reference keeps the view alive meanwhile.
    scrollView_.reset();
    if (scroll) static_cast<ScrollView*>(scroll.get())->childTouchEnded(touch);
    if (!tracking_) return;
    // Worked out anew from the final position. A button disabled during the touch reports
    // Cancelled even when the finger is inside.
    const bool endsInside = enabled_ && inside(touch.location);
    // Both flags fall before the report, so `cancelTouch` called from the callback does nothing
    // and no second final event follows.
    tracking_ = false;
    pressedNow_ = false;
    report(endsInside ? ButtonEvent::Ended : ButtonEvent::Cancelled);
}

void Button::touchCancelled(const Touch& touch) {
    RefPtr<Node> keep(this);
    RefPtr<Node> scroll = scrollView_;
    scrollView_.reset();
    if (scroll) static_cast<ScrollView*>(scroll.get())->childTouchCancelled(touch);
    if (!tracking_) return;
    tracking_ = false;
    pressedNow_ = false;
    report(ButtonEvent::Cancelled);
}

void Button::cancelTouch() {
    // Lets a touch be cancelled once: a repeated call, or one without a touch, reports nothing.
    if (!tracking_) return;
    tracking_ = false;
    pressedNow_ = false;
    report(ButtonEvent::Cancelled);
}

}  // namespace engine

/*
 * Passes a test driver's frames, touches and keys to the one shared Director and owns the
 * application that reacts to them. launch must come first, since it installs the view factory the
 * application may use while starting. The Director holds a raw pointer to this host's canvas, so
 * quit withdraws it.
 */
#include "engine/backend/headless/HeadlessHost.h"

#include "engine/core/Director.h"

namespace engine {

HeadlessHost::HeadlessHost(std::unique_ptr<Application> app, Size windowSize)
    : app_(std::move(app)), windowSize_(windowSize) {}

HeadlessHost::~HeadlessHost() {
    // The application goes first, so its destructor still finds the director's scenes in place.
    quit();
    Director::instance().reset();
}

bool HeadlessHost::launch() {
    Director& director = Director::instance();
    director.setCanvas(drawEveryFrame_ ? &canvas_ : nullptr);
    // The factory captures a copy of the size, not this, so it stays valid after the host is gone.
    const Size size = windowSize_;
    director.setViewFactory([size](const std::string& name) { return new View(name, size); });
    if (!app_) return false;
    (void)app_->surfaceAttributes();
    const bool launched = app_->onLaunched();
    // Fills in a view only if the application set none, even when its launch answered false.
    if (!director.view()) director.setView(director.createView("headless"));
    return launched;
}

void HeadlessHost::setDrawEveryFrame(bool on) {
    drawEveryFrame_ = on;
    Director::instance().setCanvas(on ? &canvas_ : nullptr);
}

void HeadlessHost::frames(int64_t count) {
    Director::instance().advanceFrames(count);
}

void HeadlessHost::wait(double seconds, bool fastForward) {
    Director::instance().advanceSeconds(seconds, fastForward);
}

void HeadlessHost::touchBegan(Vec2 p) {
    Director::instance().events().dispatchTouch(EventDispatcher::Phase::Began, p);
}

void HeadlessHost::touchMoved(Vec2 p) {
    Director::instance().events().dispatchTouch(EventDispatcher::Phase::Moved, p);
}

void HeadlessHost::touchEnded(Vec2 p) {
    Director::instance().events().dispatchTouch(EventDispatcher::Phase::Ended, p);
}

void HeadlessHost::touchCancelled(Vec2 p) {
    Director::instance().events().dispatchTouch(EventDispatcher::Phase::Cancelled, p);
}

void HeadlessHost::tap(Vec2 p) {
    Director::instance().events().dispatchTap(p);
}

void HeadlessHost::key(int keyCode) {
    // Both halves go out in one call, with no frame run between them.
    Director::instance().events().dispatchKey(keyCode, true);
    Director::instance().events().dispatchKey(keyCode, false);
}

void HeadlessHost::background() {
    if (app_) app_->onBackground();
}

void HeadlessHost::foreground() {
    if (app_) app_->onForeground();
}

void HeadlessHost::quit() {
    // From here app() is null and background and foreground do nothing; quitting again is
    // harmless, as the destructor does after an explicit quit.
    app_.reset();
    Director::instance().setCanvas(nullptr);
}

}  // namespace engine

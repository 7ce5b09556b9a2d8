#include "engine/backend/web/WebHost.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstring>

#include "engine/backend/web/WebPage.h"
#include "engine/backend/web/WebStorage.h"
#include "engine/core/Director.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

WebHost* activeHost = nullptr;

/// The longest frame fed to the director: after a stall (a hidden tab, a busy
/// machine) the game moves on by this much, not by the whole stall.
constexpr double kLongestFrame = 0.1;
/// Wheel notches from the browser's deltas, by delta mode (pixels, lines, pages).
constexpr double kPixelsPerNotch = 100, kLinesPerNotch = 3;

EM_BOOL onFrame(double now, void* host) {
    return static_cast<WebHost*>(host)->animationFrame(now) ? EM_TRUE : EM_FALSE;
}

WebHost& hostOf(void* data) {
    return *static_cast<WebHost*>(data);
}

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void* data) {
    WebHost& host = hostOf(data);
    if (e->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
    const Vec2 at = host.canvasPoint(double(e->clientX), double(e->clientY));
    switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            host.input().fingerDown(-1, at);
            return EM_TRUE;  // no text selection, no drag of the picture
        case EMSCRIPTEN_EVENT_MOUSEMOVE:
            host.input().fingerMoved(-1, at);
            return EM_FALSE;
        case EMSCRIPTEN_EVENT_MOUSEUP:
            host.input().fingerUp(-1, at);
            return EM_FALSE;
        default:
            return EM_FALSE;
    }
}

EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void* data) {
    WebHost& host = hostOf(data);
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        const Vec2 at = host.canvasPoint(double(t.clientX), double(t.clientY));
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) host.input().fingerDown(t.identifier, at);
        if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) host.input().fingerMoved(t.identifier, at);
        if (type == EMSCRIPTEN_EVENT_TOUCHEND) host.input().fingerUp(t.identifier, at);
        if (type == EMSCRIPTEN_EVENT_TOUCHCANCEL) host.input().fingerCancelled(t.identifier);
    }
    return EM_TRUE;  // the page neither scrolls nor makes mouse clicks of the touches
}

EM_BOOL onWheel(int, const EmscriptenWheelEvent* e, void* data) {
    WebHost& host = hostOf(data);
    const double perNotch = e->deltaMode == DOM_DELTA_PIXEL  ? kPixelsPerNotch
                            : e->deltaMode == DOM_DELTA_LINE ? kLinesPerNotch
                                                             : 1;
    // The browser's y grows towards the user; a notch above 0 turns away from the user.
    host.input().wheel(host.canvasPoint(double(e->mouse.clientX), double(e->mouse.clientY)),
                       Vec2(float(e->deltaX / perNotch), float(-e->deltaY / perNotch)));
    return EM_TRUE;
}

EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* e, void* data) {
    if (std::strcmp(e->key, "Escape") != 0) return EM_FALSE;
    if (!e->repeat) hostOf(data).input().backKey(type == EMSCRIPTEN_EVENT_KEYDOWN);
    return EM_TRUE;
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* data) {
    WebHost& host = hostOf(data);
    if (e->hidden) {
        host.input().pageHidden();
    } else {
        host.input().pageShown();
    }
    return EM_FALSE;
}

const char* onBeforeUnload(int, const void*, void* data) {
    hostOf(data).input().pageClosing();
    return nullptr;  // no question put to the player
}

}  // namespace

WebHost::WebHost(std::unique_ptr<Application> app, WebOptions options)
    : app_(std::move(app)),
      options_(std::move(options)),
      frame_(static_cast<std::size_t>(WIDTH) * HEIGHT),
      input_(app_.get()) {}

WebHost::~WebHost() {
    if (running_) shutdown();
}

WebHost* WebHost::current() {
    return activeHost;
}

Vec2 WebHost::canvasPoint(double clientX, double clientY) const {
    double rect[4] = {0, 0, WIDTH, HEIGHT};
    if (!zoppel_page_canvas_rect(rect) || rect[2] <= 0 || rect[3] <= 0) return {};
    return Vec2(float((clientX - rect[0]) * WIDTH / rect[2]), float((clientY - rect[1]) * HEIGHT / rect[3]));
}

void WebHost::listen() {
    const char* canvas = options_.canvas.c_str();
    emscripten_set_mousedown_callback(canvas, this, EM_TRUE, onMouse);
    // Moves and the release count wherever the pointer is, so that a drag may
    // leave the canvas.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onMouse);
    emscripten_set_touchstart_callback(canvas, this, EM_TRUE, onTouch);
    emscripten_set_touchmove_callback(canvas, this, EM_TRUE, onTouch);
    emscripten_set_touchend_callback(canvas, this, EM_TRUE, onTouch);
    emscripten_set_touchcancel_callback(canvas, this, EM_TRUE, onTouch);
    emscripten_set_wheel_callback(canvas, this, EM_TRUE, onWheel);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, onKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, onKey);
    emscripten_set_visibilitychange_callback(this, EM_FALSE, onVisibility);
    emscripten_set_beforeunload_callback(this, onBeforeUnload);
}

int WebHost::start() {
    if (!app_) {
        log("web: no application to run");
        return 1;
    }
    if (options_.verbose) setVerboseLogging(true);
    activeHost = this;
    Files::instance().setWritablePath(WebStorage::FOLDER);
    canvas_.setTarget(frame_.data(), WIDTH, HEIGHT, WIDTH * 4);
    // The frame is drawn in bands of rows on a few threads; their workers are
    // started with the page (the link's pool of threads), so this needs no
    // trip through the browser's event loop.
    canvas_.setDrawThreads(PixelCanvas::defaultDrawThreads());
    AudioEngine::setCurrent(options_.silent ? static_cast<AudioEngine*>(&silence_) : &audio_);
    Director& director = Director::instance();
    director.setViewFactory([](const std::string& name) { return new View(name, Size(WIDTH, HEIGHT)); });
    director.setCanvas(&canvas_);
    (void)app_->surfaceAttributes();
    if (!app_->onLaunched()) {
        log("web: the application did not launch");
        shutdown();
        return 1;
    }
    if (!director.view()) director.setView(director.createView("Zoppel"));
    listen();
    running_ = true;
    emscripten_request_animation_frame_loop(onFrame, this);
    return 0;
}

bool WebHost::animationFrame(double now) {
    if (quit_) {
        shutdown();
        zoppel_page_ended();
        return false;
    }
    Director& director = Director::instance();
    if (!director.isAnimating()) {
        // In the background: no frames; the first one back is not a long one.
        last_ = now;
        return true;
    }
    // At most one frame per animation interval, whatever the display's rate:
    // frames start one interval apart (a quarter of it early is on time), and
    // after a frame later than a whole interval they start again from it.
    const double interval = director.animationInterval() * 1000;
    if (started_ && now < due_ - interval / 4) return true;
    due_ = started_ && now - due_ < interval ? due_ + interval : now + interval;
    const double dt = started_ ? std::min(kLongestFrame, std::max(0.0, (now - last_) / 1000))
                               : director.animationInterval();
    started_ = true;
    last_ = now;

    const double begin = emscripten_get_now();
    if (View* view = director.view()) view->setFrameSize(Size(WIDTH, HEIGHT));
    canvas_.beginFrame(director.designSize());
    director.stepFrame(dt);
    // The drawing ends with the frame (the bands drawn on several threads are
    // drawn then); what follows is showing the picture alone.
    canvas_.endFrame();
    const double drawn = emscripten_get_now();
    zoppel_page_present(frame_.data(), WIDTH, HEIGHT);
    const double end = emscripten_get_now(), took = end - begin;
    ++times_.frames;
    times_.lastMs = took;
    times_.maxMs = std::max(times_.maxMs, took);
    timeSum_ += took;
    showSum_ += end - drawn;
    times_.meanMs = timeSum_ / double(times_.frames);
    times_.showMeanMs = showSum_ / double(times_.frames);
    if (times_.eachMs.size() == FrameTimes::KEPT) times_.eachMs.erase(times_.eachMs.begin());
    times_.eachMs.push_back(took);
    return true;
}

FrameTimes WebHost::frameTimes() const {
    return times_;
}

void WebHost::resetFrameTimes() {
    times_ = {};
    timeSum_ = 0;
    showSum_ = 0;
}

void WebHost::shutdown() {
    running_ = false;
    app_.reset();
    Director& director = Director::instance();
    director.reset();
    director.setViewFactory({});
    director.setCanvas(nullptr);
    AudioEngine::setCurrent(nullptr);
    audio_.end();
    if (activeHost == this) activeHost = nullptr;
}

}  // namespace engine

#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/HeadlessAudio.h"
#include "engine/backend/pixels/PixelCanvas.h"
#include "engine/backend/web/WebAudio.h"
#include "engine/backend/web/WebInput.h"
#include "engine/core/Application.h"

namespace engine {

/// How the browser host runs.
struct WebOptions {
    /// CSS selector of the page's canvas.
    std::string canvas = "#canvas";
    /// No sound at all.
    bool silent = false;
    /// Also the log lines that say all is well.
    bool verbose = false;
};

/// How long the frames took in the page: the game's step, drawing and
/// showing the picture, in milliseconds.
struct FrameTimes {
    /// Frames kept in `eachMs`: the newest, about 16 seconds of them.
    static constexpr std::size_t KEPT = 1000;

    int64_t frames = 0;
    double lastMs = 0;
    double meanMs = 0;
    double maxMs = 0;
    /// Mean of the part that shows the picture on the page (the copy and putImageData).
    double showMeanMs = 0;
    /// Each frame's time, oldest first (the newest `KEPT`).
    std::vector<double> eachMs;
};

/// Runs an application in a web page on the real clock. The design area,
/// 720 x 1280, is drawn by the own rasteriser into memory and shown on the
/// page's canvas once a frame (the page's style scales the canvas to the
/// window, keeping its shape). Frames follow the browser's animation frames,
/// at most one per animation interval, as long as measured (at most 0.1 s);
/// the left mouse button or a finger is the finger, the wheel scrolls, Escape
/// is the back key; the page hidden sends the app to the background, and
/// back, and the page hidden or closed tells the app the player may be leaving
/// (`Application::onLeaving`). The save folder is `WebStorage::FOLDER`. When
/// the game asks to quit, the application object is destroyed and the
/// director reset after the frame, as when a process ends, and the page is told.
class WebHost {
public:
    /// The canvas's size in pixels: the design area, point for pixel.
    static constexpr int WIDTH = 720;
    static constexpr int HEIGHT = 1280;

    explicit WebHost(std::unique_ptr<Application> app, WebOptions options = {});
    /// Ends the run (if still going) as a quit does.
    ~WebHost();
    WebHost(const WebHost&) = delete;
    WebHost& operator=(const WebHost&) = delete;

    /// Launches the application and starts the frames, then returns at once:
    /// the page runs the frames from then on. Answers 0, or 1 when the
    /// application does not launch (logged; nothing runs).
    int start();
    /// Ends the run after the current frame (the game asks the host to close the app).
    void requestQuit() { quit_ = true; }
    /// The host running now, or null.
    static WebHost* current();

    Application* app() const { return app_.get(); }
    bool running() const { return running_; }
    /// The frames' times since the last `resetFrameTimes()`.
    FrameTimes frameTimes() const;
    void resetFrameTimes();

    /// Called by the page (through emscripten's event callbacks).
    bool animationFrame(double nowMs);
    WebInput& input() { return input_; }
    /// A point of the page (CSS pixels from the window's top left) in canvas pixels.
    Vec2 canvasPoint(double clientX, double clientY) const;

private:
    void listen();
    void shutdown();

    std::unique_ptr<Application> app_;
    WebOptions options_;
    std::vector<uint32_t> frame_;
    PixelCanvas canvas_{PixelOrder::RgbaBytes};
    WebAudio audio_;
    HeadlessAudio silence_;
    WebInput input_{nullptr};
    bool quit_ = false;
    bool running_ = false;
    bool started_ = false;  // a frame has run
    double last_ = 0;       // when the last frame started (ms)
    double due_ = 0;        // when the next frame may start (ms)
    FrameTimes times_;
    double timeSum_ = 0;
    double showSum_ = 0;
};

}  // namespace engine

// The detached clock thread is never joined: it keeps running while the
// application object is destroyed and the process ends. Here it ticks every
// 50 microseconds through the engine's sleep and the lives countdown while
// main returns and static objects are torn down; built with the sanitizers,
// any touch of something already destroyed is reported and fails the test.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

#include "AppDelegate.h"
#include "engine/core/WallClock.h"
#include "tools/uiData.h"

int main() {
    // Runs at exit after the static objects made in main are destroyed (the
    // application's, the director's, the resources'): the process stays alive
    // for 30 ms more while the clock thread ticks on through what is left.
    std::atexit([] { std::this_thread::sleep_for(std::chrono::milliseconds(30)); });
    // The sleep holds memory of its own, so that a sleep function destroyed by
    // static destruction and then still called is a use after free (reported by
    // ASan) rather than a silent read.
    auto pause = std::make_shared<std::chrono::microseconds>(50);
    engine::WallClock::setSleepFunction([pause](int64_t) { std::this_thread::sleep_for(*pause); });
    pause.reset();
    uiData::onLineSecond.store(1 << 30);
    {
        AppDelegate app;
        app.CreateTimeThread();
        // Wait for a few ticks so the thread is surely in its loop.
        while (uiData::onLineSecond.load() > (1 << 30) - 5)
            std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    std::puts("application destroyed; ending with the clock thread still ticking");
    return 0;
}

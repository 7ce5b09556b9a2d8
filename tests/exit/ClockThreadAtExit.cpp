// The detached clock thread is never joined: it keeps running while the
// application object is destroyed and the process ends. Here it ticks every
// 50 microseconds through the engine's sleep and the lives countdown while
// main returns and static objects are torn down; built with the sanitizers,
// any touch of something already destroyed is reported and fails the test.
#include <chrono>
#include <cstdio>
#include <thread>

#include "AppDelegate.h"
#include "engine/core/WallClock.h"
#include "tools/uiData.h"

int main() {
    engine::WallClock::setSleepFunction(
        [](int64_t) { std::this_thread::sleep_for(std::chrono::microseconds(50)); });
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

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/backend/headless/VirtualWallClock.h"
#include "engine/core/WallClock.h"

using engine::VirtualWallClock;
using engine::WallClock;

TEST(VirtualWallClock, ASleeperTicksOncePerVirtualSecondAndAdvanceWaitsForItsWork) {
    // Shared with the thread, which stays parked after the test.
    auto ticks = std::make_shared<std::atomic<int>>(0);
    {
        VirtualWallClock clock(1'000'000'000'000'000);
        std::thread([ticks] {
            for (;;) {
                WallClock::sleepMicros(1'000'000);
                ticks->fetch_add(1);
            }
        }).detach();
        clock.waitForSleepers(1);
        EXPECT_EQ(WallClock::now(), 1'000'000'000);

        clock.advance(5'500'000);
        EXPECT_EQ(ticks->load(), 5);
        EXPECT_EQ(WallClock::nowMicros(), 1'000'000'005'500'000);
        clock.advance(499'999);
        EXPECT_EQ(ticks->load(), 5);
        clock.advance(1);
        EXPECT_EQ(ticks->load(), 6);

        // Setting the device's clock back moves the reading only.
        clock.set(1'000'000'000'000'000);
        clock.advance(1'000'000);
        EXPECT_EQ(ticks->load(), 7);
        EXPECT_EQ(WallClock::now(), 1'000'000'001);
    }
    EXPECT_GT(WallClock::now(), 1'600'000'000);  // back on the system clock
}

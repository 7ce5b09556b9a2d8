#pragma once

#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

namespace engine {

/// A wall clock that moves only when told, for the headless runner and tests.
/// While installed it answers `WallClock::now()` / `nowMicros()` and replaces the
/// sleep of the program's threads (the one-second clock thread) with a gate: a
/// sleeper wakes exactly when virtual time has passed its sleep, and `advance`
/// returns only after every sleeper woken has gone back to sleep, so each
/// second's work has happened by then and a run is exactly repeatable.
class VirtualWallClock {
public:
    /// Installs the clock at `startMicros` (microseconds since the epoch).
    explicit VirtualWallClock(int64_t startMicros);
    /// Restores the system clock and sleep; threads parked in the gate stay parked.
    ~VirtualWallClock();
    VirtualWallClock(const VirtualWallClock&) = delete;
    VirtualWallClock& operator=(const VirtualWallClock&) = delete;

    /// Moves time on by `micros`, waking sleepers in the order their times come.
    void advance(int64_t micros);
    /// Sets the clock's reading (forwards or backwards) without any time passing
    /// for sleepers: the device's clock was changed.
    void set(int64_t micros);
    int64_t nowMicros() const;
    /// Waits until at least `count` threads are parked in the gate (a thread just
    /// started has not reached its first sleep yet).
    void waitForSleepers(int count);

private:
    // Shared with the installed sleep function, so that a thread still parked in
    // the gate when the clock goes away waits on something that still exists.
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        int64_t reading = 0;                 // what the clock shows
        int64_t passed = 0;                  // virtual time that passed; sleepers wake on this
        std::multimap<int64_t, int> parked;  // wake-up time of each parked sleeper
        int running = 0;                     // sleepers woken and not yet parked again
        bool closing = false;
        bool quiet() const;
        void sleep(int64_t micros);
    };
    std::shared_ptr<State> state_;
};

}  // namespace engine

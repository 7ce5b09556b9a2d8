#include "engine/backend/headless/VirtualWallClock.h"

#include <algorithm>

#include "engine/core/WallClock.h"

namespace engine {

VirtualWallClock::VirtualWallClock(int64_t startMicros) : state_(std::make_shared<State>()) {
    state_->reading = startMicros;
    std::shared_ptr<State> state = state_;
    WallClock::setMicrosSource([state] {
        std::lock_guard<std::mutex> lock(state->mutex);
        return state->reading;
    });
    WallClock::setSleepFunction([state](int64_t micros) { state->sleep(micros); });
}

VirtualWallClock::~VirtualWallClock() {
    WallClock::setMicrosSource({});
    WallClock::setSleepFunction({});
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->closing = true;
}

int64_t VirtualWallClock::nowMicros() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->reading;
}

void VirtualWallClock::set(int64_t micros) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->reading = micros;
}

void VirtualWallClock::waitForSleepers(int count) {
    std::unique_lock<std::mutex> lock(state_->mutex);
    state_->changed.wait(lock, [&] { return static_cast<int>(state_->parked.size()) >= count; });
}

bool VirtualWallClock::State::quiet() const {
    // Nobody is running, and nobody parked is due (a due sleeper has been told but
    // may not have woken yet).
    return running == 0 && (parked.empty() || parked.begin()->first > passed);
}

void VirtualWallClock::State::sleep(int64_t micros) {
    std::unique_lock<std::mutex> lock(mutex);
    if (running > 0) --running;  // back from a wake-up: that work is done
    const int64_t wakeAt = passed + std::max<int64_t>(micros, 1);
    auto place = parked.emplace(wakeAt, 0);
    changed.notify_all();
    // Once the clock is gone the sleeper stays parked: the process is ending.
    changed.wait(lock, [&] { return passed >= wakeAt && !closing; });
    parked.erase(place);
    ++running;
    changed.notify_all();
}

void VirtualWallClock::advance(int64_t micros) {
    State& s = *state_;
    std::unique_lock<std::mutex> lock(s.mutex);
    const int64_t target = s.passed + std::max<int64_t>(micros, 0);
    while (true) {
        s.changed.wait(lock, [&] { return s.quiet(); });
        if (s.passed >= target) break;
        // On to the next moment a sleeper wakes, or to the target.
        const int64_t next = s.parked.empty() ? target : std::min(target, s.parked.begin()->first);
        s.reading += next - s.passed;
        s.passed = next;
        // Only a sleeper whose time has come has anything to wake for; waking the
        // others would cost two thread switches on every frame.
        if (!s.parked.empty() && s.parked.begin()->first <= next) s.changed.notify_all();
    }
}

}  // namespace engine

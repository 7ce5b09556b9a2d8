#pragma once

#include <pthread.h>

#include <functional>
#include <string>

namespace test {

/// Runs `work` on a thread with a stack of `bytes` (1 MB by default, as the
/// game's threads have on a phone) and waits for it. A parser that recurses
/// with the depth of its input crashes here on a deeply nested file.
inline bool runOnSmallStack(const std::function<void()>& work, size_t bytes = 1024 * 1024) {
    pthread_attr_t attr;
    if (pthread_attr_init(&attr) != 0) return false;
    pthread_attr_setstacksize(&attr, bytes);
    pthread_t thread;
    auto* job = new std::function<void()>(work);
    const int made = pthread_create(
        &thread, &attr,
        [](void* arg) -> void* {
            auto* f = static_cast<std::function<void()>*>(arg);
            (*f)();
            delete f;
            return nullptr;
        },
        job);
    pthread_attr_destroy(&attr);
    if (made != 0) {
        delete job;
        return false;
    }
    return pthread_join(thread, nullptr) == 0;
}

/// `depth` opening brackets, then as many closing ones.
inline std::string nestedArrays(size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

}  // namespace test

#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Time.h"

namespace engine {

class Node;

/// Per-frame updates and timed calls of nodes. Entries of a node run only while
/// the node is active (part of the running scene and not paused). Entries added
/// during a pass wait for the next frame; entries removed during a pass are
/// skipped at once and forgotten at the end of the pass.
class Scheduler {
public:
    /// Calls `target->update(dt)` every frame.
    void scheduleUpdate(Node* target);
    void unscheduleUpdate(Node* target);
    bool isUpdateScheduled(const Node* target) const;

    /// Calls `callback` under `key` for `target`: first after `firstDelay`, then every
    /// `interval` (0: every frame), `repeats` more times (-1: for ever). Scheduling a
    /// key that is already scheduled replaces its callback and timing but keeps one entry.
    void schedule(Node* target, const std::string& key, std::function<void(float)> callback, Ticks interval,
                  int repeats, Ticks firstDelay);
    void unschedule(Node* target, const std::string& key);
    bool isScheduled(const Node* target, const std::string& key) const;
    /// Removes every update and timer of `target`.
    void unscheduleAll(Node* target);

    /// One frame: per-frame updates in the order they were scheduled, then timers.
    void tick(Ticks dt);
    /// Time until the earliest timer of an active node fires (kNever if none).
    Ticks untilNextTimer() const;
    /// True when some active node needs a call on every frame (an update that
    /// folds no frames, or a timer with no interval).
    bool hasPerFrameWork() const;
    /// The fewest frames the active per-frame updates allow to be given in one
    /// call (`Node::updateFoldFrames`); a very large number when there are none.
    int64_t foldableFrames() const;
    /// Forgets everything (used when the director is reset).
    void clear();

private:
    struct Update {
        Node* target;
        bool alive;
        bool fresh;
    };
    struct Timer {
        Node* target;
        std::string key;
        std::function<void(float)> callback;
        Ticks interval;
        Ticks nextIn;     // time left until the next call
        Ticks sinceLast;  // time since the previous call (handed to the callback)
        int repeatsLeft;  // -1: for ever
        bool alive;
        bool fresh;
    };
    Timer* findTimer(const Node* target, const std::string& key);
    const Timer* findTimer(const Node* target, const std::string& key) const;
    void compact();

    std::vector<Update> updates_;
    std::vector<Timer> timers_;
    int passDepth_ = 0;
};

}  // namespace engine

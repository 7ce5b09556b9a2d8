#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"

namespace engine {

class Node;

/// Runs the actions of all nodes. An action runs only while its node is active.
/// Actions added during the pass start stepping on the next frame; stopping an
/// action (or removing its node) during the pass takes effect at once.
class ActionManager {
public:
    /// Starts `action` on `target` and keeps it until it is done or stopped.
    void add(Action* action, Node* target);
    void remove(Action* action);
    void removeAllFor(const Node* target);
    void removeByTag(int tag, const Node* target);
    Action* findByTag(int tag, const Node* target) const;
    std::size_t countFor(const Node* target) const;

    /// One frame of length dt.
    void tick(Ticks dt);
    /// Time until the earliest discrete event (a call, an end) of a running action.
    Ticks untilNextEvent() const;
    /// Number of actions kept (running or paused).
    std::size_t size() const;
    void clear();

private:
    struct Entry {
        RefPtr<Action> action;
        Node* target;
        bool alive;
        bool fresh;
    };
    void compact();
    void retire(Entry& entry);

    std::vector<Entry> entries_;
    // Live actions per node, so that the many nodes without any (removed or
    // destroyed in bulk when a board clears) cost no scan.
    std::unordered_map<const Node*, int> live_;
    int passDepth_ = 0;
    std::size_t retired_ = 0;  // entries retired since the last compaction
};

}  // namespace engine

#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace engine {

class Node;

/// One finger on the screen, in world (design) coordinates.
struct Touch {
    int id = 0;
    Vec2 location;  ///< where the finger is now
    Vec2 previous;  ///< where it was at the previous event
    Vec2 start;     ///< where it went down
};

/// Key codes delivered to keyboard listeners.
namespace KeyCode {
constexpr int Back = 6;  ///< the Android back key (Escape on the desktop)
constexpr int Menu = 15;
constexpr int Enter = 35;
constexpr int Space = 59;
}  // namespace KeyCode

/// Receives one touch at a time. `onBegan` answers whether it claims the touch;
/// only a claiming listener gets the moved, ended and cancelled phases. A
/// swallowing listener that claims a touch hides it from the listeners after it.
class TouchListener : public Ref {
public:
    static TouchListener* create();

    std::function<bool(const Touch&)> onBegan;
    std::function<void(const Touch&)> onMoved;
    std::function<void(const Touch&)> onEnded;
    std::function<void(const Touch&)> onCancelled;

    void setSwallowTouches(bool swallow) { swallow_ = swallow; }
    bool swallowsTouches() const { return swallow_; }
    /// A disabled listener gets nothing.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

private:
    TouchListener() = default;
    bool swallow_ = false;
    bool enabled_ = true;
};

/// Receives key presses and releases.
class KeyListener : public Ref {
public:
    static KeyListener* create();

    std::function<void(int keyCode)> onPressed;
    std::function<void(int keyCode)> onReleased;

private:
    KeyListener() = default;
};

/// Receives the mouse wheel of the desktop window. `onWheel` gets the pointer's
/// world point and how far the wheel turned (in notches; y above 0 when turned
/// away from the user, x above 0 to the right) and answers whether it took the
/// turn; the first listener that takes it ends the delivery.
class WheelListener : public Ref {
public:
    static WheelListener* create();

    std::function<bool(Vec2 worldPoint, Vec2 amount)> onWheel;

private:
    WheelListener() = default;
};

/// Delivers touches, keys and wheel turns to listeners. A listener is registered either with
/// a node (scene-graph priority: the node drawn front-most is asked first, across
/// the whole tree) or with a fixed priority (negative ones before all scene-graph
/// listeners, positive ones after, lower first; equal in order of registration).
/// Listeners of nodes that are not in the running scene, invisible (themselves or
/// through an ancestor) or paused get nothing.
class EventDispatcher {
public:
    enum class Phase { Began, Moved, Ended, Cancelled };

    void addTouchListener(TouchListener* listener, Node* node);
    void addTouchListener(TouchListener* listener, int fixedPriority);
    void addKeyListener(KeyListener* listener, Node* node);
    void addKeyListener(KeyListener* listener, int fixedPriority);
    void addWheelListener(WheelListener* listener, Node* node);
    /// Unregisters a listener (safe during dispatch).
    void removeListener(Ref* listener);
    /// Unregisters every listener of `node`.
    void removeListenersFor(const Node* node);

    /// Delivers one touch phase at a world point.
    void dispatchTouch(Phase phase, Vec2 worldPoint);
    /// A touch that begins and ends at one world point.
    void dispatchTap(Vec2 worldPoint);
    /// Delivers a key press or release.
    void dispatchKey(int keyCode, bool pressed);
    /// Delivers a wheel turn at a world point, front-most listener first.
    void dispatchWheel(Vec2 worldPoint, Vec2 amount);

    /// While disabled (during scene transitions) nothing is delivered and a touch
    /// in progress is cancelled.
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    /// True while some listener holds a claimed touch.
    bool hasClaimedTouch() const { return !claimed_.empty(); }
    void clear();

private:
    enum class Kind { Touch, Key, Wheel };
    struct Entry {
        RefPtr<Ref> listener;
        Node* node;      // null for fixed priority
        int priority;    // fixed priority
        unsigned order;  // registration order
        Kind kind;
        bool alive;
    };
    void add(Ref* listener, Node* node, int priority, Kind kind);
    std::vector<std::shared_ptr<Entry>> orderedFor(Kind kind);
    bool deliverable(const Entry& e) const;
    void cancelClaimed();
    void compact();

    std::vector<std::shared_ptr<Entry>> entries_;
    std::vector<Ref*> claimed_;  // touch listeners that claimed the current touch, in order
    Touch touch_;
    unsigned nextOrder_ = 0;
    int passDepth_ = 0;
    bool enabled_ = true;
};

}  // namespace engine

#pragma once

#include <functional>
#include <string>

#include "tools/MyDate.h"

namespace engine {
class Node;
class Timeline;
}  // namespace engine

/// Static helpers shared by the screens: the local clock that the lives rules
/// rest on (and, next to it, layout and animation shortcuts).
class uiTools {
public:
    // --- local clock ---------------------------------------------------------

    /// The device's wall-clock time now, broken down in the local time zone.
    static MyDate getcurrTime();
    /// Day number of the date: 1 January of year 1 is 0 and consecutive
    /// calendar days have consecutive numbers (proleptic Gregorian calendar).
    /// Hour, minute and second are ignored.
    static int GetAbsDays(MyDate date);
    /// Seconds of the day: (hour * 60 + minute) * 60 + second; the date is ignored.
    static int GetAbsSecs(MyDate date);

    // --- layouts and animations -------------------------------------------------

    /// Runs the timeline of layout file `name` on `node` from frame 0, looping if
    /// `loop`; answers it so the caller can attach callbacks (null when the file
    /// has no usable timeline, logged).
    static engine::Timeline* playTimeLineAni(engine::Node* node, const std::string& name, bool loop);
    /// Dialog opening: scale 0.3 at once, then to 1.0 over `duration` seconds with
    /// a bounce-out; `callback` (if set) gets the node when the scaling ends.
    static void uiOpenEffect(engine::Node* node, std::function<void(engine::Node*)> callback, float duration);
    /// Dialog closing: scale to 0 over 0.3 s with a sine-in, then `callback` gets
    /// the node (callers remove the dialog there).
    static void uiExitEffect(engine::Node* node, std::function<void(engine::Node*)> callback);
    /// Takes `node` out of its parent (its actions go on), adds it to `parent` at
    /// z-order `z` and puts it in the centre of the parent's content size.
    static void moveNodeToNodeChild(engine::Node* node, engine::Node* parent, int z);
    /// Gives `node` the raw position values of `other`, whatever their parents.
    static void movePositionTo(engine::Node* node, engine::Node* other);
};

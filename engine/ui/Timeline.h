#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Ref.h"

namespace engine {

class Node;
namespace layoutfile {
struct Document;
struct AnimationSpec;
}  // namespace layoutfile

/// An event frame reached by a timeline.
struct TimelineEvent {
    Node* node = nullptr;  ///< the node of the event's track (null when the layout lacks it)
    std::string text;      ///< the event's text, e.g. "removeself"
    int frame = 0;         ///< the timeline frame it sits on
};

/// The timeline of a layout file, run as an action on a node: it drives the
/// named nodes of that node's subtree (not the insides of embedded layouts,
/// which have timelines of their own). Frames run at 60 per second of the
/// action's local time; playing an animation shows its start frame at once and
/// then frame start + n once n / 60 s have passed.
///
/// Timing rules (see docs/LAYOUTS.md):
/// - A pass through frames S..E lasts E - S + 1 frames; a looping animation
///   begins its next pass with frame S again at (E - S + 1) / 60 s.
/// - The last-frame callback is called once per pass, in the frame that shows
///   frame E: (E - S) / 60 s after the pass began. A once-only animation then
///   stays on frame E and calls nothing more.
/// - Event frames are reported when the frame that carries them is shown,
///   before the last-frame callback of the same frame. The events of the first
///   frame of a play are reported at the next step of the clock.
/// - Callbacks may replace or clear themselves and either callback, play
///   another animation, or remove the node: the rest of that step is dropped.
///
/// A timeline never ends by itself: it stays on its node until the node is
/// cleaned up or the action is stopped, and can play again at any time.
class Timeline : public Action {
public:
    using LastFrameCallback = std::function<void()>;
    using FrameEventCallback = std::function<void(const TimelineEvent& event)>;

    /// The timeline of layout file `file` (the file's "timeline"; a layout with
    /// none gives an empty timeline of one frame), or null when the file is
    /// missing or malformed (logged).
    static Timeline* create(const std::string& file);
    /// The timeline of the layout file `layoutNode` was built from (a loaded
    /// layout's root or an embedded layout); null (logged) for other nodes.
    static Timeline* createFor(Node* layoutNode);

    /// The layout file it came from.
    const std::string& file() const;
    /// The highest frame of the timeline.
    int lastFrame() const;
    bool hasAnimation(const std::string& name) const;

    /// Plays the animation `name` from its start frame; false (logged, nothing
    /// changes) when the timeline has no such animation.
    bool play(const std::string& name, bool loop);
    /// Plays frames `frame`..`lastFrame()` (looping over that range); the frame
    /// is brought into the timeline.
    void playFrom(int frame, bool loop);
    /// Plays frames `start`..`end` (brought into the timeline, end not before start).
    void playRange(int start, int end, bool loop);
    /// Shows frame `frame` and stops playing.
    void showFrame(int frame);
    /// Stops playing; the nodes keep the state of the current frame.
    void stopPlaying();
    /// True while an animation runs (a once-only animation stops on its last frame).
    bool isPlaying() const;
    /// True when a play is looping.
    bool isLooping() const { return loop_; }
    /// The frame shown now.
    int currentFrame() const;
    /// The animation playing (empty for a frame range).
    const std::string& currentAnimation() const { return animation_; }
    /// The first and last frame of what plays.
    int rangeStart() const { return start_; }
    int rangeEnd() const { return end_; }

    /// Called once per pass when the last frame shows; an empty function clears it.
    void setLastFrameCallback(LastFrameCallback callback);
    void clearLastFrameCallback() { setLastFrameCallback({}); }
    /// Called for every event frame shown; an empty function clears it.
    void setFrameEventCallback(FrameEventCallback callback);
    void clearFrameEventCallback() { setFrameEventCallback({}); }

    /// Plays the sounds of "sound" tracks: `player(file)` with the file name as
    /// written. Without a player sound keys do nothing.
    static void setSoundPlayer(std::function<void(const std::string& file)> player);

    // ---- the action ----
    void start(Node* target) override;
    void stop() override;
    void advanceTo(Ticks t) override;
    bool isDone() const override { return false; }
    Ticks duration() const override { return kNever; }
    Ticks untilNextEvent() const override;

    /// Timeline frames per second.
    static constexpr int kFramesPerSecond = 60;

protected:
    ~Timeline() override;

private:
    friend class LayoutPool;  // tells trees of a file read anew from those of the file it keeps
    Timeline() = default;
    struct Binding;
    struct Cue;

    void bind();
    void begin(int start, int end, bool loop, const std::string& animation);
    int64_t stepAt(Ticks t) const;
    int frameAtStep(int64_t step) const;
    int64_t passAtStep(int64_t step) const;
    int64_t nextCueStep(int64_t from) const;
    Ticks timeOfStep(int64_t step) const;
    int seek(Binding& binding, int frame);
    void apply(int64_t step);
    bool fire(int64_t step);
    bool hasListeners() const;

    std::shared_ptr<const layoutfile::Document> doc_;
    std::vector<Binding> bindings_;
    std::vector<std::size_t> setters_;  // bindings that set values on nodes, in order
    std::vector<int> cueOffsets_;       // offsets from the start frame that fire something, ascending
    bool bound_ = false;
    bool playing_ = false;
    bool loop_ = false;
    bool hasSounds_ = false;  // what plays has sound keys
    int start_ = 0, end_ = 0;
    std::string animation_;
    Ticks playStart_ = 0;      // local time of the play's first frame
    int64_t nextStep_ = 0;     // first step whose cues have not been fired
    int64_t shownStep_ = 0;    // step of the frame shown
    uint64_t playSerial_ = 0;  // changes with every play, stop or binding
    // Steps before `heldUntil_` set nothing in the play `heldSerial_`: no binding
    // tweens and no key is reached (worked out by the last `apply`).
    uint64_t heldSerial_ = 0;
    int64_t heldUntil_ = 0;
    Ticks advancedTo_ = 0;  // local time of the last call of `advanceTo`
    std::shared_ptr<LastFrameCallback> lastFrame_;
    std::shared_ptr<FrameEventCallback> frameEvent_;
};

}  // namespace engine

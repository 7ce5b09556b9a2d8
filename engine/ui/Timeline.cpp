#include "engine/ui/Timeline.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutFile.h"

namespace engine {

using layoutfile::KeySpec;
using layoutfile::TrackProperty;
using layoutfile::TrackSpec;

namespace {

constexpr int64_t kTicksPerSecond = 1000000000;
constexpr int64_t kNoStep = std::numeric_limits<int64_t>::max();  // a step never reached

std::function<void(const std::string&)>& soundPlayer() {
    static auto* player = new std::function<void(const std::string&)>();
    return *player;
}

bool isCue(TrackProperty p) {
    return p == TrackProperty::Event || p == TrackProperty::Sound;
}

/// `v` rounded to the nearest whole number, halves away from zero, within 0 to
/// 255: what clamping `std::lround(v)` gives, without the call (for v below
/// zero both give 0; above it v + 0.5 is exact in double).
uint8_t channel(float v) {
    if (!(v > 0)) return 0;
    const double rounded = static_cast<double>(v) + 0.5;
    return rounded >= 255 ? 255 : static_cast<uint8_t>(static_cast<int>(rounded));
}

uint8_t mix(uint8_t a, uint8_t b, float p) {
    return channel(static_cast<float>(a) + (static_cast<float>(b) - static_cast<float>(a)) * p);
}

/// The first node of each of `names` in `root`'s subtree, breadth first, not
/// looking inside embedded layouts (their nodes belong to their own files), in
/// one walk for all the names; null for a name not found.
void findInLayout(Node* root, const std::vector<std::string>& names, std::vector<Node*>& found) {
    found.assign(names.size(), nullptr);
    if (names.empty()) return;
    static thread_local std::vector<Node*> queue;
    queue.clear();
    for (const auto& child : root->children()) queue.push_back(child.get());
    std::size_t missing = names.size();
    for (std::size_t head = 0; head < queue.size() && missing > 0; ++head) {
        Node* n = queue[head];
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (!found[i] && n->name() == names[i]) {
                found[i] = n;
                --missing;
                break;
            }
        }
        if (n->childCount() == 0 || dynamic_cast<LayoutNode*>(n)) continue;
        for (const auto& child : n->children()) queue.push_back(child.get());
    }
}

}  // namespace

/// A track tied to the node it drives, with what was last applied to it. Nodes
/// below the target are retained (the game may take them out of the tree); the
/// target itself is not, so that dropping it ends the timeline.
struct Timeline::Binding {
    Node* node = nullptr;
    RefPtr<Node> hold;
    const TrackSpec* track;
    const KeySpec* keys = nullptr;                           // the track's keys
    int count = 0;                                           // how many
    bool tweens = false;                                     // the property tweens between keys
    uint64_t serial = std::numeric_limits<uint64_t>::max();  // what was applied last: the play,
    int64_t pass = -1;                                       // its pass
    std::size_t key = 0;                                     // and the key
    int at = -1;  // the cursor: the last key at or before the frame shown, -1 before the first
};

Timeline* Timeline::create(const std::string& file) {
    auto doc = layoutfile::load(file);
    if (!doc) return nullptr;
    auto* timeline = new Timeline();
    timeline->doc_ = std::move(doc);
    timeline->autorelease();
    return timeline;
}

Timeline* Timeline::createFor(Node* layoutNode) {
    auto* layout = dynamic_cast<LayoutNode*>(layoutNode);
    if (!layout) {
        log("timeline: node \"%s\" is not a layout", layoutNode ? layoutNode->name().c_str() : "(null)");
        return nullptr;
    }
    return create(layout->file());
}

Timeline::~Timeline() = default;

const std::string& Timeline::file() const {
    return doc_->file;
}

int Timeline::lastFrame() const {
    return doc_->timeline.lastFrame;
}

bool Timeline::hasAnimation(const std::string& name) const {
    for (const auto& a : doc_->timeline.animations) {
        if (a.name == name) return true;
    }
    return false;
}

void Timeline::setSoundPlayer(std::function<void(const std::string& file)> player) {
    soundPlayer() = std::move(player);
}

void Timeline::setLastFrameCallback(LastFrameCallback callback) {
    lastFrame_ = callback ? std::make_shared<LastFrameCallback>(std::move(callback)) : nullptr;
}

void Timeline::setFrameEventCallback(FrameEventCallback callback) {
    frameEvent_ = callback ? std::make_shared<FrameEventCallback>(std::move(callback)) : nullptr;
}

bool Timeline::hasListeners() const {
    return lastFrame_ || frameEvent_ || (hasSounds_ && static_cast<bool>(soundPlayer()));
}

// ---- playing ----

bool Timeline::play(const std::string& name, bool loop) {
    for (const auto& a : doc_->timeline.animations) {
        if (a.name == name) {
            begin(a.start, a.end, loop, a.name);
            return true;
        }
    }
    log("timeline \"%s\": no animation \"%s\"", doc_->file.c_str(), name.c_str());
    return false;
}

void Timeline::playFrom(int frame, bool loop) {
    playRange(frame, lastFrame(), loop);
}

void Timeline::playRange(int start, int end, bool loop) {
    start = std::clamp(start, 0, lastFrame());
    end = std::clamp(end, start, lastFrame());
    begin(start, end, loop, "");
}

void Timeline::showFrame(int frame) {
    frame = std::clamp(frame, 0, lastFrame());
    begin(frame, frame, false, "");
    playing_ = false;
    nextStep_ = 1;  // a shown frame reports nothing
}

void Timeline::stopPlaying() {
    if (playing_ && elapsed_ > advancedTo_) shownStep_ = stepAt(elapsed_);  // reached quietly
    playing_ = false;
    ++playSerial_;
}

bool Timeline::isPlaying() const {
    return playing_;
}

int Timeline::currentFrame() const {
    // Time that passed quietly, without a call, moved the frame all the same.
    const int64_t shown = playing_ && elapsed_ > advancedTo_ ? stepAt(elapsed_) : shownStep_;
    return frameAtStep(shown);
}

void Timeline::begin(int start, int end, bool loop, const std::string& animation) {
    start_ = start;
    end_ = end;
    loop_ = loop;
    animation_ = animation;
    playing_ = true;
    playStart_ = elapsed_;
    advancedTo_ = elapsed_;
    quietUntil_ = 0;
    nextStep_ = 0;
    shownStep_ = 0;
    ++playSerial_;
    // The steps that fire something, ascending and each once (kept in place:
    // an element plays anew whenever its preview changes).
    cueOffsets_.assign(1, end - start);
    hasSounds_ = false;
    for (const auto& track : doc_->timeline.tracks) {
        if (!isCue(track.property)) continue;
        for (const auto& key : track.keys) {
            if (key.frame < start || key.frame > end) continue;
            cueOffsets_.push_back(key.frame - start);
            hasSounds_ = hasSounds_ || track.property == TrackProperty::Sound;
        }
    }
    if (cueOffsets_.size() > 1) {
        std::sort(cueOffsets_.begin(), cueOffsets_.end());
        cueOffsets_.erase(std::unique(cueOffsets_.begin(), cueOffsets_.end()), cueOffsets_.end());
    }
    if (bound_) apply(0);
}

// ---- steps and frames ----

int64_t Timeline::stepAt(Ticks t) const {
    const Ticks since = t - playStart_;
    return since <= 0 ? 0 : since * kFramesPerSecond / kTicksPerSecond;
}

int Timeline::frameAtStep(int64_t step) const {
    const int64_t length = static_cast<int64_t>(end_) - start_;
    if (loop_) return start_ + static_cast<int>(step % (length + 1));
    return start_ + static_cast<int>(std::min(step, length));
}

int64_t Timeline::passAtStep(int64_t step) const {
    return loop_ ? step / (static_cast<int64_t>(end_) - start_ + 1) : 0;
}

int64_t Timeline::nextCueStep(int64_t from) const {
    if (cueOffsets_.empty()) return -1;
    const int64_t period = static_cast<int64_t>(end_) - start_ + 1;
    if (!loop_) {
        auto it = std::lower_bound(cueOffsets_.begin(), cueOffsets_.end(), from);
        return it == cueOffsets_.end() ? -1 : *it;
    }
    const int64_t within = from % period;
    const int64_t base = from - within;
    auto it = std::lower_bound(cueOffsets_.begin(), cueOffsets_.end(), within);
    return it == cueOffsets_.end() ? base + period + cueOffsets_.front() : base + *it;
}

// ---- the action ----

void Timeline::start(Node* target) {
    Action::start(target);
    bind();
    if (playing_) {
        playStart_ = 0;
        nextStep_ = 0;
        shownStep_ = 0;
        ++playSerial_;
        apply(0);
    } else if (playSerial_ > 0) {
        apply(shownStep_);
    }
}

void Timeline::stop() {
    Action::stop();
    bindings_.clear();
    setters_.clear();
    bound_ = false;
    ++playSerial_;
}

void Timeline::bind() {
    bindings_.clear();
    setters_.clear();
    heldUntil_ = 0;
    bound_ = target_ != nullptr;
    if (!target_) return;
    const auto& timeline = doc_->timeline;
    std::vector<Node*> nodes;
    findInLayout(target_, timeline.nodes, nodes);
    std::set<std::string> missing;
    bindings_.reserve(timeline.tracks.size());
    setters_.reserve(timeline.tracks.size());
    for (const auto& track : timeline.tracks) {
        Node* node = track.nodeIndex < 0 ? target_ : nodes[static_cast<std::size_t>(track.nodeIndex)];
        if (!node && missing.insert(track.node).second) {
            log("timeline \"%s\": no node \"%s\" under \"%s\"", doc_->file.c_str(), track.node.c_str(),
                target_->name().c_str());
        }
        if (node && track.property == TrackProperty::Picture && !dynamic_cast<Sprite*>(node) &&
            !dynamic_cast<Button*>(node) && !dynamic_cast<ImageView*>(node)) {
            log("timeline \"%s\": node \"%s\" is a %s and has no picture to change", doc_->file.c_str(),
                track.node.c_str(), node->kindName());
            node = nullptr;
        }
        Binding binding;
        binding.node = node;
        if (node != target_) binding.hold = node;
        binding.track = &track;
        binding.keys = track.keys.data();
        binding.count = static_cast<int>(track.keys.size());
        binding.tweens = layoutfile::tweens(track.property);
        // Only bindings that set values are visited on every step.
        if (node && !isCue(track.property)) setters_.push_back(bindings_.size());
        bindings_.push_back(std::move(binding));
    }
}

void Timeline::advanceTo(Ticks t) {
    if (stopped_) return;
    elapsed_ = t;
    advancedTo_ = t;
    quietUntil_ = 0;
    if (!bound_ || !playing_) {
        quietUntil_ = kNever;  // nothing happens until the next play, which sets it again
        return;
    }
    RefPtr<Timeline> keep(this);
    const int64_t now = stepAt(t);
    if (hasListeners()) {
        for (;;) {
            const int64_t cue = nextCueStep(nextStep_);
            if (cue < 0 || cue > now) break;
            const uint64_t serial = playSerial_;
            apply(cue);
            shownStep_ = cue;
            nextStep_ = cue + 1;
            // A callback that plays, stops or removes the node ends this step here.
            if (!fire(cue) || serial != playSerial_ || stopped_) return;
        }
    }
    nextStep_ = std::max(nextStep_, now + 1);
    shownStep_ = now;
    apply(now);
    const int64_t length = static_cast<int64_t>(end_) - start_;
    if (!loop_ && now >= length) playing_ = false;
    // Quiet until the first step that sets a value, reaches a cue (whether or not
    // anyone listens yet) or ends a once-only play.
    if (!playing_) {
        quietUntil_ = kNever;
        return;
    }
    int64_t until = heldUntil_;
    if (until <= now) return;  // a value moves on every step
    const int64_t cue = nextCueStep(nextStep_);
    if (cue >= 0) until = std::min(until, cue);
    if (!loop_) until = std::min(until, length);
    if (until > now) quietUntil_ = until == kNoStep ? kNever : timeOfStep(until);
}

bool Timeline::fire(int64_t step) {
    const int frame = frameAtStep(step);
    const uint64_t serial = playSerial_;
    auto unchanged = [&] { return serial == playSerial_ && !stopped_; };
    for (std::size_t i = 0; i < bindings_.size(); ++i) {
        const TrackSpec& track = *bindings_[i].track;
        if (!isCue(track.property)) continue;
        for (const KeySpec& key : track.keys) {
            if (key.frame != frame) continue;
            if (track.property == TrackProperty::Sound) {
                auto player = soundPlayer();
                if (player) player(key.text);
            } else if (std::shared_ptr<FrameEventCallback> callback = frameEvent_) {
                RefPtr<Node> node(bindings_[i].node);
                TimelineEvent event{node.get(), key.text, frame};
                (*callback)(event);
            }
            if (!unchanged()) return false;
        }
    }
    if (frame == end_) {
        if (std::shared_ptr<LastFrameCallback> callback = lastFrame_) {
            (*callback)();
            if (!unchanged()) return false;
        }
    }
    return true;
}

int Timeline::seek(Binding& b, int frame) {
    const KeySpec* keys = b.keys;
    int at = b.at;
    if (at >= 0 && keys[at].frame > frame) {
        // Back in time (a new pass or another play): search.
        const KeySpec* after = std::upper_bound(keys, keys + b.count, frame,
                                                [](int f, const KeySpec& k) { return f < k.frame; });
        at = static_cast<int>(after - keys) - 1;
    }
    while (at + 1 < b.count && keys[at + 1].frame <= frame) ++at;
    b.at = at;
    return at;
}

void Timeline::apply(int64_t step) {
    // Until `heldUntil_` no binding has anything to set (values hold between keys).
    if (heldSerial_ == playSerial_ && step < heldUntil_) return;
    const int64_t period = static_cast<int64_t>(end_) - start_ + 1;
    const int64_t pass = loop_ ? step / period : 0;
    const int frame = loop_ ? start_ + static_cast<int>(step - pass * period) : frameAtStep(step);
    const int64_t nextPass = loop_ ? (pass + 1) * period : kNoStep;
    // The step at which the frame shown reaches `later` (after the frame of `step`).
    auto reaching = [&](int later) { return later <= end_ ? step + (later - frame) : nextPass; };
    int64_t quiet = nextPass;  // a new pass sets the held values again
    for (std::size_t setter : setters_) {
        Binding& b = bindings_[setter];
        Node* node = b.node;
        const TrackSpec& track = *b.track;
        const KeySpec* keys = b.keys;
        const int at = seek(b, frame);
        if (at < 0) {
            // Before the first key the node is left alone.
            quiet = std::min(quiet, reaching(keys[0].frame));
            continue;
        }
        const std::size_t index = static_cast<std::size_t>(at);
        const KeySpec& key = keys[index];
        const bool last = at + 1 == b.count;
        const bool tween = b.tweens && !key.hold && !last;
        if (tween) {
            quiet = step;  // a moving value is set on every step, even the same one again
        } else if (!last) {
            quiet = std::min(quiet, reaching(keys[index + 1].frame));
        }
        // A value that holds is set once on reaching its key (again on each pass),
        // so the game may change the property in between.
        if (!tween && b.serial == playSerial_ && b.pass == pass && b.key == index) continue;
        b.serial = playSerial_;
        b.pass = pass;
        b.key = index;
        float p = 0;
        const KeySpec* next = &key;
        if (tween) {
            next = &keys[index + 1];
            p = track.eased[static_cast<std::size_t>(key.eased + (frame - key.frame))];
        }
        auto lerp = [p](float a, float c) { return a + (c - a) * p; };
        switch (track.property) {
            case TrackProperty::Position:
                node->setPosition(lerp(key.x, next->x), lerp(key.y, next->y));
                break;
            case TrackProperty::Scale:
                node->setScale(lerp(key.x, next->x), lerp(key.y, next->y));
                break;
            case TrackProperty::Rotation:
                node->setRotation(lerp(key.x, next->x));
                break;
            case TrackProperty::Opacity:
                node->setOpacity(channel(lerp(key.x, next->x)));
                break;
            case TrackProperty::Color:
                node->setColor({mix(key.color.r, next->color.r, p), mix(key.color.g, next->color.g, p),
                                mix(key.color.b, next->color.b, p)});
                break;
            case TrackProperty::Visible:
                node->setVisible(key.flag);
                break;
            case TrackProperty::Picture:
                if (auto* sprite = dynamic_cast<Sprite*>(node)) {
                    if (sprite->picture() != key.text) sprite->setPicture(key.text);
                } else if (auto* button = dynamic_cast<Button*>(node)) {
                    if (button->normalPicture() != key.text) button->setNormalPicture(key.text);
                } else if (auto* image = dynamic_cast<ImageView*>(node)) {
                    if (image->picture() != key.text) image->setPicture(key.text);
                }
                break;
            case TrackProperty::Event:
            case TrackProperty::Sound:
                break;
        }
    }
    heldSerial_ = playSerial_;
    heldUntil_ = quiet;
}

Ticks Timeline::timeOfStep(int64_t step) const {
    return playStart_ + (step * kTicksPerSecond + kFramesPerSecond - 1) / kFramesPerSecond;
}

Ticks Timeline::untilNextEvent() const {
    if (stopped_ || !bound_ || !playing_ || !hasListeners()) return kNever;
    const int64_t cue = nextCueStep(nextStep_);
    if (cue < 0) return kNever;
    return std::max<Ticks>(0, timeOfStep(cue) - elapsed_);
}

}  // namespace engine

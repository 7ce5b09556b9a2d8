#pragma once

// The parsed form of a layout file, shared by the layout loader and timelines.
// Internal to engine/ui: the game uses Layout.h and Timeline.h.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Actions.h"
#include "engine/core/Geometry.h"

namespace engine {
namespace layoutfile {

/// The kinds of node a layout can hold.
enum class NodeKind {
    Node,
    Sprite,
    ColorLayer,
    Button,
    AtlasLabel,
    LoadingBar,
    ScrollView,
    Panel,
    ImageView,
    Text,
    Layout,
    Particle,
};

/// Bits of `NodeSpec::given`: the common keys a node description states itself.
enum Given : uint32_t {
    kGivenName = 1u << 0,
    kGivenTag = 1u << 1,
    kGivenPosition = 1u << 2,
    kGivenAnchor = 1u << 3,
    kGivenSize = 1u << 4,
    kGivenScaleX = 1u << 5,
    kGivenScaleY = 1u << 6,
    kGivenRotation = 1u << 7,
    kGivenOpacity = 1u << 8,
    kGivenVisible = 1u << 9,
    kGivenZ = 1u << 10,
    kGivenColor = 1u << 11,
    kGivenBlend = 1u << 12,
};

enum class TextAlignment { Left, Center, Right };

enum class ScrollAxes { Vertical, Horizontal, Both };

/// One node of a layout, as written in the file.
struct NodeSpec {
    NodeKind kind = NodeKind::Node;
    uint32_t given = 0;
    std::string name;
    int tag = -1;
    Vec2 position;
    Vec2 anchor;
    Size size;
    float scaleX = 1, scaleY = 1;
    float rotation = 0;
    uint8_t opacity = 255;
    bool visible = true;
    int z = 0;
    Color3 color;
    bool additive = false;  // "blend": "add"

    std::string picture;   // sprite, image view, loading bar, panel, button (normal), atlas label (atlas)
    std::string pressed;   // button
    std::string disabled;  // button
    std::string file;      // embedded layout, particle
    std::string text;      // atlas label, text label
    bool flipX = false;
    bool bright = true;
    bool enabled = true;
    bool clip = false;
    bool bounce = true;
    bool inertia = true;
    float cellWidth = 0, cellHeight = 0;
    char firstChar = '0';
    float percent = 100;
    bool fillFromRight = false;
    float fontSize = 20;
    std::string font;  // text label; empty: the engine's font
    TextAlignment align = TextAlignment::Center;
    float wrapWidth = 0;
    float outline = 0;
    Color3 outlineColor{30, 34, 56};
    Color3 textColor;
    ScrollAxes axes = ScrollAxes::Vertical;
    bool hasInnerSize = false;
    Size innerSize;
    bool hasOffset = false;
    Vec2 offset;
    bool hasBackground = false;
    Color4 background;
    std::string autoPlay;  // embedded layout: animation played on load
    bool autoPlayLoop = true;

    std::vector<NodeSpec> children;
};

/// What a timeline track animates.
enum class TrackProperty { Position, Scale, Rotation, Opacity, Visible, Picture, Color, Event, Sound };

/// One keyframe. Numbers sit in x (and y); colours in color; texts (picture,
/// event, sound) in text; visibility in flag.
struct KeySpec {
    int frame = 0;
    float x = 0, y = 0;
    Color3 color;
    bool flag = false;
    std::string text;
    bool hold = false;  // no tween to the next key: the value jumps there
    Easing ease = Easing::Linear;
    float easeParameter = 0;
    int eased = -1;  // where the eased progress of the tween to the next key starts in `TrackSpec::eased`
};

struct TrackSpec {
    std::string node;  // empty: the node the timeline runs on
    TrackProperty property = TrackProperty::Position;
    std::vector<KeySpec> keys;  // sorted by frame
    int nodeIndex = -1;         // `node` in `TimelineSpec::nodes`; -1 for the node the timeline runs on
    // The eased progress (0 to 1) of every frame of every tween, worked out once:
    // for the key at `eased`, frame `key.frame + i` is at `eased[key.eased + i]`.
    std::vector<float> eased;
};

/// True for the properties whose keys tween to the next key (unless held).
inline bool tweens(TrackProperty p) {
    return p == TrackProperty::Position || p == TrackProperty::Scale || p == TrackProperty::Rotation ||
           p == TrackProperty::Opacity || p == TrackProperty::Color;
}

struct AnimationSpec {
    std::string name;
    int start = 0;
    int end = 0;
};

struct TimelineSpec {
    int lastFrame = 0;
    std::vector<AnimationSpec> animations;
    std::vector<TrackSpec> tracks;
    std::vector<std::string> nodes;  // the node names the tracks drive, each once, in order of first use
};

/// A whole layout file.
struct Document {
    std::string file;  // the name it was asked by
    std::string path;  // the full path it was read from
    NodeSpec root;
    TimelineSpec timeline;
};

/// The parsed document of layout file `file` (found through the search paths),
/// shared and cached by full path; re-read when the file changes on disk. Null,
/// with one log line naming the file, when it is missing or malformed.
std::shared_ptr<const Document> load(const std::string& file);

/// Parses layout text; `file` names it in log lines. Null when malformed.
std::shared_ptr<Document> parse(const std::string& text, const std::string& file);

/// Forgets every cached document.
void clearCache();

/// The easing named `name` in a layout file ("linear", "sineIn", "quadOut", ...);
/// false when the name is unknown. "hold" answers true with `hold` set.
bool easingNamed(const std::string& name, Easing& ease, float& parameter, bool& hold);

}  // namespace layoutfile
}  // namespace engine

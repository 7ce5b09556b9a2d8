/*
 * Turns the JSON text of a layout into a Document: a tree of NodeSpec values plus a timeline whose
 * tween progress is worked out ahead. load() resolves a name to a path, then answers from a cache
 * keyed by that path or reads the file and passes its text to parse(), which walks the root node
 * recursively and then the timeline. parse() gives null only for text that is not JSON or has no
 * root object; smaller mistakes are logged and parsing goes on without the bad piece. The result
 * holds copies, since the JSON tree ends with parse().
 */
#include "engine/ui/LayoutFile.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <unordered_map>

#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace engine {
namespace layoutfile {
namespace {

using Value = rapidjson::Value;

/// Names the place of a problem in log lines: the file and, inside a node, its name.
struct Where {
    // Held by reference, so the string must outlive this object and any Reader that logs through
    // it. The node name is a copy, because parseNode fills it in only after the name has been
    // read.
    const std::string& file;
    std::string node;  // empty outside a node
    void problem(const std::string& what) const {
        if (node.empty()) {
            log("layout \"%s\": %s", file.c_str(), what.c_str());
        } else {
            log("layout \"%s\": node \"%s\": %s", file.c_str(), node.c_str(), what.c_str());
        }
    }
};

// Takes whole and fractional JSON numbers alike. It logs nothing, so a caller can try a second
// form after a refusal, as the "scale" key does with a number and then a pair.
bool readNumber(const Value& v, float& out) {
    if (!v.IsNumber()) return false;
    const double d = v.GetDouble();
    if (!std::isfinite(d)) return false;
    out = static_cast<float>(d);
    return true;
}

bool readPair(const Value& v, float& a, float& b) {
    return v.IsArray() && v.Size() == 2 && readNumber(v[0], a) && readNumber(v[1], b);
}

bool readByte(const Value& v, uint8_t& out) {
    float f;
    if (!readNumber(v, f) || f < 0 || f > 255) return false;
    out = static_cast<uint8_t>(std::lround(f));
    return true;
}

// The channels are gathered in a local and copied out only when all of them are good, so [10, 20,
// "x"] leaves `out` as it was. With three numbers the alpha stays at what a fresh Color4 holds.
// Four numbers are refused unless the caller allows alpha.
bool readColor(const Value& v, Color4& out, bool allowAlpha) {
    if (!v.IsArray() || (v.Size() != 3 && !(allowAlpha && v.Size() == 4))) return false;
    Color4 c;
    if (!readByte(v[0], c.r) || !readByte(v[1], c.g) || !readByte(v[2], c.b)) return false;
    if (v.Size() == 4 && !readByte(v[3], c.a)) return false;
    out = c;
    return true;
}

/// Reads the members of one JSON object, each through a typed getter that logs
/// (and keeps the default) when the value has the wrong type.
class Reader {
public:
    // Both arguments are kept as references. Because `where` is not copied, a node name stored in
    // it after this call still shows up in later messages of the same reader.
    Reader(const Value& object, const Where& where) : object_(object), where_(where) {}

    // The pointer leads into the JSON tree and is good only while that tree lives. Null means the
    // key is absent, which is different from a key that holds a JSON null.
    const Value* find(const char* key) const {
        auto it = object_.FindMember(key);
        return it == object_.MemberEnd() ? nullptr : &it->value;
    }
    bool has(const char* key) const { return find(key) != nullptr; }

    // The typed getters share one contract: true means the value was stored, false means the key
    // was absent (silent) or had the wrong type (logged). Callers use the true answer to record
    // that the file stated a key. The length is passed on so that a text with a zero character
    // inside is not cut short.
    bool string(const char* key, std::string& out) const {
        const Value* v = find(key);
        if (!v) return false;
        if (!v->IsString()) return wrong(key, "a text");
        out.assign(v->GetString(), v->GetStringLength());
        return true;
    }
    bool number(const char* key, float& out) const {
        const Value* v = find(key);
        if (!v) return false;
        if (!readNumber(*v, out)) return wrong(key, "a number");
        return true;
    }
    bool integer(const char* key, int& out) const {
        const Value* v = find(key);
        if (!v) return false;
        // IsInt looks at how the number was written as well as its size: 3 passes, but 3.0 is
        // stored as a double and is refused, as is a number that does not fit in 32 bits.
        if (!v->IsInt()) return wrong(key, "a whole number");
        out = v->GetInt();
        return true;
    }
    bool boolean(const char* key, bool& out) const {
        const Value* v = find(key);
        if (!v) return false;
        if (!v->IsBool()) return wrong(key, "true or false");
        out = v->GetBool();
        return true;
    }
    bool pair(const char* key, float& a, float& b) const {
        const Value* v = find(key);
        if (!v) return false;
        if (!readPair(*v, a, b)) return wrong(key, "an array of two numbers");
        return true;
    }
    bool byte(const char* key, uint8_t& out) const {
        const Value* v = find(key);
        if (!v) return false;
        if (!readByte(*v, out)) return wrong(key, "a number from 0 to 255");
        return true;
    }
    bool color(const char* key, Color4& out, bool allowAlpha) const {
        const Value* v = find(key);
        if (!v) return false;
        if (!readColor(*v, out, allowAlpha)) {
            return wrong(key, allowAlpha ? "an array [r, g, b] or [r, g, b, a] of 0 to 255"
                                         : "an array [r, g, b] of 0 to 255");
        }
        return true;
    }
    /// Logs every key that is not in `known` (keys starting with "_" are comments).
    void unknownKeys(std::initializer_list<const char*> known,
                     std::initializer_list<const char*> more = {}) const {
        // Goes through the keys the object really has, so a misspelt optional key gets reported
        // instead of silently leaving a default. A new key must be added both to its getter call
        // and to the list passed here, or files that use it will log a false warning. The second
        // list lets a node kind add its own keys to the common ones.
        for (auto it = object_.MemberBegin(); it != object_.MemberEnd(); ++it) {
            const char* key = it->name.GetString();
            if (key[0] == '_') continue;
            bool found = false;
            for (const char* k : known) found = found || std::strcmp(k, key) == 0;
            for (const char* k : more) found = found || std::strcmp(k, key) == 0;
            if (!found) where_.problem(std::string("unknown key \"") + key + "\" (ignored)");
        }
    }

private:
    // Returns false so that a getter can log and fail in one return statement.
    bool wrong(const char* key, const char* expected) const {
        where_.problem(std::string("\"") + key + "\" must be " + expected + " (ignored)");
        return false;
    }
    const Value& object_;
    const Where& where_;
};

// Built on the first call and never freed, so no destructor runs for it at program exit. The
// spellings are the exact, case-sensitive values of the "type" key: "sprite" does not match
// "Sprite".
const std::unordered_map<std::string, NodeKind>& kindNames() {
    static const auto* names = new std::unordered_map<std::string, NodeKind>{
        {"Node", NodeKind::Node},
        {"Sprite", NodeKind::Sprite},
        {"ColorLayer", NodeKind::ColorLayer},
        {"Button", NodeKind::Button},
        {"AtlasLabel", NodeKind::AtlasLabel},
        {"LoadingBar", NodeKind::LoadingBar},
        {"ScrollView", NodeKind::ScrollView},
        {"Panel", NodeKind::Panel},
        {"ImageView", NodeKind::ImageView},
        {"Text", NodeKind::Text},
        {"Layout", NodeKind::Layout},
        {"Particle", NodeKind::Particle},
    };
    return *names;
}

// Limits the recursion between parseNode and parseChildren. The root is depth 0 and a node at
// depth 64 is still read but loses its children, so a tree can have 65 levels.
constexpr int kMaxDepth = 64;

// Declared ahead because parseChildren and parseNode call each other.
void parseNode(const Value& object, const std::string& file, NodeSpec& spec, int depth);

void parseChildren(const Reader& r, const Where& where, const std::string& file, NodeSpec& spec, int depth) {
    const Value* children = r.find("children");
    if (!children) return;
    if (!children->IsArray()) {
        where.problem("\"children\" must be an array of nodes (ignored)");
        return;
    }
    if (depth >= kMaxDepth) {
        where.problem("nodes nested too deep (children ignored)");
        return;
    }
    // Counts skipped entries too, so this is an upper bound. It spares the vector from moving
    // whole subtrees while it grows.
    spec.children.reserve(children->Size());
    for (const Value& child : children->GetArray()) {
        if (!child.IsObject()) {
            where.problem("a child that is not an object (ignored)");
            continue;
        }
        // The child is created in place and filled through a reference to it. That reference stays
        // good during the call because the recursion adds only to the child's own list, never to
        // this one.
        spec.children.emplace_back();
        parseNode(child, file, spec.children.back(), depth + 1);
    }
}

// Fills a default NodeSpec from one JSON object. For the common keys it also sets bits in `given`,
// which is how a reader of the spec can tell a stated "opacity" of 255 from one that was left out.
// The order matters in two places: the name comes first so later messages can carry it, and the
// kind comes before the switch that depends on it.
void parseNode(const Value& object, const std::string& file, NodeSpec& spec, int depth) {
    Where where{file, {}};
    Reader r(object, where);
    // `where.node` is still empty here, so a "name" of the wrong type is reported against the file
    // alone.
    if (r.string("name", spec.name)) spec.given |= kGivenName;
    where.node = spec.name.empty() ? "(unnamed)" : spec.name;

    std::string type = "Node";
    // A missing or wrongly typed "type" leaves "Node" in place, so the lookup below succeeds and
    // gives a plain node. Only a text that is not in the table reaches the unknown type message,
    // and `spec.kind` then keeps its default, which is also Node.
    r.string("type", type);
    auto kind = kindNames().find(type);
    if (kind == kindNames().end()) {
        where.problem("unknown type \"" + type + "\" (made a plain node)");
    } else {
        spec.kind = kind->second;
    }

    if (r.integer("tag", spec.tag)) spec.given |= kGivenTag;
    if (r.pair("position", spec.position.x, spec.position.y)) spec.given |= kGivenPosition;
    if (r.pair("anchor", spec.anchor.x, spec.anchor.y)) spec.given |= kGivenAnchor;
    if (r.pair("size", spec.size.width, spec.size.height)) {
        // Refusing a size drops both numbers: [-5, 40] goes back to the default size and the bit
        // stays clear, so the 40 is not kept on its own.
        if (spec.size.width < 0 || spec.size.height < 0) {
            where.problem("\"size\" must not be negative (ignored)");
            spec.size = {};
        } else {
            spec.given |= kGivenSize;
        }
    }
    // Looked up by hand because two forms are valid, and a typed getter would log the array form
    // as an error. One number serves both axes, so 2 means 2 by 2.
    if (const Value* scale = r.find("scale")) {
        float s;
        if (readNumber(*scale, s)) {
            spec.scaleX = spec.scaleY = s;
            spec.given |= kGivenScaleX | kGivenScaleY;
        } else if (readPair(*scale, spec.scaleX, spec.scaleY)) {
            spec.given |= kGivenScaleX | kGivenScaleY;
        } else {
            where.problem("\"scale\" must be a number or an array of two numbers (ignored)");
        }
    }
    // Read after "scale" so that the single-axis keys win: "scale": 2 with "scaleX": 3 ends as 3
    // by 2.
    if (r.number("scaleX", spec.scaleX)) spec.given |= kGivenScaleX;
    if (r.number("scaleY", spec.scaleY)) spec.given |= kGivenScaleY;
    if (r.number("rotation", spec.rotation)) spec.given |= kGivenRotation;
    if (r.byte("opacity", spec.opacity)) spec.given |= kGivenOpacity;
    if (r.boolean("visible", spec.visible)) spec.given |= kGivenVisible;
    if (r.integer("z", spec.z)) spec.given |= kGivenZ;
    // Read as four channels because readColor has one output type. Alpha is not allowed here, and
    // the node colour keeps only red, green and blue.
    Color4 colour;
    if (r.color("color", colour, false)) {
        spec.color = {colour.r, colour.g, colour.b};
        spec.given |= kGivenColor;
    }

    std::string blend;
    if (r.string("blend", blend)) {
        if (blend == "add") {
            spec.additive = true;
            spec.given |= kGivenBlend;
        } else if (blend == "normal") {
            // `additive` is already false, but the bit still records that the file asked for
            // normal blending, as opposed to saying nothing about it.
            spec.given |= kGivenBlend;
        } else {
            where.problem("\"blend\" must be \"normal\" or \"add\" (ignored)");
        }
    }

    // The list must stay a named local: its backing array lives as long as this variable, and the
    // calls below pass it by value without copying the strings. It has to match the keys read
    // above, plus "children", which is read at the end.
    const std::initializer_list<const char*> common = {
        "type",   "name",     "tag",     "position", "anchor", "size",  "scale",    "scaleX",
        "scaleY", "rotation", "opacity", "visible",  "z",      "color", "children", "blend"};
    // Runs on the resolved kind, so a node whose type was unknown is checked as a plain node and
    // its special keys are reported as unknown as well.
    switch (spec.kind) {
        case NodeKind::Node:
        case NodeKind::ColorLayer:
            r.unknownKeys(common);
            break;
        case NodeKind::Sprite:
            r.string("picture", spec.picture);
            r.boolean("flipX", spec.flipX);
            r.unknownKeys(common, {"picture", "flipX"});
            break;
        case NodeKind::ImageView:
            r.string("picture", spec.picture);
            r.unknownKeys(common, {"picture"});
            break;
        case NodeKind::Button:
            // The normal picture goes into the shared `picture` field; only the other two states
            // have fields of their own.
            r.string("normal", spec.picture);
            r.string("pressed", spec.pressed);
            r.string("disabled", spec.disabled);
            r.boolean("bright", spec.bright);
            r.boolean("enabled", spec.enabled);
            r.unknownKeys(common, {"normal", "pressed", "disabled", "bright", "enabled"});
            break;
        case NodeKind::AtlasLabel: {
            r.string("atlas", spec.picture);
            r.string("text", spec.text);
            r.number("cellWidth", spec.cellWidth);
            r.number("cellHeight", spec.cellHeight);
            std::string first;
            if (r.string("firstChar", first)) {
                // The size is in bytes, so this accepts one single-byte character. In UTF-8 a
                // letter such as "é" takes two bytes and is refused, which leaves the default '0'.
                if (first.size() == 1) {
                    spec.firstChar = first[0];
                } else {
                    where.problem("\"firstChar\" must be one character (ignored)");
                }
            }
            // Both sizes start at 0, so leaving either key out also ends up here. Negative values
            // are raised to 0, so code that uses the spec never meets a cell below zero: -4 by 16
            // becomes 0 by 16.
            if (spec.cellWidth <= 0 || spec.cellHeight <= 0) {
                where.problem("\"cellWidth\" and \"cellHeight\" must be above 0 (the label draws nothing)");
                spec.cellWidth = std::max(0.0f, spec.cellWidth);
                spec.cellHeight = std::max(0.0f, spec.cellHeight);
            }
            r.unknownKeys(common, {"atlas", "text", "cellWidth", "cellHeight", "firstChar"});
            break;
        }
        case NodeKind::LoadingBar: {
            r.string("picture", spec.picture);
            r.number("percent", spec.percent);
            std::string direction;
            if (r.string("direction", direction)) {
                if (direction == "right") {
                    spec.fillFromRight = true;
                } else if (direction != "left") {
                    where.problem("\"direction\" must be \"left\" or \"right\" (ignored)");
                }
            }
            r.unknownKeys(common, {"picture", "percent", "direction"});
            break;
        }
        case NodeKind::ScrollView: {
            // The field starts as false, which suits a panel, but a scroll view clips unless told
            // otherwise. This must come before the read, or it would overwrite a stated "clip":
            // false.
            spec.clip = true;
            r.boolean("clip", spec.clip);
            r.boolean("bounce", spec.bounce);
            r.boolean("inertia", spec.inertia);
            // The flag tells a stated inner size from the default one, since no bit of `given`
            // covers keys that belong to a single kind. The offset below and a panel's background
            // work the same way.
            if (r.pair("innerSize", spec.innerSize.width, spec.innerSize.height)) spec.hasInnerSize = true;
            if (r.pair("offset", spec.offset.x, spec.offset.y)) spec.hasOffset = true;
            std::string direction;
            if (r.string("direction", direction)) {
                if (direction == "horizontal") {
                    spec.axes = ScrollAxes::Horizontal;
                } else if (direction == "both") {
                    spec.axes = ScrollAxes::Both;
                } else if (direction != "vertical") {
                    where.problem("\"direction\" must be \"vertical\", \"horizontal\" or \"both\" (ignored)");
                }
            }
            r.unknownKeys(common, {"clip", "bounce", "inertia", "innerSize", "offset", "direction"});
            break;
        }
        case NodeKind::Panel:
            r.string("picture", spec.picture);
            r.boolean("clip", spec.clip);
            if (r.color("background", spec.background, true)) spec.hasBackground = true;
            r.unknownKeys(common, {"picture", "clip", "background"});
            break;
        case NodeKind::Text: {
            r.string("text", spec.text);
            r.number("fontSize", spec.fontSize);
            r.string("font", spec.font);
            std::string align;
            if (r.string("align", align)) {
                if (align == "left") {
                    spec.align = TextAlignment::Left;
                } else if (align == "right") {
                    spec.align = TextAlignment::Right;
                } else if (align != "center") {
                    where.problem("\"align\" must be \"left\", \"center\" or \"right\" (ignored)");
                }
            }
            r.number("width", spec.wrapWidth);
            r.number("outline", spec.outline);
            // One variable can serve both reads because a refused colour leaves it untouched and
            // its contents are used only after a successful read.
            Color4 c;
            if (r.color("outlineColor", c, false)) spec.outlineColor = {c.r, c.g, c.b};
            if (r.color("textColor", c, false)) spec.textColor = {c.r, c.g, c.b};
            if (spec.fontSize <= 0) {
                where.problem("\"fontSize\" must be above 0 (20 is used)");
                spec.fontSize = 20;
            }
            r.unknownKeys(common, {"text", "fontSize", "font", "align", "width", "outline", "outlineColor",
                                   "textColor"});
            break;
        }
        case NodeKind::Layout:
            if (!r.string("file", spec.file)) where.problem("embedded layout without \"file\" (left empty)");
            // The short form "autoPlay": "idle" names the animation and keeps `autoPlayLoop` at
            // its default of true. Only the object form can turn looping off.
            if (const Value* play = r.find("autoPlay")) {
                if (play->IsString()) {
                    spec.autoPlay = play->GetString();
                } else if (play->IsObject()) {
                    Reader p(*play, where);
                    p.string("animation", spec.autoPlay);
                    p.boolean("loop", spec.autoPlayLoop);
                    p.unknownKeys({"animation", "loop"});
                } else {
                    where.problem(
                        "\"autoPlay\" must be an animation name or {\"animation\", \"loop\"} (ignored)");
                }
            }
            r.unknownKeys(common, {"file", "autoPlay"});
            break;
        case NodeKind::Particle:
            if (!r.string("file", spec.file)) where.problem("particle node without \"file\"");
            r.unknownKeys(common, {"file"});
            break;
    }
    // Runs for every kind, so any node may have children. Coming last, it puts a node's own
    // messages in the log before those of its children.
    parseChildren(r, where, file, spec, depth);
}

// On an unknown name `out` is left alone, so the caller must check the answer before relying on
// it.
bool propertyNamed(const std::string& name, TrackProperty& out) {
    static const std::pair<const char*, TrackProperty> names[] = {
        {"position", TrackProperty::Position}, {"scale", TrackProperty::Scale},
        {"rotation", TrackProperty::Rotation}, {"opacity", TrackProperty::Opacity},
        {"visible", TrackProperty::Visible},   {"picture", TrackProperty::Picture},
        {"color", TrackProperty::Color},       {"event", TrackProperty::Event},
        {"sound", TrackProperty::Sound},
    };
    for (const auto& [n, p] : names) {
        if (name == n) {
            out = p;
            return true;
        }
    }
    return false;
}

/// Reads the value of one key for `property`; false (logged) when it has the wrong type.
bool parseKeyValue(const Value& v, TrackProperty property, KeySpec& key) {
    // Logs nothing itself: parseTimeline writes the message, with the wording from expectedValue.
    // A refused value may leave the key partly filled, which is harmless because the caller then
    // throws the key away.
    switch (property) {
        case TrackProperty::Position:
            return readPair(v, key.x, key.y);
        case TrackProperty::Scale:
            if (readNumber(v, key.x)) {
                key.y = key.x;
                return true;
            }
            return readPair(v, key.x, key.y);
        case TrackProperty::Rotation:
            return readNumber(v, key.x);
        case TrackProperty::Opacity: {
            uint8_t b;
            if (!readByte(v, b)) return false;
            // Kept as a float in `x`, like the other tweened numbers, but already rounded to a
            // whole value from 0 to 255.
            key.x = b;
            return true;
        }
        case TrackProperty::Visible:
            if (!v.IsBool()) return false;
            key.flag = v.GetBool();
            return true;
        case TrackProperty::Color: {
            Color4 c;
            if (!readColor(v, c, false)) return false;
            key.color = {c.r, c.g, c.b};
            return true;
        }
        case TrackProperty::Picture:
        case TrackProperty::Event:
        case TrackProperty::Sound:
            if (!v.IsString()) return false;
            key.text = v.GetString();
            // An event may carry an empty text, while a picture or sound key needs a file name, so
            // an empty one is refused.
            return !key.text.empty() || property == TrackProperty::Event;
    }
    return false;
}

// Describes what parseKeyValue accepts for the same property. The two must be changed together, or
// the log will ask for a value that is then refused.
const char* expectedValue(TrackProperty property) {
    switch (property) {
        case TrackProperty::Position:
            return "an array [x, y]";
        case TrackProperty::Scale:
            return "a number or an array [x, y]";
        case TrackProperty::Rotation:
            return "a number";
        case TrackProperty::Opacity:
            return "a number from 0 to 255";
        case TrackProperty::Visible:
            return "true or false";
        case TrackProperty::Color:
            return "an array [r, g, b]";
        case TrackProperty::Picture:
        case TrackProperty::Sound:
            return "a file name";
        case TrackProperty::Event:
            return "a text";
    }
    return "a value";
}

// Works in stages that depend on each other: read the animations and tracks, sort the keys of each
// track, work out the eased frames from neighbouring keys, number the node names, and settle the
// last frame. A bad animation, track or key is dropped on its own and the rest is kept.
void parseTimeline(const Value& object, const std::string& file, TimelineSpec& timeline) {
    Where where{file, {}};
    if (!object.IsObject()) {
        where.problem("\"timeline\" must be an object (no timeline)");
        return;
    }
    Reader r(object, where);
    r.unknownKeys({"lastFrame", "animations", "tracks"});
    // The highest frame used by an accepted animation or key. Dropped entries do not count, except
    // that a key counts even if its track needed no tweening.
    int maxFrame = 0;
    if (const Value* animations = r.find("animations")) {
        if (!animations->IsArray()) {
            where.problem("\"animations\" must be an array (ignored)");
        } else {
            for (const Value& a : animations->GetArray()) {
                AnimationSpec anim;
                if (!a.IsObject()) {
                    where.problem("an animation that is not an object (ignored)");
                    continue;
                }
                Reader ar(a, where);
                ar.unknownKeys({"name", "start", "end"});
                if (!ar.string("name", anim.name) || anim.name.empty()) {
                    where.problem("an animation without a name (ignored)");
                    continue;
                }
                // Both ends are required, and an animation of a single frame (start equal to end)
                // is valid. The checks run left to right, so the comparisons see only numbers that
                // were really read.
                if (!ar.integer("start", anim.start) || !ar.integer("end", anim.end) || anim.start < 0 ||
                    anim.end < anim.start) {
                    where.problem(
                        "animation \"" + anim.name +
                        "\" needs whole \"start\" and \"end\" frames with 0 <= start <= end (ignored)");
                    continue;
                }
                maxFrame = std::max(maxFrame, anim.end);
                timeline.animations.push_back(std::move(anim));
            }
        }
    }
    if (const Value* tracks = r.find("tracks")) {
        if (!tracks->IsArray()) {
            where.problem("\"tracks\" must be an array (ignored)");
        } else {
            for (const Value& t : tracks->GetArray()) {
                if (!t.IsObject()) {
                    where.problem("a track that is not an object (ignored)");
                    continue;
                }
                TrackSpec track;
                Reader tr(t, where);
                tr.unknownKeys({"node", "property", "keys"});
                tr.string("node", track.node);
                // The readers of the keys log through this, so their messages name the animated
                // node. An empty name stands for the node the timeline runs on and gets a readable
                // label.
                Where trackWhere{file, track.node.empty() ? "(timeline root)" : track.node};
                std::string property;
                if (!tr.string("property", property) || !propertyNamed(property, track.property)) {
                    trackWhere.problem("track with unknown \"property\" \"" + property + "\" (ignored)");
                    continue;
                }
                const Value* keys = tr.find("keys");
                if (!keys || !keys->IsArray()) {
                    trackWhere.problem("track \"" + property + "\" without a \"keys\" array (ignored)");
                    continue;
                }
                for (const Value& k : keys->GetArray()) {
                    KeySpec key;
                    if (!k.IsObject()) {
                        trackWhere.problem("a key of \"" + property + "\" that is not an object (ignored)");
                        continue;
                    }
                    Reader kr(k, trackWhere);
                    kr.unknownKeys({"frame", "value", "ease"});
                    if (!kr.integer("frame", key.frame) || key.frame < 0) {
                        trackWhere.problem("a key of \"" + property +
                                           "\" without a whole \"frame\" of 0 or more (ignored)");
                        continue;
                    }
                    const Value* value = kr.find("value");
                    // The property must be known by now, because it decides how "value" is read.
                    // That is why a track with an unknown property is skipped before its keys are
                    // looked at.
                    if (!value || !parseKeyValue(*value, track.property, key)) {
                        trackWhere.problem("key at frame " + std::to_string(key.frame) + " of \"" + property +
                                           "\": \"value\" must be " + expectedValue(track.property) +
                                           " (ignored)");
                        continue;
                    }
                    std::string ease;
                    // An absent "ease" leaves the key's default, linear and not held. On an
                    // unknown name easingNamed itself sets linear, so the key stays usable after
                    // the message.
                    if (kr.string("ease", ease) &&
                        !easingNamed(ease, key.ease, key.easeParameter, key.hold)) {
                        trackWhere.problem("unknown \"ease\" \"" + ease + "\" (linear used)");
                    }
                    maxFrame = std::max(maxFrame, key.frame);
                    track.keys.push_back(std::move(key));
                }
                // Keys may be written in any order, and the tween step below needs them ascending.
                // The stable sort keeps keys of the same frame in file order, so which of them
                // comes last is predictable.
                std::stable_sort(track.keys.begin(), track.keys.end(),
                                 [](const KeySpec& a, const KeySpec& b) { return a.frame < b.frame; });
                // Tracks left without a usable key are dropped, so every stored track has at least
                // one.
                if (!track.keys.empty()) timeline.tracks.push_back(std::move(track));
            }
        }
    }
    // Tweens are played by the thousand: the eased progress of each of their
    // frames is worked out here, once.
    for (TrackSpec& track : timeline.tracks) {
        if (!tweens(track.property)) continue;
        // Writing the bound as i + 1 < size also keeps the last key out, since it has nothing to
        // tween to. Its `eased` index stays -1.
        for (std::size_t i = 0; i + 1 < track.keys.size(); ++i) {
            KeySpec& key = track.keys[i];
            const int span = track.keys[i + 1].frame - key.frame;
            // Held keys and keys that share a frame with the next one get no samples and keep -1.
            // This also prevents a division by zero below.
            if (key.hold || span <= 0) continue;
            // The index is taken before the samples are added. With linear keys at frames 0, 10
            // and 15 the first key starts at 0 and the second at 10; frame 12 is then entry 10 +
            // 2, with a progress of 2 / 5 = 0.4. The frame of the next key is not stored here, as
            // it belongs to that key.
            key.eased = static_cast<int>(track.eased.size());
            for (int f = 0; f < span; ++f) {
                const float p = static_cast<float>(f) / static_cast<float>(span);
                track.eased.push_back(ease(key.ease, p, key.easeParameter));
            }
        }
    }
    // Several tracks usually drive one node: the names are listed once, so that
    // a timeline finds each node with one walk over its layout.
    for (TrackSpec& track : timeline.tracks) {
        if (track.node.empty()) continue;
        auto known = std::find(timeline.nodes.begin(), timeline.nodes.end(), track.node);
        // For a new name the search stops at the end, so the distance equals the index the name is
        // about to get: with two names listed, a third gets 2. It must be worked out before
        // push_back, which can invalidate `known`.
        track.nodeIndex = static_cast<int>(known - timeline.nodes.begin());
        if (known == timeline.nodes.end()) timeline.nodes.push_back(track.node);
    }
    timeline.lastFrame = maxFrame;
    int last = 0;
    // A stated last frame can only lengthen the timeline. With 60 as the highest used frame, 90 is
    // taken and 45 is logged and replaced by 60. A missing or wrongly typed value keeps 60 as
    // well.
    if (r.integer("lastFrame", last)) {
        if (last < maxFrame) {
            where.problem("\"lastFrame\" " + std::to_string(last) + " is before frame " +
                          std::to_string(maxFrame) + " used by the timeline (" + std::to_string(maxFrame) +
                          " used)");
        } else {
            timeline.lastFrame = last;
        }
    }
}

// What is remembered for one full path. A null document means the last attempt failed; the time
// and size are those seen just before that attempt.
struct CacheEntry {
    std::shared_ptr<const Document> document;
    int64_t modified = 0;
    int64_t size = 0;
};

std::unordered_map<std::string, CacheEntry>& cache() {
    static auto* entries = new std::unordered_map<std::string, CacheEntry>();
    return *entries;
}

bool fileStamp(const std::string& path, int64_t& modified, int64_t& size) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return false;
    // Widened to 64 bits before multiplying, so seconds and nanoseconds fit in one number. Keeping
    // the nanoseconds lets two saves within the same second differ where the file system records
    // them.
    modified = static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    size = static_cast<int64_t>(info.st_size);
    return true;
}

}  // namespace

// Sets all three outputs on every path, so nothing is left over from an earlier call. An unknown
// name gives linear with no hold, which callers can use as it is.
bool easingNamed(const std::string& name, Easing& ease, float& parameter, bool& hold) {
    static const std::pair<const char*, Easing> names[] = {
        {"linear", Easing::Linear},
        {"sineIn", Easing::SineIn},
        {"sineOut", Easing::SineOut},
        {"sineInOut", Easing::SineInOut},
        {"exponentialIn", Easing::ExponentialIn},
        {"exponentialOut", Easing::ExponentialOut},
        {"exponentialInOut", Easing::ExponentialInOut},
        {"backIn", Easing::BackIn},
        {"backOut", Easing::BackOut},
        {"backInOut", Easing::BackInOut},
        {"elasticIn", Easing::ElasticIn},
        {"elasticOut", Easing::ElasticOut},
        {"elasticInOut", Easing::ElasticInOut},
        {"bounceIn", Easing::BounceIn},
        {"bounceOut", Easing::BounceOut},
        {"bounceInOut", Easing::BounceInOut},
    };
    hold = false;
    parameter = 0;
    if (name == "hold") {
        hold = true;
        ease = Easing::Linear;
        return true;
    }
    for (const auto& [n, e] : names) {
        if (name == n) {
            ease = e;
            return true;
        }
    }
    static const std::pair<const char*, float> powers[] = {{"quad", 2.0f}, {"cubic", 3.0f}, {"quart", 4.0f}};
    // Builds the nine power names from three prefixes. "cubicOut" matches on the second prefix and
    // gives RateOut with a parameter of 3; the whole name is compared, so "quadInOut" is not taken
    // for "quadIn".
    for (const auto& [prefix, power] : powers) {
        const std::string p(prefix);
        if (name == p + "In")
            ease = Easing::RateIn;
        else if (name == p + "Out")
            ease = Easing::RateOut;
        else if (name == p + "InOut")
            ease = Easing::RateInOut;
        else
            continue;
        parameter = power;
        return true;
    }
    ease = Easing::Linear;
    return false;
}

std::shared_ptr<Document> parse(const std::string& text, const std::string& file) {
    Where where{file, {}};
    rapidjson::Document json;
    // Iterative: a deeply nested file cannot exhaust the stack.
    json.Parse<rapidjson::kParseIterativeFlag>(text.c_str(), text.size());
    if (json.HasParseError()) {
        const std::size_t offset = json.GetErrorOffset();
        const std::size_t line =
            1 + static_cast<std::size_t>(std::count(
                    text.begin(), text.begin() + static_cast<std::ptrdiff_t>(std::min(offset, text.size())),
                    '\n'));
        log("layout \"%s\": not valid JSON at line %zu (offset %zu): %s", file.c_str(), line, offset,
            rapidjson::GetParseError_En(json.GetParseError()));
        return nullptr;
    }
    if (!json.IsObject()) {
        where.problem("the file must hold one JSON object");
        return nullptr;
    }
    auto root = json.FindMember("root");
    if (root == json.MemberEnd() || !root->value.IsObject()) {
        where.problem("no \"root\" node object");
        return nullptr;
    }
    auto doc = std::make_shared<Document>();
    doc->file = file;
    Reader(json, where).unknownKeys({"root", "timeline", "version"});
    parseNode(root->value, file, doc->root, 0);
    auto timeline = json.FindMember("timeline");
    // A layout without a timeline is valid and keeps the empty default: last frame 0 and no
    // tracks.
    if (timeline != json.MemberEnd()) parseTimeline(timeline->value, file, doc->timeline);
    return doc;
}

std::shared_ptr<const Document> load(const std::string& file) {
    const std::string path = Files::instance().fullPath(file);
    if (path.empty()) {
        log("layout not found: \"%s\"", file.c_str());
        return nullptr;
    }
    int64_t modified = 0, size = 0;
    auto& entries = cache();
    auto found = entries.find(path);
    const bool check = Files::instance().reloadChangedFiles();
    // With reloading on, the file is checked on every call, even when the entry is cached. With it
    // off, a cached answer costs no file access, and a changed file is noticed only after
    // clearCache().
    if (check) fileStamp(path, modified, size);
    if (found != entries.end() &&
        (!check || (found->second.modified == modified && found->second.size == size))) {
        // May be null for a file that failed before. That failure is not logged again until the
        // stamp differs or the cache is cleared.
        return found->second.document;
    }
    // Stamped before reading, never after. If the file is saved in between, the entry holds the
    // older stamp, so the next check sees a difference and reads it again. The stamp is stored
    // even with checking off, so that it can be compared if checking is turned on later.
    if (!check) fileStamp(path, modified, size);
    // A file that cannot be read or parsed is remembered as such (null) just like a
    // good one, so that it is reported once and not for every node that uses it.
    std::string why;
    auto text = Files::readPath(path, &why);
    if (!text) {
        log("layout unreadable: \"%s\": %s", path.c_str(), why.c_str());
        entries[path] = CacheEntry{nullptr, modified, size};
        return nullptr;
    }
    auto doc = parse(*text, file);
    if (!doc) {
        entries[path] = CacheEntry{nullptr, modified, size};
        return nullptr;
    }
    // Set here because parse() knows only the name. It has to happen before the document is shared
    // as const, after which holders can rely on it not changing.
    doc->path = path;
    std::shared_ptr<const Document> shared = doc;
    entries[path] = CacheEntry{shared, modified, size};
    return shared;
}

// Documents still in use stay alive through their shared pointers; only the cache lets go of them.
// Remembered failures are forgotten too, so the next load() of such a file tries again and may log
// again.
void clearCache() {
    cache().clear();
}

}  // namespace layoutfile
}  // namespace engine

/*
 * Finds the level map in the running scene and writes what it displays as one JSON object.
 * writeMap gets the map from runningMap, writes a bare null when there is none, and otherwise
 * reads the marker, items, scroll offset and lives display straight from the map's nodes. Absent
 * nodes come out as null, false or zero, so the object keeps the same keys whatever the map has
 * built so far.
 */
#include "MapDump.h"

#include <cstdlib>
#include <string>

#include "LayerMapScrollView.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/ui/AtlasLabel.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"

using namespace engine;

namespace sim {

LayerMapScrollView* runningMap() {
    Scene* scene = Director::instance().runningScene();
    // During a transition the running scene is the transition itself, so the map is looked for in
    // the scene it brings in. That scene may be null, which the check on the next line covers
    // together with having no scene at all.
    if (auto* transition = dynamic_cast<TransitionScene*>(scene)) scene = transition->incoming();
    if (!scene) return nullptr;
    for (const auto& child : scene->children()) {
        if (auto* map = dynamic_cast<LayerMapScrollView*>(child.get())) return map;
    }
    return nullptr;
}

namespace {

/// The stars an item shows: its lit stars while the star group is shown.
int shownStars(Node* item) {
    Node* group = Layout::findChild(item, "Node_layer_stars");
    // Stars left visible inside a hidden group count as none.
    if (!group || !group->isVisible()) return 0;
    int lit = 0;
    for (int k = 0; k < 3; ++k) {
        Node* star = Layout::findChild(group, "Sprite_StarOn_" + std::to_string(k));
        if (star && star->isVisible()) ++lit;
    }
    return lit;
}

void writeItem(JsonWriter& out, Node* item) {
    out.StartObject();
    out.Key("level");
    auto* number = dynamic_cast<AtlasLabel*>(item ? Layout::findChild(item, "AtlasLabel_Lv") : nullptr);
    if (number) {
        // atoi gives 0 for text that does not begin with a number, so only an absent label yields
        // null.
        out.Int(std::atoi(number->text().c_str()));
    } else {
        out.Null();
    }
    auto* button = dynamic_cast<Button*>(item ? Layout::findChild(item, "Button_0") : nullptr);
    out.Key("open");
    out.Bool(button && button->isBright() && button->isEnabled());
    out.Key("stars");
    out.Int(item ? shownStars(item) : 0);
    out.EndObject();
}

void writeText(JsonWriter& out, const char* key, AtlasLabel* label) {
    out.Key(key);
    if (label) {
        out.String(label->text().c_str());
    } else {
        out.Null();
    }
}

}  // namespace

void writeMap(JsonWriter& out) {
    LayerMapScrollView* map = runningMap();
    if (!map) {
        out.Null();
        return;
    }
    out.StartObject();
    out.Key("marker");
    // markerLevel counts from 0 and the dump from 1: 0 is written as 1, 41 as 42, a negative value
    // as null.
    const int marker = map->markerLevel();
    if (marker >= 0) {
        out.Int(marker + 1);
    } else {
        out.Null();
    }
    out.Key("items");
    out.StartArray();
    // A null item still gets an object, with a null level, false and 0, so position i in the array
    // stays level index i.
    for (int i = 0; i < LayerMapScrollView::MAP_LEVELS; ++i) writeItem(out, map->levelItem(i));
    out.EndArray();
    out.Key("offset");
    out.StartArray();
    const Vec2 offset = map->mapInner ? map->mapInner->position() : Vec2{};
    out.Double(offset.x);
    out.Double(offset.y);
    out.EndArray();
    writeText(out, "lives", map->hpLabel);
    writeText(out, "countdown", map->timeLabel);
    out.Key("full");
    out.Bool(map->fullSprite && map->fullSprite->isVisible());
    out.Key("livesButton");
    out.StartObject();
    // The lives button is the second menu button; the size test keeps the lookup in range.
    Button* lives = map->menuButtons.size() > 1 ? map->menuButtons[1].get() : nullptr;
    out.Key("enabled");
    out.Bool(lives && lives->isEnabled());
    out.Key("bright");
    out.Bool(lives && lives->isBright());
    out.EndObject();
    out.EndObject();
}

}  // namespace sim

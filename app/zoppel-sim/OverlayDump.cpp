/*
 * Turns the screens laid over the running screen into JSON, reading the live node tree without
 * changing it. The scene writer finds the screen, lists the layers below it depth first and writes
 * one object for each. Such an object starts with fields common to every overlay, then gains the
 * members of whichever dialog writer matches its runtime type. These writers append to an object
 * already open in the shared `JsonWriter`, so they neither open nor close it, and a value that
 * can't be found becomes null instead of a missing key.
 */
#include "OverlayDump.h"

#include <string>

#include "Booster.h"
#include "LayerExit.h"
#include "LayerGood.h"
#include "LayerHpBag.h"
#include "LayerLevelRequst.h"
#include "LayerMapSet.h"
#include "LayerPauseGame.h"
#include "LayerWin.h"
#include "NodeSearch.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/ui/AtlasLabel.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Timeline.h"
#include "tools/MusicHelper.h"

using namespace engine;

namespace sim {
namespace {

// Walks depth first and adds a layer before its own descendants, which gives the bottom-to-top
// order. Plain nodes are searched too, so a layer nested inside one is still found. `node` itself
// is never added.
void collect(Node* node, std::vector<LayerBase*>& out) {
    for (const auto& child : node->children()) {
        if (auto* layer = dynamic_cast<LayerBase*>(child.get())) out.push_back(layer);
        collect(child.get(), out);
    }
}

// A node's own flag says nothing about its parents, so the whole chain up to the root is checked.
// A null node counts as shown, hence callers test the pointer first.
bool shown(const Node* node) {
    for (; node; node = node->parent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

void text(JsonWriter& out, const char* key, const std::string& value) {
    out.Key(key);
    out.String(value.c_str());
}

// Writes null for a missing root, a missing label, a node of another type or a label hidden by
// itself or a parent, so stale text in a hidden label is not reported.
void labelText(JsonWriter& out, const char* key, Node* root, const char* name) {
    out.Key(key);
    auto* label = dynamic_cast<AtlasLabel*>(root ? Layout::findChild(root, name) : nullptr);
    if (label && shown(label)) {
        out.String(label->text().c_str());
    } else {
        out.Null();
    }
}

/// A picture's resource name as the game asked for it.
void picture(JsonWriter& out, const char* key, Button* button) {
    out.Key(key);
    if (button) {
        out.String(button->normalPicture().c_str());
    } else {
        out.Null();
    }
}

void animation(JsonWriter& out, const char* key, Timeline* timeline) {
    out.Key(key);
    if (timeline) {
        out.String(timeline->currentAnimation().c_str());
    } else {
        out.Null();
    }
}

void writeWin(JsonWriter& out, LayerWin* win) {
    out.Key("stars");
    out.Int(win->shownStars);
    animation(out, "starAnimation", win->starTimeline);
    labelText(out, "level", win->rootNode, "AtlasLabel_Lv");
    out.Key("rateButton");
    // The size test must come first, as it guards the index. Only the button's own flag counts
    // here, not its parents'.
    out.Bool(win->menuButtons.size() > 2 && win->menuButtons[2] && win->menuButtons[2]->isVisible());
}

void writePause(JsonWriter& out, LayerPauseGame* pause) {
    picture(out, "soundPicture", pause->soundButton);
    picture(out, "musicPicture", pause->musicButton);
    MusicHelper* music = MusicHelper::shared();
    out.Key("effectsOn");
    out.Bool(music->getm_bPlayEffect());
    out.Key("musicOn");
    out.Bool(music->getm_bPlayMusic());
}

void writeExit(JsonWriter& out, LayerExit* exit) {
    out.Key("livesShown");
    out.Int(exit->hpShown);
    out.Key("hearts");
    out.StartArray();
    for (int k = 0; k < 5; ++k) {
        Node* full = Layout::findChild(exit->rootNode, "Sprite_hp_" + std::to_string(k));
        Node* empty = Layout::findChild(exit->rootNode, "Sprite_hpdec_" + std::to_string(k));
        std::string place;
        // The order decides: a visible full heart wins over an empty one, and `hpNode` counts only
        // when both are hidden. It marks the place whose full heart has exactly its position.
        if (full && full->isVisible()) {
            place = "full";
        } else if (empty && empty->isVisible()) {
            place = "empty";
        } else if (full && exit->hpNode && exit->hpNode->isVisible() &&
                   exit->hpNode->position() == full->position()) {
            place = "at stake";
        }
        // A place matching no case writes an empty string, so the array keeps five entries and the
        // index stays the heart's number.
        out.String(place.c_str());
    }
    out.EndArray();
    animation(out, "heartAnimation", exit->hpTimeline);
}

void writeGood(JsonWriter& out, LayerGood* good) {
    out.Key("picture");
    int shownKind = -1;
    for (int k = 0; k < BOOSTER_KINDS; ++k) {
        Node* pic =
            good->goodRoot ? Layout::findChild(good->goodRoot, "Node_pic_" + std::to_string(k)) : nullptr;
        // There is no early exit, so the highest visible index wins: with pictures 0 and 1 both
        // visible, 1 is written. -1 stands for none and becomes null.
        if (pic && pic->isVisible()) shownKind = k;
    }
    if (shownKind >= 0) {
        out.Int(shownKind);
    } else {
        out.Null();
    }
    labelText(out, "count", good->goodRoot, "AtlasLabel_num");
}

void writeLevelEntry(JsonWriter& out, LayerLevelRequst* entry) {
    labelText(out, "level", entry->rootNode, "AtlasLabel_Lv");
    out.Key("goals");
    out.StartArray();
    Node* row = entry->rootNode ? Layout::findChild(entry->rootNode, "Node_ui_task") : nullptr;
    for (int k = 1; k <= 4 && row; ++k) {
        auto* goal = dynamic_cast<Sprite*>(Layout::findChild(row, "Sprite_Task_" + std::to_string(k)));
        // Hidden goals are skipped, so an entry's index is not its slot: with only slots 1 and 3
        // shown, the array holds two entries, the second being slot 3.
        if (!goal || !shown(goal)) continue;
        out.StartObject();
        text(out, "picture", goal->picture());
        labelText(out, "count", row, ("AtlasLabel_task_" + std::to_string(k)).c_str());
        out.EndObject();
    }
    out.EndArray();
    out.Key("box");
    // The first match wins: a visible cover means locked whatever the animation, and a visible
    // tool means opened even if "animation1" is still current.
    if (entry->boxCover && entry->boxCover->isVisible()) {
        out.String("locked");
    } else if (entry->toolNode && entry->toolNode->isVisible()) {
        out.String("opened");
    } else if (entry->boxTimeline && entry->boxTimeline->currentAnimation() == "animation1") {
        out.String("opening");
    } else {
        out.String("closed");
    }
    out.Key("booster");
    // Depends on the tool node alone, not on the box state written above.
    if (entry->toolNode && entry->toolNode->isVisible()) {
        out.StartObject();
        out.Key("id");
        out.Int(entry->wonToolId);
        out.Key("count");
        out.Int(entry->wonToolNum);
        out.EndObject();
    } else {
        out.Null();
    }
}

void writeMapSettings(JsonWriter& out, LayerMapSet* settings) {
    picture(out, "soundPicture",
            dynamic_cast<Button*>(Layout::findChild(settings->rootNode, "Button_Sound")));
    picture(out, "musicPicture",
            dynamic_cast<Button*>(Layout::findChild(settings->rootNode, "Button_Music")));
    MusicHelper* music = MusicHelper::shared();
    out.Key("effectsOn");
    out.Bool(music->getm_bPlayEffect());
    out.Key("musicOn");
    out.Bool(music->getm_bPlayMusic());
}

}  // namespace

std::vector<LayerBase*> overlaysOf(LayerBase* screen) {
    std::vector<LayerBase*> out;
    if (screen) collect(screen, out);
    return out;
}

void writeOverlay(JsonWriter& out, LayerBase* overlay) {
    out.StartObject();
    text(out, "class", overlay->kindName());
    out.Key("visible");
    out.Bool(shown(overlay));
    out.Key("scale");
    // An overlay without a layout reports full size.
    out.Double(overlay->rootNode ? overlay->rootNode->scale() : 1.0);
    if (auto* win = dynamic_cast<LayerWin*>(overlay)) writeWin(out, win);
    if (auto* pause = dynamic_cast<LayerPauseGame*>(overlay)) writePause(out, pause);
    if (auto* exit = dynamic_cast<LayerExit*>(overlay)) writeExit(out, exit);
    if (auto* good = dynamic_cast<LayerGood*>(overlay)) writeGood(out, good);
    if (auto* entry = dynamic_cast<LayerLevelRequst*>(overlay)) writeLevelEntry(out, entry);
    if (auto* bag = dynamic_cast<LayerHpBag*>(overlay)) animation(out, "bagAnimation", bag->bagTimeline);
    if (auto* settings = dynamic_cast<LayerMapSet*>(overlay)) writeMapSettings(out, settings);
    out.EndObject();
}

void writeScreens(JsonWriter& out, Scene* scene) {
    LayerBase* screen = screenOf(scene);
    out.Key("scene");
    if (screen) {
        out.String(screen->kindName());
    } else {
        out.Null();
    }
    out.Key("transition");
    out.Bool(dynamic_cast<TransitionScene*>(scene) != nullptr);
    out.Key("overlays");
    out.StartArray();
    // Nested dialogs come out as entries of this one flat array, not inside their parent's object.
    // Without a screen the array is empty.
    for (LayerBase* overlay : overlaysOf(screen)) writeOverlay(out, overlay);
    out.EndArray();
}

}  // namespace sim

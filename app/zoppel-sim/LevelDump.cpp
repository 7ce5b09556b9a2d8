/*
 * Reads the running level scene and reports it as JSON, as a tap position or as a gate that says
 * whether the level can be played on; one function also writes, filling a booster slot. The
 * functions that need the level look it up afresh through runningLevel, so no pointer is held
 * across a scene change. Those that read cells first make sure that the board tables have their
 * rows. Missing widgets are written as null or false rather than left out.
 */
#include "LevelDump.h"

#include "LayerLevelTask.h"
#include "LayerTeach.h"
#include "LayerZoppel/LayerZoppel.h"
#include "ObjElement.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/ui/AtlasLabel.h"
#include "engine/ui/Button.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Timeline.h"
#include "tools/uiData.h"

using namespace engine;

namespace sim {

// During a transition the running scene is the transition itself, so the level is looked for in
// the scene coming in. Answers the first level layer among the direct children, or null.
LayerZoppel* runningLevel() {
    Scene* scene = Director::instance().runningScene();
    if (auto* transition = dynamic_cast<TransitionScene*>(scene)) scene = transition->incoming();
    if (!scene) return nullptr;
    for (const auto& child : scene->children()) {
        if (auto* level = dynamic_cast<LayerZoppel*>(child.get())) return level;
    }
    return nullptr;
}

namespace {

void field(JsonWriter& out, const char* name, int value) {
    out.Key(name);
    out.Int(value);
}

void field(JsonWriter& out, const char* name, bool value) {
    out.Key(name);
    out.Bool(value);
}

/// A board cell as [row, column].
void cell(JsonWriter& out, int row, int col) {
    out.StartArray();
    out.Int(row);
    out.Int(col);
    out.EndArray();
}

// Guards the indexing by row in the writers; a null level counts as not built.
bool boardBuilt(const LayerZoppel* level) {
    return level && level->elementMap.size() == LayerZoppel::ROWS &&
           level->addIDAniMap.size() == LayerZoppel::ROWS;
}

}  // namespace

bool isLevelIdle() {
    LayerZoppel* level = runningLevel();
    return boardBuilt(level) && level->takesTap();
}

void writeLevel(JsonWriter& out) {
    LayerZoppel* level = runningLevel();
    if (!boardBuilt(level)) {
        out.Null();
        return;
    }
    out.StartObject();
    out.Key("board");
    out.StartArray();
    for (int r = 0; r < LayerZoppel::ROWS; ++r) {
        out.StartArray();
        for (int c = 0; c < LayerZoppel::COLS; ++c) {
            const ObjElement* e = level->elementAt(r, c);
            out.StartArray();
            // An empty cell is written as [-1, 0], which keeps each row at COLS entries, so the
            // column can be read from the position.
            out.Int(e ? e->colorID : -1);
            out.Int(e ? e->addID : 0);
            out.EndArray();
        }
        out.EndArray();
    }
    out.EndArray();
    out.Key("bubbles");
    out.StartArray();
    for (int r = 0; r < LayerZoppel::ROWS; ++r) {
        for (int c = 0; c < LayerZoppel::COLS; ++c) {
            if (!level->addIDAniMap[static_cast<size_t>(r)][static_cast<size_t>(c)]) continue;
            cell(out, r, c);
        }
    }
    out.EndArray();
    out.Key("hint");
    out.StartArray();
    for (const auto& e : level->hintElements) {
        cell(out, e->mapRow, e->mapCol);
    }
    out.EndArray();
    out.Key("previews");
    out.StartArray();
    for (int r = 0; r < LayerZoppel::ROWS; ++r) {
        out.StartArray();
        for (int c = 0; c < LayerZoppel::COLS; ++c) {
            const ObjElement* e = level->elementAt(r, c);
            // An empty cell gives 0 and so looks like an element whose shadowID is 0; the board
            // array tells them apart.
            out.Int(e ? e->shadowID : 0);
        }
        out.EndArray();
    }
    out.EndArray();
    field(out, "hintWaitFrames", level->hintWaitFrames);
    field(out, "mapLeft", level->mapLeft);
    field(out, "mapTop", level->mapTop);
    field(out, "touchRow", level->touchRow);
    field(out, "touchCol", level->touchCol);
    field(out, "isBoardBusy", level->isBoardBusy);
    field(out, "isGameOver", level->isGameOver);
    field(out, "isChangeToRunning", level->isChangeToRunning);
    field(out, "isChangeLightRunning", level->isChangeLightRunning);
    field(out, "isMoveMade", level->isMoveMade);
    field(out, "isAutoShuffleUsed", level->isAutoShuffleUsed);
    field(out, "isIceElementCanExtend", level->isIceElementCanExtend);
    // The cast picks the int overload; a size_t would convert equally well to int and bool, and
    // the call would be ambiguous.
    field(out, "changeToElements", static_cast<int>(level->changeToElements.size()));
    field(out, "falling", level->checkIsInDowning());
    field(out, "idle", isLevelIdle());
    out.Key("booster");
    out.StartObject();
    field(out, "isInBtTool", level->isInBtTool);
    field(out, "curBtToolType", level->curBtToolType);
    field(out, "curBtToolSlot", level->curBtToolSlot);
    out.Key("tip");
    if (level->toolTipSprite) {
        out.String(level->toolTipSprite->picture().c_str());
    } else {
        out.Null();
    }
    out.EndObject();
    out.EndObject();
}

namespace {

void text(JsonWriter& out, const char* name, const AtlasLabel* label) {
    out.Key(name);
    // A missing label gives null, which a reader can tell from a label with empty text.
    if (label) {
        out.String(label->text().c_str());
    } else {
        out.Null();
    }
}

void percent(JsonWriter& out, const char* name, const LoadingBar* bar) {
    out.Key(name);
    if (bar) {
        out.Double(bar->percent());
    } else {
        out.Null();
    }
}

bool shown(const Node* node) {
    return node && node->isVisible();
}

}  // namespace

void writeHud(JsonWriter& out) {
    LayerZoppel* level = runningLevel();
    if (!boardBuilt(level)) {
        out.Null();
        return;
    }
    out.StartObject();
    text(out, "level", level->levelLabel);
    text(out, "steps", level->stepsLabel);
    percent(out, "progress", level->progressBar);
    percent(out, "skill", level->skillBar);
    text(out, "skillLabel", level->skillLabel);
    out.Key("goals");
    out.StartArray();
    for (size_t i = 0; i < level->taskIcons.size(); ++i) {
        const Sprite* icon = level->taskIcons[i];
        // The labels and marks may be shorter lists than the icons, so each is checked by its own
        // size and a missing one is written as null or false.
        const AtlasLabel* label = i < level->taskLabels.size() ? level->taskLabels[i] : nullptr;
        const Node* mark = i < level->taskOkMarks.size() ? level->taskOkMarks[i] : nullptr;
        out.StartObject();
        out.Key("icon");
        if (shown(icon)) {
            out.String(icon->picture().c_str());
        } else {
            out.Null();
        }
        // The text is written even while the label is hidden, so labelVisible has to be read with
        // it; a hidden icon gives null instead.
        text(out, "label", label);
        field(out, "labelVisible", shown(label));
        field(out, "done", shown(mark));
        out.EndObject();
    }
    out.EndArray();
    out.Key("buttons");
    out.StartArray();
    for (size_t i = 0; i < level->menuButtons.size(); ++i) {
        const Button* button = level->menuButtons[i];
        out.StartObject();
        field(out, "visible", shown(button));
        field(out, "enabled", button && button->isEnabled());
        field(out, "bright", button && button->isBright());
        // Button 0 has no count. The labels are shifted by one, so button 1 takes
        // toolCountLabels[0], and the test keeps i - 1 from wrapping round at 0.
        if (i >= 1) {
            const AtlasLabel* count =
                i - 1 < level->toolCountLabels.size() ? level->toolCountLabels[i - 1] : nullptr;
            out.Key("count");
            if (shown(count)) {
                out.String(count->text().c_str());
            } else {
                out.Null();
            }
        }
        out.EndObject();
    }
    out.EndArray();
    out.Key("head");
    if (level->headTimeline && !level->headTimeline->currentAnimation().empty()) {
        out.String(level->headTimeline->currentAnimation().c_str());
    } else {
        out.Null();
    }
    out.EndObject();
}

// Gives the centre of the cell in world coordinates. On failure the position is left as it was and
// the error says why.
bool cellCentre(int row, int col, Vec2& at, std::string& error) {
    LayerZoppel* level = runningLevel();
    if (!boardBuilt(level)) {
        error = "no level scene runs";
        return false;
    }
    if (!LayerZoppel::onBoard(row, col)) {
        error = "cells are rows and columns 0 to 8";
        return false;
    }
    at = level->toWorld(level->cellCentre(row, col));
    return true;
}

// Goes from the outermost obstacle inwards: a screen above the level is reported before the end of
// the game, and that before a busy board. lessonButton is optional and is cleared first, so it is
// non-null only for an opened lesson.
LevelGate levelGate(Node** lessonButton) {
    if (lessonButton) *lessonButton = nullptr;
    LayerZoppel* level = runningLevel();
    if (!boardBuilt(level)) return LevelGate::NoLevel;
    LayerBase* top = nullptr;
    for (const auto& child : level->children()) {
        // No break here: the last LayerBase child wins, so with two overlays the later one decides
        // the gate.
        if (auto* overlay = dynamic_cast<LayerBase*>(child.get())) top = overlay;
    }
    if (dynamic_cast<LayerLevelTask*>(top)) return LevelGate::Intro;
    if (auto* lesson = dynamic_cast<LayerTeach*>(top)) {
        // A player taps the button once the lesson has opened.
        const bool opened = lesson->rootNode && lesson->rootNode->scale() >= 0.999f;
        // The limit just under 1 allows for rounding in the scale. Until it is reached, or if the
        // lesson has no buttons, the gate is Lesson with a null button.
        if (lessonButton && opened && !lesson->menuButtons.empty()) *lessonButton = lesson->menuButtons[0];
        return LevelGate::Lesson;
    }
    if (top) return LevelGate::Overlay;
    if (level->isGameOver) return LevelGate::Over;
    return isLevelIdle() ? LevelGate::Ready : LevelGate::Busy;
}

const char* gateName(LevelGate gate) {
    switch (gate) {
        case LevelGate::NoLevel:
            return "no level scene runs";
        case LevelGate::Intro:
            return "the goal intro is still shown";
        case LevelGate::Lesson:
            return "the lesson is still open";
        case LevelGate::Overlay:
            return "a screen lies over the level";
        case LevelGate::Over:
            return "the level has ended";
        case LevelGate::Busy:
            return "the board is still busy";
        case LevelGate::Ready:
            return "ready";
    }
    // Reached only by a value that no case above names.
    return "";
}

// Needs only a level scene, not a built board. The caller must pass a slot within the uiData
// arrays; the stored id and count change even when no button is found.
bool putBooster(int slot, int id, int count, std::string& error) {
    LayerZoppel* level = runningLevel();
    if (!level) {
        error = "booster needs a level scene";
        return false;
    }
    uiData::curBtToolID[slot] = id;
    uiData::curBtToolNum[slot] = count;
    // Slot 0 belongs to menuButtons[1], because button 0 is no booster.
    const auto index = static_cast<size_t>(slot + 1);
    Button* button = index < level->menuButtons.size() ? level->menuButtons[index] : nullptr;
    if (button) {
        // As the level scene sets it up, and the HUD refresh keeps it, from the count.
        LayerZoppel::setBoosterPictures(button, id, count < 0);
        // The count gives three states: -1 is an empty slot, dim and disabled; 0 is bright but
        // disabled; 1 or more is bright and enabled.
        button->setBright(count >= 0);
        button->setEnabled(count >= 1);
    }
    if (slot == 0) {
        // As after the skill box's gift: the charge is over, the box taken, its button shown.
        level->skillCharge = 0;
        if (level->boxNode) level->boxNode->setVisible(false);
        if (level->skillBar) level->skillBar->setVisible(false);
        if (level->skillLabel) level->skillLabel->setVisible(false);
        if (button) button->setVisible(true);
    }
    return true;
}

}  // namespace sim

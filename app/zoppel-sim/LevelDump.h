#pragma once

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <string>

#include "engine/core/Geometry.h"

class LayerZoppel;
namespace engine {
class Node;
class Scene;
}  // namespace engine

namespace sim {

using JsonWriter = rapidjson::Writer<rapidjson::StringBuffer>;

/// The level scene that runs now (the incoming scene during a transition), or null.
LayerZoppel* runningLevel();

/// Writes the board of the running level scene as one JSON object: `board`
/// (9 rows, top row first, each of 9 [colour id, add-id] pairs; a hole is
/// [-1, 0], a blank cell [0, add-id]), `bubbles` ([row, col] of the cells with
/// a bubble node), `hint` ([row, col] of the hint group), `previews` (9 x 9
/// preview animations, `shadowID`), `hintWaitFrames`, `mapLeft`, `mapTop`,
/// `touchRow`, `touchCol`, the flags `isBoardBusy`, `isGameOver`,
/// `isChangeToRunning`, `isChangeLightRunning`, `isMoveMade`,
/// `isAutoShuffleUsed`, `isIceElementCanExtend`, `changeToElements` (how many
/// converted tools wait), `falling` and `idle` (see `isLevelIdle`). Null when
/// no level scene runs.
void writeLevel(JsonWriter& out);

/// Writes what the player sees of the running level's HUD as one JSON object:
/// `level` and `steps` (the label texts), `progress` and `skill` (the two
/// bars' percents), `skillLabel`, `goals` (four {"icon": picture or null when
/// hidden, "label", "labelVisible", "done"} in slot order), `buttons` (three
/// {"visible", "enabled", "bright"}, with "count" (text, or null when hidden)
/// for Button_1 and Button_2) and `head` (the head's animation). Null when no
/// level scene runs.
void writeHud(JsonWriter& out);

/// True when a level scene runs and its board takes a tap now (the game's own
/// gate, `LayerZoppel::takesTap`): no clear being resolved, nothing falling, no
/// colour-tool sequence running, the level not over.
bool isLevelIdle();

/// What stands between the running level and a tap on its board, first to last.
enum class LevelGate {
    NoLevel,  ///< no level scene runs
    Intro,    ///< the goal intro is shown
    Lesson,   ///< a lesson waits for its button
    Overlay,  ///< another screen lies over the level (pause, win, fail, a dialog)
    Over,     ///< the level has ended (win or fail decided)
    Busy,     ///< the board is not idle
    Ready,    ///< a tap on the board is taken now
};

/// The gate of the running level. For `Lesson`, `lessonButton` gets the
/// lesson's button once the lesson has finished opening (null before).
LevelGate levelGate(engine::Node** lessonButton);
/// A word for a gate, for messages.
const char* gateName(LevelGate gate);

/// Puts `count` boosters of id `id` into booster slot `slot` (0, the skill box's,
/// or 1, the reward box's) of the running level, as those boxes do: the slot's
/// id and count in the player data, the slot's HUD button ("Button_1" or
/// "Button_2") showing the booster's picture, and slot 0's button shown, as
/// the charged skill box shows it. False with `error` when no level scene runs.
bool putBooster(int slot, int id, int count, std::string& error);

/// The centre of a board cell in design coordinates; false with `error` when no
/// level scene runs or the cell is off the board.
bool cellCentre(int row, int col, engine::Vec2& at, std::string& error);

}  // namespace sim

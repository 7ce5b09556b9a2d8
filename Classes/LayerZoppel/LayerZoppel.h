#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ElementOwner.h"
#include "LayerBase.h"
#include "board/Board.h"
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

class ObjElement;
namespace engine {
class AtlasLabel;
class Button;
class LoadingBar;
class Sprite;
class Timeline;
struct TimelineEvent;
}  // namespace engine

/// The level scene: the 9 x 9 board of elements and the moves played on it.
///
/// Board geometry: row 0 is the top row, column 0 the left one; the centre of
/// cell (row, col) is (mapLeft + 76 col, mapTop - 76 row) in this layer's space.
/// Every cell, holes included, holds an element object once the board is built;
/// the elements are children of the board node (`boardNode`, clipped to the
/// tray under the board, in this layer's coordinates), drawn in the order of
/// `elementZOrder` (tools above goods above the rest, upper rows above lower ones).
/// The board owns its elements' reports (`ElementOwner`): every element it
/// places reports its clears, goals, overlay removals and neighbour hits to it.
///
/// The implementation is spread over the files of this folder by concern:
///   LayerZoppel.cpp          creation, goal positions, shared helpers
///   LayerZoppelBoard.cpp     geometry, drawing order, building the board, bubble nodes
///   LayerZoppelTap.cpp       the tap gate (`takesTap`), group search, new tools, neighbour hits
///   LayerZoppelTools.cpp     tools, combinations, light beams, converted tools
///   LayerZoppelGravity.cpp   gravity passes, refill, the settle check, jewels and ice spread
///   LayerZoppelGoals.cpp     goals: the goal panel, flights of cleared elements to
///                            their slots, the head's joy, the win and fail questions
///   LayerZoppelHints.cpp     the hint, the reshuffle of a board without moves, the step alarm
///   LayerZoppelBoosters.cpp  boosters: arming, aiming and their board effects
///   LayerZoppelHud.cpp       building the scene (background, HUD, tray, goal intro), the
///                            turn loop (`update`), the HUD refresh, the HUD buttons and
///                            the screens over the level
///   LayerZoppelEnd.cpp       the skill box and the end of a level
class LayerZoppel : public LayerBase, public ElementOwner {
public:
    static constexpr int ROWS = 9;
    static constexpr int COLS = 9;
    static constexpr int CELL = 76;  // distance between cell centres, in points
    static constexpr int MAP_LEFT = 55;
    static constexpr int MAP_TOP = 896;
    static constexpr int Z_COLLECT = 9;   // a group shrinking into a tool
    static constexpr int Z_BUBBLE = 109;  // bubble node of row r: 109 - r
    // Z_EFFECT (clear and tool effects, 100) comes with ElementOwner.

    static LayerZoppel* create();
    static engine::Scene* createScene();
    LayerZoppel();
    ~LayerZoppel() override;
    bool init() override;
    const char* kindName() const override { return "LayerZoppel"; }

    // ---- board and level setup ----
    /// Builds the board from the loaded level tables (`uiData::mapData`); the
    /// argument is not read. Ends with the first hint search.
    void loadMap(int levelIndex);
    /// Moves the board by half a cell up (even height) and left (even width).
    void modifyMapLeftTop();
    /// Creates the overlay node of a cell on this layer at `zOrder` (nothing for addId < 1).
    void loadAddIDAni(int addId, int zOrder, int row, int col);
    /// Removes the overlay node of a cell, if any.
    void removeAddIDAni(int row, int col) override;
    /// The drawing order of an element of `colourId` in `row`: tools 27 - row,
    /// goods and the hard block 18 - row, everything else 9 - row.
    static int elementZOrder(int colourId, int row);
    /// Centre of a cell in this layer's space.
    engine::Vec2 cellCentre(int row, int col) const;
    /// True for 0 <= row < 9 and 0 <= col < 9.
    static bool onBoard(int row, int col) { return row >= 0 && row < ROWS && col >= 0 && col < COLS; }
    /// The element of a cell, or null off the board or before the board is built.
    ObjElement* elementAt(int row, int col) const;
    /// Puts an element, a group shrinking into a tool or such into the board
    /// node (clipped to the tray) at z-order `z`.
    void addToBoard(engine::Node* node, int z);
    /// The board node: in this layer's coordinates, clipped to the inside of
    /// the tray; it holds the elements (and their clear effects) and the groups
    /// shrinking into tools. Null before the board is built.
    engine::Node* boardNode = nullptr;

    // ---- the player's tap ----
    /// True when the board takes a tap now: the board has settled
    /// (`isBoardSettled`) and the level's outcome is not decided
    /// (`isLevelDecided`). It is the tap handler's own gate and the one answer
    /// to "may the player tap again?": the runner, the benchmarks and the tests
    /// wait for exactly this, or for the end of the level.
    bool takesTap() const;
    /// The move is over: no clear being resolved, nothing falling, no
    /// colour-tool sequence running. The turn loop judges the level on the
    /// first frame that finds it so.
    bool isBoardSettled() const;
    /// The outcome is decided: every goal is met or no step is left (or the
    /// turn loop has already ended the level). Between the frame on which the
    /// last move settles and the next one, on which the turn loop ends the
    /// level, a tap would be a free move at 0 steps or spend a step (and maybe
    /// a star) after a win.
    bool isLevelDecided() const;
    /// Claims every touch; the work is done when it ends.
    bool onTouchBegan(const engine::Touch& touch) override;
    void onTouchMoved(const engine::Touch& touch) override;
    /// The tap: on an idle board, the first tappable element under the finger
    /// is cleared (a step is spent) or shakes.
    void onTouchEnded(const engine::Touch& touch) override;
    void onTouchCancelled(const engine::Touch& touch) override;
    /// Resolves a tap on (row, col): fires a tool or clears a group; true when
    /// something was cleared or fired.
    bool checkDis(int row, int col);
    /// The shake of a refused tap.
    void ShackErrorAction(int row, int col);
    /// The group of (row, col) for `colour` (a jewel joins its colour), in the
    /// order the rules model's group search finds it.
    std::vector<ObjElement*> groupOf(int row, int col, int colour) const;
    /// The board's kinds, overlays and tool previews as the rules model's
    /// cells, for its searches.
    board::Board rulesCells() const;
    /// Bursts a group of 2 to 4, or merges a bigger one into a tool by its size.
    void disSameLinks(std::vector<ObjElement*>& group, int colour, int row, int col);
    /// Shrinks the group into the tool `toolId` left in (row, col) 0.2 s later.
    void collectSameToNewElement(std::vector<ObjElement*>& group, int toolId, int row, int col);
    /// Puts a new tool element into (row, col), replacing the blank element there.
    void createNewToolElement(int toolId, int row, int col);
    /// The sparkle on a new tool.
    void addNewToolPlist(ObjElement* tool);
    /// Hits the four neighbours of (row, col) with a clear of colour `colour`.
    void searchAround4DirToExp(int row, int col, int colour) override;
    /// One neighbour hit on (row, col), when that cell is on the board.
    void AroundElementToExp(int row, int col, int colour);

    // ---- tools and combinations ----
    /// Fires the tool of colour id `id` at (row, col), as a combination when it
    /// touches other unlocked tools. False when `id` is not a tool or the
    /// element is in a change animation.
    bool isElementToolDis(int id, int row, int col);
    /// Fires the tool alone, never as a combination (boosters); same refusals.
    bool isElementToolDisByTools(int id, int row, int col);
    /// The unlocked tools connected to (row, col), in the order the rules
    /// model's tool search finds them.
    std::vector<ObjElement*> toolsTouching(int row, int col) const;
    /// Consumes a set of touching tools; the two largest ids decide the effect.
    void collectDubbleToolsElement(std::vector<ObjElement*>& tools, int id, int row, int col);
    /// The combination of tools `a` >= `b`, centred on (row, col), 0.2 s after the tap.
    void disDubbleToolsLinks(std::vector<ObjElement*>& tools, int a, int b, int id, int row, int col);
    // Areas (the rules model's); each cell gets a tool hit and then fires the tool it held.
    void ElementDisRow(int row, int col);
    void ElementDisCol(int row, int col);
    void ElementDisExp3(int row, int col);
    void ElementDubbleDisRowCol(int row, int col);
    void ElementDubbleDisExp7(int row, int col);
    void ElementDubbleDis3Row3Col(int row, int col);
    void ElementDoubleDisChangeClear(int row, int col);
    /// A colour tool alone: clears itself and sends a light beam to every
    /// element of its colour; true when there was a target.
    bool ElementDisChange(int toolId, int row, int col);
    /// A light beam from `tool` to `target`; the target is cleared when it arrives.
    void AddElementDisChangeEffect(ObjElement* tool, ObjElement* target, int toolId);
    /// The beam's event frame: clears the target at "removeself".
    void EndFrameRemoveSelf(const engine::TimelineEvent& frame, ObjElement* target);
    /// A colour tool with a line or bomb tool: every element of its colour
    /// becomes such a tool, then they fire one by one.
    void ElementDoubleDisChangeTo(engine::Vec2 source, int colourToolId, int otherToolId, int row, int col);
    /// A beam that turns `target` into the tool `newToolId` when it arrives.
    void AddElementDubbleDisChangeEffect(engine::Vec2 source, ObjElement* target, int colourToolId,
                                         int newToolId);
    void EndFrameRemoveSelfChangeTo(const engine::TimelineEvent& frame, ObjElement* target, int newToolId);
    /// Every 0.4 s: the next converted tool fires; when none is left the sequence ends.
    void updateChangeAniAction(float dt);

    // ---- gravity, refill and obstacles ----
    /// Asks for a gravity pass after `delay` seconds (not while a colour-tool sequence runs).
    void DelayCheckDownLogic(float delay);
    /// Lets elements fall into blank cells and refills from above the board.
    void checkDownAndCreateNewElements();
    /// End of one fall.
    void ElementMoveDownEnd(ObjElement* element);
    /// True while any element of the board is falling.
    bool checkIsInDowning() const;
    /// Asks for the settle check after `delay` seconds.
    void DelayCheckDropGoodsLogic(float delay);
    /// Collects goods at the bottom of their column, or finishes the move.
    void checkDownDropGoods();
    /// A clear reported to the goals: `goalKind` as a colour id (0 when only an
    /// overlay went), `addId` the removed overlay or 0, `position` in this layer.
    void collectElementToTask(int goalKind, int addId, engine::Vec2 position) override;
    /// A goal picture has landed on goal slot `slot`.
    void decTaskData(int slot);
    /// Pictures launched on the current frame so far: the place of the next
    /// one in the frame's queue of departures.
    int nextFlightInFrame();
    uint64_t flightFrame = 0;  // the frame `flightsInFrame` counts for
    int flightsInFrame = 0;
    /// The particle burst on a goal icon.
    void addTaskPlist(int slot);

    // ---- boosters ----
    /// The colour bucket: reverses the order of the plain elements that show
    /// no preview and carry no overlay over their cells (the target is not used).
    void BtToolBianSeTong(int row, int col);

    // ---- hints and the step alarm ----
    /// Shows the hint group and the tool previews of the rules model's hint
    /// search once the board has settled; reshuffles a board without moves.
    void setShowHint();
    /// Blinks the hint group (after the idle time).
    void showWaitHintAction();
    /// Shows or hides the tool previews and the blink of every element: off
    /// once the level is decided and while a reshuffle moves the elements. The
    /// previews themselves stay, for the rules that read them.
    void showPreviews(bool shown);
    /// Shows the alarm for 10 or 5 steps left.
    void addStepAlerm(int steps);
    /// Removes the alarm at its "removeself" event frame.
    void AlertEndFrameRemoveSelf(const engine::TimelineEvent& frame);

    // ---- the scene, the HUD and the turn loop (LayerZoppelHud.cpp) ----
    /// The per-frame turn loop: win, then fail, on a quiet board; the idle
    /// count that blinks the hint; then the HUD refresh.
    void update(float dt) override;
    /// The frames the turn loop may be given at once: until the hint's blink,
    /// 1 while the end of the level is due, no limit while the board is busy.
    int64_t updateFoldFrames() const override;
    /// The HUD refresh after `frames` frames (1 but under fast-forward): steps,
    /// goal counts and done marks, the score bar, the booster buttons, the
    /// skill bar and the skill box countdown.
    void updateShowData(int frames = 1);
    /// The three HUD buttons (the button number is the sender's place in `menuButtons`).
    void menuItemsCallback(engine::Node* sender, int touchEventType) override;
    /// The goal intro over the new level.
    void ShowLayerTask();
    /// The effects this level can show, read ahead so that no frame of a move
    /// parses their layouts or decodes their pictures: the layouts the scene
    /// is built of (a timeline may change a picture), the clear effects of
    /// the kinds and overlays on the starting board, of every tool and of the
    /// colour tools' beams, the tool and booster effects and the particle
    /// files of the goals and of a new tool. One is read a frame while the
    /// goal intro shows (`preloadNextEffect`); what is left when the board
    /// first takes a touch is read then (`preloadRemainingEffects`).
    void listEffectsToPreload();
    void preloadNextEffect();
    void preloadRemainingEffects();
    /// The particle files of a goal's burst and of a new tool's sparkle.
    static constexpr const char* GOAL_BURST_PARTICLES = "lizi_zoppel/taskadd.plist";
    static constexpr const char* NEW_TOOL_PARTICLES = "lizi_zoppel/newToolElementIn.plist";
    /// The effect layouts and particle files still to read, the next one last.
    std::vector<std::string> effectsToPreload;
    void showLayerPause();
    /// Stars from the steps left, then the win screen.
    void showLayerWin();
    void showLayerFail();
    /// The booster reward dialog, then a full-screen ad 0.5 s later.
    void ShowGoodAds(int id, int num);
    void ShowDelayAds(float seconds);
    void ShowAds();
    /// Shows booster `id` on a HUD button: "enginemain/tools_<id>.png", with the
    /// pressed and dimmed looks of the same booster; the dimmed look of an
    /// `empty` slot is the empty ring. `LOCKED_BOOSTER` shows the skill box's
    /// slot while the box is locked.
    static void setBoosterPictures(engine::Button* button, int id, bool empty = false);
    static constexpr int LOCKED_BOOSTER = -2;
    /// Stars of a won level by its steps left: 3 for 6 or more, 2 for 3 to 5, else 1.
    static int starsForSteps(int steps);
    /// True while a screen (intro, lesson, pause, a dialog) lies over the level
    /// and takes the touches.
    bool isCoveredByOverlay() const;

    // ---- goals (LayerZoppelGoals.cpp) ----
    /// The goal panel of the HUD: icons, counts and done marks, centred for
    /// one or three goals; sets the landing points `TASK_POS`.
    void setUpGoalPanel();
    /// End of the head's "win": back to "stand".
    void AniHeadStand();
    /// Every goal slot's logical counter is 0 or less.
    bool checkGameWin() const;
    /// No step is left.
    bool checkGameFail() const;

    // ---- boosters (LayerZoppelBoosters.cpp) ----
    /// Arms the booster `id` of slot `slot`, or disarms it.
    void btToolLogic(int slot, int id);
    /// A board tap while a booster is armed: aims and fires it; true when the
    /// tap is used up with nothing fired.
    bool inBtToolTouchEnded(const engine::Touch& touch);
    void BtToolDianZuanDisElement(int row, int col);
    void BtToolHuoChe(int row, int col);
    void BtToolSanDianShua(int row, int col);
    void BtToolXiTieShi(int row, int col);

    // ---- skill box and the end of a level (LayerZoppelEnd.cpp) ----
    /// The skill box countdown of each HUD refresh, after `frames` frames.
    void updateSkillBox(int frames);
    /// The frames the countdown may be given at once (the next step of the charge).
    int64_t skillBoxFoldFrames() const;
    void addSkillBox();
    void AniBoxOpenEnd();
    /// The first tap on the charged box: a random booster for slot 0.
    void openSkillBoxReward();
    void StartWinAni();
    void EndOfWinAni();
    void StartFailAni();

    // ---- the HUD and the screens over the level ----
    engine::Node* hudNode = nullptr;                   // root of "Scene_Zoppel.csb"
    std::vector<engine::Button*> menuButtons;          // "Button_0".."Button_2"
    std::vector<engine::AtlasLabel*> toolCountLabels;  // "AtlasLabel_num" of Button_1, Button_2
    std::vector<engine::Node*> toolCountBoxes;         // "Sprite_box" of Button_1, Button_2
    engine::Node* toolBgPanel = nullptr;               // "Panel_tool_bg" of the background
    engine::Sprite* toolTipSprite = nullptr;           // the armed booster's tip
    engine::Node* headNode = nullptr;                  // "ProjectNode_head_ani"
    engine::Timeline* headTimeline = nullptr;
    engine::Node* winAniNode = nullptr;  // "ProjectNode_win_Ani"
    engine::Timeline* winAniTimeline = nullptr;
    bool isInBtTool = false;                    // a booster is armed
    int curBtToolType = 0;                      // id of the armed booster
    int curBtToolSlot = 0;                      // slot of the armed booster
    engine::LoadingBar* progressBar = nullptr;  // "LoadingBar_progress"
    engine::AtlasLabel* levelLabel = nullptr;   // "AtlasLabel_lv_num"
    int frameCount = 0;                         // HUD refreshes done
    engine::LoadingBar* skillBar = nullptr;     // "LoadingBar_skill"
    engine::AtlasLabel* skillLabel = nullptr;   // "AtlasLabel_skill"
    engine::Node* boxNode = nullptr;            // "ProjectNode_Box"
    engine::Timeline* boxTimeline = nullptr;
    int skillCharge = 62;                         // skill box countdown
    std::vector<engine::Node*> toolEffectNodes;   // "ProjectNode_eff_1", "ProjectNode_eff_2"
    std::vector<engine::Sprite*> taskIcons;       // "Sprite_Task_1".."_4"
    std::vector<engine::AtlasLabel*> taskLabels;  // "AtlasLabel_task_1".."_4"
    std::vector<engine::Node*> taskOkMarks;       // "Sprite_Task_Ok_1".."_4"
    engine::AtlasLabel* stepsLabel = nullptr;     // "AtlasLabel_steps"

    // ---- board state ----
    // [row][col]; children of `boardNode`. Whatever puts an element on the
    // board also makes this layer its owner (`ObjElement::setOwner(this)`),
    // and whatever takes one off sets no owner, so that clears are reported
    // exactly for the elements of the board.
    std::vector<std::vector<ObjElement*>> elementMap;
    std::vector<std::vector<engine::Node*>> addIDAniMap;  // bubble node per cell, or null
    int mapLeft = MAP_LEFT;
    int mapTop = MAP_TOP;
    int touchRow = 0;
    int touchCol = 0;
    bool isBoardBusy = false;           // a clear is being resolved; taps wait
    bool isGameOver = false;            // the win or fail sequence has started
    bool isChangeToRunning = false;     // converted tools are firing one by one
    bool isChangeLightRunning = false;  // colour-tool light beams are on their way
    // Converted tools waiting to fire. Held with a reference: an entry may be
    // cleared and replaced on the board before its turn.
    std::vector<engine::RefPtr<ObjElement>> changeToElements;
    bool isMoveMade = false;  // a tap was accepted since the last settle
    int hintWaitFrames = 0;   // idle frames since the last tap on an element
    // The current hint group (the largest group that can be tapped). Held with
    // a reference: a booster may clear and replace an entry before the blink.
    std::vector<engine::RefPtr<ObjElement>> hintElements;
    bool isAutoShuffleUsed = false;  // the one reshuffle of a board without moves was used
    // The step alarm last shown, taken off when the win banner comes. Held with
    // a reference: it removes itself at the end of its animation.
    engine::RefPtr<engine::Node> stepAlarm;

    /// False once ice was cleared in the current move (no ice spreads after
    /// it); true again after each settled move.
    bool isIceElementCanExtend = true;
    /// An element of this board reports that it was ice and is cleared.
    void iceElementCleared() override;
    /// Length of a light beam layout along its x axis, in points.
    static constexpr float BEAM_LENGTH = 255.0f;

    /// Landing points of the four goal icons, before and after the HUD's adjustment.
    static const std::array<std::pair<int, int>, 4> TASK_POS_BASE;
    static std::array<std::pair<int, int>, 4> TASK_POS;

private:
    // Parts of the construction.
    void loadBackground();
    void loadHud();
    /// The tray under the board (the frame round the real cells and a tile for
    /// each) and the clipped board node the elements are put in.
    void buildBoardTray();
    static constexpr float TRAY_RIM = 14;  // points of frame round the cells

    /// Fires a single tool: its sound, its area or beams, and the gravity request.
    void fireSingleTool(int id, int row, int col);
    /// One cell of an area: a tool hit, then the tool it held fires (unless
    /// `own`, the firing tool's own cell).
    void toolHitCell(int row, int col, bool own);
    /// Hits the cells of an area in order.
    void hitArea(const board::AreaCell* cells, int n);
    /// Starts the light beam layout of `toolId` from `from` to `to` on this layer;
    /// `onEvent` gets its event frames. A beam whose timeline ends without a
    /// "removeself" event (or that cannot be loaded) reports one at its end.
    void launchBeam(int toolId, engine::Vec2 from, engine::Vec2 to,
                    std::function<void(const engine::TimelineEvent&)> onEvent);
    /// The light beam layout of `toolId`.
    static std::string beamLayoutOf(int toolId);
    /// Removes the child of this layer that holds `node` (a beam, an alarm).
    void removeLayerChildOf(engine::Node* node);
    /// Plays a sound effect once.
    static void playSound(const char* name);

    // Boosters (LayerZoppelBoosters.cpp).
    /// Shows or hides what marks an armed booster: the background panel, the
    /// glow on its button and (hiding only) the tip.
    void showBoosterArmed(bool armed);
    /// Spends one use of the armed booster and starts its effect on (row, col);
    /// the board stays busy until it has settled.
    void fireBooster(int row, int col);
    /// The board effect of booster `id` at the end of its animation.
    void resolveBooster(int id, int row, int col);
    /// A tool in (row, col) hit by a booster fires alone (200 points more);
    /// false when the cell holds no tool that can fire.
    bool boosterFiresTool(int row, int col);
    /// The train's row or the brush's column: each cell fires its tool or is
    /// cleared; free goods are passed. The gravity follows unless a tool fired.
    void clearBoosterLine(const std::vector<std::pair<int, int>>& cells);

    // Tools whose own area is being run: a tool is not fired again from inside its own area.
    std::vector<ObjElement*> firingTools_;
    // Gravity passes asked for and not yet run.
    int pendingDownPasses_ = 0;
};

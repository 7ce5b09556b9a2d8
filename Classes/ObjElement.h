#pragma once

#include "engine/core/Geometry.h"
#include "engine/core/Node.h"

class ElementOwner;
namespace engine {
class Timeline;
}

/// One cell of the board: its element kind (colour id), its overlay (add-id),
/// its cell and its busy flags, and what happens to it when it is cleared.
///
/// Colour ids: -1 no cell, 0 blank, 1..6 colours, 7 row tool, 8 column tool,
/// 9 bomb, 10..15 colour tools, 16 soft block, 17 ice, 18..22 layered block
/// (18 is the last layer), 23 fixed block, 24..29 colour blocks, 30..33 goods,
/// 34 hard block, 35 box, 36..41 colour boxes, 42 fixed hard block, 43 shell,
/// 44 double shell, 45..50 jewels (colour id - 44). Add-ids: 0 none, 1 bubble
/// (drawn by the level scene), 2 lock, 3 and up other overlays.
///
/// Clearing never destroys the object: it becomes the blank cell (colour id 0,
/// layout hidden) until refill or tool creation replaces it. The element
/// reports its clears, goals, overlay removals and neighbour hits to its owner,
/// the board that placed it; copies held by other nodes (a shrinking group, a
/// flying goal icon) have no owner and are only drawn.
class ObjElement : public engine::Node {
public:
    static constexpr int CELL_HALF = 38;  // half of the 76-point touch square

    static ObjElement* create(int colourId);
    static ObjElement* create(int colourId, int addId);
    ~ObjElement() override;
    bool init() override;
    virtual bool init(int colourId);
    virtual bool init(int colourId, int addId);

    /// Stores the colour id and rebuilds the layout, playing "animation<animation>" looping.
    void setColorID(int colourId, int animation);
    /// The same as `setColorID`, for a living element that changes kind.
    void ChangeToColorID(int colourId, int animation);
    /// Selects the looping animation "animation<shadow>" (0 normal, 1..4 tool previews).
    void setColorShadowID(int shadow);
    /// Shows or hides the tool preview without forgetting it: hidden, the
    /// element plays its normal animation while `shadowID` keeps the preview.
    void showPreview(bool shown);
    bool isPreviewShown() const { return previewShown_; }
    /// Stores the add-id and rebuilds the overlay layout (the bubble is drawn by the scene).
    void setAddID(int addId);
    /// Moves the element to (x, y), the centre of its cell.
    void setXY(int x, int y);
    void setRowColInMap(int row, int col);
    /// The board this element reports to, or null: set by the board when it
    /// places the element and taken away when it removes it.
    void setOwner(ElementOwner* owner) { owner_ = owner; }
    ElementOwner* owner() const { return owner_; }
    /// Fades the layout to 150 and back three times (the idle hint).
    void setBlinkAction();
    /// Stops the idle blink, if one runs, at full opacity.
    void stopBlink();
    /// Starts turning into ice; `EndToIceAni` finishes when the animation ends.
    /// Nothing happens while the element is already turning into ice.
    void ChangeToIce();
    void EndToIceAni();
    /// End-of-move change of a jewel: a new colour from the level's jewel list.
    void LogicOneTouch();
    /// Clears the element. `byTool` is true when a tool's area clears it.
    void setDisExp(bool byTool);
    /// A tool's hit: unlocked goods are skipped, everything else is cleared.
    void setDisExpByToos();
    /// A neighbour's clear with colour `hitColour`; true when it broke this element.
    bool setDisExpByAround(int hitColour);
    /// Turns blank as a member of a group merging into a tool: goals are counted at once.
    void setCollectToBlank();
    /// End of a 0.2 s change.
    void AniChangingEnd();

    // ---- predicates (they read the colour id and add-id only) ----
    bool checkTouchIn(engine::Vec2 point) const;
    bool checkBlankAndUnlock() const;
    bool checkLock() const;
    bool checkAddBubbleCanDis() const;
    bool checkCanDropGoods() const;
    bool checkIsDropGoods() const;
    bool checkIsCanDisByToolXiTieShi() const;
    bool checkIsCanDisByToolBianSe() const;
    bool checkCanExpAround4Dir() const;
    bool checkCanExpByAround(int hitColour) const;

    const char* kindName() const override { return "ObjElement"; }

    engine::Node* colorNode = nullptr;          // layout of the current colour id; a child
    engine::Timeline* colorTimeline = nullptr;  // its timeline
    int colorID = -1;
    int shadowID = -1;  // looping animation shown
    int addID = 0;
    engine::Node* addIDNode = nullptr;  // overlay layout (add-id 2 and up); a child at z 1
    int mapRow = 0;
    int mapCol = 0;
    bool isChanging = false;      // a change animation runs: the element cannot be cleared
    bool isChangeTarget = false;  // a light beam is on its way here: the element cannot be cleared
    bool isMovingDown = false;    // a fall animation runs
    engine::Timeline* iceTimeline = nullptr;  // timeline of the ice-forming animation
    engine::Node* iceNode = nullptr;          // the ice-forming animation; a child at z 1

public:
    /// Use `create`; the constructor is public for two-phase creation only.
    ObjElement() = default;

private:
    ElementOwner* owner_ = nullptr;
    bool previewShown_ = true;

    /// Score, clear effect, goal report and bubble removal of an overlay going alone.
    void removeOverlayAlone();
    /// Adds a clear effect at this element's position to the parent, at z-order 100.
    void addClearEffect(int colourId, int addId);
};

#include "ObjElement.h"

#include <string>

#include "ElementKind.h"
#include "ElementOwner.h"
#include "ObjElementEffectExp.h"
#include "board/BoardLevel.h"
#include "engine/core/Actions.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Timeline.h"
#include "tools/Tools.h"
#include "tools/uiData.h"
#include "tools/uiTools.h"

using namespace engine;

namespace {

constexpr int kBlinkTag = 0x626c;  // the idle blink on the colour layout

std::string elementLayout(int colourId) {
    return "elements2/Node_Element_ID_" + std::to_string(colourId) + ".csb";
}

std::string animationName(int n) {
    return "animation" + std::to_string(n);
}

/// A jewel's layout shows its current colour as "animation5" (jewel 45) to
/// "animation10" (jewel 50).
int jewelAnimation(int jewelId) {
    return jewelId - ELEMENT_JEWEL + 5;
}

}  // namespace

ObjElement* ObjElement::create(int colourId) {
    return createObject<ObjElement>(colourId);
}

ObjElement* ObjElement::create(int colourId, int addId) {
    return createObject<ObjElement>(colourId, addId);
}

ObjElement::~ObjElement() = default;

bool ObjElement::init() {
    return Node::init();
}

bool ObjElement::init(int colourId) {
    return init(colourId, 0);
}

bool ObjElement::init(int colourId, int addId) {
    if (!init()) return false;
    colorID = colourId;
    addID = addId;
    if (colourId > ELEMENT_NONE) setColorID(colourId, 0);
    setColorShadowID(0);
    if (addId > ADD_NONE) setAddID(addId);
    return true;
}

// Rebuilds from nothing: the old layout leaves and both pointers are nulled before the early
// returns, so colorTimeline never refers to a layout that is gone. shadowID is not touched here; a
// caller that changes the animation keeps it in step itself.
void ObjElement::setColorID(int colourId, int animation) {
    colorID = colourId;
    if (colorNode) {
        colorNode->removeFromParent(true);
        colorNode = nullptr;
        colorTimeline = nullptr;
    }
    if (colourId <= ELEMENT_NONE) return;
    const std::string file = elementLayout(colourId);
    colorNode = Layout::load(file);
    if (!colorNode) return;  // logged by the loader; the element still works as a cell
    colorTimeline = Timeline::createFor(colorNode);
    if (colorTimeline) {
        colorNode->runAction(colorTimeline);
        colorTimeline->play(animationName(animation), true);
    }
    addChild(colorNode);
}

void ObjElement::ChangeToColorID(int colourId, int animation) {
    setColorID(colourId, animation);
}

void ObjElement::setColorShadowID(int shadow) {
    if (shadow == shadowID) return;
    shadowID = shadow;
    // A jewel's animations show its current colour, not previews.
    if (!previewShown_ || kind::isJewel(colorID) || !colorTimeline) return;
    colorTimeline->play(animationName(shadow), true);
}

void ObjElement::showPreview(bool shown) {
    if (shown == previewShown_) return;
    previewShown_ = shown;
    // Without a preview the normal animation already plays: nothing restarts.
    if (shadowID <= 0 || kind::isJewel(colorID) || !colorTimeline) return;
    colorTimeline->play(animationName(shown ? shadowID : 0), true);
}

void ObjElement::setAddID(int addId) {
    addID = addId;
    if (addId == ADD_BUBBLE) return;  // the bubble is the scene's node
    if (addIDNode) {
        addIDNode->removeFromParent(true);
        addIDNode = nullptr;
    }
    // Only the lock has a picture; an add-id of no overlay was named with its level file when it loaded.
    if (addId == ADD_LOCK) {
        addIDNode = Layout::load("elements2/Node_Element_ADD_ID_" + std::to_string(addId) + ".csb");
        if (addIDNode) addChild(addIDNode, 1);
    }
}

void ObjElement::setXY(int x, int y) {
    setPosition(static_cast<float>(x), static_cast<float>(y));
}

void ObjElement::setRowColInMap(int row, int col) {
    mapRow = row;
    mapCol = col;
}

void ObjElement::setBlinkAction() {
    if (!colorNode) return;
    Action* blink =
        Repeat::create(Sequence::create({FadeTo::create(0.16, 150), FadeTo::create(0.16, 255)}), 3);
    blink->setTag(kBlinkTag);
    colorNode->runAction(blink);
}

void ObjElement::stopBlink() {
    if (!colorNode || !colorNode->actionByTag(kBlinkTag)) return;
    colorNode->stopActionByTag(kBlinkTag);
    colorNode->setOpacity(255);
}

void ObjElement::ChangeToIce() {
    // Already turning into ice: a second animation would outlive this change
    // and turn the cell into ice again whenever it looped, even once broken.
    if (iceNode) return;
    // From here until EndToIceAni, setDisExp ignores this element. colorID keeps the old colour
    // until then, so the kind checks still see that colour.
    isChanging = true;
    const std::string file = "elements_effect/Node_Effect_ID_17_IceOpear.csb";
    iceNode = Layout::load(file);
    iceTimeline = iceNode ? uiTools::playTimeLineAni(iceNode, file, true) : nullptr;
    if (!iceTimeline) {
        // Without its animation nothing would ever end the change: the element
        // turns into ice at once instead of staying blocked.
        EndToIceAni();
        return;
    }
    iceTimeline->setLastFrameCallback([this]() { EndToIceAni(); });
    addChild(iceNode, 1);
}

// Finishes the change from the last-frame callback, or directly from ChangeToIce when there is no
// animation. The callback is dropped before the node goes, so a looping timeline cannot call in
// here again.
void ObjElement::EndToIceAni() {
    isChanging = false;
    if (iceTimeline) iceTimeline->setLastFrameCallback(nullptr);
    iceTimeline = nullptr;
    if (iceNode) {
        iceNode->removeFromParent(true);
        iceNode = nullptr;
    }
    ChangeToColorID(ELEMENT_ICE, 0);
}

void ObjElement::LogicOneTouch() {
    if (!kind::isJewel(colorID)) return;
    const auto& jewels = uiData::getInstance()->mapJewelIDs;
    // A level whose starting board had no jewel has nothing to draw from: the jewel keeps its colour.
    if (jewels.empty()) return;
    // Only the id and the animation change, because one jewel layout holds the animations of all
    // six colours: drawing 47 plays "animation7" (47 - 45 + 5). The draw does not exclude the
    // present colour, so a jewel may keep it.
    colorID = jewels[static_cast<size_t>(Tools::getRandomInt(static_cast<int>(jewels.size())))];
    if (colorTimeline) colorTimeline->play(animationName(jewelAnimation(colorID)), true);
}

void ObjElement::addClearEffect(int colourId, int addId) {
    // The effect becomes a sibling, not a child, so it does not depend on this element staying in
    // the scene. Sharing the parent also means position() can be used unconverted. Without a
    // parent there is no effect.
    Node* scene = parent();
    if (!scene) return;
    if (auto* effect = ObjElementEffectExp::create(colourId, addId)) {
        effect->setPosition(position());
        scene->addChild(effect, ElementOwner::Z_EFFECT);
    }
}

void ObjElement::removeOverlayAlone() {
    uiData::curScore += 50;
    // The id is kept in a local because the effect, the goal report and the removal all concern
    // the old overlay, which setAddID then wipes. The colour id stays as it is.
    const int removed = addID;
    addClearEffect(ELEMENT_BLANK, removed);
    if (owner_) {
        owner_->collectElementToTask(GOAL_EMPTY, removed, position());
        owner_->removeAddIDAni(mapRow, mapCol);
    }
    setAddID(ADD_NONE);
}

// Order matters throughout: score, neighbours, effects and goal reports all use the old colorID,
// then the element changes kind or turns blank, and the overlay is dropped last.
void ObjElement::setDisExp(bool byTool) {
    if (isChangeTarget || isChanging || colorID < ELEMENT_BLANK) return;
    if (colorID == ELEMENT_BLANK) {
        if (addID > ADD_NONE) removeOverlayAlone();
        return;
    }
    // A lock on goods absorbs the hit: the lock goes and the goods stay. A later hit finds no lock
    // and reaches the goods themselves.
    if (addID == ADD_LOCK && checkIsDropGoods()) {
        removeOverlayAlone();
        return;
    }
    uiData::curScore += 50;
    // The neighbours are hit before this element changes.
    if (!byTool && checkCanExpAround4Dir() && owner_) owner_->searchAround4DirToExp(mapRow, mapCol, colorID);
    addClearEffect(colorID, ADD_NONE);
    // A bubble stays on the cell when what is under it is an obstacle.
    const bool overlayGoes = !(addID == ADD_BUBBLE && !checkAddBubbleCanDis());
    if (addID != ADD_NONE && overlayGoes) addClearEffect(ELEMENT_BLANK, addID);
    if (owner_) {
        owner_->collectElementToTask(kind::goalKindOf(colorID), overlayGoes ? addID : ADD_NONE, position());
        if (colorID == ELEMENT_ICE) owner_->iceElementCleared();
    }

    // Keeps isChanging set for 0.2 s after a change of kind, so further hits in that time cannot
    // take the next layer too.
    auto endChangeLater = [this]() {
        runAction(
            Sequence::create({Delay::create(0.2), CallFunction::create([this]() { AniChangingEnd(); })}));
    };
    if (kind::isPeelingLayerBlock(colorID)) {
        isChanging = true;
        // One layer goes per hit: 20 becomes 19, and the block is rebuilt with the layout of the
        // lower id.
        setColorID(colorID - 1, 0);
        endChangeLater();
    } else if (kind::isColourBox(colorID)) {
        const auto& changes = uiData::getInstance()->mapChangeIDs;
        // With nothing to turn into (no level loaded) the box stays as it is.
        if (!changes.empty()) {
            isChanging = true;
            ChangeToColorID(
                changes[static_cast<size_t>(Tools::getRandomInt(static_cast<int>(changes.size())))], 0);
            endChangeLater();
        }
    } else if (colorID == ELEMENT_DOUBLE_SHELL) {
        isChanging = true;
        ChangeToColorID(ELEMENT_SHELL, 0);
        endChangeLater();
    } else {
        // The layout is only hidden; colorNode stays a child until the next setColorID removes it.
        if (colorNode) colorNode->setVisible(false);
        colorID = ELEMENT_BLANK;
    }
    // The rebuilt layouts above play "animation0", so the stored preview has to be 0 as well, or
    // the next setColorShadowID could compare against a stale value.
    shadowID = 0;
    if (overlayGoes && addID != ADD_NONE) {
        if (owner_) owner_->removeAddIDAni(mapRow, mapCol);
        setAddID(ADD_NONE);
    }
}

void ObjElement::setDisExpByToos() {
    // Only unlocked goods stop here. Locked goods go on to setDisExp, where they lose just the
    // lock.
    if (checkCanDropGoods()) return;
    setDisExp(true);
}

bool ObjElement::setDisExpByAround(int hitColour) {
    if (!checkCanExpByAround(hitColour)) return false;
    // Passing false lets the break spread further when this element's own kind hits its
    // neighbours.
    setDisExp(false);
    return true;
}

void ObjElement::setCollectToBlank() {
    if (colorID <= ELEMENT_BLANK) return;
    uiData::curScore += 50;
    uiData* data = uiData::getInstance();
    for (size_t i = 0; i < data->mapTaskData.size() && i < uiData::TASK_SLOTS; ++i) {
        const TaskData& task = data->mapTaskData[i];
        if (uiData::curTaskNum[i] > 0 &&
            board::countsFor(task.id, colorID, ADD_NONE) == board::Counts::Element) {
            uiData::curTaskNum[i] -= 1;
            uiData::curTaskShowNum[i] = uiData::curTaskNum[i];
        }
    }
    if (checkCanExpAround4Dir() && owner_) owner_->searchAround4DirToExp(mapRow, mapCol, colorID);
    if (colorNode) colorNode->setVisible(false);
    colorID = ELEMENT_BLANK;
    shadowID = 0;
    // A colour that was turning into ice is gone now: its ice forming ends
    // with it, or the blank cell would turn into ice when the animation ends.
    if (iceNode) {
        if (iceTimeline) iceTimeline->clearLastFrameCallback();
        iceTimeline = nullptr;
        iceNode->removeFromParent(true);
        iceNode = nullptr;
        isChanging = false;
    }
    if (addID != ADD_NONE) {
        const int removed = addID;
        addClearEffect(ELEMENT_BLANK, removed);
        if (owner_) {
            owner_->collectElementToTask(GOAL_EMPTY, removed, position());
            owner_->removeAddIDAni(mapRow, mapCol);
        }
        setAddID(ADD_NONE);
    }
}

void ObjElement::AniChangingEnd() {
    isChanging = false;
}

bool ObjElement::checkTouchIn(Vec2 point) const {
    if (!kind::takesTap(colorID, addID)) return false;
    const Vec2 p = position();
    return point.x >= p.x - CELL_HALF && point.x <= p.x + CELL_HALF && point.y >= p.y - CELL_HALF &&
           point.y <= p.y + CELL_HALF;
}

bool ObjElement::checkBlankAndUnlock() const {
    return colorID == ELEMENT_BLANK && addID != ADD_LOCK;
}

bool ObjElement::checkLock() const {
    return addID == ADD_LOCK || kind::isFixed(colorID);
}

bool ObjElement::checkAddBubbleCanDis() const {
    return kind::isColourOrJewel(colorID) || kind::isTool(colorID);
}

bool ObjElement::checkCanDropGoods() const {
    return kind::isGoods(colorID) && addID != ADD_LOCK;
}

bool ObjElement::checkIsDropGoods() const {
    return kind::isGoods(colorID);
}

bool ObjElement::checkIsCanDisByToolXiTieShi() const {
    return kind::isColourOrJewel(colorID);
}

bool ObjElement::checkIsCanDisByToolBianSe() const {
    return kind::isColourOrJewel(colorID);
}

bool ObjElement::checkCanExpAround4Dir() const {
    return kind::hitsNeighbours(colorID);
}

bool ObjElement::checkCanExpByAround(int hitColour) const {
    // The first group breaks whatever the colour; the second also depends on hitColour.
    return kind::breaksByAnyNeighbour(colorID) || kind::colourBoundBreaks(colorID, hitColour);
}

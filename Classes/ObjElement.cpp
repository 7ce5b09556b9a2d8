#include "ObjElement.h"

#include <string>

#include "LayerZoppel.h"
#include "ObjElementEffectExp.h"
#include "Tools.h"
#include "engine/core/Actions.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Timeline.h"
#include "uiData.h"
#include "uiTools.h"

using namespace engine;

namespace {

bool between(int v, int lo, int hi) {
    return v >= lo && v <= hi;
}

bool isColourOrJewel(int id) {
    return between(id, 1, 6) || between(id, 45, 50);
}

std::string elementLayout(int colourId) {
    return "elements2/Node_Element_ID_" + std::to_string(colourId) + ".csb";
}

std::string animationName(int n) {
    return "animation" + std::to_string(n);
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
    if (colourId >= 0) setColorID(colourId, 0);
    setColorShadowID(0);
    if (addId > 0) setAddID(addId);
    return true;
}

void ObjElement::setColorID(int colourId, int animation) {
    colorID = colourId;
    if (colorNode) {
        colorNode->removeFromParent(true);
        colorNode = nullptr;
        colorTimeline = nullptr;
    }
    if (colourId < 0) return;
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
    if (between(colorID, 45, 50) || !colorTimeline) return;
    colorTimeline->play(animationName(shadow), true);
}

void ObjElement::setAddID(int addId) {
    addID = addId;
    if (addId == 1) return;  // the bubble is the scene's node
    if (addIDNode) {
        addIDNode->removeFromParent(true);
        addIDNode = nullptr;
    }
    if (addId > 0) {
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
    colorNode->runAction(
        Repeat::create(Sequence::create({FadeTo::create(0.16, 150), FadeTo::create(0.16, 255)}), 3));
}

void ObjElement::ChangeToIce() {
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

void ObjElement::EndToIceAni() {
    isChanging = false;
    if (iceTimeline) iceTimeline->setLastFrameCallback(nullptr);
    iceTimeline = nullptr;
    if (iceNode) {
        iceNode->removeFromParent(true);
        iceNode = nullptr;
    }
    ChangeToColorID(17, 0);
}

void ObjElement::LogicOneTouch() {
    if (!between(colorID, 45, 50)) return;
    const auto& jewels = uiData::getInstance()->mapJewelIDs;
    // A level whose starting board had no jewel has nothing to draw from: the jewel keeps its colour.
    if (jewels.empty()) return;
    colorID = jewels[static_cast<size_t>(Tools::getRandomInt(static_cast<int>(jewels.size())))];
    if (colorTimeline) colorTimeline->play(animationName(colorID - 40), true);
}

void ObjElement::addClearEffect(int colourId, int addId) {
    Node* scene = parent();
    if (!scene) return;
    if (auto* effect = ObjElementEffectExp::create(colourId, addId)) {
        effect->setPosition(position());
        scene->addChild(effect, LayerZoppel::Z_EFFECT);
    }
}

void ObjElement::removeOverlayAlone() {
    uiData::curScore += 50;
    const int removed = addID;
    addClearEffect(0, removed);
    if (auto* scene = dynamic_cast<LayerZoppel*>(parent())) {
        scene->collectElementToTask(0, removed, position());
        scene->removeAddIDAni(mapRow, mapCol);
    }
    setAddID(0);
}

void ObjElement::setDisExp(bool byTool) {
    if (isChangeTarget || isChanging || colorID < 0) return;
    if (colorID == 0) {
        if (addID > 0) removeOverlayAlone();
        return;
    }
    if (addID == 2 && checkIsDropGoods()) {
        removeOverlayAlone();
        return;
    }
    uiData::curScore += 50;
    auto* scene = dynamic_cast<LayerZoppel*>(parent());
    // The neighbours are hit before this element changes.
    if (!byTool && checkCanExpAround4Dir() && scene) scene->searchAround4DirToExp(mapRow, mapCol, colorID);
    addClearEffect(colorID, 0);
    // A bubble stays on the cell when what is under it is an obstacle.
    const bool overlayGoes = !(addID == 1 && !checkAddBubbleCanDis());
    if (addID != 0 && overlayGoes) addClearEffect(0, addID);
    if (scene) scene->collectElementToTask(goalKindOf(colorID), overlayGoes ? addID : 0, position());
    if (colorID == 17) LayerZoppel::isIceElementCanExtend = false;

    auto endChangeLater = [this]() {
        runAction(
            Sequence::create({Delay::create(0.2), CallFunction::create([this]() { AniChangingEnd(); })}));
    };
    if (between(colorID, 19, 22)) {
        isChanging = true;
        setColorID(colorID - 1, 0);
        endChangeLater();
    } else if (between(colorID, 36, 41)) {
        const auto& changes = uiData::getInstance()->mapChangeIDs;
        // With nothing to turn into (no level loaded) the box stays as it is.
        if (!changes.empty()) {
            isChanging = true;
            ChangeToColorID(
                changes[static_cast<size_t>(Tools::getRandomInt(static_cast<int>(changes.size())))], 0);
            endChangeLater();
        }
    } else if (colorID == 44) {
        isChanging = true;
        ChangeToColorID(43, 0);
        endChangeLater();
    } else {
        if (colorNode) colorNode->setVisible(false);
        colorID = 0;
    }
    shadowID = 0;
    if (overlayGoes && addID != 0) {
        if (scene) scene->removeAddIDAni(mapRow, mapCol);
        setAddID(0);
    }
}

void ObjElement::setDisExpByToos() {
    if (checkCanDropGoods()) return;
    setDisExp(true);
}

bool ObjElement::setDisExpByAround(int hitColour) {
    if (!checkCanExpByAround(hitColour)) return false;
    setDisExp(false);
    return true;
}

void ObjElement::setCollectToBlank() {
    if (colorID <= 0) return;
    uiData::curScore += 50;
    uiData* data = uiData::getInstance();
    for (size_t i = 0; i < data->mapTaskData.size() && i < uiData::TASK_SLOTS; ++i) {
        const TaskData& task = data->mapTaskData[i];
        if (uiData::curTaskNum[i] > 0 && task.id > 0 && task.id == colorID) {
            uiData::curTaskNum[i] -= 1;
            uiData::curTaskShowNum[i] = uiData::curTaskNum[i];
        }
    }
    auto* scene = dynamic_cast<LayerZoppel*>(parent());
    if (checkCanExpAround4Dir() && scene) scene->searchAround4DirToExp(mapRow, mapCol, colorID);
    if (colorNode) colorNode->setVisible(false);
    colorID = 0;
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
    if (addID != 0) {
        const int removed = addID;
        addClearEffect(0, removed);
        if (scene) {
            scene->collectElementToTask(0, removed, position());
            scene->removeAddIDAni(mapRow, mapCol);
        }
        setAddID(0);
    }
}

void ObjElement::AniChangingEnd() {
    isChanging = false;
}

bool ObjElement::checkTouchIn(Vec2 point) const {
    const bool tappable = isColourOrJewel(colorID) || (between(colorID, 7, 15) && addID != 2);
    if (!tappable) return false;
    const Vec2 p = position();
    return point.x >= p.x - CELL_HALF && point.x <= p.x + CELL_HALF && point.y >= p.y - CELL_HALF &&
           point.y <= p.y + CELL_HALF;
}

bool ObjElement::checkBlankAndUnlock() const {
    return colorID == 0 && addID != 2;
}

bool ObjElement::checkLock() const {
    return addID == 2 || between(colorID, 17, 29) || colorID == 42;
}

bool ObjElement::checkAddBubbleCanDis() const {
    return between(colorID, 1, 15) || between(colorID, 45, 50);
}

bool ObjElement::checkCanDropGoods() const {
    return between(colorID, 30, 33) && addID != 2;
}

bool ObjElement::checkIsDropGoods() const {
    return between(colorID, 30, 33);
}

bool ObjElement::checkIsCanDisByToolXiTieShi() const {
    return isColourOrJewel(colorID);
}

bool ObjElement::checkIsCanDisByToolBianSe() const {
    return isColourOrJewel(colorID);
}

bool ObjElement::checkCanExpAround4Dir() const {
    return between(colorID, 1, 15) || between(colorID, 45, 50);
}

bool ObjElement::checkCanExpByAround(int hitColour) const {
    if (between(colorID, 16, 23) || colorID == 35 || colorID == 43 || colorID == 44) return true;
    int colour = 0;
    if (between(colorID, 24, 29)) colour = colorID - 23;
    if (between(colorID, 36, 41)) colour = colorID - 35;
    if (colour == 0) return false;
    return hitColour == colour || hitColour == colour + 44;
}

int ObjElement::goalKindOf(int colourId) {
    if (between(colourId, 24, 29)) return 23;
    if (between(colourId, 36, 41)) return 35;
    return colourId;
}

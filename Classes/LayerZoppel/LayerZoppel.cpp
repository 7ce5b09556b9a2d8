#include "LayerZoppel/LayerZoppel.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "ElementKind.h"
#include "ObjCollect.h"
#include "ObjCollectTask.h"
#include "ObjElement.h"
#include "ObjToolsEffectExp.h"
#include "engine/core/Actions.h"
#include "engine/core/Events.h"
#include "engine/core/Scene.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Timeline.h"
#include "tools/MusicHelper.h"
#include "tools/Tools.h"
#include "tools/uiData.h"
#include "tools/uiLevelFile.h"
#include "tools/uiTools.h"

using namespace engine;

namespace {

/// Tag of an element's fall, so that a second pass replaces a fall still running.
constexpr int kFallTag = 4501;

void playSound(const char* name) {
    MusicHelper::shared()->playEffect(name);
}

}  // namespace

bool LayerZoppel::isIceElementCanExtend = true;
const std::array<std::pair<int, int>, 4> LayerZoppel::TASK_POS_BASE = {
    {{325, 1160}, {395, 1160}, {255, 1160}, {465, 1160}}};
std::array<std::pair<int, int>, 4> LayerZoppel::TASK_POS = LayerZoppel::TASK_POS_BASE;

LayerZoppel* LayerZoppel::create() {
    return createObject<LayerZoppel>();
}

Scene* LayerZoppel::createScene() {
    Scene* scene = Scene::create();
    if (auto* layer = create()) scene->addChild(layer);
    return scene;
}

LayerZoppel::LayerZoppel() {
    isIceElementCanExtend = true;
}

bool LayerZoppel::init() {
    if (!LayerBase::init()) return false;
    uiData::curScore = 0;
    loadMap(uiData::curMapID);
    return true;
}

// ---------------------------------------------------------------- board setup

int LayerZoppel::elementZOrder(int colourId, int row) {
    if (kind::isTool(colourId)) return 27 - row;
    if (kind::isGoodsBand(colourId)) return 18 - row;
    return 9 - row;
}

Vec2 LayerZoppel::cellCentre(int row, int col) const {
    return {static_cast<float>(mapLeft + CELL * col), static_cast<float>(mapTop - CELL * row)};
}

ObjElement* LayerZoppel::elementAt(int row, int col) const {
    if (!onBoard(row, col) || elementMap.size() != ROWS) return nullptr;
    return elementMap[static_cast<size_t>(row)][static_cast<size_t>(col)];
}

void LayerZoppel::modifyMapLeftTop() {
    const auto& map = uiData::getInstance()->mapData;
    auto rowEmpty = [&](int r) {
        for (int c = 0; c < COLS; ++c) {
            if (map[static_cast<size_t>(r)][static_cast<size_t>(c)] >= 0) return false;
        }
        return true;
    };
    auto colEmpty = [&](int c) {
        for (int r = 0; r < ROWS; ++r) {
            if (map[static_cast<size_t>(r)][static_cast<size_t>(c)] >= 0) return false;
        }
        return true;
    };
    int top = 0, bottom = 0, left = 0, right = 0;
    while (top < ROWS && rowEmpty(top)) ++top;
    while (bottom < ROWS - top && rowEmpty(ROWS - 1 - bottom)) ++bottom;
    while (left < COLS && colEmpty(left)) ++left;
    while (right < COLS - left && colEmpty(COLS - 1 - right)) ++right;
    // An even height or width has no middle cell: the board moves by half a cell.
    if ((ROWS - top - bottom) % 2 == 0) mapTop = MAP_TOP + CELL / 2;
    if ((COLS - left - right) % 2 == 0) mapLeft = MAP_LEFT - CELL / 2;
}

void LayerZoppel::loadMap(int /*levelIndex*/) {
    modifyMapLeftTop();
    uiData* data = uiData::getInstance();
    elementMap.assign(ROWS, std::vector<ObjElement*>(COLS, nullptr));
    addIDAniMap.assign(ROWS, std::vector<Node*>(COLS, nullptr));
    for (int row = 0; row < ROWS; ++row) {
        for (int col = 0; col < COLS; ++col) {
            const int code = data->mapData[static_cast<size_t>(row)][static_cast<size_t>(col)];
            const int addId = uiLevelFile::addIdOf(code);
            const int colourId = uiLevelFile::colorIdOf(code);
            data->addJewelUnit(colourId);
            ObjElement* element = ObjElement::create(colourId, addId);
            const Vec2 centre = cellCentre(row, col);
            element->setXY(static_cast<int>(centre.x), static_cast<int>(centre.y));
            element->setRowColInMap(row, col);
            addChild(element, elementZOrder(colourId, row));
            elementMap[static_cast<size_t>(row)][static_cast<size_t>(col)] = element;
            if (addId == ADD_BUBBLE) loadAddIDAni(ADD_BUBBLE, Z_BUBBLE - row, row, col);
        }
    }
    setShowHint();
}

void LayerZoppel::loadAddIDAni(int addId, int zOrder, int row, int col) {
    if (addId <= ADD_NONE || !onBoard(row, col) || addIDAniMap.size() != ROWS) return;
    Node* node = Layout::load("elements2/Node_Element_ADD_ID_" + std::to_string(addId) + ".csb");
    if (!node) return;
    auto& slot = addIDAniMap[static_cast<size_t>(row)][static_cast<size_t>(col)];
    if (slot) slot->removeFromParent(true);
    slot = node;
    node->setPosition(cellCentre(row, col));
    addChild(node, zOrder);
}

void LayerZoppel::removeAddIDAni(int row, int col) {
    if (!onBoard(row, col) || addIDAniMap.size() != ROWS) return;
    auto& slot = addIDAniMap[static_cast<size_t>(row)][static_cast<size_t>(col)];
    if (!slot) return;
    slot->removeFromParent(true);
    slot = nullptr;
}

// ------------------------------------------------------------------- the tap

bool LayerZoppel::onTouchBegan(const Touch&) {
    return true;
}

void LayerZoppel::onTouchMoved(const Touch&) {}

void LayerZoppel::onTouchCancelled(const Touch&) {}

void LayerZoppel::onTouchEnded(const Touch& touch) {
    if (isBoardBusy || isGameOver || isChangeToRunning || isChangeLightRunning || checkIsInDowning()) return;
    if (elementMap.size() != ROWS) return;
    const Vec2 location = toLocal(touch.location);
    // On a shared edge the element met first, row by row, wins.
    for (int row = 0; row < ROWS; ++row) {
        for (int col = 0; col < COLS; ++col) {
            if (!elementAt(row, col)->checkTouchIn(location)) continue;
            hintWaitFrames = 0;
            touchRow = row;
            touchCol = col;
            if (checkDis(row, col)) {
                isMoveMade = true;
                if (uiData::curTaskMoveSteps > 0) uiData::curTaskMoveSteps -= 1;
                if (uiData::curTaskMoveSteps == 10 || uiData::curTaskMoveSteps == 5) {
                    addStepAlerm(uiData::curTaskMoveSteps);
                }
            } else {
                ShackErrorAction(row, col);
            }
            return;
        }
    }
}

bool LayerZoppel::checkDis(int row, int col) {
    ObjElement* tapped = elementAt(row, col);
    if (!tapped) return false;
    const int id = tapped->colorID;
    if (isElementToolDis(id, row, col)) {
        uiData::curScore += 200;
        playSound("soundpop/zop_pel.mp3");
        isBoardBusy = true;
        return true;
    }
    std::vector<ObjElement*> group;
    searchSameColor(row, col, id, group);
    clearSearchMarks(group);
    // A jewel counts as its colour.
    const int colour = kind::isJewel(id) ? kind::colourOf(id) : id;
    if (group.size() < 2) return false;
    uiData::curScore += 50 * static_cast<int>(group.size()) - 100;
    disSameLinks(group, colour, row, col);
    playSound("soundpop/zop_pel.mp3");
    return true;
}

void LayerZoppel::ShackErrorAction(int row, int col) {
    playSound("soundpop/error.ogg");
    ObjElement* e = elementAt(row, col);
    if (!e) return;
    e->runAction(Sequence::create({Spawn::create({RotateTo::create(0.1, 30), ScaleTo::create(0.1, 0.9f)}),
                                   Spawn::create({RotateTo::create(0.08, -15), ScaleTo::create(0.08, 1.0f)}),
                                   RotateTo::create(0.05, 0)}));
}

void LayerZoppel::searchSameColor(int row, int col, int colour, std::vector<ObjElement*>& group) {
    ObjElement* e = elementAt(row, col);
    if (!e) return;
    if (!kind::joinsGroup(e->colorID, colour)) return;
    group.push_back(e);
    e->colorID += SEARCH_MARK;
    searchSameColor(row, col - 1, colour, group);
    searchSameColor(row - 1, col, colour, group);
    searchSameColor(row, col + 1, colour, group);
    searchSameColor(row + 1, col, colour, group);
}

void LayerZoppel::disSameLinks(std::vector<ObjElement*>& group, int colour, int row, int col) {
    const size_t size = group.size();
    if (size >= 5) {
        const int toolId = size >= 10  ? kind::colourToolOf(colour)
                           : size >= 7 ? ELEMENT_TOOL_EXP3
                           : size == 6 ? ELEMENT_TOOL_COL
                                       : ELEMENT_TOOL_ROW;
        collectSameToNewElement(group, toolId, row, col);
        DelayCheckDownLogic(0.25f);
        return;
    }
    for (ObjElement* e : group) e->setDisExp(false);
    isBoardBusy = true;
    DelayCheckDownLogic(0.15f);
}

void LayerZoppel::collectSameToNewElement(std::vector<ObjElement*>& group, int toolId, int row, int col) {
    isBoardBusy = true;
    ObjCollect* collect = group.empty() ? nullptr : ObjCollect::create(toolId, group);
    if (collect) {
        collect->setPosition(group.front()->position());
        addChild(collect, Z_COLLECT);
    }
    for (ObjElement* e : group) e->setCollectToBlank();
    if (!collect) {
        createNewToolElement(toolId, row, col);
        return;
    }
    collect->runAction(Sequence::create(
        {ScaleTo::create(0.2, 0.2f),
         CallFunction::create([this, toolId, row, col]() { createNewToolElement(toolId, row, col); }),
         RemoveSelf::create()}));
}

void LayerZoppel::createNewToolElement(int toolId, int row, int col) {
    ObjElement* old = elementAt(row, col);
    ObjElement* tool = ObjElement::create(toolId);
    if (!old || !tool) return;
    tool->setPosition(cellCentre(row, col));
    tool->setRowColInMap(row, col);
    addChild(tool, elementZOrder(toolId, row));
    addNewToolPlist(tool);
    playSound("soundpop/tool_create.mp3");
    elementMap[static_cast<size_t>(row)][static_cast<size_t>(col)] = tool;
    tool->setAddID(old->addID);
    old->removeFromParent(true);
}

void LayerZoppel::addNewToolPlist(ObjElement* tool) {
    ParticleSystem* sparkle = ParticleSystem::create("lizi_zoppel/newToolElementIn.plist");
    if (!sparkle || !tool) return;
    sparkle->setPositionType(ParticlePositionType::Relative);
    sparkle->setAnchorPoint({0.5f, 0.5f});
    sparkle->setAutoRemoveOnFinish(true);
    sparkle->setScale(0.6f);
    tool->addChild(sparkle, 1100);
}

void LayerZoppel::clearSearchMarks(const std::vector<ObjElement*>& found) {
    for (ObjElement* e : found) {
        if (e->colorID > SEARCH_MARK) e->colorID -= SEARCH_MARK;
    }
}

// ------------------------------------------------------------- neighbour hits

void LayerZoppel::searchAround4DirToExp(int row, int col, int colour) {
    AroundElementToExp(row, col - 1, colour);
    AroundElementToExp(row, col + 1, colour);
    AroundElementToExp(row - 1, col, colour);
    AroundElementToExp(row + 1, col, colour);
}

void LayerZoppel::AroundElementToExp(int row, int col, int colour) {
    if (ObjElement* element = elementAt(row, col)) element->setDisExpByAround(colour);
}

// ---------------------------------------------------- tools and combinations

bool LayerZoppel::isElementToolDis(int id, int row, int col) {
    ObjElement* e = elementAt(row, col);
    if (!e || e->isChanging || !kind::isTool(id)) return false;
    std::vector<ObjElement*> tools;
    searchDubbleElementToolsDis(row, col, tools);
    clearSearchMarks(tools);
    if (tools.size() < 2) {
        fireSingleTool(id, row, col);
    } else {
        collectDubbleToolsElement(tools, id, row, col);
    }
    return true;
}

bool LayerZoppel::isElementToolDisByTools(int id, int row, int col) {
    ObjElement* e = elementAt(row, col);
    if (!e || e->isChanging || !kind::isTool(id)) return false;
    fireSingleTool(id, row, col);
    return true;
}

void LayerZoppel::fireSingleTool(int id, int row, int col) {
    ObjElement* self = elementAt(row, col);
    firingTools_.push_back(self);
    if (id == ELEMENT_TOOL_ROW || id == ELEMENT_TOOL_COL) {
        playSound("soundpop/swap.lineline.mp3");
        if (id == ELEMENT_TOOL_ROW) {
            ElementDisRow(row, col);
        } else {
            ElementDisCol(row, col);
        }
        DelayCheckDownLogic(0.4f);
    } else if (id == ELEMENT_TOOL_EXP3) {
        playSound("soundpop/tool_exp3.ogg");
        ElementDisExp3(row, col);
        DelayCheckDownLogic(0.4f);
    } else {
        playSound("soundpop/tool_light.ogg");
        // With targets, each beam asks for the gravity when it arrives.
        if (!ElementDisChange(id, row, col)) DelayCheckDownLogic(0.15f);
    }
    firingTools_.pop_back();
}

void LayerZoppel::toolHitCell(int row, int col, bool own) {
    ObjElement* e = elementAt(row, col);
    if (!e) return;
    const int id = e->colorID;
    e->setDisExpByToos();
    if (own) return;
    // A tool caught in the area fires at once, alone (its cell is blank now),
    // unless its own area is the one running.
    if (std::find(firingTools_.begin(), firingTools_.end(), e) != firingTools_.end()) return;
    isElementToolDis(id, row, col);
}

void LayerZoppel::searchDubbleElementToolsDis(int row, int col, std::vector<ObjElement*>& tools) {
    ObjElement* e = elementAt(row, col);
    if (!e || !kind::isTool(e->colorID) || e->addID == ADD_LOCK) return;
    tools.push_back(e);
    e->colorID += SEARCH_MARK;
    searchDubbleElementToolsDis(row, col - 1, tools);
    searchDubbleElementToolsDis(row - 1, col, tools);
    searchDubbleElementToolsDis(row, col + 1, tools);
    searchDubbleElementToolsDis(row + 1, col, tools);
}

void LayerZoppel::collectDubbleToolsElement(std::vector<ObjElement*>& tools, int id, int row, int col) {
    if (tools.size() < 2) return;
    // Largest id first, then the largest of the rest; ties keep the order found.
    std::stable_sort(tools.begin(), tools.end(),
                     [](const ObjElement* x, const ObjElement* y) { return x->colorID > y->colorID; });
    isBoardBusy = true;
    const int a = tools[0]->colorID;
    const int b = tools[1]->colorID;
    std::vector<RefPtr<ObjElement>> kept(tools.begin(), tools.end());
    auto resolve = [this, kept, a, b, id, row, col]() {
        std::vector<ObjElement*> set;
        for (const auto& t : kept) set.push_back(t.get());
        disDubbleToolsLinks(set, a, b, id, row, col);
    };
    if (ObjCollect* collect = ObjCollect::create(id, tools)) {
        collect->setPosition(tools[0]->position());
        addChild(collect, Z_COLLECT);
        collect->runAction(Sequence::create(
            {ScaleTo::create(0.2, 0.2f), CallFunction::create(resolve), RemoveSelf::create()}));
    } else {
        runAction(Sequence::create({Delay::create(0.2), CallFunction::create(resolve)}));
    }
    for (ObjElement* t : tools) t->setCollectToBlank();
}

void LayerZoppel::disDubbleToolsLinks(std::vector<ObjElement*>& tools, int a, int b, int /*id*/, int row,
                                      int col) {
    int effectKind = 0;
    if (kind::isColourTool(a) && kind::isColourTool(b)) {
        playSound("soundpop/tool_exp3.ogg");
        ElementDoubleDisChangeClear(row, col);
        effectKind = 4;
    } else if (kind::isColourTool(a)) {
        playSound("soundpop/swap.colorcolor.cleanAll.mp3");
        const Vec2 source = tools.empty() ? cellCentre(row, col) : tools[0]->position();
        ElementDoubleDisChangeTo(source, a, b, row, col);
        effectKind = 3;
    } else if (a == ELEMENT_TOOL_EXP3 && b == ELEMENT_TOOL_EXP3) {
        playSound("soundpop/tool_exp3.ogg");
        ElementDubbleDisExp7(row, col);
        effectKind = 1;
    } else if (a == ELEMENT_TOOL_EXP3) {
        playSound("soundpop/tool_light.ogg");
        ElementDubbleDis3Row3Col(row, col);
        effectKind = 2;
    } else {
        playSound("soundpop/swap.lineline.mp3");
        ElementDubbleDisRowCol(row, col);
        effectKind = 0;
    }
    if (auto* effect = ObjToolsEffectExp::create(effectKind)) {
        effect->setPosition(cellCentre(row, col));
        addChild(effect, Z_EFFECT);
    }
    DelayCheckDownLogic(0.4f);
}

void LayerZoppel::ElementDisRow(int row, int col) {
    for (int c = 0; c < COLS; ++c) toolHitCell(row, c, c == col);
}

void LayerZoppel::ElementDisCol(int row, int col) {
    for (int r = 0; r < ROWS; ++r) toolHitCell(r, col, r == row);
}

void LayerZoppel::ElementDisExp3(int row, int col) {
    for (int r = row - 1; r <= row + 1; ++r) {
        for (int c = col - 1; c <= col + 1; ++c) {
            if (onBoard(r, c)) toolHitCell(r, c, r == row && c == col);
        }
    }
}

void LayerZoppel::ElementDubbleDisRowCol(int row, int col) {
    for (int c = 0; c < COLS; ++c) toolHitCell(row, c, false);
    for (int r = 0; r < ROWS; ++r) toolHitCell(r, col, false);
}

void LayerZoppel::ElementDubbleDisExp7(int row, int col) {
    for (int r = row - 3; r <= row + 3; ++r) {
        for (int c = col - 3; c <= col + 3; ++c) {
            if (onBoard(r, c)) toolHitCell(r, c, false);
        }
    }
}

void LayerZoppel::ElementDubbleDis3Row3Col(int row, int col) {
    for (int r = row - 1; r <= row + 1; ++r) {
        if (r < 0 || r >= ROWS) continue;
        for (int c = 0; c < COLS; ++c) toolHitCell(r, c, false);
    }
    for (int c = col - 1; c <= col + 1; ++c) {
        if (c < 0 || c >= COLS) continue;
        for (int r = 0; r < ROWS; ++r) toolHitCell(r, c, false);
    }
}

void LayerZoppel::ElementDoubleDisChangeClear(int /*row*/, int /*col*/) {
    for (int r = 0; r < ROWS; ++r) {
        for (int c = 0; c < COLS; ++c) toolHitCell(r, c, false);
    }
}

bool LayerZoppel::ElementDisChange(int toolId, int row, int col) {
    ObjElement* tool = elementAt(row, col);
    if (!tool) return false;
    tool->setDisExp(false);
    bool any = false;
    for (int r = 0; r < ROWS; ++r) {
        for (int c = 0; c < COLS; ++c) {
            ObjElement* e = elementAt(r, c);
            if (!kind::isColourOrJewelOf(e->colorID, kind::colourOf(toolId))) continue;
            e->isChangeTarget = true;
            AddElementDisChangeEffect(tool, e, toolId);
            any = true;
        }
    }
    return any;
}

void LayerZoppel::launchBeam(int toolId, Vec2 from, Vec2 to,
                             std::function<void(const TimelineEvent&)> onEvent) {
    const std::string file = "elements_effect/Node_Effect_ID_" + std::to_string(toolId) + "_Light.csb";
    Node* beam = Layout::load(file);
    Timeline* timeline = beam ? Timeline::createFor(beam) : nullptr;
    auto arrived = std::make_shared<bool>(false);
    auto report = [onEvent, arrived](const TimelineEvent& event) {
        if (event.text != "removeself" || *arrived) return;
        *arrived = true;
        onEvent(event);
    };
    if (!timeline) {
        // Nothing would ever bring the beam's target its clear: it arrives on the next frame.
        runAction(CallFunction::create([report]() { report(TimelineEvent{nullptr, "removeself", 0}); }));
        return;
    }
    beam->setPosition(from);
    // Stretched along its own axis only, so every beam keeps its width.
    beam->setScaleX(from.distance(to) / BEAM_LENGTH);
    beam->setRotation(-(Tools::getRad(from, to) * 57.29578f));
    addChild(beam, toolId);
    beam->runAction(timeline);
    timeline->playFrom(0, false);
    timeline->setFrameEventCallback(report);
    timeline->setLastFrameCallback([report, beam, timeline]() {
        timeline->clearLastFrameCallback();
        report(TimelineEvent{beam, "removeself", timeline->lastFrame()});
    });
}

void LayerZoppel::AddElementDisChangeEffect(ObjElement* tool, ObjElement* target, int toolId) {
    isChangeLightRunning = true;
    RefPtr<ObjElement> kept(target);
    launchBeam(toolId, tool->position(), target->position(),
               [this, kept](const TimelineEvent& frame) { EndFrameRemoveSelf(frame, kept.get()); });
}

void LayerZoppel::EndFrameRemoveSelf(const TimelineEvent& frame, ObjElement* target) {
    if (frame.text != "removeself") return;
    isChangeLightRunning = false;
    if (target) {
        target->isChangeTarget = false;
        isBoardBusy = true;
        target->setDisExp(false);
    }
    DelayCheckDownLogic(0.4f);
    removeLayerChildOf(frame.node);
}

void LayerZoppel::ElementDoubleDisChangeTo(Vec2 source, int colourToolId, int otherToolId, int /*row*/,
                                           int /*col*/) {
    for (int r = 0; r < ROWS; ++r) {
        for (int c = 0; c < COLS; ++c) {
            ObjElement* e = elementAt(r, c);
            if (!kind::isColourOrJewelOf(e->colorID, kind::colourOf(colourToolId))) continue;
            changeToElements.emplace_back(e);
            e->isChangeTarget = true;
            const int newId = otherToolId == ELEMENT_TOOL_EXP3
                                  ? ELEMENT_TOOL_EXP3
                                  : (Tools::isHappened(50) ? ELEMENT_TOOL_ROW : ELEMENT_TOOL_COL);
            AddElementDubbleDisChangeEffect(source, e, colourToolId, newId);
        }
    }
}

void LayerZoppel::AddElementDubbleDisChangeEffect(Vec2 source, ObjElement* target, int colourToolId,
                                                  int newToolId) {
    RefPtr<ObjElement> kept(target);
    launchBeam(colourToolId, source, target->position(), [this, kept, newToolId](const TimelineEvent& frame) {
        EndFrameRemoveSelfChangeTo(frame, kept.get(), newToolId);
    });
}

void LayerZoppel::EndFrameRemoveSelfChangeTo(const TimelineEvent& frame, ObjElement* target, int newToolId) {
    if (frame.text != "removeself") return;
    if (target) {
        target->isChangeTarget = false;
        target->ChangeToColorID(newToolId, 0);
        if (target->parent() == this) target->setLocalZOrder(elementZOrder(newToolId, target->mapRow));
    }
    isChangeToRunning = true;
    isBoardBusy = true;
    if (!isScheduled("changeTo")) schedule([this](float dt) { updateChangeAniAction(dt); }, 0.4f, "changeTo");
    removeLayerChildOf(frame.node);
}

void LayerZoppel::updateChangeAniAction(float /*dt*/) {
    for (size_t i = changeToElements.size(); i-- > 0;) {
        const int id = changeToElements[i]->colorID;
        if (!kind::isAreaTool(id))
            changeToElements.erase(changeToElements.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (changeToElements.empty()) {
        isChangeToRunning = false;
        isChangeLightRunning = false;
        // A settle check during the sequence may have cleared the busy flag;
        // the board is not idle until the pass asked for here has settled it.
        isBoardBusy = true;
        DelayCheckDownLogic(0.25f);
        unschedule("changeTo");
        return;
    }
    RefPtr<ObjElement> next = changeToElements.front();
    changeToElements.erase(changeToElements.begin());
    // It may have fallen since it was converted: it fires where it is now.
    const int row = next->mapRow, col = next->mapCol;
    if (elementAt(row, col) != next.get()) return;
    firingTools_.push_back(next.get());
    if (next->colorID == ELEMENT_TOOL_ROW) {
        ElementDisRow(row, col);
    } else if (next->colorID == ELEMENT_TOOL_COL) {
        ElementDisCol(row, col);
    } else {
        ElementDisExp3(row, col);
    }
    firingTools_.pop_back();
}

// --------------------------------------------------- gravity, refill, obstacles

void LayerZoppel::DelayCheckDownLogic(float delay) {
    // A colour-tool sequence asks again when it ends.
    if (isChangeToRunning || isChangeLightRunning) return;
    ++pendingDownPasses_;
    runAction(Sequence::create({Delay::create(delay), CallFunction::create([this]() {
                                    --pendingDownPasses_;
                                    checkDownAndCreateNewElements();
                                })}));
}

void LayerZoppel::checkDownAndCreateNewElements() {
    if (elementMap.size() != ROWS) return;
    const auto& colours = uiData::getInstance()->mapColorIDs;
    double longest = 0.1;
    auto fall = [&](ObjElement* e, int row, int col, double duration) {
        longest = std::max(longest, duration);
        e->isMovingDown = true;
        e->stopActionByTag(kFallTag);
        Action* move =
            Sequence::create({Eased::create(MoveTo::create(duration, cellCentre(row, col)), Easing::SineOut),
                              CallFunction::create([this, e]() { ElementMoveDownEnd(e); })});
        move->setTag(kFallTag);
        e->runAction(move);
    };
    for (int c = 0; c < COLS; ++c) {
        int created = 0;
        for (int r = ROWS - 1; r >= 0; --r) {
            ObjElement* blank = elementAt(r, c);
            if (!blank->checkBlankAndUnlock()) continue;
            int up = r - 1;
            // Holes and blank cells are passed; the first other cell decides.
            while (up >= 0 &&
                   (elementAt(up, c)->colorID == ELEMENT_NONE || elementAt(up, c)->checkBlankAndUnlock()))
                --up;
            if (up >= 0) {
                ObjElement* e = elementAt(up, c);
                // A fixed cell stops everything above it: nothing falls here this pass.
                if (e->checkLock()) continue;
                std::swap(elementMap[static_cast<size_t>(r)][static_cast<size_t>(c)],
                          elementMap[static_cast<size_t>(up)][static_cast<size_t>(c)]);
                const int carriedAdd = e->addID;
                e->setLocalZOrder(elementZOrder(e->colorID, r));
                // The overlay belongs to the cell, not to what moves through it.
                e->setAddID(blank->addID);
                e->setRowColInMap(r, c);
                fall(e, r, c, 0.04 * (r - up) + 0.1);
                blank->setAddID(carriedAdd);
                blank->setPosition(cellCentre(up, c));
                blank->setRowColInMap(up, c);
                continue;
            }
            // A level without refill colours leaves the cell empty.
            if (colours.empty()) continue;
            ++created;
            const int id =
                colours[static_cast<size_t>(Tools::getRandomInt(static_cast<int>(colours.size())))];
            ObjElement* e = ObjElement::create(id);
            if (!e) continue;
            // New elements enter from above the board, one row further up each.
            e->setPosition(static_cast<float>(mapLeft + CELL * c),
                           static_cast<float>(mapTop + CELL * (created + 1)));
            addChild(e, elementZOrder(id, r));
            elementMap[static_cast<size_t>(r)][static_cast<size_t>(c)] = e;
            e->setAddID(blank->addID);
            e->setRowColInMap(r, c);
            fall(e, r, c, 0.04 * (r + created + 1) + 0.1);
            blank->removeFromParent(true);
        }
    }
    playSound("soundpop/land2.ogg");
    DelayCheckDropGoodsLogic(static_cast<float>(longest));
}

void LayerZoppel::ElementMoveDownEnd(ObjElement* element) {
    if (element) element->isMovingDown = false;
}

bool LayerZoppel::checkIsInDowning() const {
    for (const auto& row : elementMap) {
        for (const ObjElement* e : row) {
            if (e && e->isMovingDown) return true;
        }
    }
    return false;
}

void LayerZoppel::DelayCheckDropGoodsLogic(float delay) {
    runAction(
        Sequence::create({Delay::create(delay), CallFunction::create([this]() { checkDownDropGoods(); })}));
}

void LayerZoppel::checkDownDropGoods() {
    if (elementMap.size() != ROWS) return;
    // Several passes end in several settle checks: one that runs while a pass
    // is still to come (asked for by an earlier check that collected goods)
    // must not open the board to taps before that pass.
    isBoardBusy = pendingDownPasses_ > 0;
    bool collected = false;
    for (int c = 0; c < COLS; ++c) {
        for (int r = ROWS - 1; r >= 0; --r) {
            ObjElement* e = elementAt(r, c);
            if (e->colorID == ELEMENT_NONE) continue;
            // The lowest real cell of the column: goods there leave the board.
            if (e->checkCanDropGoods()) {
                e->setDisExp(false);
                collected = true;
            }
            break;
        }
    }
    if (collected) {
        isBoardBusy = true;
        DelayCheckDownLogic(0.45f);
        return;
    }
    if (isMoveMade) {
        isMoveMade = false;
        for (int r = 0; r < ROWS; ++r) {
            for (int c = 0; c < COLS; ++c) elementAt(r, c)->LogicOneTouch();
        }
        // At most one new ice cell per move, and none after a move that broke ice.
        for (int r = ROWS - 1; r >= 0; --r) {
            for (int c = 0; c < COLS && isIceElementCanExtend; ++c) {
                if (SearchExtendIceElement(r, c)) isIceElementCanExtend = false;
            }
        }
        isIceElementCanExtend = true;
    }
    setShowHint();
}

bool LayerZoppel::SearchExtendIceElement(int row, int col) {
    ObjElement* e = elementAt(row, col);
    if (!e || e->colorID != ELEMENT_ICE) return false;
    return changeColorToIce(row, col - 1) || changeColorToIce(row, col + 1) ||
           changeColorToIce(row - 1, col) || changeColorToIce(row + 1, col);
}

bool LayerZoppel::changeColorToIce(int row, int col) {
    ObjElement* e = elementAt(row, col);
    if (!e) return false;
    const int id = e->colorID;
    if (!kind::isColourOrJewel(id) || e->addID == ADD_LOCK) return false;
    e->ChangeToIce();
    return true;
}

// ---------------------------------------------------------------------- goals

void LayerZoppel::collectElementToTask(int goalKind, int addId, Vec2 position) {
    uiData* data = uiData::getInstance();
    for (int i = 0; i < uiData::TASK_SLOTS && i < static_cast<int>(data->mapTaskData.size()); ++i) {
        if (uiData::curTaskNum[i] <= 0) continue;
        const int id = data->mapTaskData[static_cast<size_t>(i)].id;
        const bool overlayGoal = kind::isOverlayGoal(id) && kind::overlayOfGoal(id) == addId;
        const bool elementGoal = kind::isElementGoal(id) && id == goalKind;
        if (!overlayGoal && !elementGoal) continue;
        ObjCollectTask* icon = elementGoal ? ObjCollectTask::create(goalKind, ADD_NONE)
                                           : ObjCollectTask::create(ELEMENT_BLANK, addId);
        if (!icon) continue;
        icon->setPosition(position);
        addChild(icon, 1100);
        // The goal is counted now; the HUD's number follows when the picture lands.
        uiData::curTaskNum[i] -= 1;
        const Vec2 target{static_cast<float>(TASK_POS[static_cast<size_t>(i)].first),
                          static_cast<float>(TASK_POS[static_cast<size_t>(i)].second)};
        Action* flight = nullptr;
        if (elementGoal && goalKind == ELEMENT_HARD_BLOCK) {
            // The hard block circles twice before it flies.
            flight = Sequence::create(
                {Repeat::create(
                     SplineMove::create(0.6, {{0, 0}, {180, 20}, {180, 200}, {10, 200}, {0, 0}}, 0, true), 2),
                 MoveTo::create(0.5, target)});
        } else {
            flight = Spawn::create(
                {BezierMove::to(0.8, position + Vec2{-30, -110}, position + Vec2{-100, -100}, target),
                 ScaleTo::create(0.3, 0.8f)});
        }
        icon->runAction(Sequence::create(
            {flight, CallFunction::create([this, i]() { decTaskData(i); }), RemoveSelf::create()}));
    }
}

void LayerZoppel::decTaskData(int slot) {
    if (slot < 0 || slot >= uiData::TASK_SLOTS) return;
    addTaskPlist(slot);
    MusicHelper::shared()->playEffect("soundpop/gettask.ogg");
    uiData::curTaskShowNum[slot] = uiData::curTaskNum[slot];
}

void LayerZoppel::addTaskPlist(int slot) {
    ParticleSystem* burst = ParticleSystem::create("lizi_zoppel/taskadd.plist");
    if (!burst) return;
    burst->setPositionType(ParticlePositionType::Relative);
    burst->setAnchorPoint({0.5f, 0.5f});
    burst->setAutoRemoveOnFinish(true);
    burst->setPosition(static_cast<float>(TASK_POS[static_cast<size_t>(slot)].first),
                       static_cast<float>(TASK_POS[static_cast<size_t>(slot)].second));
    addChild(burst, 1100);
}

// -------------------------------------------------------------------- boosters

void LayerZoppel::BtToolBianSeTong(int /*row*/, int /*col*/) {
    std::vector<ObjElement*> list;
    for (int r = 0; r < ROWS; ++r) {
        for (int c = 0; c < COLS; ++c) {
            ObjElement* e = elementAt(r, c);
            // Elements showing a tool preview stay where they are.
            if (e && e->checkIsCanDisByToolBianSe() && e->addID == ADD_NONE && e->shadowID == 0)
                list.push_back(e);
        }
    }
    const size_t n = list.size();
    for (size_t i = 0; i < n / 2; ++i) {
        ObjElement* a = list[i];
        ObjElement* b = list[n - 1 - i];
        const Vec2 pa = a->position(), pb = b->position();
        a->runAction(MoveTo::create(0.5, pb));
        b->runAction(MoveTo::create(0.5, pa));
        const int ra = a->mapRow, ca = a->mapCol, rb = b->mapRow, cb = b->mapCol;
        elementMap[static_cast<size_t>(ra)][static_cast<size_t>(ca)] = b;
        elementMap[static_cast<size_t>(rb)][static_cast<size_t>(cb)] = a;
        a->setRowColInMap(rb, cb);
        b->setRowColInMap(ra, ca);
        const int za = a->localZOrder();
        a->setLocalZOrder(b->localZOrder());
        b->setLocalZOrder(za);
    }
    DelayCheckDownLogic(0.5f);
}

// ------------------------------------------------------------ hints and alarm

void LayerZoppel::setShowHint() {
    hintElements.clear();
    if (elementMap.size() != ROWS) return;
    for (int r = 0; r < ROWS; ++r) {
        for (int c = 0; c < COLS; ++c) elementAt(r, c)->setColorShadowID(0);
    }
    bool anyMove = false;
    for (int r = 0; r < ROWS; ++r) {
        for (int c = 0; c < COLS; ++c) anyMove = searchHint(r, c) || anyMove;
    }
    // A board without moves is reshuffled once per level. Its elements slide to
    // their new cells for 0.5 s: the board takes no tap until the gravity pass
    // after the reshuffle has settled it, so that no tap lands on an element in flight.
    if (!anyMove && !isAutoShuffleUsed) {
        isAutoShuffleUsed = true;
        isBoardBusy = true;
        BtToolBianSeTong(0, 0);
    }
}

bool LayerZoppel::searchHint(int row, int col) {
    ObjElement* e = elementAt(row, col);
    if (!e || e->shadowID != 0) return false;
    const int id = e->colorID;
    if (kind::isColour(id)) {
        std::vector<ObjElement*> group;
        searchSameColor(row, col, id, group);
        clearSearchMarks(group);
        const size_t size = group.size();
        bool move = false;
        if (size >= 5) {
            // The preview of the tool the group would leave.
            const int preview = size >= 10 ? 4 : size >= 7 ? 3 : size == 6 ? 2 : 1;
            for (ObjElement* m : group) m->setColorShadowID(preview);
            move = true;
        }
        if (size >= 2 && size > hintElements.size()) {
            hintElements.assign(group.begin(), group.end());
            move = true;
        }
        return move;
    }
    if (kind::isTool(id)) {
        std::vector<ObjElement*> tools;
        searchDubbleElementToolsDis(row, col, tools);
        clearSearchMarks(tools);
        if (tools.size() >= 2) {
            for (ObjElement* m : tools) m->setColorShadowID(1);
        }
        return true;  // a tool can always be tapped
    }
    return false;
}

void LayerZoppel::showWaitHintAction() {
    playSound("soundpop/wait_hint.mp3");
    for (const auto& e : hintElements) e->setBlinkAction();
}

void LayerZoppel::addStepAlerm(int steps) {
    const std::string file = "Node_move_step_" + std::to_string(steps) + ".csb";
    Node* alarm = Layout::load(file);
    if (!alarm) return;
    if (Timeline* timeline = uiTools::playTimeLineAni(alarm, file, false)) {
        timeline->setFrameEventCallback(
            [this](const TimelineEvent& frame) { AlertEndFrameRemoveSelf(frame); });
    }
    alarm->setPosition(80, 640);
    addChild(alarm, 1101);
}

void LayerZoppel::AlertEndFrameRemoveSelf(const TimelineEvent& frame) {
    if (frame.text != "removeself") return;
    removeLayerChildOf(frame.node);
}

void LayerZoppel::removeLayerChildOf(Node* node) {
    // Walk up to the node that hangs on this layer: never the layer itself.
    while (node && node->parent() != this) node = node->parent();
    if (node) node->removeFromParent(true);
}

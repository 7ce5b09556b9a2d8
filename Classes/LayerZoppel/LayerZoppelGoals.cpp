// Goals: the HUD's goal panel; every clear that counts flies to its goal slot
// as a small icon and the head rejoices when it lands; the two end questions
// of the turn loop.
#include <algorithm>
#include <string>

#include "ElementKind.h"
#include "LayerZoppel/LayerZoppel.h"
#include "ObjCollectTask.h"
#include "ObjElement.h"
#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/ui/AtlasLabel.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Timeline.h"
#include "tools/MusicHelper.h"
#include "tools/uiData.h"

using namespace engine;

namespace {

/// The picture of a goal kind: an element's, or an overlay's for minus an add-id.
std::string goalPicture(int id) {
    return kind::isElementGoal(id)
               ? "elements2/element_ID_" + std::to_string(id) + ".png"
               : "elements2/element_Add_ID_" + std::to_string(kind::overlayOfGoal(id)) + ".png";
}

// Pictures of one clear leave one after another, this far apart. A queue
// longer than `kQueueLength` starts over, so that a full-board clear still
// lands in good time; the pictures that share a departure bend apart.
constexpr double kDepartureGap = 1.5 / 60;
constexpr int kQueueLength = 20;
// The sideways bend of a flight, per place in the queue, so that pictures
// leaving together fan out instead of flying as one clump.
constexpr float kBends[] = {0, 45, -35, 80, -60, 20, 110};

double departureWait(int place) {
    return (place % kQueueLength) * kDepartureGap;
}

float bendOf(int place) {
    constexpr int n = static_cast<int>(sizeof kBends / sizeof kBends[0]);
    return kBends[place % n];
}

}  // namespace

void LayerZoppel::setUpGoalPanel() {
    uiData* data = uiData::getInstance();
    const int n = data->getTaskNum();
    // Slots 70 apart, used in order: one or three goals move half a slot to
    // the right to sit round the middle of the screen.
    const int dx = n == 1 || n == 3 ? 35 : 0;
    Node* panel = hudNode ? Layout::child(hudNode, "Node_ui_task") : nullptr;
    for (int i = 0; i < uiData::TASK_SLOTS; ++i) {
        const auto slot = static_cast<size_t>(i);
        TASK_POS[slot] = {TASK_POS_BASE[slot].first + dx, TASK_POS_BASE[slot].second};
        const std::string number = std::to_string(i + 1);
        auto* icon = panel ? Layout::child<Sprite>(panel, "Sprite_Task_" + number) : nullptr;
        auto* label = panel ? Layout::child<AtlasLabel>(panel, "AtlasLabel_task_" + number) : nullptr;
        Node* mark = panel ? Layout::child(panel, "Sprite_Task_Ok_" + number) : nullptr;
        taskIcons.push_back(icon);
        taskLabels.push_back(label);
        taskOkMarks.push_back(mark);
        const Vec2 shift{static_cast<float>(dx), 0};
        if (icon) icon->setPosition(icon->position() + shift);
        if (label) label->setPosition(label->position() + shift);
        if (mark) {
            mark->setPosition(mark->position() + shift);
            mark->setVisible(false);
        }
        const int id = slot < data->mapTaskData.size() ? data->mapTaskData[slot].id : GOAL_EMPTY;
        if (id == GOAL_EMPTY) {
            if (icon) icon->setVisible(false);
            if (label) label->setVisible(false);
        } else if (icon) {
            icon->setPicture(goalPicture(id));
        }
    }
}

void LayerZoppel::AniHeadStand() {
    if (!headTimeline) return;
    headTimeline->clearLastFrameCallback();
    headTimeline->play("stand", true);
}

bool LayerZoppel::checkGameWin() const {
    // An empty slot counts as done only when nothing was asked of it.
    for (int i = 0; i < uiData::TASK_SLOTS; ++i) {
        if (uiData::curTaskNum[i] > 0) return false;
    }
    return true;
}

bool LayerZoppel::checkGameFail() const {
    return uiData::curTaskMoveSteps < 1;
}

void LayerZoppel::collectElementToTask(int goalKind, int addId, Vec2 position) {
    uiData* data = uiData::getInstance();
    for (int i = 0; i < uiData::TASK_SLOTS && i < static_cast<int>(data->mapTaskData.size()); ++i) {
        if (uiData::curTaskNum[i] <= 0) continue;
        const int id = data->mapTaskData[static_cast<size_t>(i)].id;
        const board::Counts counts = board::countsFor(id, goalKind, addId);
        if (counts == board::Counts::No) continue;
        const bool elementGoal = counts == board::Counts::Element;
        ObjCollectTask* icon = elementGoal ? ObjCollectTask::create(goalKind, ADD_NONE)
                                           : ObjCollectTask::create(ELEMENT_BLANK, addId);
        if (!icon) continue;
        icon->setPosition(position);
        addChild(icon, 1100);
        // The goal is counted now; the HUD's number follows when the picture lands.
        uiData::curTaskNum[i] -= 1;
        if (checkGameWin()) showPreviews(false);
        const Vec2 target{static_cast<float>(TASK_POS[static_cast<size_t>(i)].first),
                          static_cast<float>(TASK_POS[static_cast<size_t>(i)].second)};
        const int place = nextFlightInFrame();
        Action* flight = nullptr;
        if (elementGoal && goalKind == ELEMENT_HARD_BLOCK) {
            // The hard block circles twice before it flies.
            flight = Sequence::create(
                {Repeat::create(
                     SplineMove::create(0.6, {{0, 0}, {180, 20}, {180, 200}, {10, 200}, {0, 0}}, 0, true), 2),
                 MoveTo::create(0.5, target)});
        } else {
            // A dip under the start, then up to the slot; the bend swings
            // both control points sideways.
            const float bend = bendOf(place);
            flight = Spawn::create({BezierMove::to(0.8, position + Vec2{-30 + bend, -110},
                                                   position + Vec2{-100 + 2 * bend, -100}, target),
                                    ScaleTo::create(0.3, 0.8f)});
        }
        icon->runAction(
            Sequence::create({Delay::create(departureWait(place)), flight,
                              CallFunction::create([this, i]() { decTaskData(i); }), RemoveSelf::create()}));
    }
}

int LayerZoppel::nextFlightInFrame() {
    const uint64_t frame = Director::instance().frameCount();
    if (frame != flightFrame) {
        flightFrame = frame;
        flightsInFrame = 0;
    }
    return flightsInFrame++;
}

void LayerZoppel::decTaskData(int slot) {
    if (slot < 0 || slot >= uiData::TASK_SLOTS) return;
    addTaskPlist(slot);
    MusicHelper::shared()->playEffect("soundpop/gettask.ogg");
    // One down per picture that lands, never below the goal's own count: a
    // count made without a flight (a merge into a tool) is shown at once.
    uiData::curTaskShowNum[slot] = std::max(uiData::curTaskNum[slot], uiData::curTaskShowNum[slot] - 1);
    if (headTimeline) {
        headTimeline->play("win", false);
        headTimeline->setLastFrameCallback([this]() { AniHeadStand(); });
    }
}

void LayerZoppel::addTaskPlist(int slot) {
    ParticleSystem* burst = ParticleSystem::create(GOAL_BURST_PARTICLES);
    if (!burst) return;
    burst->setPositionType(ParticlePositionType::Relative);
    burst->setAnchorPoint({0.5f, 0.5f});
    burst->setAutoRemoveOnFinish(true);
    burst->setPosition(static_cast<float>(TASK_POS[static_cast<size_t>(slot)].first),
                       static_cast<float>(TASK_POS[static_cast<size_t>(slot)].second));
    addChild(burst, 1100);
}

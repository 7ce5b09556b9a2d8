// Goals: every clear that counts flies to its goal slot as a small icon.
#include "ElementKind.h"
#include "LayerZoppel/LayerZoppel.h"
#include "ObjCollectTask.h"
#include "ObjElement.h"
#include "engine/core/Actions.h"
#include "engine/fx/ParticleSystem.h"
#include "tools/MusicHelper.h"
#include "tools/uiData.h"

using namespace engine;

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

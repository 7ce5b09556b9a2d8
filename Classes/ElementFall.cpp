#include "ElementFall.h"

#include <algorithm>

#include "engine/core/Actions.h"
#include "engine/core/Node.h"

using namespace engine;

namespace {

/// The speed the piece leaves with, as a share of its mean speed; the rest
/// of the way is covered with constant acceleration.
constexpr float kLeavingSpeed = 0.3f;

/// The landing's keys: scale x, scale y and the drawn layout's drop (points,
/// downwards) so that a squashed piece stays on its cell's floor.
struct LandingKey {
    double seconds;
    float sx, sy, drop;
};
constexpr LandingKey kLanding[] = {
    {0.05, 1.12f, 0.84f, 5.0f},   // squash
    {0.07, 0.96f, 1.05f, -2.0f},  // rebound
    {0.06, 1.0f, 1.0f, 0.0f},     // rest
};

}  // namespace

ElementFall* ElementFall::create(double seconds, double hold, Vec2 to) {
    auto* fall = new ElementFall(seconds, hold, to);
    fall->autorelease();
    return fall;
}

ElementFall::ElementFall(double seconds, double hold, Vec2 to)
    : IntervalAction(seconds),
      holdShare_(seconds > 0 ? static_cast<float>(std::clamp(hold / seconds, 0.0, 0.3)) : 0.0f),
      to_(to) {}

void ElementFall::start(Node* target) {
    IntervalAction::start(target);
    from_ = target ? target->position() : Vec2{};
}

float ElementFall::covered(float p, float holdShare) {
    if (p >= 1) return 1;
    if (p <= holdShare) return 0;
    const float u = (p - holdShare) / (1 - holdShare);
    return kLeavingSpeed * u + (1 - kLeavingSpeed) * u * u;
}

void ElementFall::update(float p) {
    if (!target_) return;
    const float q = covered(p, holdShare_);
    target_->setPosition(p >= 1 ? to_
                                : Vec2{from_.x + (to_.x - from_.x) * q, from_.y + (to_.y - from_.y) * q});
}

namespace elementLanding {

void start(Node* drawn) {
    if (!drawn) return;
    stop(drawn);
    std::vector<Action*> keys;
    for (const LandingKey& k : kLanding) {
        keys.push_back(Spawn::create(
            {ScaleTo::create(k.seconds, k.sx, k.sy), MoveTo::create(k.seconds, Vec2{0, -k.drop})}));
    }
    Action* landing = Sequence::create(keys);
    landing->setTag(kTag);
    drawn->runAction(landing);
}

void stop(Node* drawn) {
    if (!drawn) return;
    drawn->stopActionByTag(kTag);
    drawn->setScale(1);
    drawn->setPosition(0, 0);
}

}  // namespace elementLanding

/*
 * Helpers without state of their own, for calendar time and for scene nodes. getcurrTime takes the
 * local wall clock apart into a MyDate, which GetAbsDays and GetAbsSecs turn into numbers that can
 * be compared and subtracted. The node helpers start animations or move nodes, and do nothing when
 * given a null node.
 */
#include "tools/uiTools.h"

#include "engine/core/Actions.h"
#include "engine/core/Node.h"
#include "engine/core/WallClock.h"
#include "engine/ui/Timeline.h"

namespace {

bool isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

}  // namespace

MyDate uiTools::getcurrTime() {
    const engine::LocalTime t = engine::WallClock::localNow();
    MyDate date;
    date.year = t.year;
    date.month = t.month;
    date.day = t.day;
    date.hour = t.hour;
    date.minute = t.minute;
    date.second = t.second;
    return date;
}

int uiTools::GetAbsDays(MyDate date) {
    static const int kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const int y = date.year - 1;
    // Counts the days of the full years before this one, leap days included, so 1 January of year
    // 1 is day 0. For 1 March 2024 this is 738885; January and February add 60, giving 738945.
    int days = 365 * y + y / 4 - y / 100 + y / 400;
    // A month outside 1..12 counts only the months that exist.
    for (int m = 1; m < date.month && m <= 12; ++m) {
        days += kMonthDays[m - 1];
        if (m == 2 && isLeapYear(date.year)) days += 1;
    }
    return days + date.day - 1;
}

int uiTools::GetAbsSecs(MyDate date) {
    // 01:02:05 gives (60 + 2) * 60 + 5 = 3725.
    return (date.hour * 60 + date.minute) * 60 + date.second;
}

engine::Timeline* uiTools::playTimeLineAni(engine::Node* node, const std::string& name, bool loop) {
    if (!node) return nullptr;
    engine::Timeline* timeline = engine::Timeline::create(name);
    if (!timeline) return nullptr;
    node->runAction(timeline);
    timeline->playFrom(0, loop);
    return timeline;
}

void uiTools::uiOpenEffect(engine::Node* node, std::function<void(engine::Node*)> callback, float duration) {
    using namespace engine;
    if (!node) return;
    node->setScale(0.3f);
    Action* grow = Eased::create(ScaleTo::create(duration, 1.0f), Easing::BounceOut);
    if (callback) {
        node->runAction(Sequence::create({grow, CallFunction::withNode(std::move(callback))}));
    } else {
        node->runAction(grow);
    }
}

void uiTools::uiExitEffect(engine::Node* node, std::function<void(engine::Node*)> callback) {
    using namespace engine;
    if (!node) return;
    node->runAction(Sequence::create({Eased::create(ScaleTo::create(0.3, 0.0f, 0.0f), Easing::SineIn),
                                      CallFunction::withNode(std::move(callback))}));
}

void uiTools::moveNodeToNodeChild(engine::Node* node, engine::Node* parent, int z) {
    if (!node || !parent) return;
    // Holds a reference while the node has no parent; without it, removal could release the last
    // one and destroy the node before addChild.
    engine::RefPtr<engine::Node> keep(node);
    node->removeFromParent(false);
    parent->addChild(node, z);
    const engine::Size size = parent->contentSize();
    // Centres the node: a parent of 200 by 100 puts it at (100, 50).
    node->setPosition(size.width / 2, size.height / 2);
}

void uiTools::movePositionTo(engine::Node* node, engine::Node* other) {
    if (node && other) node->setPosition(other->position());
}

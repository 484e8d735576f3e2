/*
 * Runs one touch sequence at a time through the detectors in index order. A start opens the
 * sequence and feeds its first record to the same step that later records take: measure the record
 * against the start, offer it to each enabled detector, then remember it as the last one. Handlers
 * may end the sequence in the middle of a step, so the state is checked again after they run.
 */
#include "norva/event/hammer/detection.h"

#include "norva/event/hammer/Hammer.h"
#include "norva/event/hammer/const.h"
#include "norva/event/hammer/gestures/Gesture.h"

#include <algorithm>

namespace norva::hammer {

void Detection::register_(Gesture& gesture)
{
    // upper_bound lands after equal indexes: adding 5 to 1, 5, 9 puts it just before the 9.
    auto pos = std::upper_bound(gestures.begin(), gestures.end(), gesture.index,
                                [](double index, const Gesture* g) { return index < g->index; });
    gestures.insert(pos, &gesture);
}

void Detection::startDetect(const std::shared_ptr<GestureRecord>& ev)
{
    if (!m_inst.enabled || current)
        return;
    stopped = false;
    current = std::make_shared<DetectionRecord>();
    // A copy, because the start's touch list is rewritten later and each record is given a pointer
    // to the start; the first record would otherwise own itself and never be freed.
    current->startEvent = ev->copy();
    current->inst = std::static_pointer_cast<Hammer>(m_inst.shared_from_this());
    detect(ev);
}

void Detection::detect(const std::shared_ptr<GestureRecord>& ev)
{
    if (!current || stopped)
        return;
    // Held for the step: a listener may end the sequence or dispose the recogniser.
    auto cur = current;
    extendEventData(ev);
    for (Gesture* g : gestures) {
        if (stopped)
            break;
        if (m_inst.option(g->name) == Value(false))
            continue;
        // A false result ends the whole sequence: later detectors miss this step, and further
        // records are ignored until a new start.
        if (!g->handler(ev, m_inst)) {
            stopDetect();
            break;
        }
    }
    // Set only after the handlers, so during a step they still find the previous record here.
    if (current)
        current->lastEvent = ev;
    if (current && ev->eventType == EVENT_END && ev->touches.size() == 1)
        stopDetect();
}

void Detection::stopDetect()
{
    // With no running sequence `previous` is left alone, so a repeated stop does no harm.
    if (current)
        previous = *current;
    current.reset();
    stopped = true;
}

void Detection::extendEventData(const std::shared_ptr<GestureRecord>& ev)
{
    auto cur = current;
    if (!cur || !cur->startEvent)
        return;
    GestureRecord& start = *cur->startEvent;
    // The start points follow the number of fingers, frozen where they are now; the start
    // centre stays.
    if (!cur->lastEvent || ev->touches.size() != start.touches.size())
        start.touches = ev->touches;

    ev->deltaTime = ev->timeStamp - start.timeStamp;
    ev->deltaX = ev->center.x - start.center.x;
    ev->deltaY = ev->center.y - start.center.y;

    Point velocity;
    const auto& sample = cur->lastVEvent;
    // With a sample at 0 s, a record at 0.01 s reuses the stored velocity, while one at 0.03 s is
    // past the 0.02 s interval and is measured over those 0.03 s.
    if (sample && ev->timeStamp - sample->timeStamp > UPDATE_VELOCITY_INTERVAL) {
        velocity = utils::getVelocity(ev->timeStamp - sample->timeStamp, ev->center.x - sample->center.x,
                                      ev->center.y - sample->center.y);
        cur->lastVEvent = ev;
        if (velocity.x > 0 && velocity.y > 0)
            cur->velocity = velocity;
    } else if (!cur->velocity) {
        velocity = utils::getVelocity(ev->deltaTime, ev->deltaX, ev->deltaY);
        cur->velocity = velocity;
        cur->lastVEvent = ev;
    } else {
        velocity = *cur->velocity;
    }
    ev->velocityX = velocity.x;
    ev->velocityY = velocity.y;

    const auto& last = cur->lastEvent;
    // A lift can sit exactly where the last record did and would show no movement, so the last
    // step's angle and direction are carried over.
    if (ev->eventType == EVENT_END) {
        ev->interimAngle = last ? last->interimAngle : std::nullopt;
        ev->interimDirection = last ? last->interimDirection : std::nullopt;
    } else if (last) {
        ev->interimAngle = utils::getAngle(last->center, ev->center);
        ev->interimDirection = utils::getDirection(last->center, ev->center);
    } else {
        ev->interimAngle.reset();
        ev->interimDirection.reset();
    }

    ev->distance = utils::getDistance(start.center, ev->center);
    ev->angle = utils::getAngle(start.center, ev->center);
    ev->direction = utils::getDirection(start.center, ev->center);
    ev->scale = utils::getScale(start.touches, ev->touches);
    ev->rotation = utils::getRotation(start.touches, ev->touches);
    ev->startEvent = cur->startEvent;
}

} // namespace norva::hammer

/*
 * Moves up to four attributes of a weakly held target towards their final values as time advances.
 * create() fills the channels, onStart() samples the values to start from, and each onUpdate()
 * turns the elapsed time into a progress fraction that apply() eases and writes. onStart() has to
 * run before the steps, because both the base value and the last written value of a channel come
 * from it.
 */
#include "platform/Tween.h"

#include "platform/Log.h"

#include <cmath>

namespace plat {

std::shared_ptr<AttrTween> AttrTween::create(const std::shared_ptr<Object>& target, Kind kind,
                                             std::initializer_list<std::pair<Attr, double>> channels,
                                             double seconds, std::optional<Ease> ease)
{
    auto t = std::shared_ptr<AttrTween>(new AttrTween());
    t->m_target = target;
    // Stays null for a null target or one without attributes; onStart() then marks the action
    // done.
    t->m_attrTarget = dynamic_cast<AttrTarget*>(target.get());
    if (target && !t->m_attrTarget)
        logError("AttrTween: " + target->className() + " has no attributes to animate");
    t->m_kind = kind;
    t->m_ease = ease.value_or(DEFAULT_EASE);
    // A NaN or infinite span becomes 0, so the first step applies the final values.
    t->m_span = std::isfinite(seconds) ? seconds : 0;
    if (channels.size() > MAX_CHANNELS)
        logError("AttrTween: more than four attributes; the rest are left alone");
    for (const auto& [attr, value] : channels) {
        if (t->m_count == MAX_CHANNELS)
            break;
        Channel& c = t->m_channels[t->m_count++];
        c.attr = attr;
        c.value = value;
    }
    return t;
}

void AttrTween::onStart()
{
    m_time = 0;
    m_lastTick = 0;
    auto target = m_target.lock();
    m_done = !target || !m_attrTarget;
    if (m_done)
        return;
    // Sampled at every start, so a restarted Move adds its offset to wherever the attribute stands
    // by then.
    for (std::size_t i = 0; i < m_count; ++i) {
        Channel& c = m_channels[i];
        c.from = m_attrTarget->getAttr(c.attr);
        c.written = c.from;
    }
}

void AttrTween::onUpdate(double dt)
{
    if (m_done)
        return;
    // Held for the step: a sink may drop the last other reference.
    auto target = m_target.lock();
    if (!target) {
        m_done = true;
        return;
    }
    m_time += dt;
    // Tested before the interval, so the final values are written even when no new tick was
    // reached.
    if (m_span <= 0 || m_time + TOLERANCE >= m_span) {
        apply(1);
        m_done = true;
        return;
    }
    double shown = m_time;
    if (m_interval > 0) {
        // With an interval of 0.1 and a time of 0.25 the tick is 2 and the values shown are those
        // of 0.2. Tick 0 equals the starting m_lastTick, so nothing is written before the first
        // multiple.
        const double tick = std::floor((m_time + TOLERANCE) / m_interval);
        if (tick == m_lastTick)
            return;
        m_lastTick = tick;
        shown = tick * m_interval;
    }
    apply(shown / m_span);
}

void AttrTween::apply(double progress)
{
    const double eased = progress >= 1 ? 1 : applyEase(m_ease, progress);
    for (std::size_t i = 0; i < m_count; ++i) {
        Channel& c = m_channels[i];
        double v;
        if (m_kind == Kind::Seek) {
            v = progress >= 1 ? c.value : c.from + (c.value - c.from) * eased;
        } else {
            // Another writer's change since our last write moves our base along with it.
            const double current = m_attrTarget->getAttr(c.attr);
            // A Move of 100 from 10 has written 60 at half way; if another writer makes it 65, the
            // base becomes 15 and the move ends on 115.
            if (current != c.written)
                c.from += current - c.written;
            v = c.from + (progress >= 1 ? c.value : c.value * eased);
        }
        m_attrTarget->setAttr(c.attr, v);
        // Read back instead of keeping v: if the target stores a different value, comparing with v
        // would look like another writer's change.
        c.written = m_attrTarget->getAttr(c.attr);
    }
}

} // namespace plat

/*
 * Moves a set of effects along a rectangle or circle inside the parent. Attaching to a parent
 * computes the path area, and each resize computes it again; start() then creates the timer. A
 * tick measures the time since the previous one, update() turns it into a lap progress, and each
 * node adds its own offset and places its effect. Set the parent and the effects before start(),
 * since it starts only the nodes that exist then.
 */
#include "norva/display/EffectCursor.h"

#include "norva/display/ParticleEffect.h"
#include "norva/globals/Globals.h"
#include "norva/lang/math.h"
#include "norva/util/Logger.h"
#include "platform/Timer.h"

#include <cmath>

namespace norva {

const PropertyTable& EffectCursor::properties()
{
    using C = EffectCursor;
    static const PropertyTable table = [] {
        // Built once and chained to the Component table, so the base properties stay reachable.
        // Mode numbers are cut to int.
        PropertyTable t(&Component::properties());
        t.on<C>("setSpan", [](C& c, const SetterArgs& a) { c.setSpan(a.number(0)); })
            .on<C>("setMode", [](C& c, const SetterArgs& a) { c.setMode(static_cast<int>(a.number(0))); })
            .on<C>("setDuration", [](C& c, const SetterArgs& a) { c.setDuration(a.number(0)); })
            .on<C>("setCw", [](C& c, const SetterArgs& a) { c.setCw(a.flag(0)); });
        return t;
    }();
    return table;
}

void EffectCursor::initInternal()
{
    Component::initInternal();
    _nodes.clear();
    _disposeEffect.reset();
    _paddingLeft = _paddingTop = _paddingRight = _paddingBottom = 0;
    _duration = 2;
    _span = 1.0 / 60;
    _cw = true;
    _mode = MODE_RECT;
    _time = 0;
    _timer.reset();
    _lastUpdateTime.reset();
}

void EffectCursor::setEffects(const std::vector<std::shared_ptr<DisplayObject>>& effects,
                              std::optional<bool> disposeEffect)
{
    auto self = std::static_pointer_cast<EffectCursor>(shared_from_this());
    _nodes.clear();
    const double n = static_cast<double>(effects.size());
    for (std::size_t i = 0; i < effects.size(); ++i) {
        if (!effects[i])
            continue;
        // The offset uses the position in the given list, so a null entry leaves a gap instead of
        // closing up: of four effects with the second null, the rest get 0, 0.5 and 0.75.
        _nodes.push_back({self, effects[i], static_cast<double>(i) / n});
        effects[i]->setParent(self);
    }
    _disposeEffect = disposeEffect;
}

void EffectCursor::setEffect(const std::shared_ptr<DisplayObject>& effect, std::optional<bool> disposeEffect)
{
    setEffects({effect}, disposeEffect);
}

void EffectCursor::setDuration(double seconds)
{
    // Written as a negated comparison so that NaN is refused too. update() divides by this value.
    if (!(seconds > 0) || !std::isfinite(seconds)) {
        Logger::error("EffectCursor: a lap time of", seconds, "s is refused; it stays", _duration);
        return;
    }
    _duration = seconds;
}

void EffectCursor::setPadding(double left, double top, double right, double bottom)
{
    _paddingLeft = left;
    _paddingTop = top;
    _paddingRight = right;
    _paddingBottom = bottom;
}

void EffectCursor::setParent(const std::shared_ptr<DisplayObject>& parent)
{
    // The old parent's watch ends first, so its resizes can no longer move this cursor. A null
    // parent leaves the last computed area in place.
    m_parentWatch.stop();
    Component::setParent(parent);
    if (!parent)
        return;
    m_parentWatch.follow(parent,
                         EventCallback::member(std::static_pointer_cast<EffectCursor>(shared_from_this()),
                                               &EffectCursor::onParentResize));
    // Lays out once at attach time instead of waiting for the parent's first resize.
    Event e(EVENT_RESIZE);
    onParentResize(e);
}

void EffectCursor::onParentResize(Event&)
{
    auto parent = getParent();
    if (!parent)
        return;
    const double w = parent->getWidth(), h = parent->getHeight();
    _parentWidth = w;
    _parentHeight = h;
    // A 320 x 120 parent with a padding of 10 on each side gives an area from (10, 10) to (310,
    // 110), 300 wide and 100 high.
    _areaLeft = _paddingLeft;
    _areaTop = _paddingTop;
    _areaRight = w - _paddingRight;
    _areaBottom = h - _paddingBottom;
    _areaWidth = _areaRight - _areaLeft;
    _areaHeight = _areaBottom - _areaTop;
    setPos(0, 0);
    setSize(w, h);
}

void EffectCursor::start()
{
    // Drops a timer from an earlier start, so that two timers never advance the same lap.
    stop();
    _time = 0;
    _lastUpdateTime.reset();
    _timer = plat::Timer::create();
    _timer->setMode(plat::Timer::Mode::Loop);
    // The span is read here, so a later setSpan takes effect at the next start().
    _timer->setSpan(_span);
    std::weak_ptr<EffectCursor> weak = std::static_pointer_cast<EffectCursor>(shared_from_this());
    _timer->setSpanListener([weak](plat::Timer&, double) {
        if (auto self = weak.lock())
            self->onTimer();
    });
    _timer->start();
    for (auto& node : _nodes)
        node.start();
    // Places the effects at their starting points now rather than after the first ticks.
    update(0);
}

void EffectCursor::stop()
{
    if (_timer)
        _timer->stop();
    _timer.reset();
    for (auto& node : _nodes)
        node.stop();
}

void EffectCursor::onTimer()
{
    const double now = CURRENT_TIME;
    // The first tick after start() only records the time. Later ones advance by measured time, not
    // by the nominal span, so late ticks don't slow the lap.
    if (_lastUpdateTime)
        update(now - *_lastUpdateTime);
    _lastUpdateTime = now;
}

void EffectCursor::update(double dt)
{
    if (_cw) {
        _time += dt;
        if (_time > _duration) {
            _time = std::fmod(_time, _duration);
            // An exact multiple of the duration ends at the full lap instead of 0: with a duration
            // of 2, a time of 2.5 wraps to 0.5 but 4 becomes 2.
            if (_time == 0)
                _time = _duration;
        }
    } else {
        _time -= dt;
        if (_time < 0) {
            // fmod keeps the sign of its first argument, so one duration is added back: with a
            // duration of 2, -0.5 becomes 1.5.
            _time = std::fmod(_time, _duration);
            if (_time < 0)
                _time += _duration;
        }
    }
    const double progress = _time / _duration;
    for (auto& node : _nodes)
        node.update(progress);
}

void EffectCursor::dispose()
{
    if (isDisposed())
        return;
    stop();
    // An unset flag counts as false. The nodes were already stopped above, before their effects
    // are disposed.
    if (_disposeEffect.value_or(false)) {
        for (auto& node : _nodes)
            node.effect->dispose();
        _nodes.clear();
    }
    m_parentWatch.stop();
    Component::dispose();
}

void EffectCursor::EffectNode::update(double progress)
{
    auto c = cursor.lock();
    if (!c)
        return;
    double p = progress + progressOffset;
    // Brings the sum back onto the path: progress 0.9 with offset 0.5 gives 0.4. Exactly 1 is kept
    // and means the end of the lap. A mode other than the two below leaves the effect where it is.
    while (p > 1)
        p -= 1;
    if (c->_mode == MODE_RECT)
        updateRect(p);
    else if (c->_mode == MODE_CIRCLE)
        updateCircle(p);
}

void EffectCursor::EffectNode::updateRect(double p)
{
    // Not checked for null, because update() holds the cursor while it calls this.
    auto c = cursor.lock();
    const double l = c->_areaLeft, t = c->_areaTop, r = c->_areaRight, b = c->_areaBottom;
    const double W = c->_areaWidth, H = c->_areaHeight;
    const double P = 2 * (W + H);
    double x = l, y = t;
    if (P > 0) {
        // a and cs are the shares of the perimeter taken by one horizontal and one vertical side.
        // The path runs along the top, down the right, back along the bottom and up the left. For
        // the area from (10, 10) to (310, 110), a is 0.375 and cs 0.125, so p = 0.75 falls on the
        // bottom edge at x = 310 - 200 = 110. With no perimeter the effect stays at the top left
        // corner.
        const double a = W / P, cs = H / P;
        if (p <= a)
            x = l + std::floor(W * p / a), y = t;
        else if (p <= a + cs)
            x = r, y = t + std::floor(H * (p - a) / cs);
        else if (p <= 2 * a + cs)
            x = r - std::floor(W * (p - a - cs) / a), y = b;
        else
            x = l, y = b - std::floor(H * (p - 2 * a - cs) / cs);
    }
    effect->setPos(x, y);
}

void EffectCursor::EffectNode::updateCircle(double p)
{
    auto c = cursor.lock();
    const double W = c->_areaWidth, H = c->_areaHeight;
    // Half the shorter side, so the circle fits the area: 300 x 100 gives a radius of 50. As in
    // updateRect, the cursor must be alive.
    const double radius = std::min(W, H) * 0.5;
    const double cx = std::floor(c->_areaLeft + W / 2), cy = std::floor(c->_areaTop + H / 2);
    const lmath::Point at = lmath::mfCalcPointOnArc(cx, cy, radius, p * 360);
    effect->setPos(at.x, at.y);
}

void EffectCursor::EffectNode::start()
{
    // An effect that is not a ParticleEffect is still moved along the path; it just has nothing to
    // start or stop.
    if (auto* e = dynamic_cast<ParticleEffect*>(effect.get()))
        e->startParticle();
}

void EffectCursor::EffectNode::stop()
{
    if (auto* e = dynamic_cast<ParticleEffect*>(effect.get()))
        e->stopParticle();
}

} // namespace norva

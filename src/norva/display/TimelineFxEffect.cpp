/*
 * Wraps one native effect in a display object and passes layer, start, stop and kill on to it.
 * Creation hangs the native's effect node under the wrapper, and a start runs reset, one tick,
 * show and start in that order before it listens for the end of the returned action. Without a
 * native, these calls do only the display object's own part.
 */
#include "norva/display/TimelineFxEffect.h"

#include "norva/display/Effect.h"
#include "norva/display/TimelineFxLibrary.h"
#include "platform/Action.h"

namespace norva {

std::shared_ptr<TimelineFxEffect> TimelineFxEffect::create(std::shared_ptr<TimelineFxNative> native)
{
    auto w = make<TimelineFxEffect>();
    w->m_native = std::move(native);
    if (w->m_native)
        w->m_native->effect()->setParent(w);
    return w;
}

void TimelineFxEffect::init(const Params& params)
{
    DisplayObject::init(nullptr);
    stopCallback = nullptr;
    stopCallbackObj = Value();
    copyParams(params);
}

void TimelineFxEffect::setLayer(const std::shared_ptr<Layer>& layer)
{
    DisplayObject::setLayer(layer);
    // The adopted effect is this object in the library's own terms: it draws where we do.
    if (m_native && !m_native->killed())
        m_native->effect()->setLayer(layer);
}

void TimelineFxEffect::startParticle()
{
    if (!m_native)
        return;
    // The reset drops the previous run's action together with its listener, so a restart does not
    // report the old run as ended. Showing is needed because stopParticle leaves the effect
    // invisible.
    m_native->resetStatus();
    m_native->forceUpdate();
    m_native->showAll();
    auto action = m_native->start();
    if (!action)
        return;
    // Weak, because the wrapper owns the native, which owns the action holding this listener; a
    // strong pointer would close a cycle.
    std::weak_ptr<TimelineFxEffect> weak = std::static_pointer_cast<TimelineFxEffect>(shared_from_this());
    action->setStopListener([weak](plat::Action&) {
        auto self = weak.lock();
        if (!self || !self->stopCallback)
            return;
        // Read when the action stops, so a callback set after the start still counts.
        self->stopCallback(self->stopCallbackObj);
    });
}

void TimelineFxEffect::stopParticle()
{
    if (m_native)
        m_native->hideAll();
}

void TimelineFxEffect::setStopCallback(StopCallback callback, Value callbackObj)
{
    stopCallback = std::move(callback);
    stopCallbackObj = std::move(callbackObj);
}

void TimelineFxEffect::setCountFactor(double factor)
{
    if (m_native)
        m_native->setReduceFactor(factor);
}

void TimelineFxEffect::dispose()
{
    setParent(nullptr);
    if (m_native)
        m_native->kill();
}

} // namespace norva

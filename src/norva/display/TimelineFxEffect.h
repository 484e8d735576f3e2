#pragma once

#include "norva/core/Value.h"
#include "norva/display/DisplayObject.h"
#include "norva/display/ParticleEffect.h"

#include <functional>
#include <memory>
#include <string>

namespace norva {

class TimelineFxNative;

// The display object around one native effect of the timeline effect library: it places the
// effect (the effect follows the wrapper's transform and joins its render layer), starts and
// stops it, calls a stop callback when a start's action ends, and is never touchable.
class TimelineFxEffect : public DisplayObject, public ParticleEffect {
public:
    using StopCallback = std::function<void(const Value& obj)>;

    std::string className() const override { return "TimelineFxEffect"; }
    static std::shared_ptr<TimelineFxEffect> create(std::shared_ptr<TimelineFxNative> native);

    bool isTouchEnabled() const override { return false; }
    void setLayer(const std::shared_ptr<Layer>& layer) override;
    void startParticle() override;
    void stopParticle() override;
    // Called with obj when it is set, with nothing otherwise.
    void setStopCallback(StopCallback callback, Value callbackObj = Value());
    void setCountFactor(double factor);
    // Leaves the parent and kills the native effect at once; keeps the render layer and the
    // listeners.
    void dispose() override;

    const std::shared_ptr<TimelineFxNative>& native() const { return m_native; }
    StopCallback stopCallback;
    Value stopCallbackObj;

protected:
    void init(const Params& params) override;

private:
    std::shared_ptr<TimelineFxNative> m_native;
};

} // namespace norva

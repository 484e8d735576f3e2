#pragma once

#include "norva/core/Value.h"
#include "norva/event/EventDispatcher.h"
#include "platform/Object.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace norva {

// What the scene manager needs of a render layer.
class LayerContract {
public:
    virtual ~LayerContract() = default;
    // The draw priority, or none (counted as 20000 when layers are merged).
    virtual std::optional<double> getPriority() const = 0;
    // The platform node the renderer draws.
    virtual std::shared_ptr<plat::Object> renderNode() = 0;
    // Makes the layer flush the graphics pipeline after it is drawn; false where unsupported.
    virtual bool setFlushAfterDraw(bool flush)
    {
        (void)flush;
        return false;
    }
};
using LayerPtr = std::shared_ptr<LayerContract>;

// What the scene manager calls and reads on a scene. `Scene` offers all of it; tests and the
// start-up can use any object that does.
class SceneContract {
public:
    // Lifecycle event names.
    static constexpr const char* EVENT_CREATE = "create";
    static constexpr const char* EVENT_START = "start";
    static constexpr const char* EVENT_RESUME = "resume";
    static constexpr const char* EVENT_PAUSE = "pause";
    static constexpr const char* EVENT_STOP = "stop";
    static constexpr const char* EVENT_DESTROY = "destroy";
    static constexpr const char* EVENT_LOADING = "loading";
    static constexpr const char* EVENT_ENTER_FRAME = "enterFrame";

    virtual ~SceneContract() = default;

    // The dispatcher that lifecycle and input events are dispatched on.
    virtual EventDispatcher& sceneDispatcher() = 0;

    std::string name;
    bool isLoading = true;
    virtual bool isVisible() const = 0;
    virtual void setVisible(bool visible) = 0;

    virtual void onCreate(const Params& params) { (void)params; }
    virtual void onStart() {}
    virtual void onResume() {}
    virtual void onPause() {}
    virtual void onStop() {}
    virtual void onDestroy() {}
    // The default loading step ends loading at once.
    virtual void onLoading() { isLoading = false; }
    virtual void onEnterFrame() {}

    virtual void onTouchDown(Event& e) { (void)e; }
    virtual void onTouchUp(Event& e) { (void)e; }
    virtual void onTouchMove(Event& e) { (void)e; }
    virtual void onTouchCancel(Event& e) { (void)e; }
    virtual void onKeyDown(Event& e) { (void)e; }
    virtual void onKeyUp(Event& e) { (void)e; }
    virtual void onAccelerometerChanged(Event& e) { (void)e; }

    virtual void dispose() = 0;
    // The scene's layers in child order.
    virtual std::vector<LayerPtr> getRenderTable() = 0;

    // The reset when a scene is shown without a transition.
    virtual void setLeft(double x) = 0;
    virtual void setTop(double y) = 0;
    virtual void setColor(double r, double g, double b, double a) = 0;
    virtual void setScl(double x, double y, double z) = 0;
    virtual void setRot(double x, double y, double z) = 0;
};
using ScenePtr = std::shared_ptr<SceneContract>;

// A scene transition, ready to play: it calls back once when it has finished.
class SceneTransition {
public:
    virtual ~SceneTransition() = default;
    virtual void play(std::function<void()> onComplete) = 0;
};

// Makes the transition between the scene left (or none) and the scene entered (or none).
using TransitionFn =
    std::function<std::shared_ptr<SceneTransition>(const ScenePtr& from, const ScenePtr& to, const Params& params)>;

// A transition function carried in a parameter table (`params.animation`).
class TransitionObject : public plat::Object {
public:
    explicit TransitionObject(TransitionFn transition) : fn(std::move(transition)) {}
    std::string className() const override { return "Transition"; }
    TransitionFn fn;
};

} // namespace norva

#pragma once

#include "norva/event/EventDispatcher.h"
#include "norva/manager/SceneContract.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace norva {

class SceneFactory;

// The one owner of the open scenes: opens, closes and reorders them with their lifecycle calls
// and events, merges their layers into the render table, runs the frame loop and hands input
// to the current scene.
class SceneManager : public EventDispatcher {
public:
    static SceneManager& get();
    std::string className() const override { return "SceneManager"; }

    // Starts the frame loop and subscribes the input routes to the input source.
    void initialize();
    bool isInitialized() const { return m_initialized; }
    // The seven input routes listen on this dispatcher (the input manager).
    void subscribeInput(EventDispatcher& input);

    ScenePtr openScene(const std::string& name, const ScenePtr& scene, Params params = nullptr);
    ScenePtr openNextScene(const std::string& name, const ScenePtr& scene, Params params = nullptr);
    // params.closingScene: a scene object or a scene name (default the current scene).
    ScenePtr closeScene(Params params = nullptr);
    ScenePtr closeScene(const ScenePtr& scene);
    void orderToFront(const ScenePtr& scene);
    void orderToFront(const std::string& name);
    void orderToBack(const ScenePtr& scene);
    void orderToBack(const std::string& name);
    ScenePtr findSceneByName(const std::string& name) const;
    ScenePtr getCurrentScene() const { return m_current; }
    bool isTransitioning() const { return m_transitioning; }
    const std::vector<ScenePtr>& scenes() const { return m_scenes; }

    void updateRender() { m_renderMark = true; }
    void forceUpdateRender();
    bool renderMarked() const { return m_renderMark; }

    // The frame loop's hooks are kept for the manager's life: one that serves an object gives
    // it as the callback's weak source (Callback::bind), and is skipped once it has gone.
    using Hook = Callback<void()>;
    void registerGlobalUpdateCB(Hook cb) { m_globalUpdate = std::move(cb); }
    void globalUpdate();

    bool addBackgroundLayer(const LayerPtr& layer, bool flush = false);
    std::size_t removeBackgroundLayer(const LayerPtr& layer);
    LayerPtr getBackgroundLayerAt(std::size_t position) const;
    const std::vector<LayerPtr>& getBackgroundLayers() const { return m_background; }
    std::size_t getBackgroundLayerSize() const { return m_background.size(); }
    bool addFrontLayer(const LayerPtr& layer, bool flush = false);
    std::size_t removeFrontLayer(const LayerPtr& layer);
    LayerPtr getFrontLayerAt(std::size_t position) const;
    const std::vector<LayerPtr>& getFrontLayers() const { return m_front; }
    std::size_t getFrontLayerSize() const { return m_front.size(); }

    void setSceneFactory(std::shared_ptr<SceneFactory> factory);
    const std::shared_ptr<SceneFactory>& sceneFactory() const { return m_factory; }

    // Named transitions that `params.animation` may give by name.
    static void registerTransition(const std::string& name, TransitionFn fn);
    static void clearTransitions();
    static Value transitionValue(TransitionFn fn);

    // Seams of the frame loop, filled by the modules that own these steps.
    void setSocketsUpdater(Hook fn) { m_updateSockets = std::move(fn); }
    void setResourceUpdater(Hook fn) { m_updateResources = std::move(fn); }

    // One pass of the frame loop (the frame loop's action calls it every frame).
    void frameStep();
    // The input route of one event (exposed for tests).
    void routeInput(Event& e);

private:
    void rebuildRenderTable();
    void showAtOnce(const ScenePtr& scene);
    void completeOpen(const ScenePtr& previous, bool closeCurrent, const ScenePtr& next);
    void completeClose(const ScenePtr& closing, const ScenePtr& entered);
    ScenePtr closeSceneImpl(const ScenePtr& closing, const Params& params);
    std::shared_ptr<SceneTransition> makeTransition(const Params& params, const ScenePtr& from, const ScenePtr& to);
    static void dispatchOn(const ScenePtr& scene, const char* type, const Value& data = Value());
    void reorder(const ScenePtr& scene, bool toFront);

    std::vector<ScenePtr> m_scenes;
    ScenePtr m_current;
    ScenePtr m_next;
    ScenePtr m_closing;
    bool m_closeCurrent = false;
    bool m_transitioning = false;
    bool m_renderMark = false;
    bool m_initialized = false;
    std::vector<LayerPtr> m_background;
    std::vector<LayerPtr> m_front;
    Hook m_globalUpdate;
    Hook m_updateSockets;
    Hook m_updateResources;
    std::shared_ptr<SceneFactory> m_factory;
    std::vector<EventCallback> m_inputRoutes;
};

// Makes scenes by name; the manager only stores it.
class SceneFactory {
public:
    virtual ~SceneFactory() = default;
    // params.sceneClass: a function value giving the scene object (default: none); the made
    // scene gets its name.
    virtual ScenePtr createScene(const std::string& name, const Params& params);
    // Scene makers by class name, for `params.sceneClass` given as a text.
    static void registerSceneClass(const std::string& name, std::function<ScenePtr()> maker);
};

} // namespace norva

/*
 * Keeps a list of open scenes with one of them current, and drives their lifecycle hooks, render
 * order and input. Opening and closing each run in two halves: the first calls the early hooks and
 * asks for a transition, the second (completeOpen, completeClose) destroys what is left behind and
 * resumes what is entered. The second half runs at once, or from the transition's callback, with
 * m_transitioning refusing other opens, closes and reorders meanwhile. Changes to scenes or layers
 * only set m_renderMark, and the next frameStep rebuilds the render table from it.
 */
#include "norva/manager/SceneManager.h"

#include "norva/core/Services.h"
#include "norva/core/Table.h"
#include "norva/globals/Globals.h"
#include "norva/core/Guard.h"
#include "norva/util/Logger.h"
#include "norva/util/Profiler.h"
#include "platform/Action.h"
#include "platform/Clock.h"
#include "platform/RenderTable.h"

#include <algorithm>
#include <exception>

namespace norva {

namespace {

// A higher priority sorts earlier in rebuildRenderTable, so a layer without one goes ahead of a
// layer with priority 100.
constexpr double NO_PRIORITY = 20000;


std::map<std::string, TransitionFn>& transitions()
{
    // Built on first use, so a registration made during static initialization elsewhere finds the
    // map ready.
    static std::map<std::string, TransitionFn> t;
    return t;
}

std::map<std::string, std::function<ScenePtr()>>& sceneClasses()
{
    static std::map<std::string, std::function<ScenePtr()>> c;
    return c;
}

// Game hooks run inside the frame loop: one that fails is logged and the frame goes on.
template <class F> void guarded(const char* what, F&& fn)
{
    // The label is passed as a lambda, so its string is built only when the guard asks for it.
    guard([what] { return std::string("SceneManager ") + what; }, fn);
}

} // namespace

SceneManager& SceneManager::get()
{
    return Services::get<SceneManager>();
}


// Needs the manager to be owned by a shared_ptr already, because shared_from_this() throws
// otherwise. A repeated call returns early, since a second action would run frameStep() twice a
// frame.
void SceneManager::initialize()
{
    if (m_initialized)
        return;
    m_initialized = true;
    std::weak_ptr<SceneManager> weak = std::static_pointer_cast<SceneManager>(shared_from_this());
    // The frame loop runs every frame for the rest of the run.
    plat::StepAction::create([weak](double) {
        // The action holds the manager weakly: it does not keep it alive, and does nothing once it
        // has gone.
        if (auto self = weak.lock())
            self->frameStep();
        return false;
    })->start();
}

void SceneManager::subscribeInput(EventDispatcher& input)
{
    std::weak_ptr<SceneManager> weak = std::static_pointer_cast<SceneManager>(shared_from_this());
    for (const char* type : {Event::TOUCH_DOWN, Event::TOUCH_UP, Event::TOUCH_MOVE, Event::TOUCH_CANCEL,
                             Event::KEY_DOWN, Event::KEY_UP, Event::ACCELEROMETER_CHANGE}) {
        EventCallback route([weak](Event& e) {
            if (auto self = weak.lock())
                self->routeInput(e);
        });
        input.addEventListener(type, route);
        m_inputRoutes.push_back(route);
    }
}

// A null scene is skipped, so completeOpen can pass on a current scene that may be none.
void SceneManager::dispatchOn(const ScenePtr& scene, const char* type, const Value& data)
{
    if (scene)
        scene->sceneDispatcher().dispatchEvent(std::string_view(type), data);
}

// The flag is written into the table the caller handed over, so reusing that table for a later
// openScene() closes the current scene there too.
ScenePtr SceneManager::openNextScene(const std::string& name, const ScenePtr& scene, Params params)
{
    if (!params)
        params = Table::make();
    params->set("currentClosing", Value(true));
    return openScene(name, scene, std::move(params));
}

// Hook order is pause (and stop, if closing) on the old scene, then create on the new one;
// destroy, start and resume follow in completeOpen. The old scene stays m_current until then.
ScenePtr SceneManager::openScene(const std::string& name, const ScenePtr& scene, Params params)
{
    if (m_transitioning) {
        Logger::warn("SceneManager", "openScene()", "Scene transitioning!");
        return nullptr;
    }
    if (!scene) {
        Logger::warn("SceneManager", "openScene()", "Scene is nil!");
        return nullptr;
    }
    if (!params)
        params = Table::make();
    // Read before onCreate() receives the table, so a change made there no longer affects it. The
    // "animation" entry is read after onCreate(), which can still choose the transition.
    bool closeCurrent = params->get("currentClosing").truthy();
    ScenePtr previous = m_current;
    if (previous) {
        guarded("onPause()", [&] { previous->onPause(); });
        dispatchOn(previous, SceneContract::EVENT_PAUSE);
        if (closeCurrent) {
            guarded("onStop()", [&] { previous->onStop(); });
            dispatchOn(previous, SceneContract::EVENT_STOP);
        }
    }

    scene->name = name;
    guarded("onCreate()", [&] { scene->onCreate(params); });
    dispatchOn(scene, SceneContract::EVENT_CREATE, Value(params));
    // Hidden until something shows it: showAtOnce() on the direct path, but with a transition it
    // is the transition that must make it visible, as completeOpen does not.
    scene->setVisible(false);
    // A scene that is already open keeps its place in the list and is not entered twice.
    if (std::find(m_scenes.begin(), m_scenes.end(), scene) == m_scenes.end())
        m_scenes.push_back(scene);
    m_next = scene;
    m_closeCurrent = closeCurrent;
    m_renderMark = true;

    if (auto transition = makeTransition(params, previous, scene)) {
        // Set before play(), because a transition may call back at once; set afterwards, the flag
        // would stay true and block later opens and closes.
        m_transitioning = true;
        std::weak_ptr<SceneManager> weak = std::static_pointer_cast<SceneManager>(shared_from_this());
        transition->play([weak, previous, closeCurrent, scene] {
            if (auto self = weak.lock())
                self->completeOpen(previous, closeCurrent, scene);
        });
        return scene;
    }
    // The old scene is hidden even when it stays open, which takes its layers out of the render
    // table.
    if (previous)
        previous->setVisible(false);
    showAtOnce(scene);
    completeOpen(previous, closeCurrent, scene);
    // onStart() may have opened another scene in the meantime, so the result is the scene that is
    // current now, not necessarily the one passed in.
    return m_current;
}

// Clears position, tint, scale and rotation that an earlier transition may have left on the scene,
// which matters when a close uncovers a scene used before.
void SceneManager::showAtOnce(const ScenePtr& scene)
{
    scene->setVisible(true);
    scene->setLeft(0);
    scene->setTop(0);
    scene->setColor(1, 1, 1, 1);
    scene->setScl(1, 1, 1);
    scene->setRot(0, 0, 0);
}

// Second half of openScene(), run directly or as the transition's callback.
void SceneManager::completeOpen(const ScenePtr& previous, bool closeCurrent, const ScenePtr& next)
{
    if (previous && closeCurrent) {
        // Leaves the list first, so a name lookup from onDestroy() no longer finds it. The shared
        // pointer held by the caller keeps it alive through dispose().
        std::erase(m_scenes, previous);
        guarded("onDestroy()", [&] { previous->onDestroy(); });
        dispatchOn(previous, SceneContract::EVENT_DESTROY);
        guarded("dispose()", [&] { previous->dispose(); });
    }
    // Switched before onStart(), so the hook already sees its own scene as the current one.
    m_current = next;
    m_next = nullptr;
    guarded("onStart()", [&] { next->onStart(); });
    // A scene opened from inside onStart() is complete by now: the rest acts on it.
    ScenePtr current = m_current;
    dispatchOn(current, SceneContract::EVENT_START);
    if (current)
        guarded("onResume()", [&] { current->onResume(); });
    dispatchOn(current, SceneContract::EVENT_RESUME);
    m_renderMark = true;
    m_transitioning = false;
}

ScenePtr SceneManager::closeScene(const ScenePtr& scene)
{
    if (m_transitioning) {
        Logger::warn("SceneManager", "closeScene()", "Scene transitioning!");
        return nullptr;
    }
    if (m_scenes.empty())
        return nullptr;
    // A null scene means the current one.
    return closeSceneImpl(scene ? scene : m_current, Table::make());
}

ScenePtr SceneManager::closeScene(Params params)
{
    if (m_transitioning) {
        Logger::warn("SceneManager", "closeScene()", "Scene transitioning!");
        return nullptr;
    }
    if (m_scenes.empty())
        return nullptr;
    if (!params)
        params = Table::make();
    // Stays null for an unknown name, an object that is not a scene or a value of another type;
    // closeSceneImpl then closes nothing.
    ScenePtr closing;
    const Value& given = params->get("closingScene");
    if (given.isString())
        closing = findSceneByName(given.asString());
    else if (given.isObject())
        closing = std::dynamic_pointer_cast<SceneContract>(given.asObject());
    else if (given.isNil())
        closing = m_current;
    return closeSceneImpl(closing, params);
}

// Returns the scene entered, so null can mean either that nothing was closed or that the close
// uncovered no scene.
ScenePtr SceneManager::closeSceneImpl(const ScenePtr& closing, const Params& params)
{
    if (!closing || std::find(m_scenes.begin(), m_scenes.end(), closing) == m_scenes.end())
        return nullptr;
    ScenePtr entered;
    // Only closing the current scene enters another, the one just before it in the list. With A,
    // B, C open and C current, closing C enters B, while closing A enters none and leaves C
    // current.
    if (closing == m_current) {
        auto it = std::find(m_scenes.begin(), m_scenes.end(), closing);
        if (it != m_scenes.begin())
            entered = *(it - 1);
    }
    m_closing = closing;
    guarded("onStop()", [&] { closing->onStop(); });
    dispatchOn(closing, SceneContract::EVENT_STOP);
    m_renderMark = true;

    if (auto transition = makeTransition(params, closing, entered)) {
        m_transitioning = true;
        std::weak_ptr<SceneManager> weak = std::static_pointer_cast<SceneManager>(shared_from_this());
        transition->play([weak, closing, entered] {
            if (auto self = weak.lock())
                self->completeClose(closing, entered);
        });
        return entered;
    }
    closing->setVisible(false);
    if (entered)
        showAtOnce(entered);
    completeClose(closing, entered);
    return entered;
}

// Second half of a close: the scene leaves the list before its destroy hook, and the current scene
// is settled before it is resumed.
void SceneManager::completeClose(const ScenePtr& closing, const ScenePtr& entered)
{
    std::erase(m_scenes, closing);
    guarded("onDestroy()", [&] { closing->onDestroy(); });
    dispatchOn(closing, SceneContract::EVENT_DESTROY);
    guarded("dispose()", [&] { closing->dispose(); });
    m_closing = nullptr;
    // Without an entered scene, the current one is kept unless it was the scene closed. Closing a
    // current scene that stands first in the list therefore leaves none current.
    if (entered)
        m_current = entered;
    else if (m_scenes.empty() || m_current == closing)
        m_current = nullptr;
    if (m_current) {
        // The local copy keeps the scene alive and sends the event to the same scene even if
        // onResume() changes m_current.
        ScenePtr current = m_current;
        guarded("onResume()", [&] { current->onResume(); });
        dispatchOn(current, SceneContract::EVENT_RESUME);
    }
    m_renderMark = true;
    m_transitioning = false;
}

// Accepts a registered name or a TransitionObject under "animation". A null result, whether from
// no entry, an unknown name or a maker that fails, makes the callers switch scenes at once.
std::shared_ptr<SceneTransition> SceneManager::makeTransition(const Params& params, const ScenePtr& from,
                                                             const ScenePtr& to)
{
    const Value& animation = params->get("animation");
    TransitionFn fn;
    if (animation.isString()) {
        auto it = transitions().find(animation.asString());
        if (it == transitions().end()) {
            Logger::warn("SceneManager", "transition", "unknown transition:", animation.asString());
            return nullptr;
        }
        fn = it->second;
    } else if (auto obj = animation.asObjectOf<TransitionObject>()) {
        fn = obj->fn;
    }
    if (!fn)
        return nullptr;
    std::shared_ptr<SceneTransition> t;
    guarded("transition", [&] { t = fn(from, to, params); });
    return t;
}

// Moves a scene within the list and makes the last one current, without lifecycle calls or a
// change of visibility. From A, B, C, bringing A to the front gives B, C, A with A current;
// sending C to the back gives C, A, B with B current.
void SceneManager::reorder(const ScenePtr& scene, bool toFront)
{
    if (m_transitioning || m_scenes.size() < 2 || !scene)
        return;
    auto it = std::find(m_scenes.begin(), m_scenes.end(), scene);
    if (it == m_scenes.end())
        return;
    ScenePtr s = *it;
    m_scenes.erase(it);
    if (toFront) {
        m_scenes.push_back(s);
        m_current = s;
    } else {
        m_scenes.insert(m_scenes.begin(), s);
        m_current = m_scenes.back();
    }
    m_renderMark = true;
}

void SceneManager::orderToFront(const ScenePtr& scene)
{
    reorder(scene, true);
}

void SceneManager::orderToFront(const std::string& name)
{
    if (m_transitioning || m_scenes.size() < 2)
        return;
    // An unknown name gives null, which reorder() ignores.
    reorder(findSceneByName(name), true);
}

void SceneManager::orderToBack(const ScenePtr& scene)
{
    reorder(scene, false);
}

void SceneManager::orderToBack(const std::string& name)
{
    if (m_transitioning || m_scenes.size() < 2)
        return;
    reorder(findSceneByName(name), false);
}

ScenePtr SceneManager::findSceneByName(const std::string& name) const
{
    // With duplicate names, the scene earliest in the list wins.
    for (const ScenePtr& s : m_scenes)
        if (s->name == name)
            return s;
    return nullptr;
}

void SceneManager::globalUpdate()
{
    if (m_globalUpdate) {
        // Runs a copy, so a hook that registers a replacement does not overwrite the callback
        // being executed.
        auto cb = m_globalUpdate;
        guarded("globalUpdate()", cb);
    }
}

void SceneManager::forceUpdateRender()
{
    // Cleared before the rebuild, so a mark set while layers are being collected survives for the
    // next frame.
    m_renderMark = false;
    rebuildRenderTable();
}

// Builds background nodes, then one nested table with the merged scene layers, then front nodes.
// Two background layers, five scene layers and one front layer give four top-level entries, the
// third holding five.
void SceneManager::rebuildRenderTable()
{
    plat::RenderTable table;
    for (const LayerPtr& l : m_background)
        table.push_back({l->renderNode(), nullptr});

    struct Merged {
        double priority;
        LayerPtr layer;
    };
    std::vector<Merged> part;
    for (const ScenePtr& scene : m_scenes) {
        if (!scene->isVisible())
            continue;
        for (const LayerPtr& layer : scene->getRenderTable()) {
            if (!layer)
                continue;
            double p = layer->getPriority().value_or(NO_PRIORITY);
            // Inserts before the first lower priority, which keeps the list descending and equal
            // priorities in scene order. Layers of 10, none and 10 end as none (20000), first 10,
            // second 10.
            auto pos = std::find_if(part.begin(), part.end(), [&](const Merged& m) { return m.priority < p; });
            part.insert(pos, {p, layer});
        }
    }
    auto nested = std::make_shared<plat::RenderTable>();
    nested->reserve(part.size());
    for (const Merged& m : part)
        nested->push_back({m.layer->renderNode(), nullptr});
    table.push_back({nullptr, nested});

    for (const LayerPtr& l : m_front)
        table.push_back({l->renderNode(), nullptr});
    plat::renderManager::setRenderTable(std::move(table));
}

namespace {
// Refuses null and a layer already listed; in that case the flush request is not applied either.
bool addLayer(std::vector<LayerPtr>& list, const LayerPtr& layer, bool flush)
{
    if (!layer || std::find(list.begin(), list.end(), layer) != list.end())
        return false;
    list.push_back(layer);
    if (flush)
        layer->setFlushAfterDraw(true);
    return true;
}

// Gives the 1-based position the layer had, or 0 if it was not listed: removing B from A, B, C
// returns 2.
std::size_t removeLayer(std::vector<LayerPtr>& list, const LayerPtr& layer)
{
    auto it = std::find(list.begin(), list.end(), layer);
    if (it == list.end())
        return 0;
    // Worked out before erase(), which invalidates the iterator.
    std::size_t pos = static_cast<std::size_t>(it - list.begin()) + 1;
    list.erase(it);
    return pos;
}

// Positions count from 1 as in removeLayer(); 0 or one past the size gives null.
LayerPtr layerAt(const std::vector<LayerPtr>& list, std::size_t position)
{
    return position >= 1 && position <= list.size() ? list[position - 1] : nullptr;
}
} // namespace

bool SceneManager::addBackgroundLayer(const LayerPtr& layer, bool flush)
{
    bool added = addLayer(m_background, layer, flush);
    m_renderMark = true;
    return added;
}

std::size_t SceneManager::removeBackgroundLayer(const LayerPtr& layer)
{
    m_renderMark = true;
    return removeLayer(m_background, layer);
}

LayerPtr SceneManager::getBackgroundLayerAt(std::size_t position) const
{
    return layerAt(m_background, position);
}

bool SceneManager::addFrontLayer(const LayerPtr& layer, bool flush)
{
    bool added = addLayer(m_front, layer, flush);
    m_renderMark = true;
    return added;
}

std::size_t SceneManager::removeFrontLayer(const LayerPtr& layer)
{
    m_renderMark = true;
    return removeLayer(m_front, layer);
}

LayerPtr SceneManager::getFrontLayerAt(std::size_t position) const
{
    return layerAt(m_front, position);
}

void SceneManager::setSceneFactory(std::shared_ptr<SceneFactory> factory)
{
    // A null factory is refused and the one set earlier stays.
    if (!factory) {
        Logger::error("SceneManager", "setSceneFactory()", "sceneFactory is nil!");
        return;
    }
    m_factory = std::move(factory);
}

// Registering a name again replaces its function.
void SceneManager::registerTransition(const std::string& name, TransitionFn fn)
{
    transitions()[name] = std::move(fn);
}

void SceneManager::clearTransitions()
{
    transitions().clear();
}

// Wraps a function for direct use as "animation"; it needs no name and is unaffected by
// clearTransitions().
Value SceneManager::transitionValue(TransitionFn fn)
{
    return Value(std::make_shared<TransitionObject>(std::move(fn)));
}

// The time is set first, so the hooks and the scene work with the same CURRENT_TIME. The table is
// rebuilt before the scene's own step, so a mark set in onEnterFrame() takes effect a frame later.
void SceneManager::frameStep()
{
    const Profiler::Scope profiled("SceneManager.frameStep");
    CURRENT_TIME = plat::Clock::elapsed();
    if (m_updateSockets)
        guarded("updateSockets()", m_updateSockets);
    if (m_updateResources)
        guarded("ResourceManager.update()", m_updateResources);
    globalUpdate();
    if (m_renderMark) {
        m_renderMark = false;
        rebuildRenderTable();
    }
    ScenePtr scene = m_current;
    // During a transition the updaters and the render table still run, but neither scene gets its
    // frame hook.
    if (!scene || m_transitioning)
        return;
    // Chosen once per frame: when onLoading() ends the loading, this frame still sends the loading
    // event and onEnterFrame() starts on the next one.
    if (scene->isLoading) {
        guarded("onLoading()", [&] { scene->onLoading(); });
        dispatchOn(scene, SceneContract::EVENT_LOADING);
    } else {
        guarded("onEnterFrame()", [&] { scene->onEnterFrame(); });
        dispatchOn(scene, SceneContract::EVENT_ENTER_FRAME);
    }
}

// Listeners on the scene's dispatcher come first, then the scene's own hook. Input is dropped
// while there is no current scene or a transition runs.
void SceneManager::routeInput(Event& e)
{
    ScenePtr scene = m_current;
    if (!scene || m_transitioning)
        return;
    auto target = e.target;
    scene->sceneDispatcher().dispatchEvent(e);
    // Dispatching may retarget the event, so the original target is put back for the hook.
    e.target = target;
    // A listener that stops the event keeps it from the scene's hook.
    if (e.stoped)
        return;
    const std::string& t = e.type;
    guarded("input hook", [&] {
        if (t == Event::TOUCH_DOWN)
            scene->onTouchDown(e);
        else if (t == Event::TOUCH_UP)
            scene->onTouchUp(e);
        else if (t == Event::TOUCH_MOVE)
            scene->onTouchMove(e);
        else if (t == Event::TOUCH_CANCEL)
            scene->onTouchCancel(e);
        else if (t == Event::KEY_DOWN)
            scene->onKeyDown(e);
        else if (t == Event::KEY_UP)
            scene->onKeyUp(e);
        else if (t == Event::ACCELEROMETER_CHANGE)
            scene->onAccelerometerChanged(e);
    });
}

// Looks up the maker by class name, with "Scene" as the default, which must itself have been
// registered. A maker may return null, and that is passed on.
ScenePtr SceneFactory::createScene(const std::string& name, const Params& params)
{
    if (name.empty()) {
        Logger::error("SceneFactory", "createScene()", "name is nil!");
        return nullptr;
    }
    std::string cls = params ? params->string("sceneClass", "Scene") : "Scene";
    auto it = sceneClasses().find(cls);
    if (it == sceneClasses().end()) {
        Logger::error("SceneFactory", "createScene()", "unknown scene class:", cls);
        return nullptr;
    }
    ScenePtr scene = it->second();
    if (scene)
        scene->name = name;
    return scene;
}

// A later maker under the same name replaces the earlier one; scenes already made are not
// affected.
void SceneFactory::registerSceneClass(const std::string& name, std::function<ScenePtr()> maker)
{
    sceneClasses()[name] = std::move(maker);
}

} // namespace norva

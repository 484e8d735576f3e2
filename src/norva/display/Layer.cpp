/*
 * Joins a platform layer node with its viewport, camera, scene and touch processor. The node has
 * to exist before init() sets the viewport, and the viewport before any size or offset is stored.
 * setScene() moves the layer between scenes, while noteScene() records the result and gives the
 * touch processor its new event source. Display objects enter and leave through their own
 * setLayer(), so that their record of the layer agrees with the node's contents; plain props go
 * straight to the node.
 */
#include "norva/display/Layer.h"

#include "norva/core/Application.h"
#include "norva/display/Scene.h"
#include "norva/display/TouchProcessor.h"
#include "norva/globals/Globals.h"
#include "norva/manager/SceneManager.h"
#include "norva/util/Logger.h"

namespace norva {

const PropertyTable& Layer::properties()
{
    static const PropertyTable table = [] {
        PropertyTable t(&DisplayObject::properties());
        Resizable::addProperties(t);
        t.on<Layer>("setScene", [](Layer& l, const SetterArgs& a) { l.setScene(a.object<Scene>(0)); })
            .on<Layer>("setScreenSize",
                       [](Layer& l, const SetterArgs& a) { l.setScreenSize(a.optNumber(0), a.optNumber(1)); })
            .on<Layer>("setScreenWidth",
                       [](Layer& l, const SetterArgs& a) { l.setScreenWidth(a.optNumber(0)); })
            .on<Layer>("setScreenHeight",
                       [](Layer& l, const SetterArgs& a) { l.setScreenHeight(a.optNumber(0)); })
            .on<Layer>("setViewSize",
                       [](Layer& l, const SetterArgs& a) { l.setViewSize(a.optNumber(0), a.optNumber(1)); })
            .on<Layer>("setViewWidth", [](Layer& l, const SetterArgs& a) { l.setViewWidth(a.optNumber(0)); })
            .on<Layer>("setViewHeight",
                       [](Layer& l, const SetterArgs& a) { l.setViewHeight(a.optNumber(0)); })
            .on<Layer>("setOffset",
                       [](Layer& l, const SetterArgs& a) { l.setOffset(a.number(0, -1), a.number(1, 1)); })
            .on<Layer>("setProps", [](Layer& l, const SetterArgs& a) {
                l.setProps(std::vector<Value>(a.args().begin(), a.args().end()));
            });
        return t;
    }();
    return table;
}

std::shared_ptr<plat::Node> Layer::createNode()
{
    m_platLayer = std::make_shared<LayerNode>();
    // shared_from_this() needs a shared pointer that already holds the layer, so this cannot run
    // from a constructor.
    m_platLayer->owner = std::static_pointer_cast<DisplayObject>(shared_from_this());
    return m_platLayer;
}

void Layer::init(const Params& params)
{
    // The params wait until the viewport exists, because the size and offset setters write to it.
    DisplayObject::init(nullptr);
    // The base version clears the flag without the processor handling of the override. It precedes
    // copyParams(), so a touch setting in the params wins, as do sizes over the application's
    // defaults.
    DisplayObject::setTouchEnabled(false);
    m_viewport = plat::Viewport::create();
    m_platLayer->setViewport(m_viewport);
    const Application& app = Application::get();
    setScreenSize(app.screenWidth, app.screenHeight);
    setViewSize(app.viewWidth, app.viewHeight);
    setOffset(-1, 1);
    copyParams(params);
    // Follows the params, so a location given there is replaced.
    setLoc(OFFSET_X, OFFSET_Y);
}

// A layer counts as its own layer, which lets callers treat it like any other display object. The
// const cast is needed because a const method gets a pointer to const.
std::shared_ptr<Layer> Layer::getLayer() const
{
    return std::static_pointer_cast<Layer>(std::const_pointer_cast<plat::Object>(shared_from_this()));
}

void Layer::setPriority(std::optional<double> priority)
{
    m_priority = priority;
    auto scene = getScene();
    // Without a scene the priority is only stored; noteScene() passes it to the touch processor
    // once a scene is set.
    if (!scene)
        return;
    SceneManager::get().updateRender();
    if (m_touchProcessor)
        m_touchProcessor->setEventSource(scene, m_priority);
}

bool Layer::setFlushAfterDraw(bool flush)
{
    m_platLayer->setFlushAfterDraw(flush);
    return true;
}

void Layer::setSize(std::optional<double> width, std::optional<double> height)
{
    setScreenSize(width, height);
    setViewSize(width, height);
}

void Layer::setScreenSize(std::optional<double> w, std::optional<double> h)
{
    m_screenWidth = w;
    m_screenHeight = h;
    // A size with one side missing is stored, but the viewport keeps its last full size until both
    // are known.
    if (w && h)
        m_viewport->setSize(*w, *h);
}

void Layer::setViewSize(std::optional<double> w, std::optional<double> h)
{
    m_viewWidth = w;
    m_viewHeight = h;
    // The negative height flips the y axis to suit display objects, whose origin is the top-left
    // corner: 320 by 480 becomes the scale 320, -480.
    if (w && h)
        m_viewport->setScale(*w, -*h);
}

void Layer::setOffset(double x, double y)
{
    m_offsetX = x;
    m_offsetY = y;
    m_viewport->setOffset(x, y);
}

double Layer::getViewScale() const
{
    // Only the widths count: a screen of 640 over a view of 320 gives 2. An unset width or a view
    // width of 0 gives 1 and avoids the division.
    if (!m_screenWidth || !m_viewWidth || *m_viewWidth == 0)
        return 1;
    return *m_screenWidth / *m_viewWidth;
}

void Layer::setScene(const std::shared_ptr<Scene>& scene)
{
    auto old = getScene();
    if (old == scene)
        return;
    auto self = std::static_pointer_cast<Layer>(shared_from_this());
    if (old)
        old->removeChild(self);
    if (scene)
        scene->addChild(self);
    // Returns at once if the scene's own add or remove has already reported the change.
    noteScene(scene);
}

void Layer::noteScene(const std::shared_ptr<Scene>& scene)
{
    // Null counts as unchanged only when the stored weak pointer is dead too; otherwise the stale
    // link is cleared and the touch processor told.
    if (getScene() == scene && (scene || m_scene.expired()))
        return;
    m_scene = scene;
    if (m_touchProcessor)
        m_touchProcessor->setEventSource(scene, m_priority);
}

void Layer::removeAllProps()
{
    auto self = std::static_pointer_cast<Layer>(shared_from_this());
    // A copy, because the removals below change the node's own list.
    auto props = m_platLayer->props();
    for (const auto& p : props) {
        auto owner = displayObjectOf(p.get());
        // An owner that names this layer leaves through setLayer(), which also updates the owner.
        // A prop without an owner, or whose owner names another layer, is taken off the node
        // alone, leaving the owner's state as it is.
        if (owner && owner->getLayer() == self)
            owner->setLayer(nullptr);
        else
            m_platLayer->removeProp(p.get());
    }
    m_platLayer->clear();
}

// Replaces the whole content. Nil entries are passed over silently, other values that are no prop
// are logged, and the rest are still inserted.
void Layer::setProps(const std::vector<Value>& props)
{
    removeAllProps();
    auto self = std::static_pointer_cast<Layer>(shared_from_this());
    for (const Value& v : props) {
        if (auto d = v.asObjectOf<DisplayObject>())
            d->setLayer(self);
        else if (auto p = v.asObjectOf<plat::Prop>())
            m_platLayer->insertProp(p);
        else if (!v.isNil())
            Logger::warn("Layer:setProps, not a prop:", v);
    }
}

void Layer::setTouchEnabled(bool enabled)
{
    if (enabled == isTouchEnabled())
        return;
    DisplayObject::setTouchEnabled(enabled);
    // The processor is made the first time touch is enabled and kept from then on; later calls
    // only switch it on or off.
    if (enabled && !m_touchProcessor) {
        m_touchProcessor = TouchProcessor::create(std::static_pointer_cast<Layer>(shared_from_this()));
        m_touchProcessor->setEventSource(getScene(), m_priority);
    } else if (m_touchProcessor) {
        m_touchProcessor->setEnabled(enabled);
    }
}

// Disposes the processor held so far; null leaves the layer without one. The new one is not given
// the scene or priority here.
void Layer::setTouchProcessor(std::shared_ptr<TouchProcessor> processor)
{
    if (m_touchProcessor)
        m_touchProcessor->dispose();
    m_touchProcessor = std::move(processor);
}

std::shared_ptr<plat::Camera> Layer::createCamera(bool ortho, double nearPlane, double farPlane)
{
    // The platform's cameras are orthographic; the planes do not change a 2D view.
    (void)ortho, (void)nearPlane, (void)farPlane;
    m_camera = plat::Camera::create();
    m_platLayer->setCamera(m_camera);
    return m_camera;
}

void Layer::setCamera(const std::shared_ptr<plat::Camera>& camera)
{
    m_camera = camera;
    m_platLayer->setCamera(camera);
}

void Layer::setSortMode(plat::SortMode mode, std::array<double, 4> weights)
{
    m_platLayer->setSortMode(mode, weights);
}

std::pair<double, double> Layer::wndToWorld(double x, double y) const
{
    double wx = 0, wy = 0;
    m_platLayer->wndToWorld(x, y, wx, wy);
    return {wx, wy};
}

std::pair<double, double> Layer::worldToWnd(double x, double y) const
{
    double wx = 0, wy = 0;
    m_platLayer->worldToWnd(x, y, wx, wy);
    return {wx, wy};
}

void Layer::dispose()
{
    if (isDisposed())
        return;
    // Holds the layer until the end, since leaving the scene may drop its last other owner.
    auto self = std::static_pointer_cast<Layer>(shared_from_this());
    // Done while the touch processor still exists, so it loses its event source before being
    // disposed. The props must leave before the base disposal; they are detached, not disposed.
    setScene(nullptr);
    removeAllProps();
    if (m_touchProcessor) {
        m_touchProcessor->dispose();
        m_touchProcessor.reset();
    }
    DisplayObject::dispose();
}

} // namespace norva

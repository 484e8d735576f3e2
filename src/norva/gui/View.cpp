/*
 * Ties a widget tree to a render layer of its own, and through that layer to a scene. The layer is
 * made before the params are handed to the base class, because joining a scene does nothing
 * without it. From then on a layout pass renumbers the subtree's draw priorities, and the scene's
 * destroy event leads to the view's own disposal. Disposal keeps a fixed order: leave the scene,
 * dispose the layer, announce the end, then the base disposal.
 */
#include "norva/gui/View.h"

#include "norva/display/Layer.h"
#include "norva/display/Scene.h"

namespace norva {

const PropertyTable& View::properties()
{
    static const PropertyTable table = [] {
        PropertyTable t(&Component::properties());
        t.on<View>("setScene", [](View& v, const SetterArgs& a) { v.setScene(a.object<Scene>(0)); })
            .on<View>("setLayerPriority",
                      [](View& v, const SetterArgs& a) { v.setLayerPriority(a.optNumber(0)); })
            .on<View>("setLayerTouchEnabled",
                      [](View& v, const SetterArgs& a) { v.setLayerTouchEnabled(a.flag(0)); })
            .on<View>("setPriorityUpdateEnabled",
                      [](View& v, const SetterArgs& a) { v.setPriorityUpdateEnabled(a.flag(0)); });
        return t;
    }();
    return table;
}

void View::initInternal()
{
    Component::initInternal();
    m_priorityUpdateEnabled = true;
}

void View::initComponent(const Params& params)
{
    if (!isInitialized())
        initLayer();
    Component::initComponent(params);
}

void View::initLayer()
{
    m_viewLayer = Layer::create();
    m_viewLayer->setFlushAfterDraw(true);
    m_viewLayer->setSortMode(plat::SortMode::PriorityAscending);
    m_viewLayer->setTouchEnabled(true);
    setLayer(m_viewLayer);
    auto [w, h] = m_viewLayer->getViewSize();
    setSize(w.value_or(0), h.value_or(0));
    // Catches up on a priority that was set while there was no layer; a stored 0 counts as set.
    if (m_layerPriority)
        m_viewLayer->setPriority(m_layerPriority);
}

std::shared_ptr<Scene> View::getScene() const
{
    return m_viewLayer ? m_viewLayer->getScene() : nullptr;
}

void View::setScene(const std::shared_ptr<Scene>& scene)
{
    if (!m_viewLayer || scene == m_viewLayer->getScene())
        return;
    // Built the same way on each call, from this object and the same method, so that it matches
    // the earlier registration when the old scene's listener is removed.
    const EventCallback destroyed =
        EventCallback::member(std::static_pointer_cast<View>(shared_from_this()), &View::sceneDestroyHandler);
    if (auto old = m_listenedScene.lock())
        old->removeEventListener(Scene::EVENT_DESTROY, destroyed);
    m_listenedScene.reset();
    m_viewLayer->setScene(scene);
    if (scene) {
        scene->addEventListener(Scene::EVENT_DESTROY, destroyed);
        m_listenedScene = scene;
    }
}

void View::updateLayout()
{
    Component::updateLayout();
    if (m_priorityUpdateEnabled)
        renumber();
}

void View::renumber()
{
    // With two children, the first holding one child of its own, the view gets 1, the first child
    // 2, its child 3 and the second child 4. Pushing the children in reverse makes the first one
    // pop first.
    double next = 1;
    // Depth first, each object before its children, the children in their order.
    std::vector<DisplayObject*> stack{this};
    while (!stack.empty()) {
        DisplayObject* o = stack.back();
        stack.pop_back();
        o->setPriority(next++);
        if (const auto* kids = o->childList())
            for (auto it = kids->rbegin(); it != kids->rend(); ++it)
                stack.push_back(it->get());
    }
}

void View::sceneDestroyHandler(Event&)
{
    dispose();
}

void View::setVisible(bool visible)
{
    Component::setVisible(visible);
    setTouchEnabled(visible);
}

void View::setTouchEnabled(bool enabled)
{
    Component::setTouchEnabled(enabled);
    if (m_viewLayer)
        m_viewLayer->setTouchEnabled(enabled);
}

void View::setLayerPriority(std::optional<double> priority)
{
    m_layerPriority = priority;
    if (m_viewLayer)
        m_viewLayer->setPriority(priority);
}

void View::setLayerTouchEnabled(bool enabled)
{
    if (m_viewLayer)
        m_viewLayer->setTouchEnabled(enabled);
}

void View::dispose()
{
    if (isDisposed())
        return;
    // Leaving the scene or running a listener may drop the last outside reference, so this one
    // holds the object until the end.
    auto keep = shared_from_this();
    setScene(nullptr);
    if (m_viewLayer)
        m_viewLayer->dispose();
    if (!m_destroyAnnounced) {
        // Set before the dispatch, so a listener that calls dispose again can't cause a second
        // announcement.
        m_destroyAnnounced = true;
        dispatchEvent(std::string_view(EVENT_DESTROY));
    }
    Component::dispose();
}

} // namespace norva

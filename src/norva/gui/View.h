#pragma once

#include "norva/gui/Component.h"

#include <memory>
#include <optional>

namespace norva {

class Layer;
class Scene;

// The top-level widget that owns a render layer of its own and joins a scene through it; every
// window is one. It is not drawn itself: its children go into its layer. Whenever it is laid
// out it renumbers the draw priorities of its whole subtree, depth first from 1 (itself, then
// each child's subtree in child order), so later children are drawn in front. It disposes
// itself when its scene is destroyed.
class View : public Component {
public:
    static constexpr const char* EVENT_DESTROY = "onDestroy";

    std::string className() const override { return "View"; }
    static std::shared_ptr<View> create(const Params& params = nullptr) { return make<View>(params); }

    static const PropertyTable& properties();
    const PropertyTable& propertyTable() const override { return properties(); }

    // Makes and configures the view's layer (see the class notes); the stored layer priority,
    // if any, is applied to it.
    virtual void initLayer();
    // Joins a scene through the layer, and listens for the scene's "destroy".
    void setScene(const std::shared_ptr<Scene>& scene);
    std::shared_ptr<Scene> getScene() const;
    const std::shared_ptr<Layer>& getViewLayer() const { return m_viewLayer; }

    // The base layout, then the priority renumbering (unless switched off).
    void updateLayout() override;
    void setPriorityUpdateEnabled(bool on) { m_priorityUpdateEnabled = on; }
    bool isPriorityUpdateEnabled() const { return m_priorityUpdateEnabled; }
    void sceneDestroyHandler(Event& e);

    // Visibility and touch follow the flag together: a hidden view's layer takes no touches.
    void setVisible(bool visible) override;
    // The view's touch flag and its layer's touch processing.
    void setTouchEnabled(bool enabled) override;
    void show() override { setVisible(true); }
    void hide() override { setVisible(false); }
    // Stored, and given to the layer when it has one (or when it is made).
    void setLayerPriority(std::optional<double> priority);
    std::optional<double> getLayerPriority() const { return m_layerPriority; }
    // The layer's touch processing only.
    void setLayerTouchEnabled(bool enabled);
    bool isView() const override { return true; }

    // Leaves its scene, disposes its layer, announces "onDestroy" once, then the widget's
    // disposal.
    void dispose() override;

protected:
    void initInternal() override;
    void initComponent(const Params& params) override;

private:
    void renumber();

    std::shared_ptr<Layer> m_viewLayer;
    std::weak_ptr<Scene> m_listenedScene;
    std::optional<double> m_layerPriority;
    bool m_priorityUpdateEnabled = true;
    bool m_destroyAnnounced = false;
};

} // namespace norva

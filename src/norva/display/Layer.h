#pragma once

#include "norva/display/DisplayObject.h"
#include "norva/display/Resizable.h"
#include "norva/manager/SceneContract.h"
#include "platform/Layer.h"

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace norva {

class Scene;
class TouchProcessor;

// The render layer a display layer is made of; it knows its display layer.
class LayerNode : public plat::Layer {
public:
    std::string className() const override { return "LayerNode"; }
    std::weak_ptr<DisplayObject> owner;
};

// A render layer with its own partition and viewport, mapping the 960 × 640 view onto the window
// so that everything in it uses view points (origin top left, y down). It joins a scene as one of
// its children: the scene's node is its parent in the scene graph, so the scene's transform and
// colour reach everything it draws. A touch-enabled layer routes the scene's touches to the
// objects in it through its touch processor, registered on the scene at the layer's priority.
// A layer without a priority counts as 20000; a smaller number is drawn later, in front.
class Layer : public DisplayObject, public Resizable, public LayerContract {
public:
    static constexpr double NO_PRIORITY = 20000;

    std::string className() const override { return "Layer"; }
    static std::shared_ptr<Layer> create(const Params& params = nullptr) { return make<Layer>(params); }

    static const PropertyTable& properties();
    const PropertyTable& propertyTable() const override { return properties(); }

    LayerNode& platLayer() const { return *m_platLayer; }
    std::shared_ptr<LayerNode> platLayerPtr() const { return m_platLayer; }

    // Sets the draw priority; in a scene, the render order is rebuilt and the touch processor
    // re-registered at the new priority.
    void setPriority(std::optional<double> priority) override;
    std::optional<double> getPriority() const override { return m_priority; }
    std::shared_ptr<plat::Object> renderNode() override { return m_platLayer; }
    bool setFlushAfterDraw(bool flush) override;

    // Screen size and view size both: one view point per pixel.
    void setSize(std::optional<double> width, std::optional<double> height) override;
    std::optional<double> getScreenWidth() const { return m_screenWidth; }
    std::optional<double> getScreenHeight() const { return m_screenHeight; }
    std::pair<std::optional<double>, std::optional<double>> getScreenSize() const
    {
        return {m_screenWidth, m_screenHeight};
    }
    void setScreenWidth(std::optional<double> w) { setScreenSize(w, m_screenHeight); }
    void setScreenHeight(std::optional<double> h) { setScreenSize(m_screenWidth, h); }
    // Stores both; when both are present the viewport covers (w, h) pixels.
    void setScreenSize(std::optional<double> w, std::optional<double> h);
    std::optional<double> getViewWidth() const { return m_viewWidth; }
    std::optional<double> getViewHeight() const { return m_viewHeight; }
    std::pair<std::optional<double>, std::optional<double>> getViewSize() const
    {
        return {m_viewWidth, m_viewHeight};
    }
    void setViewWidth(std::optional<double> w) { setViewSize(w, m_viewHeight); }
    void setViewHeight(std::optional<double> h) { setViewSize(m_viewWidth, h); }
    // Stores both; when both are present the viewport scale is (w, −h), so y grows downwards.
    void setViewSize(std::optional<double> w, std::optional<double> h);
    // (−1, 1) puts the view's origin at the window's top-left corner.
    void setOffset(double x, double y);
    std::array<double, 2> getOffset() const { return {m_offsetX, m_offsetY}; }
    double getViewScale() const;

    std::shared_ptr<Layer> getLayer() const override;
    // Leaves the old scene's children and joins the new scene's.
    void setScene(const std::shared_ptr<Scene>& scene);
    std::shared_ptr<Scene> getScene() const { return m_scene.lock(); }

    // Empties the layer, then puts each in: a display object through its own setLayer, a plain
    // platform prop directly.
    void setProps(const std::vector<Value>& props);

    // Makes the touch processor the first time touch is enabled; afterwards switches it.
    void setTouchEnabled(bool enabled) override;
    // Disposes the current processor and uses the given one as it comes.
    void setTouchProcessor(std::shared_ptr<TouchProcessor> processor);
    const std::shared_ptr<TouchProcessor>& getTouchProcessor() const { return m_touchProcessor; }

    std::shared_ptr<plat::Camera> createCamera(bool ortho = true, double nearPlane = 1, double farPlane = -1);
    const std::shared_ptr<plat::Camera>& getCamera() const { return m_camera; }
    // Attaches a camera made elsewhere (several layers may share one); none detaches it.
    void setCamera(const std::shared_ptr<plat::Camera>& camera);
    void setSortMode(plat::SortMode mode, std::array<double, 4> weights = {0, 1, 0, 0});

    // Window pixels to the layer's world at depth 0, and back.
    std::pair<double, double> wndToWorld(double x, double y) const;
    std::pair<double, double> worldToWnd(double x, double y) const;

    // Leaves its scene, removes all props and disposes the touch processor.
    void dispose() override;

protected:
    std::shared_ptr<plat::Node> createNode() override;
    void init(const Params& params) override;
    DisplayObject& resizableObject() override { return *this; }

private:
    friend class Scene;
    // The scene's side of joining or leaving it.
    void noteScene(const std::shared_ptr<Scene>& scene);
    void removeAllProps();

    std::shared_ptr<LayerNode> m_platLayer;
    std::shared_ptr<plat::Viewport> m_viewport;
    std::shared_ptr<plat::Camera> m_camera;
    std::shared_ptr<TouchProcessor> m_touchProcessor;
    std::weak_ptr<Scene> m_scene;
    std::optional<double> m_priority;
    std::optional<double> m_screenWidth;
    std::optional<double> m_screenHeight;
    std::optional<double> m_viewWidth;
    std::optional<double> m_viewHeight;
    double m_offsetX = -1;
    double m_offsetY = 1;
};

using LayerObjectPtr = std::shared_ptr<Layer>;

} // namespace norva

#pragma once

#include "platform/Affine.h"
#include "platform/Node.h"
#include "platform/Prop.h"

#include <array>
#include <memory>
#include <vector>

namespace plat {

// Where a layer's world lands in the window: a pixel rectangle, and the world units it spans
// with their direction. The mapping is ndc = offset + world × 2 / scale per axis, and window
// pixels are x = (ndc.x + 1) / 2 × width, y = (1 − ndc.y) / 2 × height (y down). A view of
// 960 × 640 points with the origin at the top left and y down is scale (960, −640), offset (−1, 1).
class Viewport : public Object {
public:
    static std::shared_ptr<Viewport> create() { return std::make_shared<Viewport>(); }
    std::string className() const override { return "Viewport"; }
    void setSize(double width, double height) { setRect(0, 0, width, height); }
    void setRect(double x0, double y0, double x1, double y1) { m_rect = {x0, y0, x1, y1}; }
    void setScale(double sx, double sy) { m_scale = {sx, sy}; }
    void setOffset(double ox, double oy) { m_offset = {ox, oy}; }
    std::array<double, 4> getRect() const { return m_rect; }
    std::array<double, 2> getScale() const { return m_scale; }
    // World to window pixels.
    Affine worldToWindow() const;

private:
    std::array<double, 4> m_rect{0, 0, 0, 0};
    std::array<double, 2> m_scale{1, 1};
    std::array<double, 2> m_offset{0, 0};
};

// An orthographic camera: the layer is seen through the inverse of its transform.
class Camera : public Node {
public:
    static std::shared_ptr<Camera> create() { return std::make_shared<Camera>(); }
    std::string className() const override { return "Camera"; }
};

// How a layer orders its props for drawing; ties always go by insertion order. Touch queries
// ignore it (highest priority first, newest first).
enum class SortMode : std::uint8_t {
    None,               // insertion order
    PriorityAscending,  // the default
    PriorityDescending,
    Vector,             // ascending weight·(x, y, z, priority)
};

// A render layer: a node (its transform and colour apply to everything it draws) with its own
// partition of props, a viewport and an optional camera.
class Layer : public Node {
public:
    static std::shared_ptr<Layer> create() { return std::make_shared<Layer>(); }
    ~Layer() override;
    std::string className() const override { return "Layer"; }

    void setViewport(std::shared_ptr<Viewport> v) { m_viewport = std::move(v); }
    const std::shared_ptr<Viewport>& getViewport() const { return m_viewport; }
    void setCamera(std::shared_ptr<Camera> c) { m_camera = std::move(c); }
    const std::shared_ptr<Camera>& getCamera() const { return m_camera; }

    // A prop joins one layer at a time: inserting it here takes it out of any other.
    void insertProp(const std::shared_ptr<Prop>& prop);
    void removeProp(Prop* prop);
    void clear();
    std::size_t propCount() const { return m_props.size(); }
    const std::vector<std::shared_ptr<Prop>>& props() const { return m_props; }

    void setSortMode(SortMode mode, std::array<double, 4> weights = {0, 1, 0, 0});
    SortMode sortMode() const { return m_sortMode; }
    // The props in drawing order (kept between frames).
    const std::vector<Prop*>& drawOrder() const;
    void markSortDirty() { m_sortDirty = true; }

    // Props whose bounds hold a point of the layer's world, highest priority first and the
    // newest first among equals.
    std::vector<std::shared_ptr<Prop>> propListForPoint(double x, double y, double z = 0, double pad = 0) const;

    // World (what the props' transforms give) to window pixels, through the layer's own
    // transform, the camera and the viewport.
    Affine worldToWindow() const;
    bool wndToWorld(double wx, double wy, double& x, double& y) const;
    void worldToWnd(double x, double y, double& wx, double& wy) const;

    void setFlushAfterDraw(bool on) { m_flush = on; }
    bool flushAfterDraw() const { return m_flush; }

private:
    friend class Prop;
    void detach(Prop* prop);

    std::vector<std::shared_ptr<Prop>> m_props;
    mutable std::vector<Prop*> m_order;
    mutable bool m_sortDirty = true;
    SortMode m_sortMode = SortMode::PriorityAscending;
    std::array<double, 4> m_weights{0, 1, 0, 0};
    std::shared_ptr<Viewport> m_viewport;
    std::shared_ptr<Camera> m_camera;
    std::uint64_t m_nextSeq = 1;
    bool m_flush = false;
};

} // namespace plat

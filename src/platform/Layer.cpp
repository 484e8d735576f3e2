/*
 * Keeps a layer's props, orders them for drawing and for point queries, and maps between the
 * layer's world and window pixels. The layer shares ownership of its props, while each prop points
 * back to its layer with a plain pointer that every insertion, removal and clearing must keep in
 * step. Changes to the list only mark the order dirty; drawOrder rebuilds it when next asked.
 */
#include "platform/Layer.h"

#include <algorithm>

namespace plat {

Affine Viewport::worldToWindow() const
{
    // ndc = offset + world × 2 / scale; px = (ndc.x + 1) / 2 × w; py = (1 − ndc.y) / 2 × h.
    double w = m_rect[2] - m_rect[0], h = m_rect[3] - m_rect[1];
    // A zero scale flattens the axis instead of dividing by zero.
    double sx = m_scale[0] != 0 ? 2.0 / m_scale[0] : 0;
    double sy = m_scale[1] != 0 ? 2.0 / m_scale[1] : 0;
    Affine a;
    a.a = sx * w / 2;
    a.b = 0;
    a.c = 0;
    a.d = -sy * h / 2;
    // With scale (960, −640), offset (−1, 1) and a rectangle of 1920 × 1280 at the origin, a and d
    // are 2 and both shifts are 0, so point (10, 10) lands on pixel (20, 20).
    a.tx = m_rect[0] + (m_offset[0] + 1) * w / 2;
    a.ty = m_rect[1] + (1 - m_offset[1]) * h / 2;
    return a;
}

Layer::~Layer()
{
    // Props may outlive the layer through other owners and must not keep pointing at it.
    for (auto& p : m_props)
        p->m_layer = nullptr;
}

void Layer::insertProp(const std::shared_ptr<Prop>& prop)
{
    if (!prop || prop->m_layer == this)
        return;
    // This must come before m_layer changes, as removeProp ignores a prop that belongs elsewhere.
    if (prop->m_layer)
        prop->m_layer->removeProp(prop.get());
    prop->m_layer = this;
    prop->m_seq = m_nextSeq++;
    m_props.push_back(prop);
    m_sortDirty = true;
}

void Layer::removeProp(Prop* prop)
{
    if (!prop || prop->m_layer != this)
        return;
    auto it = std::find_if(m_props.begin(), m_props.end(), [&](const auto& p) { return p.get() == prop; });
    if (it == m_props.end())
        return;
    // Held until it is out of the list: this may be the last reference.
    std::shared_ptr<Prop> keep = *it;
    prop->m_layer = nullptr;
    *it = std::move(m_props.back());
    // The last prop has filled the gap, so m_props is not in insertion order; sorting relies on
    // the sequence number instead.
    m_props.pop_back();
    m_sortDirty = true;
}

void Layer::clear()
{
    // The references are released on return, when the layer is already empty.
    auto props = std::move(m_props);
    m_props.clear();
    for (auto& p : props)
        p->m_layer = nullptr;
    m_order.clear();
    m_sortDirty = true;
}

void Layer::setSortMode(SortMode mode, std::array<double, 4> weights)
{
    m_sortMode = mode;
    m_weights = weights;
    m_sortDirty = true;
}

const std::vector<Prop*>& Layer::drawOrder() const
{
    // Positions change every frame, so a vector sort is redone every time.
    if (!m_sortDirty && m_sortMode != SortMode::Vector)
        return m_order;
    m_order.clear();
    for (const auto& p : m_props)
        m_order.push_back(p.get());
    // Sequence numbers are unique within the layer, so ties have one fixed result although
    // std::sort is not stable.
    auto seqLess = [](const Prop* a, const Prop* b) { return a->insertionOrder() < b->insertionOrder(); };
    switch (m_sortMode) {
    case SortMode::None:
        std::sort(m_order.begin(), m_order.end(), seqLess);
        break;
    case SortMode::PriorityAscending:
    case SortMode::PriorityDescending: {
        bool asc = m_sortMode == SortMode::PriorityAscending;
        std::sort(m_order.begin(), m_order.end(), [&](const Prop* a, const Prop* b) {
            // A prop without a priority ranks as 0.
            int pa = a->getPriority().value_or(0), pb = b->getPriority().value_or(0);
            if (pa != pb)
                return asc ? pa < pb : pa > pb;
            return seqLess(a, b);
        });
        break;
    }
    case SortMode::Vector: {
        auto key = [&](const Prop* p) {
            // The default weights (0, 1, 0, 0) sort by y alone, so y 10 draws before y 20.
            auto loc = p->getLoc();
            return m_weights[0] * loc[0] + m_weights[1] * loc[1] + m_weights[2] * loc[2] +
                   m_weights[3] * p->getPriority().value_or(0);
        };
        std::sort(m_order.begin(), m_order.end(), [&](const Prop* a, const Prop* b) {
            double ka = key(a), kb = key(b);
            if (ka != kb)
                return ka < kb;
            return seqLess(a, b);
        });
        break;
    }
    }
    m_sortDirty = false;
    return m_order;
}

std::vector<std::shared_ptr<Prop>> Layer::propListForPoint(double x, double y, double z, double pad) const
{
    std::vector<std::shared_ptr<Prop>> out;
    for (const auto& p : m_props)
        if (p->inside(x, y, z, pad))
            out.push_back(p);
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
        int pa = a->getPriority().value_or(0), pb = b->getPriority().value_or(0);
        if (pa != pb)
            return pa > pb;
        return a->insertionOrder() > b->insertionOrder();
    });
    return out;
}

Affine Layer::worldToWindow() const
{
    Affine view = m_viewport ? m_viewport->worldToWindow() : Affine();
    if (m_camera) {
        // A camera scaled to nothing sees the world as if there were none.
        Affine inv;
        if (!m_camera->worldMatrix().invert(inv))
            inv = Affine();
        // The nearest transform applies first: the layer's own, then the inverse camera, then the
        // viewport.
        view = view.after(inv);
    }
    return view.after(worldMatrix());
}

bool Layer::wndToWorld(double wx, double wy, double& x, double& y) const
{
    Affine inv;
    if (!worldToWindow().invert(inv)) {
        // The outputs are set even on failure, so callers never read stale values.
        x = y = 0;
        return false;
    }
    inv.apply(wx, wy, x, y);
    return true;
}

void Layer::worldToWnd(double x, double y, double& wx, double& wy) const
{
    worldToWindow().apply(x, y, wx, wy);
}

} // namespace plat

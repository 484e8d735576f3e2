/*
 * Implements scene-graph nodes whose world values are worked out on demand. Setters only mark the
 * node itself dirty; nothing is pushed to its children. Reading a world value climbs to the root
 * through stamp(), and a node recomputes when it is dirty or its parent's stamp differs from the
 * one it last saw. It then takes a new stamp, by which its own children notice the change in turn.
 */
#include "platform/Node.h"

#include <algorithm>

namespace plat {

namespace {
// Raised before use, so stamps start at 1 and 0 can stand for no parent. It is a plain counter
// shared by all nodes, so world values are to be read from one thread at a time.
std::uint64_t g_stampCounter = 0;
}

// Children are touched because refresh skips a clean node without a parent: untouched, they would
// keep the world values inherited from this one.
Node::~Node()
{
    for (Node* child : m_children) {
        child->m_parent = nullptr;
        child->touch();
    }
    if (m_parent)
        std::erase(m_parent->m_children, this);
}

void Node::touch()
{
    m_dirty = true;
}

void Node::setLoc(double x, double y, double z)
{
    m_loc = {x, y, z};
    touch();
}

void Node::setPiv(double x, double y, double z)
{
    m_piv = {x, y, z};
    touch();
}

void Node::setScl(double x, double y, double z)
{
    m_scl = {x, y, z};
    touch();
}

void Node::setRot(double x, double y, double z)
{
    m_rot = {x, y, z};
    touch();
}

void Node::setLinear(double a, double b, double c, double d)
{
    m_linear = std::array<double, 4>{a, b, c, d};
    touch();
}

void Node::clearLinear()
{
    m_linear.reset();
    touch();
}

void Node::setColor(double r, double g, double b, double a)
{
    m_color = {r, g, b, a};
    touch();
}

void Node::setVisible(bool v)
{
    m_visible = v;
    touch();
}

bool Node::setParent(Node* parent)
{
    if (parent == m_parent)
        return true;
    // Walks up from the new parent. If A is the parent of B, A.setParent(B) visits B, then A, and
    // is refused before any link changes.
    for (Node* p = parent; p; p = p->m_parent)
        if (p == this)
            return false;
    if (m_parent)
        std::erase(m_parent->m_children, this);
    m_parent = parent;
    if (parent)
        parent->m_children.push_back(this);
    touch();
    return true;
}

void Node::setInheritTransform(bool on)
{
    m_inheritTransform = on;
    touch();
}

void Node::setInheritColor(bool on)
{
    m_inheritColor = on;
    touch();
}

void Node::setInheritVisibility(bool on)
{
    m_inheritVisibility = on;
    touch();
}

// Only the z rotation and the x and y parts are used. With loc (100, 50), pivot (10, 0) and scale
// 2, tx is 100 - 2·10 = 80, and the pivot lands on 2·10 + 80 = 100, the location.
Affine Node::localMatrix() const
{
    Affine m;
    if (m_linear) {
        const auto& l = *m_linear;
        m = {l[0], l[1], l[2], l[3], 0, 0};
    } else {
        // No turn is the common case, and the scale alone is exactly what the product gives.
        m = m_rot[2] == 0 ? Affine::scale(m_scl[0], m_scl[1])
                          : Affine::rotation(m_rot[2]).after(Affine::scale(m_scl[0], m_scl[1]));
    }
    // p -> loc + M·(p − piv)
    m.tx = m_loc[0] - (m.a * m_piv[0] + m.c * m_piv[1]);
    m.ty = m_loc[1] - (m.b * m_piv[0] + m.d * m_piv[1]);
    return m;
}

void Node::recompute() const
{
    // Must come first: stamp() brings the parent up to date, which lets the lines below read its
    // cached fields directly.
    std::uint64_t parentStamp = m_parent ? m_parent->stamp() : 0;
    if (!m_dirty && parentStamp == m_parentStampSeen)
        return;
    Affine local = localMatrix();
    m_world = (m_parent && m_inheritTransform) ? m_parent->m_world.after(local) : local;
    m_worldColor = m_color;
    if (m_parent && m_inheritColor)
        for (int i = 0; i < 4; ++i)
            m_worldColor[i] *= m_parent->m_worldColor[i];
    m_worldVisible = m_visible && (!m_parent || !m_inheritVisibility || m_parent->m_worldVisible);
    m_dirty = false;
    m_parentStampSeen = parentStamp;
    m_stamp = ++g_stampCounter;
}

std::uint64_t Node::stamp() const
{
    refresh();
    return m_stamp;
}

void Node::getWorldLoc(double& x, double& y) const
{
    const Affine& w = worldMatrix();
    // The world position of the node's pivot: its location seen from the world.
    w.apply(m_piv[0], m_piv[1], x, y);
}

bool Node::worldToModel(double wx, double wy, double& mx, double& my) const
{
    Affine inv;
    // Fails for a zero scale, for example.
    if (!worldMatrix().invert(inv)) {
        mx = my = 0;
        return false;
    }
    inv.apply(wx, wy, mx, my);
    return true;
}

// Scale and rotation written while a linear matrix is set are stored but show only after
// clearLinear. Any non-zero value means visible, and an unknown attribute returns before touch.
void Node::setAttr(Attr attr, double v)
{
    switch (attr) {
    case Attr::LocX: m_loc[0] = v; break;
    case Attr::LocY: m_loc[1] = v; break;
    case Attr::LocZ: m_loc[2] = v; break;
    case Attr::PivX: m_piv[0] = v; break;
    case Attr::PivY: m_piv[1] = v; break;
    case Attr::PivZ: m_piv[2] = v; break;
    case Attr::RotX: m_rot[0] = v; break;
    case Attr::RotY: m_rot[1] = v; break;
    case Attr::RotZ: m_rot[2] = v; break;
    case Attr::SclX: m_scl[0] = v; break;
    case Attr::SclY: m_scl[1] = v; break;
    case Attr::SclZ: m_scl[2] = v; break;
    case Attr::ColorR: m_color[0] = v; break;
    case Attr::ColorG: m_color[1] = v; break;
    case Attr::ColorB: m_color[2] = v; break;
    case Attr::ColorA: m_color[3] = v; break;
    case Attr::Visible: m_visible = v != 0; break;
    default: return;
    }
    touch();
}

double Node::getAttr(Attr attr) const
{
    switch (attr) {
    case Attr::LocX: return m_loc[0];
    case Attr::LocY: return m_loc[1];
    case Attr::LocZ: return m_loc[2];
    case Attr::PivX: return m_piv[0];
    case Attr::PivY: return m_piv[1];
    case Attr::PivZ: return m_piv[2];
    case Attr::RotX: return m_rot[0];
    case Attr::RotY: return m_rot[1];
    case Attr::RotZ: return m_rot[2];
    case Attr::SclX: return m_scl[0];
    case Attr::SclY: return m_scl[1];
    case Attr::SclZ: return m_scl[2];
    case Attr::ColorR: return m_color[0];
    case Attr::ColorG: return m_color[1];
    case Attr::ColorB: return m_color[2];
    case Attr::ColorA: return m_color[3];
    case Attr::Visible: return m_visible ? 1 : 0;
    default: return 0;
    }
}

} // namespace plat

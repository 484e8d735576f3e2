#pragma once

#include "platform/Affine.h"
#include "platform/Attr.h"
#include "platform/Object.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace plat {

// A node of the scene graph: a transform (location, pivot, scale, rotation in degrees, or a
// linear matrix in place of scale and rotation), a colour and a visibility flag, and an optional
// parent link through which it inherits the parent's transform, colour and visibility.
//
// The local transform is p -> loc + R(rot)·S(scl)·(p − piv); with a linear matrix M it is
// p -> loc + M·(p − piv). World values are cached and recomputed only when this node or one
// of its ancestors changed. Parent links are plain pointers kept consistent by both ends: a
// node that goes away unlinks its children and leaves its parent.
class Node : public Object, public AttrTarget {
public:
    Node() = default;
    ~Node() override;
    static std::shared_ptr<Node> create() { return std::make_shared<Node>(); }
    std::string className() const override { return "Node"; }

    void setLoc(double x, double y, double z = 0);
    void setPiv(double x, double y, double z = 0);
    void setScl(double x, double y, double z = 1);
    void setRot(double x, double y, double z);
    // A rotation about the screen axis, keeping x and y rotations.
    void setRot(double z) { setRot(m_rot[0], m_rot[1], z); }
    std::array<double, 3> getLoc() const { return m_loc; }
    std::array<double, 3> getPiv() const { return m_piv; }
    std::array<double, 3> getScl() const { return m_scl; }
    std::array<double, 3> getRot() const { return m_rot; }

    // Rows (a, b, 0), (c, d, 0), (0, 0, 1) in place of rotation and scale; clear to go back.
    void setLinear(double a, double b, double c, double d);
    void clearLinear();
    bool hasLinear() const { return m_linear.has_value(); }

    void setColor(double r, double g, double b, double a);
    std::array<double, 4> getColor() const { return m_color; }
    void setVisible(bool v);
    bool getVisible() const { return m_visible; }

    // Links to a parent (none unlinks). Linking to itself or to a descendant is refused.
    bool setParent(Node* parent);
    Node* getParent() const { return m_parent; }
    const std::vector<Node*>& linkedChildren() const { return m_children; }
    void setInheritTransform(bool on);
    void setInheritColor(bool on);
    void setInheritVisibility(bool on);

    // This node's own transform, and the transform up the parent chain.
    Affine localMatrix() const;
    const Affine& worldMatrix() const
    {
        refresh();
        return m_world;
    }
    // The colour multiplied by every linked ancestor's colour.
    const std::array<double, 4>& worldColor() const
    {
        refresh();
        return m_worldColor;
    }
    // Visible and every linked ancestor visible.
    bool worldVisible() const
    {
        refresh();
        return m_worldVisible;
    }
    void getWorldLoc(double& x, double& y) const;
    // A point in world space into this node's own space; false when the transform is singular.
    bool worldToModel(double wx, double wy, double& mx, double& my) const;

    void setAttr(Attr attr, double value) override;
    double getAttr(Attr attr) const override;

    // Changes when this node's world transform, colour or visibility may have changed.
    std::uint64_t stamp() const;

protected:
    // A change of this node's own values.
    void touch();

private:
    // A clean node with no parent has nothing to check: the common case stays inline.
    void refresh() const
    {
        if (m_dirty || m_parent)
            recompute();
    }
    void recompute() const;

    std::array<double, 3> m_loc{0, 0, 0};
    std::array<double, 3> m_piv{0, 0, 0};
    std::array<double, 3> m_scl{1, 1, 1};
    std::array<double, 3> m_rot{0, 0, 0};
    std::optional<std::array<double, 4>> m_linear;
    std::array<double, 4> m_color{1, 1, 1, 1};
    bool m_visible = true;
    bool m_inheritTransform = true;
    bool m_inheritColor = true;
    bool m_inheritVisibility = true;

    Node* m_parent = nullptr;
    std::vector<Node*> m_children;

    mutable Affine m_world;
    mutable std::array<double, 4> m_worldColor{1, 1, 1, 1};
    mutable bool m_worldVisible = true;
    mutable bool m_dirty = true;
    mutable std::uint64_t m_parentStampSeen = 0;
    mutable std::uint64_t m_stamp = 0;
};

// A clipping rectangle in the space of the node it is linked to: it moves, scales and turns
// with that node; the renderer clips to the screen bounding box of the transformed rectangle.
class ScissorRect : public Node {
public:
    static std::shared_ptr<ScissorRect> create() { return std::make_shared<ScissorRect>(); }
    std::string className() const override { return "ScissorRect"; }
    void setRect(double x0, double y0, double x1, double y1) { m_rect = {x0, y0, x1, y1}; }
    std::array<double, 4> getRect() const { return m_rect; }

private:
    std::array<double, 4> m_rect{0, 0, 0, 0};
};

} // namespace plat

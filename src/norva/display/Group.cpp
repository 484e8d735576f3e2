/*
 * Keeps an ordered list of children and passes layer, visibility, shader and disposal down to
 * them. addChild() and removeChild() change the list, the child's parent and its layer together,
 * and the other methods that add or remove go through them, except for the plain clearing in
 * init() and dispose(). Loops that modify children run over a copy of the list, since such a call
 * may alter the list itself.
 */
#include "norva/display/Group.h"

#include "norva/display/Layer.h"
#include "norva/util/Logger.h"

#include <algorithm>

namespace norva {

const PropertyTable& Group::properties()
{
    static const PropertyTable table = [] {
        PropertyTable t(&DisplayObject::properties());
        Resizable::addProperties(t);
        // Takes any number of arguments; those that are no display object are skipped.
        t.on<Group>("setChildren", [](Group& g, const SetterArgs& a) {
            std::vector<std::shared_ptr<DisplayObject>> list;
            for (std::size_t i = 0; i < a.size(); ++i)
                if (auto c = a.object<DisplayObject>(i))
                    list.push_back(c);
            g.setChildren(list);
        });
        return t;
    }();
    return table;
}

void Group::init(const Params& params)
{
    DisplayObject::init(nullptr);
    m_children.clear();
    m_width = m_height = 0;
    // Comes last, since the params may set the children and size that the lines above reset.
    copyParams(params);
}

std::optional<plat::Bounds> Group::getBounds() const
{
    return plat::Bounds{0, 0, 0, m_width, m_height, 0};
}

void Group::storeSize(double width, double height)
{
    m_width = width;
    m_height = height;
}

void Group::setSize(std::optional<double> width, std::optional<double> height)
{
    storeSize(width.value_or(m_width), height.value_or(m_height));
}

void Group::setVisible(bool visible)
{
    setOwnVisible(visible);
    auto copy = m_children;
    for (const auto& child : copy)
        child->setVisible(visible);
}

void Group::setCenterPiv()
{
    // Taken before the pivot moves and restored after it: a 200 by 100 group gets the pivot (100,
    // 50) and keeps its corner.
    auto [left, top] = getPos();
    setPiv(m_width / 2, m_height / 2, 0);
    setPos(left, top);
}

void Group::resizeForChildren()
{
    // Only right and bottom edges count, measured from the group's origin: a single child reaching
    // from 30 to 80 gives a width of 80, not 50. Without children the size becomes 0 by 0.
    double w = 0, h = 0;
    for (const auto& child : m_children) {
        w = std::max(w, child->getRight());
        h = std::max(h, child->getBottom());
    }
    setSize(w, h);
}

std::shared_ptr<DisplayObject> Group::getChildAt(std::size_t index) const
{
    return index >= 1 && index <= m_children.size() ? m_children[index - 1] : nullptr;
}

// The old children leave first, so an object in both the old and the new list is added afresh and
// takes its place in the new order. A child whose removal is refused stays ahead of the new ones.
void Group::setChildren(const std::vector<std::shared_ptr<DisplayObject>>& children)
{
    removeChildren();
    addChildren(children);
}

std::shared_ptr<DisplayObject> Group::getChildByName(std::string_view name) const
{
    for (const auto& child : m_children) {
        if (auto n = child->getName(); n && *n == name)
            return child;
        // The cast below relies on isGroup() being true only for Group and classes derived from
        // it. A child's subtree is searched before its next sibling.
        if (child->isGroup())
            if (auto found = static_cast<const Group&>(*child).getChildByName(name))
                return found;
    }
    return nullptr;
}

bool Group::hasChild(const DisplayObject& child) const
{
    return std::any_of(m_children.begin(), m_children.end(),
                       [&](const auto& c) { return c.get() == &child; });
}

bool Group::addChild(const std::shared_ptr<DisplayObject>& child)
{
    if (!child || hasChild(*child))
        return false;
    // The walk starts at this group, so adding a group to itself is refused as well. A cycle would
    // make recursive calls such as setLayer() run without end.
    for (const DisplayObject* p = this; p; p = p->getParent().get()) {
        if (p == child.get()) {
            Logger::error("Group:addChild, a group cannot hold its own ancestor");
            return false;
        }
    }
    m_children.push_back(child);
    child->setParent(std::static_pointer_cast<DisplayObject>(shared_from_this()));
    // A group outside any layer does not touch the child's layer here.
    if (auto layer = getLayer())
        child->setLayer(layer);
    return true;
}

void Group::addChildren(const std::vector<std::shared_ptr<DisplayObject>>& children)
{
    for (const auto& c : children)
        addChild(c);
}

bool Group::removeChild(const std::shared_ptr<DisplayObject>& child)
{
    if (!child)
        return false;
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it == m_children.end())
        return false;
    // Held until the removal is over: the list may have been its last owner.
    std::shared_ptr<DisplayObject> keep = *it;
    m_children.erase(it);
    keep->setParent(nullptr);
    // Mirrors addChild(): the child's layer is cleared only if this group has one to take back.
    if (getLayer())
        keep->setLayer(nullptr);
    return true;
}

void Group::removeChildAt(std::size_t index)
{
    if (auto c = getChildAt(index))
        removeChild(c);
}

void Group::removeChildren()
{
    // A child whose removal is refused (a widget's hit area) stays a child: dropping it from the
    // list alone would leave it linked and in the layer, out of reach of dispose.
    auto copy = m_children;
    for (auto it = copy.rbegin(); it != copy.rend(); ++it)
        removeChild(*it);
}

// Null is handed down in the same way and takes the whole subtree out of its layer.
void Group::setLayer(const std::shared_ptr<Layer>& layer)
{
    storeLayer(layer);
    auto copy = m_children;
    for (const auto& child : copy)
        child->setLayer(layer);
}

// The background is served first and passed over in the loop, so it gets the shader once.
// backgroundOnly is not handed on: a nested group applies the shader to all its children.
void Group::setShader(const ObjectPtr& shader, bool reserveAttributes, bool backgroundOnly)
{
    if (const auto& bg = getBackground())
        bg->setShader(shader, reserveAttributes);
    if (backgroundOnly)
        return;
    auto copy = m_children;
    for (const auto& child : copy)
        if (child != getBackground())
            child->setShader(shader, reserveAttributes);
}

void Group::setShaderAttr(std::size_t index, double value, bool backgroundOnly)
{
    if (const auto& bg = getBackground())
        bg->setShaderAttr(index, value);
    if (backgroundOnly)
        return;
    auto copy = m_children;
    for (const auto& child : copy)
        if (child != getBackground())
            child->setShaderAttr(index, value);
}

void Group::dispose()
{
    if (isDisposed())
        return;
    DisplayObject::dispose();
    // Keeps the children alive and the iteration valid while a child's dispose() may take it out
    // of m_children.
    auto copy = m_children;
    for (auto it = copy.rbegin(); it != copy.rend(); ++it)
        (*it)->dispose();
    m_children.clear();
}

// Nested groups ask their own children in turn, so a group without children is never hit. The
// layer is required here, unlike in hitTestWorld().
bool Group::hitTestScreen(double x, double y, double z) const
{
    if (!getLayer()) {
        Logger::error("Group:hitTestScreen, the group is not in a layer!");
        return false;
    }
    for (const auto& child : m_children)
        if (child->hitTestScreen(x, y, z))
            return true;
    return false;
}

bool Group::hitTestWorld(double x, double y, double z) const
{
    for (const auto& child : m_children)
        if (child->hitTestWorld(x, y, z))
            return true;
    return false;
}

} // namespace norva

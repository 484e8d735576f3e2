/*
 * Gives the concrete layouts their shared tools: the root property table, typed access to a
 * child's configuration, and writes of size and position that are skipped when nothing changes.
 */
#include "norva/layout/BaseLayout.h"

#include "norva/display/Resizable.h"
#include "norva/util/Logger.h"

namespace norva {

const PropertyTable& BaseLayout::properties()
{
    // Subclass tables keep a pointer to this one as their parent, so it has to be a static that
    // outlives the call.
    static const PropertyTable table;
    return table;
}

void BaseLayout::copyParams(const Params& params)
{
    if (params)
        PropertyUtil::setProperties(*this, *params);
}

LayoutConfigPtr BaseLayout::configOf(const DisplayObject& child)
{
    // Null both for a child without a configuration and for one of another type; callers test for
    // it.
    return std::dynamic_pointer_cast<LayoutConfig>(child.getLayoutConfig());
}

void BaseLayout::sizeChild(DisplayObject& child, double width, double height)
{
    const auto [w, h] = child.getSize();
    if (w == width && h == height)
        return;
    // Reached only when the size differs, so a child that is not Resizable but already fits causes
    // no error.
    if (auto* resizable = dynamic_cast<Resizable*>(&child)) {
        resizable->setSize(width, height);
        return;
    }
    Logger::error(child.className(), "has no size of its own to set; the layout leaves it as it is");
}

void BaseLayout::placeChild(DisplayObject& child, double x, double y)
{
    const auto [left, top] = child.getPos();
    if (left != x || top != y)
        child.setPos(x, y);
}

std::string BaseLayout::nameOf(const DisplayObject* child)
{
    if (!child)
        return "nil";
    auto name = child->getName();
    return name ? *name : "nil";
}

bool BaseLayout::fail(const std::string& text)
{
    Logger::error(text);
    return false;
}

} // namespace norva

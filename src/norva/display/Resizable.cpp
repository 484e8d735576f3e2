/*
 * Works out a width and height, lays out a centred deck rectangle and puts the top-left corner
 * back. setWidth and setHeight pass both values, so the kept dimension is the current one and not
 * the texture's.
 */
#include "norva/display/Resizable.h"

#include "norva/display/DisplayObject.h"
#include "platform/Texture.h"

namespace norva {

void Resizable::setSize(std::optional<double> width, std::optional<double> height)
{
    DisplayObject& self = resizableObject();
    if (const plat::Texture* t = resizableTexture()) {
        if (!width)
            width = t->width();
        if (!height)
            height = t->height();
    }
    const double w = width.value_or(self.getWidth());
    const double h = height.value_or(self.getHeight());
    // Read before the rectangle changes: going from width 100 to 200 at left 10, the rectangle
    // spans -100 to 100 and setPos brings the left edge back to 10.
    auto [left, top] = self.getPos();
    setDeckRect(-w / 2, -h / 2, w / 2, h / 2);
    self.setPos(left, top);
}

void Resizable::setWidth(double width)
{
    setSize(width, resizableObject().getHeight());
}

void Resizable::setHeight(double height)
{
    setSize(resizableObject().getWidth(), height);
}

void Resizable::addProperties(PropertyTable& table)
{
    table
        .on<Resizable>("setSize",
                       [](Resizable& r, const SetterArgs& a) { r.setSize(a.optNumber(0), a.optNumber(1)); })
        .on<Resizable>("setWidth", [](Resizable& r, const SetterArgs& a) { r.setWidth(a.number(0)); })
        .on<Resizable>("setHeight", [](Resizable& r, const SetterArgs& a) { r.setHeight(a.number(0)); });
}

} // namespace norva

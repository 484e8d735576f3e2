/*
 * Derives edges, centre and size from the node's location, pivot and bounds on each call and keeps
 * no state of its own; setters invert the same formula and move the node.
 */
#include "norva/util/PropUtil.h"

#include <algorithm>
#include <cmath>

namespace norva {

std::pair<double, double> PropUtil::minima() const
{
    auto b = getBounds();
    if (!b)
        return {0, 0};
    // Bounds may come with their ends swapped: an xMin of 30 and an xMax of -10 give -10.
    return {std::min(b->xMin, b->xMax), std::min(b->yMin, b->yMax)};
}

double PropUtil::getLeft() const
{
    const plat::Node& n = propNode();
    // With location 100, pivot 20 and minimum -10, the left edge is 70.
    return n.getLoc()[0] - n.getPiv()[0] + minima().first;
}

double PropUtil::getTop() const
{
    const plat::Node& n = propNode();
    return n.getLoc()[1] - n.getPiv()[1] + minima().second;
}

void PropUtil::setLeft(double x)
{
    plat::Node& n = propNode();
    auto loc = n.getLoc();
    // Solves getLeft for the location: 70 + 20 + 10 gives 100 again. The other two coordinates are
    // passed back unchanged.
    n.setLoc(x + n.getPiv()[0] - minima().first, loc[1], loc[2]);
}

void PropUtil::setTop(double y)
{
    plat::Node& n = propNode();
    auto loc = n.getLoc();
    n.setLoc(loc[0], y + n.getPiv()[1] - minima().second, loc[2]);
}

void PropUtil::setPos(double x, double y)
{
    // setLeft then setTop, with the bounds read once.
    plat::Node& n = propNode();
    const auto [mx, my] = minima();
    const auto piv = n.getPiv();
    n.setLoc(x + piv[0] - mx, y + piv[1] - my, n.getLoc()[2]);
}

std::pair<double, double> PropUtil::getCenterPos() const
{
    return {getLeft() + getWidth() / 2, getTop() + getHeight() / 2};
}

void PropUtil::setCenterPos(double x, double y)
{
    // A centre of 90 with a width of 40 puts the left edge at 70.
    setPos(x - getWidth() / 2, y - getHeight() / 2);
}

double PropUtil::getWidth() const
{
    auto b = getBounds();
    // The absolute value keeps the width positive for swapped bounds, in step with minima().
    return b ? std::fabs(b->xMax - b->xMin) : 0;
}

double PropUtil::getHeight() const
{
    auto b = getBounds();
    return b ? std::fabs(b->yMax - b->yMin) : 0;
}

void PropUtil::setChannel(int i, double v)
{
    // The node takes all four channels at once, so the other three are read and written back. The
    // value is not divided by 255, unlike in setRGB.
    auto c = getColor();
    c[i] = v;
    propNode().setColor(c[0], c[1], c[2], c[3]);
}

void PropUtil::setRed(double v)
{
    setChannel(0, v);
}

void PropUtil::setGreen(double v)
{
    setChannel(1, v);
}

void PropUtil::setBlue(double v)
{
    setChannel(2, v);
}

void PropUtil::setAlpha(double v)
{
    setChannel(3, v);
}

void PropUtil::setRGB(double r, double g, double b)
{
    propNode().setColor(r / 255, g / 255, b / 255, getAlpha());
}

void PropUtil::setRGBA(double r, double g, double b, std::optional<double> a)
{
    // Only the colours are scaled, so 51 becomes 0.2 while a given alpha is passed as it is.
    propNode().setColor(r / 255, g / 255, b / 255, a.value_or(getAlpha()));
}

} // namespace norva

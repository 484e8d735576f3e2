#pragma once

#include "platform/Deck.h"
#include "platform/Node.h"

#include <array>
#include <optional>
#include <utility>

namespace norva {

// Geometry and colour of a prop: its edges, top-left corner, centre and size from location,
// pivot and bounds (scale and rotation do not enter), and its colour channels. Mixed into every
// display object; the command animation calls the same operations on its targets.
//
// With (lx, ly) the location, (px, py) the pivot and the bounds' minima taken as the smaller of
// each pair (0 without bounds): left = lx − px + x minimum, top = ly − py + y minimum.
class PropUtil {
public:
    virtual ~PropUtil() = default;

    // The node the operations work on, and its bounds in its own space (none without a deck).
    virtual plat::Node& propNode() const = 0;
    virtual std::optional<plat::Bounds> getBounds() const = 0;

    double getLeft() const;
    double getTop() const;
    double getRight() const { return getLeft() + getWidth(); }
    double getBottom() const { return getTop() + getHeight(); }
    void setLeft(double x);
    void setTop(double y);
    void setRight(double x) { setLeft(x - getWidth()); }
    void setBottom(double y) { setTop(y - getHeight()); }
    std::pair<double, double> getPos() const { return {getLeft(), getTop()}; }
    void setPos(double x, double y);
    std::pair<double, double> getCenterPos() const;
    void setCenterPos(double x, double y);
    double getWidth() const;
    double getHeight() const;
    std::pair<double, double> getSize() const { return {getWidth(), getHeight()}; }

    std::array<double, 4> getColor() const { return propNode().getColor(); }
    void setColor(double r, double g, double b, double a) { propNode().setColor(r, g, b, a); }
    double getRed() const { return getColor()[0]; }
    double getGreen() const { return getColor()[1]; }
    double getBlue() const { return getColor()[2]; }
    double getAlpha() const { return getColor()[3]; }
    void setRed(double v);
    void setGreen(double v);
    void setBlue(double v);
    void setAlpha(double v);
    // Channels in 0..255; the alpha stays.
    void setRGB(double r, double g, double b);
    // r, g, b in 0..255 and a in 0..1; no alpha keeps the current one.
    void setRGBA(double r, double g, double b, std::optional<double> a = std::nullopt);

    // The platform's visibility (display objects answer their own flag instead).
    virtual bool getVisible() const { return propNode().getVisible(); }

private:
    void setChannel(int i, double v);
    std::pair<double, double> minima() const;
};

} // namespace norva

#pragma once

#include "norva/util/PropertyUtil.h"

#include <optional>

namespace plat {
class Texture;
}

namespace norva {

class DisplayObject;

// The size mix-in: setWidth and setHeight keep the other dimension, and setSize lays a deck
// rectangle out centred on the location while the top-left corner stays where it was. Most of
// its users replace setSize with their own.
class Resizable {
public:
    virtual ~Resizable() = default;

    // Missing values come from the texture when there is one, then from the current size.
    virtual void setSize(std::optional<double> width, std::optional<double> height);
    void setWidth(double width);
    void setHeight(double height);
    bool isResizable() const { return true; }

    // The "size", "width" and "height" keys.
    static void addProperties(PropertyTable& table);

protected:
    virtual DisplayObject& resizableObject() = 0;
    virtual const plat::Texture* resizableTexture() const { return nullptr; }
    virtual void setDeckRect(double x0, double y0, double x1, double y1)
    {
        (void)x0, (void)y0, (void)x1, (void)y1;
    }
};

} // namespace norva

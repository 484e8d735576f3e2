#pragma once

#include "platform/Node.h"

#include <memory>

namespace norva {

class DisplayObject;

// A clip in force for a subtree: the platform's scissor rectangle, linked to the transform of
// the object that made it (so it moves, scales and turns with it), and shared by that object
// and every descendant that inherits it.
class ClipRect : public plat::ScissorRect {
public:
    static std::shared_ptr<ClipRect> create() { return std::make_shared<ClipRect>(); }
    std::string className() const override { return "ClipRect"; }

    // Its top-left corner in the clipping object's own space, and its size.
    double srcX = 0;
    double srcY = 0;
    double width = 0;
    double height = 0;
    // Its top-left corner measured from the clipping object's top-left corner.
    double offsetX = 0;
    double offsetY = 0;
    std::weak_ptr<DisplayObject> clipParent;
};

} // namespace norva

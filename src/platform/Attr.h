#pragma once

#include <cstdint>

namespace plat {

// The attributes of a scene-graph node that animators and tween actions drive.
enum class Attr : std::uint8_t {
    LocX,
    LocY,
    LocZ,
    PivX,
    PivY,
    PivZ,
    RotX,
    RotY,
    RotZ,
    SclX,
    SclY,
    SclZ,
    ColorR,
    ColorG,
    ColorB,
    ColorA,
    DeckIndex,
    Visible,
    Count,
};

// Anything whose attributes can be set by number: props implement it.
class AttrTarget {
public:
    virtual ~AttrTarget() = default;
    virtual void setAttr(Attr attr, double value) = 0;
    virtual double getAttr(Attr attr) const = 0;
};

} // namespace plat

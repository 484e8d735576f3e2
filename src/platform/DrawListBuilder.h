#pragma once

#include "platform/DrawList.h"
#include "platform/RenderTable.h"

namespace plat {

class Layer;

// The recording back end: turns the render table into a draw list. Layers draw in table order
// (nested lists in place), each layer's visible props in its sort order; every prop with a
// deck and an index of 1 or more adds one item with its world transform into window pixels,
// its colour (its own and its ancestors', times the layer's, premultiplied), blend, shader,
// texture and scissor.
class DrawListBuilder {
public:
    // Window size in pixels (the drawing area of repeating grids).
    void build(const RenderTable& table, DrawList& out, int windowWidth, int windowHeight);
    void buildLayer(const Layer& layer, DrawList& out, int windowWidth, int windowHeight);

private:
    void walk(const RenderTable& table, DrawList& out, int w, int h);
};

} // namespace plat

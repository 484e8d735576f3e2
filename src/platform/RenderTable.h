#pragma once

#include "platform/Object.h"

#include <memory>
#include <vector>

namespace plat {

// What the renderer draws, in order, each entry over the ones before it: render layers, and
// nested lists of them.
struct RenderEntry;
using RenderTable = std::vector<RenderEntry>;

struct RenderEntry {
    std::shared_ptr<Object> layer;
    std::shared_ptr<RenderTable> nested;
};

// The render manager: holds the table the renderer draws from.
namespace renderManager {
void setRenderTable(RenderTable table);
const RenderTable& renderTable();
// How many times the table was handed over (tests check that rebuilding is once a frame).
std::uint64_t generation();
} // namespace renderManager

} // namespace plat

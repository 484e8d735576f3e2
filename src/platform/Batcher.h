#pragma once

#include "platform/DrawList.h"

#include <optional>
#include <vector>

namespace plat {

class Shader;

// One draw call: a run of triangles that share their state. The texture set is one texture,
// a window of texture-list slots, or none (untextured, drawn with a white texture).
struct Batch {
    const Texture* texture = nullptr;
    const TextureList* textureList = nullptr;
    // None: the renderer's own shader.
    const Shader* shader = nullptr;
    bool untextured = false;
    // The run's vertices are in the list's lean stream (the GPU form's own one-texture draws).
    bool lean = false;
    Blend blend;
    std::optional<PixelRect> scissor;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    // The texture-list slots bound to units 1, 2, …: slots slotBase to slotBase + slotCount − 1.
    int slotBase = 1;
    int slotCount = 1;
};

// Turns a draw list into draw calls, with no graphics calls at all, so its cost can be measured
// alone. Consecutive items of equal state whose indices follow each other share a call.
// Texture lists bind their slots to several units at once:
// - with the renderer's own shader each vertex picks its unit by its slot, so a whole list of
//   up to MAX_TEXTURE_UNITS slots is one call (longer lists split where the slot window changes);
// - a shader that declares samplers reads list slot k on unit k, and is never split;
// - any other shader has one sampler: its draws split into runs of one slot, bound to unit 1.
class Batcher {
public:
    static constexpr int MAX_TEXTURE_UNITS = 16;

    // Replaces `out` with the calls of the list (its capacity is kept), in either form.
    static void plan(const DrawList& list, std::vector<Batch>& out);
};

} // namespace plat

/*
 * Turns draw items into calls in a single forward pass, extending the last call whenever an item
 * continues it. Items with one texture or none take the short join test in plan(). Items with a
 * texture list go through add(), which merges on equal state, or first through splitBySlot(),
 * which cuts them where the slot or slot window changes. Every path keeps the order of the items,
 * so what is drawn later still lands on top. The output vector is the only thing written, and the
 * last call in it serves as the merge state.
 */
#include "platform/Batcher.h"

#include "platform/Shader.h"
#include "platform/Texture.h"

#include <algorithm>
#include <cmath>

namespace plat {

namespace {

// A vertex's list slot from 1; slot 0 (a region that names none) reads slot 1.
int slotOf(const DrawList& list, std::uint32_t index)
{
    const DrawVertex* v = list.vertexAt(index);
    if (!v)
        return 1;
    long s = std::lround(v->slot);
    // The cap of 2^20 keeps the result within int.
    return s < 1 ? 1 : static_cast<int>(std::min<long>(s, 1L << 20));
}

bool sameState(const Batch& b, const Batch& s)
{
    // The index range is left out on purpose, because add() tests separately that the ranges
    // touch.
    return b.lean == s.lean && b.texture == s.texture && b.textureList == s.textureList && b.shader == s.shader &&
           b.untextured == s.untextured && b.blend == s.blend && b.scissor == s.scissor &&
           b.slotBase == s.slotBase && b.slotCount == s.slotCount;
}

void add(std::vector<Batch>& out, const Batch& seg)
{
    if (seg.indexCount == 0)
        return;
    if (!out.empty()) {
        Batch& last = out.back();
        // Only touching ranges merge: a call over indices 0 to 5 and a segment of 12 starting at 6
        // become one call of 18.
        if (last.firstIndex + last.indexCount == seg.firstIndex && sameState(last, seg)) {
            last.indexCount += seg.indexCount;
            return;
        }
    }
    out.push_back(seg);
}

// Splits an item's triangles into runs whose `key` of the slot is the same, each run a call.
template <class Key, class Fill>
void splitBySlot(const DrawList& list, Batch seg, Key key, Fill fill, std::vector<Batch>& out)
{
    const std::uint32_t end = seg.firstIndex + seg.indexCount;
    std::uint32_t runStart = seg.firstIndex;
    // The first vertex of a triangle speaks for all three. Triangles with slots 1, 1, 2 starting
    // at index 0 give a run of 6 indices at 0 and a run of 3 at 6.
    int runKey = key(slotOf(list, runStart));
    for (std::uint32_t i = seg.firstIndex + 3; i < end; i += 3) {
        int k = key(slotOf(list, i));
        if (k == runKey)
            continue;
        seg.firstIndex = runStart;
        seg.indexCount = i - runStart;
        fill(seg, runKey);
        add(out, seg);
        runStart = i;
        runKey = k;
    }
    // The last run has no change of key to close it, so it is emitted here.
    seg.firstIndex = runStart;
    seg.indexCount = end - runStart;
    fill(seg, runKey);
    add(out, seg);
}

} // namespace

void Batcher::plan(const DrawList& list, std::vector<Batch>& out)
{
    out.clear();
    const std::uint64_t explicitIndices = list.indices.size();
    // The GPU form is counted in quads: four vertices stand for six indices, so 8 vertices allow
    // 12.
    const std::uint64_t leanIndices = list.leanVertices.size() / 4 * 6;
    const std::uint64_t fullIndices = list.vertices.size() / 4 * 6;
    // Set only while the last call ends with this item, which is why out.back() can be used
    // without a check when it is not null.
    const DrawItem* joinable = nullptr;
    for (const DrawItem& item : list.items) {
        const std::uint64_t available =
            !list.gpuForm ? explicitIndices : item.lean ? leanIndices : fullIndices;
        // The sum is taken in 64 bits so that a large firstIndex cannot wrap around and pass the
        // test. An item that reaches past the available indices is skipped whole.
        if (item.indexCount == 0 || std::uint64_t{item.firstIndex} + item.indexCount > available)
            continue;
        // The common run: one texture, the state of the item before, indices that follow on.
        if (joinable && !item.textureList && item.texture == joinable->texture &&
            item.shader == joinable->shader && item.lean == joinable->lean &&
            item.untextured == joinable->untextured && item.blend == joinable->blend &&
            item.scissor == joinable->scissor && out.back().firstIndex + out.back().indexCount == item.firstIndex) {
            out.back().indexCount += item.indexCount;
            continue;
        }
        joinable = nullptr;
        Batch seg;
        seg.lean = list.gpuForm && item.lean;
        // A shader object of another type gives null here, which selects the renderer's own
        // shader.
        seg.shader = item.shader ? dynamic_cast<const Shader*>(item.shader) : nullptr;
        seg.blend = item.blend;
        seg.scissor = item.scissor;
        seg.firstIndex = item.firstIndex;
        seg.indexCount = item.indexCount;
        if (item.textureList) {
            seg.textureList = item.textureList;
        } else {
            seg.texture = item.texture;
            seg.untextured = !item.texture && item.untextured;
        }
        if (!seg.textureList) {
            add(out, seg);
            // Joined or not, the last call now ends with this item in its state.
            joinable = &item;
            continue;
        }
        // An empty list counts as one slot, so the call still has a valid window.
        const int size = std::max(1, static_cast<int>(item.textureList->size()));
        if (seg.shader && seg.shader->declaresSamplers()) {
            seg.slotCount = std::min(size, MAX_TEXTURE_UNITS);
            add(out, seg);
        } else if (seg.shader) {
            splitBySlot(
                list, seg, [](int slot) { return slot; },
                [](Batch& b, int slot) {
                    b.slotBase = slot;
                    b.slotCount = 1;
                },
                out);
        } else if (size <= MAX_TEXTURE_UNITS) {
            seg.slotCount = size;
            add(out, seg);
        } else {
            // With 40 slots, slot 17 falls in window 1 (base 17, 16 slots) and slot 33 in window 2
            // (base 33, 8 slots). A slot past the end still gets a count of 1 through the clamp.
            splitBySlot(
                list, seg, [](int slot) { return (slot - 1) / MAX_TEXTURE_UNITS; },
                [size](Batch& b, int window) {
                    b.slotBase = window * MAX_TEXTURE_UNITS + 1;
                    b.slotCount = std::clamp(size - window * MAX_TEXTURE_UNITS, 1, MAX_TEXTURE_UNITS);
                },
                out);
        }
    }
}

} // namespace plat

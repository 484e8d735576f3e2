/*
 * Packs rectangles by keeping a list of the largest free boxes, which may overlap one another.
 * Each picture, in a fixed order, takes the corner of the free box it fits most tightly; every
 * free box it touches is then cut into what remains around it, and boxes lying inside others are
 * dropped.
 */
#include "Packing.h"

#include <algorithm>
#include <climits>
#include <numeric>

namespace contentgen {

namespace {

struct Box {
    int x, y, w, h;
    bool contains(const Box& o) const { return o.x >= x && o.y >= y && o.x + o.w <= x + w && o.y + o.h <= y + h; }
    bool overlaps(const Box& o) const { return o.x < x + w && x < o.x + o.w && o.y < y + h && y < o.y + o.h; }
};

// The free space a placed box leaves of one free box: up to four maximal boxes around it.
void split(const Box& free, const Box& used, std::vector<Box>& out)
{
    if (!free.overlaps(used)) {
        out.push_back(free);
        return;
    }
    // The pieces overlap on purpose: a 4 x 3 box in the corner of a free 10 x 10 leaves 6 x 10 to
    // its right and 10 x 7 below.
    if (used.x > free.x)
        out.push_back({free.x, free.y, used.x - free.x, free.h});
    if (used.x + used.w < free.x + free.w)
        out.push_back({used.x + used.w, free.y, free.x + free.w - used.x - used.w, free.h});
    if (used.y > free.y)
        out.push_back({free.x, free.y, free.w, used.y - free.y});
    if (used.y + used.h < free.y + free.h)
        out.push_back({free.x, used.y + used.h, free.w, free.y + free.h - used.y - used.h});
}

} // namespace

bool packExact(std::vector<PackItem>& items, int width, int height, int gap)
{
    std::vector<std::size_t> order(items.size());
    std::iota(order.begin(), order.end(), 0);
    // Stable, so pictures of equal size keep their input order and the result repeats.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const int ma = std::max(items[a].w, items[a].h), mb = std::max(items[b].w, items[b].h);
        if (ma != mb)
            return ma > mb;
        return items[a].w * items[a].h > items[b].w * items[b].h;
    });
    // Every picture takes its gap to the right and below; the atlas lends the last one room for it.
    std::vector<Box> free{{0, 0, width + gap, height + gap}};
    for (std::size_t i : order) {
        PackItem& it = items[i];
        int bestShort = INT_MAX, bestLong = INT_MAX;
        Box best{0, 0, 0, 0};
        bool bestTurned = false;
        for (int t = 0; t < 2; ++t) {
            const bool turned = t == 1;
            if ((turned && it.turn == PackItem::Turn::Never) || (!turned && it.turn == PackItem::Turn::Always))
                continue;
            // The gap counts as part of the picture: with gap 1, widths 49 and 50 take 50 + 51 =
            // 101, just filling an atlas 100 wide.
            const int w = (turned ? it.h : it.w) + gap, h = (turned ? it.w : it.h) + gap;
            for (const Box& f : free) {
                if (w > f.w || h > f.h)
                    continue;
                const int shortSide = std::min(f.w - w, f.h - h), longSide = std::max(f.w - w, f.h - h);
                if (shortSide < bestShort || (shortSide == bestShort && longSide < bestLong)) {
                    bestShort = shortSide;
                    bestLong = longSide;
                    best = {f.x, f.y, w, h};
                    bestTurned = turned;
                }
            }
        }
        // Pictures placed before this one already hold new positions, so after a failure the items
        // are only partly filled in.
        if (bestShort == INT_MAX)
            return false;
        it.x = best.x;
        it.y = best.y;
        it.rotated = bestTurned;
        std::vector<Box> next;
        for (const Box& f : free)
            split(f, best, next);
        // Keep only the maximal boxes.
        std::vector<Box> pruned;
        for (std::size_t a = 0; a < next.size(); ++a) {
            bool inside = next[a].w <= 0 || next[a].h <= 0;
            // Of two equal boxes the earlier one stays. Without the b < a test each would remove
            // the other and the space would be lost.
            for (std::size_t b = 0; b < next.size() && !inside; ++b)
                if (a != b && next[b].contains(next[a]) && (!next[a].contains(next[b]) || b < a))
                    inside = true;
            if (!inside)
                pruned.push_back(next[a]);
        }
        free = std::move(pruned);
    }
    return true;
}

} // namespace contentgen

#pragma once

#include "platform/GlyphAtlas.h"
#include "platform/Utf8.h"
#include "support/AllocCounter.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <string>

// What the text benchmarks share: their texts and the glyph atlas counters.
namespace bench {

// `chars` characters of the pool for text `index` in `variant`: spread over the pool, so texts
// differ from each other and from their other variant.
inline std::string pickText(const std::u32string& pool, int index, int variant, int chars)
{
    std::string out;
    for (int k = 0; k < chars; ++k)
        plat::appendUtf8(out,
                         pool[(static_cast<std::size_t>(index) * 7 + k * 13 + variant * 101) % pool.size()]);
    return out;
}

// The counters as the measured loop starts; `report` gives what the loop added.
struct GlyphCounters {
    std::uint64_t allocs = allocationCount();
    std::uint64_t uploads = plat::GlyphAtlas::get().uploadCount();
    std::uint64_t placed = plat::GlyphAtlas::get().placementCount();

    void report(benchmark::State& state, std::uint64_t frames) const
    {
        const double f = static_cast<double>(frames ? frames : 1);
        state.counters["allocs_per_frame"] = static_cast<double>(allocationCount() - allocs) / f;
        state.counters["atlas_uploads"] =
            static_cast<double>(plat::GlyphAtlas::get().uploadCount() - uploads);
        state.counters["glyphs_placed"] =
            static_cast<double>(plat::GlyphAtlas::get().placementCount() - placed);
        state.counters["atlas_pages"] = static_cast<double>(plat::GlyphAtlas::get().pageCount());
    }
};

} // namespace bench

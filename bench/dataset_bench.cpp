// The game's data set: generating it from its descriptions (the build step, sounds and map
// backgrounds included) and loading it at boot through gfInitAllDataTable.

#include "games/globals/_GVar.h"
#include "norva/core/Services.h"
#include "norva/globals/NamedValues.h"
#include "norva/manager/ResourceManager.h"
#include "norva/util/Logger.h"
#include "platform/FileSystem.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// The generator runs as a child process, so its start and its file writing are in the wall time,
// while the CPU column covers this process alone.
void BM_GenerateTheDataSet(benchmark::State& state)
{
    const std::string out = (std::filesystem::temp_directory_path() / "velkin_dataset_bench").string();
    const std::string cmd = std::string("'") + VELKIN_CONTENTGEN + "' '" + VELKIN_SOURCE_DIR +
                            "/tools/contentgen/content.json' '" + out + "' > /dev/null";
    for (auto _ : state)
        if (std::system(cmd.c_str()) != 0)
            state.SkipWithError("the generator failed");
    // Counted after the loop, outside the timing, and before the folder is removed.
    std::uintmax_t bytes = 0, files = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(out))
        if (e.is_regular_file())
            bytes += e.file_size(), ++files;
    state.counters["files"] = double(files);
    state.counters["MB"] = double(bytes) / (1 << 20);
    std::filesystem::remove_all(out);
}
// Fixed counts: 5 passes in each of 3 repetitions make 15 generator runs, with only the aggregates
// printed.
BENCHMARK(BM_GenerateTheDataSet)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3)->ReportAggregatesOnly();

void BM_LoadAtBoot(benchmark::State& state)
{
    static_cast<void>(plat::fs::setWorkingDirectory(VELKIN_RES_DIR));
    // An empty target discards what the load logs, so printing is not timed.
    norva::Logger::setTarget([](int, std::span<const norva::Value>) {});
    // The path is relative and needs the working directory set above.
    std::uintmax_t bytes = 0;
    for (const auto& e : std::filesystem::directory_iterator("games/r/cfg"))
        bytes += e.file_size();
    // The resource manager, the data tables and the named values are renewed or cleared first, so
    // that each pass loads afresh instead of on top of the last one.
    for (auto _ : state) {
        norva::Services::renewOne("ResourceManager");
        velkin::resetDataTables();
        norva::NamedValues::clear();
        velkin::gfInitAllDataTable();
    }
    state.counters["table MB"] = double(bytes) / (1 << 20);
}
BENCHMARK(BM_LoadAtBoot)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

} // namespace

BENCHMARK_MAIN();

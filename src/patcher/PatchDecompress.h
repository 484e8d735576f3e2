#pragma once

#include "patcher/InflateReader.h"
#include "patcher/PatchData.h"
#include "platform/Coroutine.h"

#include <cstdint>
#include <functional>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace velkin {

// Applies patch streams: a zlib (or gzip) stream whose inflated bytes are records back to
// back, each a path (32-bit little-endian length, then the bytes), an op byte ("-" delete,
// "*" or "+" write) and, for a write, a 32-bit data length and the data. A path inside the
// resource library's folder goes to the database while file access uses it, everything else
// to GAME_ROOT on disk.
//
// A stream succeeds only when inflate reports its end at a record boundary with no input left
// after it (a gzip file's members are read one after another); every failure has a code: 2 the
// path (or its length) cannot be read, 3 the data cannot be read whole or its length is 0 or
// above the cap, 4 the path is refused (outside the root, a stored digest's name, or through a
// link that leads out) or the change cannot be saved, 5 the op byte is missing or unknown. A
// stream is applied whole or not at all: nothing of a stream that fails stays (rows rolled
// back, files staged beside their targets and moved in only at the end).
//
// Work is resumable: after a record, once 5 s of processor time have passed since the last
// yield, the job yields; the task forms give the frame loop back there.
class PatchDecompress {
public:
    using FailCallback = std::function<void(int code)>;
    static constexpr std::size_t MAX_PATH_BYTES = 4096;
    static constexpr double YIELD_INTERVAL = 5;
    // The first read of a record's data; later reads double, up to 16 MiB.
    static constexpr std::size_t READ_STEP = 64 * 1024;

    static PatchDecompress& get();

    struct Result {
        bool finished = false;
        bool ok = false;
    };

    // Applies the downloaded patch file DECOMPRESS_ROOT/path once its SHA-256 matches the
    // entry's digest; a file that fails the check is deleted, a file applied whole too. A file
    // whose stream fails stays, and the patch record keeps it as failed: later runs pass it
    // over (a logged failure) instead of applying it again.
    [[nodiscard]] bool decompress(const PatchListEntry& entry, std::uint64_t size, FailCallback onFail = nullptr);
    // Applies a stream (packaged patches need no digest). The size is not used: the records
    // find the stream's end.
    [[nodiscard]] bool decompressStream(std::unique_ptr<std::istream> stream, std::uint64_t size,
                                        FailCallback onFail = nullptr);
    // The same inside a coroutine: yields to the next frame where the job yields.
    plat::Task decompressTask(PatchListEntry entry, std::uint64_t size, FailCallback onFail,
                              std::shared_ptr<Result> out);
    plat::Task decompressStreamTask(std::shared_ptr<std::istream> stream, std::uint64_t size,
                                    FailCallback onFail, std::shared_ptr<Result> out);

    void setReloadModule(bool on) { m_reloadModule = on; }
    bool reloadModule() const { return m_reloadModule; }
    bool shouldReloadModules() const { return m_shouldReloadModules; }
    // Saves one file's content and notices a write over a loaded module.
    [[nodiscard]] bool writeNewFile(std::string_view data, const std::string& fullPath, const std::string& path);
    // When a patched file replaced a loaded module: logs and runs the module list's binding
    // step again. No code is loaded from patched files in this build; patched data and content
    // take effect through the file and database routing.
    void tryReloadModules();

    // Exactly `length` bytes, or nothing and the count that did arrive.
    static std::pair<std::optional<std::string>, std::size_t> readSequence(InflateReader& reader,
                                                                         std::size_t length);

    // Processor time in seconds (injectable for tests).
    void setProcessorClock(std::function<double()> clock) { m_clock = std::move(clock); }
    // How many times jobs have yielded in this run.
    int yields() const { return m_yields; }

private:
    class Job;
    enum class Step { Yield, Done, Failed };
    bool checkDigest(const PatchListEntry& entry, const std::string& file, const FailCallback& onFail);
    // A patch the record holds as failed (same path and digest): logged, the callback told the
    // recorded code, not applied.
    bool failedBefore(const PatchListEntry& entry, const std::string& file, const FailCallback& onFail);
    static FailCallback recordingFailure(const PatchListEntry& entry, FailCallback onFail);
    bool finishFile(const std::string& file, bool ok);
    // A file written: a replaced loaded module is unloaded (when the switch is on).
    void noteWritten(const std::string& path);
    double processorTime() const;

    bool m_reloadModule = false;
    bool m_shouldReloadModules = false;
    std::optional<double> m_lastYield;
    std::function<double()> m_clock;
    int m_yields = 0;
};

} // namespace velkin

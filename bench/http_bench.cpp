// 1,000 GETs of 64 KB from a loopback server, 16 at a time: through Http (libcurl's multi
// interface pumped in a tight loop with curl_multi_poll) and through curl's own command-line
// client (--parallel) against the same server in the same run. Both use real time.

#include "../tests/support/LoopbackHttpServer.h"
#include "norva/network/Http.h"
#include "platform/CurlHttpTask.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

constexpr int REQUESTS = 1000;
constexpr int PARALLEL = 16;
// 65,536 bytes, so 1,000 requests carry about 65.5 MB of body per iteration.
constexpr std::size_t BODY = 64 * 1024;

// One server for the whole process, started on first use. The file is added once, by the second
// static's initialiser, and both benchmarks fetch from the same instance.
testing_support::LoopbackHttpServer& server()
{
    static testing_support::LoopbackHttpServer s;
    static const bool ready = [] {
        s.addFile("/blob", std::string(BODY, 'v'));
        s.setRecording(false);
        return true;
    }();
    (void)ready;
    return s;
}

void BM_HttpGets(benchmark::State& state)
{
    plat::curlHttp::install();
    auto http = norva::Http::create();
    const std::string url = server().url("/blob");
    int failed = 0;
    for (auto _ : state) {
        int started = 0;
        int done = 0;
        // Declared before it is assigned so that the function can pass itself to the next get. It
        // is captured by reference, so it must outlive every request still running; the loop below
        // ensures that by waiting for all of them.
        norva::Value callback;
        callback = norva::Value(norva::makeFunction([&](norva::Args a) {
            ++done;
            // A reply counts as good only with status 200 and a string body of the full size, so a
            // cut-off body is a failure too.
            if (a.size() < 3 || a[2].asNumber() != 200 || !a[1].isString() || a[1].asString().size() != BODY)
                ++failed;
            // Each completed request starts the next, which holds the number in flight at 16: the
            // first 16 start outside the callback and the other 984 inside it.
            if (started < REQUESTS) {
                ++started;
                http->get(url, callback);
            }
            return norva::Value();
        }));
        for (; started < PARALLEL; ++started)
            http->get(url, callback);
        while (done < REQUESTS)
            plat::curlHttp::poll(100);
    }
    if (failed)
        state.SkipWithError("some requests failed");
    // The library multiplies this by the iterations and divides by the time, so 1,000 requests in
    // half a second show as 2,000 per second.
    state.counters["requests_per_s"] =
        benchmark::Counter(REQUESTS, benchmark::Counter::kIsIterationInvariantRate);
    // Releases the client before the transport under it is shut down, and removes the task factory
    // last.
    http.reset();
    plat::curlHttp::shutdown();
    plat::HttpTask::setFactory(nullptr);
}

void BM_CurlCommandLine(benchmark::State& state)
{
    if (std::system("curl --version >/dev/null 2>&1") != 0) {
        state.SkipWithError("the curl command-line client is not installed");
        return;
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "velkin_http_bench_XXXXXX").string();
    // mkstemp writes the real name over the X characters in place, so path points into pattern,
    // which must stay alive and unchanged until the file is removed.
    char* path = pattern.data();
    int fd = mkstemp(path);
    if (fd < 0) {
        state.SkipWithError("no temporary file");
        return;
    }
    ::close(fd);
    {
        // The inner block closes the stream, which flushes the list to disk before curl reads it.
        std::ofstream config(path);
        for (int i = 0; i < REQUESTS; ++i)
            config << "url = \"" << server().url("/blob?n=" + std::to_string(i))
                   << "\"\noutput = \"/dev/null\"\n";
    }
    // With --fail an HTTP error status gives a non-zero exit code, which the loop relies on to
    // notice a failed run.
    const std::string command = "curl --silent --fail --parallel --parallel-max " + std::to_string(PARALLEL) +
                                " --config " + path + " 2>/dev/null";
    // Each iteration also pays for starting a shell and the client, while writing the list of
    // addresses is not timed.
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("curl failed");
            // Leaves the loop but not the function, so the temporary file is still removed.
            break;
        }
    }
    std::remove(path);
    state.counters["requests_per_s"] =
        benchmark::Counter(REQUESTS, benchmark::Counter::kIsIterationInvariantRate);
}

} // namespace

// Much of the work is waiting, on sockets or on a child process, and this process's CPU time would
// leave that out.
BENCHMARK(BM_HttpGets)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_CurlCommandLine)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

BENCHMARK_MAIN();

// The patcher's throughput, each figure the median of its runs:
// - downloads from a loopback server through PatchDownloadUtils (libcurl pumped with
//   curlHttp::poll): one 64 MiB file, and 200 files of 256 KiB five at a time, beside curl's
//   command-line client fetching the same files into files in the same run;
// - the applier's inflated MB/s on a 64 MiB stream of mixed records, into the disk and into the
//   resource library database, beside `pigz -dz` inflating the same stream (python3's zlib
//   when pigz is missing);
// - the peak resident memory the first 64 MiB download adds (what the download holds);
// - applying a stream of 1,000 files of 2 KiB, three folders deep, to disk (the per-file cost of
//   staging each file under a fresh temporary name, checking the folders on its way, and moving
//   it into place);
// - the SHA-256 check of a patch file.
// Real time throughout; run it from any folder (it works in a temporary one). With the argument
// "files" only the 1,000-file figure is measured.

#include "../tests/support/LoopbackHttpServer.h"
#include "config.h"
#include "norva/core/Application.h"
#include "norva/core/Services.h"
#include "norva/manager/ResourceManager.h"
#include "norva/util/Logger.h"
#include "patcher/PatchDecompress.h"
#include "patcher/PatchDownloadUtils.h"
#include "patcher/PatchSigning.h"
#include "patcher/PatchUtils.h"
#include "patcher/patch_config.h"
#include "patcher/patch_stream.h"
#include "platform/Action.h"
#include "platform/Clock.h"
#include "platform/CurlHttpTask.h"
#include "platform/FileSystem.h"
#include "platform/MainQueue.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <span>
#include <unistd.h>
#include <string>
#include <vector>

namespace {

constexpr int RUNS = 3;
constexpr std::size_t BIG = 64u << 20;
constexpr int SMALL_FILES = 200;
constexpr std::size_t SMALL = 256u << 10;
constexpr double MB = 1024.0 * 1024.0;

double now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

std::string bytes(std::size_t n, unsigned seed)
{
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (auto& c : s)
        c = static_cast<char>(rng());
    return s;
}

// Text-like data that deflates about 3:1, as content files and data tables do.
std::string content(std::size_t n, std::mt19937& rng)
{
    static const char* words[] = {"hero", "attack", "frame", "\"id\":", "1024,", "skill", "{", "}", " ", "\n"};
    std::string s;
    s.reserve(n + 16);
    while (s.size() < n) {
        s += words[rng() % 10];
        if (rng() % 4 == 0)
            s += std::to_string(rng() % 100000);
    }
    s.resize(n);
    return s;
}

plat::ActionRoot g_root;

void pumpUntil(const std::function<bool()>& done)
{
    while (!done()) {
        plat::curlHttp::poll(5);
        plat::mainQueue::drain();
        plat::Clock::advance();
        g_root.step(plat::Clock::STEP);
    }
}

double downloadAll(testing_support::LoopbackHttpServer& server, const std::vector<std::string>& paths, int parallel)
{
    auto& dl = velkin::PatchDownloadUtils::get();
    std::filesystem::remove_all("dl");
    std::filesystem::create_directories("dl");
    std::size_t next = 0;
    int running = 0;
    int finished = 0;
    int failed = 0;
    auto startMore = [&](auto& self) -> void {
        while (running < parallel && next < paths.size()) {
            const std::string p = paths[next];
            const std::string local = "dl/" + std::to_string(next++);
            ++running;
            dl.download(
                server.url(p), local,
                [&, self](const norva::Value&) {
                    --running;
                    ++finished;
                    self(self);
                },
                nullptr,
                [&, self](const norva::Value&) {
                    --running;
                    ++finished;
                    ++failed;
                    self(self);
                },
                true, "127.0.0.1");
        }
    };
    const double t0 = now();
    startMore(startMore);
    pumpUntil([&] { return finished == static_cast<int>(paths.size()); });
    const double t = now() - t0;
    if (failed)
        std::fprintf(stderr, "%d downloads failed\n", failed);
    return t;
}

// The process's peak resident size so far, in MiB.
double peakResidentMB()
{
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
    return 0;
}

double timeCommand(const std::string& cmd)
{
    const double t0 = now();
    if (std::system(cmd.c_str()) != 0)
        std::fprintf(stderr, "command failed: %s\n", cmd.c_str());
    return now() - t0;
}

double applyStream(const std::string& file, bool db)
{
    std::filesystem::remove_all("work");
    std::filesystem::create_directories("work");
    static_cast<void>(plat::fs::setWorkingDirectory("work"));
    velkin::config::reload();
    velkin::patch_config::reset();
    norva::Services::renewOne("ResourceManager");
    norva::ResourceManager::get().initialize();
    norva::Application::get().setForceMobile(db);
    if (db) {
        velkin::PatchUtils::affirmSqliteDB();
        (void)norva::ResourceManager::get().createDB();
    }
    const double t0 = now();
    bool ok = velkin::PatchDecompress::get().decompressStream(std::make_unique<std::ifstream>("../" + file, std::ios::binary), 0);
    const double t = now() - t0;
    norva::Services::renewOne("ResourceManager");
    static_cast<void>(plat::fs::setWorkingDirectory(".."));
    if (!ok)
        std::fprintf(stderr, "applying failed\n");
    return t;
}

// Applies a stream of 1,000 files of 2 KiB, three folders deep, into the disk; prints the
// median of the runs and the cost per file.
void thousandFiles()
{
    constexpr int FILES = 1000;
    std::mt19937 rng(11);
    std::string raw;
    for (int i = 0; i < FILES; ++i)
        raw +=
            velkin::patch_stream::writeRecord("games/lv" + std::to_string(i % 10) + "/part" +
                                                  std::to_string(i % 7) + "/f" + std::to_string(i) + ".dat",
                                              content(2048, rng));
    {
        std::ofstream("files.pat", std::ios::binary) << velkin::patch_stream::deflate(raw);
    }
    std::vector<double> runs;
    for (int r = 0; r < 7; ++r)
        runs.push_back(applyStream("files.pat", false));
    const double t = median(runs);
    std::printf("apply %d files of 2 KiB to disk: %8.1f ms   %6.1f us a file\n", FILES, t * 1e3,
                t * 1e6 / FILES);

    // The link check alone, over the folders the last run left (five on each file's way).
    static_cast<void>(plat::fs::setWorkingDirectory("work"));
    constexpr int ROUNDS = 20;
    bool inside = true;
    const double t0 = now();
    for (int r = 0; r < ROUNDS; ++r)
        for (int i = 0; i < FILES; ++i)
            inside = plat::fs::foldersStayInside("./src/games/lv" + std::to_string(i % 10) + "/part" +
                                                 std::to_string(i % 7) + "/f" + std::to_string(i) + ".dat") &&
                     inside;
    const double check = (now() - t0) / (ROUNDS * FILES);
    static_cast<void>(plat::fs::setWorkingDirectory(".."));
    std::printf("  the link check of a file's folders: %5.2f us%s\n", check * 1e6, inside ? "" : " (refused!)");
}

} // namespace

int main(int argc, char** argv)
{
    auto tmp = std::filesystem::temp_directory_path() / ("velkin-patch-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(tmp);
    static_cast<void>(plat::fs::setWorkingDirectory(tmp.string()));
    plat::ActionRoot::setCurrent(&g_root);
    plat::curlHttp::install();
    norva::Logger::setTarget([](int, std::span<const norva::Value>) {});
    if (argc > 1 && std::string(argv[1]) == "files") {
        thousandFiles();
        plat::curlHttp::shutdown();
        plat::ActionRoot::setCurrent(nullptr);
        std::filesystem::remove_all(tmp);
        return 0;
    }
    velkin::PatchDownloadUtils::get().initialize();
    velkin::PatchDownloadUtils::get().DEBUG_RANGEDOWNLOAD = false;
    velkin::patch_config::get().DOWNLOAD_MAX_BYTES = BIG + (1u << 20);

    testing_support::LoopbackHttpServer server;
    server.setRecording(false);
    server.addFile("/big", bytes(BIG, 1));
    std::vector<std::string> smallPaths;
    for (int i = 0; i < SMALL_FILES; ++i) {
        smallPaths.push_back("/s" + std::to_string(i));
        server.addFile(smallPaths.back(), bytes(SMALL, 100 + static_cast<unsigned>(i)));
    }

    std::vector<double> bigOurs, bigCurl, smallOurs, smallCurl;
    std::string smallUrls;
    for (std::size_t i = 0; i < smallPaths.size(); ++i)
        smallUrls += " -o dl/" + std::to_string(i) + " " + server.url(smallPaths[i]);
    const double peakBefore = peakResidentMB();
    for (int r = 0; r < RUNS; ++r) {
        bigOurs.push_back(downloadAll(server, {"/big"}, 1));
        if (r == 0)
            std::printf("download 64 MiB holds:    %8.1f MiB at its peak (resident growth)\n",
                        peakResidentMB() - peakBefore);
        std::filesystem::remove_all("dl");
        std::filesystem::create_directories("dl");
        bigCurl.push_back(timeCommand("curl -s -o dl/big " + server.url("/big")));
        smallOurs.push_back(downloadAll(server, smallPaths, 5));
        std::filesystem::remove_all("dl");
        std::filesystem::create_directories("dl");
        smallCurl.push_back(timeCommand("curl -s --parallel --parallel-max 5" + smallUrls));
    }
    const double smallMB = SMALL_FILES * SMALL / MB;
    std::printf("download 64 MiB:          PatchDownloadUtils %8.1f MB/s   curl %8.1f MB/s   ratio %.2f\n",
                BIG / MB / median(bigOurs), BIG / MB / median(bigCurl), median(bigCurl) / median(bigOurs));
    std::printf("download 200 x 256 KiB:   PatchDownloadUtils %8.1f MB/s   curl %8.1f MB/s   ratio %.2f\n",
                smallMB / median(smallOurs), smallMB / median(smallCurl), median(smallCurl) / median(smallOurs));

    // A 64 MiB stream of mixed records: many small files, some large ones, a few deletes.
    std::mt19937 rng(7);
    std::string raw;
    std::size_t inflatedData = 0;
    int n = 0;
    while (raw.size() < BIG) {
        const std::size_t size = (n % 50 == 49) ? (1u << 20) : 200 + rng() % 30000;
        const std::string path = (n % 3 == 0 ? "scripts/f" : "games/r/cfg/f") + std::to_string(n) + ".dat";
        raw += velkin::patch_stream::writeRecord(path, content(size, rng));
        if (n % 40 == 39)
            raw += velkin::patch_stream::deleteRecord("games/r/cfg/f" + std::to_string(n - 1) + ".dat");
        inflatedData += size;
        ++n;
    }
    {
        std::ofstream("stream.pat", std::ios::binary) << velkin::patch_stream::deflate(raw);
    }
    const double inflatedMB = static_cast<double>(raw.size()) / MB;
    const bool havePigz = std::system("command -v pigz >/dev/null 2>&1") == 0;
    const std::string inflateCmd = havePigz ? "pigz -dz < stream.pat > /dev/null"
                                            : "python3 -c \"import zlib,sys;zlib.decompress(open('stream.pat','rb').read())\"";
    std::vector<double> disk, db, inflate, sha;
    for (int r = 0; r < RUNS; ++r) {
        disk.push_back(applyStream("stream.pat", false));
        db.push_back(applyStream("stream.pat", true));
        inflate.push_back(timeCommand(inflateCmd));
        const double t0 = now();
        auto digest = velkin::PatchSigning::sha256File("stream.pat");
        sha.push_back(now() - t0);
        if (!digest)
            std::fprintf(stderr, "hash failed\n");
    }
    const double streamMB = static_cast<double>(std::filesystem::file_size("stream.pat")) / MB;
    std::printf("apply %d records (%.0f MiB inflated, %.1f MiB on the wire):\n", n, inflatedMB, streamMB);
    std::printf("  to disk      %8.1f MB/s inflated\n", inflatedMB / median(disk));
    std::printf("  to database  %8.1f MB/s inflated\n", inflatedMB / median(db));
    std::printf("  %s %8.1f MB/s inflated   disk ratio %.2f\n", havePigz ? "pigz -dz   " : "python zlib",
                inflatedMB / median(inflate), median(inflate) / median(disk));
    std::printf("sha256 check %8.1f MB/s\n", streamMB / median(sha));
    thousandFiles();

    plat::curlHttp::shutdown();
    server.stop();
    plat::ActionRoot::setCurrent(nullptr);
    std::filesystem::remove_all(tmp);
    return 0;
}

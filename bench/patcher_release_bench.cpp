// Frame times of the patcher's release step in the game binary on the offscreen driver: a work
// root packaging a 20 MB resource library and one 64 MiB patch (64 records of 1 MiB of
// incompressible bytes, all under games/r), released on a phone (forced). The window is from the
// first to the last frame at which the release moves the bar (the database copy's 20 chunks, then
// the patch). Reports the longest and the mean frame of that window, each the median of 3 runs,
// with the frame count and LP_NUM_THREADS. Real time; run from anywhere.

#include "patcher/patch_stream.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <sqlite3.h>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
namespace ps = velkin::patch_stream;

namespace {

// An odd count, so that the median is a run that was measured: with 3 sorted values, index 3 / 2 =
// 1 is the middle one.
constexpr int RUNS = 3;

// Spends one 64-bit draw on 8 bytes, lowest byte first, which is far fewer draws than one per byte
// for the 84 MB made here.
std::string randomBytes(std::mt19937_64& rng, std::size_t n)
{
    std::string out(n, '\0');
    // Only whole groups of 8 are filled; a remainder would stay zero. Both sizes asked for,
    // 1,000,000 and 1,048,576, divide by 8, so no such tail appears.
    for (std::size_t i = 0; i + 8 <= n; i += 8) {
        const std::uint64_t v = rng();
        for (int k = 0; k < 8; ++k)
            out[i + static_cast<std::size_t>(k)] = static_cast<char>(v >> (8 * k));
    }
    return out;
}

void writeFile(const fs::path& p, const std::string& bytes)
{
    // An ofstream creates the file but not its folders, so these must exist before it opens.
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A library of 20 MB: rows of 1 MB blobs.
bool makeDatabase(const fs::path& p, std::mt19937_64& rng)
{
    fs::create_directories(p.parent_path());
    sqlite3* db = nullptr;
    if (sqlite3_open(p.string().c_str(), &db) != SQLITE_OK)
        return false;
    sqlite3_exec(db, "CREATE TABLE filelib(filename STRING PRIMARY KEY ASC, content BLOB, md5 TEXT);", nullptr,
                 nullptr, nullptr);
    // One transaction holds all 20 inserts; without it SQLite would commit, and sync to disk,
    // after each row.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO filelib VALUES(?, ?, 'x')", -1, &st, nullptr);
    for (int i = 0; i < 20; ++i) {
        const std::string name = "games/r/packaged/" + std::to_string(i) + ".bin";
        const std::string blob = randomBytes(rng, 1000000);
        // SQLITE_TRANSIENT has SQLite take its own copy: name and blob die at the end of each
        // pass, while the statement keeps its bindings until the next pass binds new ones.
        sqlite3_bind_text(st, 1, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_blob(st, 2, blob.data(), static_cast<int>(blob.size()), SQLITE_TRANSIENT);
        sqlite3_step(st);
        // A stepped statement must be reset before it can be bound again. The reset leaves the old
        // bindings in place, and the next pass replaces both.
        sqlite3_reset(st);
    }
    // The statement has to go before the connection, since sqlite3_close refuses to close while
    // one is still open.
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return true;
}

// The figures of one run. Times are in seconds and become milliseconds only when printed.
struct Figures {
    double longest = 0;
    // The longest frame of the database copy alone (every bar move before the patch's).
    double longestCopy = 0;
    double mean = 0;
    std::size_t frames = 0;
};

// Gives an empty string when the file cannot be opened; for the frame times that means no rows and
// a mean of 0.
std::string readAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

} // namespace

int main()
{
    // The fixed seed gives the same library and patch bytes at every start, so figures of
    // different builds can be compared.
    std::mt19937_64 rng(42);
    const fs::path base = fs::temp_directory_path() / ("velkin_release_bench_" + std::to_string(::getpid()));
    fs::create_directories(base);
    std::string raw;
    for (int i = 0; i < 64; ++i)
        raw += ps::writeRecord("games/r/bench/" + std::to_string(i) + ".bin", randomBytes(rng, 1u << 20));
    const std::string patch = ps::deflate(raw, 1);
    const fs::path dbTemplate = base / "template.db";
    if (!makeDatabase(dbTemplate, rng)) {
        std::fprintf(stderr, "cannot make the database\n");
        return 1;
    }
    // Kept in memory so that each run writes itself a fresh copy, whatever the run before did to
    // its own.
    const std::string db = readAll(dbTemplate);

    std::vector<Figures> runs;
    for (int run = 0; run < RUNS; ++run) {
        const fs::path root = base / ("root" + std::to_string(run));
        fs::create_directories(root);
        // Links the top-level entries instead of copying them, and leaves out names that start
        // with a dot. The run's own patch files are then written beside the links.
        for (const auto& entry : fs::directory_iterator(VELKIN_RES_DIR))
            if (entry.path().filename().string()[0] != '.')
                fs::create_symlink(entry.path(), root / entry.path().filename());
        writeFile(root / "dpatches/patches/big.pat", patch);
        // The size listed is that of the deflated file as written above, not of the 64 MiB of
        // records in it.
        writeFile(root / "dpatches/patches.list",
                  "{\"path\":\"patches/big.pat\",\"ver\":1,\"size\":" + std::to_string(patch.size()) + "}");
        writeFile(root / "dpatches/res", db);
        const fs::path times = root / "frames.txt";
        // The quotes keep paths with spaces whole, and 2>&1 sends both output streams into the
        // pipe, so the progress lines are found on either one.
        const std::string cmd = "cd '" + root.string() + "' && env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "
                                "VELKIN_DOCUMENTS_DIR='" + (root / ".docs").string() + "' '" VELKIN_BINARY "' "
                                "--frames 320 --launch __start_patcher__=1 --launch __force_mobile__=1 "
                                "--launch __frame_times__='" + times.string() + "' 2>&1";
        FILE* p = popen(cmd.c_str(), "r");
        std::string out;
        char buf[4096];
        std::size_t n;
        // Reads to the end of the output before pclose, so the game never stalls on a full pipe.
        // If popen failed, the loop is skipped and rc becomes -1, which ends the benchmark below.
        while (p && (n = fread(buf, 1, sizeof buf, p)) > 0)
            out.append(buf, n);
        const int rc = p ? pclose(p) : -1;
        std::vector<std::uint64_t> moves;
        std::regex line(R"(release progress: [0-9.e-]+ frame ([0-9]+))");
        for (auto it = std::sregex_iterator(out.begin(), out.end(), line); it != std::sregex_iterator(); ++it)
            moves.push_back(std::stoull((*it)[1].str()));
        // 20 chunks of the copy and one move for the patch make 21. With any other count the
        // window would not be the one described, so the benchmark stops. The check also guarantees
        // that front() and back() below have an element.
        if (rc != 0 || moves.size() != 21) {
            std::fprintf(stderr, "run %d: exit %d, %zu bar moves\n%s\n", run, rc, moves.size(), out.c_str());
            return 1;
        }
        Figures f;
        std::istringstream in(readAll(times));
        std::string row;
        double sum = 0;
        while (std::getline(in, row)) {
            // "frame wall-seconds ...": the other columns are CPU times and whether it drew.
            std::uint64_t frame;
            double seconds;
            // Skips a row that does not begin with a frame number and a time, such as a heading.
            if (!(std::istringstream(row) >> frame >> seconds))
                continue;
            if (frame < moves.front() || frame > moves.back())
                continue;
            f.longest = std::max(f.longest, seconds);
            // The last move is the patch's, so its frame counts towards longest and mean but not
            // the copy. With moves at frames 40 to 60, frames 40 to 59 are the copy's and frame 60
            // is the patch's.
            if (frame < moves.back())
                f.longestCopy = std::max(f.longestCopy, seconds);
            sum += seconds;
            ++f.frames;
        }
        f.mean = f.frames ? sum / static_cast<double>(f.frames) : 0;
        runs.push_back(f);
        std::printf("run %d: %zu frames, longest %.1f ms (copy %.1f ms), mean %.2f ms\n", run, f.frames,
                    f.longest * 1000, f.longestCopy * 1000, f.mean * 1000);
    }
    // Takes the median of one field at a time, so the figures printed together may come from
    // different runs.
    auto median = [&](auto field) {
        std::vector<double> v;
        for (const Figures& f : runs)
            v.push_back(field(f));
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    // The game inherits this environment through popen, so the value printed is also the one it
    // ran with. A null pointer must not reach %s, hence "unset".
    const char* threads = std::getenv("LP_NUM_THREADS");
    std::printf("release of a 20 MB library and a 64 MiB patch (compressed %.1f MiB), LP_NUM_THREADS=%s:\n"
                "  longest frame %.1f ms (of the copy alone %.1f ms), mean frame %.2f ms (medians of %d runs)\n",
                static_cast<double>(patch.size()) / (1 << 20), threads ? threads : "unset",
                median([](const Figures& f) { return f.longest; }) * 1000,
                median([](const Figures& f) { return f.longestCopy; }) * 1000,
                median([](const Figures& f) { return f.mean; }) * 1000, RUNS);
    // remove_all deletes the symbolic links themselves and does not follow them, so the resource
    // folder keeps its files.
    fs::remove_all(base);
    return 0;
}

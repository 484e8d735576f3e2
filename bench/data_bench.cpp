/*
 * Times the reading of game data: table literals, JSON data tables, module-form files and files
 * held in a SQLite library. The text inputs are built in memory, kept in function-local statics
 * and fetched before the timed loops, so generating them is never measured and repeated runs parse
 * the same text. The library benchmark instead writes a real database into a temporary folder,
 * which it makes its working directory for the run. Where a benchmark leaves out the cost of
 * freeing a result, it empties the result between PauseTiming and ResumeTiming, before the
 * destructor at the end of the loop body would do it on the clock.
 */
#include "norva/core/Services.h"
#include "norva/core/Json.h"
#include "norva/manager/ResourceManager.h"
#include "norva/util/DataLiteral.h"
#include "norva/util/Logger.h"
#include "platform/FileSystem.h"
#include "support/ModuleFormFiles.h"
#include "util/JsonParser.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <sqlite3.h>
#include <string>
#include <unistd.h>

namespace {

// 5,242,880 bytes. The generators test it only between whole layers or rows, so a text ends
// slightly above it and its brackets still balance.
constexpr std::size_t TARGET_BYTES = 5u << 20;

// A content file in the shape of the animation files: layers of key-frame rows (records with
// name keys, nested position and matrix lists, UTF-8 layer names) and long runs of numbers in
// single lists, nested six deep under the returned table.
const std::string& literalFile()
{
    static const std::string text = [] {
        // The fixed seed makes every run of the same build parse the same numbers, which keeps
        // timings comparable.
        std::mt19937 rng(7);
        std::uniform_real_distribution<double> real(-500, 500);
        std::uniform_int_distribution<int> small(0, 999);
        char buf[64];
        auto num = [&](double d) {
            // Fifteen significant digits give long fractions to parse; even with sign and exponent
            // such a number stays far below the 64 characters of buf.
            std::snprintf(buf, sizeof buf, "%.15g", d);
            return std::string(buf);
        };
        std::string out = "return {\n    version = 2,\n    fps = 24,\n    layers = {\n";
        for (int layer = 0; out.size() < TARGET_BYTES; ++layer) {
            out += "        {\n            name = \"图层_" + std::to_string(layer) + "\",\n";
            out += "            blend = \"normal\",\n            rows = {\n";
            for (int row = 0; row < 40; ++row) {
                // Dividing by 500 brings the matrix numbers into -1 to 1, and alpha lies in 0 to
                // 1. Ticks run 0, 2, 4 up to 78 over the 40 rows.
                out += "                {tick = " + std::to_string(row * 2) + ", tex = \"hero_" +
                       std::to_string(small(rng)) + ".png\", visible = true, pos = {" + num(real(rng)) +
                       ", " + num(real(rng)) + ", 0}, m = {" + num(real(rng) / 500) + ", " +
                       num(real(rng) / 500) + ", " + num(real(rng) / 500) + ", " + num(real(rng) / 500) +
                       "}, alpha = " + num(small(rng) / 999.0) + "},\n";
            }
            out += "            },\n            keys = {";
            for (int k = 0; k < 400; ++k) {
                if (k) out += ", ";
                // Every third number, from k = 0, is a fraction and the others are whole: 134
                // fractions and 266 integers in each list of 400, so both number forms are parsed.
                out += k % 3 ? std::to_string(small(rng)) : num(real(rng));
            }
            out += "},\n        },\n";
        }
        out += "    },\n}\n";
        return out;
    }();
    return text;
}

// A data table of twelve text columns, as the game's tables are shipped.
const std::string& tableFile()
{
    static const std::string text = [] {
        std::string out =
            R"({"fields":["ID","Name","Desc","Type","Price","Count","Limit","Page","Weight","Tip","Data","Rate"],)"
            R"("types":["I","S","S","I","I","I","I","I","I","S","T","F"],"values":[)";
        for (int id = 1; out.size() < TARGET_BYTES; ++id) {
            // The comma goes before each row but the first, because JSON allows none after the
            // last.
            if (id > 1) out += ',';
            // Every cell is a quoted string, numbers included, in the order of the twelve fields.
            // Row 8 has type 1 (8 % 7), price 24, count 8, limit -1, page 0 (8 % 4), weight 8,
            // data {8, 2, {x = 1}} and rate 0.8.
            out += "[\"" + std::to_string(id) + "\",\"商品" + std::to_string(id) +
                   "\",\"一件很好的商品，用来测试\",\"" + std::to_string(id % 7) + "\",\"" +
                   std::to_string(id * 3 % 1000) + "\",\"" + std::to_string(id % 50) + "\",\"-1\",\"" +
                   std::to_string(id % 4) + "\",\"" + std::to_string(id % 100) + "\",\"N\",\"{" +
                   std::to_string(id) + ", 2, {x = 1}}\",\"0." + std::to_string(id % 97) + "\"]";
        }
        out += "]}";
        return out;
    }();
    return text;
}

// Argument 0: the tree is dropped outside the measured time (the reader alone); argument 1:
// inside it (reading and freeing a content file).
void BM_ParseTableLiteralFile(benchmark::State& state)
{
    const std::string& text = literalFile();
    const bool withDrop = state.range(0) == 1;
    for (auto _ : state) {
        auto v = norva::parseDataFile(text);
        if (!v) state.SkipWithError("the generated file did not parse");
        benchmark::DoNotOptimize(v);
        // v lives for one pass of the loop, so with argument 1 its destructor runs while the clock
        // does. With argument 0 the reset leaves that destructor nothing to free.
        if (!withDrop) {
            state.PauseTiming();
            v.reset();
            state.ResumeTiming();
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["file_MB"] = static_cast<double>(text.size()) / (1 << 20);
}

// The whole load of a data table: the JSON parse and the conversion into the game's nested
// rows, with the trees freed outside the measured time.
void BM_ParseDataTableJson(benchmark::State& state)
{
    const std::string& text = tableFile();
    norva::Logger::setEnabled(norva::Logger::LEVEL_ERROR, false);
    for (auto _ : state) {
        auto decoded = norva::parseJson(text);
        // A failed parse hands on a default Value, so the empty result is never dereferenced.
        norva::Value t = velkin::JsonParser::parseTwoDimension(decoded ? *decoded : norva::Value());
        if (!t.isTable()) state.SkipWithError("the generated table did not parse");
        benchmark::DoNotOptimize(t);
        state.PauseTiming();
        // Both trees have to be emptied here: left to their destructors, they would be freed after
        // ResumeTiming and counted.
        decoded.reset();
        t = norva::Value();
        state.ResumeTiming();
    }
    norva::Logger::reset();
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["file_MB"] = static_cast<double>(text.size()) / (1 << 20);
}

// Its two halves apart: the JSON parse alone, and the conversion of the parsed file alone.
void BM_DataTableJsonParseOnly(benchmark::State& state)
{
    const std::string& text = tableFile();
    for (auto _ : state) {
        auto decoded = norva::parseJson(text);
        if (!decoded) state.SkipWithError("the generated table did not parse");
        benchmark::DoNotOptimize(decoded);
        state.PauseTiming();
        decoded.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// Parses the text once before the loop and converts that same tree in each pass, so no JSON
// parsing is in the figure. The bytes processed are still those of the JSON text, which lets the
// rate be set beside that of the parse alone.
void BM_DataTableConversionOnly(benchmark::State& state)
{
    const std::string& text = tableFile();
    norva::Logger::setEnabled(norva::Logger::LEVEL_ERROR, false);
    auto decoded = norva::parseJson(text);
    if (!decoded) {
        state.SkipWithError("the generated table did not parse");
        return;
    }
    for (auto _ : state) {
        norva::Value t = velkin::JsonParser::parseTwoDimension(*decoded);
        if (!t.isTable()) state.SkipWithError("the generated table did not convert");
        benchmark::DoNotOptimize(t);
        state.PauseTiming();
        t = norva::Value();
        state.ResumeTiming();
    }
    norva::Logger::reset();
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// 10,000 reads of different files from a resource library database in database-first mode.
void BM_ReadTenThousandLibraryFiles(benchmark::State& state)
{
    constexpr int FILES = 10000;
    namespace fsys = std::filesystem;
    // The process id keeps the folders of two benchmark processes running at once apart.
    fsys::path dir = fsys::temp_directory_path() / ("velkin_bench_" + std::to_string(::getpid()));
    fsys::create_directories(dir);
    // The database is created and opened by the relative name "res", so the working directory must
    // be the temporary folder until the reads are done. The old one is kept to return to.
    std::string oldCwd = plat::fs::workingDirectory();
    if (!plat::fs::setWorkingDirectory(dir.string())) {
        state.SkipWithError("cannot enter the temporary folder");
        return;
    }
    std::string payload(1024, 'x');
    std::vector<std::string> names;
    names.reserve(FILES);
    {
        // Filled in one transaction, as the patcher's unpacking would; the reads are measured.
        sqlite3* db = nullptr;
        sqlite3_open("res", &db);
        // STRING gives the column numeric affinity in SQLite, but names such as
        // games/r/cfg/file_0.json do not look like numbers and stay text. Without the BEGIN each
        // insert would commit on its own and the filling would take far longer.
        sqlite3_exec(db,
                     "CREATE TABLE `filelib`(`filename` STRING PRIMARY KEY ASC,`content` BLOB,`md5` TEXT);"
                     "BEGIN;",
                     nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO filelib VALUES(?,?,'')", -1, &insert, nullptr);
        for (int i = 0; i < FILES; ++i) {
            names.push_back("games/r/cfg/file_" + std::to_string(i) + ".json");
            // SQLite copies the name (SQLITE_TRANSIENT) but only points at the payload
            // (SQLITE_STATIC), so payload must stay alive and unchanged until the statement is
            // finalized.
            sqlite3_bind_text(insert, 1, names.back().c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_blob(insert, 2, payload.data(), static_cast<int>(payload.size()), SQLITE_STATIC);
            sqlite3_step(insert);
            // A statement that has been stepped must be reset before new values can be bound to
            // it.
            sqlite3_reset(insert);
        }
        // The order matters: sqlite3_close refuses a connection with unfinalized statements, and
        // closing before the COMMIT would lose the rows.
        sqlite3_finalize(insert);
        sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    norva::Services::renewOne("ResourceManager");
    // Taken after the renewal, so that the reference is to the renewed manager; it must not be
    // used past the second renewal below.
    auto& rm = norva::ResourceManager::get();
    if (!rm.setDB(true, true, "res", std::string("games/r")))
        state.SkipWithError("no resource library");
    // The sum gives the reads a visible result, so they cannot be optimized away. A file that is
    // not found adds 0.
    std::size_t bytes = 0;
    for (auto _ : state) {
        for (const std::string& name : names) {
            auto b = rm.readFile(name);
            bytes += b ? b->size() : 0;
        }
    }
    // One pass is 10,000 reads, so the item rate is files per second while the reported time is
    // that of the whole pass.
    state.SetItemsProcessed(state.iterations() * FILES);
    benchmark::DoNotOptimize(bytes);
    norva::Services::renewOne("ResourceManager");
    // The process leaves the folder before it is deleted. The deletion also matters to the next
    // call of this function, whose CREATE TABLE needs a new database.
    static_cast<void>(plat::fs::setWorkingDirectory(oldCwd));
    fsys::remove_all(dir);
}

// Module-form files that were quadratic (every store walked the stored table, every name was
// looked up among all bindings), each beside a literal-form file of the same size.
// Argument 0: 2,000 stores of one table holding 50,000 tables (about 180 KB); 1: 80,000
// bindings and 80,000 stores (about 3.8 MB).
const std::string& moduleFile(std::int64_t which)
{
    // The first call builds both texts, whichever is asked for; this happens before the timed loop
    // because the caller passes the result in as an argument.
    static const std::string stores = testing_support::manyStoresOfABigTableFile(50'000, 2'000, 10);
    static const std::string bindings = testing_support::manyBindingsFile(80'000);
    return which == 0 ? stores : bindings;
}

// The parsed value is destroyed at the end of each pass with the clock running, so these times
// include freeing it, for module and flat files alike.
void parseEach(benchmark::State& state, const std::string& text)
{
    for (auto _ : state) {
        auto v = norva::parseDataFile(text);
        if (!v) state.SkipWithError("the generated file did not parse");
        benchmark::DoNotOptimize(v);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["file_KB"] = static_cast<double>(text.size()) / 1024;
}

void BM_ParseModuleForm(benchmark::State& state)
{
    parseEach(state, moduleFile(state.range(0)));
}

void BM_ParseFlatFileOfTheSameSize(benchmark::State& state)
{
    // An empty string marks a text not built yet. The argument indexes the array directly, so it
    // may only be 0 or 1.
    static std::string flat[2];
    std::string& text = flat[state.range(0)];
    if (text.empty()) text = testing_support::flatFileOfSize(moduleFile(state.range(0)).size());
    parseEach(state, text);
}

} // namespace

// The same argument in this line and the next gives a pair of equal size to compare: 0 for the
// many stores, 1 for the many bindings.
BENCHMARK(BM_ParseModuleForm)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseFlatFileOfTheSameSize)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseTableLiteralFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseDataTableJson)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DataTableJsonParseOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DataTableConversionOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadTenThousandLibraryFiles)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

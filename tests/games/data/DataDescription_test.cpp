// The data set's descriptions through the content generator: a broken description fails the build
// naming the file, the entry and the reason; a sound one reports its placeholders and balance.

#include "platform/FileSystem.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>

namespace {

using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;

// The content generator is run as a separate process on a temporary copy of the committed
// descriptions, and its exit status and printed text are judged. generate() prepares the folder,
// applies at most one edit, starts the tool and returns both results in a ToolRun. The failure
// tests look for a non-zero status and a given message, while the music test needs a successful
// run and compares its tracks with those the build staged. The report test starts nothing and
// reads what the build's own run left behind.
struct ToolRun {
    int exitCode;
    std::string output;
};

// Copies the committed descriptions, lets `change` edit one file, runs the generator on them.
ToolRun generate(const testing_support::TempDir& dir, const std::string& file, const std::function<void(Json&)>& change,
                 const std::string& raw = std::string(), const std::string& env = std::string())
{
    const fs::path source = fs::path(VELKIN_SOURCE_DIR) / "tools" / "contentgen" / "data";
    fs::create_directories(dir.path() / "data");
    for (const auto& entry : fs::directory_iterator(source))
        fs::copy_file(entry.path(), dir.path() / "data" / entry.path().filename(), fs::copy_options::overwrite_existing);
    std::string error;
    // An empty file name leaves all copies as committed. `change` is not called then, which is why
    // callers may pass nullptr for it.
    if (!file.empty()) {
        const std::string path = (dir.path() / "data" / file).string();
        // A non-empty `raw` replaces the whole file and takes precedence over `change`; this is
        // how text that is not JSON gets in.
        if (!raw.empty()) {
            EXPECT_TRUE(plat::fs::writeFileAtomic(path, raw, &error));
        } else {
            // `file` has to name one of the copied descriptions, as the read result is
            // dereferenced directly. The ordered JSON type keeps the keys in their written order,
            // so the edit is the one difference in content.
            Json j = Json::parse(*plat::fs::readFile(path));
            change(j);
            EXPECT_TRUE(plat::fs::writeFileAtomic(path, j.dump(1), &error));
        }
    }
    // The configuration names the folder filled above, relative to its own place in the temporary
    // directory.
    EXPECT_TRUE(plat::fs::writeFileAtomic(dir.file("content.json"), R"({"gameData": "data"})", &error));
    const std::string tool = (fs::path(VELKIN_BINARY).parent_path() / "tools" / "contentgen").string();
    // `env` stands in front of the command, so the shell sets that variable for this one process.
    // The quotes keep a path with spaces in one piece, and 2>&1 comes after the file redirection
    // so that error messages land in out.txt as well.
    const std::string cmd = env + " '" + tool + "' '" + dir.file("content.json") + "' '" + dir.file("root") + "' '" +
                            dir.file("report.txt") + "' > '" + dir.file("out.txt") + "' 2>&1";
    // This is the status std::system gives, not the plain exit code: on Linux an exit with 1
    // arrives as 256. Compare it with zero and nothing else.
    const int rc = std::system(cmd.c_str());
    return {rc, plat::fs::readFile(dir.file("out.txt")).value_or("")};
}

TEST(DataDescription, ABrokenDescriptionFailsNamingFileEntryAndReason)
{
    // A case either edits parsed JSON through `change` or supplies the whole text in `raw`;
    // `expected` is a part of the output, not all of it.
    struct Case {
        const char* name;
        std::string file;
        std::function<void(Json&)> change;
        std::string raw;
        std::string expected;
    };
    // The messages depend on the committed data, so a change there can call for new figures here.
    // The duplicate store row is appended and reported as store[36], which holds while the file
    // has 36 rows. Some balance cases move the limit instead of the heroes: with newbieLastReach
    // at 0.1, a reach of 0.19 is already too much. In another case the levels cost 108000 of 90000
    // gold, a share of 1.2 where 0.5 is allowed.
    const Case cases[] = {
        {"not JSON", "economy.json", nullptr, "{\"store\": [", "economy.json: not a JSON object"},
        {"duplicate store row", "economy.json", [](Json& j) { j["store"]["rows"].push_back(j["store"]["rows"][1]); }, "",
         "Store.json row 5 (from economy.json store[36]): duplicate id, first from economy.json store[1]"},
        {"unknown item type", "economy.json", [](Json& j) { j["store"]["rows"][0][2] = "drop_ITEM_FOO"; }, "",
         "economy.json store[0]: unknown item type \"drop_ITEM_FOO\""},
        {"limit 0", "economy.json", [](Json& j) { j["store"]["rows"][0][6] = 0; }, "",
         "Store.json row 1 (economy.json store[0]): Limit is -1 (none) or at least 1"},
        {"a hero drop of no hero", "economy.json", [](Json& j) { j["heroDrops"][0]["starMax"] = 6; }, "",
         "TowerDropData.json row 45001: no hero 1016001"},
        {"reversed box bounds", "economy.json",
         [](Json& j) { j["drops"]["rows"][2]["boxes"][0] = Json::array({0, "drop_ITEM_GOLD", 100, 50}); }, "",
         "DropData.json row 44001 data1 (economy.json drops.rows[2]): p1 above p2"},
        {"unknown conversion", "texts.json", [](Json& j) { j["client"][0][2] = "账号%x"; }, "",
         "texts.json client[0] (text 1): the conversion %x"},
        {"wrong arity", "texts.json", [](Json& j) { j["server"][5][1] = 2; }, "",
         "texts.json server[5] (text 105): 1 values formatted in, arity says 2"},
        {"duplicate text", "texts.json", [](Json& j) { j["server"].push_back(j["server"][0]); }, "",
         "TextData.json row 100 (from texts.json server[28]): duplicate id"},
        {"a path end outside the view", "world.json", [](Json& j) { j["layouts"][0]["paths"][0]["end"] = {950, 170}; },
         "", "world.json layout 1 path 1: a point with its start offsets leaves [0, 960) x [0, 640)"},
        {"unknown layout", "world.json", [](Json& j) { j["chapters"][1]["layouts"][0] = 9; }, "",
         "world.json chapters[1] mission 70011: unknown layout 9"},
        {"a first chapter the newbies cannot win", "world.json", [](Json& j) { j["chapters"][0]["hp"] = 6; }, "",
         "the newbie heroes must reach 1.5 x every wave's hit points in chapter 1"},
        {"a third chapter the newbies can win", "world.json", [](Json& j) { j["chapters"][2]["hp"] = 1; }, "",
         "from chapter 3 on some wave must exceed the newbie heroes (0.7)"},
        {"a chapter out of reach of a player who played on", "world.json", [](Json& j) { j["chapters"][4]["hp"] = 20; },
         "", "balance: chapter 5 (mission 70041): the played roster (6 heroes, star 3, level 5) reaches 0.27 of a wave's "
             "hit points, its levels cost 10800 gold of 150000 earned before: a player who played on must reach 0.45"},
        {"levels the chapters before cannot pay", "heroes.json", [](Json& j) { j["curves"]["expBase"] = 2000; }, "",
         "balance: chapter 4 (mission 70031): the played roster (6 heroes, star 3, level 3) reaches 0.65 of a wave's hit "
         "points, its levels cost 108000 gold of 90000 earned before: the levels must cost at most 0.5 of it"},
        {"a last chapter the new player's heroes can win", "world.json",
         [](Json& j) { j["balance"]["newbieLastReach"] = 0.1; }, "",
         "balance: chapter 7 (mission 70061): the newbie heroes reach 0.19 of a wave's hit points; the last chapter must "
         "need more than them (below 0.1)"},
        {"a played roster that shrinks", "world.json", [](Json& j) { j["chapters"][5]["played"]["star"] = 2; }, "",
         "balance: chapter 6 (mission 70051): the played roster shrinks from the chapter before"},
        {"a newbie hero that does not exist", "constants.json",
         [](Json& j) { j["Consts"][36][2] = Json::array({1011001, 1991001}); }, "",
         "constants.json newbie_velkins: no hero 1991001"},
        {"two item kinds share a value", "constants.json", [](Json& j) { j["Consts"][1][2] = 1; }, "",
         "constants.json: drop_ITEM_DIAMOND repeats the value of another drop_ITEM_*"},
        {"a sound without a recipe", "sounds.json", [](Json& j) { j["sources"][0].erase("sox"); }, "",
         "sounds.json sources[0]: a source gives one of \"sox\", \"say\" and \"music\""},
        {"a piece shorter than a minute", "sounds.json",
         [](Json& j) { j["music"]["bg_game"]["form"] = Json::array({"a", "b"}); }, "", "sounds.json music.bg_game: the piece lasts 16"},
        {"a phrase of a broken bar", "sounds.json",
         [](Json& j) { j["music"]["bg_main"]["phrases"]["a"] = "G5:1 A5:0.5"; }, "",
         "sounds.json music.bg_main: phrase a lasts 1.5"},
        {"a mall row on the wrong page", "economy.json", [](Json& j) { j["store"]["rows"][6][9] = 1; }, "",
         "Store.json row 101 (economy.json store[6]): Page 1, the mall lists this row's kind on page 2"},
        {"a free mall row", "economy.json", [](Json& j) { j["store"]["rows"][13][4] = 0; }, "",
         "Store.json row 301 (economy.json store[13]): a mall row is never free"},
    };
    for (const Case& c : cases) {
        // Each case gets its own directory, so one case's edit and output files cannot reach the
        // next.
        testing_support::TempDir dir;
        const ToolRun r = generate(dir, c.file, c.change, c.raw);
        EXPECT_NE(r.exitCode, 0) << c.name;
        // The status alone would not do: a run that failed for a different reason must not pass,
        // so the message is searched for too, and the full output is printed when it is absent.
        EXPECT_NE(r.output.find(c.expected), std::string::npos) << c.name << ": " << r.output;
    }
}

TEST(DataDescription, AMissingSynthesiserFailsNamingItsPackage)
{
    testing_support::TempDir dir;
    // The descriptions stay intact, so the changed PATH is the sole cause of failure. The tool
    // itself still starts because it is called by a path with slashes, which needs no PATH search.
    const ToolRun r = generate(dir, "", nullptr, "", "PATH=/nonexistent");
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.output.find("sox is missing: the sounds are synthesised with it (Debian package sox"), std::string::npos)
        << r.output;
}

// The build's own run: its report beside the binary, its files in the run-time root.
TEST(DataDescription, TheBuildsReportListsTheBoundRowsThePlaceholdersAndTheBalance)
{
    // A missing report reads as an empty string, and every line searched for below is then
    // reported as missing.
    const std::string report =
        plat::fs::readFile((fs::path(VELKIN_BINARY).parent_path() / "contentgen-report.txt").string()).value_or("");
    // Samples of the different kinds of line: a plain content row, a view bound directly to an
    // animation, one that uses another direction's picture turned round, an item, and the balance
    // part with two of its missions.
    for (const char* line : {"content 901275 (count-down): a content row",
                             "content 910106 (hero 1 hero form AttackSE): games/r/ani/chr/1/f/arden001.dat AttackSE",
                             "content 910100 (hero 1 hero form StandSW): games/r/ani/chr/1/f/arden001.dat StandSE turned",
                             "content 930203 (item coin ItemStand): games/r/ani/map/gold.dat gold",
                             "balance: capacity",
                             "mission 70001:", "mission 70070:"})
        EXPECT_NE(report.find(line), std::string::npos) << line;
    for (const char* file : {"games/r/cfg/MissionData.json", "games/r/sound/shout_1.wav", "games/r/map/bg/map_7_3.png",
                             "games/r/ico/sk/12.png"})
        EXPECT_TRUE(fs::exists(fs::path(VELKIN_RES_DIR) / file)) << file;
}

} // namespace

namespace {

// Searches for the "data" tag and reads everything after it as little-endian 16-bit samples;
// without the tag the result is empty. The chunk's length field is skipped, not used, so the
// samples must run to the end of the file.
std::vector<std::int16_t> wavSamples(const std::string& bytes)
{
    std::vector<std::int16_t> out;
    const auto data = bytes.find("data");
    if (data == std::string::npos)
        return out;
    // The 8 bytes passed over are the tag and the length. Bytes 0x34 0x12 become 0x1234 = 4660 and
    // 0xFF 0xFF becomes -1; the unsigned casts stop a low byte from spreading its sign. An odd
    // last byte is dropped.
    for (std::size_t i = data + 8; i + 1 < bytes.size(); i += 2)
        out.push_back(static_cast<std::int16_t>(static_cast<unsigned char>(bytes[i]) |
                                                (static_cast<unsigned char>(bytes[i + 1]) << 8)));
    return out;
}

// Root mean square of n samples starting at `from`: the samples 3 and 4 give sqrt(12.5), about
// 3.54. The index wraps at the end as the looping track does. The vector must not be empty and n
// must not be zero, since both are divisors.
double rms(const std::vector<std::int16_t>& s, std::size_t from, std::size_t n)
{
    double sum = 0;
    for (std::size_t i = 0; i < n; ++i)
        sum += double(s[(from + i) % s.size()]) * s[(from + i) % s.size()];
    return std::sqrt(sum / double(n));
}

// The three music tracks last a minute or more and loop without a seam: across the loop point the
// level stays where it was and the step from the last sample to the first is no larger than the
// steps around it. A second run of the generator writes the same bytes.
TEST(DataDescription, TheMusicLoopsWithoutASeamAndRepeatsRunToRun)
{
    testing_support::TempDir dir;
    const ToolRun again = generate(dir, "", nullptr);
    // Without a successful second run there are no tracks to compare, so the test stops here.
    ASSERT_EQ(again.exitCode, 0) << again.output;
    for (const char* track : {"bg_login", "bg_main", "bg_game"}) {
        const std::string path = std::string("games/r/sound/") + track + ".wav";
        const std::string bytes = plat::fs::readFile((fs::path(VELKIN_RES_DIR) / path).string()).value_or("");
        // The two fallbacks differ on purpose: if a track is missing on both sides, "-" against an
        // empty string still fails.
        EXPECT_EQ(plat::fs::readFile(dir.file("root/" + path)).value_or("-"), bytes) << track << " differs run to run";
        const auto s = wavSamples(bytes);
        // At 22050 samples a second, 60 seconds are 1323000 samples. Stopping here also protects
        // the code below, which indexes a window from either end of the track.
        ASSERT_GE(s.size(), 60u * 22050) << track << " lasts under 60 s";
        const std::size_t n = s.size(), window = 22050 / 10; // 100 ms
        // `before` is the level of the last 2205 samples and `after` that of the first 2205, the
        // two stretches that meet when the track loops.
        const double before = rms(s, n - window, window), after = rms(s, 0, window);
        EXPECT_GT(before, 300) << track << ": silence before the loop point";
        // The larger level must stay under twice the smaller: 3000 against 2000 gives 1.5 and
        // passes, 4000 against 2000 gives 2.0 and fails. The floor of 1.0 avoids a division by
        // zero when one side is silent.
        EXPECT_LT(std::max(before, after) / std::max(1.0, std::min(before, after)), 2.0)
            << track << ": the level jumps at the loop point, " << before << " before, " << after << " after";
        // Collects the largest step between neighbouring samples in the two windows. Neither loop
        // includes the step from the last sample to the first, as that is the one being judged.
        int largest = 0;
        for (std::size_t i = n - window; i + 1 < n; ++i)
            largest = std::max(largest, std::abs(s[i + 1] - s[i]));
        for (std::size_t i = 0; i + 1 < window; ++i)
            largest = std::max(largest, std::abs(s[i + 1] - s[i]));
        // The allowed step comes from the track itself, so loud or bright music may have a larger
        // one at the loop point than quiet music.
        EXPECT_LE(std::abs(s[0] - s[n - 1]), largest) << track << ": a click at the loop point";
    }
}

} // namespace

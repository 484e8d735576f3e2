// The patcher chain run by the game binary in a work root of its own against a loopback patch
// server: release of the packaged patches, version check, patch list, downloads and
// decompression, then the game; the screen sampled at a known frame; the exception paths ended
// by a scripted touch.

#include "contentgen/PatcherPictures.h"
#include "norva/core/Value.h"
#include "norva/util/DataLiteral.h"
#include "patcher/patch_stream.h"
#include "platform/Image.h"
#include "support/PatchServerFixture.h"
#include "support/PatcherWorkRoot.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <openssl/evp.h>
#include <regex>
#include <set>
#include <sqlite3.h>

using namespace testing_support;

namespace {

// The tests compare these names with the log in this order, so a step added to or moved within the
// chain has to be changed here too.
const std::vector<std::string> STEPS = {"SceneB_ReleasePatch", "SceneC_GetVersion", "SceneD_GetGamePack",
                                        "SceneE_GetPatchList", "SceneF_DownloadPatch", "SceneG_Decompress"};

bool has(const RunResult& r, const std::string& text)
{
    return r.output.find(text) != std::string::npos;
}

// Reduces the log to the step markers in the order they were printed: "==========SceneC_GetVersion
// EXIT==========" becomes "SceneC_GetVersion EXIT".
std::vector<std::string> enterExitLines(const std::string& output)
{
    std::vector<std::string> out;
    std::regex line("==========([A-Za-z_]+) (ENTER|EXIT)==========");
    for (auto it = std::sregex_iterator(output.begin(), output.end(), line); it != std::sregex_iterator(); ++it)
        out.push_back((*it)[1].str() + " " + (*it)[2].str());
    return out;
}

// The error and warning lines of a run, without their times.
std::multiset<std::string> problems(const std::string& output)
{
    std::multiset<std::string> out;
    // The optional space accepts a level name padded to five characters, as in "[warn ]". Just the
    // message is captured, because the time would make equal problems of two runs look different.
    // The multiset keeps repeats, which the comparison of two runs relies on.
    std::regex line(R"(\[(error|warn) ?\]\s*\[[0-9:]+\] ([^\n]*))");
    for (auto it = std::sregex_iterator(output.begin(), output.end(), line); it != std::sregex_iterator(); ++it)
        out.insert((*it)[2].str());
    return out;
}

// A record that does not parse yields an empty value instead of an error; callers read numbers
// with a default of -1, so a missing record shows up as a failed comparison.
norva::Value patchRecord(const PatcherWorkRoot& root)
{
    auto v = norva::parseDataFile(root.read("PATCH_RECORD.dat"));
    return v ? v->get("version") : norva::Value();
}

// Computed with OpenSSL directly, so the digests stored by the game are compared with an
// independent calculation. Each byte gives its high half first and keeps leading zeros: 10 becomes
// "0a".
std::string md5Hex(const std::string& bytes)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &n, EVP_md5(), nullptr);
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < n; ++i) {
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

struct Row {
    std::string content;
    std::string md5;
};
// Returns nothing when the database cannot be opened or the name has no row, so a caller expecting
// an absent row should also check one that is present, to know that the database was readable.
std::optional<Row> libraryRow(const std::string& db, const std::string& name)
{
    sqlite3* h = nullptr;
    std::optional<Row> out;
    // Read-only mode also means that a missing library is not created as an empty file by the
    // check itself.
    if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(h, "SELECT content, md5 FROM filelib WHERE filename = ?", -1, &st, nullptr);
        sqlite3_bind_text(st, 1, name.c_str(), -1, SQLITE_TRANSIENT);
        if (st && sqlite3_step(st) == SQLITE_ROW) {
            Row r;
            // The content is taken with its byte count, so embedded NULs survive; the copies are
            // made before sqlite3_finalize() ends the life of the column pointers.
            r.content.assign(static_cast<const char*>(sqlite3_column_blob(st, 0)),
                             static_cast<std::size_t>(sqlite3_column_bytes(st, 0)));
            const unsigned char* m = sqlite3_column_text(st, 1);
            r.md5 = m ? reinterpret_cast<const char*>(m) : "";
            out = r;
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(h);
    return out;
}

// The sound source table with the title music moved to a file that does not exist: a run that
// reads this table logs the missing file by its name, so it shows which table it read.
std::string markedSoundTable()
{
    // The ordered variant keeps the keys in file order when the table is dumped again, so the
    // changed sound path is the only difference in its data.
    auto table = nlohmann::ordered_json::parse(readFileBytes(std::string(VELKIN_RES_DIR) + "/games/r/cfg/SoundSrcData.json"));
    for (auto& row : table["values"])
        if (row[0] == "2001")
            row[1] = "games/r/sound/PATCHED_TABLE_MARK.wav";
    return table.dump();
}

// Supplies one packaged release and two online patches. The tests publish for themselves, which
// lets them add a server fault or change the arguments before the game runs; each test gets its
// own server and work root, and repeated runs within a test share them.
class PatcherRun : public ::testing::Test {
protected:
    // File order and version order are opposites here. pD (version 1) and pA (version 4) both
    // write a.txt, so its final content tells which was applied last: "A" means release went by
    // version, "D" that it went by file order.
    void SetUp() override
    {
        // Packaged in the file order A, B, C, D: released D, C, B, A.
        root.package({
            {"patches/pA.pat", 4, PatchServerFixture::makePatch({{"games/r/pk/a.txt", "A"}, {"pk/a.txt", "A"}})},
            {"patches/pB.pat", 3, PatchServerFixture::makePatch({{"games/r/pk/b.txt", "B"}, {"pk/b.txt", "B"}})},
            {"patches/pC.pat", 2, PatchServerFixture::makePatch({{"games/r/pk/c.txt", "C"}, {"pk/c.txt", "C"}})},
            {"patches/pD.pat", 1, PatchServerFixture::makePatch({{"games/r/pk/a.txt", "D"}, {"pk/a.txt", "D"}})},
        });
        server.addPatch("patches/online5.pat", 5,
                        PatchServerFixture::makePatch({{"games/r/cfg/SoundSrcData.json", markedSoundTable()},
                                                       {"scripts/online.txt", "online 5"}}));
        // Besides adding a file, this patch deletes games/r/pk/b.txt, which the packaged pB.pat
        // creates, so an online patch is seen to act on the result of a packaged one.
        server.addPatch("patches/online6.pat", 6,
                        PatchServerFixture::makePatch({{"games/r/cfg/online6.txt", "six"}}, {"games/r/pk/b.txt"}));
        server.setTesterList("{\"testers\":{}}");
    }

    // Builds the command line for a start through the patcher with the version check enabled,
    // followed by the server's own arguments and finally those of the test.
    std::vector<std::string> args(std::vector<std::string> extra, int frames = 900) const
    {
        std::vector<std::string> a = {"--frames", std::to_string(frames), "--launch", "__start_patcher__=1",
                                      "--launch", "__no_skip_version_check__=1"};
        for (const std::string& s : server.launchArgs())
            a.push_back(s);
        for (std::string& s : extra)
            a.push_back(std::move(s));
        return a;
    }

    PatchServerFixture server;
    PatcherWorkRoot root;
};

} // namespace

TEST_F(PatcherRun, TheChainReleasesFetchesAppliesAndStartsTheGame)
{
    server.publish(6);
    RunResult r = root.run(args({}));
    ASSERT_EQ(r.exitCode, 0) << r.output;

    std::vector<std::string> want;
    for (const std::string& step : STEPS) {
        want.push_back(step + " ENTER");
        want.push_back(step + " EXIT");
    }
    // Each step starts before the one it opens is destroyed... its EXIT follows the next ENTER.
    std::vector<std::string> got = enterExitLines(r.output);
    std::vector<std::string> enters, exits;
    // Entries and exits are separated because they overlap: the next step's ENTER is logged before
    // the previous step's EXIT. Each sequence on its own must still equal STEPS.
    for (const std::string& l : got)
        (l.ends_with("ENTER") ? enters : exits).push_back(l.substr(0, l.find(' ')));
    EXPECT_EQ(enters, STEPS) << r.output;
    EXPECT_EQ(exits, STEPS) << r.output;
    const auto initAt = r.output.find("Init Scene onCreate.");
    const auto splashAt = r.output.find("Splash onCreate.");
    ASSERT_NE(initAt, std::string::npos) << r.output;
    ASSERT_NE(splashAt, std::string::npos);
    // The game's first scene may start only after the last patcher step was entered, and the
    // splash after that scene. The positions in the log stand for the order in time.
    EXPECT_GT(initAt, r.output.find("==========SceneG_Decompress ENTER=========="));
    EXPECT_GT(splashAt, initAt);

    EXPECT_EQ(root.read("RELEASED"), "0");
    norva::Value record = patchRecord(root);
    EXPECT_EQ(record.get("apkreleased").asBool(false), true) << root.read("PATCH_RECORD.dat");
    EXPECT_EQ(record.get("patch").asNumber(-1), 6);
    EXPECT_EQ(record.get("packInfo").asString(), "000001");

    // Desktop: every change is a file under GAME_ROOT; the packaged ones in release order.
    EXPECT_EQ(root.read("src/pk/a.txt"), "A");
    // Version 1 wrote "D" here and version 4 replaced it with "A".
    EXPECT_EQ(root.read("src/games/r/pk/a.txt"), "A");
    EXPECT_FALSE(root.exists("src/games/r/pk/b.txt"));
    EXPECT_EQ(root.read("src/games/r/cfg/online6.txt"), "six");
    EXPECT_EQ(root.read("src/scripts/online.txt"), "online 5");
    EXPECT_FALSE(root.exists("dpatches/patches/online5.pat")) << "applied patches are deleted";
    EXPECT_TRUE(root.exists("dpatches/patches/pA.pat")) << "packaged patches stay";

    // Second run, mark valid: the game starts in GAME_ROOT, reads the patched table and still
    // finds every file it reads in a plain run.
    RunResult plain = root.run({"--frames", "120", "--launch", "__run_from_2client__=1"});
    // Started without the patcher, this run must find the patched root through the release mark
    // alone. The plain run before it is the baseline that must not see the patched table.
    RunResult second = root.run({"--frames", "120"});
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_TRUE(has(second, "PATCHED_TABLE_MARK")) << second.output;
    EXPECT_FALSE(has(plain, "PATCHED_TABLE_MARK")) << plain.output;
    std::multiset<std::string> extra = problems(second.output);
    // Subtracts the baseline's problems one by one. Erasing through the iterator removes a single
    // copy, where erasing by value would drop all equal ones: a message logged twice here and once
    // in the plain run leaves one, which is then reported.
    for (const std::string& p : problems(plain.output))
        if (auto it = extra.find(p); it != extra.end())
            extra.erase(it);
    for (const std::string& p : extra)
        EXPECT_NE(p.find("PATCHED_TABLE_MARK"), std::string::npos) << "only the marked table differs: " << p;
    EXPECT_TRUE(has(second, "Splash onCreate."));

    // Third run, the version check skipped: from the release step straight to the game, and not
    // one file of the work root changes.
    const std::string recordBefore = root.read("PATCH_RECORD.dat");
    // The write time is kept as well as the content, because rewriting the file with the same
    // bytes would pass a comparison of content alone.
    const auto stamp = std::filesystem::last_write_time(root.file("PATCH_RECORD.dat"));
    RunResult third = root.run({"--frames", "400", "--launch", "__start_patcher__=1"});
    ASSERT_EQ(third.exitCode, 0) << third.output;
    EXPECT_TRUE(has(third, "==========SceneB_ReleasePatch ENTER=========="));
    // Without __no_skip_version_check__ the chain goes from the release step to the game, and as
    // the packaged patches are already released, no "release patch" line may appear either.
    EXPECT_FALSE(has(third, "SceneC_GetVersion"));
    EXPECT_FALSE(has(third, "release patch"));
    EXPECT_TRUE(has(third, "Init Scene onCreate."));
    EXPECT_EQ(root.read("PATCH_RECORD.dat"), recordBefore);
    EXPECT_EQ(std::filesystem::last_write_time(root.file("PATCH_RECORD.dat")), stamp);
    EXPECT_EQ(root.read("RELEASED"), "0");
}

TEST_F(PatcherRun, OnAPhoneTheResourcesBecomeLibraryRows)
{
    server.publish(6);
    RunResult r = root.run(args({"--launch", "__force_mobile__=1"}));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(has(r, "Splash onCreate.")) << r.output;
    // The tester list is requested in this mode, which confirms that the switch to phone behaviour
    // reached the patcher.
    EXPECT_GT(server.files().requestsFor(std::string(PatchServerFixture::REMOTE) + "tester.json"), 0);
    const std::string db = root.file("res");
    // One name comes from a packaged patch and one from an online patch, so both routes are shown
    // to write rows. Neither may leave a file of the same name under src.
    for (const auto& [name, content] : std::vector<std::pair<std::string, std::string>>{
             {"games/r/pk/a.txt", "A"}, {"games/r/cfg/online6.txt", "six"}}) {
        auto row = libraryRow(db, name);
        ASSERT_TRUE(row) << name;
        EXPECT_EQ(row->content, content);
        EXPECT_EQ(row->md5, md5Hex(content));
        EXPECT_FALSE(root.exists("src/" + name)) << name;
    }
    EXPECT_FALSE(libraryRow(db, "games/r/pk/b.txt"));
    EXPECT_EQ(root.read("src/scripts/online.txt"), "online 5");
    EXPECT_EQ(patchRecord(root).get("patch").asNumber(-1), 6);
}

TEST_F(PatcherRun, TheScreenAtTheReleaseStepsHalfWay)
{
    // The frame where the release sets the bar to 2/4, from a first run of the same start.
    PatcherWorkRoot probe;
    // Four patches make the progress move in quarters, so 0.5 is reported once two of them are
    // released.
    probe.package({{"patches/p1.pat", 1, PatchServerFixture::makePatch({{"x/1", "1"}})},
                   {"patches/p2.pat", 2, PatchServerFixture::makePatch({{"x/2", "2"}})},
                   {"patches/p3.pat", 3, PatchServerFixture::makePatch({{"x/3", "3"}})},
                   {"patches/p4.pat", 4, PatchServerFixture::makePatch({{"x/4", "4"}})}});
    RunResult first = probe.run({"--frames", "400", "--launch", "__start_patcher__=1"});
    std::smatch m;
    ASSERT_TRUE(std::regex_search(first.output, m, std::regex(R"(release progress: 0\.5 frame ([0-9]+))")))
        << first.output;
    const std::string frame = m[1].str();

    // A second, untouched work root is needed: the probe's patches are released by now, and
    // another start there would not go through the release again.
    PatcherWorkRoot shot;
    shot.package({{"patches/p1.pat", 1, PatchServerFixture::makePatch({{"x/1", "1"}})},
                  {"patches/p2.pat", 2, PatchServerFixture::makePatch({{"x/2", "2"}})},
                  {"patches/p3.pat", 3, PatchServerFixture::makePatch({{"x/3", "3"}})},
                  {"patches/p4.pat", 4, PatchServerFixture::makePatch({{"x/4", "4"}})}});
    const std::string png = shot.file("half.png");
    // The run ends at the frame found by the probe, so the picture shows the bar at that moment.
    // This depends on both runs reaching the step at the same frame, which the log check below
    // confirms before any pixel is read.
    RunResult r = shot.run({"--frames", frame, "--screenshot", png, "--launch", "__start_patcher__=1"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ASSERT_TRUE(has(r, "release progress: 0.5 frame " + frame)) << r.output;
    auto image = plat::decodeImage(readFileBytes(png));
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width, 960);
    auto at = [&](int x, int y) {
        // Pixels are stored row by row with four bytes each, of which the first three are
        // compared. Widening y first makes the whole offset a size_t calculation.
        const std::uint8_t* p = &image->pixels[(static_cast<std::size_t>(y) * image->width + x) * 4];
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    // Compares channel by channel with a small tolerance, so slight rounding in drawing does not
    // count as a different colour.
    auto near = [](std::array<int, 3> got, contentgen::PatcherRgb want, int tol = 6) {
        return std::abs(got[0] - want.r) <= tol && std::abs(got[1] - want.g) <= tol && std::abs(got[2] - want.b) <= tol;
    };
    // The bar is centred: its inner rectangle starts at x = (960 - 564) / 2 + 47.
    const int innerLeft = (960 - 564) / 2 + 47;
    int innerTop = -1;
    // Looks down one column, two pixels inside the left edge, for the first row in the fill
    // colour. The value stays at -1 when there is none, which the assertion turns into a clear
    // message instead of an index out of range.
    for (int y = 0; y < 640 && innerTop < 0; ++y)
        if (near(at(innerLeft + 2, y), contentgen::PATCHER_BAR))
            innerTop = y;
    ASSERT_GE(innerTop, 0) << "no bar fill found";
    // Below the running figure's picture the fill ends at 248 of 496 pixels.
    const int row = innerTop + 19;
    // At half progress the fill covers offsets 0 to 247 and the trough 248 to 495, that is columns
    // 245 to 492 and 493 to 740. Sampling both sides of the boundary catches an error of a single
    // pixel; offset 497 lies beyond the inner width and must show the frame.
    EXPECT_TRUE(near(at(innerLeft, row), contentgen::PATCHER_BAR));
    EXPECT_TRUE(near(at(innerLeft + 247, row), contentgen::PATCHER_BAR));
    EXPECT_TRUE(near(at(innerLeft + 248, row), contentgen::PATCHER_TROUGH));
    EXPECT_TRUE(near(at(innerLeft + 495, row), contentgen::PATCHER_TROUGH));
    EXPECT_TRUE(near(at(innerLeft + 497, row), contentgen::PATCHER_FRAME));
    // The running figure sits centred on the fill's end, 10 above the bar's top.
    const auto centre = at(innerLeft + 248, innerTop - 10);
    // The running figure is animated, so any of its tile colours is accepted, with a wider
    // tolerance than the bar.
    bool tile = false;
    for (const auto& c : contentgen::PATCHER_RUN_TILES)
        tile = tile || near(centre, c, 10);
    EXPECT_TRUE(tile) << centre[0] << "," << centre[1] << "," << centre[2];
    // The tip line's glyphs (white, outlined) over the flat band, and the version label.
    auto lightPixels = [&](int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                auto p = at(x, y);
                n += p[0] > 200 && p[1] > 200 && p[2] > 200;
            }
        return n;
    };
    EXPECT_GT(lightPixels(200, 595, 760, 635), 800) << "tip line";
    // The far left of the same band must have no light pixels at all, which shows that the count
    // above comes from the text and not from the background.
    EXPECT_EQ(lightPixels(0, 595, 150, 635), 0);
    EXPECT_GT(lightPixels(780, 610, 960, 640), 150) << "version label";
}

TEST_F(PatcherRun, FailuresEndOnATouch)
{
    // serve prepares the server for one kind of failure, and tip is the text expected after the
    // "PatchUI exception: " prefix in the log.
    struct Case {
        const char* name;
        std::function<void(PatchServerFixture&)> serve;
        std::string tip;
    };
    const Case cases[] = {
        {"version file answered 404",
         [](PatchServerFixture& s) {
             s.publish(6);
             s.files().addFault(std::string(PatchServerFixture::REMOTE) + "ver.json", PatchFileServer::Fault::NotFound);
         },
         "检查资源更新失败!"},
        {"a list whose signature does not verify",
         [](PatchServerFixture& s) {
             const std::string bad(128, '0');
             // The replacement signature is passed by pointer, so it has to live until publish()
             // returns. The list itself is published as usual, leaving the signature as the sole
             // fault.
             s.publish(6, "", &bad);
         },
         "检查更新文件错误！"},
        {"a patch whose digest differs",
         [](PatchServerFixture& s) {
             s.publish(6);
             // Replaced after publishing, so the list keeps the digest of the real patch. The
             // substitute has the same length, which means a check of size alone would let it
             // through.
             s.files().addFile(std::string(PatchServerFixture::REMOTE) + "patches/online5.pat",
                               std::string(s.patches()[0].bytes.size(), 'x'));
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own server and work root; a fault or a half-finished download from
        // one would otherwise influence the next.
        PatchServerFixture s;
        s.addPatch("patches/online5.pat", 5, PatchServerFixture::makePatch({{"games/r/cfg/five.txt", "5"}}));
        c.serve(s);
        PatcherWorkRoot w;
        auto runArgs = [&](std::vector<std::string> extra) {
            // Short pauses between failed requests: the 40 requests of the 404 come in frames.
            std::vector<std::string> a = {"--launch", "__start_patcher__=1", "--launch", "__no_skip_version_check__=1",
                                          "--launch", "patch_retry_pause_max=0.05"};
            for (const std::string& x : s.launchArgs())
                a.push_back(x);
            for (std::string& x : extra)
                a.push_back(std::move(x));
            return a;
        };
        const std::string png = w.file("exception.png");
        RunResult shot = w.run(runArgs({"--frames", "600", "--screenshot", png}));
        ASSERT_EQ(shot.exitCode, 0) << shot.output;
        EXPECT_TRUE(has(shot, "PatchUI exception: " + c.tip)) << shot.output;
        EXPECT_FALSE(has(shot, "Init Scene onCreate."));
        auto image = plat::decodeImage(readFileBytes(png));
        ASSERT_TRUE(image);
        // Counts clearly red pixels in the band where the tip line is drawn, without depending on
        // which characters are shown.
        int red = 0;
        for (int y = 595; y < 635; ++y)
            for (int x = 0; x < 960; ++x) {
                const std::uint8_t* p = &image->pixels[(static_cast<std::size_t>(y) * 960 + x) * 4];
                red += p[0] > 150 && p[1] < 60 && p[2] < 60;
            }
        EXPECT_GT(red, 100) << "the tip is red";
        if (c.tip.empty()) {
            EXPECT_FALSE(w.exists("dpatches/patches/online5.pat")) << "the refused file is deleted";
            EXPECT_FALSE(w.exists("src/games/r/cfg/five.txt"));
        }

        // The press comes at frame 700 and the release at 702, later than the 600 frames after
        // which the first run had already shown the exception. The large limit of 5000 frames
        // leaves room for the touch to end the application.
        const std::string script = w.write("touch.txt", "700 down 1 480 300\n702 up 1 480 300\n");
        RunResult touched = w.run(runArgs({"--frames", "5000", "--input", script}));
        EXPECT_EQ(touched.exitCode, 0) << touched.output;
        EXPECT_TRUE(has(touched, "touch after the exception: the application ends")) << touched.output;
        EXPECT_FALSE(has(touched, "Init Scene onCreate."));
    }
}

// The first start creates the patched root; the later ones run the whole chain again on top of it.
// Reaching the splash is not enough, so the log is also checked for missing or invalid data and
// the screen for content.
TEST_F(PatcherRun, LaterPatchedStartsThroughThePatcherBootTheirData)
{
    server.publish(6);
    RunResult first = root.run(args({}));
    ASSERT_EQ(first.exitCode, 0) << first.output;
    ASSERT_EQ(patchRecord(root).get("patch").asNumber(-1), 6);
    // The release mark is valid now: the entry enters the patched root, and the patcher's
    // hand-over to the game asks again. Twice, as a player starts the game day after day.
    for (int n = 2; n <= 3; ++n) {
        SCOPED_TRACE("start " + std::to_string(n));
        const std::string png = root.file("start" + std::to_string(n) + ".png");
        RunResult r = root.run(args({"--screenshot", png}));
        ASSERT_EQ(r.exitCode, 0) << r.output;
        EXPECT_TRUE(has(r, "==========SceneG_Decompress ENTER==========")) << r.output;
        EXPECT_FALSE(has(r, "file not found: games/r/cfg")) << r.output;
        EXPECT_FALSE(has(r, "data is invalid")) << r.output;
        EXPECT_TRUE(has(r, "PATCHED_TABLE_MARK")) << "the patched table is read";
        EXPECT_TRUE(has(r, "Splash onCreate."));
        auto image = plat::decodeImage(readFileBytes(png));
        ASSERT_TRUE(image);
        // A pixel counts as lit when its three channels add up to more than 60. At least a tenth
        // must be: pixels.size() / 4 is the number of pixels, so a 960 by 640 picture needs more
        // than 61440.
        std::size_t lit = 0;
        for (std::size_t i = 0; i + 3 < image->pixels.size(); i += 4)
            lit += image->pixels[i] + image->pixels[i + 1] + image->pixels[i + 2] > 60;
        EXPECT_GT(lit, image->pixels.size() / 4 / 10) << "the game's screen, not a black one";
    }
}

TEST_F(PatcherRun, AServerThatIgnoresRangesServesTheWholeChain)
{
    server.publish(6);
    // The asterisk applies the fault to every path. A client that asked for a range and got the
    // complete file must take the answer as a whole, neither joining it to earlier bytes nor
    // treating it as an error to retry.
    server.files().addFault("*", PatchFileServer::Fault::IgnoreRange);
    RunResult r = root.run(args({}));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(has(r, "Splash onCreate.")) << r.output;
    EXPECT_FALSE(has(r, "retrying")) << "every 200 is the whole file";
    EXPECT_EQ(patchRecord(root).get("patch").asNumber(-1), 6);
    EXPECT_EQ(root.read("src/games/r/cfg/online6.txt"), "six");
}

// Patch 5 is sound, while patch 6 passes the signature and digest checks and fails during
// unpacking. The first run must keep 5 and leave no trace of 6, and the second must recognise 6
// and not try it again.
TEST_F(PatcherRun, ASignedPatchThatBreaksPartWayIsAppliedNeverHalfAndNotAgain)
{
    namespace ps = velkin::patch_stream;
    PatchServerFixture s;
    s.addPatch("patches/online5.pat", 5, PatchServerFixture::makePatch({{"games/r/cfg/five.txt", "5"}}));
    // Signed and listed with its digest, but its third record's op is unknown.
    s.addPatch("patches/online6.pat", 6,
               ps::deflate(ps::writeRecord("games/r/cfg/six.txt", "6") + ps::writeRecord("scripts/six.txt", "6") +
                           ps::le32(3) + "x/y" + "?" + ps::writeRecord("games/r/cfg/after.txt", "7")));
    s.setTesterList("{\"testers\":{}}");
    s.publish(6);
    PatcherWorkRoot w;
    w.package({{"patches/pk.pat", 1, PatchServerFixture::makePatch({{"pk/a.txt", "A"}})}});
    auto runArgs = [&] {
        std::vector<std::string> a = {"--frames", "900", "--launch", "__start_patcher__=1", "--launch",
                                      "__no_skip_version_check__=1"};
        for (const std::string& x : s.launchArgs())
            a.push_back(x);
        return a;
    };
    RunResult first = w.run(runArgs());
    ASSERT_EQ(first.exitCode, 0) << first.output;
    EXPECT_TRUE(has(first, "uncompress error: 5")) << first.output;
    EXPECT_TRUE(has(first, "PatchUI exception: ")) << "the download step's flow after a failure stays";
    EXPECT_EQ(w.read("src/games/r/cfg/five.txt"), "5") << "the patch before it applied";
    // The first two files belong to records read before the fault was met. Their absence shows
    // that nothing is put in place until the whole patch has been read.
    for (const char* f : {"src/games/r/cfg/six.txt", "src/scripts/six.txt", "src/games/r/cfg/after.txt"})
        EXPECT_FALSE(w.exists(f)) << f;
    // With an error code the iterator does not throw if the folder cannot be opened; it compares
    // equal to the end and the loop is skipped.
    std::error_code ec;
    for (const auto& e : std::filesystem::recursive_directory_iterator(w.file("src"), ec))
        EXPECT_EQ(e.path().string().find(".part"), std::string::npos) << "a staged file is left: " << e.path();
    EXPECT_EQ(patchRecord(w).get("patch").asNumber(-1), 5);
    // Holds when the mark is absent and when it contains "0"; any other content fails.
    EXPECT_FALSE(w.exists("RELEASED") && w.read("RELEASED") != "0") << "the mark is unchanged";

    // Uses the same work root, because the memory of the failed patch must survive the end of the
    // process.
    RunResult second = w.run(runArgs());
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_FALSE(has(second, "uncompress error:")) << "not applied again: " << second.output;
    const std::string line = "patch failed to apply before and is not applied again:";
    const auto at = second.output.find(line);
    ASSERT_NE(at, std::string::npos) << second.output;
    // Searching again from one character past the first hit finds a second message if there is
    // one. The name is then looked for after the first hit, since the file may be mentioned
    // earlier in the log.
    EXPECT_EQ(second.output.find(line, at + 1), std::string::npos) << "logged once";
    EXPECT_NE(second.output.find("online6.pat", at), std::string::npos) << "with its name";
    EXPECT_TRUE(w.exists("dpatches/patches/online6.pat")) << "the file is kept, as after any failure";
    EXPECT_EQ(patchRecord(w).get("patch").asNumber(-1), 5);
}

// The hero windows reached from the title by taps: the binary on fresh documents folders, driven
// by input scripts through the title's Start into the hub, then placing a hero on a base from the
// roster, viewing the roster from the menu, the level upgrade with the picker, and the skill
// dialog. The frames it checks are kept as build/test-output/heroes_flow_*.png.

#include "platform/FileSystem.h"
#include "platform/Image.h"
#include "support/HubScripts.h"
#include "support/RunBinary.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>

using namespace testing_support;

namespace {

// The copy under test-output is only for looking at afterwards. The pixels returned are decoded
// from the run's own shot, so they are the same whether or not the copy worked.
std::optional<plat::Image> keep(const std::string& shot, const std::string& name)
{
    const auto out = std::filesystem::path(VELKIN_BINARY).parent_path() / "test-output";
    std::filesystem::create_directories(out);
    // A failed copy lands in ec and is dropped, so it cannot fail a test. Creating the folder
    // above has no such argument and throws on an error.
    std::error_code ec;
    std::filesystem::copy_file(shot, out / name, std::filesystem::copy_options::overwrite_existing, ec);
    return picture(shot);
}

std::string read(const std::string& path)
{
    // A file that can't be read gives an empty string, so a search that must find something fails
    // with an empty dump in its message.
    auto bytes = plat::fs::readFile(path);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

// A tap: down at the frame, up two frames later.
std::string tap(int frame, int x, int y)
{
    // tap(440, 250, 330) gives the lines "440 down 1 250 330" and "442 up 1 250 330". Each line
    // ends in a newline, so taps can be appended to one another to build a script.
    return std::to_string(frame) + " down 1 " + std::to_string(x) + " " + std::to_string(y) + "\n" +
           std::to_string(frame + 2) + " up 1 " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

// Start, as the hub flow taps it, and the day's offer closed; the hub is up by frame 420.
const std::string START = std::string("150 down 1 480 533\n152 up 1 480 533\n") + CLOSE_DAYS_OFFER;

// The record file's line for a key ("battleTower = {...},").
std::string recordLine(const std::string& record, const std::string& key)
{
    // The four leading spaces and the " = " pin the whole key at that indent. A longer key that
    // merely ends in the same word does not match.
    const auto at = record.find("    " + key + " = ");
    // If the record ends without a newline, find returns npos and substr clamps the huge length to
    // the end of the text.
    return at == std::string::npos ? "" : record.substr(at, record.find('\n', at) - at);
}

int count(const std::string& text, const std::string& what)
{
    // Matches are counted without overlap, because the search resumes after the whole match: "aa"
    // in "aaaa" gives 2. The searched text must not be empty, as the position would then never
    // move on.
    int n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++n;
    return n;
}

// The gold of the player's record in the server's store ("gold":N or Gold = N), or -1.
long long serverGold(const std::string& docs)
{
    // The store's file name is not assumed. Files are tried in whatever order the directory gives
    // them, and the first one with a gold value decides the result.
    for (const auto& e : std::filesystem::directory_iterator(docs)) {
        const std::string text = read(e.path().string());
        std::smatch m;
        if (std::regex_search(text, m, std::regex(R"re("Gold"\s*:\s*(\d+))re")) ||
            std::regex_search(text, m, std::regex(R"re(Gold\s*=\s*(\d+))re")))
            return std::stoll(m[1]);
    }
    // A value no real balance gives, so the caller can tell a missing record from a player with 0
    // gold.
    return -1;
}

} // namespace

// Base 1 stands at (250, 330); the strip's first card at (105, 560); the confirm button at
// (875, 404); the tap line is y = 510.
TEST(HeroFlow, APlayerPlacesAHeroOnABaseFromTheRosterAndClosesItAboveTheTapLine)
{
    TempDir dir;
    std::string s = START;
    s += tap(440, 250, 330);
    // The finger goes down on the card and stays down. The moves below carry the hero, so this
    // can't be a tap(), which would lift it two frames later.
    s += "520 down 1 105 560\n";
    // The frame is advanced before each use, so the seven moves fall on frames 524 to 536 and the
    // release on 538.
    int f = 522;
    // The path first goes straight up out of the strip, crossing the tap line between 520 and 505,
    // and only then slants over to the base. The last point is the base itself, where the finger
    // is lifted.
    for (auto [x, y] : {std::pair{105, 540}, {105, 520}, {105, 505}, {140, 460}, {190, 400}, {240, 340}, {250, 330}})
        s += std::to_string(f += 2) + " move 1 " + std::to_string(x) + " " + std::to_string(y) + "\n";
    s += std::to_string(f + 2) + " up 1 250 330\n";
    s += tap(580, 875, 404);
    // This is a second base, tapped after the confirm, to open the roster again with one hero
    // already seated.
    s += tap(700, 390, 300);
    s += tap(800, 480, 150);
    const std::string input = dir.write("place.txt", s);
    const std::string docs = dir.file("docs");
    const std::string placed = dir.file("placed.png"), again = dir.file("again.png");
    // Every capture sits between two inputs: 500 after the base's tap and before the drag, 660
    // after the confirm, 780 after the second base's tap, 880 after the closing tap. When a tap's
    // frame moves, its captures must move with it.
    RunResult r = runVelkin({"--frames", "900", "--input", input, "--screenshot-at", "500:" + dir.file("open.png"),
                             "--screenshot-at", "660:" + placed, "--screenshot-at", "780:" + again, "--dump-ui-at",
                             "500:" + dir.file("open.json"), "--dump-ui-at", "660:" + dir.file("placed.json"),
                             "--dump-ui-at", "780:" + dir.file("again.json"), "--dump-ui-at",
                             "880:" + dir.file("closed.json")},
                            "VELKIN_DOCUMENTS_DIR=" + docs);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string open = read(dir.file("open.json"));
    EXPECT_NE(open.find("\"wTowerNew\""), std::string::npos) << "the roster opens from the base: " << open;
    const std::string placedTree = read(dir.file("placed.json"));
    EXPECT_EQ(placedTree.find("\"wTowerNew\""), std::string::npos) << "confirm closed it";
    // The record is read once the process has ended, so this checks what reached the disk and not
    // just what the screen showed.
    const std::string record = recordLine(read(docs + "/RMS_VELKIN.dat"), "battleTower");
    EXPECT_NE(record.find("Velkin_"), std::string::npos) << "the saved seating holds the hero's Index: " << record;
    const std::string againTree = read(dir.file("again.json"));
    EXPECT_NE(againTree.find("\"wTowerNew\""), std::string::npos);
    EXPECT_NE(againTree.find("1号位"), std::string::npos) << "the card shows the base mark: " << againTree;
    EXPECT_EQ(read(dir.file("closed.json")).find("\"wTowerNew\""), std::string::npos)
        << "a tap above the tap line ends placing";
    EXPECT_EQ(r.output.find("mgrUI: showTowerNew"), std::string::npos);
    EXPECT_EQ(count(r.output, "createTower while"), 0) << r.output;

    const auto openShot = keep(dir.file("open.png"), "heroes_flow_placing.png");
    ASSERT_TRUE(openShot);
    // Both points come from the same frame and are only compared with each other, so the check
    // does not depend on exact art colours.
    const auto strip = pixelAt(*openShot, 480, 630);
    const auto ground = pixelAt(*openShot, 480, 240);
    EXPECT_NE(strip, ground) << "the strip covers the bottom";
    const auto placedShot = keep(placed, "heroes_flow_placed.png");
    ASSERT_TRUE(placedShot);
    (void)keep(again, "heroes_flow_again.png");
}

// The menu keys "velkin" (52, 565) and "skill" (236, 565).
TEST(HeroFlow, TheMenuOpensTheRosterWithACombinationAndTheSkillDialog)
{
    TempDir dir;
    std::string s = START;
    s += tap(440, 52, 565);
    s += tap(540, 255, 560);  // the second card
    // It comes 30 frames after the first tap on this card. The shout count at the end of the run
    // shows whether the repeat was ignored.
    s += tap(570, 255, 560);  // the same card again: no new shout
    s += tap(600, 525, 399);  // the first combination icon
    s += tap(700, 755, 148);  // the combination's close
    s += tap(760, 904, 38);   // the roster's back
    const std::string input = dir.write("view.txt", s);
    const std::string docs = dir.file("docs");
    RunResult r = runVelkin({"--frames", "860", "--input", input, "--screenshot-at", "530:" + dir.file("view.png"),
                             "--screenshot-at", "680:" + dir.file("combined.png"), "--dump-ui-at",
                             "530:" + dir.file("view.json"), "--dump-ui-at", "680:" + dir.file("combined.json"),
                             "--dump-ui-at", "740:" + dir.file("uncombined.json"), "--dump-ui-at",
                             "840:" + dir.file("back.json")},
                            "VELKIN_DOCUMENTS_DIR=" + docs);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string view = read(dir.file("view.json"));
    EXPECT_NE(view.find("\"wTowerNew\""), std::string::npos) << view;
    EXPECT_NE(read(dir.file("combined.json")).find("\"wCombined\""), std::string::npos)
        << read(dir.file("combined.json"));
    // Both checks read the dump of frame 740, after the combination's close at 700 and before the
    // roster's back at 760. Together they show that closing the upper window leaves the lower one
    // open.
    const std::string uncombined = read(dir.file("uncombined.json"));
    EXPECT_EQ(uncombined.find("\"wCombined\""), std::string::npos) << "the combination closed";
    EXPECT_NE(uncombined.find("\"wTowerNew\""), std::string::npos) << "over the roster, still open";
    EXPECT_EQ(read(dir.file("back.json")).find("\"wTowerNew\""), std::string::npos) << "back closed the roster";
    // Opening the roster accounts for one shout and the tap on the second card for the other. A
    // third would mean that the repeated tap at frame 570 shouted too.
    EXPECT_EQ(count(r.output, "shout of sound set"), 2) << "the first hero's and the second's, not the repeat's";
    (void)keep(dir.file("view.png"), "heroes_flow_viewing.png");
    (void)keep(dir.file("combined.png"), "heroes_flow_combined.png");
    for (const char* seam : {"mgrUI: showTowerNew", "mgrUI: showCombined", "mgrUI: showSkill"})
        EXPECT_EQ(r.output.find(seam), std::string::npos) << seam;

    // The skill dialog gets a run and a documents folder of its own, so nothing done in the roster
    // can affect it.
    TempDir dir2;
    std::string s2 = START;
    s2 += tap(440, 236, 565);
    const std::string input2 = dir2.write("skill.txt", s2);
    RunResult r2 = runVelkin({"--frames", "520", "--input", input2, "--screenshot-at", "510:" + dir2.file("skill.png"),
                              "--dump-ui-at", "510:" + dir2.file("skill.json")},
                             "VELKIN_DOCUMENTS_DIR=" + dir2.file("docs"));
    ASSERT_EQ(r2.exitCode, 0) << r2.output;
    EXPECT_NE(read(dir2.file("skill.json")).find("\"wSkill\""), std::string::npos);
    (void)keep(dir2.file("skill.png"), "heroes_flow_skill.png");
}

// The menu key "upgrade" (144, 565); the main hero's choose button at (180, 248); the picker's
// first cards at (296, 156) and (664, 156), its confirm at (860, 598); the material button at
// (778, 576); Upgrade at (480, 442).
TEST(HeroFlow, TheLevelUpgradeTakesTwoMaterialsAndChargesTheLoggedCost)
{
    TempDir dir;
    const std::string docs = dir.file("docs");
    // The probe uses this folder as its store before the game has run there, so the test creates
    // it.
    std::filesystem::create_directories(docs);
    // A gold draw on the run's documents folder: a fifth hero.
    const std::string probeScript = dir.write("probe.txt", "send 0x1020\nsend 0x1062 {\"LotteryType\":1}\ntick 5\n");
    // The probe runs from the resources folder. Because of the &&, a failed cd also gives a
    // non-zero exit code, which the assert below catches.
    RunResult p = runCommand("cd " + shellQuote(VELKIN_RES_DIR) + " && " + shellQuote(VELKIN_SERVER_PROBE) +
                             " --store " + shellQuote(docs) + " --script " + shellQuote(probeScript) + " 2>/dev/null");
    ASSERT_EQ(p.exitCode, 0) << p.output;
    // Taken after the draw, so the difference measured at the end holds nothing that the draw
    // itself changed.
    const long long goldBefore = serverGold(docs);
    ASSERT_GE(goldBefore, 0) << "the probe's store holds the player's gold";

    std::string s = START;
    s += tap(440, 144, 565);
    s += tap(500, 180, 248);
    s += tap(540, 296, 156);
    s += tap(570, 860, 598);
    s += tap(610, 778, 576);
    // The picker is open for the second time here. Two cards are tapped before one confirm, and
    // the log line must then say "materials 2".
    s += tap(650, 296, 156);
    s += tap(670, 664, 156);
    s += tap(700, 860, 598);
    s += tap(740, 480, 442);
    const std::string input = dir.write("upgrade.txt", s);
    // Frame 530 shows the picker before a card is tapped, and 730 the finished choice before
    // Upgrade is pressed at 740. Frame 790 falls within the celebration and 860 after it, when the
    // tip box stands alone.
    RunResult r = runVelkin({"--frames", "900", "--input", input, "--screenshot-at", "730:" + dir.file("chosen.png"),
                             "--screenshot-at", "790:" + dir.file("rise.png"), "--screenshot-at", "860:" + dir.file("reply.png"),
                             "--dump-ui-at",
                             "530:" + dir.file("picker.json"), "--dump-ui-at", "730:" + dir.file("chosen.json"),
                             "--dump-ui-at", "860:" + dir.file("reply.json")},
                            "VELKIN_DOCUMENTS_DIR=" + docs);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(read(dir.file("picker.json")).find("\"wSelectTower\""), std::string::npos)
        << read(dir.file("picker.json"));
    const std::string chosen = read(dir.file("chosen.json"));
    EXPECT_NE(chosen.find("\"wUpgradeTowerNew\""), std::string::npos);
    std::smatch m;
    // The match results point into the searched string, so this refers to the output kept in r,
    // which outlives them.
    const std::string& out = r.output;
    ASSERT_TRUE(std::regex_search(out, m, std::regex(R"re(upgrade request: hero (\S+) materials 2 experience (\d+) cost ([0-9.]+))re")))
        << out;
    // Group 3 is the cost; groups 1 and 2 are the hero and the experience. It is read as a double
    // because the log may print a fraction.
    const double cost = std::stod(m[3]);
    EXPECT_NE(read(dir.file("reply.json")).find("\"wMsgBox\""), std::string::npos) << "the reply's tip box";
    (void)keep(dir.file("chosen.png"), "heroes_flow_upgrade.png");
    (void)keep(dir.file("reply.png"), "heroes_flow_upgrade_reply.png");
    // The first feeding raises the main hero a level: the celebration's banner over the tip box.
    const auto rise = keep(dir.file("rise.png"), "heroes_flow_upgrade_rise.png");
    const auto reply = picture(dir.file("reply.png"));
    ASSERT_TRUE(rise && reply);
    // The same point is read in two frames, so the only difference sought is the banner lying over
    // the box.
    const auto banner = pixelAt(*rise, 480, 220), plain = pixelAt(*reply, 480, 220);
    EXPECT_NE(banner, plain) << "the celebration covers the tip box's top";
    // Index 2 is blue and 1 is green: with a green of 100, blue must be at least 141.
    EXPECT_GT(banner[2], banner[1] + 40) << "the banner's blue";
    EXPECT_EQ(count(out, "upgrade request:"), 1) << "one request";
    // The charge is the logged cost rounded up to whole gold: a logged 120.5 must take 121. The
    // single request checked above is what lets the whole difference be set against one cost.
    EXPECT_EQ(goldBefore - serverGold(docs), static_cast<long long>(std::ceil(cost)))
        << "gold down by exactly the logged cost";
    EXPECT_EQ(out.find("mgrUI: showUpgrade"), std::string::npos);
    EXPECT_EQ(out.find("mgrUI: showSelectTower"), std::string::npos);
}

// What a player does with the hero cards and the shop, sign-in and mail cells, in the game after
// the title's local Start (`velkin --ui` on the hub host, the local server, seeded, input
// scripts): a hero bought from a hero-page cell, a full bag, a common good too dear, a roster
// card lifted and put back, the sign-in days and mail rows. Each run's report shows the figure
// pool balanced once the cells are gone. Frames kept as build/test-output/cells_*.png.

#include "norva/core/Json.h"
#include "norva/core/Table.h"
#include "norva/manager/RecordManager.h"
#include "support/HubScripts.h"
#include "support/RunBinary.h"
#include "support/TempDir.h"
#include "support/UiDump.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace testing_support;
using norva::Table;
using norva::TablePtr;
using norva::Value;

namespace {

// The hub host builds a fixture on this frame of the run (the title's Start and the hub's
// loading before it); the input scripts' frames count from the run's start.
constexpr int BUILT = 117;

// A goods cell of 380 x 130 at (x, y) has its buy button's centre at (x + 307, y + 93).
constexpr int CELL_X = 40, CELL_Y = 150;
constexpr int BUY_X = CELL_X + 307, BUY_Y = CELL_Y + 93;

struct UiRun {
    RunResult result;
    TablePtr report;
};

UiRun runUi(const TempDir& dir, const std::string& fixture, std::vector<std::string> extra)
{
    std::vector<std::string> args = {"--ui",   dir.write("fixture.json", fixture), "--ui-report",
                                     dir.file("report.json"), "--seed", "5"};
    args.insert(args.end(), extra.begin(), extra.end());
    UiRun run;
    run.result = runVelkin(args, "VELKIN_DOCUMENTS_DIR=" + dir.file("docs"));
    if (auto parsed = norva::parseJson(readFileBytes(dir.file("report.json"))))
        run.report = parsed->asTable();
    return run;
}

std::vector<TablePtr> entries(const TablePtr& report, const char* key)
{
    std::vector<TablePtr> out;
    if (report && report->table(key))
        for (const Value& v : report->table(key)->listPart())
            if (v.isTable())
                out.push_back(v.asTable());
    return out;
}

// The commands sent from the frame on, as "0x10B0".
std::vector<TablePtr> requestsFrom(const TablePtr& report, int frame, const std::string& cmd)
{
    std::vector<TablePtr> out;
    for (const auto& r : entries(report, "requests"))
        if (r->number("frame") >= frame && r->string("cmd") == cmd)
            out.push_back(r);
    return out;
}

// The bus messages of that name delivered from the frame on.
std::vector<TablePtr> busFrom(const TablePtr& report, int frame, const std::string& msg)
{
    std::vector<TablePtr> out;
    for (const auto& m : entries(report, "bus"))
        if (m->number("frame") >= frame && m->string("msg") == msg)
            out.push_back(m);
    return out;
}

std::string firstArg(const TablePtr& message)
{
    const TablePtr args = message ? message->table("args") : nullptr;
    return args && args->length() > 0 ? norva::toText(args->at(1)) : std::string();
}

// The fixture's cards gave back every figure they took (the hub's own bases keep theirs), and
// no pool context gave out more than it took back apart from what the hub holds.
void expectPoolsBalanced(const TablePtr& report)
{
    ASSERT_TRUE(report);
    const TablePtr held = report->table("figuresHeld");
    ASSERT_TRUE(held) << "a fixture built on a host";
    EXPECT_EQ(held->number("afterFixture"), held->number("atBuild"));
}

// The local server's saved player record in the documents folder, as the game's store reads it.
class PlayerRecord {
public:
    explicit PlayerRecord(const TempDir& dir) : m_store(norva::RecordManager::create())
    {
        m_ok = m_store->initialize("RMS_VELKIN", nullptr, dir.file("docs"));
    }
    TablePtr player() const { return m_ok ? m_store->read(Value("RMS_data")).asTable() : nullptr; }
    void save(const TablePtr& player)
    {
        m_store->write(Value(player), Value("RMS_data"));
        m_store->saveAllData();
    }

private:
    std::shared_ptr<norva::RecordManager> m_store;
    bool m_ok = false;
};

// A first run makes the new player's record; the change is then made to the saved file.
void seedPlayer(const TempDir& dir, const std::function<void(Table&)>& change)
{
    UiRun first = runUi(dir, R"({"host": "hub", "frames": 1, "class": "cNumber"})", {"--frames", "300"});
    ASSERT_EQ(first.result.exitCode, 0) << first.result.output;
    PlayerRecord record(dir);
    TablePtr player = record.player();
    ASSERT_TRUE(player) << "the local server saved the new player";
    change(*player);
    record.save(player);
}

std::size_t heroesOf(const TablePtr& player)
{
    const TablePtr list = player ? player->table("VelkinList") : nullptr;
    std::size_t n = 0;
    if (list)
        list->forEach([&](const Value&, const Value&) { ++n; });
    return n;
}

bool holdsHero(const TablePtr& player, double dataId)
{
    bool found = false;
    if (const TablePtr list = player ? player->table("VelkinList") : nullptr)
        list->forEach([&](const Value&, const Value& hero) {
            found = found || (hero.isTable() && hero.asTable()->number("DBId") == dataId);
        });
    return found;
}

std::string goodsFixture(double storeId, const char* cellClass)
{
    return std::string(R"({"host": "hub", "frames": 200, "items": [
      {"name": "cell", "class": ")") + cellClass + R"(", "at": [)" + std::to_string(CELL_X) + ", " +
           std::to_string(CELL_Y) + R"(], "params": {"data": [{"$row": ["StoreData", )" +
           std::to_string(static_cast<int>(storeId)) + R"(]}]}}],
      "steps": [{"frame": 190, "item": "cell", "op": "dispose"}]})";
}

} // namespace

TEST(CellFlows, AHeroPageCellBuysTheHeroWithTheServersChargeThenItsTipAndTheRosterHoldsIt)
{
    TempDir dir;
    double diamonds = 0;
    std::size_t heroes = 0;
    seedPlayer(dir, [&](Table& p) {
        p.set("Diamond", Value(500));
        diamonds = 500;
        heroes = 0;
        if (const TablePtr list = p.table("VelkinList"))
            list->forEach([&](const Value&, const Value&) { ++heroes; });
    });
    const int tap = BUILT + 30;
    const std::string script = dir.write("buy.txt", tapLines(tap, BUY_X, BUY_Y));
    UiRun run = runUi(dir, goodsFixture(101, "cMallItemTower"),
                      {"--frames", std::to_string(BUILT + 220), "--input", script, "--screenshot-at",
                       std::to_string(tap - 2) + ":" + dir.file("cells_hero_goods.png")});
    keepFrame(dir.file("cells_hero_goods.png"), "cells_hero_goods.png");
    ASSERT_EQ(run.result.exitCode, 0) << run.result.output;
    ASSERT_TRUE(run.report) << run.result.output;
    ASSERT_EQ(run.report->number("builtAtFrame"), BUILT) << "the scripts' frames assume the build's";

    const auto buys = requestsFrom(run.report, tap, "0x10B0");
    ASSERT_EQ(buys.size(), 1u) << run.result.output;
    EXPECT_EQ(buys[0]->table("data")->get("StoreID"), Value(101));
    // The reply: the base info with the server's charge first, then the purchase and its tip.
    const auto baseInfo = busFrom(run.report, tap, "updateBaseInfo");
    const auto paid = busFrom(run.report, tap, "paySuccess");
    const auto tips = busFrom(run.report, tap, "addTip");
    ASSERT_FALSE(baseInfo.empty());
    ASSERT_FALSE(paid.empty());
    ASSERT_FALSE(tips.empty());
    EXPECT_LE(baseInfo[0]->number("frame"), paid[0]->number("frame"));
    EXPECT_EQ(firstArg(paid[0]), "101");

    PlayerRecord after(dir);
    const TablePtr player = after.player();
    ASSERT_TRUE(player);
    EXPECT_EQ(player->number("Diamond"), diamonds - 120) << "the row's price, charged by the server";
    EXPECT_EQ(heroesOf(player), heroes + 1);
    EXPECT_TRUE(holdsHero(player, 1051001));
    expectPoolsBalanced(run.report);
}

TEST(CellFlows, WithAFullBagTheHeroCellTipsText45AndSendsNothing)
{
    TempDir dir;
    seedPlayer(dir, [](Table& p) {
        std::size_t heroes = 0;
        if (const TablePtr list = p.table("VelkinList"))
            list->forEach([&](const Value&, const Value&) { ++heroes; });
        p.set("BagMax", Value(static_cast<double>(heroes)));
        p.set("Diamond", Value(500));
    });
    const int tap = BUILT + 30;
    const std::string script = dir.write("buy.txt", tapLines(tap, BUY_X, BUY_Y));
    UiRun run = runUi(dir, goodsFixture(101, "cMallItemTower"),
                      {"--frames", std::to_string(BUILT + 220), "--input", script});
    ASSERT_EQ(run.result.exitCode, 0) << run.result.output;
    ASSERT_TRUE(run.report) << run.result.output;
    EXPECT_TRUE(requestsFrom(run.report, tap, "0x10B0").empty()) << "no purchase leaves";
    const auto tips = busFrom(run.report, tap, "addTip");
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_NE(firstArg(tips[0]).find("背包已满"), std::string::npos) << "text 45: " << firstArg(tips[0]);
    PlayerRecord after(dir);
    EXPECT_EQ(after.player()->number("Diamond"), 500);
    expectPoolsBalanced(run.report);
}

TEST(CellFlows, ACommonGoodTooDearIsRefusedByTheServerWithItsTipAndNothingIsCharged)
{
    TempDir dir;
    // Row 302 costs 3000 gold; the new player has 2000.
    const int tap = BUILT + 30;
    const std::string script = dir.write("buy.txt", tapLines(tap, BUY_X, BUY_Y));
    UiRun run = runUi(dir, goodsFixture(302, "cMallItemCommon"),
                      {"--frames", std::to_string(BUILT + 220), "--input", script});
    ASSERT_EQ(run.result.exitCode, 0) << run.result.output;
    ASSERT_TRUE(run.report) << run.result.output;
    ASSERT_EQ(requestsFrom(run.report, tap, "0x10B0").size(), 1u) << "the cell checks no balance";
    EXPECT_TRUE(busFrom(run.report, tap, "paySuccess").empty());
    const auto tips = busFrom(run.report, tap, "addTip");
    ASSERT_FALSE(tips.empty()) << "the server's refusal, shown as a tip";
    PlayerRecord after(dir);
    ASSERT_TRUE(after.player());
    EXPECT_EQ(after.player()->number("Gold"), 2000);
}

// Roster cards of 120 x 160 at (100, 300) and (260, 300): the first one is pressed at its figure
// and dragged 60 points up (its figure rises out of the card's top), then below the press (it
// follows upwards only: back at its place), then released.
TEST(CellFlows, TheNewPlayersHeroesAsRosterCardsLiftOnAnUpwardDragAndStandAgainOnRelease)
{
    TempDir dir;
    const std::string fixture = R"({"host": "hub", "frames": 120, "items": [
      {"name": "first", "class": "cTowerBattle", "at": [100, 300], "params": {"towerInfo": {"$roster": 1}}},
      {"name": "second", "class": "cTowerBattle", "at": [260, 300], "params": {"towerInfo": {"$roster": 2}}}],
      "steps": [
        {"frame": 10, "item": "first", "op": "touch", "args": [160, 400]},
        {"frame": 12, "item": "first", "op": "drag", "args": [160, 380]},
        {"frame": 14, "item": "first", "op": "drag", "args": [160, 340]},
        {"frame": 20, "item": "first", "op": "drag", "args": [200, 430]},
        {"frame": 30, "item": "first", "op": "release"},
        {"frame": 110, "item": "first", "op": "dispose"},
        {"frame": 110, "item": "second", "op": "dispose"}]})";
    const std::string before = dir.file("before.png"), lifted = dir.file("cells_roster_lifted.png"),
                      below = dir.file("below.png"), back = dir.file("cells_roster_back.png");
    UiRun run = runUi(dir, fixture,
                      {"--frames", std::to_string(BUILT + 130), "--screenshot-at", std::to_string(BUILT + 8) + ":" + before,
                       "--screenshot-at", std::to_string(BUILT + 17) + ":" + lifted, "--screenshot-at",
                       std::to_string(BUILT + 25) + ":" + below, "--screenshot-at",
                       std::to_string(BUILT + 60) + ":" + back});
    keepFrame(lifted, "cells_roster_lifted.png");
    keepFrame(back, "cells_roster_back.png");
    ASSERT_EQ(run.result.exitCode, 0) << run.result.output;
    ASSERT_TRUE(run.report) << run.result.output;
    const auto rest = picture(before), up = picture(lifted), low = picture(below), down = picture(back);
    ASSERT_TRUE(rest && up && low && down);
    // Above a card's top edge (y 300) only the hub shows, unless a lifted figure rises into it.
    const auto changed = [](const plat::Image& a, const plat::Image& b, int x0) {
        int n = 0;
        for (int y = 262; y < 298; ++y)
            for (int x = x0; x < x0 + 80; ++x)
                n += pixelAt(a, x, y) != pixelAt(b, x, y);
        return n;
    };
    EXPECT_GT(changed(*rest, *up, 120), 150) << "the first card's figure rose with the drag";
    EXPECT_LT(changed(*rest, *up, 280), 20) << "the second card's did not";
    EXPECT_LT(changed(*rest, *low, 120), 20) << "a drag below the press keeps the figure at its place";
    EXPECT_LT(changed(*rest, *down, 120), 20) << "released, it stands at its place again";
    expectPoolsBalanced(run.report);
}

// Three sign-in days dealt from the data set's sign list against the new player's base info (the
// first today's, the second and the tenth, a hero's, still to come) and three mail rows (unread
// with an attachment, read with a title in markup, a date cut short).
TEST(CellFlows, TheSignInDaysAndTheMailRowsShowTheirRecords)
{
    TempDir dir;
    const std::string fixture = R"({"host": "hub", "frames": 60, "items": [
      {"name": "day1", "class": "cSignIn", "at": [40, 150], "params": {"data": [{"$signDay": 1}]}},
      {"name": "day2", "class": "cSignIn", "at": [200, 150], "params": {"data": [{"$signDay": 2}]}},
      {"name": "day10", "class": "cSignIn", "at": [360, 150], "params": {"data": [{"$signDay": 10}]}},
      {"name": "mail1", "class": "cMailItem", "at": [40, 300], "params": {"mailInfo": [
        {"Title": "欢迎来到游戏", "CreateTime": "20261229 08:30:00", "Status": 0, "Content": {"List": [[1, 500]]}}]}},
      {"name": "mail2", "class": "cMailItem", "at": [40, 380], "params": {"mailInfo": [
        {"Title": "<b>公告", "CreateTime": "20261228 10:00:00", "Status": 1}]}},
      {"name": "mail3", "class": "cMailItem", "at": [40, 460], "params": {"mailInfo": [
        {"Title": "短", "CreateTime": "2026", "Status": 0}]}}],
      "steps": [
        {"frame": 50, "item": "day1", "op": "dispose"}, {"frame": 50, "item": "day2", "op": "dispose"},
        {"frame": 50, "item": "day10", "op": "dispose"}, {"frame": 50, "item": "mail1", "op": "dispose"},
        {"frame": 50, "item": "mail2", "op": "dispose"}, {"frame": 50, "item": "mail3", "op": "dispose"}]})";
    const std::string shot = dir.file("cells_signin_mail.png");
    UiRun run = runUi(dir, fixture,
                      {"--frames", std::to_string(BUILT + 70), "--screenshot-at",
                       std::to_string(BUILT + 30) + ":" + shot});
    keepFrame(shot, "cells_signin_mail.png");
    ASSERT_EQ(run.result.exitCode, 0) << run.result.output;
    ASSERT_TRUE(run.report) << run.result.output;
    EXPECT_FALSE(run.result.output.find("[error]") != std::string::npos) << run.result.output;
    EXPECT_TRUE(entries(run.report, "glyphMisses").empty()) << run.result.output;
    const auto img = picture(shot);
    ASSERT_TRUE(img);
    // Today's day has the bright background (its red rim), the others the plain one.
    const Rgb today = pixelAt(*img, 40 + 2, 150 + 40), plain = pixelAt(*img, 360 + 2, 150 + 40);
    EXPECT_GT(today[0], today[2] + 80) << "red rim";
    EXPECT_LT(plain[0], today[0]);
    // The tenth day shows its hero's figure: its middle differs from the first day's item icon.
    EXPECT_NE(pixelAt(*img, 360 + 72, 150 + 50), pixelAt(*img, 40 + 72, 150 + 50));
    // The unread row's envelope (on orange) and the read row's (on grey).
    const Rgb unread = pixelAt(*img, 40 + 40, 300 + 52), read = pixelAt(*img, 40 + 40, 380 + 40);
    EXPECT_GT(unread[0], unread[2] + 80) << "orange";
    EXPECT_LT(std::abs(read[0] - read[2]), 40) << "grey";
    expectPoolsBalanced(run.report);
}

// The hub's menu buttons a player taps for the roster, the mall, the welfare and the mail
// windows open them: the window is in the tree after the tap, and its opener logs no "mgrUI:" line.
TEST(CellFlows, TheHubsMenuButtonsReachTheRosterMallWelfareAndMailOpeners)
{
    struct Case {
        const char* button;
        int x, y;
        const char* seam;
        const char* window;
    };
    const Case cases[] = {
        {"menu_velkin", 52, 565, "mgrUI: showTowerNew wTowerNew", "wTowerNew"},
        {"menu_mall", 905, 235, "mgrUI: showMall wMall", "wMall"},
        {"menu_welfare", 905, 125, "mgrUI: showWelfare wWelfare", "wWelfare"},
        {"menu_mail", 420, 565, "mgrUI: showMail wMail", "wMail"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        TempDir dir;
        const std::string script = tapLines(150, 480, 533) + CLOSE_DAYS_OFFER + tapLines(440, c.x, c.y);
        RunResult r = runVelkin({"--frames", "500", "--seed", "5", "--input", dir.write("s.txt", script),
                                 "--dump-ui-at", "430:" + dir.file("hub.json"), "--dump-ui-at",
                                 "490:" + dir.file("after.json")},
                                "VELKIN_DOCUMENTS_DIR=" + dir.file("docs"));
        ASSERT_EQ(r.exitCode, 0) << r.output;
        const UiDump hub = UiDump::read(dir.file("hub.json"));
        const auto* button = hub.find("name", c.button, "wMainMenu");
        ASSERT_TRUE(button);
        EXPECT_TRUE(UiDump::rectOf(*button).holds(c.x, c.y));
        const bool seam = r.output.find(c.seam) != std::string::npos;
        const bool open = UiDump::read(dir.file("after.json")).hasWindow(c.window);
        EXPECT_FALSE(seam) << r.output;
        EXPECT_TRUE(open) << r.output;
    }
}

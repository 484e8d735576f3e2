// The small windows a player reaches from the title: the binary on a fresh documents folder,
// driven by input scripts through the title's Start into the hub and on through the hub's own
// buttons: the loading screen, the settings (music off, help, the exit back to the title), the
// skill buttons' toasts, tip lines, the diamond offer the server refuses (alone and stacked
// on the gold offer) and the gold offer's purchase. The frames it checks are kept as
// build/test-output/hub_*.png.

#include "norva/core/Json.h"
#include "norva/core/Table.h"
#include "norva/manager/RecordManager.h"
#include "support/HubScripts.h"
#include "support/RunBinary.h"
#include "support/TempDir.h"
#include "support/UiDump.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace testing_support;
using norva::Value;

namespace {

// The title's Start (its plate spans (303, 456) to (657, 610)) on frame 150; the hub's loading
// screen stands until about frame 280, and the hub is idle from 430 on.
const std::string START = tapLines(150, 480, 533) + CLOSE_DAYS_OFFER;

// Places on the hub: the settings button (64 x 64 at 890, 1) and the skill strip's buttons
// (86 x 86 at 580, 674, 768, 862 on 542).
constexpr int SETTING_X = 922, SETTING_Y = 33;
constexpr int SKILL_Y = 585;
constexpr int SKILL_X[] = {623, 717, 811, 905};

// In the settings dialog (668 x 410 at 146, 115): its entries of 262 x 66, music and sound on the
// first row, help and exit on the second. The help dialog's close button (64 x 64 at 748, 116);
// the exit box's confirm button (178 x 74 at 287, 355); the diamond offer's buy button (178 x 74
// at 391, 331).
constexpr int MUSIC_X = 334, MUSIC_Y = 287;
constexpr int HELP_X = 334, HELP_Y = 372;
constexpr int EXIT_X = 626, EXIT_Y = 372;
constexpr int HELP_CLOSE_X = 780, HELP_CLOSE_Y = 148;
constexpr int CONFIRM_X = 376, CONFIRM_Y = 392;
constexpr int OFFER_BUY_X = 480, OFFER_BUY_Y = 368;

// The openers of the small windows log a "mgrUI:" line only while their class is not registered.
const char* const SEAMS[] = {"mgrUI: showMsgBox", "mgrUI: showMsgBoxConvert", "mgrUI: showToast", "mgrUI: showLoading",
                             "mgrUI: showTip ",   "mgrUI: showSetting",       "mgrUI: showHelp"};

bool has(const RunResult& r, const std::string& text)
{
    return r.output.find(text) != std::string::npos;
}

std::size_t count(const std::string& text, const std::string& part)
{
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

struct HubRun {
    RunResult result;
    std::vector<std::pair<int, UiDump>> dumps;

    const UiDump& at(int frame) const
    {
        static const UiDump none;
        for (const auto& [f, d] : dumps)
            if (f == frame)
                return d;
        ADD_FAILURE() << "no dump at " << frame;
        return none;
    }
};

// Runs the binary on the folder's documents with the script, dumping the windows and keeping a
// frame at each of the frames (the frames named).
HubRun runHub(const TempDir& dir, const std::string& script, int frames, const std::vector<int>& dumpsAt,
           const std::vector<std::pair<int, std::string>>& shots = {})
{
    std::vector<std::string> args = {"--frames", std::to_string(frames), "--seed", "5", "--input",
                                     dir.write("script.txt", script)};
    for (int f : dumpsAt) {
        args.push_back("--dump-ui-at");
        args.push_back(std::to_string(f) + ":" + dir.file("ui" + std::to_string(f) + ".json"));
    }
    for (const auto& [f, name] : shots) {
        args.push_back("--screenshot-at");
        args.push_back(std::to_string(f) + ":" + dir.file(name));
    }
    HubRun run;
    run.result = runVelkin(args, "VELKIN_DOCUMENTS_DIR=" + dir.file("docs"));
    for (int f : dumpsAt)
        run.dumps.emplace_back(f, UiDump::read(dir.file("ui" + std::to_string(f) + ".json")));
    for (const auto& [f, name] : shots)
        keepFrame(dir.file(name), name);
    return run;
}

// The widget of the window whose rectangle holds the point a script taps.
bool tapsOn(const UiDump& dump, const std::string& window, const std::string& theme, int x, int y)
{
    for (const auto* node : dump.findAll("theme", theme, window))
        if (UiDump::rectOf(*node).holds(x, y))
            return true;
    return false;
}

// The game's own store on the documents folder: the player's setting record and the local
// server's saved player.
class Records {
public:
    explicit Records(const TempDir& dir) : m_store(norva::RecordManager::create())
    {
        m_ok = m_store->initialize("RMS_VELKIN", nullptr, dir.file("docs"));
    }
    Value read(const char* name) const { return m_ok ? m_store->read(Value(name)) : Value(); }
    void write(const char* name, const Value& v)
    {
        m_store->write(v, Value(name));
        m_store->saveAllData();
    }

private:
    std::shared_ptr<norva::RecordManager> m_store;
    bool m_ok = false;
};

} // namespace

TEST(HubSmallWindows, TheHubsLoadingThenSettingsMusicOffHelpOpenedAndClosedAndTheExitBackToTheTitle)
{
    TempDir dir;
    const std::string script = START + tapLines(440, SETTING_X, SETTING_Y) + tapLines(480, MUSIC_X, MUSIC_Y) +
                               tapLines(500, HELP_X, HELP_Y) + tapLines(550, HELP_CLOSE_X, HELP_CLOSE_Y) +
                               tapLines(590, EXIT_X, EXIT_Y) + tapLines(640, CONFIRM_X, CONFIRM_Y);
    HubRun run = runHub(dir, script, 780, {165, 200, 300, 430, 470, 495, 540, 580, 630, 760},
                     {{165, "hub_loading.png"},
                      {470, "hub_settings.png"},
                      {495, "hub_settings_music_off.png"},
                      {540, "hub_help.png"},
                      {630, "hub_exit_confirm.png"}});
    ASSERT_EQ(run.result.exitCode, 0) << run.result.output;
    for (const char* seam : SEAMS)
        EXPECT_FALSE(has(run.result, seam)) << seam;
    EXPECT_FALSE(has(run.result, "failed:")) << run.result.output;

    // The hub's loading screen while it loads (its picture over the splash, then its dots), gone
    // once the hub is up.
    EXPECT_TRUE(run.at(165).hasWindow("wLoading"));
    EXPECT_TRUE(run.at(200).hasWindow("wLoading"));
    const auto loading = picture(dir.file("hub_loading.png"));
    ASSERT_TRUE(loading);
    const Rgb plate = pixelAt(*loading, 362, 500), dot = pixelAt(*loading, 525, 515);
    EXPECT_LT(plate[0] + plate[1] + plate[2], 200) << "the loading picture's dark plate";
    EXPECT_GT(dot[0], 200) << "a yellow dot";
    EXPECT_GT(dot[1], 170) << "a yellow dot";
    EXPECT_FALSE(run.at(300).hasWindow("wLoading"));
    EXPECT_FALSE(run.at(430).hasWindow("wLoading"));
    ASSERT_TRUE(tapsOn(run.at(430), "wMainHud", "ButtonSetting", SETTING_X, SETTING_Y));

    // The settings dialog with its four entries; music off keeps the dialog open.
    const UiDump& settings = run.at(470);
    ASSERT_TRUE(settings.hasWindow("wSetting")) << run.result.output;
    EXPECT_EQ(settings.findAll("theme", "ButtonSettingBg", "wSetting").size(), 4u);
    for (auto [x, y] : {std::pair{MUSIC_X, MUSIC_Y}, {HELP_X, HELP_Y}, {EXIT_X, EXIT_Y}})
        EXPECT_TRUE(tapsOn(settings, "wSetting", "ButtonSettingBg", x, y)) << x << "," << y;
    EXPECT_TRUE(run.at(495).hasWindow("wSetting"));
    const auto on = picture(dir.file("hub_settings.png")), off = picture(dir.file("hub_settings_music_off.png"));
    ASSERT_TRUE(on && off);
    // The music entry's plate: green while on, grey once off; the sound entry's stays green.
    const Rgb musicOn = pixelAt(*on, MUSIC_X - 90, MUSIC_Y), musicOff = pixelAt(*off, MUSIC_X - 90, MUSIC_Y);
    EXPECT_GT(musicOn[1], musicOn[0] + 40) << "green";
    EXPECT_LT(std::abs(musicOff[0] - musicOff[1]), 20) << "grey";
    const Rgb sound = pixelAt(*off, 626 - 90, MUSIC_Y);
    EXPECT_GT(sound[1], sound[0] + 40) << "the sound entry stays on";

    // Help over the settings, with its texts; its close button leaves the settings.
    const UiDump& help = run.at(540);
    ASSERT_TRUE(help.hasWindow("wHelp"));
    EXPECT_TRUE(tapsOn(help, "wHelp", "ButtonClose", HELP_CLOSE_X, HELP_CLOSE_Y));
    for (const char* name : {"labelTitle", "labelQQ", "labelMid1", "labelMid2", "labelEMail"}) {
        const auto* label = help.find("name", name, "wHelp");
        ASSERT_TRUE(label) << name;
        EXPECT_FALSE(label->value("text", std::string()).empty()) << name;
    }
    EXPECT_FALSE(run.at(580).hasWindow("wHelp"));
    EXPECT_TRUE(run.at(580).hasWindow("wSetting"));

    // Exit asks with text 119 in the real message box; its confirm brings the title back.
    const UiDump& exitBox = run.at(630);
    ASSERT_TRUE(exitBox.hasWindow("wMsgBox"));
    EXPECT_TRUE(exitBox.holdsText("确定返回标题画面吗")) << "text 119";
    EXPECT_TRUE(tapsOn(exitBox, "wMsgBox", "Button", CONFIRM_X, CONFIRM_Y));
    EXPECT_EQ(count(run.result.output, "MainMenu onCreate."), 2u) << run.result.output;
    EXPECT_EQ(run.at(760).windowClasses(), std::vector<std::string>{"wMain"}) << "the title alone";

    // The music switch was saved off; the sound one untouched.
    Records records(dir);
    const Value setting = records.read("setting");
    ASSERT_TRUE(setting.isTable());
    EXPECT_EQ(setting.asTable()->get("music"), Value(false));
    EXPECT_NE(setting.asTable()->get("sound"), Value(false));
}

// A player whose skills are used up (the saved record's skill points emptied after a first run):
// a skill button's first tap toasts "tap again", the second buys three for 20 diamonds (the base
// info and a tip line show the reply). After two purchases 10 diamonds are left: the third skill's
// second tap opens the diamond offer, whose purchase (tapped twice) the desktop server refuses
// once, with its text in the tip strip; the offer has closed.
TEST(HubSmallWindows, SkillTapsToastBuyThenTheDiamondOfferWhosePurchaseTheServerRefuses)
{
    TempDir dir;
    HubRun first = runHub(dir, START, 300, {});
    ASSERT_EQ(first.result.exitCode, 0) << first.result.output;
    {
        Records records(dir);
        const Value player = records.read("RMS_data");
        ASSERT_TRUE(player.isTable() && player.asTable()->table("SkillPoints")) << "the new player saved";
        const auto points = player.asTable()->table("SkillPoints");
        for (const Value& skill : points->keys())
            points->set(skill, Value(0));
        records.write("RMS_data", player);
    }
    const std::string script = START + tapLines(440, SKILL_X[0], SKILL_Y) + tapLines(470, SKILL_X[0], SKILL_Y) +
                               tapLines(530, SKILL_X[1], SKILL_Y) + tapLines(560, SKILL_X[1], SKILL_Y) +
                               tapLines(600, SKILL_X[2], SKILL_Y) + tapLines(630, SKILL_X[2], SKILL_Y) +
                               tapLines(690, OFFER_BUY_X, OFFER_BUY_Y) + tapLines(693, OFFER_BUY_X, OFFER_BUY_Y);
    HubRun run = runHub(dir, script, 780, {430, 450, 520, 680, 740},
                     {{450, "hub_toast.png"}, {680, "hub_diamond_offer.png"}, {740, "hub_offer_refused.png"}});
    ASSERT_EQ(run.result.exitCode, 0) << run.result.output;
    for (const char* seam : SEAMS)
        EXPECT_FALSE(has(run.result, seam)) << seam;
    for (int x : SKILL_X)
        EXPECT_TRUE(tapsOn(run.at(430), "wMainHud", "ButtonEmpty", x, SKILL_Y)) << x;

    EXPECT_TRUE(run.at(450).hasWindow("wToast"));
    EXPECT_TRUE(run.at(450).holdsText("再次点击购买"));
    EXPECT_FALSE(run.at(450).holdsText("购买成功"));

    const UiDump& bought = run.at(520);
    EXPECT_TRUE(bought.holdsText("成功购买3个，花费20钻石")) << "the purchase's toast";
    EXPECT_TRUE(bought.holdsText("<tip>购买成功</>")) << "the server's tip line";
    const auto* diamonds = bought.find("name", "diamond", "wMainHud");
    ASSERT_TRUE(diamonds);
    EXPECT_NE(diamonds->dump().find("\"text\":\"30\""), std::string::npos) << "50 - 20: " << diamonds->dump();

    const UiDump& offer = run.at(680);
    ASSERT_TRUE(offer.hasWindow("wMsgBoxConvert")) << run.result.output;
    EXPECT_TRUE(tapsOn(offer, "wMsgBoxConvert", "Button5", OFFER_BUY_X, OFFER_BUY_Y));
    EXPECT_NE(offer.find("name", "diamond", "wMainHud")->dump().find("\"text\":\"10\""), std::string::npos);

    const UiDump& refused = run.at(740);
    EXPECT_FALSE(refused.hasWindow("wMsgBoxConvert")) << "the offer closes at its purchase";
    EXPECT_TRUE(refused.holdsText("当前平台不支持充值")) << "the desktop server's refusal in the tip strip";
    EXPECT_EQ(count(run.result.output, "store request refused, storeID 1 "), 1u)
        << "two taps on a closing box, one purchase: " << run.result.output;
}

namespace {

// `velkin --ui` on the hub host (the title's local Start; the fixture is built on frame 117 of the
// run, once the hub's loading is over) with an input script, its report read back. A window the
// fixture builds is its own, not the window manager's, so the dumps show only the hub's.
constexpr int FIXTURE_BUILT = 117;

norva::TablePtr runFixture(const TempDir& dir, const std::string& fixture, const std::string& script, int frames,
                           RunResult& result, const std::vector<std::string>& extra = {})
{
    std::vector<std::string> args = {"--ui", dir.write("fixture.json", fixture), "--ui-report", dir.file("report.json"),
                                     "--seed", "5", "--frames", std::to_string(frames), "--input",
                                     dir.write("script.txt", script)};
    args.insert(args.end(), extra.begin(), extra.end());
    result = runVelkin(args, "VELKIN_DOCUMENTS_DIR=" + dir.file("docs"));
    auto parsed = norva::parseJson(readFileBytes(dir.file("report.json")));
    return parsed && parsed->isTable() ? parsed->asTable() : nullptr;
}

std::vector<norva::TablePtr> listOf(const norva::TablePtr& report, const char* key)
{
    std::vector<norva::TablePtr> out;
    if (report && report->table(key))
        for (const Value& v : report->table(key)->listPart())
            if (v.isTable())
                out.push_back(v.asTable());
    return out;
}

} // namespace

// The gold offer (10 diamonds for store row 23's 1000 gold) as its opener builds it on the hub:
// its buy button (178 x 74 at 391, 331) asks for row 23; the reply's base info and tip line show.
TEST(HubSmallWindows, TheGoldOfferBuysRow23AndTheBaseInfoAndATipLineShowTheReply)
{
    TempDir dir;
    RunResult r;
    const int tap = FIXTURE_BUILT + 40;
    const auto report = runFixture(
        dir, R"({"host": "hub", "frames": 100, "items": [{"name": "offer", "window": "wMsgBoxConvert",
          "args": {"buyInfo": {"baseType": 4, "baseCount": 10, "convertType": 0, "convertCount": 1000, "storyId": 23}}}]})",
        tapLines(tap, OFFER_BUY_X, OFFER_BUY_Y), FIXTURE_BUILT + 100, r,
        {"--screenshot-at", std::to_string(tap - 2) + ":" + dir.file("hub_gold_offer.png"), "--dump-ui-at",
         std::to_string(FIXTURE_BUILT + 90) + ":" + dir.file("after.json")});
    keepFrame(dir.file("hub_gold_offer.png"), "hub_gold_offer.png");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ASSERT_TRUE(report) << r.output;
    ASSERT_EQ(report->number("builtAtFrame"), FIXTURE_BUILT);
    std::vector<norva::TablePtr> buys;
    for (const auto& q : listOf(report, "requests"))
        if (q->string("cmd") == "0x10B0")
            buys.push_back(q);
    ASSERT_EQ(buys.size(), 1u) << r.output;
    EXPECT_EQ(buys[0]->table("data")->get("StoreID"), Value(23));
    bool baseInfo = false, tip = false;
    for (const auto& m : listOf(report, "bus")) {
        baseInfo = baseInfo || (m->number("frame") >= tap && m->string("msg") == "updateBaseInfo");
        tip = tip || (m->number("frame") >= tap && m->string("msg") == "addTip");
    }
    EXPECT_TRUE(baseInfo);
    EXPECT_TRUE(tip);
    const UiDump after = UiDump::read(dir.file("after.json"));
    const auto* gold = after.find("name", "gold", "wMainHud");
    ASSERT_TRUE(gold);
    EXPECT_NE(gold->dump().find("\"text\":\"3000\""), std::string::npos) << "2000 + 1000: " << gold->dump();
    const auto* diamond = after.find("name", "diamond", "wMainHud");
    ASSERT_TRUE(diamond);
    EXPECT_NE(diamond->dump().find("\"text\":\"40\""), std::string::npos) << "50 - 10: " << diamond->dump();
}

// The not-enough-gold box (text 108, convert and cancel) as `showNotEnoughMsgBox` builds it: its
// convert button (178 x 74 at 287, 355) posts "gold" to the hub, whose handler opens the mall on
// its third page.
TEST(HubSmallWindows, TheNotEnoughGoldBoxsConvertReachesTheMallsOpener)
{
    TempDir dir;
    RunResult r;
    const int tap = FIXTURE_BUILT + 40;
    const auto report = runFixture(
        dir, R"({"host": "hub", "frames": 100, "items": [{"name": "box", "window": "wMsgBox",
          "args": {"windowW": 530, "windowH": 260, "titleType": 0, "titleText": "", "content": "金币不足，是否兑换金币？",
                   "buttons": [{"themeName": "Button5", "contentTexture": "games/r/ui/skins/default/t_convert.png", "msgId": "gold"},
                               {"themeName": "Button2", "contentTexture": "games/r/ui/skins/default/t_cancel.png"}]}}]})",
        tapLines(tap, CONFIRM_X, CONFIRM_Y), FIXTURE_BUILT + 100, r,
        {"--screenshot-at", std::to_string(tap - 2) + ":" + dir.file("hub_not_enough_gold.png"), "--dump-ui-at",
         std::to_string(FIXTURE_BUILT + 90) + ":" + dir.file("after.json")});
    keepFrame(dir.file("hub_not_enough_gold.png"), "hub_not_enough_gold.png");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ASSERT_TRUE(report) << r.output;
    bool gold = false;
    for (const auto& m : listOf(report, "bus"))
        gold = gold || (m->number("frame") >= tap && m->string("msg") == "gold");
    EXPECT_TRUE(gold) << "the convert button's bus message";
    bool mall = UiDump::read(dir.file("after.json")).hasWindow("wMall");
    if (const auto lines = report->table("mgrUI"))
        for (const Value& l : lines->listPart())
            mall = mall || norva::toText(l).find("mgrUI: showMall wMall page=3") != std::string::npos;
    EXPECT_TRUE(mall) << r.output;
}

// On a saved player left with 5 diamonds the gold offer's purchase (10 diamonds) cannot be paid:
// its buy button stacks the diamond offer on top of it and sends nothing. The stacked offer's buy
// asks for store row 1, which the desktop server refuses with its text in the tip strip; that
// offer closes, nothing is charged, and row 23 is never asked for.
TEST(HubSmallWindows, OnARecordShortOfDiamondsTheGoldOfferStacksTheDiamondOfferWhosePurchaseTheServerRefuses)
{
    TempDir dir;
    {
        RunResult first;
        (void)runFixture(dir, R"({"host": "hub", "frames": 1, "class": "cNumber"})", "", 300, first);
        ASSERT_EQ(first.exitCode, 0) << first.output;
        Records records(dir);
        const Value player = records.read("RMS_data");
        ASSERT_TRUE(player.isTable()) << "the local server saved the new player";
        player.asTable()->set("Diamond", Value(5));
        records.write("RMS_data", player);
    }
    RunResult r;
    const int firstTap = FIXTURE_BUILT + 40, secondTap = FIXTURE_BUILT + 80;
    const auto report = runFixture(
        dir, R"({"host": "hub", "frames": 160, "items": [{"name": "offer", "window": "wMsgBoxConvert",
          "args": {"buyInfo": {"baseType": 4, "baseCount": 10, "convertType": 0, "convertCount": 1000, "storyId": 23}}}]})",
        tapLines(firstTap, OFFER_BUY_X, OFFER_BUY_Y) + tapLines(secondTap, OFFER_BUY_X, OFFER_BUY_Y),
        FIXTURE_BUILT + 160, r,
        {"--screenshot-at", std::to_string(secondTap - 2) + ":" + dir.file("hub_offer_stacked.png"), "--dump-ui-at",
         std::to_string(secondTap - 2) + ":" + dir.file("stacked.json"), "--dump-ui-at",
         std::to_string(secondTap + 50) + ":" + dir.file("after.json")});
    keepFrame(dir.file("hub_offer_stacked.png"), "hub_offer_stacked.png");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ASSERT_TRUE(report) << r.output;
    for (const char* seam : SEAMS)
        EXPECT_FALSE(has(r, seam)) << seam;

    // The fixture's own offer is not the window manager's: the one the dump shows is the stacked one.
    const UiDump stacked = UiDump::read(dir.file("stacked.json"));
    ASSERT_TRUE(stacked.hasWindow("wMsgBoxConvert")) << r.output;
    EXPECT_TRUE(tapsOn(stacked, "wMsgBoxConvert", "Button5", OFFER_BUY_X, OFFER_BUY_Y));

    std::vector<Value> asked;
    for (const auto& q : listOf(report, "requests"))
        if (q->string("cmd") == "0x10B0" && q->table("data"))
            asked.push_back(q->table("data")->get("StoreID"));
    ASSERT_EQ(asked.size(), 1u) << "only the stacked offer's purchase is sent: " << r.output;
    EXPECT_EQ(asked[0], Value(1));
    EXPECT_EQ(count(r.output, "store request refused, storeID 1 "), 1u) << r.output;

    const UiDump after = UiDump::read(dir.file("after.json"));
    EXPECT_FALSE(after.hasWindow("wMsgBoxConvert")) << "the stacked offer closes at its purchase";
    EXPECT_TRUE(after.holdsText("当前平台不支持充值")) << "the desktop server's refusal in the tip strip";
    const auto* diamond = after.find("name", "diamond", "wMainHud");
    ASSERT_TRUE(diamond);
    EXPECT_NE(diamond->dump().find("\"text\":\"5\""), std::string::npos) << "nothing charged: " << diamond->dump();
    Records records(dir);
    const Value player = records.read("RMS_data");
    ASSERT_TRUE(player.isTable());
    EXPECT_EQ(player.asTable()->number("Diamond"), 5);
}

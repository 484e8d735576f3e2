#include "games/manager/mgrUI.h"

#include "games/globals/GlobalVars.h"
#include "games/manager/mgrText.h"
#include "norva/core/Application.h"
#include "norva/core/Json.h"
#include "norva/util/MsgManager.h"
#include "support/ActionRootScope.h"
#include "support/LogCapture.h"
#include "support/NetKit.h"
#include "support/StandInWindows.h"

#include <gtest/gtest.h>

#include <functional>

using namespace velkin;
using namespace testing_support;

namespace {

const std::vector<std::string> ALL_CLASSES = {
    "wMain", "wLogin", "wCreateAccount", "wConnectTest", "wMainMenu", "wMainHud", "wSetting", "wHelp",
    "wLoading", "wTip", "wToast", "wUpdate", "wModeChoose", "wLevelChooseNew", "wFireMode", "wUnlockLevel",
    "wWorldMap", "wStoryNew", "wGuide", "wGameHud", "wBattleReady", "wReadHud", "wGamePause", "wGameWin",
    "wGameAnim", "wGameLose", "wGameFireModeOver", "wLevelRaids", "wTowerNew", "wTowerInfo", "wCombined",
    "wUpgradeTowerNew", "wUpgradeSkillNew", "wSkill", "wSelectTower", "wMall", "wWelfare", "wBonus",
    "wDiamondShop", "wFirstReward", "wTimeReward", "wComboLotter", "wCDKey", "wMsgBoxItem", "wMsgBoxConvert",
    "wMail", "wMailInfo", "wMsgBoxNet", "wMsgBox", "wMsgBoxCheck"};

// The fields the opener filled, as JSON by name.
std::string fieldsJson(const OpenedWindow& w)
{
    // A callback has no text that an expected row could state, so it is shown as "fn". The
    // replacement goes into a copy, which leaves the window's own record as the opener filled it.
    // A record that cannot be written as JSON gives "?", which matches no expected row.
    auto shown = w.fields->copy();
    shown->forEachKeyed([&shown](const norva::Value& key, const norva::Value& v) {
        if (v.isFunction())
            shown->set(key, norva::Value("fn"));
    });
    return norva::toJson(norva::Value(shown)).value_or("?");
}

class MgrUITest : public ::testing::Test {
protected:
    // The manager is also put in the global slot, where code that does not hold this pointer can
    // find it. The three texts are the ones the message box tests expect back: 101 is a format
    // with one number, 108 and 109 are the gold and diamond shortage lines.
    void SetUp() override
    {
        gMoreGameExist = false;
        ui = mgrUI::create();
        gMgrUI() = ui;
        gMgrText() = std::make_shared<mgrText>();
        gMgrText()->textData[101] = "spend %d?";
        gMgrText()->textData[108] = "no gold";
        gMgrText()->textData[109] = "no diamond";
    }
    // These globals outlive the fixture, so a flag set by one test would otherwise leak into the
    // next.
    void TearDown() override
    {
        gMgrUI().reset();
        gMgrText().reset();
        SHOW_EXIT_GAME = false;
        gMoreGameExist = false;
    }
    ActionRootScope root;
    LogCapture log;
    std::shared_ptr<mgrUI> ui;
};

} // namespace

TEST_F(MgrUITest, EveryOpenerRow)
{
    StandInWindows windows(ALL_CLASSES);
    // One call and what it must open. The classes are in opening order and empty when nothing may
    // open; an unset priority means the opener must not give one. Only the first window's fields
    // are compared, so for win, lose and fire mode over the fields of the animation window are not
    // covered.
    struct Case {
        const char* what;
        std::function<void(mgrUI&)> open;
        std::vector<std::string> classes;
        std::optional<double> priority;
        std::string firstArgs; // the first window's fields
    };
    // Absent arguments show up in two ways. A default may be filled in, as with showMall, where no
    // page becomes page 1, or the field may be left out, as with the convert box, which gives {}.
    // The sweep row shows a computed record: the lists G [10,20] and D [3] become gold 30 and
    // diamond 3, with an empty items list.
    const std::vector<Case> cases = {
        {"showMall without a page is page 1", [](mgrUI& u) { u.showMall(); }, {"wMall"}, {}, R"({"page":1})"},
        {"showMall page 2", [](mgrUI& u) { u.showMall(nullptr, norva::Value(2)); }, {"wMall"}, {}, R"({"page":2})"},
        {"menu key lottery is page 4", [](mgrUI& u) { u.showMenuWindow("lottery"); }, {"wMall"}, {}, R"({"page":4})"},
        {"menu key mall keeps its page", [](mgrUI& u) { u.showMenuWindow("mall", norva::Value(2)); }, {"wMall"}, {},
         R"({"page":2})"},
        {"menu key velkin", [](mgrUI& u) { u.showMenuWindow("velkin"); }, {"wTowerNew"}, {}, R"({"status":3})"},
        {"menu key skill: the skill window without an item id", [](mgrUI& u) { u.showMenuWindow("skill"); },
         {"wSkill"}, {}, "{}"},
        {"skill with an id: the information window", [](mgrUI& u) { u.showSkill(nullptr, norva::Value(10001)); },
         {"wSkill"}, {}, R"({"skillId":10001})"},
        {"unknown menu key", [](mgrUI& u) { u.showMenuWindow("nothing"); }, {}, {}, ""},
        {"challenge opens nothing", [](mgrUI& u) { u.showMenuWindow("challenge"); }, {}, {}, ""},
        {"tip strip", [](mgrUI& u) { u.showTip(); }, {"wTip"}, 999, "{}"},
        {"guide", [](mgrUI& u) { u.showGuide(norva::Value("step")); }, {"wGuide"}, 990, R"({"step":"step"})"},
        {"toast", [](mgrUI& u) { u.showToast(10, 20, norva::Value("hi"), 2); }, {"wToast"}, {}, R"({"x":10,"y":20,"text":"hi","seconds":2})"},
        {"win then the animation", [](mgrUI& u) { u.showWin(nullptr, norva::Value(3), norva::Value(), norva::Value()); },
         {"wGameWin", "wGameAnim"}, {}, R"({"star":3})"},
        {"lose then the animation", [](mgrUI& u) { u.showLose(); }, {"wGameLose", "wGameAnim"}, {}, "{}"},
        {"fire mode over", [](mgrUI& u) { u.showGameOver(norva::Value(12)); }, {"wGameFireModeOver", "wGameAnim"}, {},
         R"({"waves":12})"},
        {"story", [](mgrUI& u) { u.showStory(norva::Value(70001), norva::Value(0)); }, {"wStoryNew"}, {},
         R"({"missionId":70001,"state":0})"},
        {"fire mode flag", [](mgrUI& u) { u.showFireMode(true); }, {"wFireMode"}, {}, R"({"enabled":true})"},
        {"convert box", [](mgrUI& u) { u.showMsgBoxConvert(norva::Value("info")); }, {"wMsgBoxConvert"}, {},
         R"({"buyInfo":"info"})"},
        {"convert box without its record", [](mgrUI& u) { u.showMsgBoxConvert(norva::Value()); },
         {"wMsgBoxConvert"}, {}, "{}"},
        {"story on a scene with a callback",
         [](mgrUI& u) {
             // The function does nothing because only its presence in the record matters;
             // fieldsJson turns it into "fn".
             u.showStoryNew(nullptr, norva::Value(70002), norva::Value(1),
                            norva::Value(norva::makeFunction([](norva::Args) { return norva::Value(); })));
         },
         {"wStoryNew"}, {}, R"({"missionId":70002,"state":1,"callback":"fn"})"},
        {"hud record", [](mgrUI& u) { u.showGameHud(norva::Value(2)); }, {"wGameHud"}, {},
         R"({"box":0,"diamond":0,"energy":0,"gold":0,"gameMode":2})"},
        {"sweep totals", [](mgrUI& u) { u.showLevelRaids(nullptr, norva::parseJson(R"({"G":[10,20],"D":[3]})").value()); },
         {"wLevelRaids"}, {}, R"({"gold":30,"diamond":3,"items":[]})"},
        {"hero picker", [](mgrUI& u) { u.showSelectTower(nullptr, norva::Value(1), norva::Value(2), norva::Value(3)); },
         {"wSelectTower"}, {}, R"({"upgradeType":1,"selectionType":2,"group":3})"},
        {"hero info", [](mgrUI& u) { u.showTowerInfo(nullptr, norva::Value(5)); }, {"wTowerInfo"}, {},
         R"({"heroId":5})"},
        {"unlock", [](mgrUI& u) { u.showUnlockLevel(norva::Value(70004)); }, {"wUnlockLevel"}, {},
         R"({"missionId":70004})"},
        {"gift code", [](mgrUI& u) { u.showCDKey(norva::Value("abc")); }, {"wCDKey"}, {}, R"({"code":"abc"})"},
        {"ten-draw", [](mgrUI& u) { u.showComboLottery(nullptr, norva::parseJson("[1,2]").value()); },
         {"wComboLotter"}, {}, R"({"heroes":[1,2]})"},
        {"mail", [](mgrUI& u) { u.showMailInfo(nullptr, norva::parseJson(R"({"id":1})").value()); }, {"wMailInfo"},
         {}, R"({"mail":{"id":1}})"},
        {"item box", [](mgrUI& u) { u.showMsgBoxItem(norva::Value(10001)); }, {"wMsgBoxItem"}, {},
         R"({"heroId":10001})"},
        {"combination without its row", [](mgrUI& u) { u.showCombined(norva::Value(4), norva::Value(2)); },
         {"wCombined"}, {}, R"({"star":2})"},
        {"calling an opener twice opens two windows",
         [](mgrUI& u) {
             // Openers do not reuse a window that is already open, so both calls must show up in
             // the list.
             u.showHelp();
             u.showHelp();
         },
         {"wHelp", "wHelp"}, {}, "{}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The list of opened windows grows over the whole loop, so each case looks only at the
        // entries added after this index.
        std::size_t before = windows.opened().size();
        c.open(*ui);
        std::vector<std::string> got;
        for (std::size_t i = before; i < windows.opened().size(); ++i)
            got.push_back(windows.opened()[i]->windowClass);
        EXPECT_EQ(got, c.classes);
        // With nothing opened there is no entry at this index to read, and the class comparison
        // above has already checked the case.
        if (got.empty())
            continue;
        const auto& first = *windows.opened()[before];
        EXPECT_EQ(first.priority, c.priority);
        EXPECT_EQ(fieldsJson(first), c.firstArgs);
    }
}

TEST_F(MgrUITest, AnUnregisteredClassLogsOneLineAndTheOtherStepsStillRun)
{
    BusRecorder bus({MSG_DISPOSE_BATTLE_READY, "rspRadisMsg"});
    EXPECT_EQ(ui->showMall(nullptr, norva::Value(2)), nullptr);
    EXPECT_TRUE(log.contains("mgrUI: showMall wMall page=2"));
    EXPECT_EQ(ui->startBattleUI(norva::Value(2)), nullptr);
    EXPECT_TRUE(log.contains("mgrUI: showGameHud wGameHud"));
    ui->showLevelRaids(nullptr, norva::parseJson(R"({"G":[10,20],"D":[3]})").value());
    EXPECT_TRUE(log.contains("mgrUI: showLevelRaids wLevelRaids gold=30 diamond=3 items=[]"));
    // The messages are compared only after three frames and one pass of the bus, so that steps
    // which are delayed or queued have had their turn. The order counts: the battle-ready message
    // must come before the other one.
    root.frames(3);
    norva::MsgManager::get().enterFrame();
    EXPECT_EQ(bus.ids(), (std::vector<std::string>{MSG_DISPOSE_BATTLE_READY, "rspRadisMsg"}));
}

namespace {

// A class of the test's own, and a struct that names the class of another by mistake.
struct wProbeArgs {
    // The class name ties this struct to a registration, and forEachField is how generic code
    // reaches the fields without knowing the struct.
    static constexpr const char* windowClass = "wProbeUI";
    double n = 0;
    template <class F> void forEachField(F&& f) const { f("n", n); }
};
// Same name as wProbeArgs but a different type, so a lookup by name alone would accept it. Only a
// check of the argument type can tell the two apart.
struct wMisnamedArgs : NoWindowArgs {
    static constexpr const char* windowClass = "wProbeUI";
};

// The Args alias tells registerWindowClass which struct this window accepts. buildUI stores the
// number it receives, so the test can see that the struct arrived with its value and that it was
// built exactly once.
class ProbeWindow : public plat::Object, public GameWindow {
public:
    using Args = wProbeArgs;
    static std::shared_ptr<ProbeWindow> create(const norva::Params&) { return std::make_shared<ProbeWindow>(); }
    void setPriority(double) override {}
    void buildUI(const Args& a) { built.push_back(a.n); }
    std::vector<double> built;
};

} // namespace

TEST_F(MgrUITest, ARegistrationIsTypedByItsArgumentStruct)
{
    registerWindowClass<ProbeWindow>();
    auto scene = norva::DisplayObject::make<norva::Scene>();
    const WindowClassEntry* entry = findWindowClass("wProbeUI");
    ASSERT_TRUE(entry);
    // The call goes by the name's entry but passes a typed struct, and the 7 must arrive in
    // buildUI unchanged. The cast also proves that the registered class was the one created.
    auto w = std::dynamic_pointer_cast<ProbeWindow>(buildWindow(*entry, scene, wProbeArgs{7}));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->built, (std::vector<double>{7}));

    // A struct bound to the same name by mistake is refused at run time, in one line.
    EXPECT_EQ(buildWindow(*entry, scene, wMisnamedArgs{}), nullptr);
    EXPECT_TRUE(log.contains("mgrUI: window class registered for other arguments, not opened: wProbeUI"));

    // A second registration replaces the first, with a warning naming it.
    registerWindowClass("wProbeUI", [](const norva::Params&) { return std::shared_ptr<FieldWindow>(); });
    EXPECT_TRUE(log.contains("mgrUI: window class registered again, replacing the first: wProbeUI"));
    // The entry is looked up again because the earlier pointer was taken before the replacement.
    // The new factory returns null, which must end in a log line and a null result, not in a call
    // on a missing window.
    EXPECT_EQ(buildWindow(*findWindowClass("wProbeUI"), scene, wProbeArgs{8}), nullptr);
    EXPECT_TRUE(log.contains("window class made nothing: wProbeUI"));
    // The registry is reached through free functions and not owned by the fixture, so the name is
    // taken out again before the test ends.
    unregisterWindowClass("wProbeUI");
    EXPECT_FALSE(findWindowClass("wProbeUI"));
    scene->dispose();
}

TEST_F(MgrUITest, TheLoginRecordsPasswordNeverReachesTheSeamLine)
{
    ui->showLogin();
    EXPECT_TRUE(log.contains("mgrUI: showLogin wLogin"));
    EXPECT_FALSE(log.contains(R"("password":"")"));
}

TEST_F(MgrUITest, TheHudIsHiddenThenSlidesIn)
{
    StandInWindows windows({"wGameHud"});
    ui->showGameHud(norva::Value());
    ASSERT_EQ(windows.opened().size(), 1u);
    EXPECT_TRUE(windows.opened()[0]->hidden);
    EXPECT_FALSE(windows.opened()[0]->slidIn);
    // The slide is delayed. After 17 frames it must not have started, and after 20 in total it
    // must have, so a change of the delay has to stay between those two points or this test needs
    // new numbers.
    root.frames(17);
    EXPECT_FALSE(windows.opened()[0]->slidIn);
    root.frames(3);
    EXPECT_TRUE(windows.opened()[0]->slidIn);
}

TEST_F(MgrUITest, SettingRowsShowMoreGamesOnlyWhenTheChannelAllowsIt)
{
    // SetUp has cleared the flag, so this is the short list. The rows are built anew on each call
    // from the flag's current value, which is why a second call after setting it gives three.
    EXPECT_EQ(mgrUI::settingRows()->length(), 2u);
    gMoreGameExist = true;
    auto rows = mgrUI::settingRows();
    ASSERT_EQ(rows->length(), 3u);
    // Table positions count from 1, so at(3) is the last row and at(1) inside it is its first
    // item. The extra row goes at the end and leaves the music row in first place.
    EXPECT_EQ(rows->at(3).asTable()->at(1).asTable()->string("data"), "moregame");
    EXPECT_EQ(rows->at(1).asTable()->at(1).asTable()->string("pngName_on"), "t_music_on.png");
}

TEST_F(MgrUITest, MessageBoxHelpers)
{
    StandInWindows windows({"wMsgBox", "wMsgBoxCheck"});
    // One helper call and the box it must open. A button is written as theme, texture and message
    // id joined by colons, with the skin path cut from the texture, so an entry ending in a colon
    // is a button with no message id.
    struct Case {
        const char* what;
        std::function<void(mgrUI&)> open;
        std::string cls;
        double width;
        std::string content;
        std::vector<std::string> buttons; // theme:texture:msgId
    };
    const std::string skin = gSkinPath;
    // The shortage helper treats only D as diamond; Z takes the gold text and the gold message
    // like G does. For the lottery box, text 101 is "spend %d?" and the cost 5 makes it "spend
    // 5?".
    const std::vector<Case> cases = {
        {"confirm", [](mgrUI& u) { u.showConfirmMsgBox(norva::Value("ok"), norva::Value("sure?"), norva::Value("no")); },
         "wMsgBox", 530, "sure?", {"Button:t_confirm.png:ok", "Button2:t_back.png:no"}},
        {"tip", [](mgrUI& u) { u.showTipMsgBox(norva::Value(), norva::Value("hello")); }, "wMsgBox", 510, "hello",
         {"Button:t_confirm.png:"}},
        {"gold shortage", [](mgrUI& u) { u.showNotEnoughMsgBox(norva::Value("G")); }, "wMsgBox", 530, "no gold",
         {"Button5:t_convert.png:gold", "Button2:t_cancel.png:"}},
        {"diamond shortage", [](mgrUI& u) { u.showNotEnoughMsgBox(norva::Value("D")); }, "wMsgBox", 530,
         "no diamond", {"Button5:t_convert.png:diamond", "Button2:t_cancel.png:"}},
        {"other type counts as gold", [](mgrUI& u) { u.showNotEnoughMsgBox(norva::Value("Z")); }, "wMsgBox", 530,
         "no gold", {"Button5:t_convert.png:gold", "Button2:t_cancel.png:"}},
        {"lottery without a text id uses 101", [](mgrUI& u) { u.showLotteryMsgBox(norva::Value("go"), norva::Value(5)); },
         "wMsgBoxCheck", 510, "spend 5?", {"Button:t_confirm.png:go", "Button2:t_cancel.png:"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::size_t before = windows.opened().size();
        c.open(*ui);
        // Each helper must open exactly one window, and back() below relies on it being there.
        ASSERT_EQ(windows.opened().size(), before + 1);
        const auto& w = *windows.opened().back();
        EXPECT_EQ(w.windowClass, c.cls);
        const auto& rec = w.fields;
        EXPECT_EQ(rec->number("windowW"), c.width);
        EXPECT_EQ(rec->number("windowH"), 260);
        EXPECT_EQ(rec->number("titleType"), 0);
        EXPECT_EQ(rec->string("content"), c.content);
        std::vector<std::string> buttons;
        for (const auto& b : rec->table("buttons")->listPart()) {
            auto t = b.asTable();
            std::string tex = t->string("contentTexture");
            // Finding the skin path at position 0 means the texture starts with it, which the cut
            // below depends on.
            EXPECT_EQ(tex.rfind(skin, 0), 0u) << tex;
            buttons.push_back(t->string("themeName") + ":" + tex.substr(skin.size()) + ":" + t->string("msgId"));
        }
        EXPECT_EQ(buttons, c.buttons);
    }
}

// The test calls no method of the manager, so the answer has to come from a listener already in
// place after SetUp. No bus pass runs before the check, so the flag must be cleared within sendMsg
// itself.
TEST_F(MgrUITest, ExitAnswersOnTheBus)
{
    SHOW_EXIT_GAME = true;
    norva::MsgManager::get().sendMsg("cancelExitGame");
    EXPECT_FALSE(SHOW_EXIT_GAME);
}

TEST_F(MgrUITest, BadInputIsLoggedAndOpensNothingOrTheCurrentScene)
{
    StandInWindows windows({"wMall"});
    // A disposed scene is taken as absent; a live one is kept.
    auto gone = norva::DisplayObject::make<norva::Scene>();
    auto live = norva::DisplayObject::make<norva::Scene>();
    gone->dispose();
    // Both calls must still return a window: a disposed scene does not make the opener fail, it
    // only falls back to the current scene. As there is none here, the first window ends up with a
    // null scene.
    ASSERT_TRUE(ui->showMall(gone));
    ASSERT_TRUE(ui->showMall(live));
    ASSERT_EQ(windows.opened().size(), 2u);
    EXPECT_EQ(windows.opened()[0]->scene.lock(), nullptr) << "no current scene here";
    EXPECT_EQ(windows.opened()[1]->scene.lock(), std::static_pointer_cast<plat::Object>(live));

    EXPECT_EQ(ui->showMenuWindow("nowhere"), nullptr);
    EXPECT_TRUE(log.contains("no window for the menu key nowhere"));

    // This class is registered but its factory returns null, a different failure from a name that
    // is not registered. The count of two further down shows that neither failed call added a
    // window.
    registerWindowClass("wHelp", [](const norva::Params&) { return std::shared_ptr<FieldWindow>(); });
    EXPECT_EQ(ui->showHelp(), nullptr);
    EXPECT_TRUE(log.contains("window class made nothing: wHelp"));
    unregisterWindowClass("wHelp");
    EXPECT_EQ(windows.opened().size(), 2u);
    live->dispose();
}

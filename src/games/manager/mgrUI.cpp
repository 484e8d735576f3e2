/*
 * Opens the game's windows and keeps them alive while their scenes live. An opener settles the
 * scene with sceneOr, fills the argument struct of its window and passes both to open; openEntry
 * looks the class up in the registry, builds the window and holds it. A null result means that no
 * window was opened, so callers check before use. Message boxes are put together from button
 * tables that can carry a message id. Delayed steps that need an object capture it weakly, so a
 * timer does not prolong the life of a window, scene or manager.
 */
#include "games/manager/mgrUI.h"

#include "games/globals/GameConst.h"
#include "games/globals/GlobalVars.h"
#include "games/globals/UserData.h"
#include "games/globals/_GVar.h"
#include "games/manager/mgrText.h"
#include "games/manager/mgrTower.h"
#include "games/sdk/SdkBridge.h"
#include "norva/core/Application.h"
#include "norva/core/Json.h"
#include "norva/lang/string.h"
#include "norva/manager/SceneManager.h"
#include "norva/util/Executors.h"
#include "norva/util/MsgManager.h"
#include "norvaExt/norvaExtenders.h"

#include <map>

namespace velkin {

// button appends the file name directly, so the path has to end with a slash.
std::string gSkinPath = "games/r/ui/skins/default/";

namespace {

// A value as the seam line shows it: data as JSON, anything else in its text form. The login
// record's password never reaches the log.
std::string argText(const norva::Value& v)
{
    if (v.isTable()) {
        norva::Value shown = v;
        if (v.asTable()->has("password")) {
            // The mask goes on a copy: v shares its table with the caller, and writing there would
            // replace the real password.
            auto copy = v.asTable()->copy();
            copy->set("password", norva::Value("***"));
            shown = norva::Value(copy);
        }
        if (auto json = norva::toJson(shown))
            return *json;
    }
    if (v.isString())
        return v.asString();
    return norva::toText(v);
}

// Adds up the list under key. A null award or a missing list gives 0, and an entry without a
// number adds 0.
double sumList(const norva::TablePtr& award, const char* key)
{
    double sum = 0;
    if (!award)
        return sum;
    if (auto list = award->table(key))
        for (const auto& v : list->listPart())
            sum += v.asNumber(0);
    return sum;
}

norva::Value tableArg(norva::TablePtr t)
{
    return norva::Value(std::move(t));
}

// A value the caller may have left out.
std::optional<norva::Value> present(const norva::Value& v)
{
    return v.isNil() ? std::nullopt : std::optional<norva::Value>(v);
}

wStoryNewArgs storyArgs(const norva::Value& missionId, const norva::Value& state, const norva::Value& callback)
{
    return wStoryNewArgs{missionId, state, present(callback)};
}

} // namespace

std::shared_ptr<mgrUI>& gMgrUI()
{
    static std::shared_ptr<mgrUI> mgr;
    return mgr;
}

// Builds the manager under a shared_ptr, which the weak captures here and shared_from_this in
// startBattleReadyUI rely on. The listeners belong to the manager itself, so a strong capture in
// them would keep it from being freed.
std::shared_ptr<mgrUI> mgrUI::create()
{
    auto ui = std::make_shared<mgrUI>();
    std::weak_ptr<mgrUI> weak = ui;
    ui->setListeners({
        {MSG_EXIT_GAME, norva::Function([weak](norva::Args) -> norva::Value {
             if (auto self = weak.lock())
                 self->exitGame();
             return norva::Value();
         })},
        {MSG_CANCEL_EXIT_GAME, norva::Function([weak](norva::Args) -> norva::Value {
             if (auto self = weak.lock())
                 self->cancelExitGame();
             return norva::Value();
         })},
    });
    ui->startProcMsg();
    return ui;
}

void mgrUI::exitGame()
{
    if (gHaveSdk)
        gfSdkReq_Quit();
    // Runs without waiting for the SDK's answer and captures nothing, so the exit still comes if
    // the manager is gone by then.
    norva::Executors::callLaterTime(EXIT_DELAY, [] { norva::Application::get().exit(0); });
}

void mgrUI::cancelExitGame()
{
    SHOW_EXIT_GAME = false;
}

mgrUI::ScenePtr mgrUI::sceneOr(const ScenePtr& scene) const
{
    // A disposed scene is taken as absent: its layers are gone.
    auto object = std::dynamic_pointer_cast<norva::DisplayObject>(scene);
    // A scene that is no DisplayObject cannot be asked whether it is disposed and is used as
    // given.
    if (scene && !(object && object->isDisposed()))
        return scene;
    return norva::SceneManager::get().getCurrentScene();
}

// args is untyped here, so argsType and fields must describe the very struct it points to: fields
// casts the pointer without a check.
mgrUI::WindowPtr mgrUI::openEntry(const char* opener, const char* windowClass, const std::type_index& argsType,
                                  const ScenePtr& scene, const void* args, norva::TablePtr (*fields)(const void*),
                                  std::optional<double> priority)
{
    const WindowClassEntry* entry = findWindowClass(windowClass);
    // With no class registered the call is logged instead, as the opener, the class and the fields
    // in key=value form, and the answer is null.
    if (!entry) {
        std::vector<norva::Value> line{norva::Value("mgrUI:"), norva::Value(opener), norva::Value(windowClass)};
        fields(args)->forEachKeyed([&line](const norva::Value& key, const norva::Value& value) {
            line.emplace_back(norva::toText(key) + "=" + argText(value));
        });
        norva::Logger::infov(std::span<const norva::Value>(line));
        return nullptr;
    }
    WindowPtr window = buildWindow(*entry, windowClass, argsType, scene, args, fields, priority);
    if (!window)
        return nullptr;
    pruneHeldWindows();
    // The window is held strongly and the scene weakly: the window outlives the opener's return,
    // yet the list does not keep its scene alive. A null scene makes a record that the next prune
    // drops.
    m_heldWindows.push_back({std::dynamic_pointer_cast<plat::Object>(scene), window});
    return window;
}

// Pruning first keeps disposed windows out of the answer, which lists the rest in the order they
// were opened.
std::vector<mgrUI::WindowPtr> mgrUI::openWindows()
{
    pruneHeldWindows();
    std::vector<WindowPtr> out;
    out.reserve(m_heldWindows.size());
    for (const auto& held : m_heldWindows)
        out.push_back(held.window);
    return out;
}

void mgrUI::pruneHeldWindows()
{
    std::erase_if(m_heldWindows, [](const HeldWindow& held) {
        auto scene = std::dynamic_pointer_cast<norva::DisplayObject>(held.scene.lock());
        auto window = std::dynamic_pointer_cast<norva::DisplayObject>(held.window);
        // A record goes when its scene is freed, disposed or no DisplayObject, or when the window
        // itself is disposed. A window that is no DisplayObject cannot report that and stays as
        // long as its scene.
        return !scene || scene->isDisposed() || (window && window->isDisposed());
    });
}

mgrUI::WindowPtr mgrUI::showMain(ScenePtr scene)
{
    return open("showMain", sceneOr(scene), wMainArgs{gfGetDataLogin()});
}

mgrUI::WindowPtr mgrUI::showLogin(ScenePtr scene)
{
    return open("showLogin", sceneOr(scene), wLoginArgs{gfGetDataLogin()});
}

mgrUI::WindowPtr mgrUI::showCreateAccount(ScenePtr scene)
{
    return open("showCreateAccount", sceneOr(scene), wCreateAccountArgs{});
}

mgrUI::WindowPtr mgrUI::showConnectTest(ScenePtr scene)
{
    return open("showConnectTest", sceneOr(scene), wConnectTestArgs{});
}

mgrUI::WindowPtr mgrUI::showMainMenu(ScenePtr scene)
{
    return open("showMainMenu", sceneOr(scene), wMainMenuArgs{});
}

mgrUI::WindowPtr mgrUI::showMainHud(ScenePtr scene)
{
    return open("showMainHud", sceneOr(scene), wMainHudArgs{});
}

// Builds the settings grid, one inner list for each row. The music and sound entries take their
// state from the setting data, or nil when there is none; help and exit use one picture for both
// states and a fixed onOff of true. With gMoreGameExist set the rows hold 2, 2 and 1 entries,
// otherwise 2 and 2.
norva::TablePtr mgrUI::settingRows()
{
    auto setting = gfGetDataSetting();
    auto row = [](const char* data, const char* off, const char* on, norva::Value onOff) {
        return norva::Value(norva::Table::record({{"data", norva::Value(data)},
                                                {"pngName_off", norva::Value(off)},
                                                {"pngName_on", norva::Value(on)},
                                                {"onOff", std::move(onOff)}}));
    };
    auto rows = norva::Table::make();
    rows->push(norva::Value(norva::Table::list(
        {row("music", "t_music_off.png", "t_music_on.png", setting ? setting->get("music") : norva::Value()),
         row("sound", "t_sound_off.png", "t_sound_on.png", setting ? setting->get("sound") : norva::Value())})));
    rows->push(norva::Value(norva::Table::list({row("help", "t_about.png", "t_about.png", norva::Value(true)),
                                                row("exit", "t_exit.png", "t_exit.png", norva::Value(true))})));
    if (gMoreGameExist)
        rows->push(norva::Value(
            norva::Table::list({row("moregame", "t_moregame.png", "t_moregame.png", norva::Value(true))})));
    return rows;
}

mgrUI::WindowPtr mgrUI::showSetting(ScenePtr scene)
{
    return open("showSetting", sceneOr(scene), wSettingArgs{settingRows()});
}

mgrUI::WindowPtr mgrUI::showHelp(ScenePtr scene)
{
    return open("showHelp", sceneOr(scene), wHelpArgs{});
}

// The scene passed in is ignored: the window goes on the current scene.
mgrUI::WindowPtr mgrUI::showLoading(ScenePtr)
{
    return open("showLoading", sceneOr(nullptr), wLoadingArgs{});
}

// Gives an explicit draw priority, as showGuide does; buildWindow sets it after making the window
// and before building it.
mgrUI::WindowPtr mgrUI::showTip(ScenePtr scene)
{
    return open("showTip", sceneOr(scene), wTipArgs{}, TIP_PRIORITY);
}

mgrUI::WindowPtr mgrUI::showToast(double x, double y, const norva::Value& text, double seconds)
{
    return open("showToast", sceneOr(nullptr), wToastArgs{x, y, text, seconds});
}

mgrUI::WindowPtr mgrUI::showUpdate(ScenePtr scene)
{
    return open("showUpdate", sceneOr(scene), wUpdateArgs{});
}

mgrUI::WindowPtr mgrUI::showModeChoose(ScenePtr scene)
{
    return open("showModeChoose", sceneOr(scene), wModeChooseArgs{gfGetLevelConfig()});
}

mgrUI::WindowPtr mgrUI::showLevelChoose(ScenePtr scene)
{
    return open("showLevelChoose", sceneOr(scene), wLevelChooseNewArgs{gfGetLevelConfig()});
}

mgrUI::WindowPtr mgrUI::showFireMode(bool enabled)
{
    return open("showFireMode", sceneOr(nullptr), wFireModeArgs{enabled});
}

mgrUI::WindowPtr mgrUI::showUnlockLevel(const norva::Value& missionId)
{
    return open("showUnlockLevel", sceneOr(nullptr), wUnlockLevelArgs{missionId});
}

mgrUI::WindowPtr mgrUI::showMap(ScenePtr scene)
{
    return open("showMap", sceneOr(scene), wWorldMapArgs{gfGetMapInfo()});
}

mgrUI::WindowPtr mgrUI::showStory(const norva::Value& missionId, const norva::Value& state,
                                  const norva::Value& callback)
{
    return open("showStory", sceneOr(nullptr), storyArgs(missionId, state, callback));
}

mgrUI::WindowPtr mgrUI::showStoryNew(ScenePtr scene, const norva::Value& missionId, const norva::Value& state,
                                     const norva::Value& callback)
{
    return open("showStoryNew", sceneOr(scene), storyArgs(missionId, state, callback));
}

mgrUI::WindowPtr mgrUI::showGuide(const norva::Value& step)
{
    return open("showGuide", sceneOr(nullptr), wGuideArgs{step}, GUIDE_PRIORITY);
}

// Takes the game from the ready stage to the battle: the ready stage's dispose message is posted
// before the HUD opens. startBattleReadyUI is the way back.
mgrUI::WindowPtr mgrUI::startBattleUI(const norva::Value& gameMode)
{
    norva::MsgManager::get().postMsg(MSG_DISPOSE_BATTLE_READY);
    return showGameHud(gameMode);
}

mgrUI::WindowPtr mgrUI::showGameHud(const norva::Value& gameMode)
{
    const auto& mission = gCurGameData().mission;
    wGameHudArgs hud;
    // maxEnergy is read into the arguments at this point, so the mission has to be set before the
    // HUD is opened; without a mission table it stays nil.
    hud.maxEnergy = mission.isTable() ? mission.asTable()->get("maxEnergy") : norva::Value();
    hud.gameMode = gameMode;
    WindowPtr window = open("showGameHud", sceneOr(nullptr), hud);
    if (window) {
        // The HUD starts hidden and slides in after HUD_SLIDE_DELAY. The timer holds a weak
        // pointer, so a HUD freed in the meantime is skipped.
        window->hide();
        std::weak_ptr<GameWindow> weak = window;
        norva::Executors::callLaterTime(HUD_SLIDE_DELAY, [weak] {
            if (auto w = weak.lock())
                w->setInAnim();
        });
    }
    return window;
}

void mgrUI::startBattleReadyUI(ScenePtr scene)
{
    norva::MsgManager::get().postMsg(MSG_DISPOSE_BATTLE);
    // The scene is settled now and not when the timer fires, so a scene change during the delay
    // cannot move the windows to another scene.
    std::weak_ptr<norva::SceneContract> weakScene = sceneOr(scene);
    std::weak_ptr<mgrUI> self = std::static_pointer_cast<mgrUI>(shared_from_this());
    norva::Executors::callLaterTime(HUD_SLIDE_DELAY, [self, weakScene] {
        auto ui = self.lock();
        auto s = weakScene.lock();
        auto object = std::dynamic_pointer_cast<norva::DisplayObject>(s);
        // A scene disposed meanwhile is gone too: its windows would land on the next scene.
        if (!ui || !s || (object && object->isDisposed()))
            return;
        ui->showBattleReady(s);
        ui->showReadHud(s);
    });
}

mgrUI::WindowPtr mgrUI::showBattleReady(ScenePtr scene)
{
    return open("showBattleReady", sceneOr(scene), wBattleReadyArgs{});
}

mgrUI::WindowPtr mgrUI::showReadHud(ScenePtr scene)
{
    return open("showReadHud", sceneOr(scene), wReadHudArgs{gfGetBaseInfo()});
}

mgrUI::WindowPtr mgrUI::showGamePause(ScenePtr scene)
{
    return open("showGamePause", sceneOr(scene), wGamePauseArgs{});
}

mgrUI::WindowPtr mgrUI::showWin(ScenePtr scene, const norva::Value& star, const norva::Value& awards,
                                const norva::Value& firstAwards)
{
    // Settled once so that the result window and the animation land on the same scene. The caller
    // gets the result window alone; the animation is opened after it.
    ScenePtr s = sceneOr(scene);
    WindowPtr win = open("showWin", s, wGameWinArgs{star, awards, firstAwards});
    open("showWin", s, wGameAnimArgs{true});
    return win;
}

mgrUI::WindowPtr mgrUI::showLose(ScenePtr scene)
{
    ScenePtr s = sceneOr(scene);
    WindowPtr lose = open("showLose", s, wGameLoseArgs{});
    // false marks the lost battle; showWin and showGameOver pass true.
    open("showLose", s, wGameAnimArgs{false});
    return lose;
}

mgrUI::WindowPtr mgrUI::showGameOver(const norva::Value& waves)
{
    ScenePtr s = sceneOr(nullptr);
    WindowPtr over = open("showGameOver", s, wGameFireModeOverArgs{waves});
    open("showGameOver", s, wGameAnimArgs{true});
    return over;
}

// Shows the spoils of a raid: the numbers listed under G and D are summed into gold and diamond,
// and B holds hero records. A G list of 100 and 50 gives 150 gold.
mgrUI::WindowPtr mgrUI::showLevelRaids(ScenePtr scene, const norva::Value& award)
{
    norva::TablePtr a = award.asTable();
    double gold = sumList(a, "G");
    double diamond = sumList(a, "D");
    auto items = norva::Table::make();
    items->setArrayHint(true);
    if (a)
        if (auto heroes = a->table("B"))
            for (const auto& hero : heroes->listPart()) {
                // The roster is updated before the window opens, so a lookup made from the window
                // meets the new records. Without a tower manager the heroes are still listed in
                // the window.
                if (gMgrTower())
                    gMgrTower()->updateTower(hero);
                items->push(hero);
            }
    WindowPtr window = open("showLevelRaids", sceneOr(scene), wLevelRaidsArgs{gold, diamond, items});
    // Delayed by a frame so that this call has returned before the listeners run. It is posted
    // even when no window was opened.
    norva::Executors::callLaterFrame(1, [] { norva::MsgManager::get().postMsg(MSG_RSP_RADIS); });
    return window;
}

mgrUI::WindowPtr mgrUI::showTowerNew(ScenePtr scene, const norva::Value& status)
{
    return open("showTowerNew", sceneOr(scene), wTowerNewArgs{status});
}

mgrUI::WindowPtr mgrUI::showTowerInfo(ScenePtr scene, const norva::Value& heroId)
{
    return open("showTowerInfo", sceneOr(scene), wTowerInfoArgs{heroId});
}

// The window gets the group's record, looked up by groupId, and not the id.
mgrUI::WindowPtr mgrUI::showCombined(const norva::Value& groupId, const norva::Value& star)
{
    return open("showCombined", sceneOr(nullptr),
                wCombinedArgs{gfGetData(norva::Value(DATA_KEY_TOWER_GROUP), groupId), star});
}

mgrUI::WindowPtr mgrUI::showUpgrade(ScenePtr scene)
{
    return open("showUpgrade", sceneOr(scene), wUpgradeTowerNewArgs{});
}

mgrUI::WindowPtr mgrUI::showSkill(ScenePtr scene, const norva::Value& skillId)
{
    return open("showSkill", sceneOr(scene), wSkillArgs{skillId});
}

mgrUI::WindowPtr mgrUI::showSelectTower(ScenePtr scene, const norva::Value& upgradeType,
                                        const norva::Value& selectionType, const norva::Value& group)
{
    return open("showSelectTower", sceneOr(scene), wSelectTowerArgs{upgradeType, selectionType, group});
}

// A nil page leaves the field at the struct's own default instead of overwriting it with nil.
mgrUI::WindowPtr mgrUI::showMall(ScenePtr scene, const norva::Value& page)
{
    return open("showMall", sceneOr(scene), page.isNil() ? wMallArgs{} : wMallArgs{page});
}

mgrUI::WindowPtr mgrUI::showWelfare(ScenePtr scene)
{
    return open("showWelfare", sceneOr(scene), wWelfareArgs{});
}

mgrUI::WindowPtr mgrUI::showBonus(ScenePtr scene)
{
    return open("showBonus", sceneOr(scene), wBonusArgs{});
}

mgrUI::WindowPtr mgrUI::showDiamondShop(ScenePtr scene)
{
    return open("showDiamondShop", sceneOr(scene), wDiamondShopArgs{});
}

mgrUI::WindowPtr mgrUI::showFirstReward()
{
    return open("showFirstReward", sceneOr(nullptr), wFirstRewardArgs{});
}

mgrUI::WindowPtr mgrUI::showTimeReward()
{
    return open("showTimeReward", sceneOr(nullptr), wTimeRewardArgs{});
}

mgrUI::WindowPtr mgrUI::showComboLottery(ScenePtr scene, const norva::Value& heroes)
{
    return open("showComboLottery", sceneOr(scene), wComboLotterArgs{heroes});
}

mgrUI::WindowPtr mgrUI::showCDKey(const norva::Value& code)
{
    return open("showCDKey", sceneOr(nullptr), wCDKeyArgs{code});
}

mgrUI::WindowPtr mgrUI::showMsgBoxItem(const norva::Value& heroId)
{
    return open("showMsgBoxItem", sceneOr(nullptr), wMsgBoxItemArgs{heroId});
}

mgrUI::WindowPtr mgrUI::showMsgBoxConvert(const norva::Value& buyInfo)
{
    return open("showMsgBoxConvert", sceneOr(nullptr), wMsgBoxConvertArgs{present(buyInfo)});
}

mgrUI::WindowPtr mgrUI::showMail(ScenePtr scene)
{
    return open("showMail", sceneOr(scene), wMailArgs{});
}

mgrUI::WindowPtr mgrUI::showMailInfo(ScenePtr scene, const norva::Value& mail)
{
    return open("showMailInfo", sceneOr(scene), wMailInfoArgs{mail});
}

mgrUI::WindowPtr mgrUI::showChallenge(ScenePtr)
{
    return nullptr;
}

mgrUI::WindowPtr mgrUI::showConnNetMsgBox()
{
    return open("showConnNetMsgBox", sceneOr(nullptr), wMsgBoxNetArgs{});
}

// Turns a menu key into an opener call. page counts for the key "mall" alone: "lottery" opens the
// same window with page 4. An unknown key gives a warning and null.
mgrUI::WindowPtr mgrUI::showMenuWindow(const std::string& key, const norva::Value& page)
{
    if (key == "velkin")
        return showTowerNew(nullptr, norva::Value(STATUS_TOWER_VIEW));
    if (key == "upgrade")
        return showUpgrade();
    if (key == "skill")
        return showSkill();
    if (key == "lottery")
        return showMall(nullptr, norva::Value(4));
    if (key == "challenge")
        return showChallenge();
    if (key == "mail")
        return showMail();
    if (key == "setting")
        return showSetting();
    if (key == "level")
        return showModeChoose();
    if (key == "bonus")
        return showBonus();
    if (key == "welfare")
        return showWelfare();
    if (key == "mall")
        return showMall(nullptr, page);
    norva::Log::w("mgrUI: no window for the menu key", key);
    return nullptr;
}

// Describes one button. A nil msgId leaves the key out, which is how the cancel buttons below are
// made: with the default skin, "t_cancel.png" gives the contentTexture
// "games/r/ui/skins/default/t_cancel.png" and no msgId.
norva::TablePtr mgrUI::button(const char* theme, const char* texture, const norva::Value& msgId)
{
    auto b = norva::Table::record({{"themeName", norva::Value(theme)},
                                 {"contentTexture", norva::Value(gSkinPath + texture)}});
    if (!msgId.isNil())
        b->set("msgId", msgId);
    return b;
}

// The confirm, tip and not-enough boxes end here and differ in size, content and buttons.
// showLotteryMsgBox has its own argument struct and does not pass through.
mgrUI::WindowPtr mgrUI::showMsgBox(ScenePtr scene, double width, double height, double titleType,
                                   const norva::Value& titleText, const norva::Value& content,
                                   const norva::TablePtr& buttons)
{
    return open("showMsgBox", sceneOr(scene), wMsgBoxArgs{width, height, titleType, titleText, content, buttons});
}

mgrUI::WindowPtr mgrUI::showConfirmMsgBox(const norva::Value& okId, const norva::Value& content,
                                          const norva::Value& cancelId)
{
    auto buttons = norva::Table::list({tableArg(button("Button", "t_confirm.png", okId)),
                                       tableArg(button("Button2", "t_back.png", cancelId))});
    return showMsgBox(nullptr, 530, 260, 0, norva::Value(""), content, buttons);
}

mgrUI::WindowPtr mgrUI::showTipMsgBox(const norva::Value& okId, const norva::Value& content)
{
    auto buttons = norva::Table::list({tableArg(button("Button", "t_confirm.png", okId))});
    return showMsgBox(nullptr, 510, 260, 0, norva::Value(""), content, buttons);
}

// Gold is the default, so an unknown item type gets text 108 and MSG_GOLD. ITEM_TYPE_DIAMOND turns
// these into 109 and MSG_DIAMOND, and the power type into 110 and MSG_POWER; the convert button
// then carries the chosen id.
mgrUI::WindowPtr mgrUI::showNotEnoughMsgBox(const norva::Value& itemType)
{
    double textId = 108;
    const char* msgId = MSG_GOLD;
    // The power type comes from the constant tables and may be missing. The nil check below
    // matters then: a nil itemType would equal the nil constant and get the power text.
    const norva::Value power = constValue("ITEM_TYPE_POWER");
    if (itemType.isString() && itemType.asString() == ITEM_TYPE_DIAMOND) {
        textId = 109;
        msgId = MSG_DIAMOND;
    } else if (!power.isNil() && itemType == power) {
        textId = 110;
        msgId = MSG_POWER;
    }
    // Without a text manager the box still opens, with empty content.
    std::string content = gMgrText() ? gMgrText()->getText(textId) : std::string();
    auto buttons = norva::Table::list({tableArg(button("Button5", "t_convert.png", norva::Value(msgId))),
                                       tableArg(button("Button2", "t_cancel.png", norva::Value()))});
    return showMsgBox(nullptr, 530, 260, 0, norva::Value(""), norva::Value(content), buttons);
}

mgrUI::WindowPtr mgrUI::showLotteryMsgBox(const norva::Value& okId, const norva::Value& value,
                                          const norva::Value& textId)
{
    // Text 101 is used when textId is nil or no number.
    double id = textId.isNil() ? 101 : textId.asNumber(101);
    std::string fmt = gMgrText() ? gMgrText()->getText(id) : std::string();
    // value is formatted into the text; if formatting fails, the raw text is shown instead.
    std::string content = norva::lstring::format(fmt, {value}).value_or(fmt);
    auto buttons = norva::Table::list({tableArg(button("Button", "t_confirm.png", okId)),
                                       tableArg(button("Button2", "t_cancel.png", norva::Value()))});
    wMsgBoxCheckArgs box;
    box.windowW = 510;
    box.windowH = 260;
    box.titleText = norva::Value("");
    box.content = norva::Value(content);
    box.buttons = buttons;
    return open("showLotteryMsgBox", sceneOr(nullptr), box);
}

} // namespace velkin

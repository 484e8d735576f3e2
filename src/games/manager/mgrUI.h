#pragma once

#include "games/manager/Manager.h"
#include "games/manager/WindowArgs.h"
#include "games/manager/WindowClasses.h"
#include "norva/core/Table.h"
#include "norva/core/Value.h"
#include "norva/display/Scene.h"
#include "norva/util/MsgHandler.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velkin {

// The folder of every skin texture of the windows and components.
extern std::string gSkinPath;

// The window openers and the message-box helpers. Each opener fills its class's argument
// struct (WindowArgs.h). An opener whose window class is not registered yet logs one "mgrUI:"
// line with the struct's fields by name, returns nothing and still runs its steps that do not
// act on the window.
class mgrUI : public Manager, public norva::MsgHandler {
public:
    using WindowPtr = std::shared_ptr<GameWindow>;
    using ScenePtr = norva::ScenePtr;
    using Values = std::vector<norva::Value>;

    static constexpr int STATUS_BATTLE_READY = 1;
    static constexpr int STATUS_TOWER_VIEW = 3;
    static constexpr double TIP_PRIORITY = 999;
    static constexpr double GUIDE_PRIORITY = 990;
    static constexpr double HUD_SLIDE_DELAY = 0.3;
    static constexpr double EXIT_DELAY = 0.1;

    static std::shared_ptr<mgrUI> create();
    std::string className() const override { return "mgrUI"; }

    // The answers of the exit confirmation box (also called directly).
    void exitGame();
    void cancelExitGame();

    // Title, hub and settings.
    WindowPtr showMain(ScenePtr scene = nullptr);
    WindowPtr showLogin(ScenePtr scene = nullptr);
    WindowPtr showCreateAccount(ScenePtr scene = nullptr);
    WindowPtr showConnectTest(ScenePtr scene = nullptr);
    WindowPtr showMainMenu(ScenePtr scene = nullptr);
    WindowPtr showMainHud(ScenePtr scene = nullptr);
    WindowPtr showSetting(ScenePtr scene = nullptr);
    WindowPtr showHelp(ScenePtr scene = nullptr);
    WindowPtr showLoading(ScenePtr scene = nullptr);
    WindowPtr showTip(ScenePtr scene = nullptr);
    WindowPtr showToast(double x, double y, const norva::Value& text, double seconds);
    WindowPtr showUpdate(ScenePtr scene = nullptr);

    // Levels, battle and tutorial.
    WindowPtr showModeChoose(ScenePtr scene = nullptr);
    WindowPtr showLevelChoose(ScenePtr scene = nullptr);
    WindowPtr showFireMode(bool enabled);
    WindowPtr showUnlockLevel(const norva::Value& missionId);
    WindowPtr showMap(ScenePtr scene = nullptr);
    WindowPtr showStory(const norva::Value& missionId, const norva::Value& state,
                        const norva::Value& callback = norva::Value());
    WindowPtr showStoryNew(ScenePtr scene, const norva::Value& missionId, const norva::Value& state,
                           const norva::Value& callback = norva::Value());
    WindowPtr showGuide(const norva::Value& step);
    WindowPtr startBattleUI(const norva::Value& gameMode);
    WindowPtr showGameHud(const norva::Value& gameMode);
    void startBattleReadyUI(ScenePtr scene = nullptr);
    WindowPtr showBattleReady(ScenePtr scene = nullptr);
    WindowPtr showReadHud(ScenePtr scene = nullptr);
    WindowPtr showGamePause(ScenePtr scene = nullptr);
    WindowPtr showWin(ScenePtr scene, const norva::Value& star, const norva::Value& awards,
                      const norva::Value& firstAwards);
    WindowPtr showLose(ScenePtr scene = nullptr);
    WindowPtr showGameOver(const norva::Value& waves);
    WindowPtr showLevelRaids(ScenePtr scene, const norva::Value& award);

    // Heroes, shop, mail and offers.
    WindowPtr showTowerNew(ScenePtr scene, const norva::Value& status);
    WindowPtr showTowerInfo(ScenePtr scene, const norva::Value& heroId);
    WindowPtr showCombined(const norva::Value& groupId, const norva::Value& star);
    WindowPtr showUpgrade(ScenePtr scene = nullptr);
    WindowPtr showSkill(ScenePtr scene = nullptr, const norva::Value& skillId = norva::Value());
    WindowPtr showSelectTower(ScenePtr scene, const norva::Value& upgradeType, const norva::Value& selectionType,
                              const norva::Value& group);
    WindowPtr showMall(ScenePtr scene = nullptr, const norva::Value& page = norva::Value());
    WindowPtr showWelfare(ScenePtr scene = nullptr);
    WindowPtr showBonus(ScenePtr scene = nullptr);
    WindowPtr showDiamondShop(ScenePtr scene = nullptr);
    WindowPtr showFirstReward();
    WindowPtr showTimeReward();
    WindowPtr showComboLottery(ScenePtr scene, const norva::Value& heroes);
    WindowPtr showCDKey(const norva::Value& code);
    WindowPtr showMsgBoxItem(const norva::Value& heroId);
    WindowPtr showMsgBoxConvert(const norva::Value& buyInfo);
    WindowPtr showMail(ScenePtr scene = nullptr);
    WindowPtr showMailInfo(ScenePtr scene, const norva::Value& mail);
    WindowPtr showChallenge(ScenePtr scene = nullptr);
    WindowPtr showConnNetMsgBox();

    // The window of a menu key, on the current scene; an unknown key opens nothing.
    WindowPtr showMenuWindow(const std::string& key, const norva::Value& page = norva::Value());
    // The three rows of the settings window.
    static norva::TablePtr settingRows();

    // Message boxes on the current scene (title type 0, no title text).
    WindowPtr showMsgBox(ScenePtr scene, double width, double height, double titleType, const norva::Value& titleText,
                         const norva::Value& content, const norva::TablePtr& buttons);
    WindowPtr showConfirmMsgBox(const norva::Value& okId, const norva::Value& content, const norva::Value& cancelId);
    WindowPtr showTipMsgBox(const norva::Value& okId, const norva::Value& content);
    WindowPtr showNotEnoughMsgBox(const norva::Value& itemType);
    WindowPtr showLotteryMsgBox(const norva::Value& okId, const norva::Value& value,
                                const norva::Value& textId = norva::Value());

    // The windows open on live scenes, in opening order.
    std::vector<WindowPtr> openWindows();

    // Drops the windows held for scenes that are gone and the windows that were disposed.
    void procRenderMsg() override { pruneHeldWindows(); }

private:
    // A window lives with its scene: nothing else holds it (the window root and the bus hold
    // their members weakly), so an opener whose caller drops the window would lose it at once.
    struct HeldWindow {
        std::weak_ptr<plat::Object> scene;
        WindowPtr window;
    };
    std::vector<HeldWindow> m_heldWindows;
    void pruneHeldWindows();

    ScenePtr sceneOr(const ScenePtr& scene) const;
    // Makes the window of the struct's class on the scene, sets the priority and builds it from
    // the struct; logs the "mgrUI:" seam line and gives nothing while the class is not registered.
    template <class A>
    WindowPtr open(const char* opener, const ScenePtr& scene, const A& args,
                   std::optional<double> priority = std::nullopt)
    {
        return openEntry(opener, A::windowClass, typeid(A), scene, &args, &windowFieldsOf<A>, priority);
    }
    WindowPtr openEntry(const char* opener, const char* windowClass, const std::type_index& argsType,
                        const ScenePtr& scene, const void* args, norva::TablePtr (*fields)(const void*),
                        std::optional<double> priority);
    static norva::TablePtr button(const char* theme, const char* texture, const norva::Value& msgId);
};

std::shared_ptr<mgrUI>& gMgrUI();

} // namespace velkin

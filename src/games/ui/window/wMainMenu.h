#pragma once

#include "games/factory/AniDriver.h"
#include "games/globals/TowerItem.h"
#include "games/ui/component/cMainMenu.h"
#include "games/ui/window/wBase.h"
#include "norva/display/Sprite.h"
#include "norva/event/hammer/Hammer.h"
#include "norva/util/MsgHandler.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velkin {

// The main hub: its background, a menu button per row of the menu table and a build base per
// row of the base table. The player seats heroes on the bases by drag and drop while the roster
// is open over the hub (placing from a base's click, viewing from the menu key "velkin"); the
// seating is the "battleTower" record (base number -> hero Index), changed here in memory only,
// and the hero combinations registry follows the seated heroes. Empty skill buttons of the
// overlay buy their skill on the second tap, with one count shared by the four buttons.
class wMainMenu : public wBase, public norva::MsgHandler {
public:
    static constexpr const char* UID = "UI_MAIN_MENU";
    static constexpr double SNAP_DISTANCE = 50;
    static constexpr double DROP_LINE_FROM_BOTTOM = 125; // VIEW_H - 125 = 515
    static constexpr double TAP_LINE_FROM_BOTTOM = 130;  // VIEW_H - 130 = 510
    static constexpr double WELFARE_DELAY = 1;
    static constexpr double TOAST_SECONDS = 3;
    static constexpr const char* BACKGROUND = "games/r/img/ui/bg_mainmenu.png";
    static constexpr const char* TOAST_BUY_AGAIN = "再次点击购买";
    static constexpr const char* TOAST_BOUGHT = "成功购买%d个，花费%d%s";

    // One base: its widget, its number (the row key), its drop point and the hero it shows.
    struct Base {
        std::shared_ptr<norva::Component> widget;
        int number = 0;
        double x = 0;
        double y = 0;
        TowerItemPtr hero;
    };

    std::string className() const override { return "wMainMenu"; }
    static std::shared_ptr<wMainMenu> create(const norva::Params& params = nullptr)
    {
        return make<wMainMenu>(params);
    }

    using Args = wMainMenuArgs;
    void buildUI(const Args& args);
    void dispose() override;

    // The bus messages.
    norva::Value onCreateTower(norva::Args args);
    norva::Value onUpdateList(norva::Args args);
    norva::Value onBattleReadyClose(norva::Args args);
    norva::Value onSkillClick(norva::Args args);
    norva::Value onSetMainMenuTip(norva::Args args);
    norva::Value onAutoBuildTower(norva::Args args);
    norva::Value onChangeTowerBase(norva::Args args);
    norva::Value onPaySuccess(norva::Args args);

    // The widgets' events.
    void onClickMenu(const std::string& msgName);
    void onClickBase(int number);
    // The gestures, at layer points.
    void onTouch(double x, double y);
    void onDrag(double x, double y);
    void onRelease(double x, double y);
    void onTap(double x, double y);

    void updateWelfareTip();
    // Posts "setCombinedSkill" with the complete combinations' ids, every star 3.
    void refreshCombined();

    // The first base, in base-number order, whose drop point is at most SNAP_DISTANCE away.
    Base* baseInReach(double x, double y);
    Base* baseOf(int number);
    bool isCarrying() const { return selectTower != nullptr; }

    bool showTower = false;
    bool noTap = false;
    std::vector<Base> towerBase;
    std::shared_ptr<AniDriver> selectTower;
    TowerItemPtr selectHero;
    std::optional<int> fromLoc;
    int selectCount = 0;
    std::map<std::string, std::shared_ptr<cMainMenu>> mainMenuButtons;
    std::shared_ptr<norva::Sprite> background;
    std::shared_ptr<norva::hammer::Hammer> hammer;
    // The store ids sent and not yet answered, for the success toast.
    std::vector<long long> pendingBuys;

    // The class-wide flag: true until a build seats a hero from the record or the first roster
    // refresh ended. A service state, so every test starts with it true.
    static bool& firstBuild();

protected:
    void init(const norva::Params& params) override;

private:
    void buildMenu();
    void buildBases();
    void seatFromRecord();
    void startShowing(bool viewing);
    // The base shows the hero (nothing: empty); the hub keeps the hero as the base's data.
    void showOnBase(Base& base, const TowerItemPtr& hero);
    void carry(const TowerItemPtr& hero, double x, double y);
    void dropCarried();
    bool baseFigureHit(const Base& base, double x, double y) const;
    void buySkill(const std::string& name);
    void onGesture(norva::Event& e);
};

} // namespace velkin

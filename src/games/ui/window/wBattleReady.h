#pragma once

#include "games/_SceneBase.h"
#include "games/globals/TowerItem.h"
#include "games/ui/component/cFilter.h"
#include "games/ui/component/cTowerBattle.h"
#include "games/ui/window/wBase.h"
#include "norva/gui/ListPanel.h"
#include "norva/gui/ext/ButtonEx.h"
#include "norva/util/MsgHandler.h"
#include "platform/Action.h"

#include <memory>
#include <optional>
#include <string>

namespace velkin {

// The pre-battle strip: the roster's cards at the bottom (at least six, empty ones padding),
// dragged up past the line VIEW_H - 125 to become units on the battlefield, the sort filter,
// Battle (power and bag checks, then the mission start) and Auto, and a button that hides and
// shows the strip. It slides in from below and out on "disposeBattleReady".
class wBattleReady : public wBase, public norva::MsgHandler {
public:
    static constexpr double STRIP_H = 144;
    static constexpr double CELL_W = 158;
    static constexpr double CELL_H = 120;
    static constexpr double CELL_GAP = -2;
    static constexpr int CARDS = 6;
    static constexpr double DRAG_LINE_FROM_BOTTOM = 125;
    static constexpr double HIDE_DISTANCE = 130;
    static constexpr double CONTROL_SECONDS = 0.5;
    static constexpr double BATTLE_W = 160;
    static constexpr double BATTLE_H = 72;
    static constexpr double AUTO_W = 128;
    static constexpr double AUTO_H = 60;
    static constexpr double CONTROL_W = 96;
    static constexpr double CONTROL_H = 36;

    using Args = wBattleReadyArgs;
    std::string className() const override { return "wBattleReady"; }
    static std::shared_ptr<wBattleReady> create(const norva::Params& params = nullptr)
    {
        return make<wBattleReady>(params);
    }

    void buildUI(const Args& args = {});
    void onClickButtonBattle();
    void onClickButtonAuto();
    void onClickControl();
    // The card's gestures, the point in the card layer's world.
    void onCardGesture(cTowerBattle& card, const std::string& type, double x, double y);

    norva::Value onDisposeBattleReady(norva::Args args);
    norva::Value onUpdateTower(norva::Args args);
    norva::Value onUpdateList(norva::Args args);
    norva::Value onSortList(norva::Args args);
    norva::Value onConfrimPlay(norva::Args args);
    norva::Value onStartGame(norva::Args args);
    void dispose() override;

    // The roster as the strip shows it: padded to six with empty records.
    static norva::TablePtr stripRecords();

    std::shared_ptr<norva::ListPanel> listTower;
    std::shared_ptr<norva::ButtonEx> buttonBattle;
    std::shared_ptr<norva::ButtonEx> buttonAuto;
    std::shared_ptr<norva::Component> componentTower;
    std::shared_ptr<norva::ButtonEx> buttonControl;
    std::shared_ptr<cFilter> filter;
    std::optional<double> componentTowerX;
    std::optional<double> componentTowerY;
    std::shared_ptr<plat::Action> controlAnim;
    bool showTower = true;

protected:
    void init(const norva::Params& params) override;

private:
    void buildStrip();
    void bindCard(cTowerBattle& card, const TowerItemPtr& hero);
    void postScene(SceneMessage message);
    void sendMissionStart();
    bool m_closing = false;
};

} // namespace velkin

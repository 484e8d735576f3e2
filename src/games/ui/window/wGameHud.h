#pragma once

#include "games/_SceneBase.h"
#include "games/ui/component/cLotusLife.h"
#include "games/ui/component/cNumber.h"
#include "games/ui/component/cSkillPanel.h"
#include "games/ui/component/cSpeed.h"
#include "games/ui/window/wBase.h"
#include "norva/display/TextLabel.h"
#include "norva/display/TextLabelBmp.h"
#include "norva/gui/ext/ButtonEx.h"
#include "norva/util/MsgHandler.h"

#include <memory>
#include <string>
#include <vector>

namespace velkin {

class AniDriver;

// The bars over a running battle. The top bar shows the counter (gold picked up in a level,
// beans held in the endless mode), the level, the monsters left or the wave and the lives, with
// the pause button and the speed switch at its right end once the third level is open; the
// bottom bar holds the skill panel and, in the endless mode, the bean button. Every number comes
// from the world's bus messages or from the HUD's own count of landed pickups; the HUD decides
// nothing about the battle. It is built hidden, slid in by its opener and slid out by
// "disposeBattle".
class wGameHud : public wBase, public norva::MsgHandler {
public:
    static constexpr double TOP_H = 70;
    static constexpr double BOTTOM_H = 104;
    static constexpr double SLIDE = 150;
    // Between the windows' default layer priority and the battle's front layer (a smaller number
    // is drawn in front).
    static constexpr double HUD_PRIORITY = 20000.5;
    static constexpr double IN_SECONDS = 0.8;
    static constexpr double OUT_SECONDS = 0.5;
    static constexpr double FLY_SECONDS = 0.8;
    static constexpr double NUMBER_X = 22, NUMBER_Y = 11, NUMBER_W = 170, NUMBER_H = 48;
    static constexpr double BACK_SIZE = 60;
    static constexpr double BEAN_W = 150, BEAN_H = 80;
    // The mission whose record tells that the third level is open: the pause and speed
    // controls are shown from then on.
    static constexpr long long CONTROLS_MISSION = 70003;
    static constexpr const char* BEAN_PICTURE = "games/r/new/t_buy.png";
    static constexpr const char* ITEM_VIEW = "ItemStand";

    std::string className() const override { return "wGameHud"; }
    static std::shared_ptr<wGameHud> create(const norva::Params& params = nullptr) { return make<wGameHud>(params); }

    using Args = wGameHudArgs;
    void buildUI(const Args& args);
    void setInAnim() override;
    void closeView() override;
    void setOutAnim();
    void dispose() override;

    // Where a picked item of that type flies, in the HUD's space; nothing for a type it does not
    // know.
    std::optional<std::pair<double, double>> flyTarget(const std::string& itemType) const;
    // The pickups in flight and the rising diamond amounts.
    std::size_t flying() const { return m_flying.size(); }
    bool endless() const { return m_endless; }

    norva::Value onSetGold(norva::Args args);
    norva::Value onSetMissionHP(norva::Args args);
    norva::Value onSetMissionMonster(norva::Args args);
    norva::Value onSetMissionBo(norva::Args args);
    norva::Value onSetSkill(norva::Args args);
    norva::Value onAddItem(norva::Args args);
    norva::Value onDisposeBattle(norva::Args args);
    void onClickSpeed();
    void onClickBack();

    double gold = 0;
    double gameSpeed = 1;
    std::shared_ptr<norva::Component> componentTop;
    std::shared_ptr<norva::Component> componentBottom;
    std::shared_ptr<cNumber> numberGold;
    std::shared_ptr<norva::TextLabel> labelLevel;
    std::shared_ptr<norva::TextLabel> labelMonster;
    std::shared_ptr<norva::TextLabelBmp> labelLevelBmp;
    std::shared_ptr<norva::TextLabelBmp> labelMonsterBmp;
    std::shared_ptr<norva::TextLabelBmp> labelBoBmp;
    std::shared_ptr<cLotusLife> lotusLife;
    std::shared_ptr<norva::ButtonEx> buttonBack;
    std::shared_ptr<cSpeed> buttonSpeed;
    std::shared_ptr<cSkillPanel> skillPanel;
    std::shared_ptr<norva::ButtonEx> buttonBuy;

protected:
    void init(const norva::Params& params) override;

private:
    void buildTop();
    void buildBottom();
    void land(const std::shared_ptr<AniDriver>& driver, const std::string& itemType, double amount);
    void riseAmount(double amount, double x, double y);
    void postScene(SceneMessage message);

    bool m_endless = false;
    bool m_sliding = false;
    std::vector<std::shared_ptr<AniDriver>> m_flying;
    std::vector<std::shared_ptr<norva::TextLabelBmp>> m_rising;
};

} // namespace velkin

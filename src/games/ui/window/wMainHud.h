#pragma once

#include "games/ui/component/cCombined.h"
#include "games/ui/component/cSkillPanel.h"
#include "games/ui/component/cState.h"
#include "games/ui/window/wBase.h"
#include "norva/display/TextLabelBmp.h"
#include "norva/gui/ext/ButtonEx.h"
#include "norva/util/MsgHandler.h"
#include "platform/Timer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace velkin {

// The hub overlay over the menu window: the top bar (gold and diamond boxes, the combination
// row, the settings button), the left column (the first-purchase reward button while it is not
// claimed, the day's offer button with its count-down while the offer lasts) and the skill
// panel at the bottom right. It opens the offer window by itself on the day's first hubs until
// that window has opened once, and makes the platform's character-info call once per
// installation.
class wMainHud : public wBase, public norva::MsgHandler {
public:
    // The rectangles the overlay covers, {x, y, w, h}: the hub's menu buttons stay clear of them.
    static constexpr double TOP_BAR_H = 66;
    static constexpr double COLUMN_X = 6;
    static constexpr double COLUMN_Y = 76;
    static constexpr double COLUMN_W = 96;
    static constexpr double COLUMN_BUTTON = 90;
    static constexpr double COLUMN_GAP = 8;
    static constexpr double LABEL_H = 30;
    static constexpr double SETTING_SIZE = 64;
    static constexpr double COMBINED_W = 380;
    static constexpr double EDGE = 6;
    static constexpr int OFFER_OPEN_FRAMES = 10;
    static constexpr const char* FIRST_REWARD_PICTURE = "games/r/new/btn_first_rewar.png";
    static constexpr const char* TIME_REWARD_PICTURE = "games/r/new/btn_time_reward.png";

    struct Rect {
        double x, y, w, h;
    };
    static Rect topBarRect();
    static Rect columnRect();
    static Rect skillPanelRect();

    std::string className() const override { return "wMainHud"; }
    static std::shared_ptr<wMainHud> create(const norva::Params& params = nullptr) { return make<wMainHud>(params); }

    using Args = wMainHudArgs;
    void buildUI(const Args& args);
    void dispose() override;

    norva::Value onUpdateBaseInfo(norva::Args args);
    norva::Value onSetCombinedSkill(norva::Args args);
    norva::Value onSetVisibleSkillPanel(norva::Args args);
    norva::Value onFirstRewardConfirm(norva::Args args);

    // Seconds left of today's offer at the calendar clock's now, never more than the offer's
    // length (a clock set back does not lengthen it).
    static double offerRemaining(std::int64_t now);
    // One firing of the count-down: the label, or the end of the offer.
    void countDown();
    bool showsOffer() const { return buttonTimeReward != nullptr; }

    std::shared_ptr<cState> stateGold;
    std::shared_ptr<cState> stateDiamond;
    std::shared_ptr<cCombined> panelCombined;
    std::shared_ptr<cSkillPanel> skillPanel;
    std::shared_ptr<norva::ButtonEx> buttonSetting;
    std::shared_ptr<norva::ButtonEx> firstRewarBtn;
    std::shared_ptr<norva::Component> firstRewarComponent;
    std::shared_ptr<norva::ButtonEx> buttonTimeReward;
    std::shared_ptr<norva::TextLabelBmp> labelNumber;
    std::shared_ptr<plat::Timer> countDownTimer;

protected:
    void init(const norva::Params& params) override;

private:
    void buildTopBar();
    void buildColumn();
    void buildOffer();
    void layoutColumn();
    void refreshValues();
    void charInfoOnce();
    void removeOffer();
    std::shared_ptr<norva::ButtonEx> columnButton(const char* picture, const char* name, std::function<void()> onClick);
};

} // namespace velkin

#pragma once

#include "games/ui/window/wDialog.h"

#include <memory>
#include <string>
#include <vector>

namespace velkin {

// A timed reward dialog nothing in the game builds: a line, a row of item buttons, the time
// left and a claim button. Every button only clicks.
class wReward : public wDialog {
public:
    static constexpr const char* TIP_TEXT = "恭喜你即将获得：";
    static constexpr const char* TIME_PREFIX = "剩余时间 ";
    static constexpr const char* CLAIM_TEXT = "立即领取";
    static constexpr double ITEM = 100;
    static constexpr double ITEM_PAD = 10;

    using Args = wRewardArgs;
    std::string className() const override { return "wReward"; }
    static std::shared_ptr<wReward> create(const norva::Params& params = nullptr) { return make<wReward>(params); }

    void buildUI(const Args&);
    // {time in seconds, items}: the time text and one empty button per item, replacing what an
    // earlier call showed. No time shows 00:00 (logged).
    void setRewardInfo(const norva::Value& info);
    // The time text for a number of seconds (a negative one counts as 0).
    static std::string timeText(double seconds);
    void dispose() override;

    std::shared_ptr<norva::TextLabel> labelTip;
    std::shared_ptr<norva::Component> componentItem;
    std::shared_ptr<norva::TextLabel> labelTime;
    std::shared_ptr<norva::ButtonEx> buttonClaim;
    std::vector<std::shared_ptr<norva::ButtonEx>> itemButtons;

protected:
    void initInternal() override;
};

} // namespace velkin

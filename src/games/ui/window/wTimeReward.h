#pragma once

#include "games/ui/window/OfferFlows.h"
#include "games/ui/window/wDialog.h"

#include <memory>
#include <vector>

namespace velkin {

class cNumber;
class cRewardItem;

// The day's three diamond offers. The amounts are the server's: the window shows the cached ones
// with every buy off, asks for the day's state and shows what the answer says (the server rolls
// once a day for free). A re-roll asks the server to charge and roll again, its button off until
// the answer. A buy goes through an order the server opens; its button is off from the tap, on
// again on "rmbPayFail", and bought for the day on "rmbPaySuccess".
class wTimeReward : public wDialog {
public:
    static constexpr int TEXT_RULE = 49;

    using Args = wTimeRewardArgs;
    std::string className() const override { return "wTimeReward"; }
    static std::shared_ptr<wTimeReward> create(const norva::Params& params = nullptr)
    {
        return make<wTimeReward>(params);
    }

    void buildUI(const Args& args);
    void fillData();
    void refreshRandom();
    void refreshDiamond();
    norva::Value onTimeRewardState(norva::Args args);
    norva::Value onBuyItem(norva::Args args);
    norva::Value onBuySuccess(norva::Args args);
    norva::Value onBuyFail(norva::Args args);
    norva::Value onUpdateBaseInfo(norva::Args = {});
    void dispose() override;

    const offers::TimeRewardFlow& flow() const { return *m_flow; }

    std::vector<std::shared_ptr<cRewardItem>> rewardItems;
    std::shared_ptr<cNumber> numberDiamond;
    std::shared_ptr<norva::ButtonEx> refreshBtn;

protected:
    void initInternal() override;
    void init(const norva::Params& params) override;

private:
    // Every cell as the flow has it.
    void showCells();
    std::unique_ptr<offers::TimeRewardFlow> m_flow;
};

} // namespace velkin

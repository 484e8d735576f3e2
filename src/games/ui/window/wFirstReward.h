#pragma once

#include "games/ui/window/OfferFlows.h"
#include "games/ui/window/wFrame.h"

#include "norva/gui/ext/ButtonEx.h"

#include <memory>
#include <vector>

namespace velkin {

class cWinBonus;

// The first-purchase reward: its four awards and Get, on while the server's state says the
// reward is due. Get sends the four grants in order and stays off until the replies: once the
// state says claimed the window posts "firstRewarConfirm" and closes (slid up); a refused grant
// leaves the rest due and Get comes back. The close button posts "disposeBattle", on which the
// window closes.
class wFirstReward : public wFrame {
public:
    static constexpr int TEXT_INFO = 48;

    using Args = wFirstRewardArgs;
    std::string className() const override { return "wFirstReward"; }
    static std::shared_ptr<wFirstReward> create(const norva::Params& params = nullptr)
    {
        return make<wFirstReward>(params);
    }

    void buildUI(const Args& args);
    void onConfirmClick();
    norva::Value onUpdateBaseInfo(norva::Args = {});
    norva::Value onDisposeBattle(norva::Args = {});
    void closeView() override;
    void dispose() override;

    const offers::FirstRewardClaim& claim() const { return m_claim; }

    std::shared_ptr<norva::ButtonEx> buttonGet;
    std::shared_ptr<norva::ButtonEx> buttonClose;
    std::vector<std::shared_ptr<cWinBonus>> bonusItems;

protected:
    void initInternal() override;
    void init(const norva::Params& params) override;

private:
    void refreshGet();
    offers::FirstRewardClaim m_claim;
};

} // namespace velkin

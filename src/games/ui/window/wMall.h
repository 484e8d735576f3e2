#pragma once

#include "games/ui/window/wTab.h"

#include <memory>

namespace velkin {

// The mall: common goods, heroes, packs and the lottery, one tab each. The lottery's diamond box
// ("buyDiamond") turns it to the common goods as a tap on that tab would.
class wMall : public wTab {
public:
    using Args = wMallArgs;
    std::string className() const override { return "wMall"; }
    static std::shared_ptr<wMall> create(const norva::Params& params = nullptr) { return make<wMall>(params); }

    // The page index 1 to 4; nil opens page 1.
    void buildUI(const Args& args);
    norva::Value buyDiamond(norva::Args = {});

protected:
    void initInternal() override;
    void init(const norva::Params& params) override;
};

// The welfare window: the daily sign-in and the gift code; with the platform, one more button
// in the tab row that opens the platform's offer wall (it is no tab).
class wWelfare : public wTab {
public:
    static constexpr const char* OFFER_WALL_PICTURE = "games/r/new/t_free_gold.png";

    using Args = wWelfareArgs;
    std::string className() const override { return "wWelfare"; }
    static std::shared_ptr<wWelfare> create(const norva::Params& params = nullptr) { return make<wWelfare>(params); }

    void buildUI(const Args& args);
    void onDuomengClick();
    void dispose() override;

    std::shared_ptr<norva::ButtonEx> buttonOfferWall;

protected:
    void initInternal() override;
};

} // namespace velkin

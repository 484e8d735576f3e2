#pragma once

#include "games/ui/component/cExpBarNew.h"
#include "games/ui/window/wUpgradeNew.h"

#include <memory>
#include <string>
#include <vector>

namespace velkin {

// The hero level upgrade: the main hero's name, attack, speed, range, level and experience bar;
// the check order gold, last level, no material, a stronger material's confirmation; the request
// reqMsgFunc_getVelkinUpgrade.
class wUpgradeTowerNew : public wUpgradeNew {
public:
    static constexpr const char* UID = "UI_UPGRADE_TOWER";
    std::string className() const override { return "wUpgradeTowerNew"; }
    static std::shared_ptr<wUpgradeTowerNew> create(const norva::Params& params = nullptr)
    {
        return make<wUpgradeTowerNew>(params);
    }
    using Args = wUpgradeTowerNewArgs;
    void buildUI(const Args& args);
    void onClickUpgrade() override;
    void onClickSelectMaterial() override;
    void upgradeVelkin() override;
    void setUpgradeInfo(const TowerItemPtr& record) override;
    void dispose() override;

    std::shared_ptr<norva::TextLabel> labelName;
    std::vector<std::shared_ptr<norva::TextLabel>> labelValues;
    std::shared_ptr<cExpBarNew> expBar;

protected:
    void init(const norva::Params& params) override;
};

} // namespace velkin

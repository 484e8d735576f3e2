#pragma once

#include "games/ui/component/cExpBarNew.h"
#include "games/ui/component/cSkillIcon.h"
#include "games/ui/window/wUpgradeNew.h"
#include "norva/display/TextLabelBmp.h"

#include <memory>
#include <string>

namespace velkin {

// The hero skill upgrade: the main hero's skill level, bar, icon, name and description; materials
// only of the main hero's combination group; the check order gold (the not-enough box), last
// skill level (skill_nextID 0), no material, a stronger material (level, star or skill level);
// the request reqMsgFunc_getSkillUpgrade. Only a remote server answers it: a reply that never
// comes leaves the window usable.
class wUpgradeSkillNew : public wUpgradeNew {
public:
    std::string className() const override { return "wUpgradeSkillNew"; }
    static std::shared_ptr<wUpgradeSkillNew> create(const norva::Params& params = nullptr)
    {
        return make<wUpgradeSkillNew>(params);
    }
    using Args = wUpgradeSkillNewArgs;
    void buildUI(const Args& args);
    void onClickUpgrade() override;
    void onClickSelectMaterial() override;
    void upgradeVelkin() override;
    void setUpgradeInfo(const TowerItemPtr& record) override;
    void dispose() override;

    std::shared_ptr<norva::TextLabelBmp> labelLevel;
    std::shared_ptr<cExpBarNew> expBar;
    std::shared_ptr<cSkillIcon> skillIcon;
    std::shared_ptr<norva::TextLabel> labelName;
    std::shared_ptr<norva::TextLabel> labelDesc;
    // Tip boxes of text 104 shown (tests read it).
    int noMaterialTips = 0;

protected:
    void init(const norva::Params& params) override;
};

} // namespace velkin

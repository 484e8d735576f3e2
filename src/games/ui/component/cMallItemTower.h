#pragma once

#include "games/factory/AniDriver.h"
#include "games/ui/component/cMallItem.h"
#include "norva/display/Group.h"
#include "norva/display/TextLabel.h"

namespace velkin {

// A goods cell of the hero page: the hero's still figure over a panel that opens the hero's
// information when tapped, its profession, name and stars.
class cMallItemTower : public cMallItem {
public:
    static constexpr double FIGURE_SCALE = 0.8;
    static constexpr double STAR_SIZE = 24;
    static constexpr double STAR_GAP = 3;

    std::string className() const override { return "cMallItemTower"; }
    static std::shared_ptr<cMallItemTower> create(const norva::Params& params = nullptr)
    {
        return make<cMallItemTower>(params);
    }
    static const norva::PropertyTable& properties();
    const norva::PropertyTable& propertyTable() const override { return properties(); }

    void setData(const norva::TablePtr& record) override;
    void onClickTower();
    void dispose() override;

    std::shared_ptr<norva::Panel> panelIconBg;
    std::shared_ptr<norva::Group> componentAnim;
    std::shared_ptr<norva::Sprite> spritePro;
    std::shared_ptr<norva::TextLabel> labelName;
    std::shared_ptr<norva::Group> componentStar;
    std::shared_ptr<AniDriver> player;

protected:
    void createChildren() override;
};

} // namespace velkin

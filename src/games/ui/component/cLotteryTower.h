#pragma once

#include "games/factory/AniDriver.h"
#include "norva/display/Group.h"
#include "norva/display/TextLabel.h"
#include "norva/gui/Component.h"
#include "norva/gui/Panel.h"

#include <memory>
#include <string>

namespace velkin {

// The lottery's showcase hero, by its hero data id: the name over a plate carrying the figure
// and the stars. It has no skin and no click of its own.
class cLotteryTower : public norva::Component {
public:
    static constexpr double W = 200;
    static constexpr double H = 240;
    static constexpr double STAR_SIZE = 22;

    std::string className() const override { return "cLotteryTower"; }
    static std::shared_ptr<cLotteryTower> create(const norva::Params& params = nullptr)
    {
        return make<cLotteryTower>(params);
    }
    static const norva::PropertyTable& properties();
    const norva::PropertyTable& propertyTable() const override { return properties(); }

    void setTower(const norva::Value& heroId);
    void dispose() override;

    std::shared_ptr<AniDriver> player;
    std::shared_ptr<norva::TextLabel> labelName;
    std::shared_ptr<norva::Panel> panelPlate;
    std::shared_ptr<norva::Group> componentAnim;
    std::shared_ptr<norva::Group> componentStar;

protected:
    void createChildren() override;
};

} // namespace velkin

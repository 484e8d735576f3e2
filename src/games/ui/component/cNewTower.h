#pragma once

#include "games/factory/AniDriver.h"
#include "norva/display/Group.h"
#include "norva/display/TextLabel.h"
#include "norva/gui/Panel.h"

#include <memory>
#include <string>

namespace velkin {

// The card of a newly obtained hero (a hero row): the title (text 41), the figure, the stars
// and the name.
class cNewTower : public norva::Panel {
public:
    static constexpr double W = 220;
    static constexpr double H = 260;
    static constexpr double STAR_SIZE = 24;

    std::string className() const override { return "cNewTower"; }
    static std::shared_ptr<cNewTower> create(const norva::Params& params = nullptr) { return make<cNewTower>(params); }
    static const norva::PropertyTable& properties();
    const norva::PropertyTable& propertyTable() const override { return properties(); }

    void setTower(const norva::TablePtr& heroRow);
    void dispose() override;

    std::shared_ptr<AniDriver> player;
    std::shared_ptr<norva::TextLabel> labelTitle;
    std::shared_ptr<norva::Group> componentAnim;
    std::shared_ptr<norva::Group> componentStar;
    std::shared_ptr<norva::TextLabel> labelName;

protected:
    void initInternal() override;
    void createChildren() override;
};

} // namespace velkin

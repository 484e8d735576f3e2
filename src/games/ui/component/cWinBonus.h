#pragma once

#include "games/factory/AniDriver.h"
#include "norva/display/Group.h"
#include "norva/display/Sprite.h"
#include "norva/display/TextLabelBmp.h"
#include "norva/gui/Panel.h"

#include <memory>
#include <string>

namespace velkin {

// One award of a won battle or a first purchase {type, iconId, count}: gold, diamonds or power
// by the icon kind iconId (the picture follows iconId, not the letter), a hero's still figure,
// or a skill item's icon, with the count under it.
class cWinBonus : public norva::Panel {
public:
    static constexpr double W = 110;
    static constexpr double H = 130;
    static constexpr double ICON = 70;
    static constexpr double FIGURE_SCALE = 0.8;

    std::string className() const override { return "cWinBonus"; }
    static std::shared_ptr<cWinBonus> create(const norva::Params& params = nullptr) { return make<cWinBonus>(params); }
    static const norva::PropertyTable& properties();
    const norva::PropertyTable& propertyTable() const override { return properties(); }

    void setData(const norva::TablePtr& entry);
    void dispose() override;

    std::shared_ptr<norva::Sprite> spriteIcon;
    std::shared_ptr<norva::Group> componentAnim;
    std::shared_ptr<norva::TextLabelBmp> labelCount;
    std::shared_ptr<AniDriver> player;

protected:
    void initInternal() override;
    void createChildren() override;
};

} // namespace velkin

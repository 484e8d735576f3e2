#pragma once

#include "games/factory/AniDriver.h"
#include "games/globals/TowerItem.h"
#include "norva/display/Group.h"
#include "norva/display/Sprite.h"
#include "norva/display/TextLabelBmp.h"
#include "norva/gui/Panel.h"

#include <memory>
#include <string>

namespace velkin {

// A base slot of the main hub: the base picture and its slot number, always shown, and while a
// hero stands there its figure and a name plate with its level and stars. The hub listens to
// its click and reads `player` (a figure means the base is taken) and `data`.
class cTowerBase : public norva::Panel {
public:
    static constexpr double W = 140;
    static constexpr double H = 150;
    static constexpr double ANCHOR_X = 70;
    static constexpr double ANCHOR_Y = 96;
    static constexpr double PLATE_W = 120;
    static constexpr double PLATE_H = 40;
    static constexpr double STAR_SIZE = 14;

    std::string className() const override { return "cTowerBase"; }
    static std::shared_ptr<cTowerBase> create(const norva::Params& params = nullptr) { return make<cTowerBase>(params); }
    static const norva::PropertyTable& properties();
    const norva::PropertyTable& propertyTable() const override { return properties(); }

    void setTower(const TowerItemPtr& record);
    void setNumber(double n);
    void dispose() override;

    TowerItemPtr data;
    std::shared_ptr<AniDriver> player;
    std::shared_ptr<norva::Sprite> spriteBase;
    std::shared_ptr<norva::TextLabelBmp> labelNumber;
    std::shared_ptr<norva::Group> componentAnim;
    std::shared_ptr<norva::Panel> panelName;
    std::shared_ptr<norva::Panel> panelLevel;
    std::shared_ptr<norva::TextLabelBmp> labelLevel;
    std::shared_ptr<norva::Group> componentStar;

protected:
    void initInternal() override;
    void createChildren() override;
};

} // namespace velkin

#pragma once

#include "games/factory/AniDriver.h"
#include "norva/display/Animation.h"
#include "norva/display/Group.h"
#include "norva/display/Sprite.h"
#include "norva/gui/ext/ButtonEx.h"

#include <memory>
#include <string>

namespace velkin {

// One menu button of the hub, bound to a row of the menu table: its icon, its caption under
// it, an optional looping animation from the driver pool (given back before another is taken and
// at disposal) and a tip mark at the top right that bounces while shown.
class cMainMenu : public norva::ButtonEx {
public:
    static constexpr double TEXT_W = 126;
    static constexpr double TEXT_H = 38;
    static constexpr double TIP_SIZE = 38;
    static constexpr double BOUNCE = 10;
    static constexpr double BOUNCE_SECONDS = 0.4;

    std::string className() const override { return "cMainMenu"; }
    static std::shared_ptr<cMainMenu> create(const norva::Params& params = nullptr) { return make<cMainMenu>(params); }
    static const norva::PropertyTable& properties();
    const norva::PropertyTable& propertyTable() const override { return properties(); }

    void setMenu(const norva::TablePtr& row);
    void setTip(bool flag);
    bool isTipBouncing() const { return anim && anim->isRunning(); }
    void updateLayout() override;
    void dispose() override;

    std::shared_ptr<norva::Group> animHolder;
    std::shared_ptr<norva::Sprite> spriteIcon;
    std::shared_ptr<norva::Sprite> spriteText;
    std::shared_ptr<norva::Sprite> spriteTip;
    std::shared_ptr<AniDriver> player;
    std::shared_ptr<norva::Animation> anim;

protected:
    void initInternal() override;
    void createChildren() override;

private:
    void releasePlayer();
    double m_iconW = 0;
    double m_iconH = 0;
};

} // namespace velkin

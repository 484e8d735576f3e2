#pragma once

#include "games/factory/AniDriver.h"
#include "norva/display/Group.h"
#include "norva/display/Sprite.h"
#include "norva/display/TextLabelBmp.h"
#include "norva/gui/Panel.h"

#include <memory>
#include <string>

namespace velkin {

// A day of the sign-in grid {cur, sign, itemId, times}: the day's background (marked while the
// marker is on it), its tick once signed, its number and the first award of its static award.
// A day without itemId shows no award.
class cSignIn : public norva::Panel {
public:
    static constexpr double ICON = 50;
    static constexpr double FIGURE_SCALE = 0.7;

    std::string className() const override { return "cSignIn"; }
    static std::shared_ptr<cSignIn> create(const norva::Params& params = nullptr) { return make<cSignIn>(params); }
    static const norva::PropertyTable& properties();
    const norva::PropertyTable& propertyTable() const override { return properties(); }

    void setData(const norva::TablePtr& day);
    void dispose() override;

    std::shared_ptr<norva::Sprite> spriteBg;
    std::shared_ptr<norva::Sprite> spriteTick;
    std::shared_ptr<norva::TextLabelBmp> labelNumber;
    std::shared_ptr<norva::Sprite> spriteIcon;
    std::shared_ptr<norva::Group> componentAnim;
    std::shared_ptr<AniDriver> player;
    norva::TablePtr data;

protected:
    void initInternal() override;
    void createChildren() override;

private:
    void showAward(const norva::Value& itemId);
};

} // namespace velkin

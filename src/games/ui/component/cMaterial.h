#pragma once

#include "games/factory/AniDriver.h"
#include "games/globals/TowerItem.h"
#include "norva/display/Group.h"
#include "norva/display/Sprite.h"
#include "norva/display/TextLabel.h"
#include "norva/event/hammer/Hammer.h"
#include "norvaExt/component/CheckBox.h"
#include "norva/gui/Panel.h"

#include <memory>
#include <string>

namespace velkin {

// An upgrade-material card: figure, hub base, stars, name, level and the experience it carries
// as level or skill material (by the upgrade type), with an optional check box. Greying a card
// tints it only: a greyed card still takes taps, unchecks its box and posts nothing.
class cMaterial : public norva::Panel {
public:
    static constexpr double W = 328;
    static constexpr double H = 120;
    static constexpr double ANCHOR_X = 60;
    static constexpr double ANCHOR_Y = 100;
    static constexpr double STAR_SIZE = 18;

    std::string className() const override { return "cMaterial"; }
    static std::shared_ptr<cMaterial> create(const norva::Params& params = nullptr) { return make<cMaterial>(params); }
    static const norva::PropertyTable& properties();
    const norva::PropertyTable& propertyTable() const override { return properties(); }

    void setTowerInfo(const TowerItemPtr& record);
    void setCheckBox(bool flag);
    // Sets the box without a message.
    void setSelect(bool flag);
    void setEnabled(bool flag) override;
    bool isCardEnabled() const { return m_cardEnabled; }
    void setUpgradeType(double type) { upgradeType = type; }
    void setHammer(const std::string& names, norva::EventCallback handler);
    void offHammer(const std::string& names);
    bool isChecked() const { return checkBox && checkBox->isChecked(); }
    void dispose() override;

    TowerItemPtr data;
    std::shared_ptr<AniDriver> player;
    std::shared_ptr<norva::hammer::Hammer> hammer;
    norva::EventCallback hammerCallBack;
    double upgradeType = 0;
    std::shared_ptr<norva::CheckBox> checkBox;
    std::shared_ptr<norva::Group> componentAnim;
    std::shared_ptr<norva::Group> componentStar;
    std::shared_ptr<norva::Sprite> spriteBaseLoc;
    std::shared_ptr<norva::TextLabel> labelBaseLoc;
    std::shared_ptr<norva::Panel> panelName;
    std::shared_ptr<norva::TextLabel> labelName;
    std::shared_ptr<norva::TextLabel> labelLevel;
    std::shared_ptr<norva::TextLabel> labelExp;

protected:
    void initInternal() override;
    void createChildren() override;

private:
    void onTap(bool onBox);
    bool m_cardEnabled = true;
};

} // namespace velkin

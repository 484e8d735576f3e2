#pragma once

#include "games/factory/AniDriver.h"
#include "norva/display/Group.h"
#include "norva/display/Sprite.h"
#include "norva/display/TextLabel.h"
#include "norva/display/TextLabelBmp.h"
#include "norva/gui/Panel.h"

#include <memory>
#include <string>

namespace velkin {

// One award of a static award or a mail {item type id, value}: a hero's still figure with its
// name and 1, or an item's icon and name with the count. Every binding sets the whole look, so
// nothing of an earlier award stays beside a new one.
class cBonus : public norva::Panel {
public:
    static constexpr double W = 110;
    static constexpr double H = 140;
    static constexpr double ICON = 70;
    static constexpr double FIGURE_SCALE = 0.8;

    std::string className() const override { return "cBonus"; }
    static std::shared_ptr<cBonus> create(const norva::Params& params = nullptr) { return make<cBonus>(params); }
    static const norva::PropertyTable& properties();
    const norva::PropertyTable& propertyTable() const override { return properties(); }

    void setData(const norva::TablePtr& entry);
    void dispose() override;

    std::shared_ptr<norva::TextLabel> labelName;
    std::shared_ptr<norva::Sprite> spriteIcon;
    std::shared_ptr<norva::Group> componentAnim;
    std::shared_ptr<norva::TextLabelBmp> labelCount;
    std::shared_ptr<AniDriver> player;

protected:
    void initInternal() override;
    void createChildren() override;

private:
    void clear();
};

} // namespace velkin

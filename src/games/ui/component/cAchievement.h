#pragma once

#include "games/ui/component/cExpBar.h"
#include "norva/display/Sprite.h"
#include "norva/display/TextLabel.h"
#include "norva/display/TextLabelBmp.h"
#include "norva/gui/Panel.h"
#include "norva/gui/ext/ButtonEx.h"

#include <array>
#include <memory>
#include <string>

namespace velkin {

// An achievement row showing sample data only: three stars (the third greyed), a title, a
// content line, a claim button without action, a progress bar and a gold reward.
class cAchievement : public norva::Panel {
public:
    static constexpr double W = 820;
    static constexpr double H = 150;

    std::string className() const override { return "cAchievement"; }
    static std::shared_ptr<cAchievement> create(const norva::Params& params = nullptr)
    {
        return make<cAchievement>(params);
    }
    static const norva::PropertyTable& properties();
    const norva::PropertyTable& propertyTable() const override { return properties(); }

    // Whatever the record, the sample look.
    void setData(const norva::Value& record);
    void dispose() override;

    // Stars 1, 2 and 3.
    std::array<std::shared_ptr<norva::Sprite>, 3> spriteStars;
    std::shared_ptr<norva::TextLabel> labelTitle;
    std::shared_ptr<norva::TextLabel> labelContent;
    std::shared_ptr<norva::ButtonEx> buttonReceive;
    std::shared_ptr<cExpBar> expBar;
    std::shared_ptr<norva::TextLabelBmp> labelReward;
    std::shared_ptr<norva::Sprite> spriteGold;
    std::shared_ptr<norva::TextLabel> labelTip;

protected:
    void initInternal() override;
    void createChildren() override;
};

} // namespace velkin

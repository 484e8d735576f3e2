#pragma once

#include "games/ui/component/cMallItem.h"
#include "norva/display/TextLabel.h"

namespace velkin {

// A goods cell of the common page: the item's icon, its name and the count bought.
class cMallItemCommon : public cMallItem {
public:
    std::string className() const override { return "cMallItemCommon"; }
    static std::shared_ptr<cMallItemCommon> create(const norva::Params& params = nullptr)
    {
        return make<cMallItemCommon>(params);
    }
    const norva::PropertyTable& propertyTable() const override { return properties(); }

    void setData(const norva::TablePtr& record) override;
    void dispose() override;

    std::shared_ptr<norva::Panel> panelIcon;
    std::shared_ptr<norva::Sprite> spriteIcon;
    std::shared_ptr<norva::TextLabel> labelName;
    std::shared_ptr<norva::TextLabelBmp> labelCount;

protected:
    void createChildren() override;
};

} // namespace velkin

#pragma once

#include "games/ui/component/cMallItem.h"
#include "norva/display/TextLabel.h"

namespace velkin {

// A goods cell of the pack page: the pack picture and its description, whose "\n" pairs break
// lines.
class cMallItemPack : public cMallItem {
public:
    std::string className() const override { return "cMallItemPack"; }
    static std::shared_ptr<cMallItemPack> create(const norva::Params& params = nullptr)
    {
        return make<cMallItemPack>(params);
    }
    const norva::PropertyTable& propertyTable() const override { return properties(); }

    void setData(const norva::TablePtr& record) override;
    void dispose() override;
    // The description with every backslash-n pair turned into a line break.
    static std::string breakLines(const std::string& desc);

    std::shared_ptr<norva::Sprite> spritePack;
    std::shared_ptr<norva::TextLabel> labelDesc;

protected:
    void createChildren() override;
};

} // namespace velkin

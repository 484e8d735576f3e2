#pragma once

#include "games/factory/AniDriver.h"
#include "norva/display/Group.h"
#include "norva/display/TextLabel.h"
#include "norva/gui/Panel.h"

#include <memory>
#include <string>

namespace velkin {

// A small card of a hero row: its figure over a star plate. `cItem` looks the row up by an
// item's `DBId`; `cCombinedItem` is given the row and adds the name (text 39) unless told not to.
class cItem : public norva::Panel {
public:
    static constexpr double W = 100;
    static constexpr double H = 110;
    static constexpr double ANCHOR_X = 50;
    static constexpr double ANCHOR_Y = 78;
    static constexpr double STAR_SIZE = 14;

    std::string className() const override { return "cItem"; }
    static std::shared_ptr<cItem> create(const norva::Params& params = nullptr) { return make<cItem>(params); }
    static const norva::PropertyTable& properties();
    const norva::PropertyTable& propertyTable() const override { return properties(); }

    // An item record {DBId, ...}: the hero row of its DBId.
    void setInfo(const norva::TablePtr& item);
    void dispose() override;

    std::shared_ptr<AniDriver> player;
    std::shared_ptr<norva::Group> componentAnim;
    std::shared_ptr<norva::Panel> panelStar;
    std::shared_ptr<norva::Group> componentStar;

protected:
    void initInternal() override;
    void createChildren() override;
    // The whole look of the row (none: an empty card); false when there is no row.
    bool showHero(const norva::TablePtr& heroRow);
};

class cCombinedItem : public cItem {
public:
    std::string className() const override { return "cCombinedItem"; }
    static std::shared_ptr<cCombinedItem> create(const norva::Params& params = nullptr)
    {
        return make<cCombinedItem>(params);
    }
    static const norva::PropertyTable& properties();
    const norva::PropertyTable& propertyTable() const override { return properties(); }

    void setInfo(const norva::TablePtr& heroRow, bool hideName = false);
    void dispose() override;

    std::shared_ptr<norva::TextLabel> labelName;

protected:
    void createChildren() override;
};

} // namespace velkin

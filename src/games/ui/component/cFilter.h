#pragma once

#include "games/ui/component/cFilterItem.h"
#include "norva/display/Animation.h"
#include "norva/gui/Panel.h"
#include "norva/gui/ext/ButtonEx.h"

#include <array>
#include <memory>
#include <string>

namespace velkin {

// The slide-out sort filter of the hero lists: a button slides a panel of four sort items out,
// a control on the panel slides it back (each only from the other end; a reversal starts where
// the panel is), and every item tap posts "sortList" with the item's sort fields, the active
// item's too. Item 1 is active at creation, which posts nothing. Every filter shares the group
// RADIO_GROUP_FILTER_ID.
class cFilter : public norva::Component {
public:
    static constexpr double PANEL_W = 496;
    static constexpr double PANEL_H = 66;
    static constexpr double PANEL_X = 52 - PANEL_W;
    static constexpr double PANEL_Y = 12;
    static constexpr double ITEM_W = 106;
    static constexpr double ITEM_H = 40;
    static constexpr double SLIDE_SECONDS = 0.5;

    std::string className() const override { return "cFilter"; }
    static std::shared_ptr<cFilter> create(const norva::Params& params = nullptr) { return make<cFilter>(params); }
    static const norva::PropertyTable& properties();
    const norva::PropertyTable& propertyTable() const override { return properties(); }

    // The sort fields of item i (1 to 4).
    static norva::TablePtr sortSpec(int i);
    void onClickFilter(int item);
    void onClickControlOut();
    void onClickControlIn();
    bool isSliding() const { return controlAnim && controlAnim->isRunning(); }
    const std::shared_ptr<cFilterItem>& item(int i) const { return m_items[static_cast<std::size_t>(i - 1)]; }
    void dispose() override;

    bool showPanel = false;
    std::shared_ptr<norva::Animation> controlAnim;
    std::shared_ptr<norva::Panel> panelFilter;
    std::shared_ptr<norva::ButtonEx> buttonControlIn;
    std::shared_ptr<norva::ButtonEx> buttonFilter;

protected:
    void createChildren() override;

private:
    void slideTo(double x);
    std::array<std::shared_ptr<cFilterItem>, 4> m_items;
};

} // namespace velkin

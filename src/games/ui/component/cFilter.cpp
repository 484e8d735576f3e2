/*
 * Builds the sliding panel and routes taps to two separate actions: an item tap becomes a sort
 * message, while the out and in buttons move the panel. Both directions go through slideTo, which
 * flips showPanel as the move starts, so the flag tells where the panel is heading and not where
 * it stands. The property table exposes the same handlers by name.
 */
#include "games/ui/component/cFilter.h"

#include "games/globals/GameConst.h"
#include "games/globals/GameMessages.h"
#include "games/ui/component/ComponentKit.h"
#include "norva/util/MsgManager.h"
#include "norva/util/PropertyUtil.h"

namespace velkin {

using norva::Table;
using norva::Value;

namespace {

struct SortItem {
    const char* theme;
    const char* picture;
};
// Entry 0 is item 1, and the item number is also what sortSpec switches on, so the order here must
// match the cases there.
constexpr SortItem ITEMS[4] = {{"RadioFilterStar", "t_star1.png"},
                               {"RadioFilterSkill", "t_skill1.png"},
                               {"RadioFilterLevel", "t_level1.png"},
                               {"RadioFilterTime", "t_time1.png"}};
// With the panel out at x 52 the row starts at 67, clear of the slide button, which ends at 62.
constexpr double ROW_X = 15, ROW_W = 438, ROW_H = 46, ROW_PAD = 2, ROW_GAP = 2;
constexpr double CONTROL_W = 30, CONTROL_H = 52, CONTROL_RIGHT = 8, CONTROL_TOP = 5;
constexpr double SLIDE_BUTTON_W = 62, SLIDE_BUTTON_H = 90;

} // namespace

const norva::PropertyTable& cFilter::properties()
{
    static const norva::PropertyTable table = [] {
        norva::PropertyTable t(&Component::properties());
        t.on<cFilter>("onClickFilter", [](cFilter& f, const norva::SetterArgs& a) { f.onClickFilter(a.integer(0, 1)); })
            .on<cFilter>("onClickControlOut", [](cFilter& f, const norva::SetterArgs&) { f.onClickControlOut(); })
            .on<cFilter>("onClickControlIn", [](cFilter& f, const norva::SetterArgs&) { f.onClickControlIn(); })
            .on<cFilter>("dispose", [](cFilter& f, const norva::SetterArgs&) { f.dispose(); });
        return t;
    }();
    return table;
}

norva::TablePtr cFilter::sortSpec(int i)
{
    switch (i) {
    case 1: return Table::list({"-star", "-level"});
    case 2: return Table::list({"-skill_level"});
    case 3: return Table::list({"-level"});
    // Item 4, and also any number outside 1 to 4, so the posted message always carries a list.
    default: return Table::list({"star", "level"});
    }
}

void cFilter::createChildren()
{
    Component::createChildren();
    // The filter owns the buttons that hold these listeners, so they capture it weakly to avoid an
    // ownership cycle.
    std::weak_ptr<cFilter> weak = std::static_pointer_cast<cFilter>(shared_from_this());
    panelFilter = norva::Panel::create(Table::record({{"themeName", "PanelFilter"}}));
    addChild(panelFilter);
    panelFilter->setSize(PANEL_W, PANEL_H);
    panelFilter->setPos(PANEL_X, PANEL_Y);
    auto row = norva::Component::create();
    panelFilter->addChild(row);
    row->setSize(ROW_W, ROW_H);
    row->setPos(ROW_X, (PANEL_H - ROW_H) / 2);
    for (int i = 1; i <= 4; ++i) {
        const SortItem& s = ITEMS[i - 1];
        auto item = cFilterItem::create(Table::record({{"groupId", Value(RADIO_GROUP_FILTER_ID)},
                                                        {"themeName", Value(s.theme)},
                                                        {"contentTexture", Value(componentKit::skinFile(s.picture))},
                                                        {"size", Value(Table::list({ITEM_W, ITEM_H}))},
                                                        {"text", Value(std::to_string(i))}}));
        row->addChild(item);
        // Gives x = 2, 110, 218 and 326; the last item ends at 432, inside the row's 438.
        item->setPos(ROW_PAD + (i - 1) * (ITEM_W + ROW_GAP), (ROW_H - ITEM_H) / 2);
        item->setEventListener(EVENT_CLICK, [weak, i](norva::Event&) {
            if (auto self = weak.lock())
                self->onClickFilter(i);
        });
        m_items[static_cast<std::size_t>(i - 1)] = item;
    }
    m_items[0]->setActived(true);
    buttonControlIn = norva::ButtonEx::create(Table::record({{"themeName", "ButtonFilterControl"}}));
    panelFilter->addChild(buttonControlIn);
    buttonControlIn->setSize(CONTROL_W, CONTROL_H);
    // 496 - 30 - 8 = 458, just past the end of the row at 15 + 438 = 453.
    buttonControlIn->setPos(PANEL_W - CONTROL_W - CONTROL_RIGHT, CONTROL_TOP);
    buttonControlIn->setEventListener(EVENT_CLICK, [weak](norva::Event&) {
        if (auto self = weak.lock())
            self->onClickControlIn();
    });
    // Made after the panel, so it lies over the panel's part that stays out.
    buttonFilter = norva::ButtonEx::create(Table::record({{"themeName", "ButtonFilter"}}));
    addChild(buttonFilter);
    buttonFilter->setSize(SLIDE_BUTTON_W, SLIDE_BUTTON_H);
    buttonFilter->setPos(0, 0);
    buttonFilter->setEventListener(EVENT_CLICK, [weak](norva::Event&) {
        if (auto self = weak.lock())
            self->onClickControlOut();
    });
}

void cFilter::onClickFilter(int item)
{
    norva::MsgManager::get().postMsg(MSG_SORT_LIST, Value(sortSpec(item)));
}

// Callers check showPanel first, since this flips it without looking at x. A call in the wrong
// state would leave the flag opposite to the panel's real direction.
void cFilter::slideTo(double x)
{
    componentKit::playClickSound();
    showPanel = !showPanel;
    // Stopped before it is replaced, so that two animations don't move the panel at once.
    if (controlAnim)
        controlAnim->stop();
    controlAnim = norva::Animation::create(panelFilter);
    const auto [px, py] = panelFilter->getPos();
    // The move is given as the distance left, not as a target. From rest at -444 to 52 it is 496;
    // a reversal at -196 gets -248. The duration is the same for both, so a shorter way is covered
    // more slowly.
    controlAnim->moveLoc(x - px, PANEL_Y - py, 0, SLIDE_SECONDS, plat::Ease::EaseIn);
    controlAnim->play();
}

void cFilter::onClickControlOut()
{
    if (showPanel || !panelFilter)
        return;
    // The panel's left edge goes to 52, where its right edge was while it was in.
    slideTo(PANEL_X + PANEL_W);
}

void cFilter::onClickControlIn()
{
    if (!showPanel || !panelFilter)
        return;
    slideTo(PANEL_X);
}

void cFilter::dispose()
{
    if (isDisposed())
        return;
    // The animation works on panelFilter, so it is stopped before the panel is released. The click
    // handlers test panelFilter for null and do nothing afterwards.
    if (controlAnim)
        controlAnim->stop();
    controlAnim.reset();
    m_items = {};
    panelFilter.reset();
    buttonControlIn.reset();
    buttonFilter.reset();
    Component::dispose();
}

} // namespace velkin

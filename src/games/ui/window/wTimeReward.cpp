/*
 * Sells the day's offers and lets the player re-roll them. buildUI lays out one cell per
 * configured offer, then fillData creates m_flow, shows its cached state and asks the server for
 * the current one. Taps and server messages are passed to m_flow, which holds the state, and
 * showCells copies the result to the cells and the re-roll button. Cell i on screen stands for
 * cell i of the flow, so both must keep the same order.
 */
#include "games/ui/window/wTimeReward.h"

#include "games/data/RewardConfig.h"
#include "games/globals/GameConst.h"
#include "games/globals/GameMessages.h"
#include "games/globals/GlobalVars.h"
#include "games/globals/UserData.h"
#include "games/system/netmsg/MessageFuncs.h"
#include "games/ui/component/ComponentKit.h"
#include "games/ui/component/cNumber.h"
#include "games/ui/component/cRewardItem.h"
#include "games/ui/page/pBase.h"
#include "games/ui/window/WindowParts.h"
#include "norvaExt/norvaExtenders.h"

#include <cmath>

namespace velkin {

using namespace windowParts;
using norva::Table;
using norva::Value;

void wTimeReward::initInternal()
{
    wDialog::initInternal();
    _titlePng = "t_time_reward.png";
    windowW = 788;
    windowH = 637;
    bottomHeight = 54;
}

void wTimeReward::init(const norva::Params& params)
{
    wDialog::init(params);
    auto self = std::static_pointer_cast<wTimeReward>(selfWindow());
    // All answers come back as messages, none as a return value of a request. The handlers
    // therefore check for a disposed window, and those that use the flow also for one not yet
    // filled.
    setListeners({{MSG_TIME_REWARD_STATE, norva::MsgHandler::method(self, &wTimeReward::onTimeRewardState)},
                  {MSG_TIME_REWARD_BUY, norva::MsgHandler::method(self, &wTimeReward::onBuyItem)},
                  {MSG_RMB_PAY_SUC, norva::MsgHandler::method(self, &wTimeReward::onBuySuccess)},
                  {MSG_RMB_PAY_FAL, norva::MsgHandler::method(self, &wTimeReward::onBuyFail)},
                  {MSG_UPDATE_BASE_INFO, norva::MsgHandler::method(self, &wTimeReward::onUpdateBaseInfo)}});
}

void wTimeReward::buildUI(const Args&)
{
    wDialog::buildUI();
    const auto [pw, ph] = panelCenter->getSize();
    (void)addPicture(*panelCenter, "games/r/new/t_act.png", std::floor((pw - 700) * 0.5), 10, 700, 80);
    (void)addLabel(*panelCenter, windowText("wTimeReward", TEXT_RULE), 22, 30, 95, pw - 60, 70, "left", "top");

    const auto& offers = RewardConfig().timeReward;
    const double n = double(offers.size());
    // The free width is split into n + 1 equal gaps, one before each cell and one after the last.
    // With a 760 wide panel and three cells of 200, the gap would be (760 - 600) / 4 = 40 and the
    // cells would start at 40, 280 and 520. Without offers n + 1 is still 1, so nothing is divided
    // by zero.
    const double gap = std::floor((pw - n * cRewardItem::W) / (n + 1));
    double x = gap;
    for (const auto& offer : offers) {
        auto cell = cRewardItem::create();
        panelCenter->addChild(cell);
        // The cell is not in the list yet, so the names count from 1: rewardItem1, rewardItem2 and
        // so on.
        cell->setName("rewardItem" + std::to_string(rewardItems.size() + 1));
        cell->setSize(cRewardItem::W, cRewardItem::H);
        cell->setPos(x, ph - cRewardItem::H - 15);
        cell->setData(Table::record({{"price", Value(double(offer.price))},
                                     {"icon", Value(offer.icon)},
                                     {"storeId", Value(double(offer.storeId))}}));
        rewardItems.push_back(cell);
        x += cRewardItem::W + gap;
    }

    const auto [bw, bh] = componentBottom->getSize();
    numberDiamond = cNumber::create(Table::record({{"themeName", Value("NumberDiamond2")}}));
    componentBottom->addChild(numberDiamond);
    numberDiamond->setName("numberDiamond");
    place(*numberDiamond, 20, std::floor((bh - PANEL_NUMBER_H) * 0.5), PANEL_NUMBER_W, PANEL_NUMBER_H);
    (void)addPicture(*componentBottom, "games/r/new/cost.png", bw - 90 - 10, std::floor((bh - 40) * 0.5), 90, 40);
    // Laid out from the right edge: the cost picture covers bw - 100 to bw - 10, and the button bw
    // - 260 to bw - 110, which leaves 10 between them.
    refreshBtn = addButton(*componentBottom, "Button", "games/r/new/t_refresh.png", bw - 100 - 10 - 150,
                           std::floor((bh - 50) * 0.5), 150, 50);
    refreshBtn->setName("refreshBtn");
    refreshBtn->setEventListener(norva::Component::EVENT_CLICK,
                                 onWindowClick([](wFrame& w, norva::Event&) {
                                     static_cast<wTimeReward&>(w).refreshRandom();
                                 }));
    // Has to follow the layout, since showCells writes into the cells and the button made above.
    fillData();
    openningWindow();
}

void wTimeReward::fillData()
{
    // flow() dereferences this pointer, so it may be called only from here on. Filling again
    // replaces the flow and whatever state it held.
    m_flow = std::make_unique<offers::TimeRewardFlow>(gfGetDataCustom());
    showCells();
    refreshDiamond();
    // The day's offers are the server's: it rolls them on the first ask of the day.
    reqMsgFunc_timeReward(false);
}

void wTimeReward::showCells()
{
    if (!m_flow)
        return;
    const auto& cells = m_flow->cells();
    // Stops at the shorter list, so a cell without a counterpart in the flow keeps what it shows.
    for (std::size_t i = 0; i < rewardItems.size() && i < cells.size(); ++i) {
        rewardItems[i]->setCount(Value(cells[i].text), Value(cells[i].count));
        rewardItems[i]->setBuyEnabled(cells[i].buyEnabled);
    }
    if (refreshBtn)
        refreshBtn->setEnabled(m_flow->rerollEnabled());
}

void wTimeReward::refreshRandom()
{
    // When the flow refuses the re-roll, nothing is sent and the button stays as it is.
    if (!m_flow || !m_flow->reroll())
        return;
    // The offers on screen are left alone until the answer; the showCells that follows it sets the
    // button again from rerollEnabled.
    if (refreshBtn)
        refreshBtn->setEnabled(false);
    reqMsgFunc_timeReward(true);
}

void wTimeReward::refreshDiamond()
{
    const auto base = gfGetBaseInfo();
    // A missing base info, or a diamond entry that gives no number, shows as 0.
    if (numberDiamond)
        numberDiamond->setValue(true, base ? componentKit::numberOf(base->get("diamond")).value_or(0) : 0);
}

Value wTimeReward::onTimeRewardState(norva::Args args)
{
    if (isDisposed() || !m_flow)
        return Value();
    // An answer without arguments still reaches the flow, as nil.
    m_flow->answered(args.size() > 0 ? args[0] : Value());
    showCells();
    return Value();
}

Value wTimeReward::onBuyItem(norva::Args args)
{
    // Unlike the handlers of the payment results, this one also stops while the window is closing:
    // no new order is begun then, but the result of an earlier one still reaches the flow.
    if (isDisposed() || isClosing() || !m_flow || args.size() < 2)
        return Value();
    // The sender is the second argument. It is matched by identity against this window's cells, so
    // an object of another type, which casts to null, or a cell from elsewhere matches none and is
    // ignored.
    auto cell = std::dynamic_pointer_cast<cRewardItem>(args[1].asObject());
    for (std::size_t i = 0; i < rewardItems.size(); ++i) {
        if (rewardItems[i] != cell)
            continue;
        componentKit::playClickSound();
        // The request goes out only when the flow accepts the buy, and it carries the store id,
        // not the price. On a refusal the cells are redrawn, so the tapped one shows the flow's
        // state again.
        if (m_flow->buy(i))
            reqMsgFunc_buyItem(double(m_flow->cells()[i].storeId));
        else
            showCells();
        break;
    }
    return Value();
}

Value wTimeReward::onBuySuccess(norva::Args args)
{
    if (isDisposed() || !m_flow || args.size() == 0)
        return Value();
    // The order data goes to the flow as it came, and the flow decides which cell it concerns; all
    // cells are then redrawn.
    m_flow->paySucceeded(args[0]);
    showCells();
    return Value();
}

Value wTimeReward::onBuyFail(norva::Args args)
{
    if (isDisposed() || !m_flow || args.size() == 0)
        return Value();
    m_flow->payFailed(args[0]);
    showCells();
    return Value();
}

Value wTimeReward::onUpdateBaseInfo(norva::Args)
{
    if (!isDisposed())
        refreshDiamond();
    return Value();
}

void wTimeReward::dispose()
{
    if (isDisposed())
        return;
    // The window's own references go before the base is disposed. m_flow stays until the window is
    // destroyed, and messages that arrive in between stop at isDisposed.
    rewardItems.clear();
    numberDiamond.reset();
    refreshBtn.reset();
    wDialog::dispose();
}

} // namespace velkin

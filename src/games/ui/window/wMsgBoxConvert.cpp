/*
 * Shows a fixed-size offer to trade one currency for another and sends the purchase. buildUI
 * settles on one offer record, keeps it in buyInfo with its storyId, and draws what is received on
 * the left and what is paid on the right of a strip. onClickConvert reads the same two fields
 * again, so they must stay set while the box is open. The close button, the close message and a
 * sent purchase all end in the inherited closeView.
 */
#include "games/ui/window/wMsgBoxConvert.h"

#include "games/globals/GameConst.h"
#include "games/globals/GameMessages.h"
#include "games/globals/UserData.h"
#include "games/globals/_GVar.h"
#include "games/manager/mgrUI.h"
#include "games/system/netmsg/MessageFuncs.h"
#include "games/ui/component/ComponentKit.h"
#include "games/ui/window/WindowParts.h"
#include "norvaExt/norvaExtenders.h"

#include <cmath>

namespace velkin {

using namespace windowParts;
using norva::Value;

namespace {

constexpr double PADDING = 2;
constexpr double CLOSE_SIZE = 56;
constexpr double STRIP_W = 450, STRIP_H = 52;
constexpr double HOLDER = 106;
constexpr double ARROW_W = 68, ARROW_H = 54;

// A nil count shows as 0, wrapped in the skill_num style markup of the label text.
std::string amountText(const Value& count)
{
    return "<skill_num>" + (count.isNil() ? std::string("0") : norva::toText(count)) + "</>";
}

} // namespace

std::optional<wMsgBoxConvert::CurrencyPicture> wMsgBoxConvert::currencyPicture(double buyType)
{
    if (buyType == buy_TYPE_GOLD)
        return CurrencyPicture{"ico_gold2.png", 80, 60};
    if (buyType == buy_TYPE_DIAMOND)
        return CurrencyPicture{"ico_diamond.png", 56, 52};
    if (buyType == buy_TYPE_RMB)
        return CurrencyPicture{"t_money_sign.png", 34, 34};
    return std::nullopt;
}

void wMsgBoxConvert::initInternal()
{
    wMsgBoxBase::initInternal();
    // Set after the base's defaults so that they win; buildUI takes no size from the opener.
    windowW = BOX_W;
    windowH = BOX_H;
}

void wMsgBoxConvert::init(const norva::Params& params)
{
    wMsgBoxBase::init(params);
    auto self = std::static_pointer_cast<wMsgBoxConvert>(selfWindow());
    // This must follow the base's init: run earlier, this table would itself be replaced by the
    // base's.
    setListeners({{MSG_CLOSE_WINDOWS, norva::MsgHandler::method(self, &wMsgBoxConvert::onCloseWindows)}});
    startProcMsg();
}

void wMsgBoxConvert::buildUI(const Args& args)
{
    wMsgBoxBase::buildUI();
    // A missing record falls back to the diamond offer silently, one of the wrong kind with the
    // warning below.
    const Value info = args.buyInfo && args.buyInfo->isTable() ? *args.buyInfo : BUY_DIAMOND_INFO();
    if (args.buyInfo && !args.buyInfo->isTable())
        norva::Log::w("wMsgBoxConvert: a buy info that is no record, the diamond offer shown:",
                      norva::toText(*args.buyInfo));
    buyInfo = info.asTable();
    if (!buyInfo) {
        // No record and no standard offer (store row 1 missing): nothing modal is left behind.
        norva::Log::e("wMsgBoxConvert: no buy info and no diamond offer; the box is not shown");
        dispose();
        return;
    }
    storyId = buyInfo->get("storyId");

    const auto [pw, ph] = panelCenter->getSize();
    // The close button below is far taller than its cell: its y is 2 + floor(-55 * 0.5) = -26, so
    // it sticks out over the panel's top edge.
    const double innerW = pw - 2 * PADDING;
    // The top cell, 1 high: the close button stands at its right, centred on it.
    buttonClose = addButton(*panelCenter, "ButtonClose2", "", PADDING + innerW - CLOSE_SIZE,
                            PADDING + std::floor((1 - CLOSE_SIZE) * 0.5), CLOSE_SIZE, CLOSE_SIZE);
    buttonClose->setEventListener(
        norva::Component::EVENT_CLICK,
        onWindowClick([](wFrame& w, norva::Event& e) { static_cast<wMsgBoxConvert&>(w).onCloseClick(e); }));
    // The centre cell between it and the buy row.
    const double cellY = PADDING + 1, cellH = ph - 2 * PADDING - 1 - BUTTON_ROW_H;
    // The strip is centred in what the close cell and buy row leave: with ph = 195, cellH is 100
    // and the strip's y is 3 + 24 = 27.
    auto strip = addPanel(*panelCenter, "PanelCombinedText", PADDING + std::floor((innerW - STRIP_W) * 0.5),
                          cellY + std::floor((cellH - STRIP_H) * 0.5), STRIP_W, STRIP_H);
    // The holders are higher than the strip, so this is floor(-54 * 0.5) = -27 and they overhang
    // it by 27 above and below.
    const double holderY = std::floor((STRIP_H - HOLDER) * 0.5);
    auto got = addPanel(*strip, "PanelConvertLight2", 0, holderY, HOLDER, HOLDER);
    labelConvert = addCurrency(*got, buyInfo->get("convertType"), buyInfo->get("convertCount"));
    (void)addSkinSprite(*strip, "ico_leftArrow.png", "center", {0, 0, ARROW_W, ARROW_H});
    auto paid = addPanel(*strip, "PanelEmpty", STRIP_W - HOLDER, holderY, HOLDER, HOLDER);
    labelBase = addCurrency(*paid, buyInfo->get("baseType"), buyInfo->get("baseCount"));

    buttonBuy = addButton(*panelCenter, "Button5", gSkinPath + "t_buy.png", std::floor((pw - BUTTON_W) * 0.5),
                          ph - PADDING - BUTTON_ROW_H + std::floor((BUTTON_ROW_H - BUTTON_H) * 0.5), BUTTON_W,
                          BUTTON_H);
    buttonBuy->setEventListener(norva::Component::EVENT_CLICK, onWindowClick([](wFrame& w, norva::Event& e) {
                                    static_cast<wMsgBoxConvert&>(w).onClickConvert(e);
                                }));
    openningWindow();
}

std::shared_ptr<norva::TextLabel> wMsgBoxConvert::addCurrency(norva::Panel& holder, const Value& type,
                                                              const Value& count)
{
    // A type that is not a number is looked up as -1. Without a picture the amount is still shown,
    // so the offer stays readable.
    const auto picture = currencyPicture(componentKit::numberOf(type).value_or(-1));
    if (picture)
        (void)addSkinSprite(holder, picture->picture, "center", {0, -10, picture->w, picture->h});
    else
        norva::Log::w("wMsgBoxConvert: no picture for the buy type", norva::toText(type));
    return addLabel(holder, amountText(count), 18, 0, HOLDER - 34, HOLDER, 30, "center", "center");
}

void wMsgBoxConvert::onClickConvert(norva::Event&)
{
    componentKit::playClickSound();
    const double baseType = componentKit::numberOf(buyInfo->get("baseType")).value_or(-1);
    // Diamonds are the one currency checked here; an offer priced in another is sent without
    // looking at the balance.
    if (baseType == buy_TYPE_DIAMOND) {
        auto base = gfGetBaseInfo();
        // Without base info the balance counts as 0. With 60 diamonds and a price of 100 the
        // diamond offer opens; exactly 100 goes through, since the test is a strict less-than.
        const double diamonds = base ? componentKit::numberOf(base->get("diamond")).value_or(0) : 0;
        if (diamonds < componentKit::numberOf(buyInfo->get("baseCount")).value_or(0)) {
            if (auto ui = gMgrUI())
                (void)ui->showMsgBoxConvert(BUY_DIAMOND_INFO());
            // Returning before closeView keeps this offer open, so the player can try again after
            // getting diamonds.
            return;
        }
    }
    // Without a numeric storyId no request goes out, yet the box still closes below.
    if (auto id = componentKit::numberOf(storyId))
        reqMsgFunc_buyItem(*id);
    else
        norva::Log::e("wMsgBoxConvert: an offer without a store row; nothing is bought");
    closeView();
}

void wMsgBoxConvert::onCloseClick(norva::Event&)
{
    componentKit::playClickSound();
    closeView();
}

Value wMsgBoxConvert::onCloseWindows(norva::Args)
{
    // A message that reaches a box already closing is absorbed by the guard in closeView.
    closeView();
    return Value();
}

void wMsgBoxConvert::dispose()
{
    if (isDisposed())
        return;
    buyInfo.reset();
    buttonClose.reset();
    buttonBuy.reset();
    labelConvert.reset();
    labelBase.reset();
    wMsgBoxBase::dispose();
}

} // namespace velkin

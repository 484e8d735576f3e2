/*
 * Fills the tab frame of wTab with two windows' pages and adds what is their own. Each lists its
 * pages in initInternal, before buildUI has wTab open one by a number that counts from 1. The mall
 * can also be turned to its first tab by a bus message, while the welfare window may append a
 * button that is not a page.
 */
#include "games/ui/window/wMall.h"

#include "games/globals/GameMessages.h"
#include "games/globals/GlobalVars.h"
#include "games/sdk/SdkBridge.h"
#include "games/ui/page/pMall.h"
#include "games/ui/page/pWelfare.h"
#include "games/ui/window/WindowParts.h"
#include "norvaExt/norvaExtenders.h"

#include <cmath>

namespace velkin {

using norva::Table;
using norva::Value;

void wMall::initInternal()
{
    wTab::initInternal();
    m_UID = "UI_MALL";
    pages = {{"common", "t_mall_common.png", pageClassOf<pMallCommon>()},
             {"tower", "t_mall_tower.png", pageClassOf<pMallTower>()},
             {"pack", "t_mall_pack.png", pageClassOf<pMallPack>()},
             {"lottery", "t_mall_lottery.png", pageClassOf<pMallLottery>()}};
}

void wMall::init(const norva::Params& params)
{
    wTab::init(params);
    auto self = std::static_pointer_cast<wMall>(selfWindow());
    // Registered once per window; the handler checks for disposal itself, as the message may come
    // from outside the window at any time.
    setListeners({{MSG_BUY_DIAMOND, norva::MsgHandler::method(self, &wMall::buyDiamond)}});
}

void wMall::buildUI(const Args& args)
{
    wTab::buildUI(args.page.isNil() ? 1.0 : args.page.asNumber(1));
}

Value wMall::buyDiamond(norva::Args)
{
    if (!isDisposed())
        selectPage(1);
    return Value();
}

void wWelfare::initInternal()
{
    wTab::initInternal();
    pages = {{"signin", "t_welfare_signin.png", pageClassOf<pSignIn>()},
             {"cdkey", "t_get_reward.png", pageClassOf<pCDKey>()}};
}

void wWelfare::buildUI(const Args&)
{
    wTab::buildUI(1.0);
    // Without the platform the method ends here and buttonOfferWall stays null.
    if (!gHaveSdk || !componentTab)
        return;
    buttonOfferWall = norva::ButtonEx::create(
        Table::record({{"themeName", Value("RadioTab")}, {"contentTexture", Value(OFFER_WALL_PICTURE)}}));
    componentTab->addChild(buttonOfferWall);
    buttonOfferWall->setName("buttonOfferWall");
    // One slot past the last tab: with two pages the x is 2 * TAB_W, so a page added to the list
    // moves this button along.
    windowParts::place(*buttonOfferWall, double(pages.size()) * TAB_W, std::floor((TAB_ROW_H - TAB_H) * 0.5), TAB_W,
                       TAB_H);
    // The window owns the button and the button owns this callback, so a strong pointer here would
    // keep the window alive through a cycle.
    std::weak_ptr<wWelfare> weak = std::static_pointer_cast<wWelfare>(selfWindow());
    buttonOfferWall->setEventListener(norva::Component::EVENT_CLICK, norva::EventCallback([weak](norva::Event&) {
                                          if (auto self = weak.lock(); self && !self->isDisposed())
                                              self->onDuomengClick();
                                      }));
}

void wWelfare::onDuomengClick()
{
    gfSdkReq_OpenOfferWall();
}

void wWelfare::dispose()
{
    if (isDisposed())
        return;
    buttonOfferWall.reset();
    wTab::dispose();
}

} // namespace velkin

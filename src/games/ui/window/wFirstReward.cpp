/*
 * Shows the reward's items and carries a claim from the click on Get to the server's answer.
 * firstRewardState reads the state afresh from the user's custom data, and m_claim decides from it
 * whether Get is on, which grants to request and whether the answer has come. init registers the
 * message handlers and wFrame::buildUI joins the bus, so updates reach onUpdateBaseInfo only after
 * the build. A completed claim and the close message both end in closeView.
 */
#include "games/ui/window/wFirstReward.h"

#include "games/data/RewardConfig.h"
#include "games/globals/GameConst.h"
#include "games/globals/GameMessages.h"
#include "games/globals/GlobalVars.h"
#include "games/globals/UserData.h"
#include "games/protocol/GameProtocol.h"
#include "games/system/netmsg/MessageFuncs.h"
#include "games/ui/component/ComponentKit.h"
#include "games/ui/component/cWinBonus.h"
#include "games/ui/page/pBase.h"
#include "games/ui/window/WindowParts.h"
#include "norva/util/Executors.h"
#include "norva/util/MsgManager.h"
#include "norvaExt/norvaExtenders.h"

#include <cmath>

namespace velkin {

using namespace windowParts;
using norva::Table;
using norva::Value;

namespace {

// Gives 0 when the custom data is absent or the field holds no number, so a caller cannot tell
// those cases from a stored 0.
double firstRewardState()
{
    const auto custom = gfGetDataCustom();
    return custom ? componentKit::numberOf(custom->get(FIELD_FIRST_REWARD_STATE)).value_or(0) : 0;
}

} // namespace

void wFirstReward::initInternal()
{
    wFrame::initInternal();
    panelBgThemeName = "PanelFrame2";
    bottomHeight = 80;
}

void wFirstReward::init(const norva::Params& params)
{
    wFrame::init(params);
    auto self = std::static_pointer_cast<wFirstReward>(selfWindow());
    setListeners({{MSG_UPDATE_BASE_INFO, norva::MsgHandler::method(self, &wFirstReward::onUpdateBaseInfo)},
                  {MSG_DISPOSE_BATTLE, norva::MsgHandler::method(self, &wFirstReward::onDisposeBattle)}});
}

void wFirstReward::buildUI(const Args&)
{
    wFrame::buildUI();
    const auto [tw, th] = componentTop->getSize();
    (void)addSkinSprite(*componentTop, "pnl_bg_top.png", "top", {0, 0, tw, 38});
    // Reaching above the panel.
    (void)addPicture(*componentTop, "games/r/new/title_reward.png", std::floor((tw - 360) * 0.5), -50, 360, 80);
    buttonClose = addButton(*componentTop, "ButtonClose2", "", tw - 50, -10, 64, 64);
    buttonClose->setName("buttonClose");
    buttonClose->setEventListener(norva::Component::EVENT_CLICK, onWindowClick([](wFrame&, norva::Event&) {
                                      // The click only posts the message; this window closes when
                                      // the message reaches onDisposeBattle.
                                      norva::MsgManager::get().postMsg(MSG_DISPOSE_BATTLE);
                                  }));

    const auto [cw, ch] = componentCenter->getSize();
    auto inner = addPanel(*componentCenter, "PanelInner1", 0, 0, cw, ch);
    inner->setName("panelInner");
    (void)addSkinSprite(*inner, "frm_win_text.png", "leftTop", {std::floor((cw - 560) * 0.5), 10, 560, 80});
    (void)addLabel(*inner, windowText("wFirstReward", TEXT_INFO), 22, std::floor((cw - 520) * 0.5), 10, 520, 80,
                   "center");
    const auto& lines = RewardConfig().firstReward;
    const double n = double(lines.size());
    const double gap = 20;
    // Centres the row: n cells and n - 1 gaps are taken from the width and half of the rest goes
    // to the left. Four cells, for example, take 4 * W + 60.
    double x = std::floor((cw - n * cWinBonus::W - (n - 1) * gap) * 0.5);
    for (const auto& line : lines) {
        auto cell = cWinBonus::create();
        inner->addChild(cell);
        cell->setSize(cWinBonus::W, cWinBonus::H);
        cell->setPos(x, 100);
        cell->setData(Table::record({{"type", Value(line.type)},
                                     {"iconId", Value(double(line.iconId))},
                                     {"count", Value(double(line.count))}}));
        bonusItems.push_back(cell);
        x += cWinBonus::W + gap;
    }

    const auto [bw, bh] = componentBottom->getSize();
    buttonGet = addButton(*componentBottom, "Button", "games/r/new/t_get.png", std::floor((bw - BUTTON_W) * 0.5),
                          std::floor((bh - BUTTON_H) * 0.5), BUTTON_W, BUTTON_H);
    buttonGet->setName("buttonGet");
    buttonGet->setEventListener(norva::Component::EVENT_CLICK, onWindowClick([](wFrame& w, norva::Event&) {
                                    static_cast<wFirstReward&>(w).onConfirmClick();
                                }));
    // Over the panel's bottom left corner.
    auto decoration = componentKit::skinSprite("img_win.png", 200, 60);
    panelBg->addChild(decoration);
    // The panel keeps the frame's default height of 426, so the picture's top lies at 426 - 60 -
    // 10 = 356, leaving 10 below it.
    decoration->setPos(10, panelBg->getSize().second - 60 - 10);
    refreshGet();
    setWindowOpenningAnimation();
}

void wFirstReward::refreshGet()
{
    if (buttonGet)
        buttonGet->setEnabled(m_claim.getEnabled(firstRewardState()));
}

void wFirstReward::onConfirmClick()
{
    const std::vector<int> ids = m_claim.claim(firstRewardState());
    // No ids means that no claim was taken, so nothing is sent and no wait begins.
    if (ids.empty())
        return;
    // Refreshed before the requests go out, so the button already reflects the running claim while
    // they are under way.
    refreshGet();
    for (int id : ids)
        reqMsgFunc_rmbBuyItem(double(id));
    std::weak_ptr<wFirstReward> weak = std::static_pointer_cast<wFirstReward>(selfWindow());
    // Polls until the callback returns true. It ends quietly when the window is gone or an answer
    // has already ended the wait; when tick() reports the wait as over, Get is refreshed so the
    // player can try again. The weak pointer keeps the loop from holding a closed window alive.
    norva::Executors::callLoop([weak] {
        auto self = weak.lock();
        if (!self || self->isDisposed() || !self->m_claim.waiting())
            return true;
        if (self->m_claim.tick()) {
            norva::Log::w("wFirstReward: the grants did not all come back; Get is on again");
            self->refreshGet();
            return true;
        }
        return false;
    });
}

Value wFirstReward::onUpdateBaseInfo(norva::Args)
{
    if (isDisposed() || isClosing())
        return Value();
    // Only an update that settles a running claim confirms and closes; any other update just works
    // out again whether Get is on.
    if (m_claim.waiting() && m_claim.stateArrived(firstRewardState())) {
        norva::MsgManager::get().postMsg(MSG_FIRST_REWARD_CONFIRM);
        closeView();
        return Value();
    }
    refreshGet();
    return Value();
}

Value wFirstReward::onDisposeBattle(norva::Args)
{
    if (!isDisposed() && !isClosing())
        closeView();
    return Value();
}

void wFirstReward::closeView()
{
    if (isDisposed() || isClosing())
        return;
    // Marked before the base trigger and the animation, so a message or click that arrives
    // meanwhile finds isClosing() true and cannot start a second close.
    setClosing();
    wFrame::closeView();
    setWindowClosingUpAnim();
}

void wFirstReward::dispose()
{
    if (isDisposed())
        return;
    buttonGet.reset();
    buttonClose.reset();
    bonusItems.clear();
    wFrame::dispose();
}

} // namespace velkin

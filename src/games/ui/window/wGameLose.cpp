/*
 * Builds the defeat window and turns its taps into requests: leaving and retrying are posted to
 * the scene, a revive goes out as a net request, and the other two tips open menu windows. No tap
 * closes the window directly. It closes when the bus says that the battle continues or is
 * disposed, and both handlers end in the same closing routine. A retry first passes a power check
 * and a bag space check.
 */
#include "games/ui/window/wGameLose.h"

#include "games/_SceneBase.h"
#include "games/globals/GameConst.h"
#include "games/globals/GlobalVars.h"
#include "games/globals/GameMessages.h"
#include "games/globals/GlobalVars.h"
#include "games/globals/UserData.h"
#include "games/globals/_GVar.h"
#include "games/manager/mgrTower.h"
#include "games/system/netmsg/MessageFuncs.h"
#include "games/ui/component/ComponentKit.h"
#include "games/ui/window/WindowParts.h"
#include "norva/util/Executors.h"
#include "norvaExt/norvaExtenders.h"

#include <cmath>

namespace velkin {

using namespace windowParts;
using norva::Value;

namespace {

// The key is both the card's child name and what onClickTip receives, so one word ties a picture
// to its action.
struct TipCard {
    const char* icon;
    const char* caption;
    const char* key;
};
// Order matters: relive() disables tips[0], so the card with the key "close", which onClickTip
// takes as the revive, must stay first.
constexpr TipCard TIP_CARDS[3] = {
    {"ico_tip1.png", "t_tip1.png", "close"},
    {"ico_tip2.png", "t_tip2.png", "upgrade"},
    {"ico_tip3.png", "t_tip3.png", "mall"},
};

// Reads 0 when the base info or the number is missing, so a price check then runs as if the player
// owned nothing.
double baseNumber(const char* key)
{
    const auto info = gfGetBaseInfo();
    return info ? componentKit::numberOf(info->get(key)).value_or(0) : 0;
}

} // namespace

void wGameLose::initInternal()
{
    wFrame::initInternal();
    m_UID = "UI_GAME_LOSE";
    panelBgThemeName = "PanelFrame3";
    windowW = 688;
    windowH = 414;
    bottomHeight = BUTTON_H + 10;
}

void wGameLose::init(const norva::Params& params)
{
    wFrame::init(params);
    auto self = std::static_pointer_cast<wGameLose>(selfWindow());
    using norva::MsgHandler;
    setListeners({{MSG_DISPOSE_BATTLE, MsgHandler::method(self, &wGameLose::onDisposeBattle)},
                  {MSG_CONTINUE_GAME, MsgHandler::method(self, &wGameLose::onContinueGame)},
                  {MSG_CONFRIM_AGAIN, MsgHandler::method(self, &wGameLose::onConfrimAgain)}});
}

norva::EventCallback wGameLose::tapped(std::function<void(wGameLose&)> fn)
{
    // The callback holds the window weakly: the window owns its buttons, and a strong pointer here
    // would keep both alive in a cycle.
    std::weak_ptr<wGameLose> weak = std::static_pointer_cast<wGameLose>(selfWindow());
    return norva::EventCallback([weak, fn = std::move(fn)](norva::Event&) {
        auto self = weak.lock();
        if (!self || self->isDisposed())
            return;
        componentKit::playClickSound();
        if (!self->isCloseing)
            fn(*self);
    });
}

void wGameLose::buildUI(const Args&)
{
    wFrame::buildUI();
    const auto [topW, topH] = componentTop->getSize();
    addSkinSprite(*componentTop, "pnl_bg_top.png", "top", {0, -14, topW, 50})->setName("spriteTop");
    addSkinSprite(*componentTop, "title_lose.png", "top", {0, -34, 290, 80})->setName("spriteTitle");
    addSkinSprite(*componentTop, "t_losetip.png", "bottom", {0, 4, 420, 30})->setName("spriteLoseTip");
    buttonClose = addButton(*componentTop, "ButtonClose2", "", topW - 64 + 12, -24, 64, 64);
    buttonClose->setName("buttonClose");
    buttonClose->setOnClick(tapped([](wGameLose& w) { w.onClickConfirm(); }));

    const auto [cw, ch] = componentCenter->getSize();
    auto inner = addPanel(*componentCenter, "PanelInner2", 0, 0, cw, ch);
    inner->setName("panelInner");
    const double rowW = 3 * cTip::W + 2 * TIP_GAP;
    double x = std::floor((cw - rowW) / 2);
    for (std::size_t i = 0; i < tips.size(); ++i) {
        auto tip = cTip::create();
        inner->addChild(tip);
        tip->setName(TIP_CARDS[i].key);
        place(*tip, x, std::floor((ch - cTip::H) / 2), cTip::W, cTip::H);
        tip->setSpriteIcon(TIP_CARDS[i].icon);
        tip->setSpriteText(TIP_CARDS[i].caption);
        const std::string key = TIP_CARDS[i].key;
        tip->setOnClick(tapped([key](wGameLose& w) { w.onClickTip(key); }));
        tips[i] = tip;
        x += cTip::W + TIP_GAP;
    }

    const auto [bw, bh] = componentBottom->getSize();
    buttonAgain = addButton(*componentBottom, "Button", gSkinPath + "t_again.png", std::floor((bw - BUTTON_W) / 2),
                            std::floor((bh - BUTTON_H) / 2), BUTTON_W, BUTTON_H);
    buttonAgain->setName("buttonAgain");
    buttonAgain->setOnClick(tapped([](wGameLose& w) { w.onClickAgain(); }));

    addSkinSprite(*panelBg, "img_lose.png", "leftTop", {-40, -36, 200, 60})->setName("spriteLose");
    setWindowOpenningAnimation();
}

void wGameLose::onClickConfirm()
{
    if (auto scene = std::dynamic_pointer_cast<SceneBase_>(getScene()))
        (void)scene->postMsg(SceneMessage{MSG_BACK_LEVEL, Value(), norva::Table::make()});
}

void wGameLose::onClickTip(const std::string& key)
{
    if (key == "close") {
        relive();
        return;
    }
    if (auto& ui = gMgrUI())
        (void)ui->showMenuWindow(key, Value(2));
}

// Compares the diamonds with the price before asking: at a price of 20, 19 diamonds open the
// purchase box and 20 send the request. The window stays open until MSG_CONTINUE_GAME arrives.
void wGameLose::relive()
{
    const double price = constNumber("DIAMOND_RELIVE", 20);
    if (baseNumber("diamond") < price) {
        if (auto& ui = gMgrUI())
            (void)ui->showMsgBoxConvert(BUY_DIAMOND_INFO());
        return;
    }
    reqMsgFunc_relive();
    const auto& card = tips[0];
    if (!card)
        return;
    // Keeps a quick second tap from sending another request; the card comes back after
    // RELIVE_DELAY, half a second, whether or not an answer has arrived.
    card->setEnabled(false);
    // Weak, because the window may drop the card before the timer fires.
    std::weak_ptr<cTip> weak = card;
    norva::Executors::callLaterTime(RELIVE_DELAY, [weak] {
        if (auto c = weak.lock(); c && !c->isDisposed())
            c->setEnabled(true);
    });
}

void wGameLose::onClickAgain()
{
    if (!buttonAgain || !buttonAgain->isEnabled())
        return;
    const norva::TablePtr mission = gCurGameData().mission.asTable();
    const auto power = mission ? componentKit::numberOf(mission->get("power")) : std::nullopt;
    if (!power)
        norva::Log::w("wGameLose: the mission row has no power; the server checks it at the start");
    // A cost of 6 with 5 power stops here with the message box; exactly 6 passes. With no cost
    // known, the retry goes on.
    if (power && baseNumber("powerCur") < *power) {
        if (auto& ui = gMgrUI())
            (void)ui->showNotEnoughMsgBox(constValue("ITEM_TYPE_POWER"));
        return;
    }
    const double owned = gMgrTower() ? static_cast<double>(gMgrTower()->towerList.size()) : 0;
    // Asks when bag room is below the limit: with a limit of 3, 30 places and 28 towers leave 2,
    // so the box opens, while 27 towers leave 3 and pass. The answer comes back as
    // MSG_CONFRIM_AGAIN.
    if (!HAS_TIP_PACKAGE_FULL && baseNumber("bagMax") - owned < constNumber("check_PACKAGE_TIP", 3)) {
        if (auto& ui = gMgrUI())
            (void)ui->showConfirmMsgBox(Value(MSG_CONFRIM_AGAIN), Value(windowText("wGameLose", 111)), Value());
        return;
    }
    again();
}

void wGameLose::again()
{
    if (buttonAgain)
        buttonAgain->setEnabled(false);
    if (auto scene = std::dynamic_pointer_cast<SceneBase_>(getScene()))
        (void)scene->postMsg(SceneMessage{MSG_AGAIN_MISSION, Value(), norva::Table::make()});
}

Value wGameLose::onConfrimAgain(norva::Args)
{
    // The answer comes later than the question, so by then the window may be closing or the retry
    // already posted.
    if (isDisposed() || isCloseing || !buttonAgain || !buttonAgain->isEnabled())
        return Value();
    HAS_TIP_PACKAGE_FULL = true;
    again();
    return Value();
}

void wGameLose::startClosing()
{
    if (isDisposed() || isCloseing)
        return;
    // Set before the calls below, so a second closing message returns early and tapped() stops
    // running actions.
    isCloseing = true;
    setClosing();
    stopProcMsg();
    closeView();
    setWindowClosingUpAnim();
}

Value wGameLose::onContinueGame(norva::Args)
{
    startClosing();
    return Value();
}

Value wGameLose::onDisposeBattle(norva::Args)
{
    startClosing();
    return Value();
}

void wGameLose::dispose()
{
    if (isDisposed())
        return;
    tips = {};
    buttonClose.reset();
    buttonAgain.reset();
    wFrame::dispose();
}

} // namespace velkin

/*
 * Shows how many waves were reached and runs the sharing of a screen picture. onClickShare starts
 * m_capture, whose result comes back to shared(), which either restores the button or shares and
 * then leaves. isInCamera blocks both buttons between those two points. Leaving is a request to
 * the scene; the window itself goes away when the battle's dispose message reaches
 * onDisposeBattle.
 */
#include "games/ui/window/wGameFireModeOver.h"

#include "games/_SceneBase.h"
#include "games/globals/GameConst.h"
#include "games/globals/GlobalVars.h"
#include "games/globals/GameMessages.h"
#include "games/sdk/SdkBridge.h"
#include "games/ui/component/ComponentKit.h"
#include "games/ui/window/WindowParts.h"
#include "norvaExt/norvaExtenders.h"
#include "util/Utils.h"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace velkin {

using namespace windowParts;
using norva::Value;

namespace {
constexpr const char* PANEL_PICTURE = "games/r/new/pnl_share.png";
constexpr const char* SHARE_PICTURE = "games/r/new/t_share.png";
constexpr double PANEL_W = 600, PANEL_H = 420;
} // namespace

std::string wGameFireModeOver::shareFileName(std::int64_t unixSeconds)
{
    std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    localtime_r(&t, &local);
    // The finished name has 37 characters for a four-digit year, so it fits with its terminator; a
    // longer pattern must still stay below 64.
    char name[64];
    std::strftime(name, sizeof name, "/velkin-share-%Y-%m-%d-%H-%M-%S.png", &local);
    return name;
}

std::string wGameFireModeOver::shareText(double waves)
{
    const auto& texts = FireModeData.shareTexts;
    // The draw counts from 1 and the index from 0: a draw of 3 picks texts[2]. The std::min below
    // keeps a draw past the end on the last text.
    const auto i = static_cast<std::size_t>(gfGetRandom(1, static_cast<long long>(texts.size())) - 1);
    std::string text = texts[std::min(i, texts.size() - 1)];
    char number[32];
    std::snprintf(number, sizeof number, "%.0f", waves);
    // The number is put in by plain replacement, not by using the text as a format, so other
    // percent signs stay as they are. With 12 waves the first "%s" becomes "12"; a text without
    // the mark is returned unchanged.
    if (const auto at = text.find("%s"); at != std::string::npos)
        text.replace(at, 2, number);
    return text;
}

void wGameFireModeOver::initInternal()
{
    wFrame::initInternal();
    m_UID = "UI_GAME_FIRE_MODE_OVER";
    panelBgThemeName = "PanelEmpty";
    // With the full view size and no padding, panelBg starts at the view's corner, so positions
    // inside it are view positions. buildUI relies on this when it centres the picture.
    windowW = VIEW_W;
    windowH = VIEW_H;
    panelBgPadding = {0, 0, 0, 0};
    topHeight = 0;
    bottomHeight = 0;
}

void wGameFireModeOver::init(const norva::Params& params)
{
    wFrame::init(params);
    auto self = std::static_pointer_cast<wGameFireModeOver>(selfWindow());
    setListeners({{MSG_DISPOSE_BATTLE, norva::MsgHandler::method(self, &wGameFireModeOver::onDisposeBattle)}});
}

void wGameFireModeOver::buildUI(const Args& args)
{
    wFrame::buildUI();
    const auto waves = componentKit::numberOf(args.waves);
    if (!waves)
        norva::Log::w("wGameFireModeOver: no waves reached given; 0 shown:", norva::toText(args.waves));
    bo = waves.value_or(0);
    // Corner of the centred 600 by 420 picture; the label and the close button are placed from it,
    // and Share takes its height from it.
    const double px = std::floor((VIEW_W - PANEL_W) / 2), py = std::floor((VIEW_H - PANEL_H) / 2);
    auto panelShare = norva::Sprite::create(PANEL_PICTURE);
    panelBg->addChild(panelShare);
    panelShare->setName("spriteShare");
    place(*panelShare, px, py, PANEL_W, PANEL_H);

    labelBo = componentKit::makeDigitLabel(NUM5_PNG, NUM5_CODES);
    panelBg->addChild(labelBo);
    labelBo->setName("labelBo");
    labelBo->setAlign("center", "center");
    // A box 100 high around the picture's middle: it runs from 160 to 260 of the 420.
    place(*labelBo, px, py + PANEL_H / 2 - 50, PANEL_W, 100);
    char number[32];
    std::snprintf(number, sizeof number, "%.0f", bo);
    labelBo->setText(Value(std::string(number)));

    addSkinSprite(*panelBg, "btn_bg_close.png", "leftTop", {px + PANEL_W - 60, py - 8, 76, 76})->setName("spriteCloseBg");
    // The 64 button sits 6 in from each edge of its 76 backing, so moving one means moving the
    // other by the same amount.
    buttonClose = addButton(*panelBg, "ButtonClose", "", px + PANEL_W - 54, py - 2, 64, 64);
    buttonClose->setName("buttonClose");
    buttonClose->setOnClick(onWindowClick([](wFrame& w, norva::Event&) {
        static_cast<wGameFireModeOver&>(w).onClickButtonClose();
    }));
    btnShare = addButton(*panelBg, "Button", SHARE_PICTURE, std::floor((VIEW_W - BUTTON_W) / 2),
                         py + PANEL_H - BUTTON_H - 24, BUTTON_W, BUTTON_H);
    btnShare->setName("btnShare");
    btnShare->setOnClick(onWindowClick([](wFrame& w, norva::Event&) { static_cast<wGameFireModeOver&>(w).onClickShare(); }));
    setWindowOpenningAnimation();
}

void wGameFireModeOver::onClickButtonClose()
{
    componentKit::playClickSound();
    // While a picture is being taken the click still sounds but does not leave, so the window
    // stays for the capture to finish.
    if (isInCamera)
        return;
    if (auto scene = std::dynamic_pointer_cast<SceneBase_>(getScene()))
        (void)scene->postMsg(SceneMessage{MSG_BACK_LEVEL, Value(), norva::Table::make()});
}

void wGameFireModeOver::onClickShare()
{
    if (isInCamera || m_capture.busy())
        return;
    std::weak_ptr<wGameFireModeOver> weak = std::static_pointer_cast<wGameFireModeOver>(selfWindow());
    // The first callback receives the result, the second brings the Share button back into view.
    // Both hold the window weakly, since it may be disposed before the capture ends.
    const bool started = m_capture.start(
        [weak](bool ok, const std::string& path) {
            if (auto self = weak.lock(); self && !self->isDisposed())
                self->shared(ok, path);
        },
        [weak] {
            if (auto self = weak.lock(); self && !self->isDisposed() && self->btnShare)
                self->btnShare->show();
        });
    // When the capture does not start, the button stays visible and the flag stays down, so the
    // player can simply tap again.
    if (!started)
        return;
    if (btnShare)
        btnShare->hide();
    // Set only after start() has returned, so this relies on the result callback coming later; a
    // result delivered inside start() would have its reset overwritten here.
    isInCamera = true;
}

void wGameFireModeOver::shared(bool ok, const std::string& path)
{
    // Must come before the call to onClickButtonClose below, which returns early while the flag is
    // set.
    isInCamera = false;
    if (!ok) {
        // The reason is logged by the capture; the window stays usable.
        if (btnShare)
            btnShare->show();
        return;
    }
    gfSdkReq_Share(SHARE_CAPTION, shareText(bo), path);
    onClickButtonClose();
}

Value wGameFireModeOver::onDisposeBattle(norva::Args)
{
    closeUpOnce();
    return Value();
}

void wGameFireModeOver::dispose()
{
    if (isDisposed())
        return;
    labelBo.reset();
    buttonClose.reset();
    btnShare.reset();
    wFrame::dispose();
}

} // namespace velkin

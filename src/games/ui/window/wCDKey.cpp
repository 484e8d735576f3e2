/*
 * Shows a code in a small frame window and lets the player keep a picture of it. buildUI lays out
 * the lines and wires the button to onGetClick, which starts the capture; its result arrives later
 * in captured, which either restores the button or records the path and closes the window. The
 * capture holds only a weak reference, so the window may go away while it runs.
 */
#include "games/ui/window/wCDKey.h"

#include "games/globals/GameConst.h"
#include "games/globals/GlobalVars.h"
#include "games/manager/mgrUI.h"
#include "games/ui/page/WelfareRules.h"
#include "games/ui/page/pBase.h"
#include "games/ui/window/WindowParts.h"
#include "norva/lang/string.h"
#include "norvaExt/norvaExtenders.h"

#include <cmath>

namespace velkin {

using namespace windowParts;
using norva::Value;

void wCDKey::initInternal()
{
    wFrame::initInternal();
    panelBgThemeName = "PanelEmpty";
    windowW = 430;
    windowH = 180;
    topHeight = 20;
    bottomHeight = 40;
}

void wCDKey::buildUI(const Args& args)
{
    wFrame::buildUI();
    // The picture behind the areas.
    for (const auto& area : {componentTop, componentCenter, componentBottom})
        panelBg->removeChild(area);
    // The areas have to be off the panel at this point: added after the picture, they lie in front
    // of it.
    addPicture(*panelBg, "games/r/new/pnl_time_reward.png", 0, 0, windowW, windowH)->setName("background");
    for (const auto& area : {componentTop, componentCenter, componentBottom})
        panelBg->addChild(area);

    // A code that is not text is still shown, in its text form; the mismatch is only logged.
    const std::string code = args.code.isString() ? args.code.asString() : norva::toText(args.code);
    if (!args.code.isString())
        norva::Log::w("wCDKey: the code is no text:", code);
    const std::string format = windowText("wCDKey", TEXT_CODE);
    // An empty format text falls back to the bare code, and a format that fails gives the code as
    // it came in.
    const std::string codeLine =
        norva::lstring::format(format.empty() ? "%s" : format, {Value(welfare::plainText(code))}).value_or(code);
    const auto [cw, ch] = componentCenter->getSize();
    // Three equal rows; rounding down leaves less than three units unused at the bottom.
    const double lineH = std::floor(ch / 3);
    const std::string lines[] = {windowText("wCDKey", TEXT_TOP), codeLine, windowText("wCDKey", TEXT_BOTTOM)};
    for (int i = 0; i < 3; ++i) {
        auto label = addLabel(*componentCenter, lines[i], 20, 0, i * lineH, cw, lineH, "center");
        label->setName("line" + std::to_string(i + 1));
    }

    const auto [bw, bh] = componentBottom->getSize();
    (void)addPicture(*componentBottom, "games/r/new/img_jijia.png", bw - 40, bh - 110, 140, 140);
    // Centred in the area. A 50 high button on a 40 high area gets y = -5, so it stands out by 5
    // above and below.
    buttonReceive = addButton(*componentBottom, "ButtonReceive", gSkinPath + "t_receive.png",
                              std::floor((bw - 140) * 0.5), std::floor((bh - 50) * 0.5), 140, 50);
    buttonReceive->setName("buttonReceive");
    buttonReceive->setEventListener(norva::Component::EVENT_CLICK,
                                    onWindowClick([](wFrame& w, norva::Event&) { static_cast<wCDKey&>(w).onGetClick(); }));
    openningWindow();
}

void wCDKey::onGetClick()
{
    std::weak_ptr<wCDKey> weak = std::static_pointer_cast<wCDKey>(selfWindow());
    const bool started = m_capture.start([weak](bool ok, const std::string& path) {
        if (auto self = weak.lock(); self && !self->isDisposed())
            self->captured(ok, path);
    });
    // Hidden only when the capture accepted the request; a refused start leaves the button as it
    // is.
    if (started && buttonReceive)
        buttonReceive->setVisible(false);
}

void wCDKey::captured(bool ok, const std::string& path)
{
    if (!ok) {
        if (buttonReceive)
            buttonReceive->setVisible(true);
        return;
    }
    m_saved = path;
    norva::Log::i("wCDKey: the picture is saved as", path);
    closingWindow();
    // The toast is shown through the UI manager, not this window, which is already closing;
    // without a manager it is left out.
    if (gMgrUI())
        (void)gMgrUI()->showToast(VIEW_W / 2, VIEW_H / 2, Value(windowText("wCDKey", TEXT_SAVED)), TOAST_SECONDS);
}

void wCDKey::dispose()
{
    if (isDisposed())
        return;
    buttonReceive.reset();
    wFrame::dispose();
}

} // namespace velkin

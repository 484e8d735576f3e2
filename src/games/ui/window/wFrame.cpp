/*
 * Builds the common skeleton of framed windows and guards their closing. buildUI turns the size,
 * padding and gap fields into a background, a centred frame and three areas, which subclasses then
 * fill. m_closing is the shared latch: closingWindow and closeUpOnce set it, subclasses set it
 * through setClosing, and handlers made by onWindowClick check it before they run.
 */
#include "games/ui/window/wFrame.h"

#include "games/globals/GlobalVars.h"
#include "games/ui/window/WindowParts.h"
#include "norva/core/Table.h"

#include <algorithm>
#include <cmath>

namespace velkin {

using namespace windowParts;

void wFrame::initInternal()
{
    wBase::initInternal();
    bgThemeName = "PanelEmpty";
    windowW = 688;
    windowH = 426;
    windowX = 0;
    windowY = 0;
    panelBgThemeName = "Panel";
    topHeight = 60;
    bottomHeight = 50;
    panelBgPadding = {20, 10, 20, 10};
    panelBgGap = {10, 10};
}

void wFrame::buildUI()
{
    wBase::buildUI();
    removeChildren();
    startProcMsg();

    componentFull = addComponent(*this, 0, 0, VIEW_W, VIEW_H);
    // Twice the view's width high, centred: it covers the view on any aspect and stops every touch
    // that reaches it.
    panel = addPanel(*componentFull, bgThemeName, 0, (VIEW_H - 2 * VIEW_W) / 2, VIEW_W, 2 * VIEW_W);

    panelBg = addPanel(*componentFull, panelBgThemeName, (VIEW_W - windowW) / 2 + windowX,
                       (VIEW_H - windowH) / 2 + windowY, windowW, windowH);
    panelBg->setName("panelBg");

    // The board's cells in horizontal mode: top and bottom span the padded width, the centre takes
    // what is left between them.
    const auto [padL, padT, padR, padB] = panelBgPadding;
    const double gapV = panelBgGap[1];
    const double innerW = std::max(0.0, windowW - padL - padR);
    componentTop = addComponent(*panelBg, padL, padT, innerW, topHeight);
    componentBottom = addComponent(*panelBg, padL, windowH - padB - bottomHeight, innerW, bottomHeight);
    // With the defaults the centre starts at 10 + 60 + 10 = 80 and is 426 - 10 - 50 - 10 - 80 =
    // 276 high. The height is held at 0 when the top and bottom areas leave no room.
    const double centerY = padT + topHeight + gapV;
    const double centerH = std::max(0.0, windowH - padB - bottomHeight - gapV - centerY);
    componentCenter = addComponent(*panelBg, padL, centerY, innerW, centerH);
}

std::shared_ptr<norva::Animation> wFrame::openningWindow(Done onComplete)
{
    return setWindowComponentOpenning(panelBg, std::move(onComplete));
}

std::shared_ptr<norva::Animation> wFrame::closingWindow()
{
    // A null result means that no new animation was started, either because a close is already
    // running or because there is no frame to shrink.
    if (m_closing)
        return nullptr;
    m_closing = true;
    if (!panelBg) {
        dispose();
        return nullptr;
    }
    return setWindowComponentClosing(panelBg);
}

norva::EventCallback wFrame::onWindowClick(std::function<void(wFrame&, norva::Event&)> fn)
{
    // The button belongs to the window and keeps this callback, so a shared pointer in it would
    // make the two hold each other alive.
    std::weak_ptr<wFrame> weak = std::static_pointer_cast<wFrame>(selfWindow());
    return norva::EventCallback([weak, fn = std::move(fn)](norva::Event& e) {
        auto self = weak.lock();
        if (!self || self->isDisposed() || self->m_closing)
            return;
        fn(*self, e);
    });
}

void wFrame::dispose()
{
    if (isDisposed())
        return;
    stopProcMsg();
    componentFull.reset();
    panel.reset();
    panelBg.reset();
    componentTop.reset();
    componentCenter.reset();
    componentBottom.reset();
    wBase::dispose();
}

void wFrame::closeUpOnce()
{
    if (isDisposed() || isClosing())
        return;
    setClosing();
    // Leaving the bus before the slide keeps further battle messages from reaching a window that
    // is on its way out.
    stopProcMsg();
    closeView();
    setWindowClosingUpAnim();
}

} // namespace velkin

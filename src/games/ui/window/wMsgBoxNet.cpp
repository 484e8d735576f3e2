/*
 * Prepares a network waiting box whose frame stays hidden until a message asks for it. buildUI
 * lays out a label and a running spinner in the upper cell and a second label at the bottom, then
 * hides panelBg. From there the bus is in control: showConnNet reveals the frame and
 * closeConnNetWindow disposes the box.
 */
#include "games/ui/window/wMsgBoxNet.h"

#include "games/globals/GameMessages.h"
#include "games/manager/mgrUI.h"
#include "games/ui/window/WindowParts.h"

namespace velkin {

using namespace windowParts;
using norva::Value;

namespace {

constexpr double PADDING = 20;
constexpr double CELL_H = 100;
constexpr double TITLE_W = 250;

} // namespace

void wMsgBoxNet::initInternal()
{
    wMsgBoxBase::initInternal();
    windowW = 422;
    windowH = 290;
}

void wMsgBoxNet::init(const norva::Params& params)
{
    wMsgBoxBase::init(params);
    auto self = std::static_pointer_cast<wMsgBoxNet>(selfWindow());
    // Added to the base's table rather than replacing it, so this box still answers the
    // celebration messages.
    addListeners(
        {{MSG_CLOSE_CONN_NET_WINDOW, norva::MsgHandler::method(self, &wMsgBoxNet::closeConnNetWindow)},
         {MSG_SHOW_CONN_NET, norva::MsgHandler::method(self, &wMsgBoxNet::showConnNet)}});
}

void wMsgBoxNet::buildUI(const Args&)
{
    wMsgBoxBase::buildUI();
    startProcMsg();
    const auto [pw, ph] = panelCenter->getSize();
    const double innerW = pw - 2 * PADDING;
    const double rowW = TITLE_W + SPIN;
    // Label and spinner are centred as one row of 250 + 66 = 316: with pw = 400, innerW is 360, x0
    // is 20 + 22 = 42 and the spinner starts at 292.
    const double x0 = PADDING + std::floor((innerW - rowW) * 0.5);
    labelTitle = addLabel(*panelCenter, windowText("wMsgBoxNet", 116), 24, x0, PADDING, TITLE_W, CELL_H);
    labelTitle->setName("labelTitle");
    spinner = norva::SpriteSheet::create(gSkinPath + SPINNER_SHEET);
    panelCenter->addChild(spinner);
    std::vector<norva::SpriteSheet::Frame> frames;
    for (int i = 0; i < SPIN_FRAMES; ++i)
        frames.push_back({SPIN * i, 0, SPIN, SPIN});
    spinner->setSheets(frames);
    spinner->setPos(x0 + TITLE_W, PADDING + std::floor((CELL_H - SPIN) * 0.5));
    std::vector<double> indexes;
    for (int i = 1; i <= SPIN_FRAMES; ++i)
        indexes.push_back(i);
    // The sequence runs 1 to 12 and ends on 1 again, thirteen entries in all.
    indexes.push_back(1);
    spinner->setSheetAnim("loading", indexes, SPIN_SECONDS);
    spinner->playAnim("loading");
    labelText = addLabel(*panelCenter, windowText("wMsgBoxNet", 117), 22, PADDING, ph - PADDING - CELL_H,
                         innerW, CELL_H, "left", "top");
    panelBg->setVisible(false);
}

Value wMsgBoxNet::showConnNet(norva::Args)
{
    if (panelBg)
        panelBg->setVisible(true);
    return Value();
}

Value wMsgBoxNet::closeConnNetWindow(norva::Args)
{
    // Calls dispose directly instead of closeView, so there is no fade; a repeated message meets
    // the guard in dispose.
    dispose();
    return Value();
}

void wMsgBoxNet::dispose()
{
    if (isDisposed())
        return;
    // The spinner is null when the box is disposed before buildUI has run.
    if (spinner)
        spinner->stopAnim();
    labelTitle.reset();
    labelText.reset();
    spinner.reset();
    wMsgBoxBase::dispose();
}

} // namespace velkin

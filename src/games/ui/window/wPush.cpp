/*
 * Fills the frame that wDialog builds with one centred line of text and a button at the foot of
 * panelCenter, then starts the opening once both are in place.
 */
#include "games/ui/window/wPush.h"

#include "games/ui/component/ComponentKit.h"
#include "games/ui/window/WindowParts.h"

#include <cmath>

namespace velkin {

using namespace windowParts;
using norva::Value;

void wPush::initInternal()
{
    wDialog::initInternal();
    _titlePng = "frm_empty.png";
    bottomHeight = 5;
}

void wPush::buildUI(const Args&)
{
    wDialog::buildUI();
    constexpr double pad = 5, lineH = 50, buttonW = 120, buttonH = 60;
    const auto [pw, ph] = panelCenter->getSize();
    labelText = addLabel(*panelCenter, PROMOTION_TEXT, 24, pad, pad, pw - 2 * pad, lineH, "center", "center");
    // The x is floored so the button sits on a whole unit: in a panel 401 wide, (401 - 120) / 2 =
    // 140.5 becomes 140.
    buttonDownload = addButton(*panelCenter, "Button", "", std::floor((pw - buttonW) / 2), ph - pad - buttonH, buttonW,
                               buttonH);
    buttonDownload->setText(Value(DOWNLOAD_TEXT));
    buttonDownload->setEventListener(norva::Component::EVENT_CLICK,
                                     onWindowClick([](wFrame&, norva::Event&) { componentKit::playClickSound(); }));
    openningWindow();
}

void wPush::dispose()
{
    if (isDisposed())
        return;
    labelText.reset();
    buttonDownload.reset();
    wDialog::dispose();
}

} // namespace velkin

/*
 * Lays the endless mode's introduction over the dialog frame and turns the first accepted tap on
 * Enter into the start of the battle. initInternal fixes the size before buildUI places anything,
 * and the button's handler leads to onClickEnter.
 */
#include "games/ui/window/wFireMode.h"

#include "games/ui/component/ComponentKit.h"
#include "games/ui/window/LevelStart.h"
#include "games/ui/window/LevelWindowParts.h"
#include "games/ui/window/WindowParts.h"
#include "norvaExt/norvaExtenders.h"

#include <cmath>

namespace velkin {

using namespace levelWindowParts;

void wFireMode::initInternal()
{
    wDialog::initInternal();
    windowW = 668;
    windowH = 410;
}

void wFireMode::buildUI(const Args& args)
{
    wDialog::buildUI();
    enabled = args.enabled;
    // The picture is 688 by 414 on a 668 by 410 panel, so it would cover the close button and its
    // backing. Those two, and further down the bottom area that holds Enter, are raised above it.
    spritePicture = addPictureOver(*panelBg, PICTURE, PICTURE_W, PICTURE_H);
    moveInFront(*panelBg, spriteButtonBg);
    moveInFront(*panelBg, buttonClose);
    const auto [bw, bh] = componentBottom->getSize();
    buttonEnter =
        windowParts::addButton(*componentBottom, "Button10", ENTER_PICTURE, std::floor((bw - ENTER_W) * 0.5),
                               std::floor((bh - ENTER_H) * 0.5), ENTER_W, ENTER_H);
    buttonEnter->setName("buttonEnter");
    componentBottom->moveToFront();
    buttonEnter->setEnabled(enabled);
    buttonEnter->setEventListener(norva::Component::EVENT_CLICK, onWindowClick([](wFrame& w, norva::Event&) {
                                      static_cast<wFireMode&>(w).onClickEnter();
                                  }));
    openningWindow();
}

void wFireMode::onClickEnter()
{
    if (!enabled || m_entered)
        return;
    // Set before the battle starts and not cleared here, so a further call on this window returns
    // at once.
    m_entered = true;
    startFireMode();
    componentKit::playClickSound();
}

void wFireMode::dispose()
{
    if (isDisposed())
        return;
    spritePicture.reset();
    buttonEnter.reset();
    wDialog::dispose();
}

} // namespace velkin

/*
 * Lays out two large buttons with a number under each and hands their taps to the window manager.
 * buildUI reads both numbers once, and maxLevelIndex serves twice: as the label under the level
 * button and, on a tap of the other, as the input that decides whether the endless mode is
 * enabled. Progress made later shows only after another build.
 */
#include "games/ui/window/wModeChoose.h"

#include "games/globals/GlobalVars.h"
#include "games/globals/UserData.h"
#include "games/manager/mgrUI.h"
#include "games/ui/component/ComponentKit.h"
#include "games/ui/window/LevelRules.h"
#include "games/ui/window/LevelWindowParts.h"
#include "games/ui/window/WindowParts.h"
#include "norvaExt/norvaExtenders.h"

#include <cmath>

namespace velkin {

using namespace levelWindowParts;
using norva::Value;

void wModeChoose::initInternal()
{
    wFull::initInternal();
    // Set after the base call, so that nothing done there can replace this window's id.
    m_UID = UID;
}

void wModeChoose::buildUI(const Args& args)
{
    wFull::buildUI();
    if (!args.levelConfig)
        norva::Log::e("wModeChoose: no level list; the level side shows 1");
    maxLevelIndex = levelRules::leadingOpenIndex(args.levelConfig);
    const auto custom = gfGetDataCustom();
    // Without the custom data the best wave shows as 0.
    maxLevel = custom ? custom->number("maxLevel", 0) : 0;

    spriteMode = addPictureOver(*panelBg, PICTURE, VIEW_W, VIEW_H);
    // The picture is as large as the view, so the close button and its backing are raised over it
    // again.
    moveInFront(*panelBg, spriteButtonBg);
    moveInFront(*panelBg, buttonClose);

    // The row is 2 * 389 + 50 = 828 wide and centred as a whole; the second button starts 439 to
    // the right of the first.
    const double rowW = 2 * BUTTON_W + BUTTON_GAP;
    const double x0 = std::floor((VIEW_W - rowW) * 0.5);
    const double y0 = std::floor((VIEW_H - BUTTON_H) * 0.5);
    buttonLevel = windowParts::addButton(*panelBg, "ButtonEmpty", LEVEL_PICTURE, x0, y0, BUTTON_W, BUTTON_H);
    buttonLevel->setName("buttonLevel");
    buttonFire = windowParts::addButton(*panelBg, "ButtonEmpty", FIRE_PICTURE, x0 + BUTTON_W + BUTTON_GAP, y0,
                                        BUTTON_W, BUTTON_H);
    buttonFire->setName("buttonFire");
    const double numberY = y0 + BUTTON_H + 16;
    labelLevel = addDigits(*panelBg, x0, numberY, BUTTON_W, NUMBER_H, std::to_string(maxLevelIndex));
    // Floored so that the digits carry no fraction: 12.7 shows as 12.
    labelWave = addDigits(*panelBg, x0 + BUTTON_W + BUTTON_GAP, numberY, BUTTON_W, NUMBER_H,
                          norva::toText(Value(std::floor(maxLevel))));

    // The helper passes the window as its wFrame base; the cast holds because the button belongs
    // to this wModeChoose.
    buttonLevel->setEventListener(norva::Component::EVENT_CLICK, onWindowClick([](wFrame& w, norva::Event&) {
                                      static_cast<wModeChoose&>(w).onClickLevel();
                                  }));
    buttonFire->setEventListener(norva::Component::EVENT_CLICK, onWindowClick([](wFrame& w, norva::Event&) {
                                     static_cast<wModeChoose&>(w).onClickFire();
                                 }));
    openningWindow();
}

void wModeChoose::onClickLevel()
{
    componentKit::playClickSound();
    if (auto ui = gMgrUI())
        (void)ui->showLevelChoose(getScene());
}

void wModeChoose::onClickFire()
{
    componentKit::playClickSound();
    // The introduction is asked for even when the mode is not enabled; the result only travels
    // along as an argument.
    if (auto ui = gMgrUI())
        (void)ui->showFireMode(levelRules::fireModeEnabled(maxLevelIndex, play_fire_mode_for_free_));
}

void wModeChoose::dispose()
{
    if (isDisposed())
        return;
    spriteMode.reset();
    buttonLevel.reset();
    buttonFire.reset();
    labelLevel.reset();
    labelWave.reset();
    wFull::dispose();
}

} // namespace velkin

/*
 * Offers a locked chapter for sale, with the stars it needs on one side and its price on the
 * other. buildUI reads the mission id, asks gfBigLevelUnlockEnabled for the rule, fills the texts
 * and then stacks picture, labels and buttons on panelBg. Both buttons close the dialog, and
 * onClickUnlock sends the purchase first. missionId links the two steps: unless it is above 0, no
 * rule is read and nothing is bought.
 */
#include "games/ui/window/wUnlockLevel.h"

#include "games/globals/UserData.h"
#include "games/system/netmsg/MessageFuncs.h"
#include "games/ui/component/ComponentKit.h"
#include "games/ui/window/LevelWindowParts.h"
#include "games/ui/window/WindowParts.h"
#include "norva/lang/string.h"
#include "norvaExt/norvaExtenders.h"

#include <cmath>

namespace velkin {

using namespace levelWindowParts;
using norva::Value;

void wUnlockLevel::initInternal()
{
    wDialog::initInternal();
    // Set after the base's own step, so these values stand; buildUI reckons the columns and rows
    // from them.
    windowW = 530;
    windowH = 400;
}

void wUnlockLevel::buildUI(const Args& args)
{
    wDialog::buildUI();
    if (args.missionId.isNumber())
        missionId = args.missionId.asNumber();
    else
        norva::Log::e("wUnlockLevel: no mission id; the dialog sells nothing");
    std::string starText, priceText;
    if (missionId > 0) {
        const LevelUnlock rule = gfBigLevelUnlockEnabled(static_cast<long long>(missionId));
        // For a chapter that is already open, or one that needs no stars, both texts stay empty.
        // The labels are still made, so the layout does not change.
        if (!rule.enabled && rule.needStars > 0) {
            const std::string stars = windowParts::windowText("wUnlockLevel", 50);
            const std::string price = windowParts::windowText("wUnlockLevel", 51);
            // Dark on the dialog's cream.
            starText = "<black>" +
                       norva::lstring::format(stars, {Value(rule.needStars), Value(rule.missingStars)})
                           .value_or(stars) +
                       "</>";
            // If formatting fails, the unformatted text is shown instead of an empty label.
            priceText =
                "<black>" + norva::lstring::format(price, {Value(rule.price)}).value_or(price) + "</>";
            Price = rule.price;
        }
    }

    spritePicture = addPictureOver(*panelBg, PICTURE, PICTURE_W, PICTURE_H);
    // The picture is added last and would cover the button background and the close button, so
    // both are raised above it again.
    moveInFront(*panelBg, spriteButtonBg);
    moveInFront(*panelBg, buttonClose);

    // Two columns, each a label over its button, centred in the frame above its bottom edge.
    const double rowW = 2 * BUTTON_W + BUTTON_GAP;
    // Floored to start the row on a whole point: a row 401 wide in the 530 window gives 64.5, so
    // it starts at 64.
    const double leftX = std::floor((windowW - rowW) * 0.5);
    const double rightX = leftX + BUTTON_W + BUTTON_GAP;
    // Rows are reckoned from the bottom up: the frame's padding, 16 points, the button, 12 points,
    // then the label.
    const double buttonY = windowH - panelBgPadding[3] - 16 - BUTTON_H;
    const double labelY = buttonY - 12 - LABEL_H;
    const double inset = (BUTTON_W - LABEL_W) * 0.5;
    labelStar = windowParts::addLabel(*panelBg, starText, TEXT_SIZE, leftX + inset, labelY, LABEL_W, LABEL_H,
                                      "left", "center");
    labelStar->setName("labelStar");
    labelPrice = windowParts::addLabel(*panelBg, priceText, TEXT_SIZE, rightX + inset, labelY, LABEL_W,
                                       LABEL_H, "left", "center");
    labelPrice->setName("labelPrice");
    kownButton = windowParts::addButton(*panelBg, "Button", KOWN_PICTURE, leftX, buttonY, BUTTON_W, BUTTON_H);
    kownButton->setName("kownButton");
    unlockButton =
        windowParts::addButton(*panelBg, "Button2", UNLOCK_PICTURE, rightX, buttonY, BUTTON_W, BUTTON_H);
    unlockButton->setName("unlockButton");
    // The handler receives the window as a wFrame; the cast down holds because it is registered by
    // this window for its own button.
    kownButton->setEventListener(norva::Component::EVENT_CLICK, onWindowClick([](wFrame& w, norva::Event&) {
                                     static_cast<wUnlockLevel&>(w).onClickKown();
                                 }));
    unlockButton->setEventListener(norva::Component::EVENT_CLICK, onWindowClick([](wFrame& w, norva::Event&) {
                                       static_cast<wUnlockLevel&>(w).onClickUnlock();
                                   }));
    openningWindow();
}

void wUnlockLevel::onClickKown()
{
    componentKit::playClickSound();
    closingWindow();
}

void wUnlockLevel::onClickUnlock()
{
    componentKit::playClickSound();
    // The chapter goes with the purchase: the server prices it from its own unlock table.
    if (missionId > 0)
        reqMsgFunc_buyChapterUnlock(missionId);
    // The dialog closes without waiting for an answer to the request, and also when no request was
    // sent.
    closingWindow();
}

void wUnlockLevel::dispose()
{
    if (isDisposed())
        return;
    spritePicture.reset();
    labelStar.reset();
    labelPrice.reset();
    kownButton.reset();
    unlockButton.reset();
    wDialog::dispose();
}

} // namespace velkin

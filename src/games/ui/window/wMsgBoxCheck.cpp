/*
 * Builds a question box with a tick box between the message and the buttons, and reports the tick
 * when a button is pressed. buildUI places everything in panelCenter from top to bottom, borrowing
 * padding and text sizes from wMsgBox. The override of onClickButton reads the tick at that moment
 * and hands it to the base's pressButton, so every button with a msgId sends it, not just a
 * confirming one.
 */
#include "games/ui/window/wMsgBoxCheck.h"

#include "games/ui/window/WindowParts.h"
#include "games/ui/window/wMsgBox.h"

namespace velkin {

using namespace windowParts;
using norva::Table;
using norva::Value;

void wMsgBoxCheck::buildUI(const Args& args)
{
    takeSize(args.windowW, args.windowH);
    wMsgBoxBase::buildUI();
    const auto [pw, ph] = panelCenter->getSize();
    const double pad = wMsgBox::CONTENT_PADDING;
    // Content that is not a string becomes an empty label here, whereas wMsgBox would turn a
    // number into text.
    const std::string content = args.content.isString() ? args.content.asString() : std::string();
    labelContent = addLabel(*panelCenter, content, wMsgBox::CONTENT_TEXT_SIZE, pad, pad, pw - 2 * pad,
                            TOP_CELL_H - 2 * pad, "left", "center");
    labelContent->setLineSpacing(wMsgBox::LINE_SPACING);
    // The text fits its lines and stands centred in the top cell.
    labelContent->fitSize();
    const auto [lw, lh] = labelContent->getSize();
    labelContent->setPos(std::floor((pw - lw) * 0.5), std::floor((TOP_CELL_H - lh) * 0.5));

    // The centre cell between the top cell and the buttons, padded 50, 20, 50, 20.
    const double cellY = TOP_CELL_H + 20;
    // The 40 is the 20 of padding above and below. With ph = 300 the cell starts at 110 and is 80
    // high, so the 56 high check box lands at 110 + 12 = 122.
    const double cellH = ph - TOP_CELL_H - BUTTON_ROW_H - 40;
    const double checkY = cellY + std::floor((cellH - CHECK_H) * 0.5);
    checkBoxTip = norva::CheckBox::create(Table::record({{"themeName", Value("CheckBox")}}));
    panelCenter->addChild(checkBoxTip);
    place(*checkBoxTip, 50 + CHECK_X, checkY, CHECK_W, CHECK_H);
    checkBoxTip->setChecked(false);
    labelCheck = addLabel(*panelCenter, windowText("wMsgBoxCheck", 36), 24, 50 + CHECK_X + CHECK_W, checkY,
                          CHECK_LABEL_W, CHECK_H, "left", "center");
    buildButtons(args.buttons, 0, ph - BUTTON_ROW_H, pw, BUTTON_ROW_H);
    openningWindow();
}

void wMsgBoxCheck::onClickButton(norva::Event&)
{
    // A box that has lost its check box counts as not ticked.
    pressButton({Value(checkBoxTip && checkBoxTip->isChecked())});
}

void wMsgBoxCheck::dispose()
{
    if (isDisposed())
        return;
    labelContent.reset();
    checkBoxTip.reset();
    labelCheck.reset();
    wMsgBoxBase::dispose();
}

} // namespace velkin

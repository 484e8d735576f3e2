/*
 * Builds the general message box on top of wMsgBoxBase: a title picture over the frame, an
 * optional title line, the message and a button row. buildUI takes the opener's size, lets the
 * base build the frame and panelCenter, then divides panelCenter from top to bottom into title
 * band, message and buttons. The opening call comes last, once the content stands. Clicks run
 * through the base's handlers, which this class leaves as they are.
 */
#include "games/ui/window/wMsgBox.h"

#include "games/_SceneBase.h"
#include "games/globals/GameConst.h"
#include "games/manager/mgrUI.h"
#include "games/ui/component/ComponentKit.h"
#include "games/ui/window/WindowParts.h"
#include "norva/util/MsgManager.h"
#include "norvaExt/norvaExtenders.h"

namespace velkin {

using namespace windowParts;
using norva::Table;
using norva::Value;

namespace {

constexpr wMsgBox::TitlePicture TITLES[] = {
    {"frm_empty.png", 1, 1, 0, 0},
    {"title_warning.png", 290, 112, 0, 100},
    {"title_tip.png", 428, 130, 0, 60},
};

std::string textOf(const Value& v)
{
    if (v.isString())
        return v.asString();
    return v.isNil() ? std::string() : norva::toText(v);
}

} // namespace

const wMsgBox::TitlePicture& wMsgBox::titlePicture(double titleType)
{
    // Types compare as doubles, so 3 or 1.5 misses both tests, is logged and gets entry 0; a plain
    // 0 gets the same entry without a warning.
    if (titleType == 1 || titleType == 2)
        return TITLES[int(titleType)];
    if (titleType != 0)
        norva::Log::w("wMsgBox: no title type", titleType, "- none shown");
    return TITLES[0];
}

void wMsgBox::initInternal()
{
    wMsgBoxBase::initInternal();
    m_UID = "UI_MSGBOX";
}

void wMsgBox::buildUI(const Args& args)
{
    takeSize(args.windowW, args.windowH);
    wMsgBoxBase::buildUI();

    // Above the frame panel, centred on it, moved down by the type's offset.
    const TitlePicture& t = titlePicture(args.titleType);
    const auto [fx, fy] = panelBg->getPos();
    spriteTitle = norva::Sprite::create(gSkinPath + t.picture);
    componentFull->addChild(spriteTitle);
    // A 290 wide picture over a 522 wide box starts floor(232 * 0.5) = 116 right of fx; its top is
    // at fy - 112 + 100, 12 above the frame.
    place(*spriteTitle, fx + std::floor((windowW - t.w) * 0.5) + t.dx, fy - t.h + t.dy, t.w, t.h);

    const auto [pw, ph] = panelCenter->getSize();
    const std::string titleText = textOf(args.titleText);
    // A nonzero type keeps the band even without a text; with neither, those 50 units go to the
    // message.
    const double top = (args.titleType != 0 || !titleText.empty()) ? TOP_BAND_H : 0;
    if (!titleText.empty())
        labelTitle = addLabel(*panelCenter, titleText, CONTENT_TEXT_SIZE, 0, 0, pw, top, "center", "center");
    const double contentH = ph - top - BUTTON_ROW_H;
    labelContent = addLabel(*panelCenter, textOf(args.content), CONTENT_TEXT_SIZE, CONTENT_PADDING,
                            top + CONTENT_PADDING, pw - 2 * CONTENT_PADDING, contentH - 2 * CONTENT_PADDING);
    labelContent->setLineSpacing(LINE_SPACING);
    buildButtons(args.buttons, 0, ph - BUTTON_ROW_H, pw, BUTTON_ROW_H);
    openningWindow();
}

void wMsgBox::dispose()
{
    if (isDisposed())
        return;
    spriteTitle.reset();
    labelTitle.reset();
    labelContent.reset();
    wMsgBoxBase::dispose();
}

} // namespace velkin

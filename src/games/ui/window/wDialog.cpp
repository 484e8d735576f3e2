/*
 * Adds a close bar, a title plate and an inner panel to the frame, and serves as a base for other
 * dialogs. Its initInternal sets defaults that a derived class changes after calling it; buildUI
 * then reads them, so later changes to the fields do not move anything already built. Derived
 * classes put their content in panelCenter once buildUI has run.
 */
#include "games/ui/window/wDialog.h"

#include "games/ui/component/ComponentKit.h"
#include "games/ui/window/WindowParts.h"
#include "norvaExt/norvaExtenders.h"

namespace velkin {

using namespace windowParts;

namespace {

// Each row holds the theme, the plate's offset and size, then the picture's offset and size. Kind
// 2 has a 488 by 152 plate with a 194 by 52 picture.
constexpr wDialog::TitleKind KIND_1{"PanelTitle1", 0, -12, 248, 58, 0, 0, 180, 36};
constexpr wDialog::TitleKind KIND_2{"PanelTitle2", 0, -28, 488, 152, 0, -10, 194, 52};

} // namespace

const wDialog::TitleKind& wDialog::titleKind(double kind)
{
    // The kind is compared exactly: 2 gives the second row, while 2.5 is logged and gives the
    // first.
    if (kind == 2)
        return KIND_2;
    if (kind != 1)
        norva::Log::w("wDialog: no title kind", kind, "- drawn as kind 1");
    return KIND_1;
}

void wDialog::initInternal()
{
    wFrame::initInternal();
    _titlePng = "frm_empty.png";
    _titleType = 1;
    panelBgThemeName = "PanelFrame2";
    topBgX = 0, topBgY = -14, topBgW = windowW - 80, topBgH = topHeight - 26;
    closeBgX = 3, closeBgY = 0, closeBgW = 54, closeBgH = 54;
    closeX = 8, closeY = 1, closeW = 64, closeH = 64;
}

void wDialog::buildUI()
{
    // The frame comes first, because the parts below are added to its top and centre areas.
    wFrame::buildUI();
    const CloseBar bar = addCloseBar(
        *componentTop, "center", {topBgX, topBgY, topBgW, topBgH}, "right",
        {closeBgX, closeBgY, closeBgW, closeBgH}, {closeX, closeY, closeW, closeH},
        onWindowClick([](wFrame& w, norva::Event& e) { static_cast<wDialog&>(w).onClickButtonClose(e); }));
    spriteButtonBg = bar.closeBg;
    buttonClose = bar.close;
    buildTitle(componentTop, _titleType);
    const auto [cw, ch] = componentCenter->getSize();
    panelCenter = addPanel(*componentCenter, "PanelInner1", 0, 0, cw, ch);
}

void wDialog::buildTitle(const std::shared_ptr<norva::Component>&, double kind)
{
    const TitleKind& k = titleKind(kind);
    panelTitle = addPanel(*componentTop, k.theme, 0, 0, k.plateW, k.plateH);
    // The plate is created at 0, 0 only to give it a size; its real position comes from here.
    placeAnchored(*panelTitle, *componentTop, "center", {k.plateX, k.plateY, k.plateW, k.plateH});
    spriteTitleText =
        addSkinSprite(*panelTitle, _titlePng, "center", {k.pictureX, k.pictureY, k.pictureW, k.pictureH});
}

void wDialog::setTitle(const std::string& picture)
{
    _titlePng = picture;
    // Before buildUI there is no sprite, so only the name is kept and buildTitle uses it later.
    // Afterwards the picture is swapped in place at the size its kind sets.
    if (spriteTitleText) {
        const TitleKind& k = titleKind(_titleType);
        componentKit::setSkinPicture(*spriteTitleText, picture, k.pictureW, k.pictureH);
    }
}

void wDialog::onClickButtonClose(norva::Event&)
{
    componentKit::playClickSound();
    closingWindow();
}

void wDialog::dispose()
{
    if (isDisposed())
        return;
    panelCenter.reset();
    panelTitle.reset();
    spriteTitleText.reset();
    spriteButtonBg.reset();
    buttonClose.reset();
    wFrame::dispose();
}

} // namespace velkin

/*
 * Stretches the frame over the whole view and adds a title plate and a close bar to its top area.
 * initInternal fills the position fields, and buildUI reads them after the frame has created
 * componentTop. The title can be chosen before or after the build, because setTitle both stores
 * the name and updates a sprite that already exists.
 */
#include "games/ui/window/wFull.h"

#include "games/globals/GlobalVars.h"
#include "games/ui/component/ComponentKit.h"
#include "games/ui/window/WindowParts.h"

namespace velkin {

using namespace windowParts;

void wFull::initInternal()
{
    wFrame::initInternal();
    bgThemeName = "PanelBlack";
    windowW = VIEW_W;
    windowH = VIEW_H;
    panelBgThemeName = "PanelFrame2";
    topHeight = 76;
    panelBgGap = {0, 0};
    _titlePng = "frm_empty.png";
    _titlePngW = 180, _titlePngH = 36, _titlePngX = 0, _titlePngY = 0;
    // Worked out once from the sizes above: the strip is as wide as the padded area (20 off each
    // side) and 76 - 26 = 50 high. A subclass that later changes windowW or topHeight must set
    // these again.
    topBgX = 0, topBgY = -14, topBgW = windowW - 40, topBgH = topHeight - 26;
    titleX = 0, titleY = -8, titleW = 314, titleH = 76;
    closeBgX = 3, closeBgY = 5, closeBgW = 76, closeBgH = 76;
    closeX = 11, closeY = 7, closeW = 92, closeH = 92;
}

void wFull::buildUI()
{
    wFrame::buildUI();
    const CloseBar bar = addCloseBar(
        *componentTop, "center", {topBgX, topBgY, topBgW, topBgH}, "right",
        {closeBgX, closeBgY, closeBgW, closeBgH}, {closeX, closeY, closeW, closeH},
        onWindowClick([](wFrame& w, norva::Event& e) { static_cast<wFull&>(w).onClickButtonClose(e); }));
    spriteButtonBg = bar.closeBg;
    buttonClose = bar.close;
    panelTitle = addPanel(*componentTop, "PanelTitle1", 0, 0, titleW, titleH);
    placeAnchored(*panelTitle, *componentTop, "center", {titleX, titleY, titleW, titleH});
    spriteTitle =
        addSkinSprite(*panelTitle, _titlePng, "center", {_titlePngX, _titlePngY, _titlePngW, _titlePngH});
}

void wFull::setTitle(const std::string& picture)
{
    _titlePng = picture;
    // Before the build there is no sprite, and the stored name is picked up by buildUI.
    if (spriteTitle)
        componentKit::setSkinPicture(*spriteTitle, picture, _titlePngW, _titlePngH);
}

void wFull::onClickButtonClose(norva::Event&)
{
    componentKit::playClickSound();
    // Starts the shrinking close, which itself refuses a second start.
    closingWindow();
}

void wFull::dispose()
{
    if (isDisposed())
        return;
    panelTitle.reset();
    spriteTitle.reset();
    spriteButtonBg.reset();
    buttonClose.reset();
    wFrame::dispose();
}

} // namespace velkin

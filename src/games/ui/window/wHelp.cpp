/*
 * Stacks the dialog's rows in panelCenter from a running y, opens the window once they are all in
 * place, and on dispose drops its own references before the base class cleans up.
 */
#include "games/ui/window/wHelp.h"

#include "games/ui/window/WindowParts.h"

#include <cmath>

namespace velkin {

using namespace windowParts;

void wHelp::initInternal()
{
    wDialog::initInternal();
    _titlePng = "t_about.png";
}

void wHelp::buildUI(const Args&)
{
    wDialog::buildUI();
    const double pw = panelCenter->getSize().first;
    double y = 0;
    auto next = [&](const char* name, int textId, double h) {
        auto label = addLabel(*panelCenter, windowText("wHelp", textId), 22, std::floor((pw - TEXT_W) * 0.5),
                              y, TEXT_W, h, "left", "center");
        label->setName(name);
        y += h;
        return label;
    };
    labelTitle = addLabel(*panelCenter, windowText("wHelp", 42), 26, 0, y, pw, 80, "center", "center");
    labelTitle->setName("labelTitle");
    y += 80;
    spriteLine = norva::Sprite::create(gSkinPath + "line_mail.png");
    panelCenter->addChild(spriteLine);
    place(*spriteLine, std::floor((pw - 580) * 0.5), y, 580, 8);
    spriteLine->setName("spriteLine");
    y += 8;
    labelQQ = next("labelQQ", 43, 35);
    labelMid1 = next("labelMid1", 52, 35);
    labelMid2 = next("labelMid2", 53, 35);
    labelEMail = next("labelEMail", 44, 80);
    openningWindow();
}

void wHelp::dispose()
{
    if (isDisposed())
        return;
    labelTitle.reset();
    spriteLine.reset();
    labelQQ.reset();
    labelMid1.reset();
    labelMid2.reset();
    labelEMail.reset();
    wDialog::dispose();
}

} // namespace velkin

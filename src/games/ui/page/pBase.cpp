/*
 * Lays out the centre area between a page's two bands and ties message delivery to the page's
 * start and destroy calls.
 */
#include "games/ui/page/pBase.h"

#include "games/globals/GameConst.h"
#include "games/ui/component/CellPicture.h"
#include "games/ui/window/WindowParts.h"

namespace velkin {

std::shared_ptr<norva::Sprite> addPicture(norva::Group& parent, const std::string& path, double x, double y,
                                          double w, double h)
{
    auto s = norva::Sprite::create();
    cellPicture::setFile(*s, path, w, h);
    parent.addChild(s);
    s->setPos(x, y);
    return s;
}

void pBase::onCreate()
{
    setSize(PAGE_W, PAGE_H);
    // With the default bands of 52 and 70 the centre starts at y 52 and is PAGE_H - 122 high.
    componentCenter = windowParts::addComponent(*this, 0, pageTopH, PAGE_W, PAGE_H - pageTopH - pageBottomH);
    componentCenter->setName("componentCenter");
}

void pBase::onStart()
{
    startProcMsg();
}

void pBase::onDestroy()
{
    stopProcMsg();
}

void pBase::dispose()
{
    if (isDisposed())
        return;
    componentCenter.reset();
    TabPage::dispose();
}

} // namespace velkin

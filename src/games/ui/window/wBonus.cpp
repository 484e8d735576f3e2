/*
 * Builds a tabbed panel in one pass and wires its buttons to small closures that reach the window
 * through a weak pointer. Tab taps go to onClickTab, which changes only runningText and the label;
 * signing in sends a request and leaves the window as it is.
 */
#include "games/ui/window/wBonus.h"

#include "games/globals/GlobalVars.h"
#include "games/system/netmsg/MessageFuncs.h"
#include "games/ui/window/WindowParts.h"

namespace velkin {

using namespace windowParts;
using norva::Value;

void wBonus::buildUI(const Args&)
{
    wBase::buildUI();
    panelFull = addPanel(*this, "PanelBlack", 0, 0, VIEW_W, VIEW_H);
    const double x0 = INSET, y0 = INSET, w = VIEW_W - 2 * INSET, h = VIEW_H - 2 * INSET;
    auto inner = addComponent(*panelFull, x0, y0, w, h);
    std::weak_ptr<wBonus> weak = std::static_pointer_cast<wBonus>(selfWindow());
    // The locked pointer keeps the window alive for the whole call, which matters for the close
    // button: its callback disposes the window from within its own click.
    auto onClick = [weak](std::function<void(wBonus&)> fn) {
        return norva::EventCallback([weak, fn = std::move(fn)](norva::Event&) {
            if (auto self = weak.lock(); self && !self->isDisposed())
                fn(*self);
        });
    };

    // Tabs start at x = 0, 130, 260 and 390 (120 wide plus a gap of 10), 10 below the top of the
    // 80-high row.
    double x = 0;
    for (const std::string& name : pageNames) {
        auto tab = addButton(*inner, "Button", "", x, (ROW_H - TAB_H) / 2, TAB_W, TAB_H);
        tab->setName(name);
        tab->setText(Value(name));
        tab->setEventListener(norva::Component::EVENT_CLICK, onClick([name](wBonus& self) { self.onClickTab(name); }));
        tabButtons.push_back(tab);
        x += TAB_W + TAB_GAP;
    }
    labelInfoTitle = addLabel(*inner, "", 22, 0, ROW_H, w, h - 2 * ROW_H, "left", "top");
    labelInfoTitle->setName("labelInfoTitle");

    buttonSign = addButton(*inner, "Button", "", 0, h - TAB_H, TAB_W, TAB_H);
    buttonSign->setText(Value("签到"));
    buttonSign->setEventListener(norva::Component::EVENT_CLICK, onClick([](wBonus&) { reqMsgFunc_sign(); }));
    buttonClose = addButton(*inner, "Button", "", w - TAB_W, h - TAB_H, TAB_W, TAB_H);
    buttonClose->setText(Value("关闭"));
    buttonClose->setEventListener(norva::Component::EVENT_CLICK, onClick([](wBonus& self) { self.dispose(); }));
}

void wBonus::onClickTab(const std::string& name)
{
    runningText += name + ",";
    // The text grows even when the label is gone.
    if (labelInfoTitle)
        labelInfoTitle->setText(Value(runningText));
}

void wBonus::dispose()
{
    if (isDisposed())
        return;
    // References go before the base dispose, and a second call returns above.
    panelFull.reset();
    tabButtons.clear();
    labelInfoTitle.reset();
    buttonClose.reset();
    buttonSign.reset();
    wBase::dispose();
}

} // namespace velkin

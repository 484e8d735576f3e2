/*
 * Shows one hero's card in a small box that closes on a tap. buildUI first makes the frame
 * closable, then looks up the hero row, puts the card into panelCenter and opens the window. For a
 * high star count it posts the new-hero message, which comes back to this box through the listener
 * set in the base's init and starts the celebration there.
 */
#include "games/ui/window/wMsgBoxItem.h"

#include "games/globals/GameMessages.h"
#include "games/globals/_GVar.h"
#include "games/ui/component/ComponentClasses.h"
#include "games/ui/component/ComponentKit.h"
#include "norva/util/MsgManager.h"
#include "norvaExt/norvaExtenders.h"

#include <cmath>

namespace velkin {

using norva::Value;

void wMsgBoxItem::initInternal()
{
    wMsgBoxBase::initInternal();
    windowW = 50;
    windowH = 50;
}

void wMsgBoxItem::buildUI(const Args& args)
{
    wMsgBoxBase::buildUI();
    auto close =
        onWindowClick([](wFrame& w, norva::Event& e) { static_cast<wMsgBoxItem&>(w).onClickPanel(e); });
    // Set before the hero lookup, so the box can be tapped away even when the row is missing and
    // the function returns early.
    panel->setEventListener(norva::Component::EVENT_CLICK, close);

    const Value row = args.heroId.isNil() ? Value() : gfGetTower(args.heroId);
    if (!row.isTable()) {
        gfNotFindJsonData("wMsgBoxItem");
        norva::Log::w("wMsgBoxItem: no hero row for", norva::toText(args.heroId));
        return;
    }
    // The card is the hero cards' component; until that class is registered the box shows its
    // frame alone (createComponent logs the missing class).
    card = createComponent("cNewTower");
    if (card) {
        panelCenter->addChild(card);
        const auto [pw, ph] = panelCenter->getSize();
        card->setSize(CARD_W, CARD_H);
        // The card is larger than the 50 by 50 window, so the offsets are negative: in a panel of
        // that size it would stand at -94, -121, centred and overhanging every side.
        card->setPos(std::floor((pw - CARD_W) * 0.5), std::floor((ph - CARD_H) * 0.5));
        (void)callComponentOperation(*card, "setTower", norva::Value(norva::Table::list({row})));
        // The card reaches beyond the small frame, so it needs the same close handler for taps on
        // it.
        card->setEventListener(norva::Component::EVENT_CLICK, close);
    }
    openningWindow();
    // A missing or non-numeric star counts as 0; 4 celebrates, 3 does not.
    if (componentKit::numberOf(row.asTable()->get("star")).value_or(0) >= CELEBRATED_STAR)
        norva::MsgManager::get().postMsg(MSG_SHOW_NEW_VELKIN);
}

void wMsgBoxItem::onClickPanel(norva::Event&)
{
    closeView();
}

void wMsgBoxItem::dispose()
{
    if (isDisposed())
        return;
    card.reset();
    wMsgBoxBase::dispose();
}

} // namespace velkin

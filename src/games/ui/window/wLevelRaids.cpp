/*
 * Fills a dialog with a gold amount, a diamond amount, a row of item cards and one confirm button.
 * buildUI passes its arguments straight into these widgets and keeps no reference to them in the
 * window's own fields. The base dialog has to be built first, because its centre panel and bottom
 * strip are the parents and the measure for the rest. The confirm click goes through onWindowClick
 * to onClickConfirm, which closes the window.
 */
#include "games/ui/window/wLevelRaids.h"

#include "games/manager/mgrUI.h"
#include "games/ui/component/ComponentKit.h"
#include "games/ui/component/cItem.h"
#include "games/ui/window/WindowParts.h"
#include "norvaExt/norvaExtenders.h"

#include <cmath>

namespace velkin {

using norva::Table;
using norva::Value;

void wLevelRaids::initInternal()
{
    wDialog::initInternal();
    _titlePng = "title_text_raids.png";
    _titleType = 2;
    windowW = 688;
    windowH = 426;
    bottomHeight = 80;
}

void wLevelRaids::buildUI(const Args& args)
{
    wDialog::buildUI();
    const auto [pw, ph] = panelCenter->getSize();
    spriteRaids = componentKit::skinSprite("t_raids.png", 200, 44, std::floor((pw - 200) * 0.5), 8);
    panelCenter->addChild(spriteRaids);
    // Both amounts share this helper, so they differ only in theme, x and value.
    auto number = [this](const char* theme, double x, double value) {
        auto n = cNumber::create(Table::record({{"themeName", Value(theme)}}));
        panelCenter->addChild(n);
        n->setSize(200, 40);
        n->setPos(x, 60);
        n->setText(Value(norva::toText(Value(value))));
        return n;
    };
    // The offset of 100 is half the label's width of 200, so the labels centre on one quarter and
    // three quarters of the panel: with pw 640 they start at 60 and 380.
    numberGold = number("NumberGold2", std::floor(pw * 0.25 - 100), args.gold);
    numberDiamond = number("NumberDiamond2", std::floor(pw * 0.75 - 100), args.diamond);

    // Five cards have four gaps between them, so the row is 5 * cItem::W + 40 wide.
    const double rowW = ITEMS_SHOWN * cItem::W + (ITEMS_SHOWN - 1) * ITEM_GAP;
    auto holder = windowParts::addComponent(*panelCenter, std::floor((pw - rowW) * 0.5), 110, rowW, cItem::H);
    const Value creator(norva::makeFunction([](norva::Args) -> Value {
        return Value(std::static_pointer_cast<norva::DisplayObject>(cItem::create()));
    }));
    const Value setter(norva::makeFunction([](norva::Args a) -> Value {
        // Card and record are taken from the end of the arguments, so leading ones do not matter;
        // with fewer than two arguments nothing is set.
        auto card = a.size() >= 2 ? a[a.size() - 2].asObjectOf<cItem>() : nullptr;
        if (card)
            card->setInfo(a[a.size() - 1].asTable());
        return Value();
    }));
    listItems = norva::ListPanel::create(
        Table::record({{"parent", Value(std::static_pointer_cast<norva::DisplayObject>(holder))},
                       {"itemMode", Value(Table::list({ITEMS_SHOWN, 1, Value("horizon")}))},
                       {"itemConfig", Value(Table::list({cItem::W, cItem::H, ITEM_GAP, 0}))},
                       {"itemCallback", Value(Table::list({creator, setter}))}}));
    // The list gets a table of its own holding only records, so the setter is not handed a bare
    // value; without items the row is empty.
    auto items = Table::make();
    if (args.items)
        for (const Value& hero : args.items->listPart()) {
            if (hero.isTable())
                items->push(hero);
            else
                norva::Log::w("wLevelRaids: a hero that is no record, skipped:", norva::toText(hero));
        }
    listItems->setDatas(items);

    const auto [bw, bh] = componentBottom->getSize();
    buttonConfirm = windowParts::addButton(*componentBottom, "Button", gSkinPath + "t_confirm.png",
                                           std::floor((bw - BUTTON_W) * 0.5),
                                           std::floor((bh - BUTTON_H) * 0.5), BUTTON_W, BUTTON_H);
    buttonConfirm->setName("buttonConfirm");
    buttonConfirm->setEventListener(
        norva::Component::EVENT_CLICK,
        onWindowClick([](wFrame& w, norva::Event&) { static_cast<wLevelRaids&>(w).onClickConfirm(); }));
    openningWindow();
}

void wLevelRaids::onClickConfirm()
{
    componentKit::playClickSound();
    closingWindow();
}

void wLevelRaids::dispose()
{
    if (isDisposed())
        return;
    spriteRaids.reset();
    numberGold.reset();
    numberDiamond.reset();
    listItems.reset();
    buttonConfirm.reset();
    wDialog::dispose();
}

} // namespace velkin

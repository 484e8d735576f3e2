/*
 * Deals a list of heroes as cards, one per timer step, and flies each to its grid cell. buildUI
 * copies the ids, adds the panel that takes the taps and starts the loop that calls dealNext until
 * it returns true. The number of cards made so far is the dealing position, so no separate counter
 * exists. m_dealing keeps taps from closing the window early, and m_closed lets closeView do its
 * work once.
 */
#include "games/ui/window/wComboLotter.h"

#include "games/globals/GameConst.h"
#include "games/globals/GlobalVars.h"
#include "games/globals/_GVar.h"
#include "games/ui/component/cItem.h"
#include "games/ui/window/ShopWindowRules.h"
#include "norva/util/Executors.h"
#include "norvaExt/norvaExtenders.h"

namespace velkin {

using norva::Table;
using norva::Value;
namespace rules = shopWindows;

void wComboLotter::buildUI(const Args& args)
{
    wBase::buildUI();
    if (auto list = args.heroes.asTable()) {
        for (const Value& id : list->listPart())
            m_heroes.push_back(id);
    } else {
        norva::Log::e("wComboLotter: heroes is no list of hero data ids; nothing is dealt");
    }
    m_panel = norva::Panel::create(Table::record({{"themeName", Value("PanelEmpty")}}));
    addChild(m_panel);
    m_panel->setSize(VIEW_W, VIEW_H);
    m_panel->setPos(0, 0);
    std::weak_ptr<wComboLotter> weak = std::static_pointer_cast<wComboLotter>(selfWindow());
    m_panel->setEventListener(norva::Component::EVENT_CLICK, norva::EventCallback([weak](norva::Event&) {
                                  if (auto self = weak.lock(); self && !self->isDisposed())
                                      self->onClickPanel();
                              }));
    // With no heroes no timer starts, and the flag stays false so that the first tap can close the
    // window.
    m_dealing = !m_heroes.empty();
    if (!m_dealing)
        return;
    // Returning true ends the loop, which also happens once the window is gone or disposed.
    norva::Executors::callLoopForTime(rules::COMBO_DEAL_SPAN, [weak] {
        auto self = weak.lock();
        return !self || self->isDisposed() || self->dealNext();
    });
}

std::shared_ptr<norva::Component> wComboLotter::makeCard(const Value& heroId)
{
    Value row = gfGetTower(heroId);
    if (!row.isTable())
        norva::Log::w("wComboLotter: hero", heroId, "has no data row; its card is empty");
    // Created empty, then bound once, without the hero's name.
    auto card = cCombinedItem::create();
    card->setInfo(row.asTable(), true);
    return card;
}

bool wComboLotter::dealNext()
{
    const int n = static_cast<int>(m_heroes.size());
    // Counted from 1: with three cards out k is 4, and the hero taken is m_heroes[3].
    const int k = static_cast<int>(m_cards.size()) + 1;
    if (k > n) {
        m_dealing = false;
        return true;
    }
    auto card = makeCard(m_heroes[static_cast<std::size_t>(k - 1)]);
    // Stored before the null check, because the count must grow on every step; otherwise the same
    // hero would be tried again without end.
    m_cards.push_back(card);
    if (card) {
        addChild(card);
        card->setSize(rules::COMBO_CELL, rules::COMBO_CELL);
        // With the pivot in the middle, the card grows around its own centre.
        card->setPiv(rules::COMBO_CELL / 2, rules::COMBO_CELL / 2);
        const rules::Point cell = rules::comboCardCell(k, n);
        card->setPos(cell.x, cell.y);
        // The card is placed at its cell first so that getLoc can give the target in the
        // coordinates seekLoc uses; only then is it moved to the starting point.
        const auto to = card->getLoc();
        card->setLoc(VIEW_W / 2, VIEW_H / 2, to[2]);
        card->setScl(0.5, 0.5, 1);
        auto grow = norva::Animation::create(card);
        grow->seekScl(1, 1, 1, rules::COMBO_FLY_TIME, plat::Ease::EaseIn);
        auto fly = norva::Animation::create(card);
        fly->seekLoc(to[0], to[1], to[2], rules::COMBO_FLY_TIME, plat::Ease::EaseIn);
        auto both = norva::Animation::create();
        both->parallel({grow, fly});
        both->play();
    }
    // Dealing ends when the last card is created, not when it lands, so a tap during its flight
    // already closes the window.
    if (k == n) {
        m_dealing = false;
        return true;
    }
    return false;
}

void wComboLotter::onClickPanel()
{
    if (m_dealing || m_closed)
        return;
    closeView();
}

void wComboLotter::closeView()
{
    if (m_closed)
        return;
    // Set before the base call, so that a nested closeView returns at once.
    m_closed = true;
    wBase::closeView();
    dispose();
}

void wComboLotter::dispose()
{
    if (isDisposed())
        return;
    m_dealing = false;
    m_cards.clear();
    m_panel.reset();
    wBase::dispose();
}

} // namespace velkin

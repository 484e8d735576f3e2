/*
 * Keeps a vertical stack of material cards, one for each record added. m_cards holds the order,
 * and restack derives the cards' positions and the list's own size from it after each change. A
 * tap doesn't remove a card here: it posts the card's position with MSG_DELETE_MATERIAL, and
 * removeData takes a card out by such a position. Positions count from 1 in both.
 */
#include "games/ui/component/cMaterialList.h"

#include "games/globals/GameMessages.h"
#include "norva/util/MsgManager.h"
#include "norva/util/PropertyUtil.h"

namespace velkin {

using norva::Table;
using norva::Value;

const norva::PropertyTable& cMaterialList::properties()
{
    static const norva::PropertyTable table = [] {
        norva::PropertyTable t(&Component::properties());
        using C = cMaterialList;
        t.on<C>("addData", [](C& c, const norva::SetterArgs& a) { c.addData(a.object<TowerItem>(0)); })
            .on<C>("removeData", [](C& c, const norva::SetterArgs& a) { return Value(c.removeData(a.integer(0))); })
            .on<C>("removeAllData", [](C& c, const norva::SetterArgs&) { c.removeAllData(); })
            .on<C>("lenght", [](C& c, const norva::SetterArgs&) { return Value(c.lenght()); })
            .on<C>("setUpgradeType", [](C& c, const norva::SetterArgs& a) { c.setUpgradeType(a.number(0)); })
            .on<C>("dispose", [](C& c, const norva::SetterArgs&) { c.dispose(); });
        return t;
    }();
    return table;
}

void cMaterialList::setDatas(const std::vector<TowerItemPtr>& records)
{
    removeAllData();
    for (const auto& r : records)
        addData(r);
}

void cMaterialList::addData(const TowerItemPtr& record)
{
    // The upgrade type is passed at creation because setTowerInfo below reads it to choose the
    // experience text.
    auto card = cMaterial::create(Table::record({{"upgradeType", Value(m_upgradeType)}}));
    addChild(card);
    card->setTowerInfo(record);
    std::weak_ptr<cMaterialList> list = std::static_pointer_cast<cMaterialList>(shared_from_this());
    std::weak_ptr<cMaterial> weakCard = card;
    card->setHammer("tap", [list, weakCard](norva::Event&) {
        auto self = list.lock();
        auto c = weakCard.lock();
        if (!self || !c)
            return;
        // The position is looked up at tap time, since removals shift the cards. 0 means the card
        // is no longer in the list, and nothing is posted.
        if (const int index = self->indexOf(*c))
            norva::MsgManager::get().postMsg(MSG_DELETE_MATERIAL, Value(index));
    });
    m_cards.push_back(card);
    restack();
}

int cMaterialList::indexOf(const cMaterial& card) const
{
    for (std::size_t i = 0; i < m_cards.size(); ++i)
        if (m_cards[i].get() == &card)
            return static_cast<int>(i) + 1;
    return 0;
}

// With three cards, position 2 removes m_cards[1], and the third card moves from 2 * STEP to STEP.
// A position outside 1 to lenght() returns null.
TowerItemPtr cMaterialList::removeData(int position)
{
    if (position < 1 || position > lenght())
        return nullptr;
    auto card = m_cards[static_cast<std::size_t>(position - 1)];
    m_cards.erase(m_cards.begin() + (position - 1));
    // The record is read before dispose, which clears card->data; the local pointer keeps the card
    // alive after the erase.
    TowerItemPtr record = card->data;
    removeChild(card);
    card->dispose();
    restack();
    return record;
}

void cMaterialList::removeAllData()
{
    for (auto& card : m_cards) {
        removeChild(card);
        card->dispose();
    }
    m_cards.clear();
    restack();
}

void cMaterialList::restack()
{
    // Three cards sit at 0, STEP and 2 * STEP in a list 3 * STEP high; an empty list has height 0.
    for (std::size_t i = 0; i < m_cards.size(); ++i)
        m_cards[i]->setPos(0, double(i) * STEP);
    setSize(CARD_W, double(m_cards.size()) * STEP);
}

void cMaterialList::dispose()
{
    if (isDisposed())
        return;
    removeAllData();
    Component::dispose();
}

} // namespace velkin

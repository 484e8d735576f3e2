#pragma once

#include "games/globals/TowerItem.h"
#include "games/ui/component/cMaterial.h"
#include "norva/gui/Component.h"

#include <memory>
#include <string>
#include <vector>

namespace velkin {

// A column of material cards stacked from the top, 5 points apart; a tap on a card posts
// "deleteMaterial" with its 1-based position. A card taken out is disposed at once, so its
// figure is back in the pool.
class cMaterialList : public norva::Component {
public:
    static constexpr double CARD_W = 328;
    static constexpr double CARD_H = 120;
    static constexpr double STEP = 125;

    std::string className() const override { return "cMaterialList"; }
    static std::shared_ptr<cMaterialList> create(const norva::Params& params = nullptr)
    {
        return make<cMaterialList>(params);
    }
    static const norva::PropertyTable& properties();
    const norva::PropertyTable& propertyTable() const override { return properties(); }

    void setDatas(const std::vector<TowerItemPtr>& records);
    void addData(const TowerItemPtr& record);
    // The record of the i-th card (1-based), taken out; nothing when there is none.
    TowerItemPtr removeData(int position);
    void removeAllData();
    // The number of cards (the name is the one the windows call).
    int lenght() const { return static_cast<int>(m_cards.size()); }
    void setUpgradeType(double type) { m_upgradeType = type; }
    const std::vector<std::shared_ptr<cMaterial>>& cards() const { return m_cards; }
    // The 1-based position of the card, 0 when it is not in the list.
    int indexOf(const cMaterial& card) const;
    void dispose() override;

private:
    void restack();
    std::vector<std::shared_ptr<cMaterial>> m_cards;
    double m_upgradeType = 0;
};

} // namespace velkin

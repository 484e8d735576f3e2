#include "games/ui/component/cTower.h"

#include "norva/util/PropertyUtil.h"

namespace velkin {

const norva::PropertyTable& cTower::properties()
{
    static const norva::PropertyTable table = [] {
        norva::PropertyTable t(&Panel::properties());
        using C = cTower;
        t.on<C>("setTowerInfo", [](C& c, const norva::SetterArgs& a) { c.setTowerInfo(a.object<TowerItem>(0)); })
            .on<C>("stopAnim", [](C& c, const norva::SetterArgs&) { c.stopAnim(); })
            .on<C>("startAnim", [](C& c, const norva::SetterArgs&) { c.startAnim(); })
            .on<C>("setBattle", [](C& c, const norva::SetterArgs&) { c.setBattle(); })
            .on<C>("setNormal", [](C& c, const norva::SetterArgs&) { c.setNormal(); })
            .on<C>("offHammer", [](C& c, const norva::SetterArgs& a) { c.offHammer(a.optText(0).value_or("")); })
            .on<C>("setScene", [](C& c, const norva::SetterArgs& a) { c.setScene(a.object<plat::Object>(0)); })
            .on<C>("dispose", [](C& c, const norva::SetterArgs&) { c.dispose(); });
        return t;
    }();
    return table;
}

void cTower::initInternal()
{
    cTowerBattle::initInternal();
    setThemeName("PanelTower");
}

void cTower::createChildren()
{
    cTowerBattle::createChildren();
    // This card shows neither the hub base nor the profession.
    spriteBaseLoc->setVisible(false);
    labelBaseLoc->setVisible(false);
    spritePro->setVisible(false);
}

void cTower::setTowerInfo(const TowerItemPtr& record)
{
    cTowerBattle::setTowerInfo(record);
}

} // namespace velkin

#include "games/ui/component/cTower.h"

namespace velkin {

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

} // namespace velkin

/*
 * Makes the eight hero window classes known to the window registry, one template call per class. A
 * new hero window needs its header included here and its own line in the function, or this call
 * does not offer it.
 */
#include "games/ui/window/HeroWindows.h"

#include "games/manager/WindowClasses.h"
#include "games/ui/window/wCombined.h"
#include "games/ui/window/wSelectTower.h"
#include "games/ui/window/wSkill.h"
#include "games/ui/window/wTowerInfo.h"
#include "games/ui/window/wTowerNew.h"
#include "games/ui/window/wUpgradeNew.h"
#include "games/ui/window/wUpgradeSkillNew.h"
#include "games/ui/window/wUpgradeTowerNew.h"

namespace velkin {

void offerHeroWindows()
{
    offerWindowClass<wTowerNew>();
    offerWindowClass<wTowerInfo>();
    offerWindowClass<wCombined>();
    offerWindowClass<wSkill>();
    offerWindowClass<wUpgradeNew>();
    offerWindowClass<wUpgradeTowerNew>();
    offerWindowClass<wUpgradeSkillNew>();
    offerWindowClass<wSelectTower>();
}

} // namespace velkin

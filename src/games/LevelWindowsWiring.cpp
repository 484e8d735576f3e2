/*
 * Passes nine window classes to offerWindowClass, one call per type, with the type as the only
 * input. A further window for this group needs its header included above and its own line in the
 * function, or this group will not offer it.
 */
#include "games/LevelWindowsWiring.h"

#include "games/manager/WindowClasses.h"
#include "games/ui/window/wBattleReady.h"
#include "games/ui/window/wFireMode.h"
#include "games/ui/window/wLevelChooseNew.h"
#include "games/ui/window/wLevelRaids.h"
#include "games/ui/window/wMenu.h"
#include "games/ui/window/wModeChoose.h"
#include "games/ui/window/wReadHud.h"
#include "games/ui/window/wUnlockLevel.h"
#include "games/ui/window/wWorldMap.h"

namespace velkin {

void wireLevelWindows()
{
    offerWindowClass<wModeChoose>();
    offerWindowClass<wLevelChooseNew>();
    offerWindowClass<wFireMode>();
    offerWindowClass<wUnlockLevel>();
    offerWindowClass<wBattleReady>();
    offerWindowClass<wReadHud>();
    offerWindowClass<wLevelRaids>();
    offerWindowClass<wMenu>();
    offerWindowClass<wWorldMap>();
}

} // namespace velkin

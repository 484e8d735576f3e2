/*
 * Hands the six battle window classes over, one template call per type, so their concrete headers
 * are needed only here and a caller includes just the header with the single function.
 */
#include "games/ui/window/BattleWindows.h"

#include "games/manager/WindowClasses.h"
#include "games/ui/window/wGameAnim.h"
#include "games/ui/window/wGameFireModeOver.h"
#include "games/ui/window/wGameHud.h"
#include "games/ui/window/wGameLose.h"
#include "games/ui/window/wGamePause.h"
#include "games/ui/window/wGameWin.h"

namespace velkin {

void offerBattleWindows()
{
    offerWindowClass<wGameHud>();
    offerWindowClass<wGamePause>();
    offerWindowClass<wGameWin>();
    offerWindowClass<wGameLose>();
    offerWindowClass<wGameFireModeOver>();
    offerWindowClass<wGameAnim>();
}

} // namespace velkin

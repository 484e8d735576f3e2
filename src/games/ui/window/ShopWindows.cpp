/*
 * Hands the window classes of the shop group to offerWindowClass one by one; a new class of the
 * group needs its own line here. wWelfare is declared by one of the included window headers.
 */
#include "games/ui/window/ShopWindows.h"

#include "games/manager/WindowClasses.h"
#include "games/ui/window/wCDKey.h"
#include "games/ui/window/wComboLotter.h"
#include "games/ui/window/wDiamondShop.h"
#include "games/ui/window/wFirstReward.h"
#include "games/ui/window/wMall.h"
#include "games/ui/window/wTimeReward.h"

namespace velkin {

void offerShopWindows()
{
    offerWindowClass<wMall>();
    offerWindowClass<wWelfare>();
    offerWindowClass<wTimeReward>();
    offerWindowClass<wFirstReward>();
    offerWindowClass<wComboLotter>();
    offerWindowClass<wCDKey>();
    offerWindowClass<wDiamondShop>();
}

} // namespace velkin

#include "games/ui/window/ShopWindows.h"

#include "games/manager/WindowClasses.h"
#include "games/ui/window/wComboLotter.h"

namespace velkin {

void offerShopWindows()
{
    offerWindowClass<wComboLotter>();
}

} // namespace velkin

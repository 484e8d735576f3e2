#include "games/MailAccountWiring.h"

#include "games/manager/WindowClasses.h"
#include "games/ui/window/wBonus.h"
#include "games/ui/window/wConnectTest.h"
#include "games/ui/window/wCreateAccount.h"
#include "games/ui/window/wLogin.h"
#include "games/ui/window/wMail.h"
#include "games/ui/window/wMailInfo.h"
#include "games/ui/window/wPush.h"
#include "games/ui/window/wReward.h"
#include "games/ui/window/wUpdate.h"
#include "games/ui/window/wUpdateOption.h"

namespace velkin {

void offerMailAccountWindows()
{
    offerWindowClass<wMail>();
    offerWindowClass<wMailInfo>();
    offerWindowClass<wLogin>();
    offerWindowClass<wCreateAccount>();
    offerWindowClass<wConnectTest>();
    offerWindowClass<wBonus>();
    // wPush and wReward stand in the bootstrap's binding order; wUpdateOption is bound by name
    // though nothing builds it.
    offerWindowClass<wPush>();
    offerWindowClass<wReward>();
    offerWindowClass<wUpdate>();
    offerWindowClass<wUpdateOption>();
}

} // namespace velkin

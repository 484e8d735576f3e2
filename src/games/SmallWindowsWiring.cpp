/*
 * Offers the shell's basic window classes to the window registry, one template call per class. The
 * registry needs the concrete types, which is why every window header is included here. wireShell
 * calls this while wiring, ahead of the bootstrap step that runs bindWindowClasses.
 */
#include "games/SmallWindowsWiring.h"

#include "games/manager/WindowClasses.h"
#include "games/ui/window/wBase.h"
#include "games/ui/window/wDialog.h"
#include "games/ui/window/wFrame.h"
#include "games/ui/window/wFull.h"
#include "games/ui/window/wHelp.h"
#include "games/ui/window/wLoading.h"
#include "games/ui/window/wMsgBox.h"
#include "games/ui/window/wMsgBoxBase.h"
#include "games/ui/window/wMsgBoxCheck.h"
#include "games/ui/window/wMsgBoxConvert.h"
#include "games/ui/window/wMsgBoxItem.h"
#include "games/ui/window/wMsgBoxNet.h"
#include "games/ui/window/wSetting.h"
#include "games/ui/window/wTab.h"
#include "games/ui/window/wTip.h"
#include "games/ui/window/wToast.h"

namespace velkin {

void wireSmallWindows()
{
    // A new small window needs its include above and a line in this list; a class offered after
    // the binding step has run misses that pass.
    offerWindowClass<wBase>();
    offerWindowClass<wFrame>();
    offerWindowClass<wFull>();
    offerWindowClass<wDialog>();
    offerWindowClass<wMsgBoxBase>();
    offerWindowClass<wMsgBox>();
    offerWindowClass<wMsgBoxCheck>();
    offerWindowClass<wMsgBoxConvert>();
    offerWindowClass<wMsgBoxItem>();
    offerWindowClass<wMsgBoxNet>();
    offerWindowClass<wTab>();
    offerWindowClass<wTip>();
    offerWindowClass<wToast>();
    offerWindowClass<wLoading>();
    offerWindowClass<wSetting>();
    offerWindowClass<wHelp>();
}

} // namespace velkin

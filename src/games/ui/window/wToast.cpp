/*
 * Shows one label and queues the window's own end: buildUI schedules the callback, and dispose
 * does its work once, whether that callback or an outside call comes first.
 */
#include "games/ui/window/wToast.h"

#include "games/ui/window/WindowParts.h"
#include "norva/util/Executors.h"
#include "norvaExt/norvaExtenders.h"

namespace velkin {

using norva::Value;

void wToast::buildUI(const Args& args)
{
    wBase::buildUI();
    norva::Log::d("wToast buildUI");
    const std::string text = args.text.isString() ? args.text.asString()
                             : args.text.isNil()  ? std::string()
                                                  : norva::toText(args.text);
    // Half the size is taken off to centre the box: x = 400 gives a left edge of 220.
    label = windowParts::addLabel(*this, "<tip>" + text + "</>", 22, args.x - LABEL_W / 2,
                                  args.y - LABEL_H / 2, LABEL_W, LABEL_H, "center", "center");
    std::weak_ptr<wToast> weak = std::static_pointer_cast<wToast>(selfWindow());
    // Holds the window weakly, so a pending call neither prolongs its life nor disposes it twice.
    auto gone = [weak] {
        if (auto self = weak.lock(); self && !self->isDispose)
            self->dispose();
    };
    if (args.seconds > 0)
        norva::Executors::callLaterTime(args.seconds, gone);
    else
        norva::Executors::callLater(gone);
}

void wToast::dispose()
{
    if (isDispose || isDisposed())
        return;
    isDispose = true;
    label.reset();
    wBase::dispose();
}

} // namespace velkin

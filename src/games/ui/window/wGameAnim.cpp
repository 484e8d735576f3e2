/*
 * Plays a looping win or loss banner in the middle of the view and hands its driver back after a
 * fixed time. The driver is released either by the timer or by dispose, whichever comes first, and
 * releasePlayer makes the later call harmless. The bus is joined in buildUI, after init has
 * registered the handlers.
 */
#include "games/ui/window/wGameAnim.h"

#include "games/factory/AniDriver.h"
#include "games/globals/GameConst.h"
#include "games/globals/GlobalVars.h"
#include "games/globals/GameMessages.h"
#include "games/globals/_GVar.h"
#include "norva/util/Executors.h"
#include "norvaExt/norvaExtenders.h"

namespace velkin {

using norva::Value;

void wGameAnim::init(const norva::Params& params)
{
    wBase::init(params);
    auto self = std::static_pointer_cast<wGameAnim>(selfWindow());
    // A paid relive runs the battle on: the defeat's banner window goes with the defeat, so a
    // second loss opens the only one.
    setListeners({{MSG_DISPOSE_BATTLE, norva::MsgHandler::method(self, &wGameAnim::onDisposeBattle)},
                  {MSG_CONTINUE_GAME, norva::MsgHandler::method(self, &wGameAnim::onDisposeBattle)}});
}

void wGameAnim::buildUI(const Args& args)
{
    wBase::buildUI();
    startProcMsg();
    const double view = args.win ? WIN_VIEW : LOSE_VIEW;
    player = gfGetAniDriverByViewID(Value(view), Value("Create"));
    // The window stays up without a banner and still listens, so the battle messages dispose it as
    // usual.
    if (!player) {
        norva::Log::e("wGameAnim: no banner for view", view, "; the result shows without it");
        return;
    }
    player->setLoc(VIEW_W / 2, VIEW_H / 2);
    player->setParent(selfWindow());
    player->play(ANIM_MODE_LOOP);
    // The timer may outlive the window, so it holds only a weak pointer and checks for disposal.
    std::weak_ptr<wGameAnim> weak = std::static_pointer_cast<wGameAnim>(selfWindow());
    norva::Executors::callLaterTime(SHOW_SECONDS, [weak] {
        if (auto self = weak.lock(); self && !self->isDisposed())
            self->releasePlayer();
    });
}

void wGameAnim::releasePlayer()
{
    if (!player)
        return;
    // The member is emptied before the driver is touched, so a nested or later call finds nothing
    // to release. The driver is stopped and detached from its parent and layer before it is
    // recycled, so it does not go back still attached to this window.
    auto driver = std::move(player);
    player.reset();
    driver->stop();
    driver->setParent(nullptr);
    driver->setLayer(nullptr);
    driver->recycle();
}

Value wGameAnim::onDisposeBattle(norva::Args)
{
    dispose();
    return Value();
}

void wGameAnim::dispose()
{
    if (isDisposed())
        return;
    stopProcMsg();
    releasePlayer();
    wBase::dispose();
}

} // namespace velkin

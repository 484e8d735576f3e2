/*
 * Counts ticks to decide when the connection indicator is shown, closed or given up. clean posts
 * nothing itself: it raises closeFlag, and procRenderMsg posts the close message on a later call.
 */
#include "games/manager/mgrNet.h"

#include "games/globals/GameConst.h"
#include "norva/util/MsgManager.h"

namespace velkin {

const int mgrNet::SHOW_DELAY_TICKS = GLOBAL_FPS / 2;
const int mgrNet::MIN_SHOW_TICKS = GLOBAL_FPS;
const int mgrNet::GIVE_UP_TICKS = GLOBAL_FPS * 120;

std::shared_ptr<mgrNet>& gMgrNet()
{
    static std::shared_ptr<mgrNet> m;
    return m;
}

void mgrNet::clean()
{
    connNetCount = 0;
    closeFlag = true;
    waitServer = false;
}

void mgrNet::procRenderMsg()
{
    if (closeFlag) {
        ++windowWaitCount;
        if ((isShowWindow && windowWaitCount >= MIN_SHOW_TICKS) || (!isShowWindow && windowWaitCount >= 2)) {
            closeFlag = false;
            isShowWindow = false;
            // Cleared here so that the waiting block below does not count or show again in this
            // same tick.
            waitServer = false;
            norva::MsgManager::get().postMsg(MSG_CLOSE_CONN_NET_WINDOW);
        }
    }
    if (waitServer) {
        ++waitCount;
        if (!isShowWindow && waitCount >= SHOW_DELAY_TICKS) {
            isShowWindow = true;
            norva::MsgManager::get().postMsg(MSG_SHOW_CONN_NET);
        }
        if (waitCount >= GIVE_UP_TICKS)
            clean();
    }
}

} // namespace velkin

/*
 * Keeps the latest progress values and turns any number of refreshUpdate calls between two
 * procRenderMsg calls into a single MSG_REFRESH_UPDATE post.
 */
#include "games/manager/mgrUpdate.h"

#include "games/globals/GameMessages.h"
#include "norva/util/MsgManager.h"

namespace velkin {

std::shared_ptr<mgrUpdate>& gMgrUpdate()
{
    static std::shared_ptr<mgrUpdate> m;
    return m;
}

void mgrUpdate::refreshUpdate(double currentCount, double totalCount, const std::string& text)
{
    current = currentCount;
    total = totalCount;
    info = text;
    refreshFlag = true;
}

void mgrUpdate::procRenderMsg()
{
    if (!refreshFlag)
        return;
    // Cleared before posting, so a refresh requested during the post stays pending.
    refreshFlag = false;
    norva::MsgManager::get().postMsg(MSG_REFRESH_UPDATE);
}

} // namespace velkin

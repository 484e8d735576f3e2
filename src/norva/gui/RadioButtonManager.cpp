/*
 * Hands out group ids by incrementing a file-local counter before returning it.
 */
#include "norva/gui/RadioButtonManager.h"

namespace norva {

namespace {
double g_groupId = 10000;
}

double RadioButtonManager::generalPanelGroupId()
{
    g_groupId += 1;
    return g_groupId;
}

void RadioButtonManager::resetForTests()
{
    g_groupId = 10000;
}

} // namespace norva

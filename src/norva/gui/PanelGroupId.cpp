/*
 * Steps a single shared counter before returning it, so FIRST itself is never handed out.
 */
#include "norva/gui/PanelGroupId.h"

namespace norva::panelGroupId {

namespace {
constexpr double FIRST = 10000;
double g_last = FIRST;
} // namespace

double next()
{
    g_last += 1;
    return g_last;
}

void reset()
{
    // Ids handed out earlier can come up again after this.
    g_last = FIRST;
}

} // namespace norva::panelGroupId

/*
 * Runs BoxLayout's own initialisation first, then sets the column direction.
 */
#include "norva/layout/VBoxLayout.h"

namespace norva {

void VBoxLayout::initInternal(const Params& params)
{
    BoxLayout::initInternal(params);
    setDirection(DIRECTION_VERTICAL);
}

} // namespace norva

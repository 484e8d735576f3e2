/*
 * Sets the row direction last, after BoxLayout's own initialisation.
 */
#include "norva/layout/HBoxLayout.h"

namespace norva {

void HBoxLayout::initInternal(const Params& params)
{
    BoxLayout::initInternal(params);
    setDirection(DIRECTION_HORIZOTAL);
}

} // namespace norva

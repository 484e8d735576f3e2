#pragma once

namespace norva::panelGroupId {

// The one process-wide counter that panels and radio button groups take their group ids from.
// It starts at 10000, so the first id is 10001. The radio button manager hands it out as its
// general panel group id; panels, a rank below it, take it from here.
double next();
// Back to 10000.
void reset();

} // namespace norva::panelGroupId

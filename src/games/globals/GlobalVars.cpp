#include "games/globals/GlobalVars.h"

namespace velkin {

bool IS_CONN_SERVER = false;
double VIEW_W = 0;
double VIEW_H = 0;
ProfilerSwitch ProfilerConfig_{.countMode = true, .enabled = false};

} // namespace velkin

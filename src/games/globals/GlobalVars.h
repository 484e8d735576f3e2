#pragma once

#include "util/ProfilerManager.h"

namespace velkin {

// Build switch: false sends every game message to the local game server.
extern bool IS_CONN_SERVER;
// The design view that every layout divides; 0 until the bootstrap sets them.
extern double VIEW_W;
extern double VIEW_H;
// The profiling switch; while `enabled` is false no profiler is made and no hook runs.
extern ProfilerSwitch ProfilerConfig_;

} // namespace velkin

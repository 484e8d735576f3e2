#pragma once

namespace velkin {

// Build switch: false sends every game message to the local game server.
extern bool IS_CONN_SERVER;
// The design view that every layout divides; 0 until the bootstrap sets them.
extern double VIEW_W;
extern double VIEW_H;

} // namespace velkin

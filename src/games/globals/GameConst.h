#pragma once

namespace velkin {

// Global ticks per second; the bootstrap's tick runs every 60 / GLOBAL_FPS frames.
constexpr int GLOBAL_FPS = 10;

} // namespace velkin

#pragma once

namespace velkin {

// Fills the bootstrap's profiler step: when the profiling switch is on, the profiler
// switchboard is loaded with it. Called once by the entry, before the application starts.
void wireProfiler();

} // namespace velkin

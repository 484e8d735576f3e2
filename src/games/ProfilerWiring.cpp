/*
 * Stores a boot step that reads the profiling switch when it runs, not when it is wired.
 */
#include "games/ProfilerWiring.h"

#include "games/SceneInit.h"
#include "games/globals/GlobalVars.h"
#include "util/ProfilerManager.h"

namespace velkin {

void wireProfiler()
{
    bootSteps().startProfiler = [] {
        if (ProfilerConfig_.enabled)
            ProfilerManager::get().load(ProfilerConfig_);
    };
}

} // namespace velkin

/*
 * Creates a profiler for each mode switched on and stores it with its own report and clear
 * functions, so `report` and `clean` walk one list without knowing the modes.
 */
#include "util/ProfilerManager.h"

#include "norva/core/Services.h"

namespace velkin {

ProfilerManager& ProfilerManager::get()
{
    return norva::Services::get<ProfilerManager>();
}

// Appends to `m_modes`, so a second call adds profilers beside the earlier ones. `enabled` is not
// read here; the caller has to test it.
void ProfilerManager::load(const ProfilerSwitch& config)
{
    if (config.countMode) {
        auto p = norva::Profiler::create();
        p->setCallHook();
        m_modes.push_back({p, [](const norva::Profiler& q) { q.reportCounter(50, 500); },
                           [](norva::Profiler& q) { q.clearCounter(); }});
    }
    if (config.lineMode) {
        auto p = norva::Profiler::create();
        p->setLineHook();
        m_modes.push_back({p, [](const norva::Profiler& q) { q.reportCounter(50, 500); },
                           [](norva::Profiler& q) { q.clearCounter(); }});
    }
    if (config.timeMode) {
        auto p = norva::Profiler::create();
        p->setTimeHook();
        m_modes.push_back({p, [](const norva::Profiler& q) { q.reportTimeCounter(30); },
                           [](norva::Profiler& q) { q.clearTimeCounter(); }});
    }
}

void ProfilerManager::report() const
{
    for (const Mode& m : m_modes)
        m.report(*m.profiler);
}

// Can be const because only the profilers behind the pointers change, not the list.
void ProfilerManager::clean() const
{
    for (const Mode& m : m_modes)
        m.clear(*m.profiler);
}

} // namespace velkin

#include "util/ProfilerManager.h"

namespace velkin {

namespace {

std::unique_ptr<ProfilerManager>& instance()
{
    static std::unique_ptr<ProfilerManager> m = std::make_unique<ProfilerManager>();
    return m;
}

} // namespace

ProfilerManager& ProfilerManager::get()
{
    return *instance();
}

void ProfilerManager::resetForTests()
{
    norva::Profiler::clearHook();
    instance() = std::make_unique<ProfilerManager>();
}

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

void ProfilerManager::clean() const
{
    for (const Mode& m : m_modes)
        m.clear(*m.profiler);
}

} // namespace velkin

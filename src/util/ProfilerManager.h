#pragma once

#include "norva/util/Profiler.h"

#include <functional>
#include <memory>
#include <vector>

namespace velkin {

// The profiling switch: which modes to profile, and whether to profile at all.
struct ProfilerSwitch {
    bool countMode = true;
    bool enabled = false;
    bool lineMode = false;
    bool timeMode = false;
};

// The debug profiler switchboard: one profiler per mode of the switch, with the mode's report
// and clear operations at fixed limits. The development keys report and clear through it.
class ProfilerManager {
public:
    static ProfilerManager& get();

    // For each mode set: a profiler with its hook started (call counting, line counting, call
    // timing, in this order; the runtime keeps one hook, so the last one started is the one
    // that runs).
    void load(const ProfilerSwitch& config);
    void report() const;
    void clean() const;
    bool isLoaded() const { return !m_modes.empty(); }

private:
    struct Mode {
        std::shared_ptr<norva::Profiler> profiler;
        std::function<void(const norva::Profiler&)> report;
        std::function<void(norva::Profiler&)> clear;
    };
    std::vector<Mode> m_modes;
};

} // namespace velkin

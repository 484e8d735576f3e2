#pragma once

#include "platform/Action.h"
#include "platform/Clock.h"
#include "platform/Log.h"

#include <string>
#include <vector>

namespace testing_support {

// A fresh action root made current for one test; everything still running is stopped at the
// end and the previous root comes back.
class ActionRootScope {
public:
    ActionRootScope() { plat::ActionRoot::setCurrent(&m_root); }
    ~ActionRootScope()
    {
        m_root.clear();
        plat::ActionRoot::setCurrent(nullptr);
    }
    ActionRootScope(const ActionRootScope&) = delete;
    ActionRootScope& operator=(const ActionRootScope&) = delete;

    plat::ActionRoot& root() { return m_root; }
    const plat::ActionRoot& root() const { return m_root; }
    // Steps the tree n frames of the fixed simulation step.
    void frames(int n = 1)
    {
        for (int i = 0; i < n; ++i)
            m_root.step(plat::Clock::STEP);
    }

private:
    plat::ActionRoot m_root;
};

// Collects the platform's log lines of errors and warnings while it lives.
class PlatLogCapture {
public:
    PlatLogCapture()
    {
        plat::setLogSink([this](plat::LogLevel level, const std::string& text) {
            if (level >= plat::LogLevel::Warn)
                m_lines.push_back(text);
        });
    }
    ~PlatLogCapture() { plat::setLogSink(nullptr); }
    PlatLogCapture(const PlatLogCapture&) = delete;
    PlatLogCapture& operator=(const PlatLogCapture&) = delete;

    const std::vector<std::string>& lines() const { return m_lines; }

private:
    std::vector<std::string> m_lines;
};

} // namespace testing_support

#pragma once

// Answers host lookups in tests, so no name server is ever asked: names that resolve, names
// that fail, and names whose answer waits until the test releases it. Answers arrive on the
// game thread at the next drain of the main queue.

#include "platform/HostLookup.h"
#include "platform/MainQueue.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

class FakeResolver {
public:
    FakeResolver()
    {
        plat::net::setResolver([this](const std::string& name, plat::net::LookupDone done) { lookup(name, done); });
    }
    ~FakeResolver() { plat::net::setResolver(nullptr); }
    FakeResolver(const FakeResolver&) = delete;
    FakeResolver& operator=(const FakeResolver&) = delete;

    void answer(const std::string& name, const std::string& address) { m_addresses[name] = address; }
    // Answers only when releaseLate() is called.
    void answerLate(const std::string& name, const std::string& address) { m_late[name] = address; }
    void releaseLate()
    {
        for (auto& [done, address] : m_held)
            plat::mainQueue::post([done = done, address = address] { done(address, ""); });
        m_held.clear();
    }
    int lookups(const std::string& name) const
    {
        int n = 0;
        for (const auto& a : m_asked)
            n += a == name;
        return n;
    }
    const std::vector<std::string>& asked() const { return m_asked; }

private:
    void lookup(const std::string& name, const plat::net::LookupDone& done)
    {
        m_asked.push_back(name);
        if (auto late = m_late.find(name); late != m_late.end()) {
            m_held.emplace_back(done, late->second);
            return;
        }
        auto it = m_addresses.find(name);
        if (it == m_addresses.end()) {
            plat::mainQueue::post([done] { done(std::nullopt, "unknown host"); });
            return;
        }
        plat::mainQueue::post([done, address = it->second] { done(address, ""); });
    }

    std::map<std::string, std::string> m_addresses;
    std::map<std::string, std::string> m_late;
    std::vector<std::pair<plat::net::LookupDone, std::string>> m_held;
    std::vector<std::string> m_asked;
};

} // namespace testing_support

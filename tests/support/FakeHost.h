#pragma once

// A phone host for tests: records every command the game sends through the host bridge and lets
// a test deliver the host's results. Installed for its life.

#include "norva/core/Value.h"
#include "platform/HostBridge.h"

#include <memory>
#include <string>
#include <vector>

namespace testing_support {

class FakeHost : public plat::HostBridge {
public:
    struct Sent {
        std::string cmd;
        norva::Value data;
    };
    std::optional<std::string> call(const std::string& json) override;
    const std::vector<Sent>& sent() const { return m_sent; }
    std::optional<std::string> answer;

private:
    std::vector<Sent> m_sent;
};

// Installs a FakeHost as the host bridge for its life.
class FakeHostScope {
public:
    FakeHostScope();
    ~FakeHostScope();
    FakeHost& host() { return *m_host; }

private:
    std::shared_ptr<FakeHost> m_host = std::make_shared<FakeHost>();
};

} // namespace testing_support

#pragma once

#include "platform/Shader.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace testing_support {

// A shader back end without graphics: it "builds" every program whose sources do not hold
// FAIL_MARK, records what it was asked, and answers uniform locations by declaration order.
class FakeShaderBackend : public plat::ShaderBackend {
public:
    static constexpr const char* FAIL_MARK = "#fail";
    static constexpr const char* FAKE_LOG = "0:1(1): error: the fake driver refuses this source";

    bool programmable() const override { return isProgrammable; }
    unsigned build(const plat::ShaderProgramDesc& d, std::string& log) override
    {
        ++builds;
        last = d;
        if (d.vertex.find(FAIL_MARK) != std::string::npos ||
            d.fragment.find(FAIL_MARK) != std::string::npos) {
            log = FAKE_LOG;
            return 0;
        }
        return ++nextProgram;
    }
    bool relink(unsigned, const plat::ShaderProgramDesc& d, std::string&) override
    {
        ++relinks;
        last = d;
        return true;
    }
    int uniformLocation(unsigned, const std::string& name) override
    {
        auto it = locations.find(name);
        if (it != locations.end())
            return it->second;
        int loc = static_cast<int>(locations.size());
        locations[name] = loc;
        return loc;
    }
    void release(unsigned program) override { released.push_back(program); }

    bool isProgrammable = true;
    int builds = 0;
    int relinks = 0;
    unsigned nextProgram = 0;
    plat::ShaderProgramDesc last;
    std::map<std::string, int> locations;
    std::vector<unsigned> released;
};

// Installs a fake back end for the scope's life and puts the previous one back.
class FakeShaderBackendScope {
public:
    FakeShaderBackendScope()
        : m_previous(plat::shaderBackend()), m_fake(std::make_shared<FakeShaderBackend>())
    {
        plat::setShaderBackend(m_fake);
    }
    ~FakeShaderBackendScope() { plat::setShaderBackend(m_previous); }
    FakeShaderBackendScope(const FakeShaderBackendScope&) = delete;
    FakeShaderBackendScope& operator=(const FakeShaderBackendScope&) = delete;
    FakeShaderBackend& operator*() { return *m_fake; }
    FakeShaderBackend* operator->() { return m_fake.get(); }

private:
    std::shared_ptr<plat::ShaderBackend> m_previous;
    std::shared_ptr<FakeShaderBackend> m_fake;
};

} // namespace testing_support

/*
 * Keeps the cmd and data of every JSON command sent through the host bridge; input that is not a
 * table is still kept, as an entry with nothing filled in.
 */
#include "support/FakeHost.h"

#include "norva/core/Json.h"
#include "norva/core/Table.h"

namespace testing_support {

std::optional<std::string> FakeHost::call(const std::string& json)
{
    auto v = norva::parseJson(json);
    Sent s;
    if (v && v->isTable()) {
        s.cmd = v->asTable()->string("cmd");
        s.data = v->asTable()->get("data");
    }
    m_sent.push_back(std::move(s));
    return answer;
}

FakeHostScope::FakeHostScope()
{
    plat::hostBridge() = m_host;
}

FakeHostScope::~FakeHostScope()
{
    plat::hostBridge().reset();
}

} // namespace testing_support

/*
 * Keeps a list of the random draws made through the game's draw hook. The hook calls the free
 * function record(), which finds its log through g_current, so the constructor sets both together
 * and the destructor clears both.
 */
#include "battlekit/DrawLog.h"

#include "platform/Random.h"
#include "util/Utils.h"

#include <nlohmann/json.hpp>
#include <string_view>

namespace battlekit {

namespace {

DrawLog* g_current = nullptr;

void record(const norva::SourceSite& site, long long a, long long b, long long value)
{
    if (!g_current)
        return;
    std::string_view file = site.file_name();
    if (auto slash = file.rfind('/'); slash != std::string_view::npos)
        file.remove_prefix(slash + 1);
    g_current->add({std::string(file) + ":" + std::to_string(site.line()), a, b, value});
}

} // namespace

DrawLog::DrawLog(std::uint64_t seed, bool recordDraws) : m_record(recordDraws)
{
    plat::random::seed(seed);
    if (m_record) {
        g_current = this;
        velkin::gfRandomDrawHook() = &record;
    }
}

DrawLog::~DrawLog()
{
    // If a later recording log has taken over, g_current points to that one and the hook stays.
    if (m_record && g_current == this) {
        velkin::gfRandomDrawHook() = nullptr;
        g_current = nullptr;
    }
}

std::string DrawLog::jsonLines() const
{
    std::string out;
    for (const Draw& d : m_draws) {
        nlohmann::ordered_json j;
        j["site"] = d.site;
        j["a"] = d.a;
        j["b"] = d.b;
        j["value"] = d.value;
        out += j.dump();
        out += '\n';
    }
    return out;
}

} // namespace battlekit

/*
 * Holds the process-wide environment record and launch values, and makes random identifiers. The
 * record is filled from environment variables and SDL on first use and then handed out by
 * reference, so a change made through info() is seen by later callers until reset() fills it
 * again.
 */
#include "platform/Env.h"

#include "platform/FileSystem.h"
#include "platform/Log.h"

#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <random>

namespace plat {

namespace {

EnvInfo desktopInfo()
{
    EnvInfo info;
    info.osBrand = "Linux";
    if (const char* docs = std::getenv("VELKIN_DOCUMENTS_DIR"); docs && *docs) {
        // A folder that cannot be made fails the first record write, which logs it.
        static_cast<void>(fs::makePath(docs));
        info.documentsDirectory = std::string(docs);
    } else if (char* pref = SDL_GetPrefPath("brackmoor", "velkin")) {
        std::string p(pref);
        SDL_free(pref);
        // Stops at one character, so that a bare "/" is kept.
        while (p.size() > 1 && p.back() == '/')
            p.pop_back();
        info.documentsDirectory = p;
    } else {
        logError(std::string("no documents directory: records are kept in memory only (") + SDL_GetError() + ")");
    }
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && *cache)
        info.cacheDirectory = std::string(cache);
    info.connection = ConnectionType::Wifi;
    info.deviceId = "desktop";
    return info;
}

std::optional<EnvInfo>& storage()
{
    static std::optional<EnvInfo> s;
    return s;
}

std::map<std::string, std::string>& launchValues()
{
    static std::map<std::string, std::string> v;
    return v;
}

} // namespace

EnvInfo& Env::info()
{
    if (!storage())
        storage() = desktopInfo();
    return *storage();
}

// Assigns into the same storage, so a reference obtained from info() earlier stays valid and sees
// the new values.
void Env::reset()
{
    storage() = desktopInfo();
}

std::optional<std::string> Env::launchValue(const std::string& name)
{
    auto it = launchValues().find(name);
    if (it == launchValues().end())
        return std::nullopt;
    return it->second;
}

// No value removes the entry; an empty string is stored as a value.
void Env::setLaunchValue(const std::string& name, std::optional<std::string> value)
{
    if (value)
        launchValues()[name] = *value;
    else
        launchValues().erase(name);
}

void Env::clearLaunchValues()
{
    launchValues().clear();
}

std::string Env::generateGuid()
{
    static std::mt19937_64 rng{std::random_device{}()};
    std::uint64_t a = rng(), b = rng();
    char buf[40];
    // The masks set the version digit to 4 and the top two variant bits to binary 10, which leaves
    // 122 random bits. The text is 36 characters and a NUL, within buf.
    std::snprintf(buf, sizeof buf, "%08x-%04x-%04x-%04x-%012llx", static_cast<unsigned>(a >> 32),
                  static_cast<unsigned>((a >> 16) & 0xffff), static_cast<unsigned>((a & 0x0fff) | 0x4000),
                  static_cast<unsigned>(((b >> 48) & 0x3fff) | 0x8000),
                  static_cast<unsigned long long>(b & 0xffffffffffffULL));
    return buf;
}

} // namespace plat

/*
 * Hands out one object per context and key, creating it on first request and counting takes and
 * returns. getSafety fills two maps: the entries own the objects, and the stamps record by address
 * where an object belongs, so put needs nothing but the object. put lowers the count and destroys
 * nothing; the clean calls later remove entries at zero and run their destroyers.
 */
#include "norva/manager/ShareManager.h"

#include "norva/core/Services.h"
#include "norva/util/Logger.h"

#include <vector>

namespace norva {

namespace {
} // namespace

ShareManager& ShareManager::get()
{
    return Services::get<ShareManager>();
}


std::pair<ObjectPtr, bool> ShareManager::getSafety(const std::string& context, const std::string& key,
                                                   bool counted, Destroyer destroyer, const Creator& creator)
{
    auto& entries = m_contexts[context];
    auto it = entries.find(key);
    bool created = false;
    if (it == entries.end()) {
        ObjectPtr object = creator ? creator() : nullptr;
        if (!object) return {nullptr, false};
        // Stamps of freed objects are swept whenever a new object is stored, which keeps the map
        // from growing with every object ever made.
        for (auto s = m_stamps.begin(); s != m_stamps.end();)
            s = s->second.object.expired() ? m_stamps.erase(s) : std::next(s);
        m_stamps[object.get()] = Stamp{object, context, key};
        // The entry keeps the destroyer and counted flag of the call that made it; those of later
        // calls do not replace them.
        it = entries.emplace(key, Entry{object, std::move(destroyer), 0, counted}).first;
        created = true;
    }
    if (counted) ++it->second.totalGet;
    return {it->second.object, created};
}

std::optional<bool> ShareManager::put(const ObjectPtr& object)
{
    if (!object) return false;
    auto stamp = m_stamps.find(object.get());
    if (stamp == m_stamps.end() || stamp->second.object.lock() != object) {
        Logger::error("ShareManager:put unknown obj", Value(object));
        return false;
    }
    auto context = m_contexts.find(stamp->second.context);
    // Reached after final, which clears the contexts but leaves the stamps.
    if (context == m_contexts.end()) return std::nullopt;
    auto it = context->second.find(stamp->second.key);
    if (it != context->second.end() && it->second.object == object) {
        // Takes and puts must balance, since cleanContext drops an entry only at exactly 0.
        if (it->second.safety) --it->second.totalGet;
        return true;
    }
    Logger::error("ShareManager:Mismatch obj", stamp->second.key);
    return false;
}

void ShareManager::cleanContext(std::map<std::string, Entry>& entries)
{
    // Destroyers run after the loop, so one that calls back into the manager cannot disturb the
    // iteration. An object whose count such a call brings to 0 may have to wait for the next
    // clean.
    std::vector<Entry> dropped;
    for (auto it = entries.begin(); it != entries.end();) {
        if (it->second.totalGet == 0) {
            dropped.push_back(std::move(it->second));
            it = entries.erase(it);
        } else {
            ++it;
        }
    }
    for (Entry& e : dropped)
        if (e.destroyer) e.destroyer(e.object);
}

void ShareManager::clean(const std::string& context)
{
    auto it = m_contexts.find(context);
    if (it != m_contexts.end()) cleanContext(it->second);
}

void ShareManager::clean()
{
    for (auto& [name, entries] : m_contexts)
        cleanContext(entries);
}

void ShareManager::final()
{
    // Runs the destroyers of entries at 0. Entries still in use are then dropped without theirs,
    // and their objects live on with whoever holds them.
    clean();
    m_contexts.clear();
}

void ShareManager::status() const
{
    Logger::info("---------------------ShareManager status---------------------");
    for (const auto& [context, entries] : m_contexts)
        for (const auto& [key, e] : entries)
            Logger::info("status", context, key, e.totalGet);
    Logger::info("=============================================================");
}

std::optional<long long> ShareManager::useCount(const std::string& context, const std::string& key) const
{
    auto c = m_contexts.find(context);
    if (c == m_contexts.end()) return std::nullopt;
    auto it = c->second.find(key);
    if (it == c->second.end()) return std::nullopt;
    return it->second.totalGet;
}

} // namespace norva

#pragma once

#include "norva/core/Value.h"
#include "platform/Object.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace norva {

// Single shared objects by context and key, with an optional use count. An object lives until
// `clean` finds its count at 0 (an uncounted object always counts 0) or `final` drops all.
class ShareManager {
public:
    using Creator = std::function<ObjectPtr()>;
    using Destroyer = std::function<void(const ObjectPtr&)>;

    static ShareManager& get();

    // The object under context and key, made by the creator when there is none (a creator
    // that gives nothing stores nothing). A counted take raises the use count, the creating
    // take included. The second result tells whether the object was made by this call.
    std::pair<ObjectPtr, bool> getSafety(const std::string& context, const std::string& key, bool counted,
                                         Destroyer destroyer, const Creator& creator);
    std::pair<ObjectPtr, bool> get(const std::string& context, const std::string& key, Destroyer destroyer,
                                   const Creator& creator)
    {
        return getSafety(context, key, true, std::move(destroyer), creator);
    }
    // True when the object is the one stored under its key (its count falls by one when it is
    // counted); false for nothing, an object never stored or one that another object replaced;
    // nothing when its context has no map at all.
    std::optional<bool> put(const ObjectPtr& object);
    void clean(const std::string& context);
    void clean();
    void final();
    void status() const;

    void init() {}
    void statusSetting(int, bool) {}
    void update() {}

    // The use count of the object under context and key; nothing when there is none.
    std::optional<long long> useCount(const std::string& context, const std::string& key) const;

private:
    struct Entry {
        ObjectPtr object;
        Destroyer destroyer;
        long long totalGet = 0;
        bool safety = false;
    };
    // What a stored object carries: its context and key. Kept after the object is dropped, as
    // the object keeps them; held weakly, so a freed object's address never matches.
    struct Stamp {
        std::weak_ptr<plat::Object> object;
        std::string context;
        std::string key;
    };
    void cleanContext(std::map<std::string, Entry>& entries);

    std::map<std::string, std::map<std::string, Entry>> m_contexts;
    std::map<const plat::Object*, Stamp> m_stamps;
};

} // namespace norva

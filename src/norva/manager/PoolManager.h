#pragma once

#include "norva/core/Value.h"
#include "platform/Object.h"

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace norva {

// The pool states of an object, as the pool manager sets them.
inline constexpr plat::PoolState PS_IDLE = plat::PoolState::Free;
inline constexpr plat::PoolState PS_PENDING = plat::PoolState::Returned;
inline constexpr plat::PoolState PS_USING = plat::PoolState::Using;

inline constexpr long long POOL_MAX_DEFAULT = 10;
inline constexpr long long POOL_OPERATOR_MAX_DEFAULT = 20;
inline constexpr long long POOL_UNLIMITED = 2147483647;

// The free objects one sub-pool keeps after a recycle, and the idle total of a context at
// which all its free objects are dropped.
struct PoolLimit {
    long long maxFree = POOL_MAX_DEFAULT;
    long long maxCached = POOL_OPERATOR_MAX_DEFAULT;
};
using PoolLimitTable = std::map<std::string, PoolLimit>;
using PoolLimitTablePtr = std::shared_ptr<PoolLimitTable>;

// The one recycling place: objects are taken by context name (and sub-key) and always given
// back with put; a returned object is reset and made free by the next update, and free lists
// are trimmed to their limits. A context whose name begins with "s" is shared: one object per
// sub-key, handed to every taker. Objects are held by shared_ptr, so an object dropped by a
// pool while someone still holds it stays alive for that holder.
class PoolManager {
public:
    using Creator = std::function<ObjectPtr(const Value& subKey, Args args)>;
    using Initer = std::function<void(const ObjectPtr& object, Args args)>;
    using Resetter = std::function<void(const ObjectPtr& object)>;
    using Destroyer = std::function<void(const ObjectPtr& object)>;

    struct ContextStats {
        long long cached = 0;
        long long totalGet = 0;
        long long maxed = 0;
        bool shared = false;
        std::size_t subPools = 0;
        // Every get and every accepted put since the context was registered.
        long long takes = 0;
        long long returns = 0;
    };

    static PoolManager& get();

    // Keeps the limit table (registration writes into it) and runs the registration.
    void init(PoolLimitTablePtr limits, const std::function<void()>& registration);
    void register_(const std::string& context, Creator creator, Initer initer = nullptr,
                   Resetter resetter = nullptr, Destroyer destroyer = nullptr, bool bShareObj = false);
    void unregister(const std::string& context);

    // An object of the context's sub-pool for the sub-key (its text names the sub-pool); the
    // further arguments go to the creator after the sub-key and to the initer after the object.
    [[nodiscard]] ObjectPtr getEx(const std::string& context, const Value& subKey, Args args = {});
    [[nodiscard]] ObjectPtr getEx(const std::string& context, const Value& subKey,
                                  std::initializer_list<Value> args)
    {
        return getEx(context, subKey, Args(args.begin(), args.size()));
    }
    // getEx with the empty text as the sub-key.
    [[nodiscard]] ObjectPtr get(const std::string& context, Args args = {})
    {
        return getEx(context, Value(""), args);
    }
    [[nodiscard]] ObjectPtr get(const std::string& context, std::initializer_list<Value> args)
    {
        return getEx(context, Value(""), Args(args.begin(), args.size()));
    }
    template <class T>
    [[nodiscard]] std::shared_ptr<T> getAs(const std::string& context, std::initializer_list<Value> args = {})
    {
        return std::dynamic_pointer_cast<T>(get(context, args));
    }
    template <class T>
    [[nodiscard]] std::shared_ptr<T> getExAs(const std::string& context, const Value& subKey,
                                             std::initializer_list<Value> args = {})
    {
        return std::dynamic_pointer_cast<T>(getEx(context, subKey, args));
    }

    void put(const ObjectPtr& object);
    // Once per global tick: the status report when it is on, then every sub-pool recycled.
    void update();
    // Drops the free objects of one context, or of every context.
    void gc(const std::string& context);
    void gc();
    // Recycles every sub-pool with nothing kept and forgets them; the contexts stay.
    void final();

    void status() const;
    void statusSetting(int interval, bool enabled);
    void debugLeaks() const;

    int mReportInterval = 60;
    bool mReportEnable = false;

    bool isRegistered(const std::string& context) const { return m_contexts.count(context) != 0; }
    std::optional<ContextStats> contextStats(const std::string& context) const;
    // The registered contexts, sorted.
    std::vector<std::string> contextNames() const;
    std::size_t freeCount(const std::string& subPoolId) const;
    std::size_t pendingCount(const std::string& subPoolId) const;
    std::optional<long long> subPoolTotalGet(const std::string& subPoolId) const;
    const PoolLimitTablePtr& limits() const { return m_limits; }

private:
    struct SubPool;
    struct Context {
        std::string context;
        Creator creator;
        Initer initer;
        Resetter resetter;
        Destroyer destroyer;
        bool bShareObj = false;
        std::vector<std::weak_ptr<SubPool>> pools;
        long long cached = 0;
        long long totalGet = 0;
        long long maxed = 0;
        long long takes = 0;
        long long returns = 0;
        bool shareProcess = false;
    };
    struct SubPool {
        std::string id;
        std::shared_ptr<Context> op;
        std::vector<ObjectPtr> free;
        std::vector<ObjectPtr> pending;
        long long totalGet = 0;
    };
    using SubPoolPtr = std::shared_ptr<SubPool>;

    PoolLimit limitOf(const std::string& context) const;
    std::vector<SubPoolPtr> poolsOf(const Context& op) const;
    long long trim(SubPool& sp, long long keep);
    void recycle(SubPool& sp, PoolLimit limit);
    void gcOperator(Context& op);
    void dropSubPool(const SubPoolPtr& sp);

    PoolLimitTablePtr m_limits = std::make_shared<PoolLimitTable>();
    std::map<std::string, std::shared_ptr<Context>> m_contexts;
    std::unordered_map<std::string, SubPoolPtr> m_subPools;
    std::vector<SubPoolPtr> m_subPoolOrder;
    int m_reportCountdown = 0;
};

} // namespace norva

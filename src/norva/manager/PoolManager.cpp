/*
 * Hands out pooled objects by context name and sub-key and takes them back in two stages. getEx
 * finds or makes the sub-pool and takes a free object or creates one; put only queues the object
 * or, for a shared context, marks the context. The next update lets recycle reset queued objects,
 * move them to the free list and trim the lists. A sub-pool owns its context while the context
 * refers back weakly, so the two form no ownership cycle. The context's cached count must change
 * with every push to or pop from a free list, since the limits are tested against it.
 */
#include "norva/manager/PoolManager.h"

#include "norva/core/Services.h"
#include "norva/util/Logger.h"

#include <algorithm>
#include <cstdio>

namespace norva {

namespace {


// Replaces each "%s" by the next argument, so "Get %s" with "enemy" gives "Get enemy". Once the
// arguments run out, a further "%s" is copied as it stands, and inserted text is not scanned
// again.
std::string fill(std::string_view pattern, std::initializer_list<std::string> args)
{
    std::string out;
    auto arg = args.begin();
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 's' && arg != args.end()) {
            out += *arg++;
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

void errorWithTrace(const std::string& text)
{
    Logger::error(text);
    Logger::stackTrace();
}

} // namespace

PoolManager& PoolManager::get()
{
    return Services::get<PoolManager>();
}


void PoolManager::init(PoolLimitTablePtr limits, const std::function<void()>& registration)
{
    // The table must be in place before the registration runs, because register_ writes into it.
    // It is shared with the caller, so later edits to it take effect at the next update.
    m_limits = limits ? std::move(limits) : std::make_shared<PoolLimitTable>();
    if (registration) registration();
}

void PoolManager::register_(const std::string& context, Creator creator, Initer initer, Resetter resetter,
                            Destroyer destroyer, bool bShareObj)
{
    if (context.empty()) {
        Logger::error("PoolManager:register pContext is nil.");
        return;
    }
    // Indexing adds the default limits, 10 free and 20 cached, for a context the table lacks. A
    // negative maxFree then becomes POOL_UNLIMITED.
    PoolLimit& limit = (*m_limits)[context];
    if (limit.maxFree < 0) limit.maxFree = POOL_UNLIMITED;
    if (m_contexts.count(context)) Logger::info("PoolManager:register overwrite:", context);
    auto op = std::make_shared<Context>();
    op->context = context;
    op->creator = std::move(creator);
    op->initer = std::move(initer);
    op->resetter = std::move(resetter);
    op->destroyer = std::move(destroyer);
    op->bShareObj = bShareObj;
    m_contexts[context] = std::move(op);
}

// Returns owning copies, so callers can loop over them while callbacks add or drop sub-pools.
// Expired entries are left out.
std::vector<PoolManager::SubPoolPtr> PoolManager::poolsOf(const Context& op) const
{
    std::vector<SubPoolPtr> out;
    out.reserve(op.pools.size());
    for (const auto& weak : op.pools)
        if (auto sp = weak.lock()) out.push_back(std::move(sp));
    return out;
}

// The caller must pass a pointer of its own, not a reference into m_subPools or m_subPoolOrder,
// since both entries are removed here.
void PoolManager::dropSubPool(const SubPoolPtr& sp)
{
    m_subPools.erase(sp->id);
    m_subPoolOrder.erase(std::remove(m_subPoolOrder.begin(), m_subPoolOrder.end(), sp), m_subPoolOrder.end());
}

void PoolManager::unregister(const std::string& context)
{
    auto it = m_contexts.find(context);
    if (it == m_contexts.end()) return;
    std::shared_ptr<Context> op = it->second;
    for (const SubPoolPtr& sp : poolsOf(*op)) {
        // The sub-pool is forgotten before any callback runs, so a put from a resetter or
        // destroyer is reported instead of landing in a list that is being emptied.
        dropSubPool(sp);
        recycle(*sp, {0, 0});
        // Needed besides recycle, which trims only when something was pending or a shared put was
        // marked.
        trim(*sp, 0);
    }
    op->pools.clear();
    m_contexts.erase(context);
}

ObjectPtr PoolManager::getEx(const std::string& context, const Value& subKey, Args args)
{
    if (context.empty()) {
        errorWithTrace("PoolManager:context is nil");
        return nullptr;
    }
    auto it = m_contexts.find(context);
    if (it == m_contexts.end()) {
        errorWithTrace(
            fill("PoolManager:Get %s before Register(className,func_creator,func_resetter,func_destroyer)",
                 {context}));
        return nullptr;
    }
    // The context and the sub-key's text are joined without a separator: "enemy" with "boss" gives
    // "enemyboss". The object carries this id as its pool name, and put finds the sub-pool by it.
    std::string id = context + (subKey.isNil() ? std::string() : toText(subKey));
    SubPoolPtr sp;
    if (auto found = m_subPools.find(id); found != m_subPools.end()) {
        sp = found->second;
    } else {
        sp = std::make_shared<SubPool>();
        sp->id = id;
        sp->op = it->second;
        it->second->pools.push_back(sp);
        m_subPools.emplace(id, sp);
        m_subPoolOrder.push_back(sp);
    }
    Context& op = *sp->op;
    ObjectPtr object;
    if (sp->free.empty()) {
        object = op.creator ? op.creator(subKey, args) : nullptr;
        if (!object) {
            errorWithTrace(fill("PoolManager:Get %s creator gave nothing", {context}));
            return nullptr;
        }
        // A new object enters the free list even when it is about to be taken. For an ordinary
        // context cached goes from 0 to 1 and back to 0 below; a shared object stays in the list,
        // where the next taker finds it.
        sp->free.push_back(object);
        ++op.cached;
    } else {
        object = sp->free.back();
    }
    if (!op.bShareObj) {
        sp->free.pop_back();
        --op.cached;
    }
    // Runs on every take, for new and reused objects alike, and for a shared object once per
    // taker.
    if (op.initer) op.initer(object, args);
    object->setPoolName(id);
    object->setPoolState(PS_USING);
    ++sp->totalGet;
    ++op.totalGet;
    ++op.takes;
    // The highest number of objects out at the same time, not the number of takes.
    op.maxed = std::max(op.maxed, op.totalGet);
    return object;
}

void PoolManager::put(const ObjectPtr& object)
{
    if (!object) {
        errorWithTrace("PoolManager:obj non-exist");
        return;
    }
    // An ordinary object is in use only between its take and its put, so a second put stops here
    // and cannot queue it twice.
    if (object->poolState() != PS_USING) {
        errorWithTrace(fill("PoolManager:Puting %s more than once", {object->toString()}));
        return;
    }
    if (object->poolName().empty()) {
        errorWithTrace(fill("PoolManager:Puting %s that wasn't Get from Pool", {object->toString()}));
        return;
    }
    auto found = m_subPools.find(object->poolName());
    if (found == m_subPools.end()) {
        errorWithTrace(
            fill("PoolManager:Puting %s (%s) to a non-exist pool", {object->toString(), object->poolName()}));
        return;
    }
    SubPool& sp = *found->second;
    Context& op = *sp.op;
    if (op.bShareObj) {
        // A shared object stays in use after a put, so only its count tells a put too many,
        // which would let a recycle drop an object that a holder still uses.
        if (sp.totalGet <= 0) {
            errorWithTrace(fill("PoolManager:Puting %s more than once", {object->toString()}));
            return;
        }
        // Nothing is queued for a shared object, as it never left the free list; the flag makes
        // the next update check whether unused ones should be dropped.
        op.shareProcess = true;
    } else {
        // The object cannot be taken again until recycle has reset it and moved it to the free
        // list.
        sp.pending.push_back(object);
        object->setPoolState(PS_PENDING);
    }
    --sp.totalGet;
    --op.totalGet;
    ++op.returns;
}

// Drops free objects from the back until keep remain; a negative keep drops none. With 12 free and
// a keep of 10, two go and cached falls by 2.
long long PoolManager::trim(SubPool& sp, long long keep)
{
    Context& op = *sp.op;
    if (keep < 0) return op.cached;
    while (static_cast<long long>(sp.free.size()) > keep) {
        // The object leaves the list and the count before the destroyer runs, so a destroyer that
        // calls the pool finds both in agreement.
        ObjectPtr object = std::move(sp.free.back());
        sp.free.pop_back();
        --op.cached;
        if (op.destroyer) op.destroyer(object);
    }
    return op.cached;
}

void PoolManager::recycle(SubPool& sp, PoolLimit limit)
{
    Context& op = *sp.op;
    if (!sp.pending.empty()) {
        // Moved out first, so an object that a resetter puts back into this sub-pool joins a fresh
        // list and does not disturb the loop.
        std::vector<ObjectPtr> pending = std::move(sp.pending);
        sp.pending.clear();
        for (ObjectPtr& object : pending) {
            if (op.resetter) op.resetter(object);
            object->setPoolState(PS_IDLE);
            sp.free.push_back(std::move(object));
            ++op.cached;
        }
        trim(sp, limit.maxFree);
        // The cached total spans the whole context. With limits 10 and 20, a sub-pool that gets 25
        // objects back keeps 10; when a second one also reaches 10, the total is 20 and both are
        // emptied.
        if (op.cached >= limit.maxCached)
            for (const SubPoolPtr& other : poolsOf(op))
                trim(*other, 0);
    }
    if (op.shareProcess) {
        // Cleared before the nested recycle calls below, which would otherwise enter this block
        // again without end.
        op.shareProcess = false;
        if (op.cached >= limit.maxCached)
            for (const SubPoolPtr& other : poolsOf(op))
                if (other->totalGet == 0) {
                    recycle(*other, {0, 0});
                    trim(*other, 0);
                }
    }
}

PoolLimit PoolManager::limitOf(const std::string& context) const
{
    auto it = m_limits->find(context);
    // A context without an entry gets the defaults, and the lookup adds nothing to the table.
    return it == m_limits->end() ? PoolLimit{} : it->second;
}

void PoolManager::update()
{
    if (mReportEnable) {
        if (m_reportCountdown > 0) {
            --m_reportCountdown;
        } else {
            // The countdown starts at 0, so the first update with reporting on prints at once;
            // with an interval of 60, sixty silent updates then follow.
            m_reportCountdown = mReportInterval;
            status();
        }
    }
    // By index up to the count at the start: a resetter or destroyer may take from a new sub-pool.
    const std::size_t n = m_subPoolOrder.size();
    for (std::size_t i = 0; i < n && i < m_subPoolOrder.size(); ++i) {
        const SubPoolPtr& held = m_subPoolOrder[i];
        // Most sub-pools have nothing to hand back in a frame: no limit to look up for them.
        if (held->pending.empty() && !held->op->shareProcess)
            continue;
        // A copy is needed because callbacks in recycle may add a sub-pool, and the growing vector
        // would leave the reference held dangling.
        SubPoolPtr sp = held;
        recycle(*sp, limitOf(sp->op->context));
    }
}

void PoolManager::gcOperator(Context& op)
{
    for (const SubPoolPtr& sp : poolsOf(op)) {
        // The free list of a shared sub-pool holds the very object its takers use; dropping it
        // would make the next get create a second one.
        if (op.bShareObj && sp->totalGet != 0) continue;
        recycle(*sp, {0, 0});
        trim(*sp, 0);
    }
}

void PoolManager::gc(const std::string& context)
{
    auto it = m_contexts.find(context);
    if (it != m_contexts.end()) {
        // This copy keeps the context alive should a destroyer unregister it.
        std::shared_ptr<Context> op = it->second;
        gcOperator(*op);
    }
}

void PoolManager::gc()
{
    // Works on a snapshot, so callbacks that register or unregister contexts cannot upset the
    // loop.
    std::vector<std::shared_ptr<Context>> all;
    for (auto& [name, op] : m_contexts)
        all.push_back(op);
    for (const auto& op : all)
        gcOperator(*op);
}

void PoolManager::final()
{
    // The tables are emptied before any callback runs, so a put made by one is reported as going
    // to a non-existent pool. Unlike gc, this also lets go of shared objects still in use.
    std::vector<SubPoolPtr> all = std::move(m_subPoolOrder);
    m_subPoolOrder.clear();
    m_subPools.clear();
    for (const SubPoolPtr& sp : all) {
        recycle(*sp, {0, 0});
        trim(*sp, 0);
    }
    for (auto& [name, op] : m_contexts)
        op->pools.clear();
}

void PoolManager::status() const
{
    char line[512];
    Logger::info("---------------------PoolManager status---------------------");
    std::snprintf(line, sizeof line, "%8s %8s %8s %8s %s", "[Max]", "[totalGet]", "[cached]", "[MAXED]",
                  "[context]");
    Logger::info(std::string(line));
    for (const auto& [name, op] : m_contexts) {
        // The first column is the limit on cached objects, not maxFree; snprintf cuts a line that
        // would overflow the buffer.
        std::snprintf(line, sizeof line, "%8lld|%8lld|%8lld|%8lld|  %s", limitOf(name).maxCached,
                      op->totalGet, op->cached, op->maxed, name.c_str());
        Logger::info(std::string(line));
    }
    Logger::info("------------------------------------------------------------");
}

void PoolManager::statusSetting(int interval, bool enabled)
{
    mReportInterval = interval;
    mReportEnable = enabled;
}

void PoolManager::debugLeaks() const
{
    // Lists every sub-pool with objects still out, which includes those in rightful use at the
    // time of the call.
    for (const SubPoolPtr& sp : m_subPoolOrder)
        if (sp->totalGet > 0) Logger::info("PoolManager Possible leaks:", sp->id, sp->totalGet);
}

std::optional<PoolManager::ContextStats> PoolManager::contextStats(const std::string& context) const
{
    auto it = m_contexts.find(context);
    if (it == m_contexts.end()) return std::nullopt;
    const Context& op = *it->second;
    return ContextStats{op.cached, op.totalGet, op.maxed, op.bShareObj, poolsOf(op).size(), op.takes, op.returns};
}

std::vector<std::string> PoolManager::contextNames() const
{
    std::vector<std::string> names;
    for (const auto& [name, op] : m_contexts)
        names.push_back(name);
    std::sort(names.begin(), names.end());
    return names;
}

std::size_t PoolManager::freeCount(const std::string& subPoolId) const
{
    // The id is the joined text built in getEx. An unknown sub-pool and an empty one both give 0;
    // subPoolTotalGet tells them apart.
    auto it = m_subPools.find(subPoolId);
    return it == m_subPools.end() ? 0 : it->second->free.size();
}

std::size_t PoolManager::pendingCount(const std::string& subPoolId) const
{
    auto it = m_subPools.find(subPoolId);
    return it == m_subPools.end() ? 0 : it->second->pending.size();
}

std::optional<long long> PoolManager::subPoolTotalGet(const std::string& subPoolId) const
{
    auto it = m_subPools.find(subPoolId);
    if (it == m_subPools.end()) return std::nullopt;
    return it->second->totalGet;
}

} // namespace norva

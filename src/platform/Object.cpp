/*
 * Counts live objects in one atomic that the constructor raises and the destructor lowers, and
 * builds their text form.
 */
#include "platform/Object.h"

#include <atomic>
#include <cstdio>

namespace plat {

namespace {
std::atomic<std::int64_t> g_live{0};
} // namespace

Object::Object()
{
    // Relaxed is enough: no other data depends on the count.
    g_live.fetch_add(1, std::memory_order_relaxed);
}

Object::~Object()
{
    g_live.fetch_sub(1, std::memory_order_relaxed);
}

std::string Object::toString() const
{
    return className() + ": " + addressText(this);
}

std::int64_t Object::liveCount()
{
    return g_live.load(std::memory_order_relaxed);
}

std::string addressText(const void* p)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%p", p);
    return buf;
}

} // namespace plat

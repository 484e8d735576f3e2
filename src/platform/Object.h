#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace plat {

// Where an object stands with respect to the object pools: free objects are handed out,
// used ones are out in the game, returned ones wait for the next pool update to be recycled.
enum class PoolState : std::uint8_t { None, Free, Using, Returned };

// The one root of every platform and framework object: it can be held in a dynamic value,
// pooled, and referenced weakly. Mix-ins never add a second root.
class Object : public std::enable_shared_from_this<Object> {
public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    // The short name of the object's kind, used by text forms and logs.
    virtual std::string className() const { return "Object"; }
    // "<kind>: 0x<address>", the text form of values that are neither texts, numbers nor flags.
    virtual std::string toString() const;

    const std::string& poolName() const { return m_poolName; }
    void setPoolName(std::string name) { m_poolName = std::move(name); }
    PoolState poolState() const { return m_poolState; }
    void setPoolState(PoolState s) { m_poolState = s; }

    template <class T> std::shared_ptr<T> sharedAs() { return std::dynamic_pointer_cast<T>(shared_from_this()); }
    template <class T> std::weak_ptr<T> weakAs() { return std::dynamic_pointer_cast<T>(weak_from_this().lock()); }

    // Live platform objects, reported by the scene base when a scene is destroyed.
    static std::int64_t liveCount();

private:
    std::string m_poolName;
    PoolState m_poolState = PoolState::None;
};

std::string addressText(const void* p);

} // namespace plat

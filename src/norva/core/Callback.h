#pragma once

#include "platform/Object.h"

#include <array>
#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <typeinfo>
#include <utility>

namespace norva {

// What makes two callbacks "the same function": a member function is known by its type and
// its pointer bytes, a lambda by the token it was given when it was wrapped.
struct CallbackKey {
    const std::type_info* kind = nullptr;
    std::array<unsigned char, 16> bytes{};

    friend bool operator==(const CallbackKey& a, const CallbackKey& b)
    {
        return (a.kind == b.kind || (a.kind && b.kind && *a.kind == *b.kind)) && a.bytes == b.bytes;
    }

    static CallbackKey fresh();
};

struct TokenKind {};

inline CallbackKey CallbackKey::fresh()
{
    static std::atomic<unsigned long long> next{1};
    CallbackKey k;
    k.kind = &typeid(TokenKind);
    unsigned long long n = next.fetch_add(1, std::memory_order_relaxed);
    std::memcpy(k.bytes.data(), &n, sizeof n);
    return k;
}

// A function with identity and an optional weakly held source object. Calling it while its
// source is gone does nothing: dispatchers skip expired callbacks instead of calling them.
template <class Sig> class Callback;

template <class R, class... A> class Callback<R(A...)> {
public:
    Callback() = default;
    // No function, as an empty std::function is made from nullptr.
    Callback(std::nullptr_t) noexcept {}

    // A free function or a lambda without a source; every wrap gets a key of its own, so keep
    // the callback to remove it later.
    template <class F>
        requires(!std::is_same_v<std::remove_cvref_t<F>, Callback> && std::is_invocable_r_v<R, F&, A...>)
    Callback(F&& f) : m_key(CallbackKey::fresh()), m_fn(std::forward<F>(f))
    {
    }

    // A lambda that runs only while its source lives; it is given the source first.
    template <class T, class F>
        requires std::is_base_of_v<plat::Object, T> && std::is_invocable_r_v<R, F&, T&, A...>
    static Callback bind(const std::shared_ptr<T>& source, F&& f)
    {
        Callback cb;
        cb.m_key = CallbackKey::fresh();
        cb.m_source = source;
        cb.m_hasSource = true;
        std::weak_ptr<T> weak = source;
        cb.m_fn = [weak, fn = std::forward<F>(f)](A... args) mutable -> R {
            if (auto s = weak.lock())
                return fn(*s, std::forward<A>(args)...);
            if constexpr (!std::is_void_v<R>)
                return R{};
        };
        return cb;
    }

    // A member function of a source object, known by the object and the method: wrapping the
    // same pair twice gives two equal callbacks.
    template <class T, class M>
        requires std::is_base_of_v<plat::Object, T> && std::is_member_function_pointer_v<M T::*>
    static Callback member(const std::shared_ptr<T>& source, M T::*method)
    {
        Callback cb;
        using Ptr = M T::*;
        static_assert(sizeof(Ptr) <= sizeof(CallbackKey{}.bytes));
        cb.m_key.kind = &typeid(Ptr);
        std::memcpy(cb.m_key.bytes.data(), &method, sizeof(Ptr));
        cb.m_source = source;
        cb.m_hasSource = true;
        std::weak_ptr<T> weak = source;
        cb.m_fn = [weak, method](A... args) -> R {
            if (auto s = weak.lock())
                return ((*s).*method)(std::forward<A>(args)...);
            if constexpr (!std::is_void_v<R>)
                return R{};
        };
        return cb;
    }

    explicit operator bool() const { return static_cast<bool>(m_fn); }
    bool hasSource() const { return m_hasSource; }
    bool expired() const { return m_hasSource && m_source.expired(); }
    std::shared_ptr<plat::Object> source() const { return m_source.lock(); }
    const std::weak_ptr<plat::Object>& weakSource() const { return m_source; }
    const CallbackKey& key() const { return m_key; }

    // The same function and the same source (compared by ownership, never by address).
    bool sameAs(const Callback& o) const { return m_key == o.m_key && sameSource(o); }
    bool sameFunction(const Callback& o) const { return m_key == o.m_key; }
    bool sameSource(const Callback& o) const
    {
        if (m_hasSource != o.m_hasSource)
            return false;
        if (!m_hasSource)
            return true;
        return !m_source.owner_before(o.m_source) && !o.m_source.owner_before(m_source);
    }

    R operator()(A... args) const
    {
        if (!m_fn) {
            if constexpr (!std::is_void_v<R>)
                return R{};
            else
                return;
        }
        return m_fn(std::forward<A>(args)...);
    }

private:
    CallbackKey m_key;
    std::weak_ptr<plat::Object> m_source;
    bool m_hasSource = false;
    std::function<R(A...)> m_fn;
};

} // namespace norva

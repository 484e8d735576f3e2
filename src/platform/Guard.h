#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace plat {

// The reason of the exception being handled: its what() text, or "unknown exception" for a
// throw of anything else. Only meaningful inside a catch block.
std::string currentExceptionText() noexcept;

// Logs "<seam> failed: <reason>" for the exception being handled. Never throws.
void reportSeamFailure(std::string_view seam) noexcept;

// The one guard for every place where lower code calls code above it (game callbacks, hooks,
// listeners, task steps): whatever fn throws is logged with the seam's name and answers the
// empty result, so only the unit that threw stops and the frame goes on. The name may be text
// or a function that makes it; a function is only called on failure, so a guarded call costs
// nothing while it succeeds.
template <class Name, class F> auto guard(const Name& seam, F&& fn) noexcept -> std::invoke_result_t<F&>
{
    using R = std::invoke_result_t<F&>;
    try {
        return fn();
    } catch (...) {
        if constexpr (std::is_invocable_v<const Name&>) {
            try {
                reportSeamFailure(seam());
            } catch (...) {
                reportSeamFailure("(unnamed seam)");
            }
        } else {
            reportSeamFailure(seam);
        }
    }
    if constexpr (!std::is_void_v<R>)
        return R{};
}

// A re-entry flag that is lowered however the scope ends.
class ScopedFlag {
public:
    explicit ScopedFlag(bool& flag) noexcept : m_flag(flag) { m_flag = true; }
    ~ScopedFlag() { m_flag = false; }
    ScopedFlag(const ScopedFlag&) = delete;
    ScopedFlag& operator=(const ScopedFlag&) = delete;

private:
    bool& m_flag;
};

} // namespace plat

#pragma once

// Where a call is written, taken as a default argument: the standard one where the library has
// it, a stand-in of the same shape where it does not (clang 14 over this standard library).

#include <version>
#if defined(__cpp_lib_source_location)
#include <source_location>
#endif

namespace norva {

#if defined(__cpp_lib_source_location)
using SourceSite = std::source_location;
#else
// Where a call is written, for compilers whose library has no source_location yet; the
// function is its plain name there, not its whole signature.
struct SourceSite {
    static constexpr SourceSite current(const char* file = __builtin_FILE(), int line = __builtin_LINE(),
                                        const char* function = __builtin_FUNCTION()) noexcept
    {
        SourceSite s;
        s.m_file = file;
        s.m_line = line;
        s.m_function = function;
        return s;
    }
    constexpr const char* file_name() const noexcept { return m_file; }
    constexpr unsigned line() const noexcept { return static_cast<unsigned>(m_line); }
    constexpr const char* function_name() const noexcept { return m_function; }

private:
    const char* m_file = "";
    int m_line = 0;
    const char* m_function = "";
};
#endif

} // namespace norva

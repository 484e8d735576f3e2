#pragma once

// Shared by the fuzz targets: a quiet process (bad input is logged by design, and the logs
// would drown the fuzzer's own output), a reader that splits one input into parts, and a
// check that aborts, so that a broken property is a finding like a crash.

#include "norva/util/Logger.h"
#include "platform/Log.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <unistd.h>

namespace fuzzing {

inline void quiet()
{
    static const bool done = [] {
        norva::Logger::setTarget([](int, std::span<const norva::Value>) {});
        plat::setLogSink([](plat::LogLevel, const std::string&) {});
        return true;
    }();
    (void)done;
}

// Takes an input apart from its front: numbers first, then texts cut at a separator byte.
class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : m_rest(reinterpret_cast<const char*>(data), size) {}

    std::uint8_t byte()
    {
        if (m_rest.empty()) return 0;
        auto b = static_cast<std::uint8_t>(m_rest.front());
        m_rest.remove_prefix(1);
        return b;
    }
    // The text up to the next separator (taken away with it), or all that is left.
    std::string_view part(char separator = '\0')
    {
        std::size_t at = m_rest.find(separator);
        std::string_view out = m_rest.substr(0, at);
        m_rest = at == std::string_view::npos ? std::string_view() : m_rest.substr(at + 1);
        return out;
    }
    std::string_view rest() const { return m_rest; }

private:
    std::string_view m_rest;
};

// A fresh folder of the process under the system temporary folder, removed at exit (the path
// is never destroyed, so the exit handler can still read it).
inline const std::filesystem::path& scratchFolder()
{
    static const std::filesystem::path* dir = [] {
        auto* d = new std::filesystem::path(std::filesystem::temp_directory_path() /
                                            ("velkin_fuzz_" + std::to_string(::getpid())));
        std::filesystem::create_directories(*d);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(scratchFolder(), ignored);
        });
        return d;
    }();
    return *dir;
}

[[noreturn]] inline void broken(const char* what, std::string_view detail = {})
{
    std::string text(detail);
    std::fprintf(stderr, "fuzz property broken: %s\n%s\n", what, text.c_str());
    std::abort();
}

inline void check(bool ok, const char* what, std::string_view detail = {})
{
    if (!ok) broken(what, detail);
}

} // namespace fuzzing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

// The input script of timed touches and keys.

#include "FuzzSupport.h"

#include "platform/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzing::quiet();
    std::string error;
    auto script = plat::InputScript::parse(std::string_view(reinterpret_cast<const char*>(data), size), &error);
    fuzzing::check(script.has_value() || !error.empty(), "a refused script says why");
    return 0;
}

// Animation content: a data file read as the tweened library (both formats) takes it.

#include "FuzzSupport.h"

#include "norva/factory/AniLib.h"
#include "norva/util/DataLiteral.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzing::quiet();
    auto value = norva::parseDataFile(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!value) value = norva::parseDataValue(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!value) return 0;
    auto lib = norva::AniLib::create();
    lib->LoadFromData(*value);
    lib->dispose();
    return 0;
}

// Names given to the resource library: whatever a name holds, a name the library accepts
// stays inside the working folder, and reading it never reaches outside. It only reads, from
// the run-time root it is started in.

#include "FuzzSupport.h"

#include "norva/manager/ResourceManager.h"
#include "platform/FileSystem.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzing::quiet();
    std::string name(reinterpret_cast<const char*>(data), size);
    std::string normal = norva::ResourceManager::normalizePath(name);
    if (plat::fs::isConfinedRelativePath(normal)) {
        fuzzing::check(!normal.empty() && normal.front() != '/', "a confined name is relative", normal);
        fuzzing::check(normal.find('\0') == std::string::npos, "a confined name holds no NUL byte", normal);
        std::string_view rest = normal;
        while (!rest.empty()) {
            std::size_t slash = rest.find('/');
            fuzzing::check(rest.substr(0, slash) != "..", "a confined name has no '..' segment", normal);
            rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        }
    }
    auto& rm = norva::ResourceManager::get();
    (void)rm.loadFile(name, false, nullptr, true);
    (void)rm.loadMD5(name);
    return 0;
}

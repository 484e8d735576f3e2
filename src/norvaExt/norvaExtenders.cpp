#include "norvaExt/norvaExtenders.h"

#include "norva/lang/string.h"

#include <cstdio>
#include <string>

namespace norva::Log {

void t(const Value& value, const Value& name, const Value& unsorted)
{
    Logger::printTable(value, name, unsorted.isNil() || unsorted.truthy());
}

void c(const Value& text)
{
    std::string out = lstring::consoleText(toText(text));
    out += '\n';
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fflush(stdout);
}

} // namespace norva::Log

// The extension step gfExtendNorvaFramework() belongs below, in namespace norva, once the
// classes it changes exist.

/*
 * Text-only path helpers: neither looks at the file system, so a path need not exist.
 */
#include "norva/util/Directory.h"

namespace norva {

std::string Directory::getParentDir(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

// A separator is dropped when the character before it was also one, so "a\//b|c" gives "a/b/c".
std::string Directory::normalizePath(std::string_view path)
{
    std::string out;
    out.reserve(path.size());
    bool inRun = false;
    for (char c : path) {
        const bool separator = c == '/' || c == '|' || c == '\\';
        if (separator && inRun)
            continue;
        out += separator ? '/' : c;
        inRun = separator;
    }
    return out;
}

} // namespace norva

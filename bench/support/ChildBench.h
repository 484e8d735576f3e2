#pragma once

// The benchmarks that time the game in child processes of their own: offscreen drivers, the
// staged run-time root as the working folder, and the benchmark's own path to start the children.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace bench_support {

// The path of the running benchmark after entering `root`; empty (with a line naming `bench`)
// when the root cannot be entered or the path cannot be read.
inline std::string enterStagedRoot(const char* bench, const char* root)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (chdir(root) != 0) {
        std::fprintf(stderr, "%s: cannot enter %s\n", bench, root);
        return {};
    }
    char self[4096];
    const ssize_t len = readlink("/proc/self/exe", self, sizeof self - 1);
    if (len <= 0) {
        std::fprintf(stderr, "%s: cannot read its own path\n", bench);
        return {};
    }
    return std::string(self, static_cast<std::size_t>(len));
}

} // namespace bench_support

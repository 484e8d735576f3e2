#pragma once

#include "platform/Image.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

struct RunResult {
    int exitCode = -1;
    std::string output; // standard output and standard error together
};

// Runs the game binary headless (offscreen video, dummy audio) with the given arguments, in the
// run-time root, and waits for it.
RunResult runVelkin(const std::vector<std::string>& args, const std::string& extraEnv = "");

// Runs a tool of the build with the given arguments in a folder, and waits for it.
RunResult runTool(const std::string& binary, const std::vector<std::string>& args, const std::string& folder);

// Runs a shell command and waits for it; standard output (and whatever the command sends there)
// is the output.
RunResult runCommand(const std::string& command);
// A text quoted for the shell.
std::string shellQuote(const std::string& s);
// Width and height from a PNG file's header; {0, 0} when it is not a PNG.
std::pair<int, int> pngSize(const std::string& path);
// A screenshot the binary wrote, decoded; nothing when it cannot be read.
std::optional<plat::Image> picture(const std::string& path);
using Rgb = std::array<int, 3>;
Rgb pixelAt(const plat::Image& img, int x, int y);

} // namespace testing_support

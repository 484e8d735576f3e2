/*
 * Composes shell command lines from quoted words, runs them through popen and returns their output
 * and exit code. The binary and tool runners change folder first, join standard error to standard
 * output and go through runShell. The image helpers then inspect picture files, from the header
 * alone or from decoded pixels.
 */
#include "support/RunBinary.h"

#include "support/TempDir.h"
#include "platform/FileSystem.h"

#include <array>
#include <cstdio>
#include <sys/wait.h>

namespace testing_support {

// Inside single quotes the shell takes everything literally except the quote itself, which is
// closed, escaped and reopened: it's becomes 'it'\''s'. An empty text becomes '' and so still
// counts as an argument.
std::string shellQuote(const std::string& s)
{
    std::string out = "'";
    for (char c : s) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

RunResult runCommand(const std::string& command)
{
    RunResult r;
    FILE* p = popen(command.c_str(), "r");
    if (!p)
        return r;
    std::array<char, 4096> buf;
    std::size_t n;
    // Reads to the end before pclose waits for the command, and appends by count, so zero bytes in
    // the output survive.
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0)
        r.output.append(buf.data(), n);
    int status = pclose(p);
    // An exit with 3 gives 3; an end by a signal has no exit code and gives -1, the same as a
    // popen that failed.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

RunResult runShell(const std::string& cmd);

RunResult runVelkin(const std::vector<std::string>& args, const std::string& extraEnv)
{
    std::string cmd = "cd " + shellQuote(VELKIN_RES_DIR) + " && env SDL_AUDIODRIVER=dummy ";
    // `extraEnv` follows these settings on the env line, so a variable repeated there wins. It
    // goes in unquoted and can hold several NAME=value pairs.
    if (!std::getenv("DISPLAY") || std::getenv("SDL_VIDEODRIVER"))
        cmd += "SDL_VIDEODRIVER=offscreen ";
    cmd += extraEnv + " " + shellQuote(VELKIN_BINARY);
    for (const std::string& a : args)
        cmd += " " + shellQuote(a);
    return runShell(cmd + " 2>&1");
}

RunResult runTool(const std::string& binary, const std::vector<std::string>& args, const std::string& folder)
{
    std::string cmd = "cd " + shellQuote(folder) + " && " + shellQuote(binary);
    for (const std::string& a : args)
        cmd += " " + shellQuote(a);
    return runShell(cmd + " 2>&1");
}

RunResult runShell(const std::string& cmd)
{
    RunResult r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p)
        return r;
    std::array<char, 4096> buf;
    std::size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0)
        r.output.append(buf.data(), n);
    int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

std::pair<int, int> pngSize(const std::string& path)
{
    std::string bytes = readFileBytes(path);
    // The width sits at bytes 16 to 19 and the height at 20 to 23, so 24 bytes are the least that
    // can be read.
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0)
        return {0, 0};
    auto be32 = [&](std::size_t at) {
        // The casts stop a byte of 0x80 or more from being sign-extended. Bytes 0, 0, 1, 64 give
        // 256 + 64 = 320.
        return (static_cast<unsigned char>(bytes[at]) << 24) | (static_cast<unsigned char>(bytes[at + 1]) << 16) |
               (static_cast<unsigned char>(bytes[at + 2]) << 8) | static_cast<unsigned char>(bytes[at + 3]);
    };
    return {static_cast<int>(be32(16)), static_cast<int>(be32(20))};
}

std::optional<plat::Image> picture(const std::string& path)
{
    auto bytes = plat::fs::readFile(path);
    return bytes ? plat::decodeImage(*bytes, path) : std::nullopt;
}

Rgb pixelAt(const plat::Image& img, int x, int y)
{
    // The point has to lie inside the image, as the offset is used unchecked; alpha is left out of
    // the result.
    const std::uint8_t* p = img.pixels.data() + (static_cast<std::size_t>(y) * img.width + x) * 4;
    return {p[0], p[1], p[2]};
}

} // namespace testing_support

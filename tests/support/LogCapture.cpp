/*
 * Captures what a test logs or prints and puts the process back afterwards. LogCapture takes over
 * the logger's clock and target and the TZ variable; StdoutCapture swaps file descriptor 1 for a
 * temporary file. Both change process-wide state, so nested captures should end in reverse order.
 */
#include "support/LogCapture.h"

#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

namespace testing_support {

long long LogCapture::fixedTime()
{
    // Years count from 1900 and months from 0, so 2 is March; timegm reads the fields as UTC
    // whatever TZ says.
    std::tm tm{};
    tm.tm_year = 2024 - 1900;
    tm.tm_mon = 2;
    tm.tm_mday = 5;
    tm.tm_hour = 13;
    tm.tm_min = 4;
    tm.tm_sec = 5;
    return static_cast<long long>(timegm(&tm));
}

LogCapture::LogCapture()
{
    // Copied, because setenv may invalidate the pointer getenv gave. The flag keeps an unset TZ
    // apart from an empty one.
    if (const char* tz = std::getenv("TZ")) {
        m_hadTz = true;
        m_oldTz = tz;
    }
    setenv("TZ", "UTC", 1);
    tzset();
    norva::Logger::reset();
    norva::Logger::setClock([] { return fixedTime(); });
    norva::Logger::setTarget([this](int colour, std::span<const norva::Value> pieces) {
        Line line;
        line.colour = colour;
        for (const norva::Value& p : pieces)
            line.pieces.push_back(norva::toText(p));
        line.text = norva::Logger::lineText(pieces);
        m_lines.push_back(std::move(line));
    });
}

LogCapture::~LogCapture()
{
    // The target holds a pointer to this object, so it is dropped before the lines are destroyed.
    norva::Logger::reset();
    if (m_hadTz)
        setenv("TZ", m_oldTz.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

std::vector<std::string> LogCapture::texts() const
{
    std::vector<std::string> out;
    for (const Line& l : m_lines)
        out.push_back(l.text);
    return out;
}

bool LogCapture::contains(std::string_view fragment) const
{
    for (const Line& l : m_lines)
        if (l.text.find(fragment) != std::string::npos) return true;
    return false;
}

StdoutCapture::StdoutCapture()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "velkin-stdout-XXXXXX").string();
    char* name = pattern.data();
    m_file = mkstemp(name);
    m_path = name;
    // Text buffered earlier would otherwise land in the capture file.
    std::fflush(stdout);
    m_saved = dup(STDOUT_FILENO);
    dup2(m_file, STDOUT_FILENO);
}

StdoutCapture::~StdoutCapture()
{
    finish();
}

std::string StdoutCapture::finish()
{
    // A negative m_saved marks a finished capture, so the destructor can call this again and a
    // second call gives an empty string.
    if (m_saved < 0) return "";
    // Flushed while descriptor 1 is still the file, or the last output would reach the real
    // stdout.
    std::fflush(stdout);
    dup2(m_saved, STDOUT_FILENO);
    close(m_saved);
    m_saved = -1;
    std::string out;
    // Both descriptors share one offset, which the writes left at the end.
    lseek(m_file, 0, SEEK_SET);
    char buf[4096];
    for (ssize_t n; (n = read(m_file, buf, sizeof buf)) > 0;)
        out.append(buf, static_cast<std::size_t>(n));
    close(m_file);
    unlink(m_path.c_str());
    return out;
}

} // namespace testing_support

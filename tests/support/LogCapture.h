#pragma once

#include "norva/util/Logger.h"

#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

// Resets the logger, fixes its clock at 2024-03-05 13:04:05 in UTC (the zone is set for the
// capture's life) and records every line the logger hands to its target.
class LogCapture {
public:
    struct Line {
        int colour = 0;
        std::vector<std::string> pieces; // text forms
        std::string text;                // Logger::lineText of the pieces
    };

    static long long fixedTime();

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& lines() const { return m_lines; }
    std::vector<std::string> texts() const;
    // Whether a line's text holds the fragment.
    bool contains(std::string_view fragment) const;
    void clear() { m_lines.clear(); }

private:
    std::vector<Line> m_lines;
    std::string m_oldTz;
    bool m_hadTz = false;
};

// Standard output (file descriptor 1) sent into a temporary file while the capture lives.
class StdoutCapture {
public:
    StdoutCapture();
    ~StdoutCapture();
    StdoutCapture(const StdoutCapture&) = delete;
    StdoutCapture& operator=(const StdoutCapture&) = delete;
    // Restores standard output and gives everything written meanwhile.
    std::string finish();

private:
    int m_saved = -1;
    int m_file = -1;
    std::string m_path;
};

} // namespace testing_support

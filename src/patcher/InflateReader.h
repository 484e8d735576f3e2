#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <memory>
#include <string>

namespace velkin {

// Reads the inflated bytes of a zlib or gzip stream (told apart by its header) from an input
// stream, a buffer at a time, so that a large patch never sits in memory whole.
//
// The stream is complete only when inflate reports its end: input that runs out before, or
// data inflate refuses, fails the reader (a short read, then failed() with the reason).
class InflateReader {
public:
    explicit InflateReader(std::istream& in);
    ~InflateReader();
    InflateReader(const InflateReader&) = delete;
    InflateReader& operator=(const InflateReader&) = delete;

    // Up to n inflated bytes; fewer only at the stream's end or when it fails.
    std::size_t read(char* out, std::size_t n);
    // Every inflated byte has been read and inflate reported the stream's end.
    bool atEnd() const { return m_end; }
    bool failed() const { return !m_error.empty(); }
    const std::string& error() const { return m_error; }
    std::uint64_t inflatedBytes() const { return m_inflated; }

private:
    bool refill();

    std::istream& m_in;
    std::unique_ptr<struct InflateState> m_z;
    std::unique_ptr<char[]> m_buf;
    bool m_inputDone = false;
    bool m_end = false;
    std::string m_error;
    std::uint64_t m_inflated = 0;
};

} // namespace velkin

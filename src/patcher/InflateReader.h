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
// The stream is complete only when inflate reports its end and no input is left: input that
// runs out before, data inflate refuses, or bytes after a zlib stream's end fail the reader (a
// short read, then failed() with the reason). A gzip file's members are read one after another.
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
    // Inflate reported an end mark: the end of the input, the next gzip member, or an error.
    void endOfMember();

    std::istream& m_in;
    std::unique_ptr<struct InflateState> m_z;
    std::unique_ptr<char[]> m_buf;
    bool m_inputDone = false;
    bool m_end = false;
    bool m_sawInput = false;
    bool m_gzip = false;
    std::string m_error;
    std::uint64_t m_inflated = 0;
};

} // namespace velkin

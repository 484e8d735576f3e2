/*
 * Inflates on demand: read drives zlib into the caller's memory, refill feeds it from the input
 * stream, and endOfMember decides what an end mark means. All three work on one z_stream, whose
 * avail_in says how much buffered input is left. Once an error or the end is recorded, further
 * reads return 0.
 */
#include "patcher/InflateReader.h"

#include <algorithm>
#include <zlib.h>

namespace velkin {

namespace {
constexpr std::size_t INPUT_BUFFER = 256 * 1024;
// 15 window bits, +32: a zlib or a gzip header, found by inflate itself.
constexpr int WINDOW_BITS = 15 + 32;
} // namespace

struct InflateState {
    // Zeroed because zlib reads the allocator and input fields during initialisation; open records
    // whether inflateEnd is due.
    z_stream z{};
    bool open = false;
};

InflateReader::InflateReader(std::istream& in)
    : m_in(in), m_z(std::make_unique<InflateState>()), m_buf(std::make_unique<char[]>(INPUT_BUFFER))
{
    if (inflateInit2(&m_z->z, WINDOW_BITS) != Z_OK)
        m_error = "inflate could not start";
    else
        m_z->open = true;
}

InflateReader::~InflateReader()
{
    if (m_z->open)
        inflateEnd(&m_z->z);
}

bool InflateReader::refill()
{
    if (m_inputDone)
        return false;
    // Call only with avail_in at 0, since this overwrites the buffer. A short last read sets the
    // stream's fail state yet still delivers its bytes, so gcount decides.
    m_in.read(m_buf.get(), static_cast<std::streamsize>(INPUT_BUFFER));
    std::streamsize got = m_in.gcount();
    if (got <= 0) {
        m_inputDone = true;
        return false;
    }
    if (!m_in)
        m_inputDone = true;
    m_z->z.next_in = reinterpret_cast<Bytef*>(m_buf.get());
    m_z->z.avail_in = static_cast<uInt>(got);
    if (!m_sawInput) {
        m_sawInput = true;
        m_gzip = got >= 2 && static_cast<unsigned char>(m_buf[0]) == 0x1f && static_cast<unsigned char>(m_buf[1]) == 0x8b;
    }
    return true;
}

void InflateReader::endOfMember()
{
    z_stream& z = m_z->z;
    // A member can end exactly at the buffer's edge, so more input is tried before calling it the
    // end.
    if (z.avail_in == 0)
        refill();
    if (z.avail_in == 0) {
        m_end = true;
        return;
    }
    // Input after an end mark: a gzip file may hold several members, read one after another;
    // after a zlib stream's end nothing may follow.
    if (!m_gzip) {
        m_error = "data after the end of the compressed stream";
        return;
    }
    // From here on a gzip header is required; the reset keeps the unread input.
    if (inflateReset2(&z, 15 + 16) != Z_OK)
        m_error = "inflate could not start the next gzip member";
}

std::size_t InflateReader::read(char* out, std::size_t n)
{
    std::size_t done = 0;
    z_stream& z = m_z->z;
    while (done < n && !m_end && m_error.empty()) {
        if (z.avail_in == 0)
            refill();
        // avail_out is a uInt, so a larger request is served in pieces of at most 1 GiB.
        const std::size_t chunk = std::min<std::size_t>(n - done, 1u << 30);
        z.next_out = reinterpret_cast<Bytef*>(out + done);
        z.avail_out = static_cast<uInt>(chunk);
        int rc = inflate(&z, Z_NO_FLUSH);
        const std::size_t produced = chunk - z.avail_out;
        done += produced;
        m_inflated += produced;
        if (rc == Z_STREAM_END)
            endOfMember();
        else if (rc != Z_OK && rc != Z_BUF_ERROR)
            m_error = std::string("inflate error: ") + (z.msg ? z.msg : std::to_string(rc));
        else if (produced == 0 && z.avail_in == 0 && m_inputDone)
            m_error = "the compressed stream ends before its end mark";
    }
    return done;
}

} // namespace velkin

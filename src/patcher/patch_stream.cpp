/*
 * Builds patch records as plain byte strings and compresses a finished run of them in one call.
 * Records have no separator, so their length fields alone mark where the next one begins.
 */
#include "patcher/patch_stream.h"

#include <zlib.h>

namespace velkin::patch_stream {

// Shifting makes the byte order independent of the host: 258 becomes 02 01 00 00.
std::string le32(std::uint32_t n)
{
    std::string out(4, '\0');
    for (int i = 0; i < 4; ++i)
        out[static_cast<std::size_t>(i)] = static_cast<char>((n >> (8 * i)) & 0xff);
    return out;
}

// Both sizes are narrowed to 32 bits and must fit. Path "a/b" with data "hi" takes 4 + 3 + 1 + 4 +
// 2 = 14 bytes.
std::string writeRecord(std::string_view path, std::string_view data, char op)
{
    std::string out = le32(static_cast<std::uint32_t>(path.size()));
    out += path;
    out += op;
    out += le32(static_cast<std::uint32_t>(data.size()));
    out += data;
    return out;
}

std::string deleteRecord(std::string_view path)
{
    std::string out = le32(static_cast<std::uint32_t>(path.size()));
    out += path;
    out += '-';
    return out;
}

std::string deflate(std::string_view raw, int level, bool gzip)
{
    z_stream z{};
    if (deflateInit2(&z, level, Z_DEFLATED, gzip ? 15 + 16 : 15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    std::string out;
    // Room for the worst case, so that a single Z_FINISH call can complete the stream.
    out.resize(deflateBound(&z, static_cast<uLong>(raw.size())) + 64);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(raw.data()));
    z.avail_in = static_cast<uInt>(raw.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    int rc = ::deflate(&z, Z_FINISH);
    out.resize(out.size() - z.avail_out);
    deflateEnd(&z);
    return rc == Z_STREAM_END ? out : std::string();
}

} // namespace velkin::patch_stream

/*
 * Builds map text from small string steps that hold no state. For the packed encodings,
 * dataElement turns the gids into little-endian bytes, deflates them for zlib or gzip, and then
 * encodes the result as base64. The plain and CSV forms skip those steps and write decimal
 * numbers.
 */
#include "TmxWriter.h"

#include <openssl/evp.h>
#include <zlib.h>

namespace tmxwriter {

std::string base64(const std::string& bytes)
{
    // EVP_EncodeBlock also writes a terminating NUL, hence the extra byte, which the resize drops:
    // 5 input bytes need 8 characters plus 1.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    int n =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                        reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

std::string littleEndian(const std::vector<std::uint32_t>& gids)
{
    std::string out;
    // Shifting fixes the byte order whatever the host's: gid 258 becomes 02 01 00 00.
    for (std::uint32_t g : gids)
        for (int k = 0; k < 4; ++k)
            out += static_cast<char>((g >> (8 * k)) & 0xff);
    return out;
}

std::string zlibBytes(const std::string& bytes, bool gzip)
{
    z_stream zs{};
    // Window bits of 15 give a zlib wrapper; adding 16 selects gzip.
    deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, gzip ? 31 : 15, 8, Z_DEFAULT_STRATEGY);
    // deflateBound needs the initialised stream. Its upper bound lets one deflate call with
    // Z_FINISH take the whole input, so no output loop is needed.
    std::string out(deflateBound(&zs, bytes.size()) + 32, '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    zs.avail_in = static_cast<uInt>(bytes.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

std::string dataElement(const std::vector<std::uint32_t>& gids, Encoding encoding)
{
    std::string body;
    switch (encoding) {
    case Encoding::Plain:
        for (std::uint32_t g : gids)
            body += "<tile gid=\"" + std::to_string(g) + "\"/>";
        return "<data>" + body + "</data>";
    case Encoding::Csv:
        // The separator precedes every number but the first, so no comma trails.
        for (std::size_t i = 0; i < gids.size(); ++i)
            body += (i ? ",\n " : "\n ") + std::to_string(gids[i]);
        return "<data encoding=\"csv\">" + body + "\n</data>";
    case Encoding::Base64:
        return "<data encoding=\"base64\">\n   " + base64(littleEndian(gids)) + "\n</data>";
    case Encoding::Zlib:
        return "<data encoding=\"base64\" compression=\"zlib\">" +
               base64(zlibBytes(littleEndian(gids), false)) + "</data>";
    case Encoding::Gzip:
        return "<data encoding=\"base64\" compression=\"gzip\">" +
               base64(zlibBytes(littleEndian(gids), true)) + "</data>";
    }
    return "";
}

std::string mapText(int width, int height, const std::string& inside)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.0\" orientation=\"orthogonal\" "
           "width=\"" +
           std::to_string(width) + "\" height=\"" + std::to_string(height) +
           "\" tilewidth=\"32\" tileheight=\"32\">\n" + inside + "\n</map>\n";
}

} // namespace tmxwriter

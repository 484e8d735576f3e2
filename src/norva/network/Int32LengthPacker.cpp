/*
 * Cuts a byte stream into length-prefixed messages and hands each complete body to the handler.
 * The caller keeps the bytes that unpack returns and puts them in front of the next chunk, so no
 * partial frame is stored here.
 */
#include "norva/network/Int32LengthPacker.h"

#include "norva/util/Logger.h"

#include <cstdint>
#include <cstring>

namespace norva {

std::string Int32LengthPacker::frame(std::string_view body)
{
    // The body "abc" gives 7 bytes: the length 3 in the machine's own byte order, then the text.
    auto len = static_cast<std::int32_t>(body.size());
    std::string out(HEAD_LEN, '\0');
    std::memcpy(out.data(), &len, HEAD_LEN);
    out.append(body);
    return out;
}

std::optional<std::string> Int32LengthPacker::unpack(const std::string& socketName, std::string bytes)
{
    std::size_t pos = 0;
    // pos never passes the end of bytes, which keeps this unsigned subtraction from wrapping.
    while (bytes.size() - pos >= HEAD_LEN) {
        std::int32_t len = 0;
        std::memcpy(&len, bytes.data() + pos, HEAD_LEN);
        // The sign is tested before the cast, which would turn -1 into a huge size.
        if (len < 0 || static_cast<std::size_t>(len) > m_maxBody) {
            Logger::error("Int32LengthPacker", "unpack()", "bad frame length:", len, "socket:", socketName);
            return std::nullopt;
        }
        auto n = static_cast<std::size_t>(len);
        // With 5 bytes left and a length of 9, only 1 body byte is there, so all 5 go back to the
        // caller, head included.
        if (bytes.size() - pos - HEAD_LEN < n)
            break;
        std::string body = bytes.substr(pos + HEAD_LEN, n);
        pos += HEAD_LEN + n;
        if (m_onMessage) {
            const std::uint64_t closes = m_closes;
            m_onMessage(socketName, std::move(body));
            // A handler that closed the socket ended the stream: the rest of the chunk is not
            // its messages any more.
            if (m_closes != closes)
                return std::string();
        }
    }
    return bytes.substr(pos);
}

void Int32LengthPacker::onClose(const std::string&)
{
    ++m_closes;
}

} // namespace norva

#pragma once

#include "norva/network/SocketPacker.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace norva {

// Frames of a native 4-byte signed length L followed by L bytes of body. A negative length or
// one above the limit breaks the stream: the socket disconnects instead of waiting for it.
class Int32LengthPacker : public SocketPacker {
public:
    static constexpr std::size_t HEAD_LEN = 4;
    static constexpr std::size_t DEFAULT_MAX_BODY = 1u << 20;

    using Handler = std::function<void(const std::string& socketName, std::string body)>;
    explicit Int32LengthPacker(Handler onMessage, std::size_t maxBody = DEFAULT_MAX_BODY)
        : m_onMessage(std::move(onMessage)), m_maxBody(maxBody)
    {
    }

    // The frame of one body.
    static std::string frame(std::string_view body);

    // Stops at the message whose handler closed the socket.
    std::optional<std::string> unpack(const std::string& socketName, std::string bytes) override;
    void onClose(const std::string& socketName) override;

private:
    Handler m_onMessage;
    std::size_t m_maxBody;
    std::uint64_t m_closes = 0;
};

} // namespace norva

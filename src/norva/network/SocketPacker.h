#pragma once

#include <optional>
#include <string>

namespace norva {

// Turns a socket's received bytes into messages. The socket hands every received chunk to
// decode, then the joined bytes to unpack, which delivers the whole messages itself and gives
// back the bytes of an incomplete one to be joined in front of the next chunk.
class SocketPacker {
public:
    virtual ~SocketPacker() = default;
    // Transforms a received chunk (and the outgoing bytes shown by the send dump).
    virtual std::string decode(std::string bytes) { return bytes; }
    // The incomplete rest, or nothing when the stream cannot be framed any more (the socket
    // then disconnects).
    virtual std::optional<std::string> unpack(const std::string& socketName, std::string bytes) = 0;
    // Told whenever the socket closes.
    virtual void onClose(const std::string&) {}
};

} // namespace norva

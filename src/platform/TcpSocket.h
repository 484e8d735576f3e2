#pragma once

#include "platform/Object.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace plat {

// A non-blocking TCP connection. No call ever waits: readiness is asked with a zero wait, and
// a host name is looked up on a worker while the connection counts as "still connecting".
//
// Status texts: "" for success, "timeout" for "not yet" (nothing to read, not connected yet,
// the send buffer is full), "closed" when the peer has closed or reset the connection,
// "Socket is not connected", "connection refused", or the system's own text for other errors.
class TcpSocket : public Object {
public:
    static std::shared_ptr<TcpSocket> create();
    ~TcpSocket() override;
    std::string className() const override { return "TcpSocket"; }

    // Applied when the connection is made.
    void setNoDelay(bool on) { m_noDelay = on; }
    void setLinger(bool on, int seconds)
    {
        m_linger = on;
        m_lingerSeconds = seconds;
    }

    // Starts connecting; the outcome is read through checkWritable().
    void connect(const std::string& host, int port);
    // "" once connected, "timeout" while the connection is under way, else why it failed (a
    // refused connection reports "connection refused" at once).
    std::string checkWritable();
    // "" when bytes or the peer's close wait to be received, "timeout" when nothing does.
    std::string checkReadable();

    struct Received {
        std::string data;
        std::string status;
    };
    // Up to `max` bytes: status "" with the bytes, or "timeout", "closed", or an error.
    Received receive(std::size_t max);

    struct Sent {
        std::size_t count = 0;
        std::string error;
    };
    // One system call (signals suppressed): error "" with the bytes that went out (perhaps fewer
    // than given), "timeout" when the send buffer is full and nothing went out, else the failure.
    Sent send(std::string_view bytes);

    void shutdown();
    void close();
    bool isOpen() const { return m_fd >= 0 || m_resolving; }
    // Send system calls made on this socket (a statistic).
    std::uint64_t sendCalls() const { return m_sendCalls; }

private:
    void startConnect(const std::string& address);

    int m_fd = -1;
    int m_port = 0;
    bool m_connected = false;
    bool m_resolving = false;
    bool m_noDelay = false;
    bool m_linger = false;
    int m_lingerSeconds = 0;
    std::uint64_t m_generation = 0;
    std::uint64_t m_sendCalls = 0;
    std::string m_error;
};

} // namespace plat

#pragma once

// A TCP listener on 127.0.0.1 that a test drives by hand from its own thread: accept, send and
// receive with bounded waits. It stands in for the echo and frame servers of socket tests.

#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <string_view>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>

namespace testing_support {

class TcpPeer {
public:
    TcpPeer() = default;
    explicit TcpPeer(int fd) : m_fd(fd) {}
    ~TcpPeer() { close(); }
    TcpPeer(TcpPeer&& o) noexcept : m_fd(std::exchange(o.m_fd, -1)) {}
    TcpPeer& operator=(TcpPeer&& o) noexcept
    {
        if (this != &o) {
            close();
            m_fd = std::exchange(o.m_fd, -1);
        }
        return *this;
    }

    bool valid() const { return m_fd >= 0; }
    bool send(std::string_view bytes)
    {
        while (!bytes.empty()) {
            ssize_t n = ::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
        return true;
    }
    // Reads until `atLeast` bytes came or `ms` passed without any.
    std::string receive(std::size_t atLeast, int ms = 500)
    {
        std::string out;
        while (out.size() < atLeast) {
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, ms) <= 0)
                break;
            char buf[65536];
            ssize_t n = ::recv(m_fd, buf, sizeof buf, 0);
            if (n <= 0)
                break;
            out.append(buf, static_cast<std::size_t>(n));
        }
        return out;
    }
    // Whether the other side has closed (a read gives end of stream within `ms`).
    bool peerClosed(int ms = 500)
    {
        pollfd p{m_fd, POLLIN, 0};
        if (::poll(&p, 1, ms) <= 0)
            return false;
        char c;
        return ::recv(m_fd, &c, 1, MSG_PEEK) == 0;
    }
    // Ends the connection with a reset instead of a close: a hostile peer's abrupt end.
    void reset()
    {
        if (m_fd < 0)
            return;
        linger lg{1, 0};
        ::setsockopt(m_fd, SOL_SOCKET, SO_LINGER, &lg, sizeof lg);
        close();
    }
    void close()
    {
        if (m_fd >= 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }

private:
    int m_fd = -1;
};

class LoopbackTcpServer {
public:
    // A backlog of 0 holds one connection the server never accepts; a second connect then
    // stays pending (its handshake is never answered).
    explicit LoopbackTcpServer(int backlog = 16)
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(m_fd, backlog) != 0)
            return;
        socklen_t len = sizeof a;
        getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &len);
        m_port = ntohs(a.sin_port);
    }
    ~LoopbackTcpServer()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    LoopbackTcpServer(const LoopbackTcpServer&) = delete;
    LoopbackTcpServer& operator=(const LoopbackTcpServer&) = delete;

    int port() const { return m_port; }
    TcpPeer accept(int ms = 500)
    {
        pollfd p{m_fd, POLLIN, 0};
        if (::poll(&p, 1, ms) <= 0)
            return TcpPeer();
        return TcpPeer(::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC));
    }

    // A loopback port that nothing listens on (bound for a moment, then released).
    static int closedPort()
    {
        int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        ::close(fd);
        return ntohs(a.sin_port);
    }

private:
    int m_fd = -1;
    int m_port = 0;
};

} // namespace testing_support

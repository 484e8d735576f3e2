#include "platform/TcpSocket.h"

#include "platform/HostLookup.h"

#include <cerrno>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace plat {

namespace {

std::string errorText(int e)
{
    switch (e) {
    case EAGAIN:
#if EWOULDBLOCK != EAGAIN
    case EWOULDBLOCK:
#endif
        return "timeout";
    case ECONNREFUSED:
        return "connection refused";
    case ECONNRESET:
    case ECONNABORTED:
    case EPIPE:
        return "closed";
    case ENOTCONN:
        return "Socket is not connected";
    case ETIMEDOUT:
        return "connection timed out";
    default:
        return std::strerror(e);
    }
}

// One poll that does not wait: "" when the socket reports an event, else the status to return.
std::string pollNow(pollfd& p)
{
    int rc = ::poll(&p, 1, 0);
    if (rc == 0 || (rc < 0 && errno == EINTR))
        return "timeout";
    if (rc < 0)
        return errorText(errno);
    if (p.revents & POLLNVAL)
        return "invalid socket";
    return "";
}

} // namespace

std::shared_ptr<TcpSocket> TcpSocket::create()
{
    return std::make_shared<TcpSocket>();
}

TcpSocket::~TcpSocket()
{
    close();
}

void TcpSocket::connect(const std::string& host, int port)
{
    close();
    m_error.clear();
    m_port = port;
    if (port < 1 || port > 65535) {
        m_error = "bad port";
        return;
    }
    if (net::isNumericAddress(host)) {
        startConnect(host);
        return;
    }
    m_resolving = true;
    std::uint64_t generation = m_generation;
    std::weak_ptr<Object> weak = weak_from_this();
    net::lookupHost(host, [weak, generation](std::optional<std::string> address, std::string reason) {
        auto self = std::static_pointer_cast<TcpSocket>(weak.lock());
        if (!self || self->m_generation != generation || !self->m_resolving)
            return;
        self->m_resolving = false;
        if (address)
            self->startConnect(*address);
        else
            self->m_error = "host not found: " + reason;
    });
}

void TcpSocket::startConnect(const std::string& address)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
    addrinfo* list = nullptr;
    std::string port = std::to_string(m_port);
    if (getaddrinfo(address.c_str(), port.c_str(), &hints, &list) != 0 || !list) {
        m_error = "bad address: " + address;
        return;
    }
    m_fd = ::socket(list->ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (m_fd < 0) {
        m_error = errorText(errno);
        freeaddrinfo(list);
        return;
    }
    int one = m_noDelay ? 1 : 0;
    setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    linger lg{m_linger ? 1 : 0, m_lingerSeconds};
    setsockopt(m_fd, SOL_SOCKET, SO_LINGER, &lg, sizeof lg);
    int rc;
    do {
        rc = ::connect(m_fd, list->ai_addr, list->ai_addrlen);
    } while (rc < 0 && errno == EINTR);
    if (rc == 0)
        m_connected = true;
    else if (errno != EINPROGRESS)
        m_error = errorText(errno);
    freeaddrinfo(list);
}

std::string TcpSocket::checkWritable()
{
    if (!m_error.empty())
        return m_error;
    if (m_resolving)
        return "timeout";
    if (m_fd < 0)
        return "closed";
    if (m_connected)
        return "";
    pollfd p{m_fd, POLLOUT, 0};
    if (std::string status = pollNow(p); !status.empty())
        return status;
    // A refused or failed connect also reports the socket writable; the pending error tells.
    // A reset or abort, though, can only end a connection that was made: it counts as
    // connected, and the reset shows when the bytes that came before it have been received.
    int err = 0;
    socklen_t len = sizeof err;
    if (getsockopt(m_fd, SOL_SOCKET, SO_ERROR, &err, &len) < 0)
        err = errno;
    if (err == ECONNRESET || err == ECONNABORTED || err == EPIPE) {
        m_connected = true;
        return "";
    }
    if (err != 0) {
        m_error = errorText(err);
        return m_error;
    }
    if (p.revents & POLLOUT) {
        m_connected = true;
        return "";
    }
    return "closed";
}

std::string TcpSocket::checkReadable()
{
    if (m_fd < 0)
        return "closed";
    pollfd p{m_fd, POLLIN, 0};
    return pollNow(p);
}

TcpSocket::Received TcpSocket::receive(std::size_t max)
{
    Received r;
    if (m_fd < 0) {
        r.status = "closed";
        return r;
    }
    r.data.resize(max);
    ssize_t n;
    do {
        n = ::recv(m_fd, r.data.data(), max, 0);
    } while (n < 0 && errno == EINTR);
    if (n > 0) {
        r.data.resize(static_cast<std::size_t>(n));
        return r;
    }
    r.data.clear();
    r.status = n == 0 ? "closed" : errorText(errno);
    return r;
}

TcpSocket::Sent TcpSocket::send(std::string_view bytes)
{
    Sent s;
    if (m_fd < 0) {
        s.error = "closed";
        return s;
    }
    ssize_t n;
    do {
        ++m_sendCalls;
        n = ::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    } while (n < 0 && errno == EINTR);
    if (n >= 0)
        s.count = static_cast<std::size_t>(n);
    else
        s.error = errorText(errno);
    return s;
}

void TcpSocket::shutdown()
{
    if (m_fd >= 0)
        ::shutdown(m_fd, SHUT_RDWR);
}

void TcpSocket::close()
{
    ++m_generation;
    m_resolving = false;
    m_connected = false;
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

} // namespace plat

/*
 * Listens on a loopback port chosen by the kernel and answers each connection on its own thread.
 * The constructor binds and starts acceptLoop, which hands every accepted descriptor to serve;
 * serve loops over readRequest, answer and sendAll until a reply or the client ends the
 * connection. Handlers, files and recorded requests are shared with the test's thread under
 * m_mutex. stop wakes the blocked threads by shutting their sockets down and then joins them.
 */
#pragma once

// A small HTTP/1.1 server on 127.0.0.1 for tests and benchmarks: one thread per connection,
// keep-alive, Content-Length bodies, byte ranges for the files it serves, and replies that
// stall or break off on request. Header-only so the benchmarks can use it too.

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace testing_support {

class LoopbackHttpServer {
public:
    struct Request {
        std::string method;
        std::string target;
        std::vector<std::pair<std::string, std::string>> headers; // in arrival order
        std::string body;

        // The first header of that name (case-insensitive).
        std::optional<std::string> header(std::string_view name) const
        {
            for (const auto& [k, v] : headers)
                if (equalNoCase(k, name))
                    return v;
            return std::nullopt;
        }
        std::size_t headerCount(std::string_view name) const
        {
            return std::count_if(headers.begin(), headers.end(),
                                 [&](const auto& h) { return equalNoCase(h.first, name); });
        }
    };

    struct Reply {
        int status = 200;
        std::vector<std::pair<std::string, std::string>> headers;
        std::string body;
        // Never answer; the connection is held until the client gives up or the server stops.
        bool stall = false;
        // Send the head and only this many body bytes, then close.
        std::optional<std::size_t> cutAfter;
        // A head without "Content-Length": the close ends the body, so a body cut short looks
        // whole to the client.
        bool noContentLength = false;
        // Announce this instead of the body's length, then close after the body; an empty
        // text announces none (the body ends with the connection).
        std::optional<std::string> contentLength;
        // A slow server: the body goes out in pieces of this many bytes with a pause between.
        std::size_t chunkBytes = 0;
        int chunkPauseMs = 0;
    };

    using Handler = std::function<Reply(const Request&)>;

    LoopbackHttpServer() : LoopbackHttpServer(Handler{}) {}
    explicit LoopbackHttpServer(Handler handler) : m_handler(std::move(handler))
    {
        m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        int one = 1;
        setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the kernel pick a free port, so servers in parallel tests do not collide;
        // getsockname below reads back which one it was.
        a.sin_port = 0;
        if (::bind(m_listen, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(m_listen, 64) != 0) {
            ::close(m_listen);
            // On failure no thread is started, running() is false and port() stays 0.
            m_listen = -1;
            return;
        }
        socklen_t len = sizeof a;
        getsockname(m_listen, reinterpret_cast<sockaddr*>(&a), &len);
        m_port = ntohs(a.sin_port);
        m_acceptor = std::thread([this] { acceptLoop(); });
    }

    ~LoopbackHttpServer() { stop(); }
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    // Turns false once stop has joined the acceptor and closed the listener.
    bool running() const { return m_listen >= 0 || m_acceptor.joinable(); }
    int port() const { return m_port; }
    std::string url(std::string_view path) const
    {
        return "http://127.0.0.1:" + std::to_string(m_port) + std::string(path);
    }

    void setHandler(Handler h)
    {
        std::lock_guard lock(m_mutex);
        // Takes effect from the next request answered; one already in a handler finishes with the
        // copy it took.
        m_handler = std::move(h);
    }
    // Served for GET with ranges when no handler is set (or the handler defers with status 0).
    void addFile(const std::string& path, std::string bytes)
    {
        std::lock_guard lock(m_mutex);
        m_files[path] = std::move(bytes);
    }
    std::vector<Request> requests() const
    {
        // Gives a copy, since connection threads may append while the caller reads.
        std::lock_guard lock(m_mutex);
        return m_requests;
    }
    std::size_t connectionsAccepted() const { return m_accepted.load(); }
    // Keep the recorded requests from growing (benchmarks).
    void setRecording(bool on) { m_recording = on; }

    // A file reply for a request, honouring "Range: bytes=a-" and "bytes=a-b".
    static Reply fileReply(const Request& req, const std::string& bytes)
    {
        Reply r;
        auto range = req.header("Range");
        if (!range || !range->starts_with("bytes=")) {
            r.body = bytes;
            return r;
        }
        std::string_view rangeText = std::string_view(*range).substr(6);
        auto dash = rangeText.find('-');
        std::size_t first = 0;
        // An open range such as "bytes=4-" keeps this default, the last byte of the file.
        std::size_t last = bytes.empty() ? 0 : bytes.size() - 1;
        bool ok = dash != std::string_view::npos &&
                  std::from_chars(rangeText.data(), rangeText.data() + dash, first).ec == std::errc();
        if (ok && dash + 1 < rangeText.size())
            ok = std::from_chars(rangeText.data() + dash + 1, rangeText.data() + rangeText.size(), last).ec == std::errc();
        // An empty file ends here for any range, because first is at least 0 and the size is 0.
        if (!ok || first >= bytes.size() || last < first) {
            r.status = 416;
            r.headers.push_back({"Content-Range", "bytes */" + std::to_string(bytes.size())});
            return r;
        }
        // With 10 bytes, "bytes=4-99" is trimmed to last = 9 and gives 6 bytes and "bytes 4-9/10";
        // "bytes=2-5" gives 4 bytes.
        last = std::min(last, bytes.size() - 1);
        r.status = 206;
        r.body = bytes.substr(first, last - first + 1);
        r.headers.push_back({"Content-Range", "bytes " + std::to_string(first) + "-" + std::to_string(last) +
                                                  "/" + std::to_string(bytes.size())});
        return r;
    }

    // Runs its work once; later calls return at the flag. It joins the connection threads, so it
    // must not be called from a handler, and it waits for a running handler or chunk pause to end.
    void stop()
    {
        {
            std::lock_guard lock(m_mutex);
            if (m_stopping)
                return;
            m_stopping = true;
            // Shutdown makes a blocked recv return, while the close is left to the serve thread
            // that owns the descriptor.
            for (int fd : m_open)
                ::shutdown(fd, SHUT_RDWR);
        }
        // Wakes the acceptor out of accept4. The descriptor is closed after the join, so the loop
        // cannot call accept on a number that has been reused.
        if (m_listen >= 0)
            ::shutdown(m_listen, SHUT_RDWR);
        if (m_acceptor.joinable())
            m_acceptor.join();
        if (m_listen >= 0) {
            ::close(m_listen);
            m_listen = -1;
        }
        // Joined outside the lock, because serve takes the mutex on its way out and would
        // deadlock. With the acceptor gone, no thread can be added after the swap.
        std::vector<std::thread> threads;
        {
            std::lock_guard lock(m_mutex);
            threads.swap(m_threads);
        }
        for (auto& t : threads)
            if (t.joinable())
                t.join();
    }

private:
    static bool equalNoCase(std::string_view a, std::string_view b)
    {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                   // tolower is undefined for negative values, which a plain char above 127 can
                   // be, hence the casts.
                   return std::tolower(static_cast<unsigned char>(x)) ==
                          std::tolower(static_cast<unsigned char>(y));
               });
    }

    static const char* reason(int status)
    {
        switch (status) {
        case 200:
            return "OK";
        case 206:
            return "Partial Content";
        case 404:
            return "Not Found";
        case 416:
            return "Range Not Satisfiable";
        case 500:
            return "Internal Server Error";
        default:
            return "Status";
        }
    }

    void acceptLoop()
    {
        for (;;) {
            int fd = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) {
                // An interrupted call or a client that left before being accepted is no reason to
                // stop; other errors, including the shutdown from stop, end the loop.
                if (errno == EINTR || errno == ECONNABORTED)
                    continue;
                return;
            }
            int one = 1;
            // Sends small pieces at once instead of letting the kernel gather them, which matters
            // for replies sent in chunks.
            setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            std::lock_guard lock(m_mutex);
            // Checked under the lock that stop holds while it shuts connections down, so a new
            // connection is either in m_open by then or refused here.
            if (m_stopping) {
                ::close(fd);
                return;
            }
            ++m_accepted;
            // Registered before its thread starts, so the erase at the end of serve finds it.
            // Finished threads stay in m_threads until stop joins them.
            m_open.insert(fd);
            m_threads.emplace_back([this, fd] { serve(fd); });
        }
    }

    bool sendAll(int fd, std::string_view bytes)
    {
        while (!bytes.empty()) {
            // send may take just part of the bytes, hence the loop. MSG_NOSIGNAL turns a closed
            // peer into an error return instead of a SIGPIPE that would end the test process.
            ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
        return true;
    }

    // Reads one request; false when the connection ended or sent something unreadable.
    bool readRequest(int fd, std::string& buf, Request& req)
    {
        constexpr std::size_t MAX_HEAD = 64 * 1024;
        constexpr std::size_t MAX_BODY = 16u << 20;
        std::size_t end;
        // buf may already hold the start of this request, read along with the previous one, so it
        // is searched before more is received.
        while ((end = buf.find("\r\n\r\n")) == std::string::npos) {
            if (buf.size() > MAX_HEAD || !readMore(fd, buf))
                return false;
        }
        std::string_view head(buf.data(), end);
        auto lineEnd = head.find("\r\n");
        std::string_view first = head.substr(0, lineEnd);
        auto sp1 = first.find(' ');
        // Without a first space sp1 + 1 wraps to 0 and this search fails too, so the check below
        // covers both cases.
        auto sp2 = first.find(' ', sp1 + 1);
        if (sp1 == std::string_view::npos || sp2 == std::string_view::npos)
            return false;
        req.method = std::string(first.substr(0, sp1));
        // "GET /a?x=1 HTTP/1.1" gives the target "/a?x=1"; the version is not looked at.
        req.target = std::string(first.substr(sp1 + 1, sp2 - sp1 - 1));
        std::size_t contentLength = 0;
        std::size_t pos = lineEnd == std::string_view::npos ? head.size() : lineEnd + 2;
        while (pos < head.size()) {
            auto e = head.find("\r\n", pos);
            if (e == std::string_view::npos)
                e = head.size();
            std::string_view line = head.substr(pos, e - pos);
            // For the last line this passes the end of head, which ends the loop.
            pos = e + 2;
            auto colon = line.find(':');
            if (colon == std::string_view::npos)
                continue;
            std::string_view v = line.substr(colon + 1);
            while (!v.empty() && v.front() == ' ')
                v.remove_prefix(1);
            req.headers.emplace_back(std::string(line.substr(0, colon)), std::string(v));
            // A value that does not start with a number leaves the length as it was, 0 unless an
            // earlier header set it.
            if (equalNoCase(line.substr(0, colon), "Content-Length"))
                std::from_chars(v.data(), v.data() + v.size(), contentLength);
        }
        if (contentLength > MAX_BODY)
            return false;
        // head and the views cut from it point into buf, so the erase waits until method, target
        // and headers are copied out.
        buf.erase(0, end + 4);
        while (buf.size() < contentLength)
            if (!readMore(fd, buf))
                return false;
        req.body = buf.substr(0, contentLength);
        // Bytes past the body belong to the next request and stay in buf.
        buf.erase(0, contentLength);
        return true;
    }

    static bool readMore(int fd, std::string& buf)
    {
        char chunk[16384];
        ssize_t n;
        do {
            n = ::recv(fd, chunk, sizeof chunk, 0);
        } while (n < 0 && errno == EINTR);
        // Zero means the peer closed or the socket was shut down; both count as the end, like an
        // error.
        if (n <= 0)
            return false;
        buf.append(chunk, static_cast<std::size_t>(n));
        return true;
    }

    Reply answer(const Request& req)
    {
        Handler h;
        {
            std::lock_guard lock(m_mutex);
            // Copied so that the handler runs without the lock: a slow one does not hold up other
            // connections, and it may call setHandler, addFile or requests itself.
            h = m_handler;
        }
        if (h) {
            Reply r = h(req);
            if (r.status != 0)
                return r;
        }
        // "/a.bin?v=2" is looked up as "/a.bin"; without a question mark the whole target is kept.
        std::string path = req.target.substr(0, req.target.find('?'));
        std::lock_guard lock(m_mutex);
        auto it = m_files.find(path);
        if (it == m_files.end()) {
            Reply r;
            r.status = 404;
            r.body = "not found";
            return r;
        }
        // Built while the lock is held, because the bytes are a reference into m_files that
        // addFile could replace.
        return fileReply(req, it->second);
    }

    void serve(int fd)
    {
        // Lives as long as the connection, since readRequest leaves unread bytes in it for the
        // next round.
        std::string buf;
        for (;;) {
            Request req;
            if (!readRequest(fd, buf, req))
                break;
            if (m_recording) {
                std::lock_guard lock(m_mutex);
                // Recorded before the answer goes out, so a client that has its reply can count on
                // finding the request in requests().
                m_requests.push_back(req);
            }
            Reply r = answer(req);
            if (r.stall) {
                // Held until the client closes or the server stops.
                std::string sink;
                // The received bytes are thrown away; the read is there to notice the client
                // closing or stop shutting the socket down.
                while (readMore(fd, sink))
                    sink.clear();
                break;
            }
            std::string head = "HTTP/1.1 " + std::to_string(r.status) + " " + reason(r.status) + "\r\n";
            // The real size is announced unless the reply overrides it; an empty contentLength or
            // noContentLength leaves the header out.
            if (!r.noContentLength && !r.contentLength)
                head += "Content-Length: " + std::to_string(r.body.size()) + "\r\n";
            else if (!r.noContentLength && !r.contentLength->empty())
                head += "Content-Length: " + *r.contentLength + "\r\n";
            for (const auto& [k, v] : r.headers)
                head += k + ": " + v + "\r\n";
            head += "\r\n";
            std::string_view body = r.body;
            // The announced length was fixed above: a 100-byte body with cutAfter 40 still says
            // 100 and sends 40, which the client sees as a broken transfer.
            if (r.cutAfter)
                body = body.substr(0, std::min(*r.cutAfter, body.size()));
            bool ok;
            // HEAD gets the same head, length included, but no body.
            if (req.method == "HEAD") {
                ok = sendAll(fd, head);
            } else if (r.chunkBytes > 0) {
                ok = sendAll(fd, head);
                // 10 bytes with chunkBytes 4 go out as 4, 4 and 2, with a pause before the second
                // and third piece.
                for (std::size_t at = 0; ok && at < body.size(); at += r.chunkBytes) {
                    if (at > 0 && r.chunkPauseMs > 0)
                        std::this_thread::sleep_for(std::chrono::milliseconds(r.chunkPauseMs));
                    ok = sendAll(fd, body.substr(at, r.chunkBytes));
                }
            } else {
                ok = sendAll(fd, head + std::string(body));
            }
            // After these replies the client cannot tell from the length where the next one would
            // begin, so the connection ends.
            if (!ok || r.cutAfter || r.noContentLength || r.contentLength)
                break;
            auto conn = req.header("Connection");
            if (conn && equalNoCase(*conn, "close"))
                break;
        }
        std::lock_guard lock(m_mutex);
        // Erased and closed under one lock, so stop cannot shut down a descriptor number that has
        // already been given to something else.
        m_open.erase(fd);
        ::shutdown(fd, SHUT_RDWR);
        ::close(fd);
    }

    // Written before the acceptor starts and again after it is joined, so the loop reads it
    // without the lock.
    int m_listen = -1;
    int m_port = 0;
    std::thread m_acceptor;
    // Guards the stop flag, the open descriptors, the threads, the handler, the files and the
    // requests; mutable so that requests() can lock it while const.
    mutable std::mutex m_mutex;
    bool m_stopping = false;
    // Atomic, like the counter below, because it is read without the mutex.
    std::atomic<bool> m_recording{true};
    std::atomic<std::size_t> m_accepted{0};
    std::set<int> m_open;
    std::vector<std::thread> m_threads;
    Handler m_handler;
    std::map<std::string, std::string> m_files;
    std::vector<Request> m_requests;
};

} // namespace testing_support

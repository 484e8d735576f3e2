/*
 * Runs named sockets as state machines that updateSockets steps by polling. BeginConnect leads
 * through STATE_TRYCONNECT and STATE_CONNECTING to STATE_WORKING, and close returns to STATE_IDLE.
 * A working step receives, raises the keep-alive when due and then flushes what sendAsync has
 * queued. Callbacks and packers may close or reconnect the socket while a step runs, so the step
 * remembers its connection and stops once that is no longer the current one.
 */
#include "norva/network/Socket.h"

#include "norva/core/Guard.h"
#include "norva/lang/string.h"
#include "norva/util/Logger.h"
#include "platform/Clock.h"

#include <algorithm>
#include <cmath>

namespace norva {

bool Socket::enableDebugMsg = false;
bool Socket::enableDumpSend = false;
bool Socket::enableDumpPack = false;

namespace {

std::vector<std::shared_ptr<Socket>>& registry()
{
    static std::vector<std::shared_ptr<Socket>> r;
    return r;
}

double now()
{
    return plat::deviceTime();
}

// Clamped before the cast, because converting a double outside the range of long long is
// undefined. 12.9 gives 12, and an infinite or NaN input gives 0.
long long wholeSeconds(double s)
{
    return std::isfinite(s) ? static_cast<long long>(std::clamp(std::floor(s), -1e15, 1e15)) : 0;
}

} // namespace

// One name stands for one socket: a second call returns the first instance. The registry's own
// reference keeps it alive until resetState.
std::shared_ptr<Socket> Socket::createSocket(const std::string& name)
{
    for (const auto& s : registry())
        if (s->m_name == name)
            return s;
    auto s = std::make_shared<Socket>();
    s->m_name = name;
    registry().push_back(s);
    return s;
}

std::shared_ptr<Socket> Socket::get(const std::string& name)
{
    return createSocket(name);
}

void Socket::enableAll(bool flag)
{
    for (const auto& s : registry())
        s->setEnabled(flag);
}

void Socket::updateSockets()
{
    auto& r = registry();
    // The count is taken once, so a socket created by a callback waits for the next round. The
    // second bound covers a callback that empties the registry.
    const std::size_t n = r.size();
    for (std::size_t i = 0; i < n && i < r.size(); ++i) {
        // A copy of the pointer, since a callback that creates a socket can make the vector
        // reallocate.
        auto s = r[i];
        s->update();
    }
}

void Socket::resetState()
{
    auto sockets = std::move(registry());
    registry().clear();
    // The sockets' owners may be gone already: neither their callback nor their packer hears
    // this close.
    for (auto& s : sockets) {
        s->m_callback = {};
        s->m_packer = nullptr;
        s->close();
    }
}

Socket::~Socket()
{
    // Closes just the connection; the packer's onClose is not called from here.
    if (m_hSocket)
        m_hSocket->close();
}

void Socket::setLimits(std::size_t maxReadPerStep, std::size_t maxReceiveBuffer, std::size_t maxSendBuffer)
{
    // At least 1, because with 0 the receive loop would not run and arriving bytes would stay
    // unread.
    m_maxReadPerStep = std::max<std::size_t>(maxReadPerStep, 1);
    m_maxReceiveBuffer = maxReceiveBuffer;
    m_maxSendBuffer = maxSendBuffer;
}

void Socket::raise(int event, const Value& extra)
{
    if (!m_callback || m_callback.expired())
        return;
    // Held: the callback may drop the last reference to this socket.
    auto self = shared_from_this();
    // Copied, so that a callback which replaces m_callback does not destroy the function it is
    // running in.
    auto callback = m_callback;
    guard([&] { return "Socket " + m_name + " events callback"; }, [&] { callback(*this, event, extra); });
}

// Only marks the socket; the connection is opened by the next update while enabled. An old
// connection is dropped without an event, together with its queued bytes. The state is set after
// close(), which would otherwise put it back to STATE_IDLE.
void Socket::BeginConnect()
{
    close();
    m_state = STATE_TRYCONNECT;
}

void Socket::update()
{
    if (!m_enabled)
        return;
    switch (m_state) {
    case STATE_IDLE:
        return;
    case STATE_TRYCONNECT:
        stepTryConnect();
        return;
    case STATE_CONNECTING:
        stepConnecting();
        return;
    case STATE_WORKING:
        stepWorking();
        return;
    default:
        Logger::error("Socket: unkown state:", m_state);
    }
}

void Socket::stepTryConnect()
{
    auto conn = plat::TcpSocket::create();
    conn->setNoDelay(true);
    conn->setLinger(false, 0);
    conn->connect(m_host, m_port);
    m_hSocket = conn;
    m_state = STATE_CONNECTING;
    // Starts the clock for the connection time-out that stepConnecting checks.
    m_lastActiveTime = now();
}

void Socket::stepConnecting()
{
    auto conn = m_hSocket;
    if (!conn) {
        m_state = STATE_IDLE;
        return;
    }
    std::string status = conn->checkWritable();
    if (status.empty()) {
        // Set before the event, so that the callback can already call sendAsync.
        m_state = STATE_WORKING;
        raise(EV_CONNECTED);
        return;
    }
    // Here "timeout" only means that the socket is not writable yet; the attempt is given up once
    // m_timeout seconds have passed since it began.
    if (status == "timeout") {
        double used = now() - m_lastActiveTime;
        if (m_lastActiveTime >= 0 && used > m_timeout) {
            if (enableDebugMsg)
                Logger::debug("Socket: timeout! hSocket: " + conn->toString() +
                              ", timeUsed: " + std::to_string(wholeSeconds(used)));
            // Closed before the event: a callback may call BeginConnect at once, and closing
            // afterwards would undo it.
            close();
            raise(EV_CONNECTFAIL, Value("timeout"));
        }
        return;
    }
    // A refused or failed connection attempt is over at once; it never counts as connected.
    close();
    raise(EV_CONNECTFAIL, Value(status));
}

void Socket::stepWorking()
{
    auto conn = m_hSocket;
    if (!conn) {
        m_state = STATE_IDLE;
        return;
    }
    if (!m_pendingFailure.empty()) {
        // Moved into a local because fail takes a reference and its close() clears
        // m_pendingFailure before the reason is reported.
        std::string reason = std::move(m_pendingFailure);
        fail(reason);
        return;
    }
    bool closed = false;
    std::string status = conn->checkReadable();
    if (status.empty()) {
        ReceiveResult r = receive();
        if (!stillOn(conn))
            return;
        if (!r.failure.empty()) {
            fail(r.failure);
            return;
        }
        closed = r.closed;
    } else if (status != "timeout") {
        Logger::info("socket select read error!", status);
        closed = true;
    }
    if (closed) {
        // Raised before closing, unlike in fail(), so the callback still finds the old connection
        // and STATE_WORKING.
        raise(EV_DISCONNECTED);
        // A callback that reconnected at once keeps its new connection.
        if (m_hSocket == conn)
            close();
        return;
    }

    const double t = now();
    // Raised ahead of the flush, so a heartbeat queued by the callback can go out in this same
    // step.
    if (t - m_lastKeepLiveTime > m_heartbeat) {
        raise(EV_KEEPALIVE);
        m_lastKeepLiveTime = t;
        if (!stillOn(conn))
            return;
    }
    // Checked again, because a callback or packer handler in this step may have overfilled the
    // send buffer.
    if (!m_pendingFailure.empty()) {
        std::string reason = std::move(m_pendingFailure);
        fail(reason);
        return;
    }
    bool failed = false;
    double idle = t - m_lastActiveTime;
    // Both received and sent bytes restart this clock. With m_timeout at 30 and the last traffic
    // at 100, a step at 131 disconnects without trying to flush.
    if (m_lastActiveTime >= 0 && idle > m_timeout) {
        if (enableDebugMsg)
            Logger::debug("socket timeout " + m_name + " " + std::to_string(wholeSeconds(idle)));
        failed = true;
    } else if (flush() == -1) {
        failed = true;
    }
    if (failed)
        fail("send error");
}

void Socket::fail(const std::string& reason)
{
    close();
    raise(EV_DISCONNECTED, Value(reason));
}

Socket::ReceiveResult Socket::receive()
{
    ReceiveResult r;
    auto conn = m_hSocket;
    if (!conn) {
        r.closed = true;
        return r;
    }
    std::string status;
    std::size_t readThisStep = 0;
    // A fast peer cannot hold a frame up: what passes the step's share waits for the next step.
    while (readThisStep < m_maxReadPerStep) {
        // With a share of 100 bytes and 70 already read, this asks for 30 at most.
        auto got = conn->receive(std::min(MAX_RECEIVE_BYTES, m_maxReadPerStep - readThisStep));
        status = got.status;
        if (got.data.empty())
            break;
        readThisStep += got.data.size();
        r.bytes += got.data.size();
        // Each piece is decoded as it arrives, in stream order, and joins whatever the last unpack
        // left over.
        m_recvBuffer += m_packer ? m_packer->decode(std::move(got.data)) : std::move(got.data);
        m_lastActiveTime = now();
        if (!status.empty())
            break;
    }
    m_receiveStatus = status;
    // Only noted here: bytes that came before the close are still unpacked below, and stepWorking
    // acts on it afterwards.
    r.closed = status == "closed" || status == "Socket is not connected";

    if (!m_recvBuffer.empty()) {
        if (enableDumpPack)
            Logger::info("Socket receive:[" + m_name + "]", lstring::dumpbuffer(m_recvBuffer));
        raise(EV_DATAARRIVED);
        if (m_hSocket != conn)
            return r;
        if (!m_packer) {
            Logger::error("Socket '" + m_name + "': no packer, received bytes dropped:", m_recvBuffer.size());
            m_recvBuffer.clear();
            return r;
        }
        // Taken out of the member first, because a handler inside unpack may call close(), which
        // clears m_recvBuffer.
        std::string joined = std::move(m_recvBuffer);
        m_recvBuffer.clear();
        auto rest = m_packer->unpack(m_name, std::move(joined));
        // Leftovers of the old connection must not be stored once a new one is in place, or they
        // would corrupt the start of its stream.
        if (m_hSocket != conn)
            return r;
        if (!rest) {
            Logger::error("Socket '" + m_name + "': the received bytes cannot be framed; disconnecting");
            r.failure = "bad frame";
            return r;
        }
        m_recvBuffer = std::move(*rest);
        // Measured after unpacking, so only an unfinished remainder counts. The limit has to hold
        // the largest one: Int32LengthPacker with its default body limit can leave 1048579 bytes,
        // one short of a full frame.
        if (m_recvBuffer.size() > m_maxReceiveBuffer) {
            Logger::error("Socket '" + m_name + "': more than " + std::to_string(m_maxReceiveBuffer) +
                          " received bytes wait for their frame; disconnecting");
            r.failure = "receive overflow";
            return r;
        }
    }
    return r;
}

// Returns the bytes sent, 0 when nothing could or needed to go, and -1 on failure, which makes
// stepWorking disconnect.
long long Socket::flush()
{
    if (!m_hSocket) {
        Logger::error(m_name, "Socket: flush error, self.hSocket == nil !");
        return -1;
    }
    if (m_state != STATE_WORKING) {
        Logger::error(m_name, "Socket: flush error, state is not STATE_WORKING!");
        return -1;
    }
    if (m_sendBuffer.empty())
        return 0;
    if (enableDumpSend) {
        std::string dump(1, '\n');
        dump += lstring::dumpbuffer(m_packer ? m_packer->decode(m_sendBuffer) : m_sendBuffer);
        Logger::debug("Socket send:", dump);
    }
    auto sent = m_hSocket->send(m_sendBuffer);
    // A full system buffer is back-pressure, not a failure: the bytes wait for the next step.
    if (sent.error == "timeout")
        return 0;
    if (!sent.error.empty())
        return -1;
    m_lastActiveTime = now();
    // A send may be partial: if 40 of 100 bytes went out, the other 60 stay queued in order.
    m_sendBuffer.erase(0, sent.count);
    return static_cast<long long>(sent.count);
}

// Queues only; the bytes leave with a later flush. Outside STATE_WORKING they are logged and
// dropped.
void Socket::sendAsync(std::string_view bytes)
{
    if (m_state != STATE_WORKING) {
        if (!m_hSocket) {
            Logger::error("Socket '" + m_name + "':sendAsync(),socket is nil when send data!");
            Logger::stackTrace();
        }
        Logger::error("Socket '" + m_name + "':sendAsync(),SendAsync with self.state ~= M.STATE_WORKING");
        Logger::stackTrace();
        return;
    }
    // With a limit of 100 and 80 bytes queued, 20 more fit but 30 do not, and then none of the 30
    // are queued.
    if (m_sendBuffer.size() + bytes.size() > m_maxSendBuffer) {
        Logger::error("Socket '" + m_name + "':sendAsync(), more than " + std::to_string(m_maxSendBuffer) +
                      " bytes queued; disconnecting");
        // The failure is only recorded, so the socket is not closed under the caller; stepWorking
        // picks it up and disconnects.
        m_pendingFailure = "send overflow";
        return;
    }
    m_sendBuffer.append(bytes);
}

// Raises no event itself; callers that need one raise it. It can be called with no connection
// open, and still clears the buffers and tells the packer.
void Socket::close(bool keepState)
{
    auto conn = std::move(m_hSocket);
    m_hSocket = nullptr;
    if (conn) {
        if (enableDebugMsg)
            Logger::debug("Socket: close socket: " + conn->toString());
        conn->shutdown();
        conn->close();
    }
    m_sendBuffer.clear();
    m_recvBuffer.clear();
    m_lastActiveTime = 0;
    m_pendingFailure.clear();
    if (!keepState)
        m_state = STATE_IDLE;
    if (m_packer) {
        auto packer = m_packer;
        // This call is what lets Int32LengthPacker notice, in the middle of unpack, that its
        // handler closed the socket.
        packer->onClose(m_name);
    }
}

} // namespace norva

#pragma once

#include "norva/core/Value.h"
#include "norva/network/SocketPacker.h"
#include "platform/TcpSocket.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace norva {

// A named non-blocking TCP client that the frame loop steps once a frame: it connects, reads
// what has arrived through its packer, sends what was queued in one call, raises keep-alive
// events and closes itself on errors and idle time-outs. Times are device-clock seconds.
//
// Every buffer is bounded: a step reads at most maxReadPerStep bytes, the received bytes that
// the packer keeps may not pass maxReceiveBuffer and the queued sends not maxSendBuffer; past
// a bound the socket logs an error, closes and raises EV_DISCONNECTED.
class Socket : public plat::Object {
public:
    static constexpr int STATE_IDLE = 1;
    static constexpr int STATE_TRYCONNECT = 2;
    static constexpr int STATE_CONNECTING = 3;
    static constexpr int STATE_WORKING = 4;

    static constexpr int EV_CLOSED = 1;
    static constexpr int EV_DISCONNECTED = 2;
    static constexpr int EV_DATAARRIVED = 3;
    static constexpr int EV_CONNECTED = 4;
    static constexpr int EV_CONNECTFAIL = 5;
    static constexpr int EV_KEEPALIVE = 6;
    static constexpr int EV_TIMEDOUT = 7;

    static constexpr std::size_t MAX_RECEIVE_BYTES = 4096;
    static constexpr double TIMEOUT_DEFAULT = 60;
    static constexpr double HEARTBEAT_DEFAULT = 30;
    static constexpr const char* DEFAULT_SOCKET_NAME = "SOCKET_DEFAULT";

    static constexpr std::size_t DEFAULT_MAX_READ_PER_STEP = 256u << 10;
    static constexpr std::size_t DEFAULT_MAX_RECEIVE_BUFFER = 8u << 20;
    static constexpr std::size_t DEFAULT_MAX_SEND_BUFFER = 8u << 20;

    static bool enableDebugMsg;
    static bool enableDumpSend;
    static bool enableDumpPack;

    // callback(socket, event, extra value or nil). Sockets live in a process-wide registry, so a
    // listener object passes itself as the callback's weak source (Callback::bind / member) and is
    // never kept alive, nor called once gone.
    using EventsCallback = Callback<void(Socket& socket, int event, const Value& extra)>;

    // The registered socket of the name, made and registered when absent.
    static std::shared_ptr<Socket> createSocket(const std::string& name = DEFAULT_SOCKET_NAME);
    static std::shared_ptr<Socket> get(const std::string& name = DEFAULT_SOCKET_NAME);
    static void enableAll(bool flag);
    // One step of every registered socket, in the order they were made.
    static void updateSockets();
    // Closes every socket and empties the registry.
    static void resetState();

    ~Socket() override;
    std::string className() const override { return "Socket"; }

    void setEventsCallback(EventsCallback callback) { m_callback = std::move(callback); }
    void setPacker(std::shared_ptr<SocketPacker> packer) { m_packer = std::move(packer); }
    void setAddress(std::string host, int port)
    {
        m_host = std::move(host);
        m_port = port;
    }
    void setEnabled(bool flag) { m_enabled = flag; }
    void setTimeout(double seconds) { m_timeout = seconds; }
    void setHeartbeat(double seconds) { m_heartbeat = seconds; }
    void setLimits(std::size_t maxReadPerStep, std::size_t maxReceiveBuffer, std::size_t maxSendBuffer);

    // Closes any connection; the new one starts on the next step.
    void BeginConnect();
    // Queue bytes; outside STATE_WORKING they are dropped with an error.
    void sendAsync(std::string_view bytes);
    void send(std::string_view bytes) { sendAsync(bytes); }
    // Sends the queued bytes in one call: the count sent, 0 when nothing was queued or the
    // system's buffer is full, -1 on failure.
    long long flush();
    void update();
    void close(bool keepState = false);
    struct ReceiveResult {
        std::size_t bytes = 0;
        bool closed = false;
        // The packer could not frame the bytes or they passed the receive bound.
        std::string failure;
    };
    ReceiveResult receive();

    const std::string& name() const { return m_name; }
    int state() const { return m_state; }
    bool enabled() const { return m_enabled; }
    double timeout() const { return m_timeout; }
    double heartbeat() const { return m_heartbeat; }
    const std::string& host() const { return m_host; }
    int port() const { return m_port; }
    double lastActiveTime() const { return m_lastActiveTime; }
    double lastKeepLiveTime() const { return m_lastKeepLiveTime; }
    const std::string& receiveStatus() const { return m_receiveStatus; }
    const std::shared_ptr<plat::TcpSocket>& hSocket() const { return m_hSocket; }
    std::size_t queuedSendBytes() const { return m_sendBuffer.size(); }
    std::size_t bufferedReceiveBytes() const { return m_recvBuffer.size(); }

private:
    void raise(int event, const Value& extra = Value());
    void stepTryConnect();
    void stepConnecting();
    void stepWorking();
    // Closes, then raises EV_DISCONNECTED with the reason.
    void fail(const std::string& reason);
    bool stillOn(const std::shared_ptr<plat::TcpSocket>& connection) const
    {
        return m_hSocket == connection && m_state == STATE_WORKING;
    }

    std::string m_name;
    double m_timeout = TIMEOUT_DEFAULT;
    double m_heartbeat = HEARTBEAT_DEFAULT;
    std::string m_host;
    int m_port = 0;
    std::string m_sendBuffer;
    std::string m_recvBuffer;
    double m_lastActiveTime = 0;
    double m_lastKeepLiveTime = 0;
    std::string m_receiveStatus;
    std::shared_ptr<plat::TcpSocket> m_hSocket;
    bool m_enabled = true;
    std::shared_ptr<SocketPacker> m_packer;
    int m_state = STATE_IDLE;
    EventsCallback m_callback;
    std::size_t m_maxReadPerStep = DEFAULT_MAX_READ_PER_STEP;
    std::size_t m_maxReceiveBuffer = DEFAULT_MAX_RECEIVE_BUFFER;
    std::size_t m_maxSendBuffer = DEFAULT_MAX_SEND_BUFFER;
    // Set when a send passed the bound; the next step disconnects.
    std::string m_pendingFailure;
};

} // namespace norva

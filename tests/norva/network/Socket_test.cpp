/*
 * Drives a real TCP socket through connecting, framing, keep-alive, time-outs, limits and closing,
 * against a loopback peer in the same thread. The fixture injects a clock that reads its `now`
 * member, so time-outs elapse when a test adds to it, while short real sleeps just give the kernel
 * time to move bytes. A typical test sets an address, calls BeginConnect, steps the socket with
 * update() and then checks the state, the recorded events and the bodies the packer handed over.
 * Those two records are shared by the callbacks and the assertions, so tests with several rounds
 * clear what they compare. The last test feeds the packer directly, without a socket.
 */
#include "norva/network/Int32LengthPacker.h"
#include "norva/network/Socket.h"
#include "platform/Clock.h"
#include "platform/MainQueue.h"
#include "support/LogCapture.h"
#include "support/LoopbackTcpServer.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

using namespace norva;
using testing_support::LogCapture;
using testing_support::LoopbackTcpServer;
using testing_support::TcpPeer;

namespace {

// One call of the events callback, kept for later checks. `extra` holds a reason string for
// failures such as "timeout" or "send error", and is nil when the peer simply closed.
struct Event {
    int event;
    Value extra;
};

// Collects the framed messages and the closes it is told of.
struct Collecting {
    std::vector<std::string> messages;
    int closes = 0;
};

// Passes each complete body into the Collecting it was given and counts the closes. The Collecting
// is held by reference, both in the lambda and in m_c, so it has to be alive whenever the socket
// calls the packer.
class RecordingPacker : public Int32LengthPacker {
public:
    RecordingPacker(Collecting& c, std::size_t maxBody = DEFAULT_MAX_BODY)
        : Int32LengthPacker(
              [&c](const std::string&, std::string body) { c.messages.push_back(std::move(body)); }, maxBody),
          m_c(c)
    {
    }
    void onClose(const std::string& name) override
    {
        ++m_c.closes;
        // The base class still gets the close, so counting it does not replace the packer's own
        // handling.
        Int32LengthPacker::onClose(name);
    }

private:
    Collecting& m_c;
};

// Sockets on the injected device clock, stepped by hand; the loopback peer is driven from the
// test's own thread.
class SocketTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Installed before the socket is created, so that whatever time the socket takes comes
        // from `now`. The lambda captures the fixture, which is why TearDown removes it again.
        plat::setDeviceClock([this] { return now; });
        sock = Socket::createSocket("test");
        sock->setPacker(std::make_shared<RecordingPacker>(collected));
        sock->setEventsCallback([this](Socket&, int event, const Value& extra) {
            events.push_back({event, extra});
        });
    }
    void TearDown() override
    {
        plat::setDeviceClock(nullptr);
        // The switch is static and would carry over into the next test; the debug test turns it on
        // and leaves it to be cleared here.
        Socket::enableDebugMsg = false;
    }

    // Steps until the condition holds; real time only passes while the kernel catches up.
    bool stepUntil(const std::function<bool()>& done, int maxSteps = 400)
    {
        // The condition is checked before the step, so one that already holds costs no update, and
        // again after it, so success returns without a sleep. It can therefore run twice per step
        // and must bear that. With 400 steps of at least 1 ms the wait gives up after roughly half
        // a second; `now` stands still meanwhile, so waiting cannot trigger a time-out.
        for (int i = 0; i < maxSteps; ++i) {
            if (done())
                return true;
            sock->update();
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    bool has(int event) const
    {
        return std::any_of(events.begin(), events.end(), [&](const Event& e) { return e.event == event; });
    }
    int count(int event) const
    {
        return static_cast<int>(
            std::count_if(events.begin(), events.end(), [&](const Event& e) { return e.event == event; }));
    }
    // Connects to the server and accepts the peer end.
    TcpPeer connect(LoopbackTcpServer& server)
    {
        sock->setAddress("127.0.0.1", server.port());
        sock->BeginConnect();
        // BeginConnect only notes the wish to connect; the connecting itself happens in the
        // update() calls that follow.
        EXPECT_EQ(sock->state(), Socket::STATE_TRYCONNECT);
        EXPECT_TRUE(stepUntil([&] { return sock->state() == Socket::STATE_WORKING; }));
        // BeginConnect closed first, which the packer was told of too.
        collected.closes = 0;
        // Accepting after the socket is already working is fine, because the kernel completes the
        // handshake from the listen backlog before accept is called.
        return server.accept();
    }

    // What the injected clock returns; adding to it is how a test lets time pass.
    double now = 1000;
    std::shared_ptr<Socket> sock;
    Collecting collected;
    std::vector<Event> events;
};

// Creating a socket under a name already taken gives back the existing one, and leaving the name
// out gives the default name with a time-out of 60 and a heartbeat of 30.
TEST_F(SocketTest, NamedSocketsAreRegisteredOnce)
{
    EXPECT_EQ(Socket::createSocket("test"), sock);
    EXPECT_EQ(Socket::get("test"), sock);
    auto def = Socket::createSocket();
    EXPECT_EQ(def->name(), Socket::DEFAULT_SOCKET_NAME);
    EXPECT_NE(def, sock);
    EXPECT_DOUBLE_EQ(def->timeout(), 60);
    EXPECT_DOUBLE_EQ(def->heartbeat(), 30);
    // Reaches the sockets that already exist. BeginConnect still changes the state of a disabled
    // socket, but updateSockets does not carry it any further.
    Socket::enableAll(false);
    EXPECT_FALSE(sock->enabled());
    sock->BeginConnect();
    Socket::updateSockets();
    EXPECT_EQ(sock->state(), Socket::STATE_TRYCONNECT) << "a disabled socket does nothing";
}

TEST_F(SocketTest, AResetRegistryClosesItsSocketsWithoutTellingTheirGoneOwners)
{
    const int before = collected.closes;
    const std::size_t eventsBefore = events.size();
    Socket::resetState();
    EXPECT_EQ(collected.closes, before) << "the packer may belong to an owner already gone";
    EXPECT_EQ(events.size(), eventsBefore);
    // The fixture still holds the old socket, so its address cannot be reused and the inequality
    // really shows that the registry let go of it.
    EXPECT_NE(Socket::get("test"), sock) << "a fresh registry";
}

TEST_F(SocketTest, ConnectsAndExchangesFramesJoiningOnesSplitAcrossReads)
{
    LoopbackTcpServer server;
    TcpPeer peer = connect(server);
    ASSERT_TRUE(peer.valid());
    ASSERT_TRUE(has(Socket::EV_CONNECTED));

    std::string frame = Int32LengthPacker::frame("hello world");
    // The frame is 15 bytes: a 4-byte length and 11 bytes of body. The first 6 hold the whole
    // length and "he", so the packer knows the size but has to leave the bytes buffered.
    peer.send(frame.substr(0, 6));
    ASSERT_TRUE(stepUntil([&] { return sock->bufferedReceiveBytes() == 6; }));
    EXPECT_TRUE(collected.messages.empty());
    // This event marks arriving bytes, not complete messages: it is there although no body has
    // been delivered yet.
    EXPECT_TRUE(has(Socket::EV_DATAARRIVED));
    // One send carries the missing 9 bytes, a frame that is just a length of zero, and a third
    // frame. The empty frame must come out as an empty body rather than be skipped.
    peer.send(frame.substr(6) + Int32LengthPacker::frame("") + Int32LengthPacker::frame("two"));
    ASSERT_TRUE(stepUntil([&] { return collected.messages.size() == 3; }));
    EXPECT_EQ(collected.messages, (std::vector<std::string>{"hello world", "", "two"}));
    EXPECT_EQ(sock->bufferedReceiveBytes(), 0u);
}

TEST_F(SocketTest, TwoSendsInOneFrameGoOutInOneWriteInOrder)
{
    LoopbackTcpServer server;
    TcpPeer peer = connect(server);
    // Takes the first working step, with its keep-alive, before the baseline is read, so the
    // difference in send calls belongs to the two sends below.
    sock->update();
    auto before = sock->hSocket()->sendCalls();
    sock->sendAsync("first|");
    sock->send("second");
    // Both calls only queue, 6 bytes each; the write happens in the next update().
    EXPECT_EQ(sock->queuedSendBytes(), 12u);
    sock->update();
    EXPECT_EQ(sock->hSocket()->sendCalls() - before, 1u);
    EXPECT_EQ(sock->queuedSendBytes(), 0u);
    EXPECT_EQ(peer.receive(12), "first|second");
    EXPECT_EQ(sock->flush(), 0) << "nothing queued";
}

TEST_F(SocketTest, AClosedPortFailsAtOnceAndANeverAcceptingPeerFailsAfterTheTimeOut)
{
    sock->setTimeout(5);
    sock->setAddress("127.0.0.1", LoopbackTcpServer::closedPort());
    sock->BeginConnect();
    ASSERT_TRUE(stepUntil([&] { return has(Socket::EV_CONNECTFAIL); }));
    EXPECT_FALSE(has(Socket::EV_CONNECTED)) << "a refused connection never counts as connected";
    EXPECT_EQ(events.back().extra, Value("connection refused"));
    EXPECT_EQ(sock->state(), Socket::STATE_IDLE);
    EXPECT_DOUBLE_EQ(now, 1000) << "no time had to pass";

    // The backlog holds one unaccepted connection; a second handshake is never answered.
    LoopbackTcpServer full(0);
    TcpPeer filler;
    {
        auto other = Socket::createSocket("filler");
        other->setAddress("127.0.0.1", full.port());
        other->BeginConnect();
        // stepUntil steps the fixture's socket, so this second one needs a loop of its own.
        for (int i = 0; i < 200 && other->state() != Socket::STATE_WORKING; ++i) {
            other->update();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_EQ(other->state(), Socket::STATE_WORKING);
    }
    events.clear();
    sock->setAddress("127.0.0.1", full.port());
    sock->BeginConnect();
    // With the clock standing still, 20 steps bring the socket to connecting and leave it there,
    // since no time counts against the time-out of 5 set at the top.
    for (int i = 0; i < 20; ++i)
        sock->update();
    ASSERT_EQ(sock->state(), Socket::STATE_CONNECTING);
    // The limit is exclusive: exactly 5 elapsed keeps the attempt going, and the 0.1 added below
    // makes it 5.1, which ends it.
    now += 5;
    sock->update();
    EXPECT_EQ(sock->state(), Socket::STATE_CONNECTING) << "not more than the time-out yet";
    now += 0.1;
    sock->update();
    EXPECT_EQ(sock->state(), Socket::STATE_IDLE);
    // An attempt that runs out reports a failed connect and nothing else; there is no disconnect
    // for a connection that was never made.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].event, Socket::EV_CONNECTFAIL);
    EXPECT_EQ(events[0].extra, Value("timeout"));
}

TEST_F(SocketTest, KeepAliveComesEveryHeartbeatAndASilentConnectionTimesOut)
{
    LoopbackTcpServer server;
    sock->setHeartbeat(10);
    sock->setTimeout(25);
    TcpPeer peer = connect(server);
    sock->update();
    EXPECT_EQ(count(Socket::EV_KEEPALIVE), 1) << "the first keep-alive comes on the first working step";

    struct Step {
        double advance;
        int keepAlives;
        bool connected;
    };
    // Heartbeat 10, idle limit 25, connected at 1000. At 1010 exactly 10 have passed, which is not
    // yet more than the heartbeat; 1010.5 brings the second keep-alive and 1021 the third. At
    // 1025.1 the connection has been idle for 25.1 and ends. The event alone does not count as
    // activity: the callback here just records it and sends nothing.
    const Step steps[] = {{10, 1, true}, {0.5, 2, true}, {10.5, 3, true}, {4.1, 3, false}};
    for (const Step& s : steps) {
        now += s.advance;
        sock->update();
        EXPECT_EQ(count(Socket::EV_KEEPALIVE), s.keepAlives) << "after " << s.advance;
        EXPECT_EQ(sock->state() == Socket::STATE_WORKING, s.connected) << "after " << s.advance;
    }
    ASSERT_TRUE(has(Socket::EV_DISCONNECTED));
    EXPECT_EQ(events.back().event, Socket::EV_DISCONNECTED);
    EXPECT_EQ(events.back().extra, Value("send error")) << "the idle time-out reports as a send error";
    // connect() set the count back to zero, so this is the one close of the time-out.
    EXPECT_EQ(collected.closes, 1);
    EXPECT_TRUE(peer.peerClosed());
}

TEST_F(SocketTest, TrafficKeepsTheConnectionAlive)
{
    LoopbackTcpServer server;
    sock->setTimeout(5);
    TcpPeer peer = connect(server);
    // Four rounds of 3 add up to 12, well over the time-out of 5, so the connection survives only
    // because each received frame restarts the idle time.
    for (int i = 0; i < 4; ++i) {
        now += 3;
        peer.send(Int32LengthPacker::frame("ping"));
        ASSERT_TRUE(stepUntil([&] { return collected.messages.size() == static_cast<std::size_t>(i + 1); }));
    }
    EXPECT_EQ(sock->state(), Socket::STATE_WORKING);
    now += 3;
    sock->sendAsync("out");
    sock->update();
    // Now 6 have passed since the last received frame but 3 since the send; without the send
    // counting, this step would disconnect.
    now += 3;
    sock->update();
    EXPECT_EQ(sock->state(), Socket::STATE_WORKING) << "a send counts as activity";
}

TEST_F(SocketTest, APeerThatClosesEndsTheConnection)
{
    LoopbackTcpServer server;
    TcpPeer peer = connect(server);
    // The frame and the close may be found in the same step, so bytes already received have to be
    // delivered before the disconnect is reported.
    peer.send(Int32LengthPacker::frame("last words"));
    peer.close();
    ASSERT_TRUE(stepUntil([&] { return sock->state() == Socket::STATE_IDLE; }));
    EXPECT_EQ(collected.messages, (std::vector<std::string>{"last words"}));
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().event, Socket::EV_DISCONNECTED);
    EXPECT_TRUE(events.back().extra.isNil());
    EXPECT_EQ(sock->hSocket(), nullptr);
    EXPECT_EQ(collected.closes, 1);
}

// A peer that accepts, sends a frame and resets at once: the connection was made, so it is
// reported connected, the frame that came before the reset is delivered, and only then the
// disconnect. Whether the reset reaches the socket before or after its first look at the
// connection, the events are the same.
TEST_F(SocketTest, AFrameBeforeAResetArrivesBetweenConnectAndDisconnect)
{
    for (bool resetBeforeFirstLook : {true, false}) {
        SCOPED_TRACE(resetBeforeFirstLook ? "reset before the first look" : "reset after it");
        events.clear();
        collected.messages.clear();
        LoopbackTcpServer server;
        sock->setAddress("127.0.0.1", server.port());
        sock->BeginConnect();
        // One step starts the connect and leaves the socket in the connecting state. The peer can
        // then be accepted before the socket has looked at the outcome, which makes the first
        // ordering possible.
        sock->update();
        ASSERT_EQ(sock->state(), Socket::STATE_CONNECTING);
        TcpPeer peer = server.accept();
        ASSERT_TRUE(peer.valid());
        if (!resetBeforeFirstLook) {
            ASSERT_TRUE(stepUntil([&] { return sock->state() == Socket::STATE_WORKING; }));
        }
        peer.send(Int32LengthPacker::frame("before the reset"));
        peer.reset();
        // Gives both the frame and the reset time to reach the socket's side, so the next step
        // meets them together.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ASSERT_TRUE(stepUntil([&] { return sock->state() == Socket::STATE_IDLE; }));
        EXPECT_EQ(collected.messages, (std::vector<std::string>{"before the reset"}));
        std::vector<int> kinds;
        // Keep-alives belong to working steps and not to the order under test, so they are left
        // out of the comparison.
        for (const Event& e : events)
            if (e.event != Socket::EV_KEEPALIVE)
                kinds.push_back(e.event);
        EXPECT_EQ(kinds, (std::vector<int>{Socket::EV_CONNECTED, Socket::EV_DATAARRIVED, Socket::EV_DISCONNECTED}));
    }
}

// A message handler that closes the socket ends the chunk: the frames after it in the same
// read are not delivered.
TEST_F(SocketTest, AHandlerThatClosesTheSocketStopsTheRestOfTheChunk)
{
    std::vector<std::string> delivered;
    // The body is copied into the list, not moved, because it is compared right after. Closing
    // here re-enters the socket from inside its own delivery of received data.
    sock->setPacker(std::make_shared<Int32LengthPacker>([&](const std::string&, std::string body) {
        delivered.push_back(body);
        if (body == "quit")
            sock->close();
    }));
    LoopbackTcpServer server;
    TcpPeer peer = connect(server);
    // Four frames go out in one send, so they can arrive in one read with "quit" in the middle.
    peer.send(Int32LengthPacker::frame("one") + Int32LengthPacker::frame("quit") + Int32LengthPacker::frame("late") +
              Int32LengthPacker::frame("later"));
    ASSERT_TRUE(stepUntil([&] { return sock->state() == Socket::STATE_IDLE; }));
    EXPECT_EQ(delivered, (std::vector<std::string>{"one", "quit"}));
}

TEST_F(SocketTest, ACallbackMayReconnectFromTheDisconnectEvent)
{
    LoopbackTcpServer server;
    TcpPeer peer = connect(server);
    // Replaces the fixture's callback, so it has to record the events itself.
    sock->setEventsCallback([this](Socket& s, int event, const Value& extra) {
        events.push_back({event, extra});
        if (event == Socket::EV_DISCONNECTED)
            s.BeginConnect();
    });
    peer.close();
    ASSERT_TRUE(stepUntil([&] { return has(Socket::EV_DISCONNECTED); }));
    // stepUntil returns straight after the step that raised the event. The state set by the nested
    // BeginConnect must still stand then, and not be overwritten by the close that was under way.
    EXPECT_EQ(sock->state(), Socket::STATE_TRYCONNECT);
    ASSERT_TRUE(stepUntil([&] { return sock->state() == Socket::STATE_WORKING; }));
    EXPECT_TRUE(server.accept().valid());
}

TEST_F(SocketTest, AHugeFrameLengthDisconnectsAtOnce)
{
    LoopbackTcpServer server;
    TcpPeer peer = connect(server);
    LogCapture log;
    // The length is little-endian, so these four bytes read as 2147483647. It is refused as soon
    // as it can be read; waiting for such a body would keep the connection buffering.
    peer.send(std::string("\xff\xff\xff\x7f", 4) + "xx");
    ASSERT_TRUE(stepUntil([&] { return sock->state() == Socket::STATE_IDLE; }));
    EXPECT_EQ(events.back().event, Socket::EV_DISCONNECTED);
    EXPECT_EQ(events.back().extra, Value("bad frame"));
    EXPECT_TRUE(log.contains("bad frame length: 2147483647"));
    EXPECT_TRUE(peer.peerClosed());
}

TEST_F(SocketTest, AnEndlessFrameIsCappedAndEachStepReadsABoundedShare)
{
    LoopbackTcpServer server;
    // The body limit is raised to 1 GiB so that the packer accepts a length of 1000000, and the
    // socket's own receive bound is what stops the frame.
    sock->setPacker(std::make_shared<RecordingPacker>(collected, 1u << 30));
    sock->setLimits(8192, 64 * 1024, 1024);
    TcpPeer peer = connect(server);
    LogCapture log;
    // A frame of 1000004 bytes cut to 30000: the length and 29996 bytes of body, so it stays
    // incomplete.
    const std::string head = Int32LengthPacker::frame(std::string(1000000, 'x')).substr(0, 30000);
    peer.send(head);
    std::size_t most = 0;
    std::size_t previous = 0;
    // The condition doubles as a probe: it runs around each step and keeps the largest growth of
    // the buffer. The std::min keeps the unsigned subtraction from wrapping should the buffer
    // shrink. At 8192 a step, 30000 bytes need at least four steps.
    ASSERT_TRUE(stepUntil([&] {
        most =
            std::max(most, sock->bufferedReceiveBytes() - std::min(previous, sock->bufferedReceiveBytes()));
        previous = sock->bufferedReceiveBytes();
        return previous >= 30000;
    }));
    EXPECT_LE(most, 8192u) << "one step reads at most its share";

    // Together with the 30000 waiting this makes 132400 bytes, above the bound of 65536 but far
    // short of completing the frame, so the overflow comes first.
    std::string endless(100 * 1024, 'y');
    peer.send(endless);
    ASSERT_TRUE(stepUntil([&] { return sock->state() == Socket::STATE_IDLE; }));
    EXPECT_EQ(events.back().extra, Value("receive overflow"));
    EXPECT_TRUE(log.contains("received bytes wait for their frame"));
    EXPECT_TRUE(collected.messages.empty());
}

TEST_F(SocketTest, SendsBeyondTheBoundDisconnect)
{
    LoopbackTcpServer server;
    sock->setLimits(4096, 1 << 20, 10);
    TcpPeer peer = connect(server);
    LogCapture log;
    // Exactly 10 bytes fill the bound and are accepted; the single byte after them is one too
    // many. The log line is there right after the call, and a step is taken before the disconnect
    // is checked.
    sock->sendAsync("0123456789");
    sock->sendAsync("!");
    EXPECT_TRUE(log.contains("bytes queued; disconnecting"));
    sock->update();
    EXPECT_EQ(sock->state(), Socket::STATE_IDLE);
    EXPECT_EQ(events.back().event, Socket::EV_DISCONNECTED);
    EXPECT_EQ(events.back().extra, Value("send overflow"));
}

TEST_F(SocketTest, SendingOrFlushingWithoutAConnectionIsLoggedAndDropped)
{
    LogCapture log;
    sock->sendAsync("lost");
    EXPECT_TRUE(log.contains("Socket 'test':sendAsync(),socket is nil when send data!"));
    EXPECT_TRUE(log.contains("Socket 'test':sendAsync(),SendAsync with self.state ~= M.STATE_WORKING"));
    // Nothing is kept for later, so the dropped bytes cannot turn up on a connection made
    // afterwards.
    EXPECT_EQ(sock->queuedSendBytes(), 0u);
    log.clear();
    // Without a connection flush returns -1, unlike the 0 for a connected socket with an empty
    // queue.
    EXPECT_EQ(sock->flush(), -1);
    EXPECT_TRUE(log.contains("test Socket: flush error, self.hSocket == nil !"));
}

TEST_F(SocketTest, HostNamesAreLookedUpOffTheStep)
{
    LoopbackTcpServer server;
    sock->setAddress("localhost", server.port());
    sock->BeginConnect();
    sock->update();
    sock->update();
    EXPECT_EQ(sock->state(), Socket::STATE_CONNECTING) << "the step does not wait for the lookup";
    // The answer to the lookup comes in through the main queue, which the test drains by hand
    // here; the steps above ran without draining and so stayed in the connecting state.
    ASSERT_TRUE(stepUntil([&] {
        plat::mainQueue::drain();
        return sock->state() != Socket::STATE_CONNECTING;
    }));
    EXPECT_EQ(sock->state(), Socket::STATE_WORKING);

    events.clear();
    sock->setAddress("", server.port());
    sock->BeginConnect();
    ASSERT_TRUE(stepUntil([&] {
        plat::mainQueue::drain();
        return has(Socket::EV_CONNECTFAIL);
    }));
    EXPECT_EQ(events.back().extra, Value("host not found: empty host name"));
}

TEST_F(SocketTest, DebugSwitchesLogTrafficTimeOutsAndCloses)
{
    LoopbackTcpServer server;
    TcpPeer peer = connect(server);
    LogCapture log;
    Socket::enableDumpSend = true;
    Socket::enableDumpPack = true;
    Socket::enableDebugMsg = true;
    sock->sendAsync("AB");
    sock->update();
    peer.send(Int32LengthPacker::frame("z"));
    // The result is not checked here; a frame that failed to arrive would show in the missing
    // receive line below.
    stepUntil([&] { return !collected.messages.empty(); });
    sock->setTimeout(1);
    // Two have passed against a time-out of 1, and that elapsed time is the 2 at the end of the
    // expected log line.
    now += 2;
    sock->update();
    Socket::enableDumpSend = false;
    Socket::enableDumpPack = false;
    EXPECT_TRUE(log.contains("Socket send: \n41 42"));
    EXPECT_TRUE(log.contains("Socket receive:[test] 01 00 00 00 7A"));
    EXPECT_TRUE(log.contains("socket timeout test 2"));
    EXPECT_TRUE(log.contains("Socket: close socket: TcpSocket: 0x"));
}

// unpack returns the bytes left after the last whole frame, or nothing when a length is refused,
// so an empty remainder and a failure stay distinct. The cut inputs stop inside the length (3
// bytes) and one byte into the second body (5 bytes).
TEST(Int32LengthPackerTest, TakesWholeFramesAndGivesBackTheRest)
{
    std::vector<std::string> got;
    Int32LengthPacker p([&got](const std::string&, std::string body) { got.push_back(std::move(body)); },
                        100);
    const std::string a = Int32LengthPacker::frame("abc");
    const std::string b = Int32LengthPacker::frame("defgh");
    struct Case {
        std::string in;
        std::vector<std::string> messages;
        std::string rest;
    };
    const Case cases[] = {
        {"", {}, ""},
        {a.substr(0, 3), {}, a.substr(0, 3)},
        {a, {"abc"}, ""},
        {a + b.substr(0, 5), {"abc"}, b.substr(0, 5)},
        {a + b, {"abc", "defgh"}, ""},
    };
    for (const Case& c : cases) {
        got.clear();
        auto rest = p.unpack("s", c.in);
        ASSERT_TRUE(rest);
        EXPECT_EQ(*rest, c.rest);
        EXPECT_EQ(got, c.messages);
    }
    LogCapture log;
    // One byte over the limit of 100 given above.
    EXPECT_FALSE(p.unpack("s", Int32LengthPacker::frame(std::string(101, 'x'))));
    // Refused from the length alone, whether it is read as -1 or as a huge unsigned number.
    EXPECT_FALSE(p.unpack("s", std::string("\xff\xff\xff\xff", 4)));
}

} // namespace

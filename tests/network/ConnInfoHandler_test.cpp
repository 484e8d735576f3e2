/*
 * Tests the framed message path from raw bytes to handled records and back. A frame is a 4-byte
 * length followed by a body with an 8-byte header and optional JSON. Bytes given to a handler are
 * split and decoded on arrival, but records reach doMsgFunc only on the next onUpdate, which also
 * flushes queued output through sendFunc. The later tests cover the manager that binds handlers to
 * names, then join a client handler to a FakeServer through the global manager, so that manager
 * has to be set before a server is created and cleared at the end.
 */
#include "network/ConnInfoHandler.h"
#include "network/ConnInfoHandlerManager.h"
#include "network/FakeServer.h"
#include "network/MsgCodec.h"

#include "norva/core/Json.h"
#include "norva/core/Table.h"
#include "support/LogCapture.h"
#include "support/NetKit.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

using namespace velkin;
using testing_support::frameOf;
using testing_support::LogCapture;

namespace {

// Gives a bare length prefix with no body, so a test can announce lengths that a well-formed frame
// would not carry, such as 0, -5 or one above the cap.
std::string rawLength(std::int32_t len)
{
    std::string out;
    frame::appendInt32(out, len);
    return out;
}

// Collects what a handler passes to its callbacks. The callbacks keep a reference to it, so a
// Recorder has to outlive the handler it was given to.
struct Recorder {
    std::vector<MsgRecord> handled;
    std::vector<std::string> sent;
};

// Builds callbacks that store traffic in rec but use the real codec, so the tests compare true
// wire bytes. Leaving out the encoder would make send fail, and without sendFunc or doMsgFunc a
// pump only warns.
ConnCallbacks recordingCallbacks(Recorder& rec)
{
    ConnCallbacks cb;
    cb.sendFunc = [&rec](ConnInfoHandler&, std::string bytes) { rec.sent.push_back(std::move(bytes)); };
    cb.doMsgFunc = [&rec](ConnInfoHandler&, const MsgRecord& m) { rec.handled.push_back(m); };
    // The version written is the constant 1. The record's own Version is ignored, which is why
    // records queued with an empty Version still match the frames built by frameOf.
    cb.dataEncodeFunc = [](ConnInfoHandler&, const MsgRecord& m) {
        return msgcodec::encodeBody(m.Cmd, 1, m.Data);
    };
    cb.dataDecodeFunc = [](ConnInfoHandler&, std::string_view body) { return msgcodec::decodeBody(body); };
    return cb;
}



// Reduces the handled records to their command numbers, so that one comparison checks order,
// losses and duplicates together.
std::vector<int> cmds(const Recorder& rec)
{
    std::vector<int> out;
    for (const auto& m : rec.handled)
        out.push_back(m.Cmd);
    return out;
}

class HandlerTest : public ::testing::Test {
protected:
    // A fatal failure here makes googletest skip the test body, so the tests may assume a started
    // handler.
    void SetUp() override
    {
        ASSERT_TRUE(handler.start("h", "", "", ConnInfoHandler::CONN_TYPE_LOCAL, recordingCallbacks(rec)));
    }
    // Member order matters: members are destroyed in reverse, so the handler goes first, while the
    // recorder its callbacks refer to and the log capture still exist.
    LogCapture log;
    Recorder rec;
    ConnInfoHandler handler;
};

} // namespace

TEST(FrameIntegers, LittleEndianSignedByteByByte)
{
    std::string s;
    frame::appendInt32(s, 0x01020304);
    frame::appendInt32(s, -2);
    // -2 is 0xFFFFFFFE in two's complement, hence fe ff ff ff with the low byte first. The second
    // read starts at offset 4, just behind the first integer.
    EXPECT_EQ(s, std::string("\x04\x03\x02\x01\xfe\xff\xff\xff", 8));
    EXPECT_EQ(frame::readInt32(s.data()), 0x01020304);
    EXPECT_EQ(frame::readInt32(s.data() + 4), -2);
}

// Sends the same two frames cut at different places and expects the same two records each time.
// After the first transfer it also checks what the splitter still holds.
TEST_F(HandlerTest, SplitterCutPoints)
{
    const std::string a = frameOf(0x1021, R"({"gold":5})");
    const std::string b = frameOf(0x1055, R"({"Missions":[]})");
    const std::string both = a + b;
    struct Case {
        const char* what;
        std::vector<std::size_t> cuts;
        // bytes still held and the length already read after the first transfer
        std::size_t heldAfterFirst;
        std::int32_t lenAfterFirst;
    };
    // The first frame is 4 + 8 + 10 = 22 bytes and the second 4 + 8 + 15 = 27, so both together
    // are 49.
    const std::size_t la = a.size();
    // With a first cut at 6 the length 18 is already known, yet 6 bytes still count as held: the
    // prefix stays in the count until its frame is complete. With a cut at 2 the length cannot be
    // read, so it stays 0.
    const std::vector<Case> cases = {
        {"whole in one transfer", {}, 0, 0},
        {"length field split over two transfers", {2}, 2, 0},
        {"body over three transfers", {6, 10}, 6, static_cast<std::int32_t>(la - 4)},
        {"boundary at the end of a transfer", {la}, 0, 0},
        {"next frame's head held", {la + 3}, 3, 0},
        {"inside the next length field then its body", {la + 2, la + 9}, 2, 0},
        {"one byte at a time", [&] {
             // Cuts at 1 to 48 for the 49 bytes. The end itself is not a cut, because the tail
             // after the last cut is sent separately.
             std::vector<std::size_t> v(both.size() - 1);
             std::iota(v.begin(), v.end(), 1);
             return v;
         }(),
         1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Recorder r;
        ConnInfoHandler h;
        ASSERT_TRUE(h.start("h", "", "", ConnInfoHandler::CONN_TYPE_LOCAL, recordingCallbacks(r)));
        std::size_t first = c.cuts.empty() ? both.size() : c.cuts.front();
        h.onReceive(std::string_view(both).substr(0, first));
        // The length already read is compared only while the first frame is incomplete. Past that
        // point just the count of held bytes is checked, for example 3 for a cut at la + 3.
        if (first < la) {
            EXPECT_EQ(h.inputBufferDataLen(), c.heldAfterFirst);
            EXPECT_EQ(h.curInputMsgLen(), c.lenAfterFirst);
        } else if (first != both.size()) {
            EXPECT_EQ(h.inputBufferDataLen(), c.heldAfterFirst);
        }
        // The first cut was used above. The empty case needs its own branch, since begin() + 1 on
        // an empty vector is not a valid iterator.
        std::vector<std::size_t> rest(c.cuts.empty() ? c.cuts.begin() : c.cuts.begin() + 1, c.cuts.end());
        std::size_t from = first;
        for (std::size_t cut : rest) {
            h.onReceive(std::string_view(both).substr(from, cut - from));
            from = cut;
        }
        if (from < both.size())
            h.onReceive(std::string_view(both).substr(from));
        // Both values must be back at zero once the last byte is in, or the next frame would be
        // read from the wrong offset.
        EXPECT_EQ(h.inputBufferDataLen(), 0u);
        EXPECT_EQ(h.curInputMsgLen(), 0);
        h.onUpdate();
        ASSERT_EQ(cmds(r), (std::vector<int>{0x1021, 0x1055}));
        EXPECT_EQ(r.handled[0].Data.asTable()->number("gold"), 5);
        // Length counts the body including its 8-byte header but not the 4-byte prefix, so it is
        // 18 here.
        EXPECT_EQ(r.handled[0].Length, static_cast<int>(la - 4));
        EXPECT_EQ(*r.handled[0].Version, 1);
    }
}

TEST_F(HandlerTest, ThreeFramesInOneTransferAreHandledInOrderInOnePump)
{
    handler.onReceive(frameOf(1) + frameOf(2, "[1,2]") + frameOf(3, "\"x\""));
    EXPECT_TRUE(rec.handled.empty()) << "records wait for the pump";
    handler.onUpdate();
    EXPECT_EQ(cmds(rec), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(rec.handled[0].Data.isNil()) << "a body of exactly 8 bytes has no data";
    EXPECT_EQ(rec.handled[0].Length, 8);
    EXPECT_EQ(rec.handled[2].Data.asString(), "x");
}

// Frames queued between two pumps are joined into one sendFunc call, in the order they were sent.
TEST_F(HandlerTest, QueuedFramesLeaveAsOneTransferPerPump)
{
    MsgRecord a{0x1020, {}, {}, 0};
    MsgRecord b{0x1054, {}, {}, 0};
    EXPECT_TRUE(handler.send(a));
    EXPECT_TRUE(handler.send(b));
    handler.onUpdate();
    ASSERT_EQ(rec.sent.size(), 1u);
    EXPECT_EQ(rec.sent[0], frameOf(0x1020) + frameOf(0x1054));
    handler.onUpdate();
    EXPECT_EQ(rec.sent.size(), 1u) << "no transfer without output";
}

TEST_F(HandlerTest, DataIsEncodedWhenQueued)
{
    auto data = norva::Table::make();
    data->set("StoreID", 1008);
    handler.send(MsgRecord{0x10B0, norva::Value(data), {}, 0});
    // The table is shared with the queued record, so this change would show up on the wire if
    // encoding waited for the pump. The frame must still carry 1008.
    data->set("StoreID", 1);
    handler.onUpdate();
    ASSERT_EQ(rec.sent.size(), 1u);
    EXPECT_EQ(rec.sent[0], frameOf(0x10B0, R"({"StoreID":1008})"));
}

TEST_F(HandlerTest, BadInputIsLoggedAndLaterFramesStillArrive)
{
    struct Case {
        const char* what;
        std::string transfer;
        const char* logged;
        // whether the valid frame behind the bad one in the same transfer survives
        bool followerSurvives;
    };
    std::string deep(100, '[');
    deep += std::string(100, ']');
    // Two kinds of failure: a length below 2 or above the cap leaves no known frame end, so the
    // rest of that transfer is dropped. A body that merely fails to decode has a known end, so
    // splitting goes on behind it. Lengths 2 and 7 pass the splitter but are too short for the
    // 8-byte header.
    const std::vector<Case> cases = {
        {"length 1", rawLength(1) + "x", "invalid msg len = ", false},
        {"length 0", rawLength(0), "invalid msg len = ", false},
        {"negative length", rawLength(-5), "invalid msg len = ", false},
        {"length above the cap", rawLength(ConnInfoHandler::DEFAULT_MAX_MSG_LEN + 1), "invalid msg len = ", false},
        {"length 2", rawLength(2) + "ab", "call decodeFunc err", true},
        {"length 7", rawLength(7) + "abcdefg", "call decodeFunc err", true},
        {"body not JSON", frameOf(0x1021, "{nope"), "call decodeFunc err", true},
        {"JSON nested past the cap", frameOf(0x1021, deep), "call decodeFunc err", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Recorder r;
        ConnInfoHandler h;
        ASSERT_TRUE(h.start("h", "", "", ConnInfoHandler::CONN_TYPE_LOCAL, recordingCallbacks(r)));
        // Several cases expect the same text, so a message left from the previous case would
        // satisfy the check without this.
        log.clear();
        h.onReceive(frameOf(10) + c.transfer + frameOf(11));
        EXPECT_TRUE(log.contains(c.logged));
        EXPECT_TRUE(log.contains("onReceive handler  h  push input data err"));
        EXPECT_EQ(h.inputBufferDataLen(), 0u);
        h.onReceive(frameOf(12));
        h.onUpdate();
        // Frame 10 was complete before the bad bytes and survives in both kinds. Frame 12 comes in
        // a new transfer and shows that the handler has recovered.
        std::vector<int> expected = c.followerSurvives ? std::vector<int>{10, 11, 12} : std::vector<int>{10, 12};
        EXPECT_EQ(cmds(r), expected);
    }
}

// An absent transfer and an empty one are told apart by their warnings.
TEST_F(HandlerTest, MissingOrEmptyTransfersWarn)
{
    handler.onReceive(std::nullopt);
    EXPECT_TRUE(log.contains("ConnInfoHandler.pushInputData: data is nil"));
    handler.onReceive(std::string_view());
    EXPECT_TRUE(log.contains("ConnInfoHandler.pushInputData: data len is 0"));
}

TEST_F(HandlerTest, ManyOneByteTransfers)
{
    std::string all;
    for (int i = 0; i < 10000; ++i)
        all += frameOf(i % 100 + 1, R"({"i":)" + std::to_string(i) + "}");
    // The view points at the loop variable, which is overwritten on the next pass, so this works
    // only if the handler copies the bytes it holds.
    for (char c : all)
        handler.onReceive(std::string_view(&c, 1));
    // Input chunks must be released as frames complete; otherwise their number would grow with the
    // count of transfers.
    EXPECT_LE(handler.inputChunkCount(), 1u);
    handler.onUpdate();
    ASSERT_EQ(rec.handled.size(), 10000u);
    EXPECT_EQ(rec.handled[9999].Data.asTable()->number("i"), 9999);
}

TEST_F(HandlerTest, PumpWithoutCallbacksWarnsAndKeepsQueues)
{
    ConnInfoHandler bare;
    ASSERT_TRUE(bare.start("bare", "", "", ConnInfoHandler::CONN_TYPE_LOCAL, ConnCallbacks{}));
    bare.onUpdate();
    EXPECT_TRUE(log.contains("ConnInfoHander.onUpdate: sendFunc is nil  bare"));
    EXPECT_TRUE(log.contains("ConnInfoHander.onUpdate: doMsgFunc is nil  bare"));
    // Shows that the encode error has not been logged yet, so the check after send can only be met
    // by that send.
    EXPECT_TRUE(log.contains("message handler pushOutputData encode err") == false);
    bare.send(MsgRecord{1, {}, {}, 0});
    EXPECT_TRUE(log.contains("message handler pushOutputData encode err"));
}

TEST(ConnInfoHandlerStart, RefusalsAndRestart)
{
    LogCapture log;
    ConnInfoHandlerManager mgr;
    EXPECT_EQ(mgr.startHandler("x", "", "", std::string("tcp"), ConnCallbacks{}), nullptr);
    EXPECT_TRUE(log.contains("startMessageHandler failed , unknow connType tcp"));
    EXPECT_EQ(mgr.startHandler("x", "", "", std::string("local"), std::nullopt), nullptr);
    EXPECT_TRUE(log.contains("startMessageHandler failed"));
    EXPECT_TRUE(log.contains("messageHandler start err , callbacks is nil"));
    EXPECT_EQ(mgr.size(), 0u);

    // From here a handler is bound, given a queued frame and a data entry, and then restarted
    // under the same name with another address and connection type. Both must survive the restart.
    Recorder rec;
    auto h = mgr.startHandler("x", "", "", std::string("local"), recordingCallbacks(rec));
    ASSERT_TRUE(h);
    h->send(MsgRecord{7, {}, {}, 0});
    h->setData("k", norva::Value(1));
    auto again = mgr.startHandler("x", "a", "b", std::string("http"), recordingCallbacks(rec));
    EXPECT_EQ(again, h) << "a restart reuses the handler";
    EXPECT_EQ(again->addr(), "a:b");
    EXPECT_TRUE(again->http());
    EXPECT_EQ(again->queuedOutputFrames(), 1u) << "restarting keeps the queued frames";
    EXPECT_EQ(again->getData("k").asNumber(), 1);
    EXPECT_EQ(mgr.startHandler("x", "", "", std::string("local"), std::nullopt), nullptr);
    EXPECT_EQ(mgr.get(std::string("x")), nullptr) << "a failed restart unbinds the name";

    EXPECT_FALSE(mgr.send("nobody", MsgRecord{}));
    EXPECT_TRUE(log.contains("ConnInfoHandlerManager:handler is nil"));
    // The name is already unbound at this point, so missing data has to be reported even when
    // there is no handler for it.
    EXPECT_FALSE(mgr.send("x", std::nullopt));
    EXPECT_TRUE(log.contains("ConnInfoHandlerManager:send data is nil"));
    EXPECT_EQ(mgr.get(std::nullopt), nullptr);
}

namespace {

// The loopback at the level of frames: a client "fake" handler and the endpoint, an echo server
// that answers each request with cmd + 1, and a manager pumped as the global tick would.
struct Loopback {
    Recorder client;
    std::vector<std::pair<int, int>> handledAt; // (tick, cmd)
    std::shared_ptr<FakeServer> server;
    int tick = 0;

    // The flag decides whether the server or the client handler is created first, which sets the
    // pump order the test compares. connect comes last because it needs both ends.
    explicit Loopback(bool serverFirst)
    {
        setConnMgr(std::make_unique<ConnInfoHandlerManager>());
        if (serverFirst)
            makeServer();
        // Only the encode and decode callbacks are kept from the recorder's set; the other two are
        // replaced below.
        ConnCallbacks cb = recordingCallbacks(client);
        // The server is looked up at each send instead of being captured, since the handler may be
        // started before the server exists. With no server attached the transfer is dropped.
        cb.sendFunc = [](ConnInfoHandler& h, std::string bytes) {
            if (auto s = attachedServer(h))
                s->receive(bytes);
        };
        cb.doMsgFunc = [this](ConnInfoHandler&, const MsgRecord& m) { handledAt.emplace_back(tick, m.Cmd); };
        auto handler = gConnMgr()->startHandler("fake", "", "", std::string("local"), cb);
        if (!serverFirst)
            makeServer();
        server->connect(handler);
    }
    // Clears the global manager while the members are still alive, because the handler's callback
    // captures this object.
    ~Loopback() { setConnMgr(nullptr); }

    void makeServer()
    {
        server = gfCreateFakeServer("fakeServer");
        server->setCallback(FakeServer::CB_ON_DO_MSG, [](FakeServer& s, const MsgRecord* m) {
            // An unasked frame before each reply, as the game server pushes base info first.
            s.send(MsgRecord{0x2000, {}, {}, 0});
            s.send(MsgRecord{m->Cmd + 1, {}, m->Version, 0});
        });
    }
    void pump()
    {
        // The tick is raised before the update, so records handled during the first pump are
        // stamped 1.
        ++tick;
        gConnMgr()->update();
    }
};

} // namespace

TEST(Loopback, RepliesAreHandledTwoTicksAfterTheRequestLeavesWhicheverIsPumpedFirst)
{
    for (bool serverFirst : {false, true}) {
        SCOPED_TRACE(serverFirst ? "server pumped first" : "client pumped first");
        Loopback lb(serverFirst);
        gConnMgr()->send("fake", MsgRecord{0x1020, {}, {}, 0});
        gConnMgr()->send("fake", MsgRecord{0x1054, {}, {}, 0});
        lb.pump(); // tick 1: the requests leave
        lb.pump();
        EXPECT_TRUE(lb.handledAt.empty());
        lb.pump(); // tick 3
        // Both requests were handled in one server pump, so the four frames come back in one
        // transfer, in the order they were queued.
        EXPECT_EQ(lb.handledAt, (std::vector<std::pair<int, int>>{{3, 0x2000}, {3, 0x1021}, {3, 0x2000}, {3, 0x1055}}));
    }
}

TEST(Loopback, LostTransfersAreLogged)
{
    LogCapture log;
    setConnMgr(std::make_unique<ConnInfoHandlerManager>());
    auto server = gfCreateFakeServer("fakeServer");
    ASSERT_TRUE(server);
    // The server was never connected to a client, so its output has nowhere to go and the pump
    // logs the loss.
    server->send(MsgRecord{0x1021, {}, {}, 0});
    gConnMgr()->update();
    EXPECT_TRUE(log.contains("FakeServerFuncs.send server is nil"));
    EXPECT_EQ(server->connHandler()->getData("server").asObject(), server);
    setConnMgr(nullptr);
    // The test still holds the server here, so the server must not keep its handler alive by
    // itself.
    EXPECT_EQ(server->connHandler(), nullptr) << "the manager owns the handlers";
}

TEST(FakeServerApi, CallbacksDataAndParseFuncs)
{
    LogCapture log;
    setConnMgr(std::make_unique<ConnInfoHandlerManager>());
    auto server = gfCreateFakeServer("s");
    std::vector<std::string> calls;
    server->setCallback(FakeServer::CB_ON_START, [&](FakeServer&, const MsgRecord*) { calls.push_back("start"); });
    server->setCallback(FakeServer::CB_ON_STOP, [&](FakeServer&, const MsgRecord*) { calls.push_back("stop"); });
    // Setting a callback again replaces the old one and returns it, so start below records only
    // "start2".
    auto prev = server->setCallback(FakeServer::CB_ON_START, [&](FakeServer&, const MsgRecord*) { calls.push_back("start2"); });
    EXPECT_TRUE(static_cast<bool>(prev));
    server->start();
    server->stop();
    EXPECT_EQ(calls, (std::vector<std::string>{"start2", "stop"}));
    // setData returns the value it replaces: nil for a new key, then 1 when 2 is stored over it.
    EXPECT_TRUE(server->setData("a", norva::Value(1)).isNil());
    EXPECT_EQ(server->setData("a", norva::Value(2)).asNumber(), 1);
    server->regParseFunc(std::nullopt, [](FakeServer&, const MsgRecord&) {});
    EXPECT_TRUE(log.contains("FakeServer:regParseFunc err"));
    server->regParseFunc(5, [](FakeServer&, const MsgRecord&) {});
    server->regParseFunc(5, [](FakeServer&, const MsgRecord&) {});
    EXPECT_TRUE(log.contains("FakeServer:regParseFunc redefine pase func  5"));
    setConnMgr(nullptr);
}

TEST(MsgCodecJson, EmptyListsStayListsAndWholeNumbersHaveNoFraction)
{
    auto data = norva::Table::make();
    auto missions = norva::Table::make();
    // An empty table does not show whether it is a list or an object. The hint makes it encode as
    // [], while Awards without the hint becomes {}.
    missions->setArrayHint(true);
    data->set("Missions", norva::Value(missions));
    data->set("Awards", norva::Value(norva::Table::make()));
    data->set("Gold", 30.0);
    auto body = msgcodec::encodeBody(0x1055, 1, norva::Value(data));
    ASSERT_TRUE(body);
    // The first 8 bytes are the body's header. Keys come out in the order they were set, and 30.0
    // is written as 30.
    EXPECT_EQ(body->substr(8), R"({"Missions":[],"Awards":{},"Gold":30})");
    auto back = msgcodec::decodeBody(*body);
    ASSERT_TRUE(back);
    // Encoding the decoded data again must give the same text, so the decoder has to restore the
    // list hint for [].
    EXPECT_EQ(*norva::toJson(back->Data), R"({"Missions":[],"Awards":{},"Gold":30})");
}

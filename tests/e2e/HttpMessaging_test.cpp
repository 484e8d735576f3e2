/*
 * Runs the client's message functions and connection handlers over real HTTP against a loopback
 * server in the test process, which plays both the login and the game server. The fixture sets up
 * the process-wide managers and addresses, and undoes them after each test. A test picks the
 * status and body to serve, calls a request function, which only queues a frame, and then pumps
 * the handlers and transfers. What the server received, which windows opened and what was logged
 * give the verdict.
 */
#include "games/globals/GlobalVars.h"
#include "games/manager/mgrNet.h"
#include "games/manager/mgrText.h"
#include "games/manager/mgrUI.h"
#include "games/system/netmsg/MessageFuncs.h"
#include "network/ConnInfoHandlerManager.h"
#include "network/MsgCodec.h"
#include "norva/core/Json.h"
#include "norva/network/Http.h"
#include "norva/util/MsgManager.h"
#include "platform/CurlHttpTask.h"
#include "platform/HttpTask.h"
#include "support/LogCapture.h"
#include "support/LoopbackHttpServer.h"
#include "support/NetKit.h"
#include "support/StandInWindows.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace velkin;
using namespace testing_support;

namespace {

// One request body can hold several frames back to back; this lists their commands in the order
// they were sent.
std::vector<int> commandsOf(const std::string& transfer)
{
    std::vector<int> cmds;
    std::size_t at = 0;
    // A frame is read only if 12 bytes remain, enough for the length at offset 0 and the command
    // at offset 8. A shorter tail is ignored.
    while (at + 12 <= transfer.size()) {
        std::int32_t len = frame::readInt32(transfer.data() + at);
        cmds.push_back(frame::readInt32(transfer.data() + at + 8));
        // The length does not count its own four bytes: a frame with length 20 is followed by the
        // next one 24 bytes on.
        at += 4 + static_cast<std::size_t>(len);
    }
    return cmds;
}

// The loopback HTTP server as the remote login and game servers, the client in remote mode.
class HttpMessaging : public ::testing::Test {
protected:
    void SetUp() override
    {
        plat::curlHttp::install();
        setConnMgr(std::make_unique<ConnInfoHandlerManager>());
        // The game handler's name is a global, so it is kept here for TearDown to put back.
        savedGameName = CONN_HANDLER_NAME_GAME;
        CONN_HANDLER_NAME_GAME = "game";
        std::string host = "http://127.0.0.1";
        gServerAddrs()[CONN_HANDLER_NAME_AUTH] = {host, std::to_string(server.port())};
        gServerAddrs()["game"] = {host, std::to_string(server.port())};
        gMgrUI() = mgrUI::create();
        gMgrNet() = mgrNet::create();
        gMgrText() = std::make_shared<mgrText>();
        // The two texts are set to known strings, so a test can tell from a box's content which id
        // was looked up.
        gMgrText()->textData[102] = "server stopped";
        gMgrText()->textData[103] = "server error";
        // Status and body are read when a request arrives, so a test can change them between two
        // requests.
        server.setHandler([this](const LoopbackHttpServer::Request& req) {
            LoopbackHttpServer::Reply r;
            r.status = status;
            auto cmds = commandsOf(req.body);
            // A login gets this fixed reply whatever body the test has set. Its cache object is
            // what the game requests must later carry in their cacheData header.
            if (!cmds.empty() && cmds[0] == CMD_LOGIN)
                r.body = frameOf(CMD_LOGIN_RESP, R"({"Code":0,"Desc":"","Data":{"cache":{"uid":7,"key":"k"}}})");
            else
                r.body = body;
            return r;
        });
    }
    void TearDown() override
    {
        setConnMgr(nullptr);
        CONN_HANDLER_NAME_GAME = savedGameName;
        rebuildServerAddrs();
        gMgrUI().reset();
        gMgrNet().reset();
        gMgrText().reset();
        plat::curlHttp::shutdown();
        plat::HttpTask::setFactory(nullptr);
    }
    // Pumps the handlers and the transfers until the server has seen n requests and their
    // answers came back.
    void pumpUntilRequests(std::size_t n)
    {
        // The wait ends after five seconds even if nothing arrives, and without reporting it, so
        // callers check the requests or windows themselves. The count n is the total since the
        // server started: a second round waits for 2, not 1.
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < end) {
            gConnMgr()->update();
            plat::curlHttp::poll(10);
            if (server.requests().size() >= n && !plat::curlHttp::pump())
                break;
        }
        // The loop can end right after a poll that brought the last answer, so the handlers get
        // one more turn.
        gConnMgr()->update();
    }

    LogCapture log;
    LoopbackHttpServer server;
    StandInWindows windows{{"wMsgBox"}};
    int status = 200;
    std::string body;
    std::string savedGameName;
};

} // namespace

TEST_F(HttpMessaging, LoginThenTheGameHandlerCarriesTheCache)
{
    body = frameOf(CMD_GET_BASE_INFO_RESP, R"({"gold":1})");
    reqMsgFunc_login("account_me", "pw");
    pumpUntilRequests(1);
    auto reqs = server.requests();
    ASSERT_GE(reqs.size(), 1u);
    EXPECT_EQ(reqs[0].method, "POST");
    EXPECT_FALSE(reqs[0].header("cacheData")) << "the login goes without the cache header";
    EXPECT_EQ(commandsOf(reqs[0].body), std::vector<int>{CMD_LOGIN});
    // The login reply started "game" and queued four requests: one POST carries them.
    pumpUntilRequests(2);
    reqs = server.requests();
    // Exactly two: the login and a single POST. Four separate requests would make five.
    ASSERT_EQ(reqs.size(), 2u);
    EXPECT_EQ(commandsOf(reqs[1].body),
              (std::vector<int>{CMD_GET_BASE_INFO, CMD_GET_VELKIN_LIST, CMD_MISSION_LIST, CMD_MAIL_LIST}));
    ASSERT_TRUE(reqs[1].header("cacheData"));
    EXPECT_EQ(*reqs[1].header("cacheData"), R"({"uid":7,"key":"k"})");
    EXPECT_EQ(*norva::toJson(gBmServerCache), R"({"uid":7,"key":"k"})");
    EXPECT_FALSE(log.contains("pw")) << "the password never reaches the log";
}

TEST_F(HttpMessaging, AServerErrorOpensTheTipBoxAndAnEmptyBodyOnlyWarns)
{
    status = 500;
    // The handler is started directly, so this test needs no login.
    ASSERT_TRUE(gfStartHttpHandler("game"));
    reqMsgFunc_getBaseInfo();
    pumpUntilRequests(1);
    ASSERT_EQ(windows.opened().size(), 1u);
    auto record = windows.opened()[0]->fields;
    EXPECT_EQ(record->string("content"), "server error");
    // The buttons table counts from 1, so this is the first button.
    EXPECT_EQ(record->table("buttons")->at(1).asTable()->string("msgId"), "backMain");
    EXPECT_TRUE(gMgrNet()->closeFlag) << "the network manager was cleaned";

    // The second round reuses the same handler with a good status and no body. It must leave only
    // log lines, so the window count stays at the one box from the first round.
    status = 200;
    body.clear();
    reqMsgFunc_getBaseInfo();
    pumpUntilRequests(2);
    EXPECT_TRUE(log.contains("ConnInfoHandler.pushInputData: data len is 0"));
    EXPECT_TRUE(log.contains("onReceiveHttp handler  game  push input data err"));
    EXPECT_EQ(windows.opened().size(), 1u) << "no box for an empty body";
}

TEST_F(HttpMessaging, AStoppedServerGivesText102)
{
    // The port is read while the server is up and then reused, so the address points to a port
    // where nobody listens any more.
    int port = server.port();
    server.stop();
    gServerAddrs()["game"] = {"http://127.0.0.1", std::to_string(port)};
    auto game = gfStartHttpHandler("game");
    ASSERT_TRUE(game);
    game->http()->setTimeouts(1, 2);
    reqMsgFunc_getBaseInfo();
    // No request will ever be counted by the stopped server, so pumpUntilRequests would wait out
    // its full time. This loop stops as soon as the box opens.
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    gConnMgr()->update();
    while (windows.opened().empty() && std::chrono::steady_clock::now() < end)
        plat::curlHttp::poll(10);
    ASSERT_EQ(windows.opened().size(), 1u);
    auto record = windows.opened()[0]->fields;
    EXPECT_EQ(record->string("content"), "server stopped");
    EXPECT_EQ(record->table("buttons")->at(1).asTable()->string("msgId"), "backMain");
}

TEST_F(HttpMessaging, RestartingAHandlerKeepsItsQueuedFrames)
{
    auto game = gfStartHttpHandler("game");
    reqMsgFunc_getBaseInfo();
    // Nothing is pumped between the two starts, so the frame is still waiting. The second start
    // must return the same handler with that one frame, neither lost nor doubled.
    auto again = gfStartHttpHandler("game");
    EXPECT_EQ(again, game);
    EXPECT_EQ(again->queuedOutputFrames(), 1u);
}

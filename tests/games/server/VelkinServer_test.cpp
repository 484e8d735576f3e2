/*
 * Drives a whole server session with requests and raw frames, then checks both the replies and the
 * stored record. A ProbeSession is built on the fixture's directory and clock; send or raw puts
 * data in, settle lets it be worked off, and takeNew hands over the new replies. Constants are set
 * before the session is built so that the new user starts from them. The stored record must appear
 * after a successful request, and must still be nil after an unknown or failed one.
 */
#include "ServerFixture.h"

#include "ProbeSession.h"
#include "games/server/VelkinParseFuncs.h"
#include "games/system/netmsg/MessageFuncs.h"

using namespace velkin;
using namespace server_fixture;

namespace {

class DispatchTest : public ServerTest {
protected:
    std::unique_ptr<ProbeSession> session(bool loadTables = false)
    {
        ProbeSession::Options o;
        o.storeDir = dir.path().string();
        o.now = now;
        o.loadTables = loadTables;
        return std::make_unique<ProbeSession>(o);
    }
};

} // namespace

TEST_F(DispatchTest, ANewUserIsSavedOnlyAfterItsFirstSuccess)
{
    setConst("newbie_gold", norva::Value(500));
    auto s = session();
    s->tick(3);
    EXPECT_TRUE(s->storedRecord().isNil()) << "nothing saved before the first request";
    s->send(CMD_BUY_INFO);
    s->settle();
    EXPECT_TRUE(s->takeNew().empty()) << "an id outside the table gets no reply";
    EXPECT_TRUE(log.contains("VelkinServer.onDoMsg unknow cmd : 0x1070"));
    EXPECT_TRUE(s->storedRecord().isNil());
    s->send(CMD_GET_BASE_INFO);
    s->settle();
    auto frames = s->takeNew();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].cmd, CMD_GET_BASE_INFO_RESP);
    auto info = frames[0].data.asTable();
    EXPECT_EQ(info->number("gold"), 500);
    EXPECT_EQ(info->number("powerMax"), 60);
    EXPECT_EQ(info->number("bagMax"), 30);
    EXPECT_EQ(info->number("powerNextTime"), 300);
    EXPECT_EQ(*norva::toJson(info->get("skillPoints")), R"({"10001":1,"10002":2,"10003":3,"10004":4})");
    s->tick();
    EXPECT_TRUE(s->storedRecord().isTable()) << "saved after the first success";
}

TEST_F(DispatchTest, RestartGivesTheSameBaseInfoAndPowerComesBack)
{
    setConst("newbie_power", norva::Value(10));
    auto s = session();
    s->send(CMD_GET_BASE_INFO);
    s->settle();
    std::string before = s->takeNew().at(0).json;
    s->restart();
    s->send(CMD_GET_BASE_INFO);
    s->settle();
    EXPECT_EQ(s->takeNew().at(0).json, before);
    // At 300 seconds a point, 900 seconds give back 3 points, so 10 becomes 13.
    s->advance(900);
    s->send(CMD_GET_BASE_INFO);
    s->settle();
    EXPECT_EQ(s->takeNew().at(0).data.asTable()->number("powerCur"), 13);
}

TEST_F(DispatchTest, MalformedTransfersGetNoReplyAndLaterFramesAreAnswered)
{
    auto s = session();
    // The leading length counts the body but not itself. Without JSON the body is two 4-byte
    // integers, so the length says 8 and the whole frame is 12 bytes.
    auto frame = [](int cmd, const std::string& json = "") {
        std::string body;
        frame::appendInt32(body, 1);
        frame::appendInt32(body, cmd);
        body += json;
        std::string out;
        frame::appendInt32(out, static_cast<std::int32_t>(body.size()));
        return out + body;
    };
    auto len = [](std::int32_t n) {
        std::string out;
        frame::appendInt32(out, n);
        return out;
    };
    struct Case {
        const char* what;
        std::string transfer;
        std::size_t answered; // base-info replies for this transfer
    };
    // With length 1 the good frame behind it in the same transfer is lost too, while length 5 is
    // skipped by its own count and the next frame is answered.
    const std::vector<Case> cases = {
        {"length 1", len(1) + "x" + frame(CMD_GET_BASE_INFO), 0},
        {"length 5 then a valid frame", len(5) + "abcde" + frame(CMD_GET_BASE_INFO), 1},
        {"a body that is not JSON", frame(CMD_GET_BASE_INFO, "{no") + frame(CMD_GET_BASE_INFO), 1},
        {"a negative command", frame(-5), 0},
        {"a frame cut off at the end", frame(CMD_GET_BASE_INFO).substr(0, 7), 0},
    };
    // The cases share one session, so a later answer also shows that earlier bad input did not
    // block it. The cut frame must come last, because its 7 bytes stay held and would be joined to
    // whatever followed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        s->raw(c.transfer);
        s->settle();
        EXPECT_EQ(s->takeNew().size(), c.answered);
    }
    // The cut frame's head is still held: its rest completes it.
    s->raw(frame(CMD_GET_BASE_INFO).substr(7));
    s->settle();
    EXPECT_EQ(s->takeNew().size(), 1u);
}

TEST_F(DispatchTest, AFailedHandlerSavesNothing)
{
    auto s = session();

    // Gold changes in memory before the error is returned, so a changed user alone must not lead
    // to a save.
    VelkinServer::parseFuncs()[0x1777] = [](FakeServer&, const MsgRecord&) {
        gServerUser()->GoldChange(10, "test");
        return HandlerOutcome::error("broken");
    };
    s->send(0x1777);
    s->settle();
    EXPECT_TRUE(log.contains("VelkinServer.onDoMsg err: 0x1777 broken"));
    EXPECT_TRUE(s->storedRecord().isNil());
}

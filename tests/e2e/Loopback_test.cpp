/*
 * Runs the client's request path against a scripted server endpoint in the same process and checks
 * on which frame the replies take effect. A run wires the two handlers, counts the client's
 * outgoing transfers and hooks the level-select opening to note its frame. The test then steps
 * frame by frame, queues two requests between ticks and compares the recorded frames with the tick
 * period. It does so for both creation orders of client and endpoint, since the timing must not
 * depend on that order.
 */
#include "games/SceneInit.h"
#include "games/globals/UserData.h"
#include "games/globals/_GVar.h"
#include "norva/core/Table.h"
#include "games/system/netmsg/MessageFuncs.h"
#include "games/system/netmsg/MessageFuncsResp.h"
#include "games/system/netmsg/NetWiring.h"
#include "network/ConnInfoHandlerManager.h"
#include "norva/util/MsgManager.h"
#include "support/ActionRootScope.h"
#include "support/NetKit.h"
#include "support/Services.h"

#include <gtest/gtest.h>

using namespace velkin;
using namespace testing_support;

namespace {

// The game's frame order without a window: the global update every frame (the tick acts on every
// 6th), then the action tree with the bus timer.
class LoopbackRun {
public:
    explicit LoopbackRun(bool serverFirst)
    {
        // A test makes several runs in turn: each starts on its own bus, tick and user data.
        for (const char* name : {"MsgManager", "global tick", "user data"})
            renewService(name);
        norva::MsgManager::get().initialize();
        gfInitOneDataTable(norva::Value(DATA_KEY_BASE_INFO), norva::Value(norva::Table::make()));
        wireNetwork();
        bootSteps().bindGameModules();
        if (serverFirst)
            endpoint = std::make_unique<ScriptedEndpoint>("fake", "fakeServer");
        auto client = gfStartFakeServerHandler("fake");
        // Count the client's transfers on the way out.
        ConnCallbacks cb = client->callbacks();
        // The original callback is copied before it is replaced, so the wrapper forwards to it and
        // not to itself. The wrapping has to precede start(), which is handed cb.
        auto inner = cb.sendFunc;
        cb.sendFunc = [this, inner](ConnInfoHandler& h, std::string bytes) {
            ++clientTransfers;
            inner(h, std::move(bytes));
        };
        EXPECT_TRUE(client->start("fake", "", "", ConnInfoHandler::CONN_TYPE_LOCAL, cb));
        if (!serverFirst)
            endpoint = std::make_unique<ScriptedEndpoint>("fake", "fakeServer");
        else
            endpoint->server()->connect(client);
        endpoint->reply(CMD_GET_BASE_INFO, {{CMD_GET_BASE_INFO_RESP, R"({"gold":123,"diamond":4})"}});
        endpoint->reply(CMD_MISSION_LIST, {{CMD_MISSION_LIST_RESP, R"({"Code":0,"Desc":"","Missions":[],"GameLevels":[]})"}});
        respSeams().openLevelSelect = [this] {
            hubOpenedAt.push_back(frame);
            baseInfoPendingAtOpen = norva::MsgManager::get().pendingCount() > 0;
        };
    }
    ~LoopbackRun()
    {
        // The hook captures this run, so it must not outlive it: the next loop pass builds another
        // run in the same process.
        respSeams().openLevelSelect = nullptr;
        globalTickSlots().connMgr = nullptr;
        setConnMgr(nullptr);
    }
    void step()
    {
        // Counted before the tick, so a hook fired inside onGlobalTick() records the same number
        // that stepToTick() returns.
        ++frame;
        onGlobalTick();
        root.frames(1);
    }
    // Steps until the next frame whose global tick acts, and returns it.
    int stepToTick()
    {
        int period = globalTickPeriod();
        // Steps at least once, so a call made on a tick frame moves on a whole period: with a
        // period of 6, frame 6 leads to 12, not back to 6.
        do
            step();
        while (frame % period != 0);
        return frame;
    }

    ActionRootScope root;
    std::unique_ptr<ScriptedEndpoint> endpoint;
    int frame = 0;
    int clientTransfers = 0;
    std::vector<int> hubOpenedAt;
    bool baseInfoPendingAtOpen = false;
};

} // namespace

TEST(Loopback, RequestsOfOneTickAreAnsweredTwoTicksLaterWhicheverHandlerIsPumpedFirst)
{
    for (bool serverFirst : {false, true}) {
        SCOPED_TRACE(serverFirst ? "server pumped first" : "client pumped first");
        LoopbackRun run(serverFirst);
        // Created after the run, whose constructor renews the bus that is to be recorded.
        BusRecorder bus({"updateBaseInfo"});
        // Stopping on a tick (frame 6) puts both requests in the same gap, so they wait together
        // for frame 12; the replies are then due on frame 24.
        int before = run.stepToTick(); // tick N - 1
        reqMsgFunc_getBaseInfo();
        reqMsgFunc_getMission();
        int tickN = run.stepToTick();
        EXPECT_EQ(tickN - before, 6);
        EXPECT_EQ(run.clientTransfers, 1) << "both requests leave in one transfer";
        run.stepToTick();
        EXPECT_TRUE(run.hubOpenedAt.empty());
        EXPECT_NE(gfGetBaseInfo()->number("gold", -1), 123) << "not before tick N + 2";
        int tickN2 = run.stepToTick();
        EXPECT_EQ(tickN2 - tickN, 12);
        EXPECT_EQ(run.hubOpenedAt, std::vector<int>{tickN2}) << "the hub opens once, on tick N + 2";
        EXPECT_EQ(gfGetBaseInfo()->number("gold"), 123) << "base info came first, in queueing order";
        EXPECT_TRUE(run.baseInfoPendingAtOpen) << "\"updateBaseInfo\" was posted before the hub opened";
        ASSERT_EQ(run.endpoint->requests().size(), 2u);
        EXPECT_EQ(run.endpoint->requests()[0].Cmd, CMD_GET_BASE_INFO);
        // One more period of frames lets the message still pending at the opening be delivered,
        // and would expose a duplicate.
        for (int i = 0; i < 6; ++i)
            run.step();
        EXPECT_EQ(bus.ids(), std::vector<std::string>{"updateBaseInfo"});
    }
}

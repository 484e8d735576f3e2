// The title's Start: what it sends, tells the platform and opens, in order, in both modes.

#include "games/ui/window/TitleStart.h"

#include "games/globals/GlobalVars.h"
#include "games/manager/mgrUI.h"
#include "games/scenes/SceneLevelSelect.h"
#include "games/system/netmsg/MessageFuncs.h"
#include "network/ConnInfoHandlerManager.h"
#include "norva/manager/SceneManager.h"
#include "platform/HostBridge.h"
#include "support/StandInWindows.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace velkin;

namespace {

// One log of what leaves the game: requests on the game connection (read from its transfers)
// and platform commands; a platform command first flushes the requests queued before it, so
// their order is seen.
class TitleStartTest : public ::testing::Test {
protected:
    class Host : public plat::HostBridge {
    public:
        explicit Host(TitleStartTest& t) : m_t(t) {}
        std::optional<std::string> call(const std::string& json) override
        {
            // Queued requests leave only on an update. Without this flush they would be logged
            // after the command even when they were queued before it.
            m_t.flush();
            m_t.events.push_back(json.find("/c/login") != std::string::npos ? "platform login" : "platform other");
            // Taken during the call itself, which is what shows whether the platform is told
            // before or after the scene changes.
            m_t.events.push_back(m_t.inHub() ? "in the hub" : "not in the hub");
            return std::nullopt;
        }

    private:
        TitleStartTest& m_t;
    };

    void SetUp() override
    {
        // The manager has to be in place before startHandler is called on it below. Only sendFunc
        // is replaced in the callbacks, so that outgoing bytes end up in the log.
        setConnMgr(std::make_unique<ConnInfoHandlerManager>());
        ConnCallbacks cb = fakeServerClientCallbacks();
        cb.sendFunc = [this](ConnInfoHandler&, std::string bytes) {
            // One transfer can hold several frames. Each starts with a 4-byte length that does not
            // count itself, and the command sits at offset 8, so 12 bytes must be left to read it.
            // A length of 20 puts the next frame 24 bytes on.
            for (std::size_t at = 0; at + 12 <= bytes.size();) {
                const int cmd = frame::readInt32(bytes.data() + at + 8);
                events.push_back(cmd == CMD_GET_BASE_INFO       ? "base info"
                                 : cmd == CMD_GET_VELKIN_LIST   ? "hero list"
                                 : cmd == CMD_MISSION_LIST      ? "mission list"
                                                                : "command " + std::to_string(cmd));
                at += 4 + static_cast<std::size_t>(frame::readInt32(bytes.data() + at));
            }
        };
        ASSERT_TRUE(ensureConnMgr().startHandler(CONN_HANDLER_NAME_GAME, "", "", std::string("local"), cb));
    }
    void TearDown() override
    {
        // The host holds a reference to this fixture, so the global bridge must let go of it
        // before the fixture is destroyed. The other globals go back to the values the next test
        // expects.
        plat::hostBridge() = nullptr;
        setConnMgr(nullptr);
        IS_CONN_SERVER = false;
        gHaveSdk = true;
        gMgrUI().reset();
    }
    void flush() { gConnMgr()->update(); }
    bool inHub() const
    {
        return std::dynamic_pointer_cast<SceneLevelSelect>(norva::SceneManager::get().getCurrentScene()) != nullptr;
    }
    // The flush brings out requests that no platform command has flushed, as in the cases without
    // a bridge. The hub entry comes last, so it describes the state after titleStart() has
    // returned.
    void start()
    {
        titleStart();
        flush();
        events.push_back(inHub() ? "in the hub" : "not in the hub");
    }

    std::vector<std::string> events;
};

} // namespace

TEST_F(TitleStartTest, LocalModeSendsTheThreeRequestsThenTellsThePlatformThenOpensTheHub)
{
    struct Case {
        const char* what;
        bool haveSdk;
        bool bridge;
        std::vector<std::string> events;
    };
    // In the first case "not in the hub" is written by the host during the login command and "in
    // the hub" by start() at the end. Without a platform call only the closing entry is left.
    const std::vector<Case> cases = {
        {"with a platform bridge", true, true,
         {"base info", "hero list", "mission list", "platform login", "not in the hub", "in the hub"}},
        {"with the platform off", false, true, {"base info", "hero list", "mission list", "in the hub"}},
        {"on the desktop (no bridge)", true, false, {"base info", "hero list", "mission list", "in the hub"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        events.clear();
        // Each case starts from a plain scene; otherwise the hub opened by the case before would
        // already be current and the check would prove nothing.
        norva::SceneManager::get().openNextScene("title", norva::Scene::create());
        gHaveSdk = c.haveSdk;
        plat::hostBridge() = c.bridge ? std::make_shared<Host>(*this) : nullptr;
        start();
        EXPECT_EQ(events, c.events);
    }
}

TEST_F(TitleStartTest, RemoteModeOpensTheLoginWindowAndSendsNothing)
{
    // TearDown sets this back to false, so the remote mode does not reach other tests.
    IS_CONN_SERVER = true;
    gMgrUI() = mgrUI::create();
    testing_support::StandInWindows windows({"wLogin"});
    norva::SceneManager::get().openNextScene("title", norva::Scene::create());
    // The bridge is present on purpose: a platform command in this mode would show up as extra
    // entries in the log.
    plat::hostBridge() = std::make_shared<Host>(*this);
    start();
    EXPECT_EQ(events, (std::vector<std::string>{"not in the hub"}));
    ASSERT_EQ(windows.opened().size(), 1u);
    EXPECT_EQ(windows.opened()[0]->windowClass, "wLogin");
}

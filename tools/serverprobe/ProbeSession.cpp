/*
 * Hosts the local server and one client in the calling process and drives both by hand. Requests
 * go out through the connection manager, and the client's message callback appends each reply to a
 * growing list that takeNew reads from a cursor. Nothing moves until tick pumps the manager and
 * steps the session's own action root. The clock, random generator, action root and connection
 * manager are process-wide, so the constructor installs them and the destructor takes them down.
 */
#include "ProbeSession.h"

#include "games/ServerWiring.h"
#include "games/globals/_GVar.h"
#include "games/globals/UserData.h"
#include "games/server/VelkinServer.h"
#include "games/server/VelkinSys.h"
#include "games/server/VelkinUser.h"
#include "games/system/netmsg/MessageFuncs.h"
#include "network/ConnInfoHandlerManager.h"
#include "network/MsgCodec.h"
#include "norva/core/Json.h"
#include "norva/core/Services.h"
#include "platform/Clock.h"
#include "platform/Random.h"
#include "util/RecordStore.h"

namespace velkin {

// m_now reads the member, not the moved-from parameter, which works because m_options is declared
// before it.
ProbeSession::ProbeSession(Options options) : m_options(std::move(options)), m_now(m_options.now)
{
    m_previousRoot = &plat::ActionRoot::current();
    plat::ActionRoot::setCurrent(&m_root);
    plat::setCalendarClock([this] { return m_now; });
    plat::random::seed(m_options.seed);
    if (m_options.loadTables) {
        resetDataTables();
        gfInitAllDataTable();
    }
    start();
}

// A pending save is written before the server goes. The clock callback captures this, so it has to
// be removed before the object ends.
ProbeSession::~ProbeSession()
{
    if (auto store = gameRecordStore(); store && store->isSavePending())
        store->saveAllData();
    static_cast<void>(norva::Services::renewOne("local game server"));
    setConnMgr(nullptr);
    m_root.clear();
    plat::setCalendarClock(nullptr);
    plat::ActionRoot::setCurrent(m_previousRoot == &m_root ? nullptr : m_previousRoot);
}

void ProbeSession::start()
{
    initData(m_options.storeDir);
    setConnMgr(std::make_unique<ConnInfoHandlerManager>());
    m_client = gfStartFakeServerHandler("fake");
    if (!m_client)
        return;
    // Starts from the client's existing callbacks and replaces just the message handler, so the
    // others stay in place.
    ConnCallbacks cb = m_client->callbacks();
    cb.doMsgFunc = [this](ConnInfoHandler&, const MsgRecord& m) {
        Frame f;
        f.cmd = m.Cmd;
        f.data = m.Data;
        f.json = m.Data.isNil() ? std::string() : norva::toJson(m.Data).value_or("");
        m_received.push_back(std::move(f));
    };
    (void)m_client->start("fake", "", "", ConnInfoHandler::CONN_TYPE_LOCAL, cb);
    installServerPlatform();
    VelkinServer::startVelkinServer(m_client);
}

void ProbeSession::send(int cmd, const norva::Value& data)
{
    MsgRecord rec;
    rec.Cmd = cmd;
    rec.Data = data;
    ensureConnMgr().send("fake", rec);
}

// Empty text sends the command with a nil value. Text that does not parse returns false and queues
// nothing.
bool ProbeSession::sendJson(int cmd, const std::string& json)
{
    if (json.empty()) {
        send(cmd);
        return true;
    }
    auto data = norva::parseJson(json);
    if (!data)
        return false;
    send(cmd, *data);
    return true;
}

void ProbeSession::raw(const std::string& bytes)
{
    if (gFakeServer())
        gFakeServer()->receive(bytes);
}

void ProbeSession::stepFrames(int n)
{
    for (int i = 0; i < n; ++i)
        m_root.step(plat::Clock::STEP);
}

// Three ticks make three manager updates and 18 frames. The calendar clock stays put; it moves
// only through setNow.
void ProbeSession::tick(int n)
{
    for (int i = 0; i < n; ++i) {
        if (auto* mgr = gConnMgr())
            mgr->update();
        stepFrames(6);
    }
}

void ProbeSession::setNow(std::int64_t now)
{
    m_now = now;
}

void ProbeSession::restart()
{
    stepFrames(1);
    if (auto store = gameRecordStore(); store && store->isSavePending())
        store->saveAllData();
    static_cast<void>(norva::Services::renewOne("local game server"));
    setConnMgr(nullptr);
    start();
}

// Copies the unread tail and moves the cursor; the full history stays in m_received, across a
// restart too. With five frames received and three read, it returns two.
std::vector<ProbeSession::Frame> ProbeSession::takeNew()
{
    std::vector<Frame> out(m_received.begin() + static_cast<std::ptrdiff_t>(m_read), m_received.end());
    m_read = m_received.size();
    return out;
}

std::string ProbeSession::frameLine(const Frame& f)
{
    std::string line = "<< " + hexCmd(f.cmd);
    if (!f.json.empty())
        line += " " + f.json;
    return line;
}

norva::Value ProbeSession::storedRecord() const
{
    return gfLoadData(norva::Value(VelkinUser::RECORD_KEY));
}

} // namespace velkin

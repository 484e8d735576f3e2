#pragma once

#include "battlekit/RequestTap.h"
#include "norva/core/Table.h"
#include "norva/core/Value.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velkin {
class ConnInfoHandler;
class FakeServer;
struct MsgRecord;
}

namespace battlekit {

// Canned server replies for battle runs without the local game server. It takes the server's
// place at the far end of the loopback: the client's game handler and this endpoint are started
// in the connection manager, which the global tick pumps, so a request sent in tick N is
// answered in tick N + 2 and the client's own response handlers post what they post
// ("mission_story" one frame after its reply, "mission_start", "mission_end", "paySuccess",
// "updateBaseInfo" …). Every request is recorded.
//
// What it answers, as the server would for a new player (the record never changes on disk):
// - the story: the steps of the mission row's story, each delivered once per server, then
//   IsOver; a money step answers Next; base info before each reply;
// - the start: base info, then {MissionId, DropList} with the drop list given here (empty lists
//   by default); a start refusal text answers {Code 10, Desc} instead;
// - the end: on a win the stars from the row's mastery, the claimed gold and diamonds as the
//   award and no first award; on a loss {IsWin false}; base info before the reply. When
//   `answerEnd` is false the end gets no reply, as a rejected end on the server;
// - the unlock: a mission update with the new log;
// - a buy: the store row's price taken from the base info and, for a skill row, its count added
//   to the skill points, then base info and the reply with its store id; a row that is missing
//   or not affordable answers a refusal text only;
// - a skill use: one skill point less, no reply;
// - base info and the hero list: the new player's.
class CannedServer {
public:
    // Starts the client handler of the game's handler name and the endpoint, and fills the
    // global tick's connection slot when it is empty. frame tells the current frame for the
    // request log.
    explicit CannedServer(std::function<std::uint64_t()> frame = {});
    ~CannedServer();
    CannedServer(const CannedServer&) = delete;
    CannedServer& operator=(const CannedServer&) = delete;

    const std::vector<RequestTap::Request>& requests() const { return m_tap->requests(); }
    std::vector<RequestTap::Request> of(int cmd) const { return m_tap->of(cmd); }
    const std::shared_ptr<velkin::ConnInfoHandler>& client() const { return m_client; }

    // Sent as base info before the replies that the server precedes with it.
    norva::TablePtr baseInfo;
    // The new player's hero records, as the hero list reply carries them.
    norva::TablePtr heroes;
    // The mission start's DropList {List, BossList}.
    norva::Value dropList;
    // A text that refuses every mission start.
    std::optional<std::string> startRefusal;
    // false: the mission end gets no reply.
    bool answerEnd = true;
    // Story steps by (story id): replaces the story table's steps for that id.
    std::map<long long, std::vector<norva::Value>> stories;

private:
    void onMessage(velkin::FakeServer& server, const velkin::MsgRecord& message);
    void reply(velkin::FakeServer& server, int cmd, norva::Value data);
    void sendBaseInfo(velkin::FakeServer& server);
    void story(velkin::FakeServer& server, const norva::TablePtr& req);
    void start(velkin::FakeServer& server, const norva::TablePtr& req);
    void end(velkin::FakeServer& server, const norva::TablePtr& req);
    void unlock(velkin::FakeServer& server, const norva::TablePtr& req);
    void buy(velkin::FakeServer& server, const norva::TablePtr& req);
    void useSkill(const norva::TablePtr& req);
    std::vector<norva::Value> storySteps(long long storyId) const;

    std::shared_ptr<velkin::ConnInfoHandler> m_client;
    std::shared_ptr<velkin::FakeServer> m_server;
    std::unique_ptr<RequestTap> m_tap;
    // Story id → steps delivered.
    std::map<long long, std::size_t> m_storyIndex;
    bool m_ownsTickSlot = false;
};

} // namespace battlekit

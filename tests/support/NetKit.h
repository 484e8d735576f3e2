#pragma once

// Test kit of the messaging layer: frames as a peer writes them, transfers cut at any offsets,
// a scripted server endpoint and a recorder of bus messages.

#include "network/ConnInfoHandler.h"
#include "network/FakeServer.h"
#include "norva/core/Value.h"
#include "norva/util/MsgHandler.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

// One frame: length, version, command, the JSON text (none for an empty text).
std::string frameOf(int cmd, const std::string& json = "", int version = 1);
// The bytes cut at ascending offsets into consecutive transfers.
std::vector<std::string> cutAt(const std::string& bytes, const std::vector<std::size_t>& offsets);

// The server end "fakeServer" joined to a client handler; each request gets the frames the
// script gives for its command (nothing for a command it does not know).
class ScriptedEndpoint {
public:
    using Answer = std::function<std::vector<velkin::MsgRecord>(const velkin::MsgRecord& request)>;

    ScriptedEndpoint(const std::string& clientName = "fake", const std::string& serverName = "fakeServer");
    void on(int cmd, Answer answer) { m_answers[cmd] = std::move(answer); }
    // Answers with canned replies (JSON texts by command id).
    void reply(int requestCmd, std::vector<std::pair<int, std::string>> frames);
    const std::vector<velkin::MsgRecord>& requests() const { return m_requests; }
    const std::shared_ptr<velkin::FakeServer>& server() const { return m_server; }

private:
    std::shared_ptr<velkin::FakeServer> m_server;
    std::map<int, Answer> m_answers;
    std::vector<velkin::MsgRecord> m_requests;
};

// Records the bus messages of the given ids in delivery order, without handling them.
class BusRecorder {
public:
    struct Entry {
        std::string msgId;
        std::vector<norva::Value> args;
    };
    explicit BusRecorder(const std::vector<std::string>& msgIds);
    const std::vector<Entry>& entries() const { return *m_entries; }
    std::vector<std::string> ids() const;
    void clear() { m_entries->clear(); }

private:
    std::shared_ptr<std::vector<Entry>> m_entries = std::make_shared<std::vector<Entry>>();
    std::shared_ptr<norva::MsgHandler> m_handler;
};

} // namespace testing_support

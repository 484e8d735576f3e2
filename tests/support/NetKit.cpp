/*
 * Builds and splits raw frame bytes, answers client requests from a script and logs bus messages.
 * The endpoint stores each request the fake server hands it, looks the command up among its
 * answers and sends the resulting records back in order. The recorder's listeners append to a list
 * they share with the recorder.
 */
#include "support/NetKit.h"

#include "network/ConnInfoHandlerManager.h"
#include "norva/core/Json.h"

namespace testing_support {

std::string frameOf(int cmd, const std::string& json, int version)
{
    std::string body;
    velkin::frame::appendInt32(body, version);
    velkin::frame::appendInt32(body, cmd);
    body += json;
    std::string out;
    // The length counts version, command and text but not itself: a two-byte text gives 10 in a
    // 14-byte frame, an empty one gives 8.
    velkin::frame::appendInt32(out, static_cast<std::int32_t>(body.size()));
    return out + body;
}

std::vector<std::string> cutAt(const std::string& bytes, const std::vector<std::size_t>& offsets)
{
    std::vector<std::string> out;
    std::size_t from = 0;
    // Offsets 2 and 4 turn "abcdef" into "ab", "cd" and "ef"; a repeated offset yields an empty
    // piece.
    for (std::size_t cut : offsets) {
        out.push_back(bytes.substr(from, cut - from));
        from = cut;
    }
    if (from < bytes.size())
        out.push_back(bytes.substr(from));
    return out;
}

ScriptedEndpoint::ScriptedEndpoint(const std::string& clientName, const std::string& serverName)
{
    m_server = velkin::gfCreateFakeServer(serverName);
    if (!m_server)
        return;
    m_server->connect(velkin::ensureConnMgr().get(clientName));
    m_server->setCallback(velkin::FakeServer::CB_ON_DO_MSG,
                          [this](velkin::FakeServer& s, const velkin::MsgRecord* m) {
                              // Stored before the lookup, so requests() also shows commands that
                              // have no answer.
                              m_requests.push_back(*m);
                              auto it = m_answers.find(m->Cmd);
                              if (it == m_answers.end())
                                  return;
                              for (const auto& r : it->second(*m))
                                  s.send(r);
                          });
}

void ScriptedEndpoint::reply(int requestCmd, std::vector<std::pair<int, std::string>> frames)
{
    on(requestCmd, [frames](const velkin::MsgRecord&) {
        std::vector<velkin::MsgRecord> out;
        for (const auto& [cmd, json] : frames) {
            velkin::MsgRecord r;
            r.Cmd = cmd;
            // A text that does not parse becomes a default Value.
            if (!json.empty())
                r.Data = norva::parseJson(json).value_or(norva::Value());
            out.push_back(std::move(r));
        }
        return out;
    });
}

BusRecorder::BusRecorder(const std::vector<std::string>& msgIds)
{
    m_handler = norva::MsgHandler::newAssembledHandler();
    std::vector<norva::MsgHandler::Pair> pairs;
    // The listeners hold their own reference to the list, so it lives as long as they do.
    auto entries = m_entries;
    for (const auto& id : msgIds)
        pairs.push_back({id, norva::Function([entries, id](norva::Args a) -> norva::Value {
                             entries->push_back({id, std::vector<norva::Value>(a.begin(), a.end())});
                             return norva::Value();
                         })});
    m_handler->setListeners(pairs);
    m_handler->startProcMsg();
}

std::vector<std::string> BusRecorder::ids() const
{
    std::vector<std::string> out;
    for (const auto& e : *m_entries)
        out.push_back(e.msgId);
    return out;
}

} // namespace testing_support

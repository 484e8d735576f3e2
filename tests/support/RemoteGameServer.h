#pragma once

// The remote login and game servers on one loopback HTTP server, for the remote-mode flows: it
// reads the frames of every POST, records them and answers each command with canned records
// (login, base info, hero list, mission list, mail list, mail actions), or with what a test set
// for that command. Header-only, over LoopbackHttpServer.

#include "games/globals/GameConst.h"
#include "games/globals/GlobalVars.h"
#include "games/protocol/GameProtocol.h"
#include "network/ConnInfoHandler.h"
#include "support/LoopbackHttpServer.h"
#include "support/NetKit.h"

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

class RemoteGameServer {
public:
    struct Frame {
        int cmd = 0;
        std::string json;
    };
    // The frames one request is answered with.
    using Answer = std::function<std::vector<Frame>(const std::string& json)>;

    RemoteGameServer()
    {
        m_http.setHandler([this](const LoopbackHttpServer::Request& req) {
            LoopbackHttpServer::Reply reply;
            reply.status = 200;
            for (const Frame& f : framesOf(req.body)) {
                Answer answer;
                {
                    std::lock_guard<std::mutex> lock(m_mutex);
                    m_seen.push_back(f);
                    if (auto it = m_answers.find(f.cmd); it != m_answers.end())
                        answer = it->second;
                }
                if (answer)
                    for (const Frame& out : answer(f.json))
                        reply.body += frameOf(out.cmd, out.json);
            }
            return reply;
        });
        answer(velkin::CMD_LOGIN, [](const std::string&) {
            return std::vector<Frame>{
                {velkin::CMD_LOGIN_RESP, R"({"Code":0,"Desc":"","Data":{"cache":{"uid":7,"key":"k"}}})"}};
        });
        answer(velkin::CMD_GET_BASE_INFO, [](const std::string&) {
            return std::vector<Frame>{{velkin::CMD_GET_BASE_INFO_RESP,
                                       R"({"gold":1200,"diamond":80,"powerCur":10,"powerMax":10,"powerNextTime":0,)"
                                       R"("bagMax":30,"skillPoints":{},"lotteryCount":0,"signLog":0,"lastSignTime":0})"}};
        });
        answer(velkin::CMD_GET_VELKIN_LIST,
               [](const std::string&) { return std::vector<Frame>{{velkin::CMD_GET_VELKIN_LIST_RESP, "[]"}}; });
        answer(velkin::CMD_MISSION_LIST, [](const std::string&) {
            return std::vector<Frame>{{velkin::CMD_MISSION_LIST_RESP, R"({"Missions":[],"GameLevels":[]})"}};
        });
        answer(velkin::CMD_MAIL_LIST, [this](const std::string&) {
            std::lock_guard<std::mutex> lock(m_mutex);
            return std::vector<Frame>{{velkin::CMD_MAIL_LIST_RESP, R"({"List":)" + m_mailList + "}"}};
        });
    }

    // Answers that command with these frames from now on (nothing for an empty answer).
    void answer(int cmd, Answer a)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_answers[cmd] = std::move(a);
    }
    // The mail list reply's List, a JSON array of mail records whose Content is JSON text.
    void setMailList(std::string json)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_mailList = std::move(json);
    }
    // Points the login and game handlers here (plain http, the loopback's port).
    void pointClientHere()
    {
        const std::string port = std::to_string(m_http.port());
        velkin::gServerAddrs()[velkin::CONN_HANDLER_NAME_AUTH] = {"http://127.0.0.1", port};
        velkin::gServerAddrs()[velkin::CONN_HANDLER_NAME_GAME] = {"http://127.0.0.1", port};
    }
    int port() const { return m_http.port(); }

    std::vector<Frame> seen() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_seen;
    }
    std::vector<Frame> seenOf(int cmd) const
    {
        std::vector<Frame> out;
        for (const Frame& f : seen())
            if (f.cmd == cmd)
                out.push_back(f);
        return out;
    }
    LoopbackHttpServer& http() { return m_http; }

    // The frames of a transfer: length, version, command, JSON.
    static std::vector<Frame> framesOf(const std::string& bytes)
    {
        std::vector<Frame> out;
        std::size_t at = 0;
        while (at + 12 <= bytes.size()) {
            const std::int32_t len = velkin::frame::readInt32(bytes.data() + at);
            if (len < 8 || at + 4 + static_cast<std::size_t>(len) > bytes.size())
                break;
            Frame f;
            f.cmd = velkin::frame::readInt32(bytes.data() + at + 8);
            f.json = bytes.substr(at + 12, static_cast<std::size_t>(len) - 8);
            out.push_back(std::move(f));
            at += 4 + static_cast<std::size_t>(len);
        }
        return out;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<Frame> m_seen;
    std::map<int, Answer> m_answers;
    std::string m_mailList = "[]";
    LoopbackHttpServer m_http;
};

} // namespace testing_support

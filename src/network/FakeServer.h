#pragma once

#include "network/Attachments.h"
#include "network/ConnInfoHandler.h"
#include "platform/Object.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace plat {
class Timer;
}

namespace velkin {

// The in-process server end of the loopback: its own "local" handler in the connection
// manager, joined to the client handler it delivers to.
class FakeServer : public plat::Object {
public:
    static constexpr const char* CB_ON_START = "start";
    static constexpr const char* CB_ON_STOP = "stop";
    static constexpr const char* CB_ON_UPDATE = "update";
    static constexpr const char* CB_ON_DO_MSG = "doMsg";
    static constexpr double TIMER_SPAN = 0.1;

    // The message is given to "doMsg" only; the other callbacks get none.
    using ServerCallback = std::function<void(FakeServer&, const MsgRecord*)>;
    using ParseFunc = std::function<void(FakeServer&, const MsgRecord&)>;
    // Turns an attachment into what the record store keeps (or back).
    using Converter = std::function<norva::Value(const norva::Value&)>;

    FakeServer() = default;
    ~FakeServer() override;
    std::string className() const override { return "FakeServer"; }

    const std::string& name() const { return m_name; }
    std::shared_ptr<ConnInfoHandler> connHandler() const { return m_connHandler.lock(); }
    std::shared_ptr<ConnInfoHandler> clientHandler() const { return m_clientHandler.lock(); }

    bool connect(const std::shared_ptr<ConnInfoHandler>& clientHandler);
    // A transfer from the client, split into the endpoint's own handler.
    void receive(std::string_view bytes);
    // Queues a reply on the endpoint's own handler.
    void send(const MsgRecord& message);
    void doMsg(const MsgRecord& message);
    ServerCallback setCallback(const std::string& name, ServerCallback fn);
    norva::Value getData(const std::string& key) const { return m_datas.get(key); }
    norva::Value setData(const std::string& key, norva::Value value) { return m_datas.set(key, std::move(value)); }
    void start();
    void stop();

    void regParseFunc(std::optional<int> cmd, ParseFunc fn);
    void saveData(const Converter& convert, const std::vector<std::string>& items);
    void loadData(const Converter& convert, const std::vector<std::string>& items);

    std::shared_ptr<plat::Timer> timer() const { return m_timer; }

private:
    friend std::shared_ptr<FakeServer> gfCreateFakeServer(const std::string& name);
    void runCallback(const char* name, const MsgRecord* message);
    std::string recordKey(const std::string& item) const;

    std::string m_name;
    // The manager owns the handlers; the endpoint only refers to them.
    std::weak_ptr<ConnInfoHandler> m_connHandler;
    std::weak_ptr<ConnInfoHandler> m_clientHandler;
    std::shared_ptr<plat::Timer> m_timer;
    std::map<std::string, ServerCallback> m_callbacks;
    Attachments m_datas;
    std::map<int, ParseFunc> m_parseFuncs;
};

// Makes the endpoint and its "local" handler of that name in the connection manager.
std::shared_ptr<FakeServer> gfCreateFakeServer(const std::string& name);

// The server end's callback set: transport to the client handler, the JSON codec.
namespace FakeServerFuncs {
void send(ConnInfoHandler& handler, std::string bytes);
void doMsg(ConnInfoHandler& handler, const MsgRecord& message);
std::optional<std::string> encode(ConnInfoHandler& handler, const MsgRecord& message);
std::optional<MsgRecord> decode(ConnInfoHandler& handler, std::string_view body);
ConnCallbacks callbacks();
} // namespace FakeServerFuncs

// The endpoint attached to a handler under "server", if any.
std::shared_ptr<FakeServer> attachedServer(const ConnInfoHandler& handler);

} // namespace velkin

#include "network/FakeServer.h"

#include "network/ConnInfoHandlerManager.h"
#include "network/MsgCodec.h"
#include "norva/core/Guard.h"
#include "norvaExt/norvaExtenders.h"
#include "platform/Timer.h"
#include "util/RecordStore.h"

#include <cstdio>

namespace velkin {

namespace {
constexpr const char* SERVER_KEY = "server";
}

std::shared_ptr<FakeServer> attachedServer(const ConnInfoHandler& handler)
{
    const norva::Value v = handler.getData(SERVER_KEY);
    return std::dynamic_pointer_cast<FakeServer>(v.asObject());
}

FakeServer::~FakeServer()
{
    if (m_timer)
        m_timer->stop();
}

bool FakeServer::connect(const std::shared_ptr<ConnInfoHandler>& clientHandler)
{
    m_clientHandler = clientHandler;
    if (clientHandler)
        clientHandler->setData(SERVER_KEY, norva::Value(std::static_pointer_cast<plat::Object>(shared_from_this())));
    return true;
}

void FakeServer::receive(std::string_view bytes)
{
    if (auto h = m_connHandler.lock())
        h->onReceive(bytes);
}

void FakeServer::send(const MsgRecord& message)
{
    if (auto h = m_connHandler.lock())
        h->send(message);
}

void FakeServer::doMsg(const MsgRecord& message)
{
    runCallback(CB_ON_DO_MSG, &message);
}

FakeServer::ServerCallback FakeServer::setCallback(const std::string& name, ServerCallback fn)
{
    ServerCallback previous = m_callbacks[name];
    if (fn)
        m_callbacks[name] = std::move(fn);
    else
        m_callbacks.erase(name);
    return previous;
}

void FakeServer::runCallback(const char* name, const MsgRecord* message)
{
    auto it = m_callbacks.find(name);
    if (it == m_callbacks.end() || !it->second)
        return;
    // A copy: the callback may replace itself.
    ServerCallback fn = it->second;
    norva::guard([name] { return std::string("FakeServer ") + name; }, [&] { fn(*this, message); });
}

void FakeServer::start()
{
    if (!m_timer) {
        m_timer = plat::Timer::create();
        m_timer->setMode(plat::Timer::Mode::Loop);
        m_timer->setSpan(TIMER_SPAN);
        std::weak_ptr<FakeServer> weak = std::static_pointer_cast<FakeServer>(shared_from_this());
        m_timer->setSpanListener([weak](plat::Timer&, double) {
            if (auto self = weak.lock())
                self->runCallback(CB_ON_UPDATE, nullptr);
        });
    }
    runCallback(CB_ON_START, nullptr);
    m_timer->start();
}

void FakeServer::stop()
{
    runCallback(CB_ON_STOP, nullptr);
    if (m_timer)
        m_timer->stop();
}

void FakeServer::regParseFunc(std::optional<int> cmd, ParseFunc fn)
{
    if (!cmd || !fn) {
        norva::Log::e("FakeServer:regParseFunc err ", cmd ? norva::Value(*cmd) : norva::Value());
        return;
    }
    if (m_parseFuncs.count(*cmd))
        norva::Log::w("FakeServer:regParseFunc redefine pase func ", *cmd);
    m_parseFuncs[*cmd] = std::move(fn);
}

std::string FakeServer::recordKey(const std::string& item) const
{
    return "serverRecode/" + m_name + "/" + item;
}

void FakeServer::saveData(const Converter& convert, const std::vector<std::string>& items)
{
    for (const auto& item : items) {
        std::string key = recordKey(item);
        norva::Value value = getData(key);
        gfSaveData(convert ? convert(value) : value, norva::Value(key));
    }
}

void FakeServer::loadData(const Converter& convert, const std::vector<std::string>& items)
{
    for (const auto& item : items) {
        norva::Value value = gfLoadData(norva::Value(recordKey(item)));
        setData(item, convert ? convert(value) : value);
    }
}

std::shared_ptr<FakeServer> gfCreateFakeServer(const std::string& name)
{
    auto server = std::make_shared<FakeServer>();
    auto handler = ensureConnMgr().startHandler(name, std::string(), std::string(), ConnInfoHandler::CONN_TYPE_LOCAL,
                                                FakeServerFuncs::callbacks());
    if (!handler) {
        norva::Log::e("FakeServerFuncs.createServer create  msg handler failed", name);
        return nullptr;
    }
    handler->setData(SERVER_KEY, norva::Value(std::static_pointer_cast<plat::Object>(server)));
    server->m_connHandler = handler;
    server->m_name = name;
    return server;
}

namespace FakeServerFuncs {

void send(ConnInfoHandler& handler, std::string bytes)
{
    auto server = attachedServer(handler);
    auto client = server ? server->clientHandler() : nullptr;
    if (!client) {
        norva::Log::e("FakeServerFuncs.send server is nil");
        return;
    }
    client->onReceive(std::string_view(bytes));
}

void doMsg(ConnInfoHandler& handler, const MsgRecord& message)
{
    if (auto server = attachedServer(handler))
        server->doMsg(message);
}

std::optional<std::string> encode(ConnInfoHandler&, const MsgRecord& message)
{
    return msgcodec::encodeBody(message.Cmd, message.Version.value_or(1), message.Data);
}

std::optional<MsgRecord> decode(ConnInfoHandler&, std::string_view body)
{
    return msgcodec::decodeBody(body);
}

ConnCallbacks callbacks()
{
    ConnCallbacks cb;
    cb.sendFunc = &FakeServerFuncs::send;
    cb.doMsgFunc = &FakeServerFuncs::doMsg;
    cb.dataEncodeFunc = &FakeServerFuncs::encode;
    cb.dataDecodeFunc = &FakeServerFuncs::decode;
    return cb;
}

} // namespace FakeServerFuncs

} // namespace velkin

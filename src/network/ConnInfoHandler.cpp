#include "network/ConnInfoHandler.h"

#include "norva/core/Guard.h"
#include "norva/network/Http.h"
#include "norvaExt/norvaExtenders.h"
#include "platform/Hex.h"

#include <algorithm>

namespace velkin {

namespace frame {

void appendInt32(std::string& out, std::int32_t v)
{
    auto u = static_cast<std::uint32_t>(v);
    out += static_cast<char>(u & 0xFF);
    out += static_cast<char>((u >> 8) & 0xFF);
    out += static_cast<char>((u >> 16) & 0xFF);
    out += static_cast<char>((u >> 24) & 0xFF);
}

std::int32_t readInt32(const char* p)
{
    auto b = [p](int i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(p[i])); };
    std::uint32_t u = b(0) | (b(1) << 8) | (b(2) << 16) | (b(3) << 24);
    return static_cast<std::int32_t>(u);
}

} // namespace frame

namespace {

std::int32_t g_maxMsgLen = ConnInfoHandler::DEFAULT_MAX_MSG_LEN;

} // namespace

std::int32_t ConnInfoHandler::maxMsgLen()
{
    return g_maxMsgLen;
}

void ConnInfoHandler::setMaxMsgLen(std::int32_t bytes)
{
    g_maxMsgLen = std::max<std::int32_t>(bytes, 8);
}

ConnInfoHandler::ConnInfoHandler() = default;
ConnInfoHandler::~ConnInfoHandler() = default;

bool ConnInfoHandler::start(const std::string& name, const std::string& ip, const std::string& port,
                            const std::string& type, const std::optional<ConnCallbacks>& callbacks)
{
    if (!callbacks) {
        norva::Log::e("messageHandler start err , callbacks is nil");
        return false;
    }
    if (type != CONN_TYPE_HTTP && type != CONN_TYPE_SOCKET && type != CONN_TYPE_LOCAL) {
        norva::Log::e("messageHandler start err , unknow connType", type);
        return false;
    }
    m_name = name;
    m_connType = type;
    m_ip = ip;
    m_port = port;
    m_addr = ip + ":" + port;
    m_callbacks = *callbacks;
    m_http = type == CONN_TYPE_HTTP ? norva::Http::create() : nullptr;
    return true;
}

bool ConnInfoHandler::send(const MsgRecord& message)
{
    std::optional<std::string> body;
    if (m_callbacks.dataEncodeFunc)
        body = norva::guard([this] { return "message handler " + m_name + " encode"; },
                            [&] { return m_callbacks.dataEncodeFunc(*this, message); });
    if (!body) {
        norva::Log::e("message handler pushOutputData encode err");
        return true;
    }
    std::string framed;
    framed.reserve(frame::MSG_HEAD_LEN + body->size());
    frame::appendInt32(framed, static_cast<std::int32_t>(body->size()));
    framed += *body;
    m_outputBuffer.push_back(std::move(framed));
    return true;
}

void ConnInfoHandler::onReceive(std::optional<std::string_view> bytes)
{
    if (!pushInputData(bytes))
        norva::Log::e("onReceive handler ", m_name, " push input data err");
}

void ConnInfoHandler::onReceiveHttp(const norva::Value& body, int status)
{
    if (status != norva::Http::CODE_OK) {
        if (m_callbacks.onHttpReceiveError)
            norva::guard([this] { return "message handler " + m_name + " http error"; },
                         [&] { m_callbacks.onHttpReceiveError(norva::Value(), status); });
        return;
    }
    std::optional<std::string_view> bytes;
    if (body.isString())
        bytes = std::string_view(body.asString());
    if (!pushInputData(bytes))
        norva::Log::e("onReceiveHttp handler ", m_name, " push input data err");
}

void ConnInfoHandler::onUpdate()
{
    if (m_callbacks.sendFunc) {
        if (!m_outputBuffer.empty()) {
            std::size_t total = 0;
            for (const auto& f : m_outputBuffer)
                total += f.size();
            std::string transfer;
            transfer.reserve(total);
            for (const auto& f : m_outputBuffer)
                transfer += f;
            m_outputBuffer.clear();
            // A copy of the function: a send may restart this handler and replace its callbacks.
            auto sendFunc = m_callbacks.sendFunc;
            norva::guard([this] { return "message handler " + m_name + " send"; },
                         [&] { sendFunc(*this, std::move(transfer)); });
        }
    } else {
        norva::Log::w("ConnInfoHander.onUpdate: sendFunc is nil ", m_name);
    }
    if (!m_callbacks.doMsgFunc) {
        norva::Log::w("ConnInfoHander.onUpdate: doMsgFunc is nil ", m_name);
        return;
    }
    auto doMsg = m_callbacks.doMsgFunc;
    while (!m_inputMsgs.empty()) {
        MsgRecord rec = std::move(m_inputMsgs.front());
        m_inputMsgs.pop_front();
        norva::guard([this] { return "message handler " + m_name + " doMsg"; }, [&] { doMsg(*this, rec); });
    }
}

void ConnInfoHandler::peekHeld(std::size_t n, std::string& out) const
{
    out.clear();
    std::size_t offset = m_firstOffset;
    for (const auto& chunk : m_inputBuffer) {
        std::size_t take = std::min(n - out.size(), chunk.size() - offset);
        out.append(chunk, offset, take);
        offset = 0;
        if (out.size() == n)
            break;
    }
}

std::string_view ConnInfoHandler::takeHeld(std::size_t n, std::string& scratch)
{
    m_inputBufferDataLen -= n;
    std::string& first = m_inputBuffer.front();
    std::size_t inFirst = first.size() - m_firstOffset;
    if (n < inFirst) {
        std::string_view view(first.data() + m_firstOffset, n);
        m_firstOffset += n;
        return view;
    }
    if (n == inFirst) {
        // The frame ends with the chunk: keep the chunk alive in the scratch string (no copy).
        std::size_t offset = m_firstOffset;
        scratch.swap(first);
        m_inputBuffer.pop_front();
        m_firstOffset = 0;
        return std::string_view(scratch.data() + offset, n);
    }
    scratch.clear();
    scratch.reserve(n);
    while (scratch.size() < n) {
        std::string& chunk = m_inputBuffer.front();
        std::size_t take = std::min(n - scratch.size(), chunk.size() - m_firstOffset);
        scratch.append(chunk, m_firstOffset, take);
        if (m_firstOffset + take == chunk.size()) {
            m_inputBuffer.pop_front();
            m_firstOffset = 0;
        } else {
            m_firstOffset += take;
        }
    }
    return scratch;
}

std::size_t ConnInfoHandler::chunksSpanning(std::size_t n) const
{
    std::size_t chunks = 0;
    std::size_t got = 0;
    std::size_t offset = m_firstOffset;
    while (got < n && chunks < m_inputBuffer.size()) {
        got += m_inputBuffer[chunks].size() - offset;
        offset = 0;
        ++chunks;
    }
    return chunks;
}

void ConnInfoHandler::dropHeld()
{
    m_inputBuffer.clear();
    m_firstOffset = 0;
    m_inputBufferDataLen = 0;
    m_curInputMsgLen = 0;
}

void ConnInfoHandler::logInvalidLength(std::int32_t len, std::size_t chunksJoined, std::string_view head) const
{
    norva::Log::e("invalid msg len = ", len, chunksJoined, "  ,key=", m_name, "  ,ip=", m_ip, "  ,port", m_port,
                  "tmp:", plat::hexText(head), ", subtmp:", plat::hexText(head.substr(0, frame::MSG_HEAD_LEN)));
}

bool ConnInfoHandler::pushInputData(std::optional<std::string_view> data)
{
    if (!data) {
        norva::Log::w("ConnInfoHandler.pushInputData: data is nil ");
        return false;
    }
    if (data->empty()) {
        norva::Log::w("ConnInfoHandler.pushInputData: data len is 0 ");
        return false;
    }
    m_inputBuffer.emplace_back(*data);
    m_inputBufferDataLen += data->size();

    bool ok = true;
    std::string head;
    std::string scratch;
    while (m_inputBufferDataLen >= frame::MSG_HEAD_LEN) {
        if (m_curInputMsgLen == 0) {
            peekHeld(frame::MSG_HEAD_LEN, head);
            std::int32_t len = frame::readInt32(head.data());
            if (len <= frame::MSG_MIN_LEN || len > g_maxMsgLen) {
                logInvalidLength(len, chunksSpanning(frame::MSG_HEAD_LEN), head);
                // Nothing after a bad length can be framed again: drop it so the handler is not
                // stuck behind it for ever.
                dropHeld();
                ok = false;
                break;
            }
            m_curInputMsgLen = len;
        }
        std::size_t frameSize = static_cast<std::size_t>(m_curInputMsgLen) + frame::MSG_HEAD_LEN;
        if (m_inputBufferDataLen < frameSize)
            break;
        std::string_view whole = takeHeld(frameSize, scratch);
        m_curInputMsgLen = 0;
        std::string_view body = whole.substr(frame::MSG_HEAD_LEN);
        std::optional<MsgRecord> rec;
        if (m_callbacks.dataDecodeFunc)
            rec = norva::guard([this] { return "message handler " + m_name + " decode"; },
                               [&] { return m_callbacks.dataDecodeFunc(*this, body); });
        if (!rec) {
            // The bad frame is dropped; those behind it are split now rather than waiting for a
            // transfer that may never come.
            norva::Log::e("call decodeFunc err");
            ok = false;
            continue;
        }
        m_inputMsgs.push_back(std::move(*rec));
    }
    return ok;
}

} // namespace velkin

#pragma once

#include "network/Attachments.h"
#include "norva/core/Value.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace norva {
class Http;
}

namespace velkin {

class ConnInfoHandler;

// One message of the game protocol: what the codecs turn into a frame body and back.
// `Version` is absent on records the game builds (the server endpoint then writes 1);
// `Length` is the body length of a received frame, its two integers included.
struct MsgRecord {
    int Cmd = 0;
    norva::Value Data;
    std::optional<int> Version;
    int Length = 0;
};

// A handler's transport and codec. Any of them may be missing: the pump then warns and leaves
// its queue alone.
struct ConnCallbacks {
    std::function<void(ConnInfoHandler&, std::string bytes)> sendFunc;
    std::function<void(ConnInfoHandler&, const MsgRecord&)> doMsgFunc;
    std::function<std::optional<std::string>(ConnInfoHandler&, const MsgRecord&)> dataEncodeFunc;
    std::function<std::optional<MsgRecord>(ConnInfoHandler&, std::string_view body)> dataDecodeFunc;
    std::function<void(const norva::Value& body, int status)> onHttpReceiveError;
};

// Frame layout helpers: 4-byte signed little-endian integers, written and read byte by byte so
// nothing depends on the host's order or on alignment.
namespace frame {
constexpr std::size_t MSG_HEAD_LEN = 4;
constexpr std::size_t MSG_DATA_START_POS = 5;
constexpr std::int32_t MSG_MIN_LEN = 1;
inline constexpr const char* MSG_HEAD_FMT = "i";

void appendInt32(std::string& out, std::int32_t v);
std::int32_t readInt32(const char* p);
} // namespace frame

// A named end of a connection: frames queued for the next pump, received bytes split back into
// message records, and the records handled on the pump.
class ConnInfoHandler : public std::enable_shared_from_this<ConnInfoHandler> {
public:
    static constexpr const char* CONN_TYPE_HTTP = "http";
    static constexpr const char* CONN_TYPE_SOCKET = "socket";
    static constexpr const char* CONN_TYPE_LOCAL = "local";

    // The largest body a peer may announce; a larger length counts as invalid, so a hostile or
    // broken peer cannot make a handler hold gigabytes while it waits for the rest.
    static std::int32_t maxMsgLen();
    static void setMaxMsgLen(std::int32_t bytes);
    static constexpr std::int32_t DEFAULT_MAX_MSG_LEN = 16 << 20;

    ConnInfoHandler();
    ~ConnInfoHandler();
    ConnInfoHandler(const ConnInfoHandler&) = delete;
    ConnInfoHandler& operator=(const ConnInfoHandler&) = delete;

    // Keeps the queues, the cache, the header and the attachments of an earlier start.
    [[nodiscard]] bool start(const std::string& name, const std::string& ip, const std::string& port,
                             const std::string& type, const std::optional<ConnCallbacks>& callbacks);
    // Encodes the message at once and queues its frame; reports true even when encoding fails.
    bool send(const MsgRecord& message);
    // Feeds one transfer to the frame splitter.
    void onReceive(std::optional<std::string_view> bytes);
    // The completion of an HTTP post: a status other than 200 goes to the error callback.
    void onReceiveHttp(const norva::Value& body, int status);
    // One pump: deliver the queued output as one transfer, then handle every decoded record.
    void onUpdate();

    norva::Value getData(const std::string& key) const { return m_datas.get(key); }
    norva::Value setData(const std::string& key, norva::Value value) { return m_datas.set(key, std::move(value)); }

    const std::string& name() const { return m_name; }
    const std::string& connType() const { return m_connType; }
    const std::string& ip() const { return m_ip; }
    const std::string& port() const { return m_port; }
    const std::string& addr() const { return m_addr; }
    const std::shared_ptr<norva::Http>& http() const { return m_http; }
    const ConnCallbacks& callbacks() const { return m_callbacks; }

    // The remote login's cache and the header built from it once.
    norva::Value cache;
    norva::Value httpHeader;

    // What the splitter holds, for tests and diagnostics.
    std::size_t inputBufferDataLen() const { return m_inputBufferDataLen; }
    std::int32_t curInputMsgLen() const { return m_curInputMsgLen; }
    std::size_t inputChunkCount() const { return m_inputBuffer.size(); }
    std::size_t queuedInputMsgs() const { return m_inputMsgs.size(); }
    std::size_t queuedOutputFrames() const { return m_outputBuffer.size(); }

    // The splitter itself: false when the transfer failed (a bad length or a frame that does not
    // decode); the records before and after a bad body are still queued.
    [[nodiscard]] bool pushInputData(std::optional<std::string_view> data);

private:
    // Copies `n` held bytes from the front (without consuming them) into `out`.
    void peekHeld(std::size_t n, std::string& out) const;
    // Takes the next `n` held bytes: a view into the first chunk when they lie inside it, else
    // joined into `scratch`. The view stays valid until the next buffer change.
    std::string_view takeHeld(std::size_t n, std::string& scratch);
    std::size_t chunksSpanning(std::size_t n) const;
    void dropHeld();
    void logInvalidLength(std::int32_t len, std::size_t chunksJoined, std::string_view head) const;

    std::string m_name;
    std::string m_connType;
    std::string m_ip;
    std::string m_port;
    std::string m_addr;
    std::shared_ptr<norva::Http> m_http;
    ConnCallbacks m_callbacks;

    std::vector<std::string> m_outputBuffer;
    std::deque<std::string> m_inputBuffer;
    std::size_t m_firstOffset = 0;
    std::size_t m_inputBufferDataLen = 0;
    std::int32_t m_curInputMsgLen = 0;
    std::deque<MsgRecord> m_inputMsgs;
    Attachments m_datas;
};

} // namespace velkin

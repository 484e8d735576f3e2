#include "network/MsgCodec.h"

#include "norva/core/Json.h"
#include "norvaExt/norvaExtenders.h"

namespace velkin::msgcodec {

namespace {
constexpr std::size_t HEADER_BYTES = 8;
}

std::optional<std::string> encodeBody(int cmd, int version, const norva::Value& data)
{
    std::string body;
    frame::appendInt32(body, version);
    frame::appendInt32(body, cmd);
    if (!data.isNil()) {
        std::string error;
        auto json = norva::toJson(data, &error);
        if (!json) {
            norva::Log::e("message encode err, cmd:", cmd, error);
            return std::nullopt;
        }
        body += *json;
    }
    return body;
}

std::optional<MsgRecord> decodeBody(std::string_view body)
{
    if (body.size() < HEADER_BYTES)
        return std::nullopt;
    MsgRecord rec;
    rec.Version = frame::readInt32(body.data());
    rec.Cmd = frame::readInt32(body.data() + 4);
    rec.Length = static_cast<int>(body.size());
    if (body.size() > HEADER_BYTES) {
        std::string error;
        auto data = norva::parseJson(body.substr(HEADER_BYTES), MAX_JSON_DEPTH, &error);
        if (!data) {
            norva::Log::e("message decode err, cmd:", rec.Cmd, error);
            return std::nullopt;
        }
        rec.Data = std::move(*data);
    }
    return rec;
}

void forEachFrameRecord(std::string_view bytes, const std::function<void(const MsgRecord&)>& each)
{
    while (bytes.size() >= frame::MSG_HEAD_LEN) {
        const std::int32_t len = frame::readInt32(bytes.data());
        if (len <= frame::MSG_MIN_LEN || static_cast<std::size_t>(len) > bytes.size() - frame::MSG_HEAD_LEN)
            return;
        if (auto rec = decodeBody(bytes.substr(frame::MSG_HEAD_LEN, static_cast<std::size_t>(len))))
            each(*rec);
        bytes.remove_prefix(frame::MSG_HEAD_LEN + static_cast<std::size_t>(len));
    }
}

} // namespace velkin::msgcodec

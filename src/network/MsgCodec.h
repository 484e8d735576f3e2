#pragma once

#include "network/ConnInfoHandler.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace velkin::msgcodec {

// Message bodies nest far less than this; deeper JSON is refused as malformed.
constexpr int MAX_JSON_DEPTH = 64;

// A frame body: the version, the command id and, when there is data, its JSON text. Nothing when
// the data cannot be written as JSON (a cycle, a number that is not finite, a function).
std::optional<std::string> encodeBody(int cmd, int version, const norva::Value& data);
// The record of a body; nothing for a body shorter than the two integers or data that is not
// JSON.
std::optional<MsgRecord> decodeBody(std::string_view body);
// The record of each whole frame of a transfer, in order, for the tools that read a peer's
// sends; a cut or malformed tail is left to the peer's own splitter.
void forEachFrameRecord(std::string_view bytes, const std::function<void(const MsgRecord&)>& each);

} // namespace velkin::msgcodec

#pragma once

// The game's access to its one record store, RMS_VELKIN in the documents folder. The client's
// user records and the local game server's player record ("RMS_data") live in it.

#include "norva/core/Value.h"
#include "norva/manager/RecordManager.h"

#include <memory>
#include <optional>
#include <string>

namespace velkin {

inline constexpr const char* RMS_VELKIN = "RMS_VELKIN";
inline constexpr const char* RMS_DEFAULT_KEY = "RMS_data";

// Opens the store, with no defaults, in the documents folder (or the folder given, for tests).
void initData(std::optional<std::string> folder = std::nullopt);
// Writes the value under the key ("RMS_data" when the key is nil); the file is saved on the
// next frame. A nil value or a key that is not a text is refused with the store's warning.
void gfSaveData(const norva::Value& value, const norva::Value& key = norva::Value());
// The value under the key ("RMS_data" when the key is nil), or nil.
norva::Value gfLoadData(const norva::Value& key = norva::Value());
// The open store; empty before initData.
const std::shared_ptr<norva::RecordManager>& gameRecordStore();
void resetGameRecordStore();

} // namespace velkin

#pragma once

#include "platform/Ease.h"

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace norva {

// The widget toolkit's short names of the platform's ease curves ("ein", "out", "smooth",
// "flat", "linear", "sharpIn", "sharpOut", "sharpSmooth", "softIn", "softOut", "softSmooth",
// "spring", "wobble", "bounce", "bouncePast").
namespace EaseType {
const std::vector<std::pair<std::string_view, plat::Ease>>& table();
// The curve of a short name, whatever the global table holds: the widgets take their eases
// from here, so a step that names "ein" runs with the ease-in curve.
std::optional<plat::Ease> byName(std::string_view name);
} // namespace EaseType

// The process-wide ease table that widget code looks ease names up in: the short names until
// the framework extension step puts the platform's own table (its own names) in their place,
// after which a short name finds nothing and the platform's default ease applies.
namespace Ease {
std::optional<plat::Ease> find(std::string_view name);
void useEngineTable();
bool isEngineTable();
void resetState();
} // namespace Ease

} // namespace norva

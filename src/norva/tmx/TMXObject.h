#pragma once

#include "norva/tmx/TMXProperties.h"
#include "platform/Object.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace norva {

// One object of an object group; a tile object names its tile by a gid. It holds no reference to
// its group.
class TMXObject : public plat::Object, public TMXAttributes {
public:
    static constexpr std::array<std::string_view, 7> ATTRIBUTE_NAMES{"name",  "type",   "x",  "y",
                                                                     "width", "height", "gid"};
    std::string className() const override { return "TMXObject"; }
    static std::shared_ptr<TMXObject> create() { return std::make_shared<TMXObject>(); }

    // Texts, or numbers where the whole text reads as one.
    Value name = "";
    Value type = "";
    double x = 0, y = 0, width = 0, height = 0;
    std::optional<std::uint32_t> gid;
};

} // namespace norva

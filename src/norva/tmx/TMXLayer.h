#pragma once

#include "norva/tmx/TMXProperties.h"
#include "platform/Object.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace norva {

class TMXMap;

// A tile layer: gids row by row, the cell in column x and row y (both from 1) at entry
// (y − 1) × width + x. Data may hold fewer gids than cells (the missing cells read 0) or more
// (kept, never drawn).
class TMXLayer : public plat::Object, public TMXAttributes {
public:
    static constexpr const char* TYPE = "tilelayer";
    std::string className() const override { return "TMXLayer"; }
    static std::shared_ptr<TMXLayer> create(const std::shared_ptr<TMXMap>& map);

    bool checkBounds(long long cx, long long cy) const
    {
        return cx >= 1 && cx <= width && cy >= 1 && cy <= height;
    }
    // Nothing outside the layer.
    std::optional<std::uint32_t> getGid(long long cx, long long cy) const;
    // Outside the layer it logs "index out of bounds!", changes nothing and gives false.
    bool setGid(long long cx, long long cy, std::uint32_t gid);
    std::optional<TMXProperties> getTileProperties(long long cx, long long cy) const;
    std::optional<std::string> getTileProperty(long long cx, long long cy,
                                               std::string_view propertyName) const;

    std::weak_ptr<TMXMap> tmxMap;
    std::string type = TYPE;
    Value name = "";
    double x = 0, y = 0;
    int width = 0, height = 0;
    double opacity = 0;
    double visible = 1;
    std::vector<std::uint32_t> tiles;
};

} // namespace norva

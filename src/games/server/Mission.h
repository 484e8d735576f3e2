#pragma once

#include "norva/core/Table.h"

#include <cstdint>
#include <optional>

namespace velkin {

// One mission log: best stars, the tax set on 3 stars, and whether its first win opened a
// following mission.
struct Mission {
    std::int32_t Id = 0;
    std::int32_t Star = 0;
    std::int32_t Tax = 0;
    bool Open = false;
    std::optional<std::int32_t> Best;

    static Mission fromTable(const norva::Table& t);
    norva::TablePtr toTable() const;
};

} // namespace velkin

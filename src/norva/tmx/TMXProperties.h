#pragma once

#include "norva/core/Table.h"
#include "norva/core/Value.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace norva {

// Property name → value text, as a map file writes them; a later property of one name replaces
// an earlier one.
using TMXProperties = std::map<std::string, std::string, std::less<>>;

// One property's text, or nothing.
inline std::optional<std::string> tmxProperty(const TMXProperties& p, std::string_view name)
{
    auto it = p.find(name);
    if (it == p.end())
        return std::nullopt;
    return it->second;
}

// What every model object keeps besides its typed fields: every attribute of its element under
// the attribute's own name (a whole text that reads as a number is stored as that number).
struct TMXAttributes {
    TablePtr attributes = Table::make();
    TMXProperties properties;

    const Value& getAttribute(std::string_view name) const { return attributes->get(name); }
    std::optional<std::string> getProperty(std::string_view name) const
    {
        return tmxProperty(properties, name);
    }
};

} // namespace norva

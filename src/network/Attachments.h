#pragma once

#include "norva/core/Value.h"

#include <map>
#include <string>

namespace velkin {

// Named values attached to a connection end; setting nil removes the name.
class Attachments {
public:
    norva::Value get(const std::string& key) const
    {
        auto it = m_values.find(key);
        return it == m_values.end() ? norva::Value() : it->second;
    }
    // Gives the value it replaces.
    norva::Value set(const std::string& key, norva::Value value)
    {
        norva::Value previous = get(key);
        if (value.isNil())
            m_values.erase(key);
        else
            m_values[key] = std::move(value);
        return previous;
    }

private:
    std::map<std::string, norva::Value> m_values;
};

} // namespace velkin

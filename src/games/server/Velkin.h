#pragma once

#include "norva/core/Table.h"
#include "norva/core/Value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velkin {

// One hero of the server's player record.
class Velkin {
public:
    struct Skill {
        std::int32_t DBId = 0;
        std::int32_t Exp = 0;
        norva::Value SkillData;
    };

    Velkin() = default;
    // From a saved or sent table; missing fields take their defaults (the data row is looked up
    // by DBId when the table carries none).
    static std::shared_ptr<Velkin> fromTable(const norva::Table& t);

    // Nothing, or the error text (also logged).
    std::optional<std::string> SetSkill(const std::optional<Skill>& skill);

    // {Index, DBId, Exp, Skills, CreateTime}
    norva::TablePtr GetSimpleInfo() const;
    // The whole record, as hero frames carry it and the store keeps it.
    norva::TablePtr toTable() const;

    std::string Index;
    std::int32_t DBId = 0;
    std::int32_t Exp = 0;
    norva::Value VelkinData;
    std::vector<Skill> Skills;
    std::int64_t CreateTime = 0;

private:
    norva::TablePtr skillsTable() const;
};

using VelkinPtr = std::shared_ptr<Velkin>;

} // namespace velkin

#pragma once

#include "norva/core/Value.h"
#include "platform/Object.h"
#include "util/Utils.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velkin {

// One owned hero of the client's roster: the server's hero record joined with its TowerData row
// and its first skill's SkillData row. It is an object so that the bus can carry it.
class TowerItem : public plat::Object {
public:
    struct Skill {
        norva::Value DBId;
        norva::Value Exp;
    };

    // Built from a server hero record {DBId, Exp, Index, CreateTime, Skills}. Without a hero row
    // the entry keeps its server fields only (the data-error banner is printed); without a
    // skill row its skill fields stay nil (the lookup logs the miss).
    static std::shared_ptr<TowerItem> create(const norva::Value& record);

    // Server fields; only the record's first skill is taken.
    norva::Value DBId;
    norva::Value Exp;
    std::string Index;
    norva::Value CreateTime;
    std::vector<Skill> Skills;

    // From the hero row.
    norva::Value soundID, viewID, star, name, atk, atkCount, shotInterval, atkRange, level, nextExp, desc, group,
        carryExp, nextID, profession;
    // From the skill row.
    norva::Value skill_level, skill_nextExp, skill_name, skill_desc, skill_icon, skill_carryExp, skill_nextID;

    // Client flags: placed in the current battle, chosen as upgrade material, the hub base it
    // stands on.
    bool battle = false;
    bool material = false;
    norva::Value baseLoc;
    // The 1-based position in the roster, set by the roster manager.
    int id = 0;

    // A field by its name (the server, table and client fields above); nil for another name.
    norva::Value field(std::string_view fieldName) const;
    // A number field by name for sorting, resolved once; its getter gives nothing where the entry
    // has no number.
    static FieldGetter<std::shared_ptr<TowerItem>> sortField(const std::string& fieldName);

    std::string className() const override { return "TowerItem"; }
};

using TowerItemPtr = std::shared_ptr<TowerItem>;

} // namespace velkin

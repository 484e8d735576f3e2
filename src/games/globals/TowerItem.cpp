/*
 * Builds a roster entry by joining a server record with the hero row found by its DBId, and then
 * with the skill row found by the first skill's DBId. Lists that pair a column name with a member
 * pointer drive both the copying in create and the lookup by name in field and sortField. A new
 * hero column therefore needs a member and one line in its list, while a new skill column needs a
 * line in two lists.
 */
#include "games/globals/TowerItem.h"

#include "games/globals/_GVar.h"
#include "norva/core/Table.h"

#include <array>
#include <cmath>

namespace velkin {

using norva::Table;
using norva::TablePtr;
using norva::Value;

namespace {

using Member = Value TowerItem::*;
struct NamedMember {
    const char* name;
    Member member;
};

// The columns copied from the hero row, by the member that holds each.
constexpr std::array<NamedMember, 15> HERO_FIELDS{{
    {"soundID", &TowerItem::soundID},
    {"viewID", &TowerItem::viewID},
    {"star", &TowerItem::star},
    {"name", &TowerItem::name},
    {"atk", &TowerItem::atk},
    {"atkCount", &TowerItem::atkCount},
    {"shotInterval", &TowerItem::shotInterval},
    {"atkRange", &TowerItem::atkRange},
    {"level", &TowerItem::level},
    {"nextExp", &TowerItem::nextExp},
    {"desc", &TowerItem::desc},
    {"group", &TowerItem::group},
    {"carryExp", &TowerItem::carryExp},
    {"nextID", &TowerItem::nextID},
    {"profession", &TowerItem::profession},
}};

// The skill row's columns and the members they are copied into.
constexpr std::array<NamedMember, 7> SKILL_FIELDS{{
    {"level", &TowerItem::skill_level},
    {"nextExp", &TowerItem::skill_nextExp},
    {"name", &TowerItem::skill_name},
    {"desc", &TowerItem::skill_desc},
    {"icon", &TowerItem::skill_icon},
    {"carryExp", &TowerItem::skill_carryExp},
    // 0 at the skill's last level: the skill upgrade refuses on it.
    {"nextID", &TowerItem::skill_nextID},
}};

// The names that lookups accept besides the hero columns; create does not copy from this list. The
// skill members carry a prefix because plain "level", "name" and "desc" already mean the hero's
// own.
constexpr std::array<NamedMember, 11> OWN_FIELDS{{
    {"DBId", &TowerItem::DBId},
    {"Exp", &TowerItem::Exp},
    {"CreateTime", &TowerItem::CreateTime},
    {"baseLoc", &TowerItem::baseLoc},
    {"skill_level", &TowerItem::skill_level},
    {"skill_nextExp", &TowerItem::skill_nextExp},
    {"skill_name", &TowerItem::skill_name},
    {"skill_desc", &TowerItem::skill_desc},
    {"skill_icon", &TowerItem::skill_icon},
    {"skill_carryExp", &TowerItem::skill_carryExp},
    {"skill_nextID", &TowerItem::skill_nextID},
}};

// No name stands in both lists, so the search order does not matter. Index, battle, material and
// id are not Value members and cannot be listed, so they give null here like an unknown name.
Member memberNamed(std::string_view name)
{
    for (const NamedMember& f : HERO_FIELDS)
        if (name == f.name)
            return f.member;
    for (const NamedMember& f : OWN_FIELDS)
        if (name == f.name)
            return f.member;
    return nullptr;
}

} // namespace

std::shared_ptr<TowerItem> TowerItem::create(const Value& record)
{
    auto item = std::make_shared<TowerItem>();
    const TablePtr& r = record.asTable();
    // A record that is no table yields a blank entry, not a null pointer.
    if (!r)
        return item;
    item->DBId = r->get("DBId");
    item->Exp = r->get("Exp");
    const Value& index = r->get("Index");
    // Index is always kept as text: a number goes through toText, and nil becomes an empty string.
    item->Index = index.isString() ? index.asString() : (index.isNil() ? std::string() : norva::toText(index));
    item->CreateTime = r->get("CreateTime");
    if (const TablePtr& skills = r->table("Skills"))
        if (const TablePtr& first = skills->at(1).asTable())
            item->Skills.push_back({first->get("DBId"), first->get("Exp")});

    const Value heroRow = gfGetRegistryTable(DATA_KEY_TOWER).isTable() && item->DBId.isValidKey()
                              ? gfGetRegistryTable(DATA_KEY_TOWER).asTable()->get(item->DBId)
                              : Value();
    // Returns before the skill lookup, so an entry without a hero row has nil skill fields even
    // when its record names a skill.
    if (!heroRow.isTable()) {
        gfNotFindJsonData("TowerItem");
        return item;
    }
    const Table& hero = *heroRow.asTable();
    for (const NamedMember& f : HERO_FIELDS)
        (*item).*f.member = hero.get(f.name);

    const Value skillId = item->Skills.empty() ? Value() : item->Skills.front().DBId;
    const Value skillRow = gfGetData(DATA_KEY_SKILL, skillId);
    if (const TablePtr& skill = skillRow.asTable())
        for (const NamedMember& f : SKILL_FIELDS)
            (*item).*f.member = skill->get(f.name);
    return item;
}

Value TowerItem::field(std::string_view fieldName) const
{
    // These four have plain C++ types, so each is wrapped in a Value here instead of going through
    // the member lists.
    if (fieldName == "Index")
        return Value(Index);
    if (fieldName == "battle")
        return Value(battle);
    if (fieldName == "material")
        return Value(material);
    if (fieldName == "id")
        return Value(id);
    if (Member m = memberNamed(fieldName))
        return this->*m;
    return {};
}

FieldGetter<std::shared_ptr<TowerItem>> TowerItem::sortField(const std::string& fieldName)
{
    // id is an int, so it needs its own getter. Index, battle and material have none and get the
    // getter that returns nothing.
    if (fieldName == "id")
        return [](const std::shared_ptr<TowerItem>& t) -> std::optional<double> {
            return t ? std::optional<double>(t->id) : std::nullopt;
        };
    Member m = memberNamed(fieldName);
    if (!m)
        return [](const std::shared_ptr<TowerItem>&) -> std::optional<double> { return std::nullopt; };
    // The member pointer is captured by value, so the getter does not depend on fieldName staying
    // alive.
    return [m](const std::shared_ptr<TowerItem>& t) -> std::optional<double> {
        if (!t)
            return std::nullopt;
        const Value& v = (*t).*m;
        // NaN and infinity count as no number. NaN compares false with everything, which would
        // break the consistent order a sort needs.
        if (!v.isNumber() || !std::isfinite(v.asNumber()))
            return std::nullopt;
        return v.asNumber();
    };
}

} // namespace velkin

/*
 * Turns a hero record into tables and back. Reading is lenient and fills in defaults, while
 * writing yields either the short form for lists or the full one, which embeds the short form.
 * Both forms build their skills through the same helper, so the two lists agree.
 */
#include "games/server/Velkin.h"

#include "games/globals/_GVar.h"
#include "games/server/utilStruct.h"
#include "norvaExt/norvaExtenders.h"
#include "platform/Clock.h"

namespace velkin {

using utilStruct::fieldInt32;
using utilStruct::fieldInt64;

std::shared_ptr<Velkin> Velkin::fromTable(const norva::Table& t)
{
    auto v = std::make_shared<Velkin>();
    const norva::Value& index = t.get("Index");
    // An index that is not text is dropped to empty rather than converted.
    v->Index = index.isString() ? index.asString() : std::string();
    v->DBId = fieldInt32(t, "DBId", 0);
    v->Exp = fieldInt32(t, "Exp", 0);
    // A record without a creation time is stamped with the time of reading.
    v->CreateTime = fieldInt64(t, "CreateTime", plat::calendarTime());
    v->VelkinData = t.get("VelkinData");
    // The lookup needs a positive DBId; with 0 the data stays nil, and code that reads the row
    // must allow for that.
    if (v->VelkinData.isNil() && v->DBId > 0)
        v->VelkinData = gfGetTower(norva::Value(v->DBId));
    if (auto skills = t.table("Skills")) {
        for (const auto& s : skills->listPart()) {
            auto st = s.asTable();
            // Entries that are no tables are skipped, so the list can come out shorter than the
            // one read.
            if (!st)
                continue;
            v->Skills.push_back({fieldInt32(*st, "DBId", 0), fieldInt32(*st, "Exp", 0), st->get("SkillData")});
        }
    }
    return v;
}

// Both checks come before the append, so Skills is unchanged whenever an error text is returned.
std::optional<std::string> Velkin::SetSkill(const std::optional<Skill>& skill)
{
    if (!skill)
        return utilStruct::Error("Velkin.SetSkill() err: skill is nil!");
    if (skill->DBId <= 0)
        return utilStruct::Error("Velkin.SetSkill() err: skill DBId is invalid: %d", {norva::Value(skill->DBId)});
    Skills.push_back(*skill);
    return std::nullopt;
}

norva::TablePtr Velkin::skillsTable() const
{
    auto list = norva::Table::make();
    // Marks the table as a list, which its contents cannot show when the hero has no skills.
    list->setArrayHint(true);
    for (const auto& s : Skills)
        list->push(norva::Value(norva::Table::record(
            {{"DBId", norva::Value(s.DBId)}, {"Exp", norva::Value(s.Exp)}, {"SkillData", s.SkillData}})));
    return list;
}

norva::TablePtr Velkin::GetSimpleInfo() const
{
    return norva::Table::record({{"Index", norva::Value(Index)},
                                 {"DBId", norva::Value(DBId)},
                                 {"Exp", norva::Value(Exp)},
                                 {"Skills", norva::Value(skillsTable())},
                                 {"CreateTime", norva::Value(CreateTime)}});
}

norva::TablePtr Velkin::toTable() const
{
    auto t = norva::Table::record({{"Index", norva::Value(Index)},
                                   {"DBId", norva::Value(DBId)},
                                   {"Exp", norva::Value(Exp)},
                                   {"VelkinData", VelkinData},
                                   {"Skills", norva::Value(skillsTable())},
                                   {"CreateTime", norva::Value(CreateTime)}});
    // A hero whose DBId is 0 goes out without "SimpleInfo"; the upgrade handler sends its used-up
    // materials in that state.
    if (DBId > 0)
        t->set("SimpleInfo", norva::Value(GetSimpleInfo()));
    return t;
}

} // namespace velkin

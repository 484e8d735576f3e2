/*
 * Turns one row of the static award table into rewards for a player. The constructor fetches the
 * row, buildAward sorts its type and value pairs into typed lists, makeDataForClient copies those
 * lists into a table for the client, and doAward passes gold, diamonds, heroes and skill points to
 * the player. The lists are the link between the steps, so buildAward has to run first, and
 * running it twice would append everything twice. Heroes are created once, in buildAward, so the
 * one shown is also the one granted.
 */
#include "games/server/VelkinStaticAward.h"

#include "games/globals/GameConst.h"
#include "games/globals/_GVar.h"
#include "games/server/VelkinSys.h"
#include "games/server/VelkinUser.h"
#include "games/server/utilStruct.h"
#include "norvaExt/norvaExtenders.h"

namespace velkin {

using norva::Table;
using norva::TablePtr;
using norva::Value;
using utilStruct::wholeInt32;

namespace {

std::int32_t itemType(const char* name)
{
    return wholeInt32(constValue(name)).value_or(0);
}

TablePtr list()
{
    auto t = Table::make();
    t->setArrayHint(true);
    return t;
}

} // namespace

VelkinStaticAward::VelkinStaticAward(const Value& awardId)
{
    award = gfGetStaticAward(awardId).asTable();
    if (!award) {
        norva::Log::e("VelkinStaticAward:init got nil ", awardId);
        // An unknown id gets a row with an empty "Datas" list, so award is not null when
        // buildAward reads it.
        award = Table::record({{"ID", awardId}, {"Datas", Value(list())}});
    }
}

void VelkinStaticAward::buildAward(VelkinUser* user)
{
    auto pairs = award->table("Datas");
    if (!pairs)
        return;
    std::size_t position = 0;
    for (const Value& p : pairs->listPart()) {
        // Counted before the checks, so the logged position is the 1-based place in the row even
        // after skipped pairs.
        ++position;
        auto pair = p.asTable();
        if (!pair || pair->length() != 2) {
            norva::Log::e("VelkinStaticAward:buildAward()  err, data is invalid", position);
            continue;
        }
        auto type = wholeInt32(pair->at(1)).value_or(0);
        auto value = wholeInt32(pair->at(2));
        if (!value) {
            norva::Log::e("VelkinStaticAward:buildAward()  err, data is invalid", position);
            continue;
        }
        if (type == itemType("drop_ITEM_GOLD"))
            Golds.push_back(*value);
        else if (type == itemType("drop_ITEM_ENERGY"))
            Enegys.push_back(*value);
        else if (type == itemType("drop_ITEM_DIAMOND"))
            Diamonds.push_back(*value);
        else if (type == itemType("drop_ITEM_SK_ELE") || type == itemType("drop_ITEM_SK_FIRE") ||
                 type == itemType("drop_ITEM_SK_ICE") || type == itemType("drop_ITEM_SK_TRANCE"))
            SkillPoints.emplace_back(type, *value);
        else if (type == itemType("drop_ITEM_VELKIN")) {
            // Here the second number is a tower row id, not an amount; an id without a row yields
            // no hero and the pair is passed over.
            if (auto hero = velkin_createVelkin(user, Value(*value)))
                Velkins.push_back(hero);
        } else
            norva::Log::w("VelkinStaticAward:buildAward() unknown item type", type);
    }
}

// A key is set only for a list that has entries, so the client must read a missing key as nothing
// of that kind. The table is new on each call and replaces the former one.
void VelkinStaticAward::makeDataForClient()
{
    auto d = Table::make();
    auto ints = [](const std::vector<std::int32_t>& v) {
        auto t = list();
        for (auto n : v)
            t->push(Value(n));
        return t;
    };
    if (!Golds.empty())
        d->set(DROP_CON_INDEX_GOLD, Value(ints(Golds)));
    if (!Diamonds.empty())
        d->set(DROP_CON_INDEX_DIAMOND, Value(ints(Diamonds)));
    if (!Enegys.empty())
        d->set(DROP_CON_INDEX_ENEGY, Value(ints(Enegys)));
    if (!Velkins.empty()) {
        auto t = list();
        for (const auto& h : Velkins)
            t->push(Value(h->toTable()));
        d->set(DROP_CON_INDEX_VELKIN, Value(t));
    }
    if (!SkillPoints.empty()) {
        auto t = list();
        for (const auto& [type, n] : SkillPoints)
            t->push(Value(Table::list({Value(type), Value(n)})));
        d->set(DROP_CON_SKILL_POINT, Value(t));
    }
    DataForClient = d;
}

void VelkinStaticAward::doAward(VelkinUser* user)
{
    if (!user) {
        norva::Log::e("VelkinStaticAward:doAward session is nil");
        return;
    }
    // Each pair stays its own change: Golds of 100 and 50 make two GoldChange calls, not one of
    // 150.
    for (auto g : Golds)
        user->GoldChange(g, "签到");
    for (auto d : Diamonds)
        user->DiamondChange(d, "签到");
    for (const auto& h : Velkins)
        user->VelkinAdd(h, true);
    for (const auto& [type, n] : SkillPoints)
        user->SkillPointChange(Value(type), n);
}

} // namespace velkin

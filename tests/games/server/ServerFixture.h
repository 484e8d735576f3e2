/*
 * Gives server tests a settable clock, a seeded random generator, a temporary data directory and a
 * small set of constants and tables. Constants are global, so setConst notes the earlier value and
 * TearDown puts it back. A derived fixture calls this SetUp first and then overrides what it
 * needs.
 */
#pragma once

// Small fixture tables and constants for the local game server's unit tests.

#include "games/globals/_GVar.h"
#include "games/server/VelkinServer.h"
#include "games/server/VelkinSys.h"
#include "games/server/VelkinUser.h"
#include "norva/core/Json.h"
#include "norva/core/Table.h"
#include "norva/globals/NamedValues.h"
#include "platform/Clock.h"
#include "platform/Random.h"
#include "support/LogCapture.h"
#include "support/Services.h"
#include "support/TempDir.h"
#include "util/RecordStore.h"

#include <gtest/gtest.h>

namespace server_fixture {

// Text that does not parse fails the test and shows itself in the message, but the caller still
// receives a default Value.
inline norva::Value json(const std::string& text)
{
    auto v = norva::parseJson(text);
    EXPECT_TRUE(v) << text;
    return v.value_or(norva::Value());
}

// Rows keyed by ID, as the registry holds them.
inline void table(const char* key, const std::string& rowsJson)
{
    // The JSON is an array and the result is keyed: [{"ID":2001,"level":1}] becomes key 2001 with
    // that row. A later row with the same ID replaces the earlier one.
    auto rows = json(rowsJson).asTable();
    auto t = norva::Table::make();
    for (const auto& r : rows->listPart())
        t->set(r.asTable()->get("ID"), r);
    velkin::gfInitOneDataTable(norva::Value(key), norva::Value(t));
}

class ServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The callback reads the member when it is called, so changing now moves the clock. It
        // holds this, hence its removal in TearDown.
        plat::setCalendarClock([this] { return now; });
        plat::random::seed(7);
        velkin::initData(dir.path());
        setConst("drop_ITEM_GOLD", norva::Value(1));
        setConst("drop_ITEM_DIAMOND", norva::Value(2));
        setConst("drop_ITEM_ENERGY", norva::Value(3));
        setConst("drop_ITEM_BOX", norva::Value(4));
        setConst("drop_ITEM_VELKIN", norva::Value(5));
        setConst("drop_ITEM_SK_ELE", norva::Value(10001));
        setConst("drop_ITEM_SK_FIRE", norva::Value(10002));
        setConst("drop_ITEM_SK_ICE", norva::Value(10003));
        setConst("drop_ITEM_SK_TRANCE", norva::Value(10004));
        setConst("GOLD_LIMIT", norva::Value(1000));
        setConst("DIAMOND_LIMIT", norva::Value(1000));
        setConst("SKILL_POINT_LIMIT", norva::Value(99));
        setConst("POWER_MAX", norva::Value(60));
        setConst("power_RESTORE_TIME", norva::Value(300));
        setConst("power_RESTORE_VALUE", norva::Value(1));
        setConst("newbie_skill", json("[1,2,3,4]"));
        table(velkin::DATA_KEY_TOWER, R"([{"ID":1011001,"skills":[2001]},{"ID":1011002,"skills":[]},
                                          {"ID":1021001,"skills":[]}])");
        table(velkin::DATA_KEY_SKILL, R"([{"ID":2001,"level":1}])");
    }
    void TearDown() override
    {
        testing_support::renewService("local game server");
        plat::setCalendarClock(nullptr);
        // Walking backwards matters when a constant was set twice: GOLD_LIMIT set to 1000 and then
        // 100000 has two entries, and the value from before the test must be the last one written.
        for (auto it = m_savedConsts.rbegin(); it != m_savedConsts.rend(); ++it)
            norva::NamedValues::set(it->first, it->second);
    }
    // Sets a constant for the test; the value before comes back at the end.
    void setConst(const std::string& name, norva::Value v)
    {
        m_savedConsts.emplace_back(name, norva::NamedValues::get(name));
        norva::NamedValues::set(name, std::move(v));
    }
    std::vector<std::pair<std::string, norva::Value>> m_savedConsts;
    // A multiple of 86400, so midnight UTC and 08:00 at UTC+8; advancing by an hour stays within
    // the same server day.
    std::int64_t now = 1767225600;
    testing_support::LogCapture log;
    testing_support::TempDir dir;
};

} // namespace server_fixture

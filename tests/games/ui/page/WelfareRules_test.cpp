/*
 * Checks the daily sign-in grid, the award cells and the handling of typed gift codes. The sign-in
 * tests build a list and a player record, pass in a fixed time, and compare the resulting grid as
 * a short string. The code tests follow one entry from its raw text to two different forms, one
 * for display and one for sending, and through the wait for an answer.
 */
#include "games/ui/page/WelfareRules.h"

#include "games/globals/_GVar.h"
#include "games/manager/mgrText.h"
#include "norva/core/Json.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

using namespace velkin;
using namespace velkin::welfare;
using norva::Table;
using norva::Value;

namespace {

Value signList(int days, int limit)
{
    auto paras = Table::make();
    // Amount runs from 501 upwards, so each day has its own value and a mix-up between days would
    // show.
    for (int i = 1; i <= days; ++i)
        paras->push(Value(Table::record({{"Times", Value(i)}, {"Amount", Value(500 + i)}, {"Price", Value(0)}})));
    return Value(Table::record({{"Paras", Value(paras)}, {"CountLimit", Value(limit)}}));
}

norva::TablePtr baseInfo(int signLog, std::int64_t lastSign)
{
    return Table::record({{"signLog", Value(signLog)}, {"lastSignTime", Value(lastSign)}});
}

// The grid as text: one letter per day, "m" the marker unsigned, "M" the marker signed, "s"
// signed, "." to come.
std::string picture(const SignGrid& g)
{
    std::string out;
    for (const auto& d : g.days)
        out += d.cur ? (d.sign ? 'M' : 'm') : (d.sign ? 's' : '.');
    return out;
}

// The day changes at midnight UTC+8, which is 16:00 UTC. The two times are only 120 seconds apart
// but lie on either side of it.
constexpr std::int64_t UTC_1559 = 1767283140; // 2026-01-01 15:59 UTC, 23:59 UTC+8
constexpr std::int64_t UTC_1601 = UTC_1559 + 120;

} // namespace

TEST(WelfareRules, TheDayRule)
{
    struct Case {
        const char* what;
        int signLog;
        std::int64_t lastSign;
        std::int64_t now;
        const char* grid;
        bool isSign;
    };
    // The marker stands on the last signed day if that was today, and otherwise on the next one.
    // With one day signed, that is "M...." today and "sm..." tomorrow. After the fifth day it has
    // nowhere to go, so it stays on day 5 and shows it unsigned.
    const Case cases[] = {
        {"never signed", 0, 0, UTC_1559, "m....", false},
        {"signed today", 1, UTC_1559 - 3600, UTC_1559, "M....", true},
        {"signed yesterday", 1, UTC_1559 - 86400, UTC_1559, "sm...", false},
        {"signed at 15:59, now 16:01 UTC", 1, UTC_1559, UTC_1601, "sm...", false},
        {"signed at 16:01, now 16:01 UTC", 2, UTC_1601, UTC_1601, "sM...", true},
        {"all signed on earlier days", 5, UTC_1559 - 86400, UTC_1559, "ssssm", false},
        {"all signed, the last today", 5, UTC_1559, UTC_1559, "ssssM", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto g = signGrid(baseInfo(c.signLog, c.lastSign), signList(5, 5), c.now);
        ASSERT_TRUE(g);
        EXPECT_EQ(picture(*g), c.grid);
        EXPECT_EQ(g->isSign, c.isSign);
        // The marker counts from 1, hence the minus one for the vector index.
        EXPECT_EQ(g->award, g->days[static_cast<std::size_t>(g->marker - 1)].itemId);
    }
}

TEST(WelfareRules, MissingSignStateAndListsAreSafe)
{
    testing_support::LogCapture log;
    EXPECT_FALSE(signGrid(Table::make(), signList(5, 5), UTC_1559)) << "no signLog yet: the grid stays";
    EXPECT_FALSE(signGrid(nullptr, signList(5, 5), UTC_1559));
    // A missing list or a limit of 0 still gives a grid, unlike a missing sign state. It has no
    // days and marker 0, so the marker must not be used as an index here.
    for (const Value& list : {Value(), signList(5, 0)}) {
        auto g = signGrid(baseInfo(0, 0), list, UTC_1559);
        ASSERT_TRUE(g);
        EXPECT_TRUE(g->days.empty());
        EXPECT_EQ(g->marker, 0);
    }
    EXPECT_TRUE(log.contains("the sign list has no days"));
}

TEST(WelfareRules, AwardCellsAreTheFirstFiveEntries)
{
    testing_support::LogCapture log;
    auto awards = Table::make();
    auto datas = Table::make();
    // Seven entries against a limit of five: the last cell must be the fifth, whose second value
    // is 5 * 10 = 50.
    for (int i = 1; i <= 7; ++i)
        datas->push(Value(Table::list({Value(1), Value(i * 10)})));
    awards->set(Value(501), Value(Table::record({{"ID", Value(501)}, {"Datas", Value(datas)}})));
    awards->set(Value(502), Value(Table::record({{"ID", Value(502)}, {"Datas", Value(Table::list({Value(Table::list({Value(2), Value(7)}))}))}})));
    gfInitOneDataTable(Value(DATA_KEY_STATIC_AWARD), Value(awards));
    EXPECT_EQ(awardCells(Value(501)).size(), 5u);
    EXPECT_EQ(awardCells(Value(501)).back().asTable()->at(2).asNumber(), 50);
    EXPECT_EQ(awardCells(Value(502)).size(), 1u);
    EXPECT_TRUE(awardCells(Value(999)).empty());
    EXPECT_TRUE(log.contains("award 999 has no static award row"));
}

TEST(WelfareRules, TheRawCodeIsShownPlainAndSentClean)
{
    struct Case {
        const char* raw;
        const char* sent;
        const char* shown;
    };
    // The sent form loses complete tags, spaces, tabs, line ends and backspaces, but a lone "<"
    // stays. The shown form keeps all characters and only swaps the angle brackets for full-width
    // ones, so that typed markup appears as text.
    const Case cases[] = {
        {"ABCD-1234", "ABCD-1234", "ABCD-1234"},
        {"  <red>AB\tCD</>\n", "ABCD", "  ＜red＞AB\tCD＜/＞\n"},
        {"A<B", "A<B", "A＜B"},
        {"\b\r\n", "", "\b\r\n"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(sentCode(c.raw), c.sent);
        EXPECT_EQ(plainText(c.raw), c.shown);
    }
    // Shown through text 55 (the format falls back to the code alone without the text table).
    EXPECT_EQ(shownCode("<c:FF0000>X"), "＜c:FF0000＞X");
}

// A redeem puts the entry into waiting, and further redeems give nothing until answered is called.
TEST(WelfareRules, ARedeemSendsTheCleanCodeOnceUntilItsAnswer)
{
    GiftCodeEntry entry;
    entry.entered(" <b>AB12</b>\t");
    EXPECT_EQ(entry.raw(), " <b>AB12</b>\t") << "the raw entry is kept";
    EXPECT_EQ(entry.shown(), " ＜b＞AB12＜/b＞\t");
    EXPECT_EQ(entry.redeem(), std::optional<std::string>("AB12"));
    EXPECT_TRUE(entry.waiting());
    EXPECT_EQ(entry.redeem(), std::nullopt) << "a double tap redeems once";
    entry.answered();
    EXPECT_FALSE(entry.waiting());
    entry.entered("");
    // An empty string is a real request here; only an absent value means that nothing is to be
    // sent.
    EXPECT_EQ(entry.redeem(), std::optional<std::string>("")) << "an empty box sends an empty code";
}

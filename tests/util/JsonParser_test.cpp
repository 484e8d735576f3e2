/*
 * Turns tables of text cells into typed values and checks each stage: single cells by type letter,
 * whole tables by layout, tables of constants, and files read from disk. The tables share one
 * shape, in which `fields` names the columns, `types` gives each a letter and `values` holds the
 * rows. Messages come out in two places: some go to the log, which the fixture captures, and the
 * unknown-type ones to standard output, which a `StdoutCapture` must be holding before the parse
 * starts. Refused input is told apart by its result, which is false, nil or an empty table
 * depending on the entry point.
 */
#include "norva/core/Json.h"
#include "norva/manager/ResourceManager.h"
#include "platform/FileSystem.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/Services.h"
#include "util/JsonParser.h"

#include <gtest/gtest.h>

using namespace norva;
using testing_support::LogCapture;
using testing_support::StdoutCapture;
using testing_support::TempDir;
using velkin::gfParseStringToTable;
using velkin::JsonParser;

namespace {

// Text that is not JSON becomes nil instead of failing, so a slip in a test's literal shows up as
// a parser given no data.
Value data(const char* text)
{
    auto v = parseJson(text);
    return v ? *v : Value();
}

// `known` tells an unknown letter from a cell without a value: "x" under `I` gives nil, yet the
// letter is known. This helper is therefore only for letters the reader accepts.
Value cell(const Value& raw, const char* letter)
{
    bool known = false;
    Value v = JsonParser::convertCell(raw, letter, known);
    EXPECT_TRUE(known) << letter;
    return v;
}

class GameReader : public ::testing::Test {
protected:
    LogCapture log;
};

} // namespace

TEST_F(GameReader, TypeLetters)
{
    struct Case {
        Value raw;
        const char* letter;
        Value expected;
    };
    // `I` cuts toward zero, so "-3.7" gives -3 and not -4. Empty or nil cells count as 0, but "x"
    // gives nil. `B` accepts only the exact text "true". `S` turns a real line break into a
    // backslash and an n, and `N` drops its cell.
    const Case cases[] = {
        {"3.7", "I", 3},        {"-3.7", "I", -3},    {"", "I", 0},           {Value(), "I", 0},
        {"x", "I", Value()},    {"2.5", "F", 2.5},    {"", "F", 0},           {"x", "F", Value()},
        {"true", "B", true},    {"TRUE", "B", false}, {"1", "B", false},      {"", "B", false},
        {"a\nb", "S", "a\\nb"}, {Value(), "S", ""},   {"kept", "N", Value()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cell(c.raw, c.letter), c.expected) << toText(c.raw) << " " << c.letter;
    EXPECT_TRUE(log.lines().empty()) << "a text that is not a number gives no value, silently";
    // Starts as true so that the check below proves the call itself cleared it.
    bool known = true;
    JsonParser::convertCell("1", "IV", known);
    EXPECT_FALSE(known) << "the game reader knows only T S I F B N";
}

TEST_F(GameReader, TableLiteralCells)
{
    EXPECT_TRUE(cell("", "T").asTable()->empty());
    TablePtr list = cell("{1, 2, {3, 4}}", "T").asTable();
    ASSERT_EQ(list->length(), 3u);
    EXPECT_EQ(list->at(3).asTable()->length(), 2u);
    // Covers the key forms: a bare name, a quoted string with a space, a hexadecimal number found
    // again as 16, and a boolean.
    TablePtr map = cell("{a = 1, ['b c'] = 'x', [0x10] = true, [true] = 'flag'}", "T").asTable();
    EXPECT_EQ(map->get("a"), Value(1));
    EXPECT_EQ(map->get("b c"), Value("x"));
    EXPECT_EQ(map->get(Value(16)), Value(true));
    EXPECT_EQ(map->get(Value(true)), Value("flag"));
    // A cell is read as data and never run, so calls and operators are refused, as are a bare
    // number and the escape `\300`, which is past the byte limit of 255. Each gives an empty
    // table, not nil, and logs the source text.
    for (const char* bad : {"5", "{print('x')}", "{1 .. 2}", "{1} + {2}", "{a = os.time()}", "{\"\\300\"}"}) {
        log.clear();
        TablePtr t = cell(bad, "T").asTable();
        ASSERT_TRUE(t) << bad;
        EXPECT_TRUE(t->empty()) << bad;
        EXPECT_TRUE(log.contains(std::string("gfParseStringToTable err: srcStr is invalid( ") + bad + ")"))
            << bad;
    }
}

TEST_F(GameReader, ParseStringToTableDefaults)
{
    // The default stands in for empty, nil and unreadable text alike. Without one the result is an
    // empty table, so a caller can index it either way.
    auto def = Table::list({"d"});
    EXPECT_EQ(gfParseStringToTable("", Value(def)), Value(def));
    EXPECT_EQ(gfParseStringToTable(Value(), Value(def)), Value(def));
    EXPECT_TRUE(gfParseStringToTable(Value()).asTable()->empty());
    EXPECT_EQ(gfParseStringToTable("not a table", Value(def)), Value(def));
    EXPECT_EQ(gfParseStringToTable("{7}").asTable()->at(1), Value(7));
}

TEST_F(GameReader, Layouts)
{
    // Id 1 appears twice, the second time without its last cell, and the row of id 2 has one cell
    // too many. Each layout below treats these same rows differently.
    const char* merged = R"({"fields":["Id","A","B"],"types":["I","S","S"],
        "values":[["1","x","y"],["1","z"],["2","w","v","ignored"]]})";
    TablePtr m = JsonParser::parseTwoDimension(data(merged)).asTable();
    ASSERT_TRUE(m);
    TablePtr one = m->get(Value(1)).asTable();
    EXPECT_EQ(one->get("A"), Value("z")) << "the later row's values go over the earlier one's";
    EXPECT_EQ(one->get("B"), Value("")) << "a missing cell is empty";
    EXPECT_EQ(m->get(Value(2)).asTable()->keyedSize(), 3u) << "cells beyond fields are ignored";

    // `ma` maps by the first column and keeps a list under each key, so both rows of id 1 survive
    // where `parseTwoDimension` merged them.
    TablePtr ma = JsonParser::parseCommonFunc(data(merged), "ma").asTable();
    ASSERT_EQ(ma->get(Value(1)).asTable()->length(), 2u);
    EXPECT_EQ(ma->get(Value(1)).asTable()->at(2).asTable()->get("A"), Value("z")) << "file order";

    // `a` uses no column as a key: the three rows give three records, the repeated id included.
    TablePtr a = JsonParser::parseCommonFunc(data(merged), "a").asTable();
    EXPECT_EQ(a->length(), 3u);

    // The first two columns become nested keys, so the rows of id 1 no longer collide: one lies
    // under "x", the other under "z".
    TablePtr mm = JsonParser::parseThreeDimension(data(merged)).asTable();
    EXPECT_EQ(mm->get(Value(1)).asTable()->get("x").asTable()->get("B"), Value("y"));

    TablePtr single =
        JsonParser::parseTwoDimension(data(R"({"fields":["Id"],"types":["I"],"values":[["5"]]})")).asTable();
    ASSERT_TRUE(single->get(Value(5)).isTable());
    EXPECT_TRUE(single->get(Value(5)).asTable()->empty()) << "one column: each key maps to an empty record";

    Value raw = data(merged);
    EXPECT_EQ(JsonParser::parseCommonFunc(raw, Value()), raw) << "no layout: the data unchanged";
    EXPECT_TRUE(JsonParser::parseCommonFunc(raw, "x").asTable()->empty()) << "another letter ends the parse";
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(GameReader, RowIdsTakeTheirColumnsType)
{
    // Keys are converted like any other cell. Under `I` the id is the number 8000001 and a lookup
    // by text finds nothing; under `S` it is the reverse. Changing a column's letter therefore
    // changes how its rows must be looked up.
    TablePtr numeric = JsonParser::parseTwoDimension(
                           data(R"({"fields":["ID","n"],"types":["I","S"],"values":[["8000001","a"]]})"))
                           .asTable();
    EXPECT_TRUE(numeric->get(Value(8000001)).isTable());
    EXPECT_TRUE(numeric->get("8000001").isNil());
    TablePtr text = JsonParser::parseTwoDimension(
                        data(R"({"fields":["ID","n"],"types":["S","S"],"values":[["8000001","a"]]})"))
                        .asTable();
    EXPECT_TRUE(text->get("8000001").isTable());
    EXPECT_TRUE(text->get(Value(8000001)).isNil());
}

TEST_F(GameReader, RefusedTables)
{
    StdoutCapture out;
    EXPECT_EQ(
        JsonParser::parseTwoDimension(data(R"({"fields":["A","B"],"types":["I"],"values":[["1","2"]]})")),
        Value(false));
    EXPECT_TRUE(log.contains("data is invalid!")) << "types shorter than fields";
    EXPECT_EQ(JsonParser::parseTwoDimension(data(R"({"fields":["A"],"types":["Q"],"values":[["1"]]})")),
              Value(false));
    EXPECT_TRUE(log.contains("key value err, index - row - value: 1 1 1"));
    // "no" under `B` converts to false, a real value but not usable as a key, so the whole table
    // is refused.
    EXPECT_EQ(JsonParser::parseTwoDimension(
                  data(R"({"fields":["A","B"],"types":["B","S"],"values":[["no","x"]]})")),
              Value(false));
    EXPECT_TRUE(log.contains("key value err, index - row: 1 1 key - value: A false"));
    EXPECT_EQ(JsonParser::parseTwoDimension(data(R"({"fields":["A"],"types":["I"],"values":[["x"]]})")),
              Value(false))
        << "a key that gives no value";
    EXPECT_EQ(JsonParser::parseTwoDimension(Value()), Value(false));
    EXPECT_EQ(JsonParser::parseTwoDimension(data(R"({"fields":["A"],"types":["I"]})")), Value(false));
    std::string printed = out.finish();
    EXPECT_NE(printed.find("getData - no such type, index: 1 Q"), std::string::npos) << printed;
}

// Rows with no columns: the first level's column has no letter, so the table fails as an
// unknown letter does, and nothing is read or written outside the row cache. A second map
// level past the last column only stops.
TEST_F(GameReader, RowsWithoutColumns)
{
    struct Case {
        const char* json;
        const char* layout;
        bool fails;
    };
    // In the third case the rows have cells and a type, but `fields` is empty, and that alone
    // leaves no column for the key. In the last, the only column serves the first level and the
    // second finds none, so the record under 1 is kept.
    const Case cases[] = {
        {R"({"fields":[],"types":[],"values":[[]]})", "m", true},
        {R"({"fields":[],"types":[],"values":[[]]})", "mm", true},
        {R"({"fields":[],"types":["S"],"values":[["a"],["b"]]})", "m", true},
        {R"({"fields":["A"],"types":["I"],"values":[["1"]]})", "mm", false},
    };
    for (const Case& c : cases) {
        log.clear();
        // Made anew for each case, so the printed text checked below belongs to that case alone.
        StdoutCapture out;
        Value result = JsonParser::parseCommonFunc(data(c.json), Value(c.layout));
        std::string printed = out.finish();
        if (!c.fails) {
            ASSERT_TRUE(result.isTable()) << c.json << " " << c.layout;
            EXPECT_TRUE(result.asTable()->get(1).isTable());
            continue;
        }
        EXPECT_EQ(result, Value(false)) << c.json << " " << c.layout;
        EXPECT_NE(printed.find("getData - no such type, index: 1"), std::string::npos) << printed;
        EXPECT_TRUE(log.contains("key value err, index - row - value: 1 1")) << c.json;
    }
}

TEST_F(GameReader, ConstantTables)
{
    StdoutCapture out;
    // Rows are first keyed by `ID`, then each gives one constant, its `value` converted by the
    // letter in its `type` cell. The last row replaces the first, so `POWER_MAX` comes only from
    // row 4 and is 7, not 120.
    const char* consts = R"({"fields":["ID","type","name","value","note"],"types":["I","S","S","S","Z"],
        "values":[["1","I","POWER_MAX","120.9",""],["2","S","ITEM_TYPE_POWER","P\nQ",""],
                  ["3","T","newbie_velkins","{1001, 1002}",""],["4","I","POWER_MAX","7",""],
                  ["5","X","BROKEN","1",""],["6","B","OFF","false",""],["7","B","OFF","true",""],
                  ["1","F","REPLACED","2.5",""]]})";
    TablePtr c = JsonParser::parseConstsJsonData(data(consts)).asTable();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->get("REPLACED"), Value(2.5)) << "row 1 was replaced by the later row of id 1";
    EXPECT_EQ(c->get("POWER_MAX"), Value(7));
    EXPECT_EQ(c->get("ITEM_TYPE_POWER"), Value("P\\nQ")) << "the value column's converter runs first";
    EXPECT_EQ(c->get("newbie_velkins").asTable()->at(2), Value(1002));
    // An unknown letter in a `type` cell drops that constant alone; the others are still defined.
    EXPECT_FALSE(c->has("BROKEN"));
    EXPECT_EQ(c->get("OFF"), Value(true)) << "a name holding false can be defined again";
    EXPECT_FALSE(c->has("note"));
    std::string printed = out.finish();
    EXPECT_NE(printed.find("parseCommonData - no such type: X"), std::string::npos);
    // `Z` is the letter of the `note` column itself. It is reported, but does not refuse the table
    // as `Q` did for a key column.
    EXPECT_NE(printed.find("parseCommonData - no such type: Z"), std::string::npos);

    // The ids differ, so both rows survive keying and the clash is found only when the names are
    // defined. The checks pin the message and that a number remains, not which of 10 and 20 it is.
    const char* twice = R"({"fields":["ID","type","name","value"],"types":["I","S","S","S"],
        "values":[["1","I","GOLD_LIMIT","10"],["2","I","GOLD_LIMIT","20"]]})";
    log.clear();
    TablePtr t = JsonParser::parseConstsJsonData(data(twice)).asTable();
    EXPECT_TRUE(t->get("GOLD_LIMIT").isNumber());
    EXPECT_TRUE(log.contains("redefine the name: GOLD_LIMIT  ID: 2"));
    // Missing data gives nil here, whereas `parseTwoDimension` gives false for it.
    EXPECT_TRUE(JsonParser::parseConstsJsonData(Value()).isNil());
}

TEST_F(GameReader, ParseJsonFileReadsThroughTheLibrary)
{
    TempDir dir;
    std::string oldCwd = plat::fs::workingDirectory();
    EXPECT_TRUE(plat::fs::setWorkingDirectory(dir.path().string()));
    testing_support::renewService("ResourceManager");
    dir.write("games/r/cfg/T.json", R"({"fields":["Id"],"types":["I"],"values":[["1"]]})");
    dir.write("games/r/cfg/Bad.json", "{");
    // Without a parser argument, the decoded JSON itself is returned.
    EXPECT_TRUE(JsonParser::parseJsonFile("games/r/cfg/T.json").isTable());
    EXPECT_TRUE(JsonParser::parseJsonFile("games/r/cfg/T.json", JsonParser::parseTwoDimension)
                    .asTable()
                    ->get(Value(1))
                    .isTable());
    log.clear();
    // Broken JSON still reaches the parser, which logs that the data is invalid and returns false.
    // The file reader then adds a second line naming the file, as the parser's own message does
    // not.
    EXPECT_EQ(JsonParser::parseJsonFile("games/r/cfg/Bad.json", JsonParser::parseTwoDimension), Value(false));
    EXPECT_TRUE(log.contains("data is invalid!"));
    EXPECT_TRUE(log.contains("parseJsonFile err! file: games/r/cfg/Bad.json"));
    // A file that does not exist gives nil, unlike the false for one that is there but cannot be
    // parsed.
    EXPECT_TRUE(JsonParser::parseJsonFile("games/r/cfg/None.json").isNil());
    testing_support::renewService("ResourceManager");
    EXPECT_TRUE(plat::fs::setWorkingDirectory(oldCwd));
}

#include "norva/core/Json.h"
#include "norva/globals/NamedValues.h"
#include "norva/manager/ResourceManager.h"
#include "norva/util/JsonParser.h"
#include "platform/FileSystem.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/Services.h"

#include <gtest/gtest.h>

using namespace norva;
using testing_support::LogCapture;
using testing_support::TempDir;

namespace {

TablePtr json(const std::string& text)
{
    auto v = parseJson(text);
    return v ? v->asTable() : nullptr;
}

const char* kIdName = R"({"fields":["Id","Name"],"types":["I","S"],"values":[["1","a"],["2","b"]]})";
const char* kRepeated =
    R"({"fields":["Id","Name"],"types":["I","S"],"values":[["1","a"],["1","b"],["2","c"]]})";

Value arranged(const char* text, const char* layout, std::string* error = nullptr)
{
    auto converted = JsonParser::parseRawData(json(text));
    if (!converted) {
        if (error) *error = converted.error;
        return {};
    }
    auto a = JsonParser::arrange(layout ? Value(layout) : Value(), converted.table);
    if (error) *error = a.error;
    return a ? Value(a.table) : Value();
}

class FrameworkReader : public ::testing::Test {
protected:
    void TearDown() override { NamedValues::clear(); }
    LogCapture log;
};

} // namespace

TEST_F(FrameworkReader, Layouts)
{
    TablePtr m = arranged(kIdName, "m").asTable();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->get(Value(1)).asTable()->get("Id"), Value(1));
    EXPECT_EQ(m->get(Value(1)).asTable()->get("Name"), Value("a"));
    EXPECT_EQ(m->get(Value(2)).asTable()->get("Name"), Value("b"));

    TablePtr dash = arranged(kIdName, "-m").asTable();
    ASSERT_TRUE(dash);
    EXPECT_FALSE(dash->get(Value(1)).asTable()->has("Id")) << "the key column is left out";
    EXPECT_EQ(dash->get(Value(1)).asTable()->get("Name"), Value("a"));

    for (const char* layout : {"a", static_cast<const char*>(nullptr)}) {
        TablePtr a = arranged(kIdName, layout).asTable();
        ASSERT_TRUE(a);
        ASSERT_EQ(a->length(), 2u);
        EXPECT_EQ(a->at(2).asTable()->get("Name"), Value("b"));
    }

    TablePtr mm = arranged(kIdName, "mm").asTable();
    ASSERT_TRUE(mm);
    ASSERT_TRUE(mm->get(Value(2)).asTable()->get("b").isTable());
    EXPECT_TRUE(mm->get(Value(2)).asTable()->get("b").asTable()->empty())
        << "with two columns and two map levels no record level is left";

    TablePtr flat = arranged(kIdName, "").asTable();
    ASSERT_TRUE(flat);
    EXPECT_EQ(flat->get("Name"), Value("b")) << "later rows overwrite earlier ones";

    TablePtr ma = arranged(kRepeated, "ma").asTable();
    ASSERT_TRUE(ma);
    TablePtr ones = ma->get(Value(1)).asTable();
    ASSERT_EQ(ones->length(), 2u);
    EXPECT_EQ(ones->at(1).asTable()->get("Name"), Value("a"));
    EXPECT_EQ(ones->at(2).asTable()->get("Name"), Value("b"));
    TablePtr dashMa = arranged(kRepeated, "-ma").asTable();
    EXPECT_FALSE(dashMa->get(Value(1)).asTable()->at(1).asTable()->has("Id"));

    std::string error;
    EXPECT_TRUE(arranged(kRepeated, "m", &error).isNil());
    EXPECT_EQ(error, "Data will be overwrite in row: 2, index: 1");
    EXPECT_TRUE(
        arranged(R"({"fields":["A","B"],"types":["I","I"],"values":[["1","2"],["1","2"]]})", "mm", &error)
            .isNil());
    EXPECT_EQ(error, "Data will be overwrite in row: 2, index: 2");
}

TEST_F(FrameworkReader, TypeLetters)
{
    NamedValues::set("GOLD_LIMIT", 999);
    struct Case {
        Value cell;
        const char* letter;
        Value expected;
    };
    const Case cases[] = {
        {"2.7", "I", 2},           {Value(-2.7), "I", -2}, {"", "I", 0},
        {"0x10", "I", 16},         {"1.5", "F", 1.5},      {"", "F", 0},
        {"TRUE", "B", true},       {"true", "B", true},    {"yes", "B", false},
        {Value(true), "B", false}, {Value(), "B", false},  {"a\nb", "S", "a\\nb"},
        {Value(), "S", ""},        {Value(5), "N", "5"},   {"GOLD_LIMIT", "R", 999},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JsonParser::parseValue(c.cell, c.letter), c.expected) << toText(c.cell) << " " << c.letter;
    EXPECT_TRUE(log.lines().empty());

    TablePtr iv = JsonParser::parseValue("1,2,x", "IV").asTable();
    ASSERT_TRUE(iv);
    EXPECT_EQ(iv->at(1), Value(1));
    EXPECT_EQ(iv->at(2), Value(2));
    EXPECT_TRUE(iv->at(3).isNil());
    EXPECT_EQ(JsonParser::parseValue("a:b", "ST").asTable()->at(2), Value("b"));
    EXPECT_EQ(JsonParser::parseValue("a,b,c", "SV").asTable()->length(), 3u);
    EXPECT_TRUE(JsonParser::parseValue("", "SV").asTable()->empty());

    TablePtr t = JsonParser::parseValue("{1, x = 'y'}", "T").asTable();
    ASSERT_TRUE(t);
    EXPECT_EQ(t->get("x"), Value("y"));
    TablePtr bad = JsonParser::parseValue("os.exit()", "T").asTable();
    ASSERT_TRUE(bad);
    EXPECT_TRUE(bad->empty());
    EXPECT_TRUE(log.contains("parseTable err: srcStr is invalid( os.exit())"));
    EXPECT_TRUE(JsonParser::parseValue("", "T").asTable()->empty());

    log.clear();
    EXPECT_TRUE(JsonParser::parseValue("MISSING", "R").isNil());
    EXPECT_TRUE(log.contains("warn: parseRef has a nil value! MISSING"));
    EXPECT_TRUE(JsonParser::parseValue("x", "I").isNil());
    EXPECT_TRUE(log.contains("parseInt err: value:[x]"));
    EXPECT_TRUE(JsonParser::parseValue("1", "Q").isNil());
    EXPECT_TRUE(log.contains("no such type:Q value:1"));
}

TEST_F(FrameworkReader, RowErrorsNameTheRowAndColumn)
{
    auto r = JsonParser::parseRawData(json(R"({"fields":["A"],"types":["I"],"values":[["1"],["2","3"]]})"));
    EXPECT_FALSE(r);
    EXPECT_EQ(r.error, "#types ~= #values, row:2");
    r = JsonParser::parseRawData(json(R"({"fields":["A","B"],"types":["I","I"],"values":[["1","x"]]})"));
    EXPECT_EQ(r.error, "parseInt err: value:[x], type:I, index:2, row:1");
    r = JsonParser::parseRawData(json(R"({"fields":["A"],"types":["Z"],"values":[["1"]]})"));
    EXPECT_EQ(r.error, "no such type:Z, index:1, row:1");
    r = JsonParser::parseRawValues(Table::list({"I"}), Table::list({}));
    EXPECT_EQ(r.error, "#types ~= #values") << "an absent I cell is an error";

    auto ok = JsonParser::parseRawData(json(kIdName));
    ASSERT_TRUE(ok);
    EXPECT_FALSE(ok.table->has("types")) << "the types entry is removed";
}

TEST_F(FrameworkReader, MapKeysThatConvertToNothingAreArrangementErrors)
{
    std::string error;
    EXPECT_TRUE(
        arranged(R"({"fields":["K","V"],"types":["R","S"],"values":[["NOPE","a"]]})", "m", &error).isNil());
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(arranged(R"({"fields":["K"],"types":["I","S"],"values":[["1","a"]]})", "a", &error).isNil());
    EXPECT_EQ(error, "row 1 has more cells than fields");
}

TEST_F(FrameworkReader, FilesThroughTheResourceLibrary)
{
    TempDir dir;
    std::string oldCwd = plat::fs::workingDirectory();
    EXPECT_TRUE(plat::fs::setWorkingDirectory(dir.path().string()));
    testing_support::renewService("ResourceManager");
    dir.write("cfg/t.json", kIdName);
    dir.write("cfg/bad.json", "{\"fields\":");
    dir.write("cfg/rows.json", R"({"fields":["Id"],"types":["I"],"values":[["x"]]})");
    dir.write("cfg/t.dat", "return {fields = {'Id', 'Name'}, types = {'I', 'S'}, values = {{'7', 'z'}}}");

    auto map = Table::record({{"Name", "Title"}});
    TablePtr t = JsonParser::parseFile("cfg/t.json", "m", map).asTable();
    ASSERT_TRUE(t);
    EXPECT_EQ(t->get(Value(1)).asTable()->get("Title"), Value("a")) << "the field name map renames columns";
    TablePtr d = JsonParser::parseDataFile("cfg/t", "m").asTable();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->get(Value(7)).asTable()->get("Name"), Value("z"));

    EXPECT_TRUE(JsonParser::parseFile("cfg/none.json", "m").isNil());
    EXPECT_TRUE(log.contains("readFile cfg/none.json error!"));
    EXPECT_TRUE(JsonParser::parseFile("cfg/bad.json", "m").isNil());
    EXPECT_TRUE(log.contains("decode cfg/bad.json error!"));
    EXPECT_TRUE(JsonParser::parseFile("cfg/rows.json", "m").isNil());
    EXPECT_TRUE(log.contains("Parse cfg/rows.json error: parseInt err: value:[x], type:I, index:1, row:1"));
    EXPECT_TRUE(JsonParser::parseDataFile("cfg/none", "m").isNil());
    EXPECT_TRUE(log.contains("dofile cfg/none error!"));
    EXPECT_TRUE(JsonParser::customParseFile("cfg/t.json", "m").isNil());

    testing_support::renewService("ResourceManager");
    EXPECT_TRUE(plat::fs::setWorkingDirectory(oldCwd));
}

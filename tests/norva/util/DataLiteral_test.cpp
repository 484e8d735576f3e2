/*
 * Checks the reader and writer of a data format that is a small subset of Lua, where text is
 * parsed as data and never run. Parsing gives either a whole value or nothing plus an error text,
 * so the tests pair accepted forms with refused ones. A file can be a single returned literal or
 * the module form, which binds locals, stores into them and returns one; there the tables are
 * shared nodes, so cycles, depth and total size need checks that brackets alone would not reveal.
 * The writer is held to the same limits, because what it writes must read back.
 */
#include "norva/core/Table.h"
#include "norva/util/DataLiteral.h"
#include "support/ModuleFormFiles.h"

#include <chrono>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <optional>

using namespace norva;

namespace {

// Gives null both for refused text and for a value that is not a table, so callers assert on the
// pointer before using it.
TablePtr fileTable(std::string_view text)
{
    auto v = parseDataFile(text);
    if (!v || !v->isTable()) return nullptr;
    return v->asTable();
}

// The innermost pair of braces counts as a level: nested(2) is "return {{}}", two tables deep.
std::string nested(int depth)
{
    return "return " + std::string(static_cast<std::size_t>(depth), '{') +
           std::string(static_cast<std::size_t>(depth), '}');
}

// Module-form files whose tree is `depth` tables deep although no table in the text nests:
// bound tables listed in the next binding, stores from the top down, and stores from the
// bottom up.
std::string moduleChain(int depth, const std::string& how)
{
    // For depth 3, "bindings" gives t2 = {t1} and t3 = {t2} and returns t3, the outermost. The
    // store forms return t1: top-down writes t1.next = t2 and then t2.next = t3, bottom-up writes
    // the same two in reverse. A name other than the first two is treated as bottom-up.
    auto name = [](int i) { return "t" + std::to_string(i); };
    std::string text;
    if (how == "bindings") {
        text = "local t1 = {}\n";
        for (int i = 2; i <= depth; ++i)
            text += "local " + name(i) + " = {" + name(i - 1) + "}\n";
        return text + "return " + name(depth) + "\n";
    }
    for (int i = 1; i <= depth; ++i)
        text += "local " + name(i) + " = {}\n";
    for (int n = 1; n < depth; ++n) {
        int i = how == "top-down" ? n : depth - n;
        text += name(i) + ".next = " + name(i + 1) + "\n";
    }
    return text + "return t1\n";
}

} // namespace

TEST(DataLiteral, LiteralFormsGiveTheirValues)
{
    TablePtr t = fileTable("return {}");
    ASSERT_TRUE(t);
    EXPECT_TRUE(t->empty());

    t = fileTable("return {1, -2, 0.5, 1e-05}");
    ASSERT_TRUE(t);
    ASSERT_EQ(t->length(), 4u);
    EXPECT_EQ(t->at(1), Value(1));
    EXPECT_EQ(t->at(2), Value(-2));
    EXPECT_EQ(t->at(3), Value(0.5));
    EXPECT_EQ(t->at(4), Value(1e-05));

    t = fileTable("return {a = 1, a = 2}");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->get("a"), Value(2)) << "a key given twice keeps the value given last";

    // Storing nil under a key is the same as having no entry.
    t = fileTable("return {a = nil}");
    ASSERT_TRUE(t);
    EXPECT_TRUE(t->empty());

    // The raw string passes the backslashes through to the reader, which must undo the escapes
    // itself and give a\b"c.
    auto text = parseDataFile(R"(return "a\\b\"c")");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->asString(), "a\\b\"c");
}

TEST(DataLiteral, EveryEntryFormAndSeparator)
{
    // Commas and semicolons are mixed, and the last entry ends with a comma, which is allowed.
    // Positions are counted apart from keys, so "first", nil and the inner table take 1, 2 and 3
    // even though keyed entries stand before and after them.
    TablePtr t =
        fileTable("-- a content file\n"
                  "return {\n"
                  "  name = \"层 1\", ['key with space'] = 'q\\'s', [7] = true, [-1.5] = false;\n"
                  "  \"first\", nil, {x = 1, [\"y\"] = {}},\n"
                  "  big = 12345678901234567, tiny = 2.2250738585072014e-308, e = 1E+3, -- trailing\n"
                  "  esc = \"\\n\\r\\t\\65\\0066\\255\",\n"
                  "}");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->get("name"), Value("层 1")) << "UTF-8 passes unchanged";
    EXPECT_EQ(t->get("key with space"), Value("q's"));
    EXPECT_EQ(t->get(Value(7)), Value(true));
    EXPECT_EQ(t->get(Value(-1.5)), Value(false));
    EXPECT_EQ(t->length(), 3u);
    EXPECT_EQ(t->at(1), Value("first"));
    EXPECT_TRUE(t->at(2).isNil()) << "a positional nil leaves its position empty and still counts";
    ASSERT_TRUE(t->at(3).isTable());
    EXPECT_EQ(t->at(3).asTable()->get("x"), Value(1));
    EXPECT_TRUE(t->at(3).asTable()->get("y").isTable());
    // The number is above 2^53 and has no exact double, so both sides are rounded the same way.
    EXPECT_EQ(t->get("big"), Value(12345678901234567.0));
    EXPECT_EQ(t->get("tiny"), Value(2.2250738585072014e-308));
    EXPECT_EQ(t->get("e"), Value(1000));
    // A decimal escape takes at most three digits, so \0066 is byte 6 followed by the character 6.
    // The expected literal is split there because a C++ hex escape would swallow that 6 as another
    // digit. The 7 is the length in bytes.
    EXPECT_EQ(t->get("esc"), Value(std::string("\n\r\tA\x06"
                                               "6\xff",
                                               7)));
}

TEST(DataLiteral, APositionalEntryWinsOverABracketedKeyOfItsPosition)
{
    // Only one entry is positional, so it takes position 1 and displaces the keyed value there,
    // while key 3 is left alone.
    TablePtr t = fileTable("return {[1] = 'keyed', 'positional', [3] = 'three'}");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->at(1), Value("positional"));
    EXPECT_EQ(t->get(Value(3)), Value("three"));
}

TEST(DataLiteral, ModuleFormBindsClassesAndATableFilledByName)
{
    auto v = parseDataFile("local Sprite = require(\"norva/display/Sprite\")\n"
                           "local NinePatch = require('norva/display/NinePatch');\n"
                           "local theme = {}\n"
                           "theme.Button = {skin = {backgroundSkinClass = NinePatch, texture = \"b.png\"}}\n"
                           "theme[\"Label\"] = {iconSkinClass = Sprite}\n"
                           "return theme\n");
    ASSERT_TRUE(v && v->isTable());
    TablePtr button = v->asTable()->table("Button");
    ASSERT_TRUE(button);
    auto cls = button->table("skin")->get("backgroundSkinClass").asObjectOf<DataClassRef>();
    ASSERT_TRUE(cls);
    EXPECT_EQ(cls->name(), "NinePatch");
    // Class references are compared by pointer, which works only while each class has a single
    // reference object.
    EXPECT_EQ(cls, DataClassRef::ninePatch()) << "one reference object per class";
    EXPECT_EQ(v->asTable()->table("Label")->get("iconSkinClass").asObjectOf<DataClassRef>(),
              DataClassRef::sprite());
}

TEST(DataLiteral, ModuleFormStoresIntoNestedBoundTables)
{
    // The store into inner comes after outer has been built, and is seen through both a and b
    // because outer holds the table itself and not a copy.
    auto v =
        parseDataFile("local inner = {}\nlocal outer = {a = inner, b = inner}\ninner.x = 5\nreturn outer");
    ASSERT_TRUE(v && v->isTable());
    EXPECT_EQ(v->asTable()->table("a"), v->asTable()->table("b")) << "a bound table is one node";
    EXPECT_EQ(v->asTable()->table("a")->get("x"), Value(5));
}

TEST(DataLiteral, AnythingOutsideTheGrammarGivesNothing)
{
    // A few refusals are easy to misread. "--1" starts a comment, which leaves a bare return;
    // 1e999 overflows a double; \256 does not fit in a byte; a store may go only one level below a
    // bound name, so t.a.b fails; and several chains of stores are refused because they close a
    // cycle, some through a nested table. A leading byte order mark is refused too.
    const char* refused[] = {
        "",
        "return",
        "return f()",
        "return {f()}",
        "return os.exit(1)",
        "return \"a\" .. \"b\"",
        "return 1 + 2",
        "return {1, 2",
        "return {a = {1, 2}",
        "return \"open",
        "return \"line\nbreak\"",
        "return {1}}",
        "return {1} {2}",
        "return {,}",
        "return {1,,2}",
        "return {true = 1}",
        "return {[true] = 1}",
        "return {[{}] = 1}",
        "return {[nil] = 1}",
        "return 0x10",
        "return .5",
        "return 5.",
        "return 1e",
        "return --1",
        "return 1e999",
        "return \"\\q\"",
        "return \"\\256\"",
        "return x",
        "return {a == 1}",
        "return function() end",
        "local t = {} t.x = t return t",
        "local a = {} local b = {} a.b = b b.a = a return a",
        "local a = {} local b = {c = a} a.b = b return a",
        "local s = require(\"os\") return s",
        "local s = require \"norva/display/Sprite\" return s",
        "local t = {} return t return t",
        "local t = {} return t x",
        "local t = {} return u",
        "t = {} return t",
        "local n = 1 n.x = 2 return n",
        "local local = {} return local",
        "local t = {a = {}} t.a.b = 1 return t",
        "local a = {} local b = {} a.b = b b.c = {a} return a",
        "local a = {} local b = {} local c = {} a.b = b b.c = c c.a = a return a",
        "\xef\xbb\xbfreturn {}",
    };
    // A refusal must also say why, so the error is fresh for each text and must not stay empty.
    for (const char* text : refused) {
        std::string error;
        EXPECT_FALSE(parseDataFile(text, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST(DataLiteral, ACutOffFileNeverYieldsAPartialTree)
{
    // The text ends with its closing brace and no newline, so each shorter prefix is incomplete.
    // With a trailing newline, the cut just before it would still be a whole file and the loop
    // would fail.
    const std::string text = "return {layers = {{name = \"a\", frames = {1, 2.5, -3}}, {name = 'b'}}, n = 7}";
    ASSERT_TRUE(parseDataFile(text));
    for (std::size_t cut = 0; cut < text.size(); ++cut)
        EXPECT_FALSE(parseDataFile(std::string_view(text).substr(0, cut))) << "cut at " << cut;
}

TEST(DataLiteral, NestingIsLimited)
{
    EXPECT_TRUE(parseDataFile(nested(8)));
    // The limit is inclusive: a tree of exactly DATA_MAX_DEPTH tables is accepted and one more is
    // refused.
    EXPECT_TRUE(parseDataFile(nested(DATA_MAX_DEPTH)));
    EXPECT_FALSE(parseDataFile(nested(DATA_MAX_DEPTH + 1)));
    std::string error;
    EXPECT_FALSE(parseDataFile(nested(10000), &error));
    EXPECT_NE(error.find("deep"), std::string::npos) << error;
}

TEST(DataLiteral, NestingBuiltByTheModuleFormIsLimitedToo)
{
    // The three orders make depth grow in different places: a new table around a deep one, a table
    // added below a deep one, and a deep table hung under a shallow one. A check that looks only
    // at the table being stored, or only at the one stored into, would miss a case.
    for (const char* how : {"bindings", "top-down", "bottom-up"}) {
        EXPECT_TRUE(parseDataFile(moduleChain(DATA_MAX_DEPTH, how))) << how;
        for (int depth : {DATA_MAX_DEPTH + 1, 10000}) {
            std::string error;
            EXPECT_FALSE(parseDataFile(moduleChain(depth, how), &error)) << how << " " << depth;
            EXPECT_NE(error.find("deep"), std::string::npos) << how << ": " << error;
        }
    }
    // The longest path is b, a, x, leaf, z, five tables, whichever of the two links to a is
    // followed. The last store also deepens tables that were already linked.
    EXPECT_TRUE(parseDataFile("local leaf = {}\nlocal a = {x = {y = leaf}}\nlocal b = {a, a}\n"
                              "leaf.z = {1}\nreturn b"))
        << "a table shared by two parents counts once on each path";
}

TEST(DataLiteral, TheErrorNamesTheLine)
{
    std::string error;
    EXPECT_FALSE(parseDataFile("return {\n  a = 1,\n  b = @\n}", &error));
    // Searching backwards from position 0 can match only at the start, so this tests that the
    // message begins with the line number.
    EXPECT_EQ(error.rfind("line 3:", 0), 0u) << error;
}

TEST(DataLiteral, TheGameDialectTakesHexPlusAndFlagKeysAndWantsATable)
{
    // The dialects differ both ways: the game one takes hex, a leading plus and boolean keys,
    // which the framework one refuses, but it wants a table at the top, where the framework one
    // also takes a bare string.
    DataDialect game = DataDialect::gameLiteral();
    auto v = parseDataValue("{0x1F, -0x10, +3, [true] = 'y', [false] = 'n'}", game);
    ASSERT_TRUE(v && v->isTable());
    TablePtr t = v->asTable();
    EXPECT_EQ(t->at(1), Value(31));
    EXPECT_EQ(t->at(2), Value(-16));
    EXPECT_EQ(t->at(3), Value(3));
    EXPECT_EQ(t->get(Value(true)), Value("y"));
    EXPECT_EQ(t->get(Value(false)), Value("n"));
    EXPECT_FALSE(parseDataValue("5", game)) << "a bare number is not a table literal";
    EXPECT_FALSE(parseDataValue("{0x}", game));
    EXPECT_FALSE(parseDataValue("{0x1.8}", game));
    EXPECT_FALSE(parseDataValue("{0x10}", DataDialect::framework()));
    auto framework = parseDataValue("  'text'  ");
    ASSERT_TRUE(framework);
    EXPECT_EQ(framework->asString(), "text");
    // parseDataValue reads the value alone, so the return that a file needs is an error here.
    EXPECT_FALSE(parseDataValue("return {}"));
}

TEST(DataLiteral, TheWriterRoundTripsRecords)
{
    // The nil in the middle must survive as an empty position, or the values after it would shift
    // down by one. The other numbers test the sign of zero, a large exponent and digits that must
    // not be lost.
    auto inner = Table::list({1, 2.5, Value(), -0.0, 1e300, 0.1, 123456789012345.0});
    auto record = Table::record({{"login", Table::record({{"name", "玩家"}, {"ok", true}})},
                                 {"list", inner},
                                 {"odd key", "tab\there \"quoted\" back\\slash"},
                                 {"ctl", std::string("\x01\x7f\n\r\0z", 6)},
                                 {"end", "x"}});
    record->set(Value(42), "number key");
    record->set(Value(-3.25), "negative key");
    record->push("positional");
    auto text = writeDataFile(Value(record));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->rfind("return ", 0), 0u);
    auto back = parseDataFile(*text);
    ASSERT_TRUE(back && back->isTable()) << *text;
    TablePtr t = back->asTable();
    EXPECT_EQ(t->table("login")->get("name"), Value("玩家"));
    EXPECT_EQ(t->table("login")->get("ok"), Value(true));
    TablePtr list = t->table("list");
    ASSERT_EQ(list->length(), inner->length());
    for (std::size_t i = 1; i <= inner->length(); ++i)
        EXPECT_EQ(list->at(i), inner->at(i)) << i;
    // -0.0 and 0.0 compare equal, so the loop above cannot tell whether the sign was lost.
    EXPECT_TRUE(std::signbit(list->at(4).asNumber()));
    EXPECT_EQ(t->get("odd key"), record->get("odd key"));
    EXPECT_EQ(t->get("ctl"), record->get("ctl"));
    EXPECT_EQ(t->get(Value(42)), Value("number key"));
    EXPECT_EQ(t->get(Value(-3.25)), Value("negative key"));
    EXPECT_EQ(t->at(1), Value("positional"));
}

TEST(DataLiteral, TheWriterRefusesWhatCannotReadBack)
{
    auto cyclic = Table::make();
    cyclic->set("self", cyclic);
    auto boolKey = Table::make();
    boolKey->set(Value(true), 1);
    Value deep = Value(Table::make());
    // The loop wraps the first table DATA_MAX_DEPTH + 5 times, which is past the limit however the
    // levels are counted.
    for (int i = 0; i < DATA_MAX_DEPTH + 5; ++i)
        deep = Value(Table::list({deep}));
    // Each value has no form the framework reader accepts: numbers that are not finite, a table
    // inside itself, a boolean key, a function, a class reference and too deep a tree. The writer
    // must report them instead of writing a file that fails later.
    const Value refused[] = {
        Value(std::numeric_limits<double>::quiet_NaN()),
        Table::list({std::numeric_limits<double>::infinity()}),
        Value(cyclic),
        Value(boolKey),
        Table::record({{"f", makeFunction([](Args) { return Value(); })}}),
        Value(std::static_pointer_cast<plat::Object>(DataClassRef::sprite())),
        deep,
    };
    for (const Value& v : refused) {
        std::string error;
        EXPECT_FALSE(writeDataFile(v, &error)) << toText(v);
        EXPECT_FALSE(error.empty());
    }
    auto shared = Table::list({1});
    EXPECT_TRUE(writeDataFile(Table::list({shared, shared}))) << "a table met twice is not a cycle";
    // Removing the entry undoes the self-reference, so the table does not keep itself alive after
    // the test.
    cyclic->set("self", Value());
}

// A store that replaced a link ends it: the reverse store that follows closes no cycle.
TEST(DataLiteral, AReplacedStoreNoLongerLinksItsTables)
{
    // In the first text, a.x = 1 drops the link from a to b, so b.y = a leaves a single link and
    // no cycle. The last text has two links from a to b and must lose both before the reverse
    // store. Storing nil, a number or another table all end a link.
    const char* accepted[] = {
        "local a = {} local b = {} a.x = b a.x = 1 b.y = a return b",
        "local a = {} local b = {} a[1] = b a[1] = nil b.y = a return b",
        "local b = {} local a = {x = b} a.x = {} b.y = a return b",
        "local b = {} local a = {b, b} a[1] = 0 b.y = 1 a[2] = 0 b.z = a return b",
    };
    for (const char* text : accepted)
        EXPECT_TRUE(parseDataFile(text)) << text;
    // Links have to be counted for each pair of tables. A plain yes-or-no mark would be cleared by
    // the first store, and the cycle through a[2] would go unnoticed.
    EXPECT_FALSE(parseDataFile("local b = {} local a = {b, b} a[1] = 0 b.z = a return b"))
        << "one of two links left still links";
}

// A few hundred bytes of shared tables can stand for 2^41 entries: the reader refuses a file
// past the larger of the entry cap and its length, and the writer refuses such a value
// before writing anything.
TEST(DataLiteral, SharedTablesAreCappedByTheEntriesTheyStandFor)
{
    // Each table lists the previous one twice, so the count goes 2, 6, 14 and on to 2^(n+1) - 2.
    // The text grows by one short line a step while the entries double.
    const std::string huge = testing_support::sharedChainFile(40);
    ASSERT_LT(huge.size(), 1000u);
    std::string error;
    EXPECT_FALSE(parseDataFile(huge, &error));
    EXPECT_NE(error.find("too many entries"), std::string::npos) << error;
    // t18 stands for 2^19 - 2 entries, t19 for 2^20 - 2: just under and just over a million.
    EXPECT_TRUE(parseDataFile(testing_support::sharedChainFile(18)));
    EXPECT_FALSE(parseDataFile(testing_support::sharedChainFile(19)));
    // The comment makes the text longer than the 1,048,574 entries t19 stands for, so its length
    // becomes the limit and the same chain is accepted.
    const std::string padded = "-- " + std::string(1'100'000, 'x') + "\n" + testing_support::sharedChainFile(19);
    EXPECT_TRUE(parseDataFile(padded)) << "a text longer than what it stands for is within the cap";

    auto t = Table::make();
    for (int i = 0; i < 40; ++i)
        t = Table::list({Value(t), Value(t)});
    error.clear();
    EXPECT_FALSE(writeDataFile(Value(t), &error));
    EXPECT_NE(error.find("too many entries"), std::string::npos) << error;
    auto small = Table::make();
    // Eight doublings stand for 2^9 - 2 = 510 entries, few enough to write each shared table out
    // again wherever it appears.
    for (int i = 0; i < 8; ++i)
        small = Table::list({Value(small), Value(small)});
    auto text = writeDataFile(Value(small));
    ASSERT_TRUE(text);
    EXPECT_TRUE(parseDataFile(*text)) << "a shared value under the cap is written out whole";
}

// The module form reads in time proportional to its text: stores of a big table and long
// runs of bindings took seconds when every store walked the stored table and every name was
// looked up among all bindings. Each is timed against a literal file of the same size read by
// the same build, so the bound holds on a slow or loaded machine and under the sanitizers (the
// quadratic reads were over a thousand times slower than their literal files).
TEST(DataLiteral, TheModuleFormReadsInLinearTime)
{
    struct Case {
        std::string text;
        bool accepted;
    };
    // In the first case the 2,000 stores reuse 10 slots, so at most 10 * 50,000 = 500,000 entries
    // remain and the file is under the cap.
    const Case cases[] = {
        {testing_support::manyStoresOfABigTableFile(50'000, 2'000, 10), true},
        // A slot per store: 10^8 entries once written out, refused by the cap after the read.
        {testing_support::manyStoresOfABigTableFile(50'000, 2'000, 2'000), false},
        {testing_support::manyBindingsFile(80'000), true},
    };
    // The result is handed out through `out`, so the parsed tree is freed after the clock has
    // stopped and does not count as reading time.
    auto timed = [](const std::string& text, std::optional<Value>& out) {
        auto start = std::chrono::steady_clock::now();
        out = parseDataFile(text);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    for (const Case& c : cases) {
        std::optional<Value> v, flat;
        double seconds = timed(c.text, v);
        double flatSeconds = timed(testing_support::flatFileOfSize(c.text.size()), flat);
        // The literal file must really be read, since an early refusal would make the baseline far
        // too short.
        ASSERT_TRUE(flat);
        EXPECT_EQ(v && v->isTable(), c.accepted) << c.text.size() << " bytes";
        // The fixed half second keeps the bound usable when the literal file reads very quickly:
        // at 0.01 seconds the limit is 50 * 0.01 + 0.5 = 1 second.
        EXPECT_LT(seconds, 50 * flatSeconds + 0.5) << c.text.size() << " bytes, the literal file took " << flatSeconds;
    }
}

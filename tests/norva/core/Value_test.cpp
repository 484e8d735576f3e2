/*
 * Pins down how values, tables, JSON text and callbacks behave at their edges. Numbers are turned
 * into text and read back, tables are filled so that entries move between the list part and the
 * keyed part, and parsed JSON is written out again to show that order and holes survive. The tests
 * share no state. Table positions count from 1, and storing nil under a key takes its entry away.
 */
#include "norva/core/Json.h"
#include "norva/core/Table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include <cmath>
#include <limits>

using namespace norva;

TEST(ValueText, NumbersFollowTheFourteenDigitRule)
{
    struct Case {
        double n;
        const char* text;
    };
    // A third is cut to fourteen digits, 99999999999999 has just fourteen and stays whole, and
    // 1e20 needs more and goes to exponent form.
    const Case cases[] = {
        {12, "12"},          {0.1, "0.1"},        {-3, "-3"},
        {1.0 / 3, "0.33333333333333"}, {1e20, "1e+20"}, {123456.5, "123456.5"},
        {99999999999999, "99999999999999"}, {0, "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(toText(Value(c.n)), c.text) << c.n;
    EXPECT_EQ(toText(Value(true)), "true");
    EXPECT_EQ(toText(Value()), "nil");
    EXPECT_EQ(toText(Value("x%y")), "x%y");
}

TEST(ValueText, RoundTripTextReadsBackTheSameDouble)
{
    // Fourteen digits cannot hold some of these, such as 1.0 / 3, so the exact comparison would
    // fail on text from toText().
    for (double d : {0.1, 1.0 / 3, 1e-300, 123456789.123456789, -2.5}) {
        auto back = parseNumber(numberToRoundTripText(d));
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, d);
    }
}

TEST(ValueText, ParseNumberRefusesWhatIsNotADecimalNumber)
{
    // 1e999 is well formed but too large for a double; nan, inf and 0x10 are forms that strtod
    // would accept, and a sign may stand only once.
    for (const char* bad : {"", "nan", "inf", "-inf", "0x10", "1e999", "1,5", " 1", "abc", "+", "+-1", "--1", "-+1"})
        EXPECT_FALSE(parseNumber(bad).has_value()) << bad;
    EXPECT_EQ(*parseNumber("-1.5e2"), -150);
    EXPECT_EQ(*parseNumber("+7"), 7);
}

TEST(ValueTable, ListPartKeepsHolesAndNumberAndTextKeysStayDistinct)
{
    Table t{Value("path"), Value(), Value("4444")};
    EXPECT_EQ(t.length(), 3u);
    EXPECT_TRUE(t.at(2).isNil());
    t.set(Value("1"), Value("text one"));
    EXPECT_EQ(t.at(1).asString(), "path");
    EXPECT_EQ(t.get(Value("1")).asString(), "text one");
    // Clearing position 3 leaves the hole at 2 as the last element, so the list shrinks on to
    // length 1 instead of stopping at 2. The entry under the text "1" is keyed and has no part in
    // the length.
    t.set(Value(3.0), Value());
    EXPECT_EQ(t.length(), 1u) << "clearing the last element shortens the list past the hole";
}

TEST(ValueTable, IntegerKeysJoinTheListWhenTheyBecomeContiguous)
{
    Table t;
    // Position 1 is still free, so 3 and 2 wait in the keyed part; setting 1 then draws in 2 and
    // after it 3.
    t.set(Value(3), Value("c"));
    t.set(Value(2), Value("b"));
    EXPECT_EQ(t.length(), 0u);
    t.set(Value(1), Value("a"));
    ASSERT_EQ(t.length(), 3u);
    EXPECT_EQ(t.at(3).asString(), "c");
    EXPECT_EQ(t.keyedSize(), 0u);
}

TEST(ValueTable, RefusesKeysThatAreNotData)
{
    Table t;
    EXPECT_FALSE(t.set(Value(), Value(1)));
    EXPECT_FALSE(t.set(Value(Table::make()), Value(1)));
    EXPECT_FALSE(t.set(Value(std::nan("")), Value(1)));
    EXPECT_TRUE(t.set(Value(true), Value(1)));
    EXPECT_EQ(t.get(Value(true)).asNumber(), 1);
}

TEST(ValueTable, KeyedPartKeepsInsertionOrderThroughRemovals)
{
    Table t;
    for (int i = 0; i < 100; ++i)
        t.set("k" + std::to_string(i), Value(i));
    // Fifty of the hundred keys go, leaving k1, k3 and so on up to k99 at places 0 to 49; late at
    // place 50 makes 51.
    for (int i = 0; i < 100; i += 2)
        t.set("k" + std::to_string(i), Value());
    t.set("late", Value(1));
    std::vector<std::string> order;
    t.forEach([&](const Value& k, const Value&) { order.push_back(k.asString()); });
    ASSERT_EQ(order.size(), 51u);
    EXPECT_EQ(order.front(), "k1");
    EXPECT_EQ(order[49], "k99");
    EXPECT_EQ(order.back(), "late");
    EXPECT_EQ(t.get("k51").asNumber(), 51);
}

// Small keyed parts are searched in place and large ones through a hash index: on either side of
// the switch, and across it in both directions, a table answers as a plain ordered map would.
TEST(ValueTable, KeyedPartAnswersTheSameFlatAndIndexed)
{
    // Mixes key types so that none enters the list part: for i from 0 to 3 the keys are "k0",
    // -1.5, "2" and 1003. The numbers are negative fractions or lie above 1000, while a list has
    // to start at 1.
    auto keyOf = [](int i) -> Value {
        switch (i % 4) {
        case 0:
            return Value("k" + std::to_string(i));
        case 1:
            return Value(-0.5 - i);
        case 2:
            return Value(std::to_string(i)); // a text that reads as a number stays a text
        default:
            return Value(1000.0 + i);
        }
    };
    for (std::size_t n : {Table::FLAT_KEYS - 1, Table::FLAT_KEYS, Table::FLAT_KEYS + 1, 3 * Table::FLAT_KEYS}) {
        SCOPED_TRACE(n);
        Table t;
        // The model is a plain vector searched from the front: overwriting keeps the place,
        // erasing closes the gap and a new key goes to the end, which is the order the table must
        // show.
        std::vector<std::pair<Value, int>> model;
        auto put = [&](const Value& k, int v) {
            t.set(k, Value(v));
            auto it = std::find_if(model.begin(), model.end(), [&](const auto& e) { return e.first == k; });
            if (it != model.end())
                it->second = v;
            else
                model.emplace_back(k, v);
        };
        auto drop = [&](const Value& k) {
            t.set(k, Value());
            std::erase_if(model, [&](const auto& e) { return e.first == k; });
        };
        for (int i = 0; i < static_cast<int>(n); ++i)
            put(keyOf(i), i);
        put(Value(true), 7);
        put(Value(-0.0), 9);
        put(keyOf(2), 22); // an overwrite keeps its place
        // Key 2 is no multiple of 3, so its overwritten value 22 is still there for the
        // comparison, while key 0 is dropped here and put back below.
        for (int i = 0; i < static_cast<int>(n); i += 3)
            drop(keyOf(i)); // back under the switch for the larger sizes
        put(keyOf(0), 100); // a key that went away comes back last
        put(Value("late"), 5);

        EXPECT_EQ(t.keyedSize(), model.size());
        std::vector<std::pair<Value, int>> seen;
        t.forEachKeyed([&](const Value& k, const Value& v) { seen.emplace_back(k, static_cast<int>(v.asNumber())); });
        EXPECT_EQ(seen, model);
        for (const auto& [k, v] : model) {
            EXPECT_EQ(t.get(k).asNumber(), v) << toText(k);
            if (k.isString()) {
                EXPECT_EQ(t.get(std::string_view(k.asString())).asNumber(), v) << k.asString();
            }
        }
        EXPECT_EQ(t.get(Value(0.0)).asNumber(), 9) << "-0 and 0 are one key";
        // Starts at 3 because key 0 came back.
        for (int i = 3; i < static_cast<int>(n); i += 3) {
            EXPECT_TRUE(t.get(keyOf(i)).isNil()) << toText(keyOf(i));
        }
        EXPECT_TRUE(t.get("missing").isNil());
        EXPECT_TRUE(t.get(Value(false)).isNil());
    }
}

TEST(ValueTable, DeepCopyCopiesSharedTablesOnceAndKeepsCycles)
{
    auto shared = Table::list({Value(1)});
    auto root = Table::record({{"a", Value(shared)}, {"b", Value(shared)}});
    root->set("self", Value(root));
    auto copy = root->deepCopy();
    EXPECT_NE(copy->get("a").asTable(), shared);
    EXPECT_EQ(copy->get("a").asTable(), copy->get("b").asTable());
    EXPECT_EQ(copy->get("self").asTable(), copy);
    // Both self entries are taken out so that neither table is left holding itself.
    root->set("self", Value());
    copy->set("self", Value());
}

TEST(ValueJson, RoundTripsRecordsAndLists)
{
    auto v = parseJson(R"({"fields":["id","name"],"values":[[1,"x"],[2,null,3]],"n":1.5,"b":true})");
    ASSERT_TRUE(v.has_value());
    auto t = v->asTable();
    ASSERT_TRUE(t);
    EXPECT_EQ(t->table("fields")->at(2).asString(), "name");
    auto row = t->table("values")->at(2).asTable();
    EXPECT_EQ(row->length(), 3u);
    EXPECT_TRUE(row->at(2).isNil());
    auto text = toJson(*v);
    ASSERT_TRUE(text.has_value());
    // The output equals the input, so record keys keep their order and the nil at position 2 of
    // the row becomes null again.
    EXPECT_EQ(*text, R"({"fields":["id","name"],"values":[[1,"x"],[2,null,3]],"n":1.5,"b":true})");
}

TEST(ValueJson, RefusesBadInputAndDeepNesting)
{
    std::string err;
    EXPECT_FALSE(parseJson("{\"a\":", 512, &err).has_value());
    EXPECT_FALSE(err.empty());
    std::string deep(10000, '[');
    EXPECT_FALSE(parseJson(deep, 512).has_value());
    auto cyclic = Table::make();
    // A table that contains itself has no finite text, so toJson() must return nothing rather than
    // recurse without end.
    cyclic->set("me", Value(cyclic));
    EXPECT_FALSE(toJson(Value(cyclic)).has_value());
    cyclic->set("me", Value());
    EXPECT_FALSE(toJson(Value(std::numeric_limits<double>::infinity())).has_value());
}

TEST(ValueCallback, MemberCallbacksAreEqualPerObjectAndMethod)
{
    struct Obj : plat::Object {
        int calls = 0;
        void hit(int n) { calls += n; }
    };
    auto a = std::make_shared<Obj>();
    auto b = std::make_shared<Obj>();
    using Cb = Callback<void(int)>;
    // a1 and a2 are built separately and must still compare equal: the object and the method
    // decide, not the callback instance.
    Cb a1 = Cb::member(a, &Obj::hit), a2 = Cb::member(a, &Obj::hit), b1 = Cb::member(b, &Obj::hit);
    EXPECT_TRUE(a1.sameAs(a2));
    EXPECT_FALSE(a1.sameAs(b1));
    a1(2);
    EXPECT_EQ(a->calls, 2);
    Cb lambda([](int) {});
    Cb lambdaCopy = lambda;
    EXPECT_TRUE(lambda.sameAs(lambdaCopy));
    EXPECT_FALSE(lambda.sameAs(Cb([](int) {})));
    // The callbacks made from a do not own it, so dropping this pointer destroys the object.
    a.reset();
    EXPECT_TRUE(a1.expired());
    a1(5); // a gone source is never called
}

TEST(ValueText, EnumerationsBecomeNumbersNotFlags)
{
    enum Unscoped { First = 7 };
    enum class Scoped : int { Second = 98 };
    // An unscoped enumerator converts implicitly to bool as well as to numbers, so it could end up
    // as true and lose its 7.
    EXPECT_TRUE(Value(First).isNumber());
    EXPECT_EQ(Value(First).asNumber(), 7);
    EXPECT_EQ(Value(Scoped::Second).asNumber(), 98);
}

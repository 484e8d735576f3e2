/*
 * Checks the string library function by function, mostly with tables of inputs and exact results.
 * The fixture owns one log capture for the whole test, so checks for silence have to come before
 * the first bad input, or the log has to be cleared in between. Positions that the library takes
 * or gives are counted from 1 and include both ends.
 */
#include "norva/core/Table.h"
#include "norva/lang/string.h"
#include "support/LogCapture.h"

#include <chrono>
#include <gtest/gtest.h>

using namespace norva;
using testing_support::LogCapture;

namespace {

class StringLib : public ::testing::Test {
protected:
    bool loggedError() const
    {
        // rfind with position 0 can match only at the start of the line, so the word inside a
        // longer message does not count.
        for (const auto& l : log.lines())
            if (l.text.rfind("[error]", 0) == 0) return true;
        return false;
    }

    LogCapture log;
};

// A null table becomes an empty vector, so a failed split shows up as a plain mismatch in the
// comparison instead of a crash.
std::vector<Value> listOf(const TablePtr& t)
{
    return t ? t->listPart() : std::vector<Value>{};
}

const std::string kZhong = "\xE4\xB8\xAD"; // 中
const std::string kWen = "\xE6\x96\x87";   // 文
const std::string kZi = "\xE5\xAD\x97";    // 字

} // namespace

TEST_F(StringLib, SplitGivesOneMoreFieldThanSeparators)
{
    struct Case {
        std::string text, sep;
        bool convert;
        std::vector<Value> fields;
    };
    // Three commas in "a,,b," give four fields, and an empty text still gives one empty field.
    // With convert on, " 2" becomes 2 and "0x10" becomes 16, while an empty or non-numeric field
    // stays text. A longer separator matches as a whole, so the single colon in "a::b:c" does not
    // split.
    const Case cases[] = {
        {"a,,b,", ",", false, {"a", "", "b", ""}},
        {"", ",", false, {""}},
        {"1,x, 2", ",", true, {1, "x", 2}},
        {"1,,0x10", ",", true, {1, "", 16}},
        {",", ",", false, {"", ""}},
        {"a::b:c", "::", false, {"a", "b:c"}},
        {"12", ",", false, {"12"}},
        {"a b  c", " ", false, {"a", "b", "", "c"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(listOf(lstring::split(c.text, c.sep, c.convert)), c.fields) << c.text << " on " << c.sep;
    EXPECT_FALSE(loggedError());
}

TEST_F(StringLib, SplitOnAnEmptySeparatorGivesTheWholeTextAndLogs)
{
    EXPECT_EQ(listOf(lstring::split("abc", "")), std::vector<Value>{"abc"});
    EXPECT_TRUE(loggedError());
}

TEST_F(StringLib, ToNumberReadsWholeDecimalOrHexNumbersOnly)
{
    struct Case {
        Value in, out;
    };
    // Input that is not one whole finite number comes back unchanged, not as nil. That covers
    // words such as nan and inf, hex with a fraction or an exponent, a doubled sign, and 1e999,
    // which is too large for a double. Surrounding white space is allowed, but a space inside is
    // not.
    const Case cases[] = {
        {"0x10", 16},       {"0XfF", 255},    {"-0x10", -16},     {" 12 ", 12},       {"\t-1.5e2\n", -150},
        {"+5", 5},          {".5", 0.5},      {"", ""},           {"abc", "abc"},     {"nan", "nan"},
        {"inf", "inf"},     {"-inf", "-inf"}, {"0x1p4", "0x1p4"}, {"0x1.8", "0x1.8"}, {"0x", "0x"},
        {"1e999", "1e999"}, {"1 2", "1 2"},   {"12abc", "12abc"}, {"--1", "--1"},     {"+-1", "+-1"},     {7, 7},
        {Value(), Value()}, {true, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lstring::toNumber(c.in), c.out) << toText(c.in);
}

TEST_F(StringLib, FromNumberWithZerosPadsToTheWidth)
{
    EXPECT_EQ(lstring::fromNumberWithZeros(5, 3), "005");
    EXPECT_EQ(lstring::fromNumberWithZeros(1234, 2), "1234");
    EXPECT_EQ(lstring::fromNumberWithZeros(1.5, 5), "001.5");
    EXPECT_EQ(lstring::fromNumberWithZeros(7, -3), "7");
    // A width of 64 still pads without a log line. The huge width further down is refused with an
    // error, and the number comes back unpadded, so a bad width cannot ask for a huge string.
    EXPECT_EQ(lstring::fromNumberWithZeros(7, 64), std::string(63, '0') + "7");
    EXPECT_FALSE(loggedError());
    EXPECT_EQ(lstring::fromNumberWithZeros(7, 1LL << 40), "7");
    EXPECT_TRUE(loggedError());
}

TEST_F(StringLib, HexToRGBReadsSixDigitsAndRefusesAnythingElse)
{
    auto rgb = lstring::hexToRGB("#FF8000");
    ASSERT_TRUE(rgb.has_value());
    // Each pair of digits is divided by 255: FF gives 1, 80 is 128 and gives 128 / 255, and 00
    // gives 0.
    EXPECT_EQ(*rgb, (lstring::RGB{1, 128 / 255.0, 0}));
    EXPECT_EQ(lstring::hexToRGB("#ff8000"), rgb);
    EXPECT_EQ(listOf(lstring::hexToRGBList("#FFFFFF")), (std::vector<Value>{1, 1, 1}));
    EXPECT_FALSE(loggedError());
    for (const char* bad : {"", "#", "#FF80", "FF8000", "#GG0000", "#FF80 0", "0xFF8000"}) {
        // Clearing inside the loop makes each bad text produce its own error.
        log.clear();
        EXPECT_FALSE(lstring::hexToRGB(bad).has_value()) << bad;
        EXPECT_EQ(lstring::hexToRGBList(bad), nullptr) << bad;
        EXPECT_TRUE(loggedError()) << bad;
    }
}

TEST_F(StringLib, ToTableKeepsOnlyPiecesOfExactlyTwoParts)
{
    // The text is cut at spaces and each piece at colons. c has one part and d:1:2 has three, so
    // both are dropped, while :0x5 has two parts, the first of them empty, and stores 5 under the
    // empty key. That leaves three keys.
    TablePtr t = lstring::toTable("a:1 b:x c d:1:2 :0x5");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->get("a"), Value(1));
    EXPECT_EQ(t->get("b"), Value("x"));
    EXPECT_EQ(t->get(""), Value(5));
    EXPECT_FALSE(t->has("c"));
    EXPECT_FALSE(t->has("d"));
    EXPECT_EQ(t->keyedSize(), 3u);
    EXPECT_EQ(lstring::toTable("k:v,n:2", ",")->get("n"), Value(2));
}

TEST_F(StringLib, SplitToLinesSpreadsWordsOverTheLines)
{
    struct Case {
        std::string text;
        long long lines;
        std::string mark, out;
    };
    // Five words over two lines put three on the first and two on the second, so the earlier line
    // takes the extra word. With fewer words than lines there are only as many lines as words: "a
    // b" over three lines holds one mark. The result ends in a space, even for an empty text.
    const Case cases[] = {
        {"a b c d e", 2, "#", "a b c#d e "},
        {"a b c d", 2, "#", "a b#c d "},
        {"a b", 3, "#", "a#b "},
        {"one", 2, "#", "one "},
        {"a b c", 3, "\n", "a\nb\nc "},
        {"", 2, "#", " "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lstring::splitToLines(c.text, c.lines, c.mark), c.out) << c.text;
    EXPECT_FALSE(loggedError());
    // Zero lines cannot hold any words, so the text comes back as it was, without the trailing
    // space, and an error is logged.
    EXPECT_EQ(lstring::splitToLines("a b", 0), "a b");
    EXPECT_TRUE(loggedError());
}

TEST_F(StringLib, Utf8LengthAndSubTextFollowTheLeadBytes)
{
    const std::string text = kZhong + kWen + kZi + "a";
    EXPECT_EQ(lstring::u8len(text), 4u);
    EXPECT_EQ(lstring::u8len(""), 0u);
    struct Case {
        long long first, last;
        std::optional<std::string> out;
    };
    // The text has four characters. A first position of 0 acts as 1, and a last position past the
    // end is cut to the end. A range that starts past the end gives an empty text, but a first
    // position greater than the last gives no value at all, and the two results must stay
    // distinct.
    const Case cases[] = {
        {2, 3, kWen + kZi},   {2, lstring::U8_LAST, kWen + kZi + "a"},
        {1, 1, kZhong},       {0, 1, kZhong},
        {4, 100, "a"},        {5, 9, ""},
        {3, 2, std::nullopt}, {-5, -6, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lstring::u8sub(text, c.first, c.last), c.out) << c.first << ".." << c.last;
    EXPECT_EQ(lstring::u8sub(text, 2), kWen + kZi + "a");
}

TEST_F(StringLib, Utf8WalkEndsACharacterThatRunsPastTheEndAtTheEnd)
{
    struct Case {
        std::string text;
        std::vector<std::string> chars;
    };
    // The lead byte alone decides the length of a character, and the bytes after it are not
    // checked: \xF8 takes the two letters that follow. A stray continuation byte counts as one
    // character. The literal is split into pieces because a hex escape would otherwise swallow the
    // letters a, b and c as further digits.
    const Case cases[] = {
        {"\xE4\xB8", {"\xE4\xB8"}},
        {"a\xF0", {"a", "\xF0"}},
        {"\x80\x80", {"\x80", "\x80"}},
        {"\xF8"
         "ab"
         "c",
         {"\xF8"
          "ab",
          "c"}},
        {"\xC3\xA9x", {"\xC3\xA9", "x"}},
        {"\xF4\x8F\xBF\xBF!", {"\xF4\x8F\xBF\xBF", "!"}},
        {"\xF0\x9F\x98", {"\xF0\x9F\x98"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> seen;
        // The visitor gets byte positions, not character numbers. Each character has to start
        // right after the last one ended: for "a" and a lone \xF0 the ranges are 1..1 and 2..2, so
        // no byte is skipped or seen twice.
        std::size_t expectFirst = 1;
        lstring::u8foreach(c.text, [&](std::string_view ch, std::size_t first, std::size_t last) {
            seen.emplace_back(ch);
            EXPECT_EQ(first, expectFirst);
            EXPECT_EQ(last, first + ch.size() - 1);
            expectFirst = last + 1;
            return false;
        });
        EXPECT_EQ(seen, c.chars);
        EXPECT_EQ(lstring::u8len(c.text), c.chars.size());
        // The position of the last character, with no end given, must yield just that character.
        // This ties the counting in u8sub to the walk above.
        EXPECT_EQ(lstring::u8sub(c.text, static_cast<long long>(c.chars.size())), c.chars.back());
    }
    int visits = 0;
    lstring::u8foreach("abc", [&](std::string_view, std::size_t, std::size_t) { return ++visits == 2; });
    EXPECT_EQ(visits, 2) << "a visitor giving true stops the walk";
    // An empty visitor must be accepted without being called.
    lstring::u8foreach("abc", {});
}

TEST_F(StringLib, TrimRemovesSurroundingWhiteSpaceOnly)
{
    EXPECT_EQ(lstring::trim("  a b \n"), "a b");
    EXPECT_EQ(lstring::trim("\t\v\f\r x\r\n"), "x");
    EXPECT_EQ(lstring::trim("   "), "");
    EXPECT_EQ(lstring::trim(""), "");
    EXPECT_EQ(lstring::trim("x"), "x");
}

TEST_F(StringLib, CodePageConversionRoundTripsAndGivesEmptyOnFailure)
{
    // Two bytes for each character in GBK, against three in UTF-8.
    const std::string gbk = "\xD6\xD0\xCE\xC4"; // 中文
    EXPECT_EQ(lstring::u2a(kZhong + kWen), gbk);
    EXPECT_EQ(lstring::a2u(gbk), kZhong + kWen);
    EXPECT_EQ(lstring::u2a("abc"), "abc");
    EXPECT_EQ(lstring::u2a(""), "");
    EXPECT_EQ(lstring::u2a("\xFF"), "") << "not UTF-8";
    EXPECT_EQ(lstring::u2a("a\xF0\x9F\x98\x80"), "") << "no GBK form";
    EXPECT_EQ(lstring::a2u("\x81"), "") << "a cut GBK pair";
    // The percent sign must come through as it is, neither doubled nor read as the start of a
    // conversion.
    EXPECT_EQ(lstring::consoleText(kZhong + "%"), kZhong + "%");
}

TEST_F(StringLib, HexTextAndDump)
{
    // The length is given because the text starts with a zero byte, where the plain constructor
    // would stop and give an empty string.
    EXPECT_EQ(lstring::toHex(std::string("\x00\xAB z", 4)), "00AB207A");
    EXPECT_EQ(lstring::toHex(""), "");

    std::string bytes;
    for (int i = 0; i < 17; ++i)
        bytes += static_cast<char>(i);
    // A row holds sixteen bytes, each followed by a space, with three more spaces after the
    // eighth. Byte seventeen therefore starts a second row. Exactly sixteen bytes must not add an
    // empty row, and a row of exactly eight still gets the wide gap.
    EXPECT_EQ(lstring::dumpbuffer(bytes), "00 01 02 03 04 05 06 07    08 09 0A 0B 0C 0D 0E 0F \n10 \n");
    EXPECT_EQ(lstring::dumpbuffer(bytes.substr(0, 16)),
              "00 01 02 03 04 05 06 07    08 09 0A 0B 0C 0D 0E 0F \n");
    EXPECT_EQ(lstring::dumpbuffer(bytes.substr(0, 8)), "00 01 02 03 04 05 06 07    \n");
    EXPECT_EQ(lstring::dumpbuffer("\xFF"), "FF \n");
    EXPECT_EQ(lstring::dumpbuffer(""), "");
}

TEST_F(StringLib, LsubGivesTheTextBeforeTheFirstMatch)
{
    struct Case {
        std::string text, pattern;
        std::optional<std::string> out;
    };
    // The patterns follow Lua's rules, with % as the escape. An empty result means the match
    // starts at the first character, while no value means there is no match. ^ anchors only at the
    // front, so in "b^" it is a plain character, and ] right after [ is a member of the set. "a-b"
    // takes as few a's as it can, yet still gives "x", because the leftmost start wins.
    const Case cases[] = {
        {"hello.world", "%.", "hello"},
        {"abc123", "%d", "abc"},
        {"abc123", "%d+$", "abc"},
        {"name: x", ":%s*", "name"},
        {"abc", "z", std::nullopt},
        {"abc", "^a", ""},
        {"abc", "^b", std::nullopt},
        {"abc", "$", "abc"},
        {"abc", "", ""},
        {"a-b", "%-", "a"},
        {"key=[v]", "%[", "key="},
        {"aXb", "[A-Z]", "a"},
        {"ab1", "[^%a]", "ab"},
        {"a]b", "[]]", "a"},
        {"x-y", "[a%-]", "x"},
        {"xaab", "a+b", "x"},
        {"xaab", "a-b", "x"},
        {"colour", "ou?r", "col"},
        {"color", "ou?r", "col"},
        {"tab\there", "%s", "tab"},
        {"AbC", "%l%u", "A"},
        {"f00d!", "%p", "f00d"},
        {"10%", "%%", "10"},
        {"ab^c", "b^", "a"},
        {"a$b", "%$", "a"},
        {"zz1.5", "%d%.%d", "zz"},
        {"Xx_", "%W", "Xx"},
        {"  cf", "%x+", "  "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lstring::lsub(c.text, c.pattern), c.out) << c.text << " / " << c.pattern;
    EXPECT_FALSE(loggedError());
    auto at = lstring::find("hello", "l+");
    ASSERT_TRUE(at);
    EXPECT_EQ(*at, (std::pair<std::size_t, std::size_t>{3, 4}));
    EXPECT_EQ(lstring::find("hello", "l", 5), std::nullopt);
    // Position 6 is one past the end of the five letters, and an empty pattern still matches
    // there. An empty match is reported with its end one before its start, hence 6 and 5.
    EXPECT_EQ(lstring::find("hello", "", 6), (std::pair<std::size_t, std::size_t>{6, 5}));
}

TEST_F(StringLib, MalformedPatternsGiveNothingAndLog)
{
    for (const char* bad : {"[abc", "%", "ab%", "[]", "[^]", "[%"}) {
        log.clear();
        EXPECT_EQ(lstring::lsub("ab", bad), std::nullopt) << bad;
        EXPECT_TRUE(loggedError()) << bad;
    }
    log.clear();
    // One character over the limit. The pattern itself is well formed, so the length alone causes
    // the refusal.
    EXPECT_EQ(lstring::lsub("ab", std::string(lstring::MAX_PATTERN + 1, 'a')), std::nullopt);
    EXPECT_TRUE(loggedError());
}

TEST_F(StringLib, CostlyPatternSearchesAreCutOff)
{
    // With no b in the text, five stars in a row would make a backtracking matcher try a huge
    // number of ways to share out the 20000 letters. The search has to give up with an error
    // instead.
    const std::string text(20000, 'a');
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(lstring::lsub(text, "a*a*a*a*a*b"), std::nullopt);
    EXPECT_TRUE(loggedError());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    log.clear();
    // The first a* takes the whole run and meets the b at once, so the match starts at the first
    // character and the text before it is empty. This keeps the cut-off from being set so low that
    // it stops simple searches.
    EXPECT_EQ(lstring::lsub(text + "b", "a*b"), "") << "an ordinary search on a long text still works";
    EXPECT_FALSE(loggedError());
}

TEST_F(StringLib, Md5IsLowerCaseHex)
{
    EXPECT_EQ(lstring::md5(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(lstring::md5("abc"), "900150983cd24fb0d6963f7d28e17f72");
    // The text holds a zero byte, so its length is passed in. Only the size of the digest is
    // checked here.
    EXPECT_EQ(lstring::md5(std::string("\0x", 2)).size(), 32u);
}

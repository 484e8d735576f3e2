/*
 * Drives the printf-like formatter through two tables, one of formats that must succeed and one of
 * formats that must fail. A success gives the exact text and logs nothing, while a failure gives
 * no text and logs exactly one error that names the reason and quotes the format. Each case has
 * its own log capture, so a line from one case cannot satisfy or spoil another.
 */
#include "norva/core/Table.h"
#include "norva/lang/string.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

using namespace norva;
using testing_support::LogCapture;

namespace {

struct FormatCase {
    std::string format;
    std::vector<Value> values;
    std::string want;
};

struct Mismatch {
    std::string format;
    std::vector<Value> values;
    std::string reason; // a fragment of the logged line
};

} // namespace

TEST(StringFormat, FillsConversionsFromNumbersAndNumericText)
{
    const std::string zhongWen = "\xE4\xB8\xAD\xE6\x96\x87"; // 中文
    // Numeric text is accepted wherever a number is, and surplus values are ignored. A precision
    // on %s counts bytes but does not split a character: the text here is two characters of three
    // bytes each, so %.4s keeps the first one and %.2s keeps nothing. %d drops the fraction
    // towards zero, so -3.7 gives -3.
    const std::vector<FormatCase> cases = {
        {"%d", {12}, "12"},
        {"%d", {"12"}, "12"},
        {"<number12>%d/%d</>", {"3", 10}, "<number12>3/10</>"},
        {"%.1f", {"0.26"}, "0.3"},
        {"%.2f", {"3.14159"}, "3.14"},
        {"%.2f", {2}, "2.00"},
        {"%05.1f", {2.5}, "002.5"},
        {"%5.2f%%", {"12.3456"}, "12.35%"},
        {"%d", {3.7}, "3"},
        {"%d", {-3.7}, "-3"},
        {"%+d", {5}, "+5"},
        {"%i", {" 0x10 "}, "16"},
        {"%x|%X|%o", {255, "255", 8}, "ff|FF|10"},
        {"%#x", {255}, "0xff"},
        {"%#d", {7}, "7"},
        {"%c%c", {72, "105"}, "Hi"},
        {"%g %e", {0.1, 1234.5}, "0.1 1.234500e+03"},
        {"%s and %s", {true, Value()}, "true and nil"},
        {"%s", {0.1}, "0.1"},
        {"[%-4s|%4s]", {"ab", "cd"}, "[ab  |  cd]"},
        {"%.4s", {zhongWen}, "\xE4\xB8\xAD"},
        {"%.2s", {zhongWen}, ""},
        {"%d", {1, 2, 3}, "1"},
        {"100%%", {}, "100%"},
        {"no conversions", {}, "no conversions"},
    };
    for (const auto& c : cases) {
        LogCapture log;
        auto got = lstring::format(c.format, c.values);
        ASSERT_TRUE(got) << c.format;
        EXPECT_EQ(*got, c.want) << c.format;
        EXPECT_TRUE(log.lines().empty()) << c.format;
    }
    // The size adds up as one sign, 309 digits before the point, the point itself and 99 decimals,
    // which makes 410. The width of 99 adds nothing, as the number is already longer.
    auto wide = lstring::format("%99.99f", {-1e308});
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->size(), 410u) << "the longest piece a conversion can give";
}

TEST(StringFormat, AMismatchIsLoggedAndGivesNothing)
{
    // Conversions are counted from 1 in the messages. 1e300 is a number but fits no integer, and
    // 300 does not fit the single byte of %c. For %ls the message stops at the l, the first letter
    // that is not a known conversion.
    const std::vector<Mismatch> cases = {
        {"%d", {"abc"}, "conversion 1 (%d) cannot take \"abc\""},
        {"%d/%d", {3}, "no value for conversion 2"},
        {"%d", {}, "no value for conversion 1"},
        {"%f", {true}, "cannot take \"true\""},
        {"%d", {1e300}, "cannot take"},
        {"%d", {"nan"}, "cannot take \"nan\""},
        {"%c", {300}, "cannot take \"300\""},
        {"%q", {"x"}, "the unknown conversion \"%q\""},
        {"%n", {1}, "the unknown conversion \"%n\""},
        {"%ls", {"x"}, "the unknown conversion \"%l\""},
        {"%123d", {1}, "a width longer than two digits"},
        {"%.100f", {1}, "a precision longer than two digits"},
        {"%------d", {1}, "more than five flags"},
        {"50%", {}, "a conversion cut off at the end"},
        {"%5", {1}, "a conversion cut off at the end"},
    };
    for (const auto& c : cases) {
        LogCapture log;
        EXPECT_FALSE(lstring::format(c.format, c.values)) << c.format;
        // Asserted rather than expected, because the next lines index the first log line.
        ASSERT_EQ(log.lines().size(), 1u) << c.format;
        EXPECT_NE(log.lines()[0].text.find("[error]"), std::string::npos) << c.format;
        EXPECT_TRUE(log.contains(c.reason)) << c.format << " logged " << log.lines()[0].text;
        EXPECT_TRUE(log.contains("in the format \"" + c.format + "\"")) << c.format;
    }
}

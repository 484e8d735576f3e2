#include "norva/util/gFunc.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

using namespace norva;

namespace {
std::size_t count(const std::string& text, const std::string& what)
{
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}
double difference(const Value& a, const Value& b)
{
    return a.asNumber() - b.asNumber();
}
} // namespace

TEST(DeprecatedSorts, SortLikeTheSortLibraryAndWarnOnEveryCall)
{
    testing_support::StdoutCapture out;
    auto list = Table::list({3, 1, 2});
    gFunc::mfSc_quick_sort(list, 1, 3, difference);
    auto keys = gFunc::mfSc_quick_sort2(Table::record({{"x", 3}, {"y", 1}, {"z", 2}}), difference);
    std::string text = out.finish();

    EXPECT_EQ(list->listPart(), (std::vector<Value>{1, 2, 3}));
    EXPECT_EQ(keys->listPart(), (std::vector<Value>{"y", "z", "x"}));
    // [3,1,2]: pivot 3 → ranges 1..2 and 4..3; [2,1]: pivot 2 → ranges 1..0 and 2..2. Five calls.
    EXPECT_EQ(count(text, "[WARN] gFune is deprecated, please use algorithm.quickSort\n"), 5u);
    EXPECT_EQ(count(text, "[WARN] gFune is deprecated, please use algorithm.quickSort2\n"), 1u);
    EXPECT_EQ(count(text, "deprecated module"), 6u);
}

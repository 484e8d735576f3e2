#include "norva/util/PagedDataContainer.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <vector>

using namespace norva;

namespace {

TablePtr rows(int from, int to)
{
    TablePtr t = Table::make();
    for (int i = from; i <= to; ++i)
        t->push(Value(Table::record({{"id", i}})));
    return t;
}

} // namespace

TEST(PagedDataContainer, APartlyLoadedPageIsFilledWithPlaceholdersAndAskedForOnce)
{
    PagedDataContainer c(5);
    c.setPageCount(3);
    std::vector<double> requests;
    auto source = Table::record({{"name", "list"}});
    c.setRequestFunction(Value(makeFunction([&](Args args) {
                             EXPECT_EQ(args[0].asTable(), source);
                             requests.push_back(args[1].asNumber());
                             return Value();
                         })),
                         Value(source));
    c.addDatas(rows(1, 7));
    TablePtr shown = c.getDatas();
    ASSERT_EQ(shown->length(), 10u);
    EXPECT_EQ(shown->at(7).get("id"), Value(7));
    EXPECT_EQ(shown->at(8).get(PagedDataContainer::KEY_UNLOAD), Value(true));
    EXPECT_EQ(shown->at(8).get(PagedDataContainer::KEY_INDEX), Value(8));
    EXPECT_EQ(shown->at(10).get(PagedDataContainer::KEY_INDEX), Value(10));
    EXPECT_EQ(c.caclCurrPage(), 2);

    c.onUnloadDataActived(8);
    c.onUnloadDataActived(8);
    c.onUnloadDataActived(10);
    EXPECT_EQ(requests, (std::vector<double>{2}));
    c.onUnloadDataActived(3);
    EXPECT_EQ(requests.size(), 1u) << "a loaded page is not asked for";

    // Rows arriving make the page loaded and forget its request.
    c.addDatas(rows(8, 10));
    EXPECT_TRUE(c.requestPages().empty());
    EXPECT_EQ(c.getDatas()->length(), 15u);
    c.onUnloadDataActived(11);
    EXPECT_EQ(requests, (std::vector<double>{2, 3}));
}

TEST(PagedDataContainer, WithEveryPageLoadedTheRowsThemselvesAreShown)
{
    PagedDataContainer c(5);
    c.setPageCount(3);
    c.addDatas(rows(1, 12));
    EXPECT_EQ(c.getDatas(), c.datas()) << "the last page is short but present";

    // Without a source the request function is called with the page alone.
    std::vector<double> requests;
    PagedDataContainer d;
    d.setPageCount(2);
    d.setRequestFunction(Value(makeFunction([&](Args args) {
        requests.push_back(args[0].asNumber());
        return Value();
    })));
    EXPECT_EQ(d.getDatas()->length(), 5u);
    d.onUnloadDataActived(1);
    EXPECT_EQ(requests, (std::vector<double>{1}));
    d.setRequestFunction(Value("not a function"));
    d.clear();
    d.onUnloadDataActived(1);
    EXPECT_EQ(requests.size(), 1u);
}

TEST(PagedDataContainer, APageSizeOfZeroOrLessIsRefused)
{
    testing_support::LogCapture logs;
    PagedDataContainer c(0);
    EXPECT_EQ(c.pageSize(), PagedDataContainer::DEFAULT_PAGE_SIZE);
    EXPECT_TRUE(logs.contains("page size must be above 0: 0"));
    EXPECT_EQ(c.getDatas()->length(), 5u) << "one page, none loaded: a page of placeholders";
}

/*
 * Sorts a stretch of a table's list part in place, with one-based inclusive bounds, and hands the
 * map sort on to algorithm::quickSort2. The partition works on the table's own vector, so the
 * caller sees the result without a return value.
 */
#include "norva/util/gFunc.h"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <utility>
#include <vector>

namespace norva::gFunc {

namespace {

void warn(std::string_view text)
{
    static constexpr std::string_view banner = "  *******************************\n"
                                               "  *   ___                       *\n"
                                               "  *  |   |  deprecated module   *\n"
                                               "  *  |___|  norva/util/gFunc    *\n"
                                               "  *******************************\n";
    std::fwrite(banner.data(), 1, banner.size(), stdout);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

constexpr std::string_view WARN_SORT = "[WARN] gFune is deprecated, please use algorithm.quickSort";
constexpr std::string_view WARN_SORT2 = "[WARN] gFune is deprecated, please use algorithm.quickSort2";

} // namespace

void mfSc_quick_sort(const TablePtr& list, long long first, long long last, const algorithm::Comparator& cmp)
{
    // The ranges the recursion would visit, worked through a list of its own so that a long
    // sorted run cannot deepen the stack; each range is one call and warns once.
    std::vector<std::pair<long long, long long>> calls{{first, last}};
    std::vector<Value>* items = list ? &list->listPart() : nullptr;
    while (!calls.empty()) {
        auto [h, t] = calls.back();
        calls.pop_back();
        warn(WARN_SORT);
        // Without a list or a comparator the warning is still printed, but no further range is
        // pushed and the loop ends.
        if (!items || !cmp)
            continue;
        const long long n = static_cast<long long>(items->size());
        h = std::max(h, 1LL);
        t = std::min(t, n);
        if (h >= t)
            continue;
        std::vector<Value>& a = *items;
        // Copying the pivot frees its slot for the moves below. With an ascending comparator {3,
        // 1, 2} becomes {2, 1, 3}: the pivot 3 settles at i = 3, leaving {1, 2} to sort and {4, 3}
        // as an empty range.
        Value pivot = a[h - 1];
        long long i = h, j = t;
        while (i < j) {
            while (i < j && cmp(a[j - 1], pivot) >= 0)
                --j;
            a[i - 1] = a[j - 1];
            while (i < j && cmp(a[i - 1], pivot) < 0)
                ++i;
            a[j - 1] = a[i - 1];
        }
        a[i - 1] = std::move(pivot);
        calls.push_back({i + 1, t});
        // Pushed last, so popped first: the lower part is finished before the upper one, as in
        // recursion.
        calls.push_back({h, i - 1});
    }
    // Trailing nils are cut from the whole list, even when nothing was sorted or they lie beyond
    // last.
    if (items)
        while (!items->empty() && items->back().isNil())
            items->pop_back();
}

TablePtr mfSc_quick_sort2(const TablePtr& map, const algorithm::Comparator& cmp)
{
    warn(WARN_SORT2);
    return algorithm::quickSort2(map, cmp);
}

} // namespace norva::gFunc


/*
 * Every helper here measures its list with the same scan, so values behind the first hole are
 * neither found nor copied, and a null list counts as empty. Searching returns a position from 1,
 * with 0 for absence, and insertion and removal build on that search.
 */
#include "norva/lang/array.h"

namespace norva::larray {

namespace {

// The elements before the first hole.
std::size_t extent(const TablePtr& list)
{
    if (!list)
        return 0;
    const auto& items = list->listPart();
    std::size_t n = 0;
    while (n < items.size() && !items[n].isNil())
        ++n;
    return n;
}

} // namespace

long long indexOf(const TablePtr& list, const Value& value)
{
    const std::size_t n = extent(list);
    for (std::size_t i = 0; i < n; ++i)
        if (list->listPart()[i] == value)
            return static_cast<long long>(i + 1);
    return 0;
}

TablePtr concat(std::initializer_list<TablePtr> lists)
{
    TablePtr out = Table::make();
    for (const TablePtr& list : lists) {
        const std::size_t n = extent(list);
        for (std::size_t i = 0; i < n; ++i)
            out->push(list->listPart()[i]);
    }
    return out;
}

TablePtr reverse(const TablePtr& list)
{
    TablePtr out = Table::make();
    // Here i is a count and not an index, so the unsigned loop stops at 0 without wrapping.
    for (std::size_t i = extent(list); i > 0; --i)
        out->push(list->listPart()[i - 1]);
    return out;
}

bool insertElement(const TablePtr& list, const Value& value)
{
    if (!list || value.isNil() || indexOf(list, value) != 0)
        return false;
    list->insert(extent(list) + 1, value);
    return true;
}

long long removeElement(const TablePtr& list, const Value& value)
{
    const long long at = indexOf(list, value);
    // The position already counts from 1, as removeAt is given it.
    if (at != 0)
        list->removeAt(static_cast<std::size_t>(at));
    return at;
}

} // namespace norva::larray

#pragma once

// The deprecated global sorts, kept for old callers: they sort exactly like algorithm::quickSort
// and quickSort2, and every call, each recursive step of mfSc_quick_sort included, first prints
// a banner and a warning pointing at the replacement.

#include "norva/core/Table.h"
#include "norva/lang/algorithm.h"

namespace norva::gFunc {

void mfSc_quick_sort(const TablePtr& list, long long first, long long last, const algorithm::Comparator& cmp);
TablePtr mfSc_quick_sort2(const TablePtr& map, const algorithm::Comparator& cmp);

} // namespace norva::gFunc

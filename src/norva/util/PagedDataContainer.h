#pragma once

#include "norva/core/Table.h"
#include "norva/core/Value.h"

#include <set>

namespace norva {

// A list that loads its rows page by page from a source. Until every page is loaded it shows
// the loaded rows followed by placeholder rows up to the end of the next page; a placeholder
// that comes into view asks for its page, once, until rows arrive.
//
// A page counts as loaded for placeholders and requests only when it is full (floor of rows ÷
// page size): a partly loaded page is filled up with placeholders and can still be asked for.
// Every page counts as loaded once the rows reach into the last page (caclCurrPage, the ceil).
class PagedDataContainer {
public:
    static constexpr const char* KEY_UNLOAD = "__unload";
    static constexpr const char* KEY_INDEX = "__index";
    static constexpr long long DEFAULT_PAGE_SIZE = 5;

    // A page size of 0 or less is refused with an error and the default kept.
    explicit PagedDataContainer(long long pageSize = DEFAULT_PAGE_SIZE);

    void setPageCount(long long count) { m_pageCount = count; }
    // Anything but a function clears the request function. It is called with (source, page),
    // or with (page) when there is no source.
    void setRequestFunction(const Value& fn, const Value& source = Value());
    // Appends the rows of a list in their order (absent ones skipped), then onDataChanged.
    void addDatas(const TablePtr& rows);
    // The loaded rows themselves once every page is loaded; otherwise a copy followed by the
    // placeholders {__unload = true, __index = position}.
    TablePtr getDatas() const;
    // A placeholder at that position came into view.
    void onUnloadDataActived(long long position);
    // Asks for a page once; nothing without a request function.
    void requestData(long long page);
    // Recounts the loaded pages and forgets the requests they satisfied.
    void onDataChanged();
    // Pages the loaded rows reach into: ceil(rows ÷ page size).
    long long caclCurrPage() const;
    void clear();

    long long pageSize() const { return m_pageSize; }
    long long pageCount() const { return m_pageCount; }
    // Full pages loaded.
    long long currPage() const { return m_currPage; }
    const std::set<long long>& requestPages() const { return m_requestPages; }
    const TablePtr& datas() const { return m_datas; }

private:
    TablePtr m_datas = Table::make();
    long long m_pageSize = DEFAULT_PAGE_SIZE;
    long long m_pageCount = 1;
    long long m_currPage = 0;
    std::set<long long> m_requestPages;
    Value m_fRequest;
    Value m_requestSource;
};

} // namespace norva

/*
 * Rows gather in one table whose length gives two page counts: the floor decides which pages may
 * be requested and where placeholders end, and the ceil decides when no placeholders are needed at
 * all.
 */
#include "norva/util/PagedDataContainer.h"

#include "norva/util/Logger.h"

namespace norva {

PagedDataContainer::PagedDataContainer(long long pageSize)
{
    if (pageSize <= 0) {
        Logger::error("PagedDataContainer", "new()", "page size must be above 0:", pageSize);
        return;
    }
    m_pageSize = pageSize;
}

void PagedDataContainer::setRequestFunction(const Value& fn, const Value& source)
{
    m_fRequest = fn.isFunction() ? fn : Value();
    m_requestSource = source;
}

void PagedDataContainer::addDatas(const TablePtr& rows)
{
    if (rows)
        for (const Value& row : rows->listPart())
            if (!row.isNil())
                m_datas->push(row);
    onDataChanged();
}

TablePtr PagedDataContainer::getDatas() const
{
    if (m_pageCount <= caclCurrPage())
        return m_datas;
    // Works on a copy, since placeholders pushed into m_datas would count as loaded rows. With a
    // page size of 5, 7 rows and 3 pages, m_currPage is 1 and last is 10, so placeholders 8, 9 and
    // 10 follow.
    TablePtr out = m_datas->copy();
    const long long loaded = static_cast<long long>(m_datas->length());
    const long long last = m_pageSize * (m_currPage + 1);
    for (long long position = loaded + 1; position <= last; ++position)
        out->push(Value(Table::record({{KEY_UNLOAD, Value(true)}, {KEY_INDEX, Value(position)}})));
    return out;
}

void PagedDataContainer::onUnloadDataActived(long long position)
{
    // Rounds up to a page number from 1: with a page size of 5, positions 6 to 10 give page 2.
    const long long page = position / m_pageSize + (position % m_pageSize > 0 ? 1 : 0);
    if (page > m_currPage)
        requestData(page);
}

void PagedDataContainer::requestData(long long page)
{
    if (m_requestPages.count(page) || m_fRequest.isNil())
        return;
    // Marked before the call, so that a request function adding its rows at once lets
    // onDataChanged erase the mark.
    m_requestPages.insert(page);
    // Held for the call: the request may replace the function.
    const Value fn = m_fRequest;
    if (m_requestSource.isNil())
        fn(page);
    else
        fn(m_requestSource, page);
}

void PagedDataContainer::onDataChanged()
{
    m_currPage = static_cast<long long>(m_datas->length()) / m_pageSize;
    // The set is ordered, so this drops the pages up to m_currPage and keeps the later ones.
    m_requestPages.erase(m_requestPages.begin(), m_requestPages.upper_bound(m_currPage));
}

long long PagedDataContainer::caclCurrPage() const
{
    const long long rows = static_cast<long long>(m_datas->length());
    return rows / m_pageSize + (rows % m_pageSize > 0 ? 1 : 0);
}

void PagedDataContainer::clear()
{
    m_datas = Table::make();
    m_currPage = 0;
    m_requestPages.clear();
}

} // namespace norva

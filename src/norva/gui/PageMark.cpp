/*
 * Draws a row of page sprites and swaps skins to show the current page. setMaxPage rebuilds the
 * sprites through recreateMark, and setPage reskins the existing ones. Either may be called first,
 * because the page and the maximum are stored separately and may be unset.
 */
#include "norva/gui/PageMark.h"

#include "norva/gui/StyleUtil.h"
#include "norva/util/Logger.h"

#include <cmath>

namespace norva {

namespace {
// Beyond this a page count is refused: each page is a sprite.
constexpr double MAX_MARKS = 1000;
} // namespace

const PropertyTable& PageMark::properties()
{
    static const PropertyTable table = [] {
        PropertyTable t(&Component::properties());
        // A missing or non-numeric argument leaves the widget unchanged.
        t.on<PageMark>("setMaxPage", [](PageMark& p, const SetterArgs& a) {
             if (auto n = a.optNumber(0))
                 p.setMaxPage(*n);
         }).on<PageMark>("setPage", [](PageMark& p, const SetterArgs& a) {
            if (auto n = a.optNumber(0))
                p.setPage(*n);
        });
        return t;
    }();
    return table;
}

void PageMark::initInternal()
{
    Component::initInternal();
    setThemeName("PageMark");
    m_marks.clear();
    m_maxPage.reset();
    m_page.reset();
}

void PageMark::createChildren()
{
    Component::createChildren();
    const std::string_view N = STATE_NORMAL;
    if (auto size = style::size(*this, "markSize", N)) {
        m_markWidth = size->first;
        m_markHeight = size->second;
    }
    m_markGap = style::number(*this, "markGap", N).value_or(0);
    m_activeSkin = style::text(*this, "activeSkin", N);
    m_disableSkin = style::text(*this, "disableSkin", N);
}

void PageMark::recreateMark(double n)
{
    if (!std::isfinite(n) || n < 0 || n > MAX_MARKS) {
        Logger::warn("PageMark:recreateMark, no page count:", n);
        // Too large a count is cut to 1000, while negative, infinite and NaN counts give no marks.
        // Only the count is limited: setMaxPage still stores the number it was given.
        n = std::isfinite(n) && n > MAX_MARKS ? MAX_MARKS : 0;
    }
    // Fractions are dropped, so 3.7 builds 3 marks.
    const auto count = static_cast<std::size_t>(std::floor(n));
    for (auto it = m_marks.rbegin(); it != m_marks.rend(); ++it)
        (*it)->dispose();
    m_marks.clear();
    for (std::size_t i = 0; i < count; ++i) {
        auto mark = Sprite::create();
        if (m_disableSkin)
            mark->setTexture(*m_disableSkin);
        mark->setSize(m_markWidth, m_markHeight);
        addChild(mark);
        mark->setPos(static_cast<double>(i) * (m_markWidth + m_markGap), 0);
        m_marks.push_back(mark);
    }
    const double c = static_cast<double>(count);
    // Gaps lie only between marks: 3 marks 10 wide with a gap of 4 take 38.
    setSize(c * m_markWidth + (c - 1) * m_markGap, m_markHeight);
}

void PageMark::setMaxPage(double maxPage)
{
    // Setting the same maximum again keeps the marks and the active one among them.
    if (m_maxPage && *m_maxPage == maxPage)
        return;
    recreateMark(maxPage);
    m_maxPage = maxPage;
    // Must follow the store above, since setPage touches no mark while the maximum is unset.
    if (!m_page)
        setPage(1);
}

void PageMark::setPage(double page)
{
    m_page = page;
    if (!m_maxPage)
        return;
    for (std::size_t i = 0; i < m_marks.size(); ++i) {
        // Pages count from 1 and marks from 0, so page 2 activates m_marks[1]. A page that matches
        // no mark, such as 0 or 2.5, leaves them all disabled.
        const auto& skin = static_cast<double>(i + 1) == page ? m_activeSkin : m_disableSkin;
        if (skin)
            m_marks[i]->setTexture(*skin);
    }
}

} // namespace norva

/*
 * Turns two parallel lists, ids and stars, into icon buttons and opens a window for the one
 * tapped. setSkill drops the old buttons, builds one entry per id and requests a layout;
 * updateLayout then places the buttons from the same entry list. A click comes back as an index
 * into that list.
 */
#include "games/ui/component/cCombined.h"

#include "games/globals/_GVar.h"
#include "games/manager/mgrUI.h"
#include "games/ui/component/ComponentKit.h"
#include "norva/util/Logger.h"
#include "norva/util/PropertyUtil.h"

namespace velkin {

using norva::Table;
using norva::Value;

const norva::PropertyTable& cCombined::properties()
{
    static const norva::PropertyTable table = [] {
        norva::PropertyTable t(&Panel::properties());
        t.on<cCombined>("setSkill", [](cCombined& c, const norva::SetterArgs& a) { c.setSkill(a.table(0), a.table(1)); })
            .on<cCombined>("dispose", [](cCombined& c, const norva::SetterArgs&) { c.dispose(); });
        return t;
    }();
    return table;
}

void cCombined::initInternal()
{
    Panel::initInternal();
    setThemeName("PanelEmpty");
}

void cCombined::clearButtons()
{
    for (auto& e : m_entries)
        if (e.button)
            e.button->dispose();
    m_entries.clear();
}

void cCombined::setSkill(const norva::TablePtr& ids, const norva::TablePtr& stars)
{
    clearButtons();
    const std::size_t n = ids ? ids->length() : 0;
    // The click listeners hold a weak reference: the component owns the buttons through m_entries,
    // and a strong one would close a cycle that keeps both alive.
    std::weak_ptr<cCombined> weak = std::static_pointer_cast<cCombined>(shared_from_this());
    for (std::size_t i = 1; i <= n; ++i) {
        Entry e;
        e.id = ids->at(i);
        const Value star = stars ? stars->at(i) : Value();
        e.star = star.isNumber() ? star.asNumber() : DEFAULT_STAR;
        const Value row = gfGetData(Value(DATA_KEY_TOWER_GROUP), e.id);
        std::string icon = row.isTable() ? row.asTable()->string("icon") : std::string();
        // A missing row and a row without an icon both end here. The entry is still added, with
        // the empty frame as its picture.
        if (icon.empty()) {
            norva::Logger::error("cCombined: no icon for the combination", norva::toText(e.id));
            icon = componentKit::skinFile("frm_empty.png");
        }
        e.button = norva::ButtonEx::create(Table::record({{"themeName", "ButtonEmpty"}}));
        e.button->setNormalTexture(icon);
        e.button->setSelectedTexture(icon);
        e.button->setSize(BUTTON_SIZE, BUTTON_SIZE);
        addChild(e.button);
        // Read before the push_back, so it is the slot this entry is about to take: list position
        // 1 gets index 0.
        const std::size_t index = m_entries.size();
        e.button->setEventListener(EVENT_CLICK, [weak, index](norva::Event&) {
            if (auto self = weak.lock())
                self->onClickButton(index);
        });
        m_entries.push_back(std::move(e));
    }
    invalidateLayout();
}

void cCombined::updateLayout()
{
    Panel::updateLayout();
    const double h = getStoredHeight();
    double x = 0;
    for (auto& e : m_entries) {
        // Centred vertically, with left edges at 0, 80, 160 and so on.
        e.button->setPos(x, (h - BUTTON_SIZE) / 2);
        x += BUTTON_SIZE + GAP;
    }
}

void cCombined::onClickButton(std::size_t index)
{
    if (index >= m_entries.size())
        return;
    componentKit::playClickSound();
    // A copy, so the id and star stay valid even if opening the window leads to setSkill, which
    // clears m_entries.
    const Entry e = m_entries[index];
    if (auto& ui = gMgrUI())
        ui->showCombined(e.id, Value(e.star));
    else
        norva::Logger::error("cCombined: no window manager to open the combination");
}

void cCombined::dispose()
{
    if (isDisposed())
        return;
    clearButtons();
    Panel::dispose();
}

} // namespace velkin

/*
 * Builds a row of four skill buttons on a themed panel and passes counts and UIDs on to them by
 * position. createChildren looks up each item id, then that item's icon, and fills m_buttons.
 * setSkillCount and setUID reach the buttons through that array, so values given before the
 * buttons exist are dropped, not kept for later.
 */
#include "games/ui/component/cSkillPanel.h"

#include "games/globals/GameConst.h"
#include "games/globals/_GVar.h"
#include "norva/util/Logger.h"
#include "norva/util/PropertyUtil.h"

namespace velkin {

using norva::Table;
using norva::Value;

namespace {
// Paired by index with KINDS in skillId, so both arrays must keep the same order and length.
constexpr int COMPILED_IDS[4] = {10021, 10022, 10023, 10024};
}

const norva::PropertyTable& cSkillPanel::properties()
{
    static const norva::PropertyTable table = [] {
        norva::PropertyTable t(&Component::properties());
        using P = cSkillPanel;
        t.on<P>("setSkillCount",
                [](P& p, const norva::SetterArgs& a) {
                    p.setSkillCount(a.optNumber(0), a.optNumber(1), a.optNumber(2), a.optNumber(3));
                })
            .on<P>("setUID", [](P& p, const norva::SetterArgs&) { p.setUID(); })
            .on<P>("dispose", [](P& p, const norva::SetterArgs&) { p.dispose(); });
        return t;
    }();
    return table;
}

double cSkillPanel::skillId(int index)
{
    return constInt(KINDS[index], COMPILED_IDS[index]);
}

std::string cSkillPanel::getSkillIcon(double itemId)
{
    const Value row = gfGetData(Value(DATA_KEY_ITEM), Value(itemId));
    if (!row.isTable()) {
        norva::Logger::error("cSkillPanel: no item row for the skill", itemId);
        return "";
    }
    return row.asTable()->string("icon");
}

void cSkillPanel::createChildren()
{
    Component::createChildren();
    // Four buttons, three gaps and two paddings: 344 + 24 + 12 = 380 wide, and 86 + 12 = 98 high.
    const double w = 4 * cSkillBtn::SIZE + 3 * GAP + 2 * PAD, h = cSkillBtn::SIZE + 2 * PAD;
    setSize(w, h);
    strip = norva::Panel::create(Table::record({{"themeName", "PanelTouchSkill"}}));
    addChild(strip);
    strip->setSize(w, h);
    strip->setPos(0, 0);
    for (int i = 0; i < 4; ++i) {
        const double id = skillId(i);
        auto button = cSkillBtn::create(Table::record({{"name", Value("skill" + std::to_string(i + 1))}, {"id", Value(id)}}));
        strip->addChild(button);
        // The left edges fall at 6, 100, 194 and 288; the last button ends at 374, which leaves
        // the 6 of padding.
        button->setPos(PAD + i * (cSkillBtn::SIZE + GAP), PAD);
        button->setIcon(getSkillIcon(id));
        m_buttons[static_cast<std::size_t>(i)] = button;
    }
}

void cSkillPanel::setSkillCount(std::optional<double> ele, std::optional<double> fire, std::optional<double> ice,
                                std::optional<double> trance)
{
    // Argument order is button order. An empty optional goes on to the button as it is, not as 0.
    const std::optional<double> counts[4] = {ele, fire, ice, trance};
    for (std::size_t i = 0; i < 4; ++i)
        if (m_buttons[i])
            m_buttons[i]->setCount(counts[i]);
}

void cSkillPanel::setUID()
{
    // The suffix counts from 1, so m_buttons[0] gets "UI_SKILL1".
    for (std::size_t i = 0; i < 4; ++i)
        if (m_buttons[i])
            m_buttons[i]->setUID("UI_SKILL" + std::to_string(i + 1));
}

void cSkillPanel::dispose()
{
    if (isDisposed())
        return;
    // The buttons are disposed while the strip that holds them is still there; only then are the
    // references dropped.
    for (auto& b : m_buttons)
        if (b)
            b->dispose();
    m_buttons = {};
    strip.reset();
    Component::dispose();
}

} // namespace velkin

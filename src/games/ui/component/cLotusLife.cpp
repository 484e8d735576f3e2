/*
 * Shows a life value by clipping a lit icon row that lies exactly over a dark one. Both rows come
 * from the same helper, so their icons match in place and only the clip width changes with the
 * value.
 */
#include "games/ui/component/cLotusLife.h"

#include "games/ui/component/ComponentKit.h"
#include "norva/util/PropertyUtil.h"

namespace velkin {

const norva::PropertyTable& cLotusLife::properties()
{
    static const norva::PropertyTable table = [] {
        norva::PropertyTable t(&Component::properties());
        t.on<cLotusLife>("setValue",
                         [](cLotusLife& l, const norva::SetterArgs& a) { l.setValue(a.number(0), a.number(1)); })
            .on<cLotusLife>("dispose", [](cLotusLife& l, const norva::SetterArgs&) { l.dispose(); });
        return t;
    }();
    return table;
}

namespace {

// Lays the icons edge to edge at x 0, 38, 76, 114 and 152, each 3 below the row's top.
std::shared_ptr<norva::Component> iconRow(const char* picture)
{
    auto row = norva::Component::create();
    row->setSize(cLotusLife::ROW_W, cLotusLife::ROW_H);
    for (int i = 0; i < cLotusLife::MAX_LIFE; ++i)
        row->addChild(componentKit::skinSprite(picture, cLotusLife::LIFE_W, cLotusLife::LIFE_H, i * cLotusLife::LIFE_W,
                                               (cLotusLife::ROW_H - cLotusLife::LIFE_H) / 2));
    return row;
}

} // namespace

void cLotusLife::createChildren()
{
    Component::createChildren();
    setSize(ROW_W, ROW_H);
    // Added first so that the lit row is drawn over it.
    componentBack = iconRow("ico_life_black.png");
    addChild(componentBack);
    componentLife = iconRow("ico_life_red.png");
    addChild(componentLife);
}

void cLotusLife::setValue(double current, double max)
{
    // 3 of 5 gives 190 * 3 / 5 = 114, three whole icons; 50 of 100 gives 95, two and a half. The
    // test on max also prevents a division by zero.
    m_lit = current <= 0 || max <= 0 ? 0 : ROW_W * current / max;
    if (!componentLife)
        return;
    // With nothing lit the row is hidden, and its old clip stays until the next positive value.
    componentLife->setVisible(m_lit > 0);
    if (m_lit > 0)
        componentLife->setClip(0, 0, m_lit, ROW_H);
}

void cLotusLife::dispose()
{
    componentBack.reset();
    componentLife.reset();
    Component::dispose();
}

} // namespace velkin

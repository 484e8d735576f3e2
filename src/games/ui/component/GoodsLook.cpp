/*
 * Builds the name plate that goods cells place on themselves and wraps a name in the black text
 * markup.
 */
#include "games/ui/component/GoodsLook.h"

namespace velkin::goodsLook {

using norva::Table;
using norva::Value;

// The panel is already a child of the cell on return; label is overwritten, whatever it held.
std::shared_ptr<norva::Panel> namePanel(norva::Component& cell, double x, double y,
                                        std::shared_ptr<norva::TextLabel>& label)
{
    auto panel = norva::Panel::create(Table::record({{"themeName", Value("PanelMaterialName")}}));
    panel->setSize(122, 36);
    panel->setPos(x, y);
    panel->setNeedClick(false);
    cell.addChild(panel);
    label = norva::TextLabel::create();
    label->setSize(122, 36);
    label->setAlign("center", "center");
    panel->addChild(label);
    return panel;
}

std::string blackName(const Value& text)
{
    return "<black>" + (text.isNil() ? std::string() : norva::toText(text)) + "</>";
}

} // namespace velkin::goodsLook

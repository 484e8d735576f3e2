#pragma once

// What the goods cells share beyond the base cell: the name plate and the name's markup.

#include "norva/core/Value.h"
#include "norva/display/TextLabel.h"
#include "norva/gui/Panel.h"

#include <memory>
#include <string>

namespace velkin::goodsLook {

// A "PanelMaterialName" plate of 122 × 36 at (x, y) in the cell, its centred label handed back.
std::shared_ptr<norva::Panel> namePanel(norva::Component& cell, double x, double y,
                                        std::shared_ptr<norva::TextLabel>& label);
// "<black>%s</>" of the text ("" for none).
std::string blackName(const norva::Value& text);

} // namespace velkin::goodsLook

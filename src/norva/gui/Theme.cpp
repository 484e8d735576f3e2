#include "norva/gui/Theme.h"

#include "norva/display/DisplayClass.h"

namespace norva {

namespace {

Value colour(double r, double g, double b, double a)
{
    return Value(Table::list({r, g, b, a}));
}

} // namespace

TablePtr makeDefaultTheme()
{
    auto theme = Table::make();
    theme->set("Panel",
               Table::record({
                   {"normal", Table::record({{"backgroundSkin", "skins/panel.png"},
                                             {"backgroundSkinClass", Value(DisplayClass::ninePatch())},
                                             {"backgroundColor", colour(1, 1, 1, 1)}})},
                   {"disabled", Table::record({{"backgroundColor", colour(0.5, 0.5, 0.5, 1)}})},
               }));
    return theme;
}

} // namespace norva

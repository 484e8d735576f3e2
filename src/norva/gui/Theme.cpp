/*
 * Builds the built-in look of the widgets as nested tables: theme name, then state, then style
 * key. Small helpers wrap colours, number lists and drawable classes as Values, and states()
 * assembles the entry of most widgets from braces. The progress bar entries instead start from a
 * common record that is then varied by key. The shapes must match what the readers in norva::style
 * accept, for instance a list of at least three numbers for a colour, or the style is logged and
 * ignored.
 */
#include "norva/gui/Theme.h"

#include "norva/display/DisplayClass.h"

namespace norva {

namespace {

Value colour(double r, double g, double b, double a)
{
    return Value(Table::list({r, g, b, a}));
}

Value white()
{
    return colour(1, 1, 1, 1);
}

// The alpha stays 1, so grey(0.5) is {0.5, 0.5, 0.5, 1}: darker than white but not see-through.
Value grey(double v)
{
    return colour(v, v, v, 1);
}

Value numbers(std::initializer_list<Value> n)
{
    return Value(Table::list(n));
}

// Stores the drawable class itself as the value, the kind of value style::drawableClass reads.
Value ninePatch()
{
    return Value(DisplayClass::ninePatch());
}

Value sprite()
{
    return Value(DisplayClass::sprite());
}

using Styles = std::initializer_list<std::pair<std::string_view, Value>>;

// Makes one record per state and files it under the state's name. An empty list such as {"over",
// {}} still makes an entry, with no styles in it. Styles is an initializer_list and does not own
// its elements, so the records have to be built during this call; keeping a Styles for later would
// leave it dangling.
Value states(std::initializer_list<std::pair<std::string_view, Styles>> byState)
{
    auto entry = Table::make();
    for (const auto& [state, styles] : byState)
        entry->set(state, Value(Table::record(styles)));
    return Value(entry);
}

// The styles the three progress bar entries share.
TablePtr progressBarNormal()
{
    // Each call makes a new table, and the callers depend on that: they add and replace keys
    // afterwards, and a shared table would carry the changes of one bar over to the others.
    return Table::record({
        {"backgroundSkin", "skins/progressbar_background.png"},
        {"backgroundSkinClass", ninePatch()},
        {"backgroundColor", white()},
        {"barSkin", "skins/progressbar_bar.png"},
        {"barSkinClass", ninePatch()},
        {"barColor", white()},
        {"barPadding", numbers({1, 2, 1, 2})},
        {"cursorSkin", "skins/button-active.png"},
        {"cursorSkinClass", sprite()},
        {"cursorColor", white()},
        {"cursorScl", numbers({1, 1, 1})},
        {"textEnabled", true},
        {"textFormat", "<number12>%d/%d</>"},
    });
}

} // namespace

TablePtr makeDefaultTheme()
{
    auto theme = Table::make();
    // The states after "normal" name just the keys that differ from it. Paddings are in the order
    // style::four describes, so the text has 10 on the left, 5 above, 10 on the right and 8 below.
    theme->set("Button", states({
                             {"normal",
                              {{"skin", "skins/button-normal.png"},
                               {"skinClass", ninePatch()},
                               {"skinColor", white()},
                               {"font", "SYSTEM"},
                               {"textSize", 24},
                               {"textColor", colour(0, 0, 0, 1)},
                               {"textPadding", numbers({10, 5, 10, 8})}}},
                             {"selected", {{"skin", "skins/button-selected.png"}}},
                             {"over", {{"skin", "skins/button-over.png"}}},
                             {"disabled", {{"skin", "skins/button-disabled.png"}, {"textColor", grey(0.5)}}},
                         }));
    // The base skin is already grey(0.5) in the normal state, so the disabled state goes down to
    // 0.3 to look different. "selected" and "over" are present but change nothing.
    theme->set("RadioButton", states({
                                  {"normal",
                                   {{"skin", "skins/button-normal.png"},
                                    {"skinClass", ninePatch()},
                                    {"skinColor", grey(0.5)},
                                    {"activeInBase", false},
                                    {"activeSkin", "skins/button-active.png"},
                                    {"activeSkinClass", ninePatch()},
                                    {"activeSkinColor", white()},
                                    {"activeTextColor", colour(1, 0, 0, 1)},
                                    {"textColor", colour(0, 0, 0, 1)},
                                    {"textPadding", numbers({10, 4, 10, 4})}}},
                                  {"selected", {}},
                                  {"over", {}},
                                  {"disabled", {{"skinColor", grey(0.3)}, {"textColor", grey(0.3)}}},
                              }));
    // The skins come without class keys here, unlike those of the button or the panel.
    theme->set("Joystick", states({
                               {"normal",
                                {{"baseSkin", "skins/joystick_base.png"},
                                 {"knobSkin", "skins/joystick_knob.png"},
                                 {"baseColor", white()},
                                 {"knobColor", white()}}},
                               {"disabled", {{"baseColor", grey(0.5)}, {"knobColor", grey(0.5)}}},
                           }));
    // Disabling changes the tint alone; the skin and its class are named under "normal" only.
    theme->set("Panel", states({
                            {"normal",
                             {{"backgroundSkin", "skins/panel.png"},
                              {"backgroundSkinClass", ninePatch()},
                              {"backgroundColor", white()}}},
                            {"disabled", {{"backgroundColor", grey(0.5)}}},
                        }));
    theme->set("PanelEmpty", states({
                                 {"normal",
                                  {{"backgroundSkin", "skins/empty.png"},
                                   {"backgroundSkinClass", sprite()},
                                   {"backgroundColor", white()}}},
                             }));

    // The entry stays reachable through the theme, which is how "cursorSize" is added to it
    // further down. The mask and clip bars have tables of their own and do not get that key.
    theme->set("ProgressBar", Table::record({{"normal", Value(progressBarNormal())}}));
    auto mask = progressBarNormal();
    mask->set("cursorSkin", "skins/progressbar_cursor.png");
    mask->set("maskSkin", "skins/progressbar_mask.png");
    mask->set("maskSkinClass", ninePatch());
    // White at an alpha of 0.8, so the mask is slightly see-through.
    mask->set("maskColor", colour(1, 1, 1, 0.8));
    theme->set("ProgressBarMask", Table::record({{"normal", Value(mask)}}));
    // Differs from the plain bar in its clip flag, in a sprite instead of a nine-patch for the
    // bar, and in its cursor. The -1 in "cursorScl" mirrors the cursor picture left to right.
    auto clip = progressBarNormal();
    clip->set("barClipMode", true);
    clip->set("barSkinClass", sprite());
    clip->set("cursorSkin", "skins/progressbar_cursor.png");
    clip->set("cursorScl", numbers({-1, 1, 1}));
    theme->set("ProgressBarClip", Table::record({{"normal", Value(clip)}}));
    // Only the plain bar sizes its cursor.
    theme->table("ProgressBar")->table("normal")->set("cursorSize", numbers({50, 50}));

    // In the disabled state the background darkens from white to 0.5 while the text lightens from
    // black to 0.2, so the contrast between them shrinks.
    theme->set("MessageBox", states({
                                 {"normal",
                                  {{"backgroundSkin", "skins/panel.png"},
                                   {"backgroundSkinClass", ninePatch()},
                                   {"font", "SYSTEM"},
                                   {"textSize", 20},
                                   {"textPadding", numbers({20, 20, 15, 15})},
                                   {"textColor", colour(0, 0, 0, 1)},
                                   {"backgroundColor", white()}}},
                                 {"disabled", {{"backgroundColor", grey(0.5)}, {"textColor", grey(0.2)}}},
                             }));
    // Slider::createChildren() makes its parts as fixed types, so no class keys are needed, but it
    // warns when "bg", "progress" or "thumb" is missing. With no colour format keys here,
    // style::texture returns the paths with an empty format. The one "color" tints all three
    // parts, so the disabled state needs nothing else.
    theme->set("Slider", states({
                             {"normal",
                              {{"bg", "skins/slider_background.png"},
                               {"progress", "skins/slider_progress.png"},
                               {"thumb", "skins/slider_thumb.png"},
                               {"color", white()}}},
                             {"disabled", {{"color", grey(0.5)}}},
                         }));
    // The title and the text have separate fonts, sizes, paddings and colours. When disabled, the
    // yellow title keeps its hue at a fifth of its strength, from {1, 1, 0} to {0.2, 0.2, 0}, in
    // line with the text's drop from white to grey(0.2).
    theme->set("DialogBox", states({
                                {"normal",
                                 {{"backgroundSkin", "skins/dialog.png"},
                                  {"backgroundSkinClass", ninePatch()},
                                  {"font", "SYSTEM"},
                                  {"titleFont", "SYSTEM"},
                                  {"textSize", 14},
                                  {"titleSize", 20},
                                  {"iconConfirm", "skins/okay.png"},
                                  {"iconError", "skins/error.png"},
                                  {"iconInfo", "skins/info.png"},
                                  {"iconWarning", "skins/warning.png"},
                                  {"iconScaleFactor", 0.5},
                                  {"textPadding", numbers({5, 5, 5, 5})},
                                  {"textColor", white()},
                                  {"titlePadding", numbers({0, 0, 0, 0})},
                                  {"titleColor", colour(1, 1, 0, 1)},
                                  {"iconPadding", numbers({5, 5, 0, 5})},
                                  {"buttonsPadding", numbers({5, 0, 5, 5})},
                                  {"backgroundColor", white()}}},
                                {"disabled",
                                 {{"backgroundColor", grey(0.5)},
                                  {"textColor", grey(0.2)},
                                  {"titleColor", colour(0.2, 0.2, 0, 1)}}},
                            }));
    // The theme table is new on each call, so keys set on one result do not show up in another.
    return theme;
}

} // namespace norva

/*
 * Builds theme and text style fixtures and registers them with the global managers. guideTheme
 * only assembles the table through panelEntry; addGuideTheme hands a fresh one to the theme
 * manager, and registerStoryTextStyle puts its style in the style registry.
 */
#include "support/GuideFixtures.h"

#include "norva/display/DisplayClass.h"
#include "norva/manager/ThemeManager.h"
#include "platform/Font.h"
#include "platform/TextStyle.h"

namespace testing_support {

using norva::DisplayClass;
using norva::Table;
using norva::TablePtr;
using norva::Value;

namespace {

TablePtr panelEntry(const char* skin, const std::shared_ptr<DisplayClass>& cls, std::initializer_list<Value> colour)
{
    // Skin, skin class and colour sit together under the "normal" key of each entry.
    return Table::record({{"normal", Table::record({{"backgroundSkin", Value(skin)},
                                                    {"backgroundSkinClass", Value(cls)},
                                                    {"backgroundColor", Value(Table::list(colour))}})}});
}

} // namespace

TablePtr guideTheme()
{
    // Colours are lists of red, green, blue and alpha from 0 to 1, so {0, 0, 0, 0.6} is black at
    // 60 percent.
    return Table::record({
        {"PanelBlack", Value(panelEntry("skins/panel.png", DisplayClass::ninePatch(), {0, 0, 0, 0.6}))},
        {"PanelCircle", Value(panelEntry("skins/empty.png", DisplayClass::sprite(), {1, 1, 1, 1}))},
        {"PanelStoryName2", Value(panelEntry("skins/button-normal.png", DisplayClass::ninePatch(), {1, 1, 1, 1}))},
        {"PanelStoryText2", Value(panelEntry("skins/dialog.png", DisplayClass::ninePatch(), {1, 1, 1, 1}))},
    });
}

void addGuideTheme()
{
    norva::ThemeManager::get().addUserTheme(Value(guideTheme()));
}

void registerStoryTextStyle()
{
    auto story = plat::TextStyle::create();
    story->setFont(plat::Font::systemFont());
    story->setSize(22);
    // Components are fractions of 255: 30, 20 and 10 become about 0.118, 0.078 and 0.039.
    story->setColor(30.0 / 255, 20.0 / 255, 10.0 / 255, 1);
    plat::StyleRegistry::get().set("story", story);
}

} // namespace testing_support

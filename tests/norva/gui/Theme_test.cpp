/*
 * Checks what themes hand to widgets: the built-in table, a user entry laid over it, a skin full
 * of wrong values and a theme read from a file. A theme is a table of component names, whose
 * entries hold states such as "normal", which in turn hold the style keys. Widgets take their skin
 * from the theme in force when they are built, so the tests change the ThemeManager first and
 * create the widget afterwards. The manager is shared, so a change shows in whatever the test
 * builds from then on.
 */
#include "norva/display/DisplayClass.h"
#include "norva/display/NinePatch.h"
#include "norva/display/Sprite.h"
#include "norva/gui/Button.h"
#include "norva/gui/Joystick.h"
#include "norva/gui/PageMark.h"
#include "norva/gui/Panel.h"
#include "norva/gui/ProgressBar.h"
#include "norva/gui/Slider.h"
#include "norva/gui/Theme.h"
#include "norva/gui/ext/ButtonEx.h"
#include "norva/gui/ext/RadioButton.h"
#include "norva/manager/ThemeManager.h"
#include "norva/util/DataLiteral.h"
#include "norvaExt/component/CheckBox.h"
#include "norvaExt/component/EditBox.h"
#include "platform/Image.h"
#include "support/WidgetFixtures.h"

#include <functional>
#include <gtest/gtest.h>

using namespace norva;

namespace {

using WidgetMaker = std::function<ComponentPtr(const Params&)>;

// Wraps W::create in one function type, so that a single table of cases can hold widgets of
// different classes; the result is converted to ComponentPtr.
template <class W> WidgetMaker maker()
{
    return [](const Params& p) { return W::create(p); };
}

class ThemeTest : public testing_support::WidgetFixture {};

} // namespace

TEST_F(ThemeTest, TheDefaultThemeNamesTheDrawableClassOfEverySkin)
{
    const auto theme = ThemeManager::get().getTheme();
    for (const char* name : {"Button", "RadioButton", "Joystick", "Panel", "PanelEmpty", "ProgressBar",
                             "ProgressBarMask", "ProgressBarClip", "MessageBox", "Slider", "DialogBox"})
        EXPECT_TRUE(theme->table(name)) << name;
    struct Case {
        const char* entry;
        const char* key;
        const std::shared_ptr<DisplayClass>& cls;
    };
    const Case cases[] = {
        {"Button", "skinClass", DisplayClass::ninePatch()},
        {"RadioButton", "activeSkinClass", DisplayClass::ninePatch()},
        {"PanelEmpty", "backgroundSkinClass", DisplayClass::sprite()},
        {"ProgressBar", "barSkinClass", DisplayClass::ninePatch()},
        {"ProgressBar", "cursorSkinClass", DisplayClass::sprite()},
        {"ProgressBarMask", "maskSkinClass", DisplayClass::ninePatch()},
        {"ProgressBarClip", "barSkinClass", DisplayClass::sprite()},
        {"DialogBox", "backgroundSkinClass", DisplayClass::ninePatch()},
    };
    // Shared pointers compare by address, so fromValue must answer the shared instance of the
    // class and not an equal copy.
    for (const Case& c : cases)
        EXPECT_EQ(DisplayClass::fromValue(theme->table(c.entry)->table("normal")->get(c.key)), c.cls)
            << c.entry << "." << c.key;
    auto pb = theme->table("ProgressBar")->table("normal");
    EXPECT_EQ(pb->table("cursorSize")->at(1), Value(50));
    EXPECT_EQ(pb->string("textFormat"), "<number12>%d/%d</>");
    EXPECT_FALSE(theme->table("ProgressBarMask")->table("normal")->has("cursorSize"));
    EXPECT_EQ(theme->table("ProgressBarClip")->table("normal")->table("cursorScl")->at(1), Value(-1));
    EXPECT_EQ(theme->table("Button")->table("over")->string("skin"), "skins/button-over.png");
    // The state must be present and empty: table() has to answer a table here, not null.
    EXPECT_TRUE(theme->table("RadioButton")->table("selected")->empty());
    EXPECT_NE(makeDefaultTheme(), makeDefaultTheme()) << "a new table each time";
}

TEST_F(ThemeTest, EveryPictureTheDefaultThemeNamesIsGeneratedIntoTheRunTimeRoot)
{
    const auto skins = testing_support::generatedSkins();
    std::size_t named = 0;
    // The walk goes from entry to state to style key, so the two upper levels must hold nothing
    // but tables for asTable() to be followed.
    ThemeManager::get().getTheme()->forEach([&](const Value& entry, const Value& states) {
        states.asTable()->forEach([&](const Value& stateName, const Value& styles) {
            styles.asTable()->forEach([&](const Value& key, const Value& v) {
                // rfind with a start of 0 can match only at the beginning, so strings with the
                // "skins/" prefix go on, and colours, sizes and class names are passed over.
                if (!v.isString() || v.asString().rfind("skins/", 0) != 0)
                    return;
                ++named;
                auto it = skins.find(v.asString());
                // A failed ASSERT returns from this innermost lambda alone, so the walk goes on
                // and can report further missing pictures. It also keeps `it` from being followed
                // when it is end().
                ASSERT_NE(it, skins.end()) << toText(entry) << "." << toText(stateName) << "." << toText(key);
                auto img = plat::decodeImage(it->second, v.asString());
                ASSERT_TRUE(img) << v.asString();
                EXPECT_FALSE(img->empty());
            });
        });
    });
    // `named` counts uses, repeats included. Without a lower bound the test would also pass if the
    // walk found no picture at all.
    EXPECT_GE(named, 20u);
    // The sprites the default theme names are drawn to be shown whole.
    for (const char* path : {"skins/joystick_base.png", "skins/joystick_knob.png", "skins/slider_thumb.png",
                             "skins/progressbar_cursor.png"})
        EXPECT_TRUE(skins.count(path)) << path;
}

TEST_F(ThemeTest, ASkinEntryReplacesTheDefaultEntryAsAWhole)
{
    // The new entry has no "over" state and no "textSize". If entries were merged key by key, both
    // could still come through from the default theme.
    ThemeManager::get().addUserTheme(Value(Table::record(
        {{"Button",
          Table::record({{"normal", Table::record({{"skin", "skins/panel.png"}, {"skinClass", "Sprite"}})},
                         {"selected", Table::record({{"textColor", Table::list({1, 1, 0, 1})}})}})}})));
    auto theme = ThemeManager::get().getComponentTheme("Button");
    EXPECT_FALSE(theme->has("over"));
    EXPECT_FALSE(theme->has("disabled"));
    auto b = Button::create();
    EXPECT_TRUE(std::dynamic_pointer_cast<Sprite>(b->getSkin()));
    EXPECT_TRUE(b->getStyle("textSize").isNil()) << "no default value survives the replacement";
}

TEST_F(ThemeTest, EveryWidgetBuildsOnABrokenThemeWithLogsAndADefaultLook)
{
    // Each key holds a value of the wrong kind or names something that does not exist.
    auto broken = Table::record({
        {"skin", 5},
        {"skinClass", "Hexagon"},
        {"skinColor", "blue"},
        {"textPadding", Table::list({"a"})},
        {"textAlign", 3},
        {"activeSkin", "missing/active.png"},
        {"activeSkinClass", "Sprite"},
        {"activeInBase", "yes"},
        {"backgroundSkin", "missing/background.png"},
        {"backgroundSkinClass", "Circle"},
        {"barSkin", Table::make()},
        {"barSkinClass", 1},
        {"barPadding", "none"},
        {"cursorSkinClass", "Sprite"},
        {"cursorSkin", "missing/cursor.png"},
        {"cursorScl", Table::list({"x", 1})},
        {"cursorSize", 50},
        {"textEnabled", 1},
        {"markSize", "big"},
        {"bg", false},
        {"thumb", "missing/thumb.png"},
        {"color", Table::list({1})},
        {"baseSkin", "missing/base.png"},
        {"knobColor", "red"},
    });
    ThemeManager::get().addUserSkin("Broken", Table::record({{"normal", Value(broken)}}));
    struct Case {
        const char* what;
        WidgetMaker make;
        bool keepsGivenSize; // the page mark and the joystick size themselves by their parts
    };
    const Case cases[] = {
        {"Button", maker<Button>(), true},           {"ButtonEx", maker<ButtonEx>(), true},
        {"RadioButton", maker<RadioButton>(), true}, {"CheckBox", maker<CheckBox>(), true},
        {"EditBox", maker<EditBox>(), true},         {"Panel", maker<Panel>(), true},
        {"ProgressBar", maker<ProgressBar>(), true}, {"PageMark", maker<PageMark>(), false},
        {"Slider", maker<Slider>(), true},           {"Joystick", maker<Joystick>(), false},
    };
    for (const Case& c : cases) {
        // The log is emptied for each widget, so a line naming "Broken" must come from the present
        // one.
        log.clear();
        auto w = c.make(Table::record(
            {{"themeName", "Broken"}, {"layer", Value(layer)}, {"size", Table::list({120, 40})}}));
        ASSERT_TRUE(w) << c.what;
        // The skin has a "normal" state and no other, so this takes the widget into a state its
        // theme lacks and back again.
        w->setEnabled(false);
        w->setEnabled(true);
        pass();
        // dynamic_cast gives null for unrelated classes, so these extra steps run just for the
        // widgets that have them, derived classes included.
        if (auto* r = dynamic_cast<RadioButton*>(w.get()))
            r->setActived(true);
        if (auto* p = dynamic_cast<ProgressBar*>(w.get()))
            p->setValue(1, 2);
        if (auto* p = dynamic_cast<PageMark*>(w.get()))
            p->setMaxPage(2);
        tap(1, 10, 10);
        pass();
        EXPECT_TRUE(log.contains("Broken")) << c.what << " names the theme it could not use";
        if (c.keepsGivenSize) {
            EXPECT_EQ(w->getSize(), (std::pair<double, double>{120, 40})) << c.what << " keeps the size it was given";
        }
        EXPECT_TRUE(w->getVisible()) << c.what << " still shows";
        // The widgets share one layer, and one left behind could take the tap meant for the next.
        w->dispose();
    }
}

TEST_F(ThemeTest, AThemeFileInTheSkinFilesModuleFormGivesItsClassesToWidgetsBuiltAfterwards)
{
    // The text is a Lua module: requiring a class path stands for the class itself, and the
    // returned table is the theme.
    const std::string file =
        "local Sprite = require(\"norva/display/Sprite\")\n"
        "local NinePatch = require(\"norva/display/NinePatch\")\n"
        "local t = {}\n"
        "t.Button = {normal = {skin = \"skins/panel.png\", skinClass = Sprite}}\n"
        "t.ProgressBar = {normal = {barSkin = \"skins/panel.png\", barSkinClass = NinePatch,\n"
        "                           textEnabled = true, textFormat = \"%d%%\"}}\n"
        "return t\n";
    ThemeManager::setFileReader([&](const std::string& path) -> std::optional<Value> {
        // Paths other than this one count as unreadable. The path arrives here as it was given to
        // setTheme.
        if (path != "games/r/ui/skins/test/Theme")
            return std::nullopt;
        return parseDataFile(file);
    });
    int changes = 0;
    ThemeManager::get().addEventListener(ThemeManager::EVENT_THEME_CHANGED,
                                         EventCallback([&](Event&) { ++changes; }));
    auto before = Button::create();
    ThemeManager::get().setTheme("games/r/ui/skins/unreadable/Theme");
    EXPECT_EQ(changes, 0) << "an unreadable file changes nothing";
    ThemeManager::get().setTheme("games/r/ui/skins/test/Theme");
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(ThemeManager::get().getComponentTheme("Slider")) << "the file's table is the whole theme";
    auto after = Button::create();
    EXPECT_TRUE(std::dynamic_pointer_cast<NinePatch>(before->getSkin())) << "built before: the old theme";
    EXPECT_TRUE(std::dynamic_pointer_cast<Sprite>(after->getSkin()));
    auto bar = ProgressBar::create();
    // The format is filled with the value 1 itself and not with its share of the maximum 4: "%d%%"
    // gives "1%", where a computed percentage would be 25%.
    bar->setValue(1, 4);
    EXPECT_EQ(bar->getTextLabel()->getText(), "1%");
}

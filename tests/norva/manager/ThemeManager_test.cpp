/*
 * Checks how ThemeManager stores skin entries per component, turns class names into DisplayClass
 * values and announces changes. The theme can be extended by one skin, merged with a user theme,
 * or replaced as a whole from a table or file. A listener counts EVENT_THEME_CHANGED, so the tests
 * can tell a real change from a call that did nothing. Widgets are built between changes to show
 * which entry they hold.
 */
#include "norva/display/DisplayClass.h"
#include "norva/display/NinePatch.h"
#include "norva/display/Sprite.h"
#include "norva/gui/Component.h"
#include "norva/manager/ThemeManager.h"
#include "support/DisplayFixture.h"

#include <gtest/gtest.h>

using namespace norva;

namespace {

// What the data-only reader gives for a class a skin file requires.
class ReaderClassRef : public plat::Object {
public:
    explicit ReaderClassRef(std::string n) : name(std::move(n)) {}
    std::string className() const override { return "DataClassRef"; }
    std::string toString() const override { return "class: " + name; }
    std::string name;
};

class ThemeManagerTest : public testing_support::DisplayFixture {
protected:
    ThemeManagerTest()
    {
        // The callback captures this fixture and counts announcements in changes. Tests that
        // prepare skins first set the counter again before measuring.
        ThemeManager::get().addEventListener(ThemeManager::EVENT_THEME_CHANGED,
                                             EventCallback([this](Event&) { ++changes; }));
    }
    // Wraps the given pairs as the normal state of a component entry, the level at which styles
    // and skin classes are looked up here.
    static TablePtr entry(std::initializer_list<std::pair<std::string_view, Value>> normal)
    {
        return Table::record({{"normal", Table::record(normal)}});
    }
    int changes = 0;
};

} // namespace

TEST_F(ThemeManagerTest, TheDefaultPanelEntryNamesTheNinePatchClass)
{
    auto panel = ThemeManager::get().getComponentTheme("Panel");
    ASSERT_TRUE(panel);
    auto normal = panel->table("normal");
    EXPECT_EQ(normal->string("backgroundSkin"), "skins/panel.png");
    // The stored value is compared through fromValue, so the test does not depend on how a class
    // is held in the table.
    EXPECT_EQ(DisplayClass::fromValue(normal->get("backgroundSkinClass")), DisplayClass::ninePatch());
    EXPECT_EQ(panel->table("disabled")->table("backgroundColor")->at(1), Value(0.5));
    EXPECT_FALSE(ThemeManager::get().getComponentTheme("Component")) << "no entry for the base";
    auto made = DisplayClass::ninePatch()->create();
    EXPECT_NE(made, DisplayClass::ninePatch()->create()) << "every call makes a new drawable";
    EXPECT_TRUE(std::dynamic_pointer_cast<NinePatch>(made));
    EXPECT_TRUE(std::dynamic_pointer_cast<Sprite>(DisplayClass::byName("Sprite")->create()));
    // Button is no drawable class that can be named in a skin, so the lookup gives null.
    EXPECT_FALSE(DisplayClass::byName("Button"));
}

TEST_F(ThemeManagerTest, AUserThemeReplacesWholeEntriesAndLeavesTheOthers)
{
    ThemeManager::get().addUserSkin("Other", entry({{"x", 1}}));
    // Adding the skin above was itself announced, so the counter starts again for the user theme.
    changes = 0;
    auto skin = Table::record(
        {{"Panel", entry({{"backgroundSkinClass", "Sprite"}, {"backgroundSkin", "pnl_bg1.png"}})}});
    ThemeManager::get().addUserTheme(Value(skin));
    EXPECT_EQ(changes, 1);
    auto panel = ThemeManager::get().getComponentTheme("Panel");
    // The user's Panel entry has only a normal state, and it takes the place of the whole default
    // entry. The disabled state seen in the defaults is therefore gone, while the entry Other
    // stays.
    EXPECT_FALSE(panel->has("disabled")) << "states are not merged";
    EXPECT_EQ(DisplayClass::fromValue(panel->table("normal")->get("backgroundSkinClass")),
              DisplayClass::sprite());
    // Resolving Sprite to a class must not write into the table passed in, so the caller still
    // finds the plain string.
    EXPECT_EQ(skin->table("Panel")->table("normal")->get("backgroundSkinClass"), Value("Sprite"))
        << "the caller's table keeps its names";
    EXPECT_EQ(ThemeManager::get().getComponentTheme("Other")->table("normal")->get("x"), Value(1));

    // A skin file may hold a class reference object where others hold a name. One for NinePatch
    // has to resolve to the same class as the string would.
    ThemeManager::get().addUserTheme(Value(Table::record(
        {{"Ref", entry({{"skinClass", Value(std::make_shared<ReaderClassRef>("NinePatch"))}})}})));
    EXPECT_EQ(DisplayClass::fromValue(
                  ThemeManager::get().getComponentTheme("Ref")->table("normal")->get("skinClass")),
              DisplayClass::ninePatch());
    // Sets a known value, because the theme with the Ref entry may have raised the counter.
    changes = 1;
    ThemeManager::get().addUserTheme(Value(5));
    ThemeManager::get().addUserTheme(Value());
    EXPECT_EQ(changes, 1) << "anything but a table does nothing";
}

TEST_F(ThemeManagerTest, AWidgetKeepsTheEntryItWasBuiltWith)
{
    ThemeManager::get().addUserSkin("Card", entry({{"colour", "red"}}));
    auto before = Component::create(Table::record({{"themeName", "Card"}}));
    // Replaces the Card entry in the manager. The first widget keeps red, since it holds on to the
    // entry found when it was created.
    ThemeManager::get().addUserSkin("Card", entry({{"colour", "blue"}}));
    auto after = Component::create(Table::record({{"themeName", "Card"}}));
    EXPECT_EQ(changes, 2) << "each skin added is announced";
    EXPECT_EQ(before->getStyle("colour"), Value("red"));
    EXPECT_EQ(after->getStyle("colour"), Value("blue"));
    before->setThemeName("Other");
    EXPECT_EQ(before->getStyle("colour"), Value("red")) << "a later name does not change the theme";
}

TEST_F(ThemeManagerTest, SetThemeTakesATableOrAReadableFile)
{
    auto file = Table::record({{"Panel", entry({{"backgroundSkin", "file.png"}})}});
    ThemeManager::setFileReader([&](const std::string& path) -> std::optional<Value> {
        if (path == "themes/a")
            return Value(file);
        return std::nullopt;
    });
    // An unreadable file must leave this very table in place and announce nothing, so a wrong path
    // does not strip the theme.
    const auto original = ThemeManager::get().getTheme();
    ThemeManager::get().setTheme("themes/missing");
    EXPECT_EQ(ThemeManager::get().getTheme(), original);
    EXPECT_EQ(changes, 0);
    ThemeManager::get().setTheme("themes/a");
    EXPECT_EQ(ThemeManager::get().getTheme(), file);
    EXPECT_EQ(changes, 1);
    ThemeManager::get().setTheme(Value(file));
    // Setting the table that is already current is recognised and not announced, so the counter
    // stays at 1.
    EXPECT_EQ(changes, 1) << "the same table changes nothing";
}

// The game's widget skin as the generator writes it: read back by the data reader, merged by the
// extension step, every entry's keys those its widget class reads, every picture present.

#include "norva/core/Table.h"
#include "norva/display/DisplayClass.h"
#include "norva/gui/Theme.h"
#include "norva/manager/ThemeManager.h"
#include "norva/util/DataLiteral.h"
#include "norvaExt/norvaExtenders.h"
#include "platform/FileSystem.h"
#include "support/DisplayFixture.h"
#include "support/Services.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <set>

using namespace norva;

namespace {

// The trailing slash matters: file names are appended directly, and the same text serves as the
// prefix test for pictures.
constexpr const char* SKIN = "games/r/ui/skins/default/";

// The extension step is renewed before and after each test, because tests here run
// gfExtendNorvaFramework and the theme manager is shared through ThemeManager::get().
class SkinTheme : public testing_support::DisplayFixture {
protected:
    SkinTheme()
    {
        testing_support::renewService("extension step");
        // The reader is static state of ThemeManager, so it is reset here and not left to what ran
        // before.
        ThemeManager::setFileReader(nullptr);
    }
    ~SkinTheme() override { testing_support::renewService("extension step"); }
    // Reads the generated theme file directly, without the merge into the manager. Gives null when
    // the file does not read or its top value is no table, so callers assert on it first.
    static TablePtr skin()
    {
        auto v = ThemeManager::readThemeFile(SKIN_THEME_PATH);
        return v && v->isTable() ? v->asTable() : nullptr;
    }
};

// Values are compared by their written form, so tables match by content: a padding is checked as
// "{10, 5, 10, 8}". A value that cannot be written gives "?".
std::string text(const Value& v)
{
    return writeDataValue(v).value_or("?");
}

// A missing state gives an empty set, and the set drops the order of the keys, so only their
// presence is compared.
std::set<std::string> keysOf(const TablePtr& state)
{
    std::set<std::string> out;
    if (state)
        state->forEach([&](const Value& k, const Value&) { out.insert(k.asString()); });
    return out;
}

} // namespace

TEST_F(SkinTheme, TheFirstSixEntriesAreExactlyTheSkinsOwn)
{
    auto theme = skin();
    ASSERT_TRUE(theme);
    std::vector<std::string> names;
    theme->forEach([&](const Value& k, const Value&) { names.push_back(k.asString()); });
    // This must be an ASSERT, as the next check takes begin() + 6. The number has to follow when
    // the skin gains or loses an entry.
    ASSERT_EQ(names.size(), 118u);
    // The order is part of the check: forEach must hand out these six names first.
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 6),
              (std::vector<std::string>{"Button", "Joystick", "Panel", "MessageBox", "Slider", "DialogBox"}));

    const std::string P = SKIN;
    auto button = theme->table("Button");
    EXPECT_EQ(button->table("normal")->string("skin"), P + "btn_bg1.png");
    EXPECT_EQ(DisplayClass::fromValue(button->table("normal")->get("skinClass")), DisplayClass::sprite());
    EXPECT_EQ(text(button->table("normal")->get("textPadding")), "{10, 5, 10, 8}");
    EXPECT_EQ(button->table("normal")->get("textSize").asNumber(), 24);
    EXPECT_EQ(text(button->table("selected")->get("textColor")), "{1, 1, 0, 1}");
    EXPECT_EQ(text(button->table("disabled")->get("skinColor")), "{0.5, 0.5, 0.5, 1}");
    // The exact key set shows that the selected state carries colours only and no picture of its
    // own.
    EXPECT_EQ(keysOf(button->table("selected")), (std::set<std::string>{"skinColor", "textColor"}));

    // The other five keep the toolkit's keys and values; only their pictures are the skin's.
    auto defaults = makeDefaultTheme();
    for (const char* name : {"Joystick", "Panel", "MessageBox", "Slider", "DialogBox"}) {
        SCOPED_TRACE(name);
        auto ours = theme->table(name), theirs = defaults->table(name);
        ASSERT_TRUE(ours && theirs);
        // The walk follows the toolkit's states; inside each one the key sets must be equal, so a
        // missing key and an added one both fail.
        theirs->forEach([&](const Value& state, const Value& styles) {
            auto mine = ours->table(state.asString());
            // An ASSERT inside the lambda leaves only this call, so the walk goes on with the next
            // state.
            ASSERT_TRUE(mine) << state.asString();
            EXPECT_EQ(keysOf(mine), keysOf(styles.asTable())) << state.asString();
            styles.asTable()->forEach([&](const Value& key, const Value& v) {
                const Value& got = mine->get(key.asString());
                // rfind with position 0 can match only at the start, which makes it a prefix test.
                // A toolkit picture under "skins/" must have become one of this skin's; the file
                // name may differ.
                if (v.isString() && v.asString().rfind("skins/", 0) == 0) {
                    EXPECT_EQ(got.asString().rfind(P, 0), 0u) << key.asString();
                } else if (auto cls = DisplayClass::fromValue(v)) {
                    // Display classes are compared as classes, not by their written form.
                    EXPECT_EQ(DisplayClass::fromValue(got), cls) << key.asString();
                } else {
                    // What is neither picture nor class, such as colours, sizes and paddings, has
                    // to equal the toolkit's value exactly.
                    EXPECT_EQ(text(got), text(v)) << key.asString();
                }
            });
        });
    }
    EXPECT_EQ(theme->table("DialogBox")->table("normal")->string("iconConfirm"), P + "ico_okay.png");
    EXPECT_EQ(theme->table("Slider")->table("normal")->string("thumb"), P + "sli_thumb.png");
}

TEST_F(SkinTheme, AfterTheMergeTheButtonKeepsOnePictureAndTheOthersStayTheToolkits)
{
    // Taken before the merge, so that the check further down can tell whether the entry is still
    // the same one afterwards.
    auto before = ThemeManager::get().getComponentTheme("ProgressBarMask");
    gfExtendNorvaFramework();
    auto& tm = ThemeManager::get();
    auto button = tm.getComponentTheme("Button");
    ASSERT_TRUE(button);
    EXPECT_FALSE(button->table("over")) << "no over state";
    EXPECT_TRUE(button->table("selected")->get("skin").isNil()) << "a pressed button keeps the normal picture";
    EXPECT_EQ(button->table("normal")->string("skin"), std::string(SKIN) + "btn_bg1.png");
    // These four entries are compared with a newly made default theme, so a merge that altered any
    // of their values shows up here.
    for (const char* name : {"RadioButton", "ProgressBar", "ProgressBarMask", "ProgressBarClip"})
        EXPECT_EQ(text(Value(tm.getComponentTheme(name))), text(Value(makeDefaultTheme()->table(name)))) << name;
    // Compares the two table handles, not their written text as the loop above does.
    EXPECT_EQ(tm.getComponentTheme("ProgressBarMask"), before);

    // A skill icon's entry: the template's normal state with its own bar picture.
    auto copy = tm.getComponentTheme("ProgressBarSkillDefault")->table("normal")->deepCopy();
    // The change goes into the deep copy, so the template keeps its own bar picture for the next
    // icon.
    copy->set("barSkin", "games/r/ico/sk/3.png");
    // The picture's path doubles as the theme name under which the entry is looked up again.
    tm.addUserSkin("games/r/ico/sk/3.png", Table::record({{"normal", Value(copy)}}));
    auto icon = tm.getComponentTheme("games/r/ico/sk/3.png")->table("normal");
    auto templ = tm.getComponentTheme("ProgressBarSkillDefault")->table("normal");
    EXPECT_EQ(icon->string("barSkin"), "games/r/ico/sk/3.png");
    EXPECT_EQ(keysOf(icon), keysOf(templ));
    // Apart from barSkin, each value of the template must have come through the copy unchanged.
    templ->forEach([&](const Value& k, const Value& v) {
        if (k.asString() != "barSkin") {
            EXPECT_EQ(text(icon->get(k.asString())), text(v)) << k.asString();
        }
    });
    // The merge and the added skin must not have logged a single line.
    EXPECT_EQ(log.lines().size(), 0u);
}

// Every entry's keys are keys its widget class reads, and every picture it names is there.
TEST_F(SkinTheme, EveryEntryHoldsOnlyTheKeysItsClassReads)
{
    const std::set<std::string> button{"font", "skin", "skinClass", "skinColor", "skinColorFormat", "textColor",
                                       "textSize", "textPadding", "textAlign"};
    // A radio button takes all of a button's keys plus those of its active state; check boxes use
    // this set as well.
    std::set<std::string> radio = button;
    radio.insert({"activeInBase", "activeSkin", "activeSkinClass", "activeSkinColor", "activeSkinColorFormat",
                  "activeTextColor", "activeUseTextureSize"});
    const std::set<std::string> panel{"backgroundSkin", "backgroundSkinClass", "backgroundColor",
                                      "backgroundSkinColorFormat"};
    const std::set<std::string> bar{"backgroundSkin", "backgroundSkinClass", "backgroundColor",
                                    "backgroundSkinColorFormat", "barSkin", "barSkinClass", "barColor",
                                    "barSkinColorFormat", "barPadding", "barClipMode", "maskSkin", "maskSkinClass",
                                    "maskColor", "maskSkinColorFormat", "cursorSkin", "cursorSkinClass",
                                    "cursorColor", "cursorSkinColorFormat", "cursorScl", "cursorSize", "textEnabled",
                                    "textFormat"};
    // The entries of the game's bars may hold two more keys than the toolkit's bar. The plain set
    // stays separate because the template is compared with it exactly at the end.
    std::set<std::string> gameBar = bar;
    gameBar.insert({"textPng", "charCodes"});
    const std::set<std::string> number{"panelThemeName", "iconTexture", "iconSize", "textPng", "charCodes"};
    const std::set<std::string> state{"iconTexture", "textPng", "charCodes"};
    const std::set<std::string> pageMark{"markSize", "markGap", "activeSkin", "disableSkin"};
    const std::set<std::string> joystick{"baseSkin", "knobSkin", "baseColor", "knobColor"};
    const std::set<std::string> slider{"bg", "progress", "thumb", "color"};
    // The sets build on each other: a message box is a panel with text, and a dialog box adds its
    // title, icons and buttons.
    std::set<std::string> messageBox = panel;
    messageBox.insert({"font", "textSize", "textPadding", "textColor"});
    std::set<std::string> dialog = messageBox;
    dialog.insert({"titleFont", "titleSize", "titleColor", "titlePadding", "iconConfirm", "iconError", "iconInfo",
                   "iconWarning", "iconScaleFactor", "iconPadding", "buttonsPadding"});
    // Links the start of an entry's name to its allowed keys. The pointers refer to the sets
    // above, which must outlive the table.
    struct Kind {
        const char* prefix;
        const std::set<std::string>* keys;
    } kinds[] = {{"ButtonLevel", &button}, {"Button", &button},      {"Radio", &radio},
                 {"CheckBox", &radio},     {"checkBox", &radio},     {"EditBox", &button},
                 {"Panel", &panel},
                 {"Number", &number},      {"StateIcon", &state},    {"ProgressBar", &gameBar},
                 {"PageMark", &pageMark},  {"Joystick", &joystick}, {"Slider", &slider},
                 {"MessageBox", &messageBox}, {"DialogBox", &dialog}};
    auto theme = skin();
    ASSERT_TRUE(theme);
    std::set<std::string> pictures;
    theme->forEach([&](const Value& name, const Value& entry) {
        const std::string n = name.asString();
        const std::set<std::string>* keys = nullptr;
        // The first matching prefix wins, so a longer prefix with different keys has to stand
        // before a shorter one it starts with. "ProgressBarSkillDefault" falls under
        // "ProgressBar". The match heeds case, hence both "CheckBox" and "checkBox".
        for (const Kind& k : kinds)
            if (n.rfind(k.prefix, 0) == 0) {
                keys = k.keys;
                break;
            }
        // A name that fits no prefix leaves keys null, so the lambda must end here, before the
        // keys are looked up; the walk then goes on to the next entry.
        ASSERT_TRUE(keys) << n << " is of no kind";
        ASSERT_TRUE(entry.asTable()->table("normal")) << n;
        entry.asTable()->forEach([&](const Value& stateName, const Value& styles) {
            EXPECT_TRUE(stateName.asString() == "normal" || stateName.asString() == "selected" ||
                        stateName.asString() == "disabled" || stateName.asString() == "over")
                << n << " " << stateName.asString();
            styles.asTable()->forEach([&](const Value& key, const Value& v) {
                EXPECT_TRUE(keys->count(key.asString())) << n << " " << stateName.asString() << " " << key.asString();
                // The length test comes first because size() - 4 is unsigned: a text of 3 letters
                // would wrap to a huge position and substr would throw.
                if (v.isString() && v.asString().size() > 4 && v.asString().substr(v.asString().size() - 4) == ".png")
                    pictures.insert(v.asString());
            });
        });
    });
    // The template holds every key a progress bar reads.
    EXPECT_EQ(keysOf(theme->table("ProgressBarSkillDefault")->table("normal")), bar);
    // cNumber's panel theme names an entry of the skin.
    for (const char* n : {"NumberGold", "NumberStar", "NumberDiamond2"})
        EXPECT_TRUE(theme->table(theme->table(n)->table("normal")->string("panelThemeName"))) << n;
    // Guards the loop below, which would pass without checking anything if no picture had been
    // collected.
    EXPECT_GT(pictures.size(), 100u);
    for (const std::string& p : pictures) {
        EXPECT_EQ(p.rfind(SKIN, 0), 0u) << p;
        EXPECT_TRUE(std::filesystem::exists(p)) << p;
    }
}

TEST_F(SkinTheme, ASkinCutShortLeavesTheDefaultThemeAndNamesTheFile)
{
    // The whole file is read while the working folder is still the staged data set, as its path is
    // relative.
    auto bytes = plat::fs::readFile(std::string(SKIN) + "Theme.dat");
    ASSERT_TRUE(bytes);
    // The same relative path is rebuilt under the temporary folder, so that the merge finds the
    // half file once the working folder is switched.
    const auto folder = dir.path() / SKIN;
    std::filesystem::create_directories(folder);
    std::string error;
    ASSERT_TRUE(plat::fs::writeFileAtomic((folder / "Theme.dat").string(), bytes->substr(0, bytes->size() / 2), &error));
    // The working folder belongs to the whole process, so it is kept here and restored before the
    // checks; later tests find their data through relative paths.
    const auto back = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    // Kept as text, not as a table handle, so a change made inside the same table would show as
    // well.
    const std::string before = text(Value(ThemeManager::get().getComponentTheme("Button")));
    gfExtendNorvaFramework();
    const std::string after = text(Value(ThemeManager::get().getComponentTheme("Button")));
    std::filesystem::current_path(back);
    EXPECT_EQ(after, before) << "the default theme stays";
    EXPECT_TRUE(log.contains("the theme file games/r/ui/skins/default/Theme.dat does not read")) << "named in the log";
}

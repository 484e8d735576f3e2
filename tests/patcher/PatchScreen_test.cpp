// The patcher's theme as read from its file, its progress bar's fill and running figure, and
// the screen's exception state.

#include "norva/core/Application.h"
#include "norva/display/DisplayClass.h"
#include "norva/gui/Theme.h"
#include "norva/manager/ThemeManager.h"
#include "patcher/PatchUI.h"
#include "patcher/Scene_Init.h"
#include "patcher/SceneA_Logo.h"
#include "patcher/cPatchBar.h"
#include "norva/manager/SceneManager.h"
#include "platform/FileSystem.h"
#include "platform/Input.h"
#include "support/DisplayFixture.h"
#include "support/Services.h"

#include <gtest/gtest.h>

using namespace velkin;

namespace {

// Tables compare key by key; objects (the display classes) by identity.
bool sameValue(const norva::Value& a, const norva::Value& b)
{
    // A table and a non-table differ at once, so past this point both values are tables or neither
    // is.
    if (a.isTable() != b.isTable())
        return false;
    if (a.isObject() && b.isObject()) {
        // An object that gives no display class is unequal even to itself, since ca must be
        // non-null.
        auto ca = norva::DisplayClass::fromValue(a), cb = norva::DisplayClass::fromValue(b);
        return ca && ca == cb;
    }
    if (!a.isTable())
        return a == b;
    const auto& ta = a.asTable();
    const auto& tb = b.asTable();
    // The counts are compared first because both walks below visit the entries of ta only; an
    // extra entry in tb would otherwise go unnoticed.
    bool same = ta->length() == tb->length() && ta->keyedSize() == tb->keyedSize();
    for (std::size_t i = 1; same && i <= ta->length(); ++i)
        same = sameValue(ta->at(i), tb->at(i));
    // The loop above has compared the list part by position, so number keys are passed over here.
    // The walk has no early exit; once same is false, the remaining visits do nothing.
    ta->forEach([&](const norva::Value& k, const norva::Value& v) {
        if (same && !k.isNumber())
            same = sameValue(v, tb->get(k));
    });
    return same;
}

class PatchScreen : public testing_support::DisplayFixture {
protected:
    void SetUp() override
    {
        // The bar tests count on these sizes. With the theme's barPadding of {47, 28, 21, 18} the
        // fill fits the background exactly: 47 + 496 + 21 = 564 across and 28 + 22 + 18 = 68 down.
        addImage("patcher/res/progressbar_background.png", 564, 68);
        addImage("patcher/res/progressbar_bar.png", 496, 22);
        addImage("patcher/res/run.png", 560, 70);
        addImage("patcher/res/bg_1.jpg", 960, 640);
        // Both are shared through get() and changed by the tests below, so they are renewed before
        // the test as well as after it.
        testing_support::renewService("PatchUI");
        testing_support::renewService("plat::Input");
        norva::ThemeManager::get().setTheme(norva::Value(std::string(Scene_Init::THEME)));
    }
    void TearDown() override
    {
        testing_support::renewService("PatchUI");
        testing_support::renewService("plat::Input");
        // The exception test leaves the application exited, which the next test must not inherit.
        testing_support::renewService("Application");
    }
};

} // namespace

TEST_F(PatchScreen, TheThemeFileKeepsTheDefaultEntriesAndItsOwnBar)
{
    auto& themes = norva::ThemeManager::get();
    auto bar = themes.getComponentTheme("ProgressBar");
    ASSERT_TRUE(bar) << "the theme file is read";
    auto normal = bar->get("normal");
    EXPECT_EQ(normal.get("backgroundSkin").asString(), "patcher/res/progressbar_background.png");
    EXPECT_EQ(normal.get("barSkin").asString(), "patcher/res/progressbar_bar.png");
    EXPECT_TRUE(sameValue(normal.get("barPadding"), norva::Value(norva::Table::list({47, 28, 21, 18}))));
    EXPECT_EQ(normal.get("textEnabled"), norva::Value(false));
    EXPECT_EQ(normal.get("textFormat").asString(), "<number12>%d/%d</>");
    for (const char* missing : {"RadioButton", "PanelEmpty", "ProgressBarMask", "ProgressBarClip"})
        EXPECT_FALSE(themes.getComponentTheme(missing)) << missing;

    // The patcher's entries are taken out before setTheme puts the default theme in place; after
    // that, getComponentTheme answers from the default one.
    std::map<std::string, norva::TablePtr> patcher;
    const char* copied[] = {"Button", "Joystick", "Panel", "MessageBox", "Slider", "DialogBox"};
    for (const char* name : copied)
        patcher[name] = themes.getComponentTheme(name);
    themes.setTheme(norva::Value(norva::makeDefaultTheme()));
    for (const char* name : copied) {
        // Asserted before the comparison, so that an entry missing from both themes does not pass
        // as equal.
        ASSERT_TRUE(patcher[name]) << name;
        EXPECT_TRUE(sameValue(norva::Value(patcher[name]), norva::Value(themes.getComponentTheme(name)))) << name;
    }
}

TEST_F(PatchScreen, TheBarIsClippedToTheFillAndTheFigureRidesItsEnd)
{
    auto bar = cPatchBar::create(norva::Table::record({{"size", norva::Table::list({564, 68})}}));
    bar->validateAll();
    EXPECT_EQ(bar->getBarRect(), (std::array<double, 4>{47, 28, 496, 22}));
    ASSERT_TRUE(bar->getRunner());
    struct Case {
        double fraction;
        bool shown;
        double clipWidth;
        std::array<double, 2> figure;
    };
    // One bar runs through the rows in order, and the order matters. The figure's x is the left
    // padding plus the visible width: 47 + 248 = 295 at half and 47 + 496 = 543 when full. The
    // last row expects the 543 that the row before it left behind.
    const Case cases[] = {
        {0, false, 0, {cPatchBar::RUN_X, cPatchBar::RUN_Y}},
        {0.5, true, 248, {47 + 248, 18}},
        {1, true, 496, {543, 18}},
        {0, false, 0, {543, 18}}, // back to 0: the figure stays where it was
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fraction);
        bar->setValue(100 * c.fraction, 100);
        EXPECT_EQ(bar->getBar()->getVisible(), c.shown);
        const auto loc = bar->getRunner()->getLoc();
        EXPECT_EQ(loc[0], c.figure[0]);
        EXPECT_EQ(loc[1], c.figure[1]);
        // A hidden fill has no clip worth checking, so the clipWidth of the rows at 0 is not
        // compared.
        if (!c.shown)
            continue;
        ASSERT_TRUE(bar->getBar()->getClipRect());
        EXPECT_EQ(bar->getBar()->getClipRect()->width, c.clipWidth);
        EXPECT_EQ(bar->getBar()->getWidth(), 496) << "clipped, not stretched";
    }
}

TEST_F(PatchScreen, TheVerticalModeFillsFromTheBottom)
{
    auto bar = cPatchBar::create(norva::Table::record({{"size", norva::Table::list({564, 68})}}));
    bar->validateAll();
    bar->setVerticalMode(true);
    bar->setValue(50, 100);
    ASSERT_TRUE(bar->getBar()->getClipRect());
    EXPECT_EQ(bar->getBar()->getClipRect()->height, 11) << "half of 22, clipped from the bottom";
    EXPECT_EQ(bar->getRunner()->getLoc()[0], cPatchBar::RUN_X) << "the figure does not move";
    // With clipping off, the fill's own height and top are checked instead of a clip. At 100 of
    // 100 they are the whole 22 and the upper padding of 28.
    bar->setClipMode(false);
    bar->setValue(100, 100);
    EXPECT_EQ(bar->getBar()->getHeight(), 22);
    EXPECT_EQ(bar->getBar()->getTop(), 28);
}

TEST_F(PatchScreen, TheExceptionTurnsTheTipRedAndTheNextPressEnds)
{
    PatchUI& ui = PatchUI::get();
    ui.initialize();
    ui.setTip("正在下载资源");
    ui.onException("检查资源更新失败!");
    // Once the exception is shown, a later tip must not replace it; the label below still holds
    // the exception's text.
    ui.setTip("ignored");
    EXPECT_EQ(ui.labelTip()->getText(), "<downTip><c:cc0000>检查资源更新失败! (点击屏幕退出)</></>");
    // The exception alone does not end the application. This check before the press shows that the
    // press is what does.
    EXPECT_FALSE(norva::Application::get().hasExited());
    plat::Input::get().injectPointerButton(true);
    EXPECT_TRUE(norva::Application::get().hasExited());
    EXPECT_TRUE(log.contains("touch after the exception: the application ends"));
}

TEST_F(PatchScreen, LogosWithoutAPictureAreLeftOutAndTheChainGoesOn)
{
    // The logo and settings paths are relative, so the working directory moves to the temporary
    // folder. It belongs to the whole process and is put back at the end.
    const std::string oldCwd = plat::fs::workingDirectory();
    ASSERT_TRUE(plat::fs::setWorkingDirectory(dir.path().string()));
    addImage("patcher/res/logo_1.png", 400, 200);
    addImage("patcher/res/logo_3.png", 400, 200);
    // Each logo needs a file on disk as well as its picture from addImage. Number 2 gets neither.
    dir.write("patcher/res/logo_1.png", "served from memory");
    dir.write("patcher/res/logo_3.png", "served from memory");
    dir.write("patcher/res/res_config.dat",
              "return {logoNum = 3, logoFadeInTime = 0, logoWaitTime = 0.5, logoBGColor = \"#102030\"}");
    auto settings = SceneA_Logo::readSettings();
    EXPECT_EQ(settings.logoNum, 3);
    EXPECT_EQ(settings.logoFadeInTime, 0);
    // The settings file does not name logoFadeOutTime, so this 1 is the default, while the
    // explicit 0 for the fade-in is kept.
    EXPECT_EQ(settings.logoFadeOutTime, 1);
    EXPECT_EQ(settings.logoBGColor, (std::array<double, 3>{0x10 / 255.0, 0x20 / 255.0, 0x30 / 255.0}));

    int gameOpened = 0;
    setGameOpener([&] { ++gameOpened; });
    auto logos = norva::DisplayObject::make<SceneA_Logo>();
    norva::SceneManager::get().openNextScene("patcher_logo", logos);
    EXPECT_EQ(logos->logoCount(), 2u) << "logo 2 has no picture";
    // Two logos of a 1 s fade-out and a 0.5 s pause each, then the release step.
    frames(170);
    // The logos take 2 * (0 + 1 + 0.5) = 3 s in all, and 170 frames must not get past them.
    EXPECT_EQ(gameOpened, 0);
    EXPECT_EQ(norva::SceneManager::get().getCurrentScene(), std::static_pointer_cast<norva::SceneContract>(logos));
    // The bound of 600 frames turns a chain that stalls into a failed check instead of an endless
    // loop.
    for (int i = 0; i < 600 && gameOpened == 0; ++i)
        frames(1);
    EXPECT_EQ(gameOpened, 1) << "through the release step (nothing packaged) to the game";
    EXPECT_TRUE(log.contains("==========SceneB_ReleasePatch ENTER=========="));
    // The opener refers to the local gameOpened, so it is taken away before that variable goes.
    setGameOpener(nullptr);
    ASSERT_TRUE(plat::fs::setWorkingDirectory(oldCwd));
}

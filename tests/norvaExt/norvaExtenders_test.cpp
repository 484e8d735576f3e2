#include "games/DisplayWiring.h"
#include "games/SceneInit.h"
#include "norva/core/Table.h"
#include "norva/display/Layer.h"
#include "norva/globals/Globals.h"
#include "norva/gui/ext/EaseType.h"
#include "norva/manager/ThemeManager.h"
#include "norvaExt/norvaExtenders.h"
#include "support/DisplayFixture.h"
#include "support/LogCapture.h"

#include <functional>
#include <gtest/gtest.h>

using namespace norva;
using testing_support::LogCapture;

namespace {

class LogFacade : public ::testing::Test {
protected:
    LogCapture log;
};

} // namespace

TEST_F(LogFacade, EachFunctionPutsItsMarkerInFrontOfTheValues)
{
    struct Case {
        std::function<void()> call;
        std::string text;
        int colour;
    };
    const Case cases[] = {
        {[] { Log::e("text", 3); }, "[error][13:04:05] -->-->--> text 3 ", Logger::ERROR_COLOUR},
        {[] { Log::w("text", 3); }, "[warn] [13:04:05] --->---> text 3 ", Logger::WARN_COLOUR},
        {[] { Log::d("text", 3); }, "[debug][13:04:05] -----> text 3 ", 0},
        {[] { Log::i("text", 3); }, "[info] [13:04:05] text 3 ", 0},
        {[] { Log::w("first", nullptr, "second"); }, "[warn] [13:04:05] --->---> first ",
         Logger::WARN_COLOUR},
        {[] { Log::e(); }, "[error][13:04:05] -->-->--> ", Logger::ERROR_COLOUR},
        {[] { Log::i(Value(), "x"); }, "[info] [13:04:05] ", 0},
    };
    for (const Case& c : cases) {
        log.clear();
        c.call();
        ASSERT_EQ(log.lines().size(), 1u) << c.text;
        EXPECT_EQ(log.lines()[0].text, c.text);
        EXPECT_EQ(log.lines()[0].colour, c.colour) << c.text;
    }
}

TEST_F(LogFacade, TablesPrintUnsortedUnlessFalseIsPassed)
{
    auto t = Table::make();
    t->set("z", 1);
    t->set("a", 2);
    Log::t(t);
    auto lines = log.texts();
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "\n----------begin[" + toText(Value(t)) + "]----------[13:04:05] ");
    EXPECT_EQ(lines[2], "    ['z']              = 1, ");
    EXPECT_EQ(lines[3], "    ['a']              = 2, ");

    log.clear();
    Log::t(t, "named", false);
    lines = log.texts();
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "\n----------begin[named]----------[13:04:05] ");
    EXPECT_EQ(lines[2], "    ['a']              = 2, ");
    EXPECT_EQ(lines[3], "    ['z']              = 1, ");
    EXPECT_EQ(lines[5], "----------end  [named]----------\n ");

    log.clear();
    Log::t(t, "named", true);
    EXPECT_EQ(log.texts()[2], "    ['z']              = 1, ");
}

TEST_F(LogFacade, ConsolePrintGoesStraightToStandardOutput)
{
    testing_support::StdoutCapture out;
    Log::c("\xE4\xB8\xAD 100%");
    Log::c(Value());
    Log::c(2.5);
    EXPECT_EQ(out.finish(), "\xE4\xB8\xAD 100%\nnil\n2.5\n");
    EXPECT_TRUE(log.lines().empty()) << "not through the logger";
}

namespace {

class ExtensionStep : public testing_support::DisplayFixture {
protected:
    ExtensionStep() {}
    ~ExtensionStep() override
    {
        extensionSeams() = {};
    }
};

} // namespace

TEST_F(ExtensionStep, RunsItsStepsOnceAndMergesTheSkinTheme)
{
    std::vector<std::string> steps;
    extensionSeams().extendSpriteSheetTweened = [&] { steps.push_back("sheet"); };
    extensionSeams().extendAnimation = [&] { steps.push_back("animation"); };
    std::vector<std::string> read;
    ThemeManager::setFileReader([&](const std::string& path) -> std::optional<Value> {
        read.push_back(path);
        return Value(Table::record(
            {{"Panel", Table::record({{"normal", Table::record({{"backgroundSkin", "pnl_bg1.png"}})}})}}));
    });
    EXPECT_EQ(Ease::find("smooth"), plat::Ease::Smooth) << "the short names before the step";
    gfExtendNorvaFramework();
    gfExtendNorvaFramework();
    EXPECT_EQ(steps, (std::vector<std::string>{"sheet", "animation"}));
    EXPECT_EQ(read, std::vector<std::string>{"games/r/ui/skins/default/Theme"});
    EXPECT_EQ(ThemeManager::get().getComponentTheme("Panel")->table("normal")->string("backgroundSkin"),
              "pnl_bg1.png");
    EXPECT_FALSE(Ease::find("smooth")) << "a short name finds nothing afterwards";
    EXPECT_EQ(Ease::find("SMOOTH"), plat::Ease::Smooth);
    EXPECT_TRUE(isFrameworkExtended());
}

TEST_F(ExtensionStep, AMissingSkinFileLeavesTheDefaultThemeSilently)
{
    ThemeManager::setFileReader([](const std::string&) -> std::optional<Value> { return std::nullopt; });
    auto before = ThemeManager::get().getComponentTheme("Panel");
    gfExtendNorvaFramework();
    EXPECT_EQ(ThemeManager::get().getComponentTheme("Panel"), before);
    EXPECT_TRUE(log.lines().empty());

    // A layer made after the step sits at the letterbox offset.
    OFFSET_X = 12;
    EXPECT_EQ(Layer::create()->getLoc(), (std::array<double, 3>{12, 0, 0}));
    OFFSET_X = 0;
}

TEST_F(ExtensionStep, TheBootstrapRunsTheStepFromItsSlot)
{
    velkin::bootSteps() = {};
    velkin::wireDisplay();
    ASSERT_TRUE(velkin::bootSteps().extendFramework);
    velkin::bootSteps().extendFramework();
    EXPECT_TRUE(isFrameworkExtended());
    velkin::bootSteps() = {};
}

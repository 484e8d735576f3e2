/*
 * Runs the Application singleton through window sizing, manager start order, exit hooks, the back
 * button and the mobile check. The window opener just records the size it is asked for, and tests
 * edit the live environment before they call start(), which works out the window size and view
 * scale from it. Application and the platform objects are shared by the whole process, so the
 * fixture restores the environment and removes its handlers after each test.
 */
#include "norva/core/Application.h"
#include "platform/App.h"
#include "platform/Env.h"
#include "platform/System.h"

#include <gtest/gtest.h>

using namespace norva;

namespace {

class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A copy taken before a test edits the environment; info() returns the live object, which
        // TearDown() overwrites with this copy.
        saved = plat::Env::info();
        // Reports success without opening a window. It captures the fixture, so it must be removed
        // before the fixture is destroyed.
        Application::setWindowOpener([this](const std::string&, int w, int h) {
            openedW = w;
            openedH = h;
            return true;
        });
        plat::App::get().clearExit();
    }
    void TearDown() override
    {
        Application::setWindowOpener(nullptr);
        // An answerer may refer to locals of the test that has just ended, so it goes before
        // pending dialogs are processed.
        plat::dialog::setAnswerer(nullptr);
        plat::dialog::process();
        plat::backButton::setHandler(nullptr);
        plat::App::get().clearExit();
        plat::Env::info() = saved;
    }

    plat::EnvInfo saved;
    // No valid window has this size, so a start() that never calls the opener fails the size
    // checks.
    int openedW = -1;
    int openedH = -1;
};

} // namespace

TEST_F(ApplicationTest, DesktopWithoutResolutionGetsTheViewSize)
{
    plat::Env::info().horizontalResolution.reset();
    plat::Env::info().verticalResolution.reset();
    Application& app = Application::get();
    app.start({"VelKin", 960.0, 640.0});
    EXPECT_EQ(openedW, 960);
    EXPECT_EQ(openedH, 640);
    EXPECT_EQ(app.viewWidth, 960);
    EXPECT_EQ(app.viewScale, 1);
}

TEST_F(ApplicationTest, StretchedWindowScalesTheView)
{
    // Both axes are stretched alike: 1920 / 960 and 1280 / 640 are both 2.
    plat::Env::info().horizontalResolution = 1920;
    plat::Env::info().verticalResolution = 1280;
    Application& app = Application::get();
    app.start({"VelKin", 960.0, 640.0});
    EXPECT_EQ(openedW, 1920);
    EXPECT_EQ(app.getViewScale(), 2);
}

TEST_F(ApplicationTest, IosInLandscapeTakesTheResolutionCrosswise)
{
    plat::Env::info().osBrand = "iOS";
    // The resolution is given upright, 640 by 1136, while the device view is wide, so the two
    // values are swapped for the window. The scale follows the width, 1136 / 960 or about 1.18;
    // the height would give 640 / 640 = 1.
    plat::Env::info().horizontalResolution = 640;
    plat::Env::info().verticalResolution = 1136;
    plat::Env::info().deviceViewWidth = 1136;
    plat::Env::info().deviceViewHeight = 640;
    Application& app = Application::get();
    app.start({"VelKin", 960.0, 640.0});
    EXPECT_EQ(openedW, 1136);
    EXPECT_EQ(openedH, 640);
    EXPECT_DOUBLE_EQ(app.viewScale, 1136.0 / 960);
}

TEST_F(ApplicationTest, ManagersStartInTheirFixedOrder)
{
    std::vector<std::string> order;
    // Registered in an order unlike the expected one, so the sequence must come from start()
    // itself.
    for (const char* name : {"MsgManager", "SceneManager", "InputManager", "TextureManager"})
        Application::setManagerInitializer(name, [&order, name] { order.push_back(name); });
    Application::get().start({"t", 960.0, 640.0});
    EXPECT_EQ(order, (std::vector<std::string>{"InputManager", "SceneManager", "TextureManager", "MsgManager"}));
    // The initializers hold the local vector by reference and would outlive it in the static
    // registry.
    for (const char* name : {"MsgManager", "SceneManager", "InputManager", "TextureManager"})
        Application::setManagerInitializer(name, nullptr);
}

TEST_F(ApplicationTest, ExitRunsEachHookOnceInOrderWithTheCode)
{
    Application& app = Application::get();
    std::vector<std::string> calls;
    Application::ExitHook a([&](int code) { calls.push_back("a" + std::to_string(code)); });
    Application::ExitHook b([&](int code) { calls.push_back("b" + std::to_string(code)); });
    app.addAtExit(a);
    app.addAtExit(b);
    // Adding the same hook again neither runs it twice nor moves it behind b.
    app.addAtExit(a);
    EXPECT_TRUE(app.exit(3));
    EXPECT_EQ(calls, (std::vector<std::string>{"a3", "b3"}));
    EXPECT_TRUE(plat::App::get().exitRequested());
    EXPECT_EQ(plat::App::get().exitCode(), 3);
}

TEST_F(ApplicationTest, TheApplicationEndsOnceWhateverItsHooksDoAndEvenWhenThePlatformAskedFirst)
{
    Application& app = Application::get();
    std::vector<int> codes;
    // This hook throws first, so the code recorded by the next hook shows that the exit went on
    // past it.
    app.addAtExit(Application::ExitHook([](int) { throw 1; }));
    app.addAtExit(Application::ExitHook([&](int code) { codes.push_back(code); }));
    // The window's close button stops the frame loop without the application's exit.
    plat::App::get().requestExit(0);
    // The platform's request alone does not count as the application's exit, so the hooks still
    // have to run when exit() is called.
    EXPECT_FALSE(app.hasExited());
    EXPECT_TRUE(app.exit(0));
    EXPECT_TRUE(app.hasExited());
    EXPECT_TRUE(app.exit(4)) << "a second press before the loop stops";
    // The second exit() succeeds but runs no hooks, so its code 4 is not recorded.
    EXPECT_EQ(codes, (std::vector<int>{0}));
}

TEST_F(ApplicationTest, BackButtonDialogKeepsRunningOnReturnAndExitsOnConfirm)
{
    Application& app = Application::get();
    plat::DialogRequest seen;
    plat::DialogResult answer = plat::DialogResult::Negative;
    // Reads the answer through a reference when the dialog is processed, so changing the variable
    // later changes the outcome without a new answerer.
    plat::dialog::setAnswerer([&](const plat::DialogRequest& s) {
        seen = s;
        return answer;
    });
    app.registerBackButtonEventCommon();
    EXPECT_TRUE(plat::backButton::press());
    EXPECT_EQ(plat::dialog::pendingCount(), 1u) << "the dialog answers between frames, not inside the press";
    plat::dialog::process();
    EXPECT_EQ(seen.title, "退出");
    EXPECT_EQ(seen.message, "确认退出？");
    EXPECT_EQ(seen.positive, "退出");
    EXPECT_EQ(seen.negative, "返回");
    EXPECT_FALSE(seen.neutral.has_value());
    EXPECT_FALSE(seen.cancelable);
    EXPECT_FALSE(plat::App::get().exitRequested());

    answer = plat::DialogResult::Positive;
    plat::backButton::press();
    plat::dialog::process();
    EXPECT_TRUE(plat::App::get().exitRequested());
}

TEST_F(ApplicationTest, WithoutADialogTheBackButtonExitsAtOnce)
{
    Application& app = Application::get();
    app.registerBackButtonEventCommon();
    ASSERT_FALSE(plat::dialog::available()) << "tests run without a native dialog";
    // With no dialog to wait for, the exit is requested during the press itself, and press()
    // answers false instead of true.
    EXPECT_FALSE(plat::backButton::press());
    EXPECT_TRUE(plat::App::get().exitRequested());
}

TEST_F(ApplicationTest, MobileFollowsTheBrandUnlessForced)
{
    Application& app = Application::get();
    // The brand is read at each isMobile() call, so the change shows without another start().
    plat::Env::info().osBrand = "Linux";
    EXPECT_FALSE(app.isMobile());
    plat::Env::info().osBrand = "Android";
    EXPECT_TRUE(app.isMobile());
    app.setForceMobile(false);
    EXPECT_TRUE(app.isDesktop());
    // An empty optional hands the decision back to the brand. It also keeps the forced value from
    // staying in the singleton after this test.
    app.setForceMobile(std::nullopt);
    EXPECT_TRUE(app.isMobile());
}

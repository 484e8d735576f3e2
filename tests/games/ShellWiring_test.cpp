/*
 * Runs the boot steps that wireShell() fills in, and checks what they do to the managers, sound
 * settings, tutorial hooks, window classes, scenes and the exit button. The steps work on global
 * objects, so the fixture wires them afresh for each test and resets those globals afterwards.
 * Tests that need managers call makeFSMRoots() before makeManagers(), because the managers join a
 * root. Time passes only through frames(), which lets the tests look at a delayed call before and
 * after it is due.
 */
#include "games/ShellWiring.h"

#include "games/SceneInit.h"
#include "games/globals/GlobalVars.h"
#include "games/globals/UserData.h"
#include "games/manager/mgrMail.h"
#include "games/manager/mgrNet.h"
#include "games/manager/mgrText.h"
#include "games/manager/mgrTower.h"
#include "games/manager/mgrUI.h"
#include "games/manager/mgrUpdate.h"
#include "games/model/FSMRoot.h"
#include "games/model/Sound.h"
#include "games/scenes/SceneMainMenu.h"
#include "games/scenes/SceneSplash.h"
#include "games/system/netmsg/MessageFuncsResp.h"
#include "games/ui/component/TutorialIdentity.h"
#include "norva/core/Application.h"
#include "norva/event/EventDispatcher.h"
#include "norva/manager/SceneManager.h"
#include "norva/util/MsgManager.h"
#include "platform/Env.h"
#include "games/sdk/SdkBridge.h"
#include "games/system/guide/GuideManager.h"
#include "support/DisplayFixture.h"
#include "support/FakeHost.h"
#include "support/RecordingSound.h"
#include "support/Services.h"
#include "support/StandInWindows.h"

#include <gtest/gtest.h>

using namespace velkin;
using namespace testing_support;

namespace {

// The wiring's steps on a clean slate, put back afterwards.
class ShellWiringTest : public DisplayFixture {
protected:
    ShellWiringTest()
    {
        // Emptied before wiring, so that a step found later was put there by this fixture and not
        // by an earlier test.
        bootSteps() = {};
        installFSMRoots();
        norva::MsgManager::get().initialize();
        // Replaces the sound system with a recording one before any step can create the global
        // sound object.
        sound = RecordingSoundSystem::install();
        wireShell();
    }
    // Puts back each global that a test may have touched. The tutorial and response seams matter
    // as much as the managers, since a test may leave closures there that refer to its own locals.
    ~ShellWiringTest() override
    {
        bootSteps() = {};
        respSeams().openLevelSelect = nullptr;
        tutorialSeams() = {};
        norva::EventDispatcher::clearPublicEventListener();
        gMgrUI().reset();
        gMgrUpdate().reset();
        gMgrMail().reset();
        gMgrTower().reset();
        gMgrText().reset();
        gMgrNet().reset();
        gSound().reset();
        gGuideMgr().reset();
        IS_CONN_SERVER = false;
        SHOW_EXIT_GAME = false;
        gConfirmExitGame = false;
        gCurGameData().curGuideScriptMachine = nullptr;
    }

    std::shared_ptr<RecordingSoundSystem> sound;
};

// A minimal event source with an optional tutorial id. Passing nullopt gives a widget that has the
// interface but no id, which is a different case from a dispatcher without the interface.
class Widget : public norva::EventDispatcher, public TutorialIdentity {
public:
    explicit Widget(std::optional<std::string> uid) : m_uid(std::move(uid)) {}
    std::optional<std::string> getUID() const override { return m_uid; }

private:
    std::optional<std::string> m_uid;
};

} // namespace

TEST_F(ShellWiringTest, TheSixManagersJoinTheManagersRootInOrder)
{
    bootSteps().makeFSMRoots();
    bootSteps().makeManagers();
    std::vector<std::shared_ptr<Manager>> managers = {gMgrUI(),    gMgrUpdate(), gMgrMail(),
                                                      gMgrTower(), gMgrText(),   gMgrNet()};
    // Starting at 0 also requires the first index to be positive; after that each index must be
    // greater than the one before, so a manager joining out of order fails under its class name.
    std::int64_t last = 0;
    for (const auto& m : managers) {
        ASSERT_TRUE(m);
        SCOPED_TRACE(m->className());
        // A fatal check, because the optional is dereferenced next.
        ASSERT_TRUE(m->privateIndex());
        EXPECT_GT(*m->privateIndex(), last);
        last = *m->privateIndex();
    }
}

TEST_F(ShellWiringTest, TheSettingRecordSwitchesTheSoundAndItsAbsenceLeavesItOn)
{
    struct Case {
        const char* what;
        norva::TablePtr record;
        bool music;
        bool effects;
    };
    const std::vector<Case> cases = {
        {"no record", nullptr, true, true},
        {"music off", norva::Table::record({{"music", norva::Value(false)}, {"sound", norva::Value(true)}}), false,
         true},
        {"effects off", norva::Table::record({{"music", norva::Value(true)}, {"sound", norva::Value(false)}}), true,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Gives each case fresh user data, so the settings written by one case cannot reach the
        // next. The first case depends on this to find no record at all.
        renewService("user data");
        if (c.record) {
            auto setting = gfGetDataSetting();
            setting->set("music", c.record->get("music"));
            setting->set("sound", c.record->get("sound"));
        }
        // The sound object has to exist before applySettings() can switch it, so the two steps run
        // in this order in every case.
        bootSteps().makeSingletons();
        bootSteps().applySettings();
        ASSERT_TRUE(gSound());
        EXPECT_EQ(gSound()->getBGMEnabled(), c.music);
        EXPECT_EQ(gSound()->getSFXEnabled(), c.effects);
    }
}

TEST_F(ShellWiringTest, TutorialKeysFromThePublicListeners)
{
    std::vector<std::string> keys;
    // Installs public listeners, which hear events from every dispatcher. That is why the widgets
    // below need no registration of their own.
    bootSteps().installTutorialHooks();
    auto button = std::make_shared<Widget>("UI_MAIN_MENU");
    auto anonymous = std::make_shared<Widget>(std::nullopt);
    auto plain = std::make_shared<norva::EventDispatcher>();
    // A listener of the widget's own that stops the event: the public one still runs.
    button->addEventListener("click", norva::EventCallback([](norva::Event& e) { e.stop(); }));

    // The tutorial's own entry with no tutorial manager made: nothing, and no failure.
    ASSERT_TRUE(tutorialSeams().runGuide);
    // Establishes the case: the click that follows goes through the real runGuide entry while
    // there is no manager to receive it.
    ASSERT_FALSE(gGuideMgr());
    button->dispatchEvent("click");

    // Replaced only after the real entry has been tried. From here on, each key is recorded
    // instead of being run.
    tutorialSeams().runGuide = [&](const std::string& key, const norva::Value&) { keys.push_back(key); };
    // A key is the widget's id, an underscore and the event type, as in "UI_MAIN_MENU_click". Five
    // events give four keys, because touchDown is not one of the types listened to.
    for (const char* type : {"click", "open", "close", "cancel", "touchDown"})
        button->dispatchEvent(type);
    // Neither of these may add a key: the first has no id, and the second is not a
    // TutorialIdentity.
    anonymous->dispatchEvent("click");
    plain->dispatchEvent("click");
    EXPECT_EQ(keys, (std::vector<std::string>{"UI_MAIN_MENU_click", "UI_MAIN_MENU_open", "UI_MAIN_MENU_close",
                                              "UI_MAIN_MENU_cancel"}));
}

TEST_F(ShellWiringTest, TheModuleStepBindsTheOfferedWindowClassesInTheirOrder)
{
    clearWindowClasses();
    // A factory that returns no window is enough, since the test binds classes but opens none.
    auto nothing = [](const norva::Params&) { return std::shared_ptr<FieldWindow>(); };
    for (const char* cls : {"wStoryNew", "wSetting", "wMain", "wGuide", "wBattleReady"})
        offerWindowClass(cls, nothing);
    EXPECT_FALSE(hasWindowClass("wMain")) << "offering is not binding";
    // The classes were offered in another order on purpose: the result follows the binding's own
    // order, with wBattleReady first although it was offered last.
    EXPECT_EQ(bindWindowClasses(), (std::vector<std::string>{"wBattleReady", "wMain", "wSetting", "wGuide",
                                                             "wStoryNew"}));
    EXPECT_TRUE(hasWindowClass("wStoryNew"));
    EXPECT_TRUE(bindWindowClasses().empty()) << "bound once";
    clearWindowClasses();
    EXPECT_EQ(RESOURCES.getPath("bg.png"), "games/assets/bg.png");
}

TEST_F(ShellWiringTest, TheLocalServerStartsAfterTheTitleOpenedAndOnlyWithoutRemoteServers)
{
    for (bool remote : {false, true}) {
        SCOPED_TRACE(remote ? "remote servers" : "local server");
        // Each round needs a new display world, or the scene opened in the first round would still
        // be current in the second.
        resetDisplayWorld();
        norva::SceneManager::get().initialize();
        IS_CONN_SERVER = remote;
        std::vector<std::string> startedOn;
        // Records which scene is current at the moment the server starts. This proves the order,
        // title first and server second, and not merely that both happened.
        bootSteps().startLocalServer = [&] {
            auto scene = norva::SceneManager::get().getCurrentScene();
            startedOn.push_back(scene ? std::dynamic_pointer_cast<norva::Scene>(scene)->className() : "none");
        };
        auto init = norva::DisplayObject::make<SceneInit>();
        norva::SceneManager::get().openNextScene("scene_init", init);
        if (remote) {
            EXPECT_TRUE(startedOn.empty());
        } else {
            EXPECT_EQ(startedOn, std::vector<std::string>{"SceneMainMenu"});
        }
        // The local reference keeps the old scene alive, so its disposed state can still be read
        // after the switch.
        EXPECT_TRUE(init->disposed()) << "the bootstrap is replaced inside its start step";
    }
}

TEST_F(ShellWiringTest, TheDevelopmentLaunchValueShowsTheAddressTestOnTheSplash)
{
    bootSteps().makeFSMRoots();
    bootSteps().makeManagers();
    norva::SceneManager::get().initialize();
    // Set before the splash opens and removed right after, so the value cannot leak into other
    // tests.
    plat::Env::setLaunchValue("__run_develop_test__", "1");
    StandInWindows windows({"wConnectTest", "wMain"});
    auto splash = norva::DisplayObject::make<SceneSplash>();
    norva::SceneManager::get().openNextScene("scenes/Splash", splash);
    plat::Env::setLaunchValue("__run_develop_test__", std::nullopt);
    frames(60);
    EXPECT_EQ(windows.classes(), std::vector<std::string>{"wConnectTest"});
    // The window must belong to the splash itself, and the check after it shows that the splash is
    // still the current scene after 60 frames.
    EXPECT_EQ(windows.opened()[0]->scene.lock(), std::static_pointer_cast<plat::Object>(splash));
    EXPECT_EQ(norva::SceneManager::get().getCurrentScene(), std::static_pointer_cast<norva::SceneContract>(splash));
}

TEST_F(ShellWiringTest, TheExitBackButton)
{
    bootSteps().makeFSMRoots();
    bootSteps().makeManagers();
    std::vector<int> exits;
    // The hook collects exit codes, so the test can see both whether an exit was requested and
    // when.
    norva::Application::get().addAtExit(norva::Application::ExitHook([&](int code) { exits.push_back(code); }));

    // No box class yet: the flag does not stay set, so a later press can still open one.
    EXPECT_TRUE(onExitBackButton());
    EXPECT_FALSE(SHOW_EXIT_GAME);
    {
        StandInWindows boxes({"wMsgBox"});
        // A tutorial script runs: nothing.
        // Stands for a running script: the handler reads only whether one is set.
        auto running = std::make_shared<int>(0);
        // Shares ownership of the int but stores its address as a script pointer. This works only
        // as long as nobody dereferences it; the handler must do no more than test it for null.
        gCurGameData().curGuideScriptMachine =
            std::shared_ptr<GuideScriptMachine>(running, reinterpret_cast<GuideScriptMachine*>(running.get()));
        EXPECT_TRUE(onExitBackButton());
        EXPECT_TRUE(boxes.opened().empty());
        EXPECT_FALSE(SHOW_EXIT_GAME);
        gCurGameData().curGuideScriptMachine = nullptr;
        EXPECT_TRUE(onExitBackButton());
        // A second press while the box is up: it is handled, yet the count below stays at one.
        EXPECT_TRUE(onExitBackButton());
        ASSERT_EQ(boxes.opened().size(), 1u);
        EXPECT_EQ(boxes.opened()[0]->fields->string("content"), EXIT_QUESTION);
        EXPECT_TRUE(SHOW_EXIT_GAME);
    }
    EXPECT_TRUE(exits.empty());

    // The exit answer: the platform's quit command at once where it has one, then code 0 a
    // tenth of a second later on the clock.
    FakeHostScope host;
    // Set only around exitGame(), so that the quit command goes to the fake host and the flag does
    // not reach other tests.
    gHaveSdk = true;
    gMgrUI()->exitGame();
    gHaveSdk = false;
    ASSERT_EQ(host.host().sent().size(), 1u);
    EXPECT_EQ(host.host().sent()[0].cmd, gSdkCmd_AuthQuit);
    // The delayed exit must not have come after five frames and must have come after seven, so the
    // checks stand on either side of its due time.
    frames(5);
    EXPECT_TRUE(exits.empty());
    frames(2);
    EXPECT_EQ(exits, std::vector<int>{0});
}

TEST_F(ShellWiringTest, DelayedCallsDoNothingOnceTheirTargetIsGone)
{
    bootSteps().makeFSMRoots();
    bootSteps().makeManagers();
    norva::SceneManager::get().initialize();
    StandInWindows windows({"wMain", "wBattleReady"});
    // The title replaced before its window's 40 frames: no title window on anything.
    norva::SceneManager::get().openNextScene("scenes/MainMenu", norva::DisplayObject::make<SceneMainMenu>());
    // Only part of the 40 frames, so the title's delayed call is still pending when its scene is
    // replaced.
    frames(10);
    norva::SceneManager::get().openNextScene("other", norva::DisplayObject::make<norva::Scene>());
    // The battle-ready strip's scene goes within its 0.3 s: disposed (still held here), or freed.
    auto held = norva::DisplayObject::make<norva::Scene>();
    auto freed = norva::DisplayObject::make<norva::Scene>();
    gMgrUI()->startBattleReadyUI(held);
    gMgrUI()->startBattleReadyUI(freed);
    held->dispose();
    freed->dispose();
    freed.reset();
    // Well past both delays, so any call that was going to open a window has had its turn.
    frames(60);
    EXPECT_TRUE(windows.opened().empty()) << windows.classes().size();
}

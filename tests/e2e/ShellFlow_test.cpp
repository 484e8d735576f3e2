// The game's own start in one process: the entry's wiring and bootstrap, the real data set and
// the local server over the loopback, an offscreen window, recording stand-ins for the windows
// and the sound device. Frames are stepped by hand.

#include "entry.h"
#include "games/SceneInit.h"
#include "games/globals/GlobalVars.h"
#include "games/globals/UserData.h"
#include "games/globals/_GVar.h"
#include "games/manager/mgrTower.h"
#include "games/scenes/SceneLevelSelect.h"
#include "games/scenes/SceneMainMenu.h"
#include "network/ConnInfoHandlerManager.h"
#include "norva/core/Application.h"
#include "norva/manager/SceneManager.h"
#include "norva/util/MsgManager.h"
#include "platform/App.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/Input.h"
#include "platform/MainQueue.h"
#include "platform/Window.h"
#include "support/LogCapture.h"
#include "support/NetKit.h"
#include "support/RecordingSound.h"
#include "support/StandInWindows.h"
#include "support/TempDir.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

using namespace velkin;
using namespace testing_support;

namespace {

const std::vector<std::string> HUB_CLASSES = {"wLoading", "wMainMenu", "wMainHud", "wTip", "wMall", "wMsgBox",
                                              "wLogin", "wConnectTest"};
const std::string EXIT_TEXT = "<black>确定要退出游戏吗？</>";

class ShellFlow : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("VELKIN_DOCUMENTS_DIR", docs.file("docs").c_str(), 1);
        sound = RecordingSoundSystem::install();
        plat::useSimulationDeviceClock();
        plat::mainQueue::setDeterministic(true);
        windows.setStamp([] {
            auto hub = std::dynamic_pointer_cast<SceneLevelSelect>(norva::SceneManager::get().getCurrentScene());
            return hub && hub->isLoading ? hub->loadingStep : -1;
        });
        velkin::runEntry();
        norva::Application::get().addAtExit(norva::Application::ExitHook([this](int code) {
            exits.push_back(code);
            exitTimes.push_back(plat::deviceTime());
        }));
        bus = std::make_unique<BusRecorder>(std::vector<std::string>{MSG_CLOSE_LOADING});
    }

    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            plat::App::get().step();
    }

    template <class S> std::shared_ptr<S> current() const
    {
        return std::dynamic_pointer_cast<S>(norva::SceneManager::get().getCurrentScene());
    }

    // Steps until the title window opened; answers the frames it took from the first step.
    int runToTitleWindow()
    {
        for (int n = 1; n <= 120; ++n) {
            frames(1);
            if (title.opened() > 0)
                return n;
        }
        return -1;
    }

    void tap(int x, int y)
    {
        plat::Input& in = plat::Input::get();
        in.injectPointerMove(x, y);
        in.injectPointerButton(true);
        frames(1);
        in.injectPointerButton(false);
        frames(1);
    }

    void pressBack()
    {
        plat::Input::get().injectKey(SDLK_ESCAPE, true);
        frames(1);
        plat::Input::get().injectKey(SDLK_ESCAPE, false);
        frames(1);
    }

    Pixel pixelOfNextFrame(int x, int y)
    {
        frames(1);
        plat::Window::get().requestCapture();
        plat::Window::get().renderFrame();
        std::vector<std::uint8_t> rgba;
        EXPECT_TRUE(plat::Window::get().readPixels(rgba));
        auto [w, h] = plat::Window::get().capturedSize();
        if (rgba.empty() || x >= w || y >= h)
            return {};
        const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + x) * 4];
        return {p[0], p[1], p[2]};
    }

    std::vector<std::shared_ptr<OpenedWindow>> exitBoxes() const
    {
        std::vector<std::shared_ptr<OpenedWindow>> out;
        for (const auto& w : windows.openedOf("wMsgBox"))
            if (w->fields->string("content") == EXIT_TEXT)
                out.push_back(w);
        return out;
    }

    // The bytes of a sound-source row's file, as the recording device names the sound.
    static std::string soundBytes(int srcId)
    {
        auto row = gfGetData(norva::Value(DATA_KEY_SOUND_SRC), norva::Value(srcId));
        auto bytes = plat::fs::readFile(row.isTable() ? row.asTable()->string("srcPath") : "");
        return bytes ? *bytes : "";
    }

    TempDir docs;
    LogCapture log;
    std::shared_ptr<RecordingSoundSystem> sound;
    StandInWindows windows{HUB_CLASSES};
    StandInTitle title;
    std::unique_ptr<BusRecorder> bus;
    std::vector<int> exits;
    std::vector<double> exitTimes;
};

} // namespace

// One boot per process: the flow runs from the title to the exit.
TEST_F(ShellFlow, FromTheTitlesStartThroughTwoHubsToTheExit)
{
    ASSERT_TRUE(plat::Window::get().hasGL33()) << plat::Window::get().rendererInfo();
    ASSERT_TRUE(current<SceneMainMenu>()) << "the title is current once the bootstrap's start returned";
    // A delayed call takes its first step on the next frame, then waits its 40 frames.
    EXPECT_EQ(runToTitleWindow(), SceneMainMenu::MAIN_WINDOW_DELAY_FRAMES + 1);
    EXPECT_FALSE(log.contains("can't find id"));

    // The title background's flat band across the middle.
    EXPECT_TRUE(near(pixelOfNextFrame(480, 320), Pixel{0xff, 0xa3, 0x00}, 2));

    // Start: three requests queued on the loopback's client end, and the first hub at once.
    std::size_t queued = 0;
    bool hubAtOnce = false;
    title.setAfterStart([&] {
        if (auto client = gConnMgr()->get(CONN_HANDLER_NAME_LOCAL))
            queued = client->queuedOutputFrames();
        hubAtOnce = current<SceneLevelSelect>() != nullptr;
    });
    auto [sx, sy] = title.startCentre();
    tap(sx, sy);
    ASSERT_EQ(title.starts(), 1);
    EXPECT_TRUE(hubAtOnce);
    EXPECT_EQ(queued, 3u) << "base info, hero list, mission list";
    auto firstHub = current<SceneLevelSelect>();
    ASSERT_TRUE(firstHub);

    // The mission list's reply opens a second hub while the first one still loads.
    std::shared_ptr<SceneLevelSelect> hub;
    int waited = 0;
    for (; waited < 60 && !hub; ++waited) {
        frames(1);
        auto now = current<SceneLevelSelect>();
        if (now && now != firstHub)
            hub = now;
    }
    ASSERT_TRUE(hub) << "no second hub";
    EXPECT_TRUE(firstHub->disposed());
    EXPECT_LE(waited, 3 * globalTickPeriod()) << "two ticks after the requests left";

    // Its loading: "gold" posted at step 50 waits for the end of the loading.
    while (hub->loadingStep < 50)
        frames(1);
    SceneMessage gold;
    gold.msgId = "gold";
    hub->postMsg(gold);
    for (int n = 0; n < 60 && hub->isLoading; ++n)
        frames(1);
    EXPECT_FALSE(hub->isLoading);
    EXPECT_EQ(bus->ids(), std::vector<std::string>{}) << "the bus delivers on its own timer";
    frames(10);

    std::vector<std::string> hubWindows;
    for (const auto& w : windows.opened()) {
        if (w->scene.lock() != std::static_pointer_cast<plat::Object>(hub))
            continue;
        std::string line = w->windowClass + "@" + std::to_string(w->stamp);
        if (w->priority)
            line += " p" + std::to_string(static_cast<int>(*w->priority));
        hubWindows.push_back(line);
    }
    EXPECT_EQ(hubWindows, (std::vector<std::string>{"wLoading@0", "wMainMenu@30", "wMainHud@30", "wTip@40 p999",
                                                    "wMall@-1"}));
    auto mall = windows.openedOf("wMall");
    ASSERT_EQ(mall.size(), 1u);
    EXPECT_EQ(mall[0]->field("page").asNumber(), 3);
    EXPECT_EQ(windows.openedOf("wLoading").size(), 2u) << "the loading window twice in a row";
    EXPECT_EQ(bus->ids(), std::vector<std::string>{MSG_CLOSE_LOADING});

    // What the replies left: the new player's heroes, the first chapter open.
    ASSERT_TRUE(gMgrTower());
    EXPECT_FALSE(gMgrTower()->towerList.empty());
    auto chapter = gfGetMapInfo()->get(8000001);
    ASSERT_TRUE(chapter.isTable());
    EXPECT_TRUE(chapter.asTable()->boolean("unlock"));

    // The login music, then the hub's.
    std::vector<std::string> played;
    for (const auto& c : sound->callsOf("play"))
        played.push_back(c.sound);
    ASSERT_FALSE(played.empty());
    const std::string login = soundBytes(SceneMainMenu::ID_SRC_SOUND_BG_LOGIN);
    const std::string main = soundBytes(SceneLevelSelect::ID_SRC_SOUND_BG_MAIN);
    ASSERT_FALSE(login.empty());
    ASSERT_FALSE(main.empty());
    EXPECT_EQ(played.front(), login);
    EXPECT_EQ(played.back(), main);

    // In the hub: the stand-in main menu, and no title background.
    auto [mx, my] = windows.centreOf("wMainMenu");
    EXPECT_TRUE(near(pixelOfNextFrame(mx, my), StandInWindows::colourOf("wMainMenu"), 2));
    EXPECT_FALSE(near(pixelOfNextFrame(480, 320), Pixel{0xff, 0xa3, 0x00}, 40));

    // Escape twice in the hub: one exit box; its back button lets the next press open a new one.
    pressBack();
    pressBack();
    ASSERT_EQ(exitBoxes().size(), 1u);
    EXPECT_TRUE(SHOW_EXIT_GAME);
    auto buttons = exitBoxes()[0]->fields->table("buttons")->listPart();
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0].asTable()->string("msgId"), "exitGame");
    norva::MsgManager::get().postMsg(buttons[1].asTable()->string("msgId"));
    frames(10);
    EXPECT_FALSE(SHOW_EXIT_GAME);
    pressBack();
    EXPECT_EQ(exitBoxes().size(), 2u) << "a new box after the back button";

    // Where the platform confirms exits itself, the first press exits without a box, 0.1 s
    // later by the clock.
    gConfirmExitGame = true;
    const double pressedAt = plat::deviceTime();
    pressBack();
    EXPECT_TRUE(exits.empty()) << "not before 0.1 s";
    frames(12);
    EXPECT_EQ(exits, std::vector<int>{0});
    EXPECT_EQ(exitBoxes().size(), 2u);
    ASSERT_EQ(exitTimes.size(), 1u);
    EXPECT_GE(exitTimes[0] - pressedAt, 0.1 - 1e-9);
    EXPECT_LT(exitTimes[0] - pressedAt, 0.1 + 3.0 / 60);
    gConfirmExitGame = false;
}

// The title window on the window harness: its Start in the local and the remote mode, the
// developer box (the tap table, the code box and the two codes) and the demo marks. Frames are
// kept as build/test-output/title_*.png.

#include "games/globals/GameMessages.h"
#include "games/globals/GlobalVars.h"
#include "games/globals/UserData.h"
#include "games/scenes/SceneLevelSelect.h"
#include "games/ui/window/wMain.h"
#include "norva/manager/SceneManager.h"
#include "norva/util/MsgManager.h"
#include "platform/CurlHttpTask.h"
#include "platform/HttpTask.h"
#include "platform/SoftKeyboard.h"
#include "support/FakeKeyboard.h"
#include "support/LoopbackHttpServer.h"
#include "support/UiHarness.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace velkin;
using norva::Table;
using norva::Value;
using testing_support::FakeKeyboard;

namespace {

// Opens the title through the same harness call for each test. Globals that choose the mode, such
// as gIsDemo and IS_CONN_SERVER, are set before openTitle, so the window sees them from its
// creation on.
class TitleWindow : public testing_support::UiHarness {
protected:
    std::shared_ptr<wMain> openTitle()
    {
        // The cast gives null when the opened window is not a wMain or nothing was opened, so
        // callers assert the result before using it.
        auto w = std::dynamic_pointer_cast<wMain>(open(wMainArgs{gfGetDataLogin()}));
        frames(2);
        return w;
    }
    std::vector<std::string> requestNames() const
    {
        // Keeps the order in which the requests were posted, so a comparison with a list checks
        // sequence and number as well as names.
        std::vector<std::string> names;
        for (const auto& r : requests())
            names.push_back(r.name);
        return names;
    }
};

} // namespace

TEST_F(TitleWindow, StartsOverTheBackgroundWithItsButtonWhereThePartPutsIt)
{
    auto w = openTitle();
    ASSERT_TRUE(w) << "wMain is registered by the boot";
    ASSERT_TRUE(w->buttonStart);
    EXPECT_EQ(w->buttonStart->getPos(), (std::pair<double, double>{303, 456}));
    EXPECT_EQ(w->buttonStart->getStoredWidth(), 354);
    EXPECT_EQ(w->editCode->getPos(), (std::pair<double, double>{0, 300}));
    ASSERT_EQ(w->gmButtons.size(), 3u);
    EXPECT_EQ(w->gmButtons[0]->getPos(), (std::pair<double, double>{684, 0}));
    EXPECT_EQ(w->gmButtons[2]->getPos(), (std::pair<double, double>{0, 542}));
    capture("title_plain.png");
    // The Start skin: its plate's red, not the view behind it.
    const auto plate = pixel(330, 500);
    EXPECT_GT(plate.r, 150);
    EXPECT_LT(plate.g, 130);
    // An ordinary build must not even mention the demo picture in the log, for instance by trying
    // to load it.
    EXPECT_TRUE(logLinesWith("demo.png").empty());
}

TEST_F(TitleWindow, TheDemoMarksShowOnlyInADemoBuild)
{
    // Has to come before openTitle, as the marks are looked for in the first frames after opening.
    gIsDemo = true;
    auto w = openTitle();
    ASSERT_TRUE(w);
    capture("title_demo.png");
    // The mark's plate at the centre of the view, over the title's band.
    const auto mark = pixel(480 - 150, 320);
    // The three channels can add up to 765, so more than 600 needs a light colour whatever its
    // tint.
    EXPECT_GT(mark.r + mark.g + mark.b, 600) << "the demo plate's light fill";
    EXPECT_TRUE(logLinesWith("can't load").empty());
}

TEST_F(TitleWindow, TheTapTableNamesNoDeveloperButtonSoOnlyATapOnTheBoxOpensTheKeyboard)
{
    auto keyboard = FakeKeyboard::android();
    // Put in place before the window opens, so every call the code box makes is recorded by the
    // fake.
    plat::softKeyboards().android = keyboard;
    auto w = openTitle();
    ASSERT_TRUE(w);
    // Three rounds over three buttons make nine taps, more than the eight entries in the table. If
    // the buttons' names counted, the table would have shrunk by the end.
    for (int round = 0; round < 3; ++round)
        for (const auto& b : w->gmButtons) {
            tapCentre(*b);
            frames(2);
        }
    EXPECT_EQ(w->unLockTable.size(), 8u);
    EXPECT_TRUE(keyboard->calls.empty()) << "the corner buttons never open the code box";

    // The table's own names, from its end, with wrong ones in between: the eighth opens the box.
    const std::vector<std::string> order = {"QS9", "GM1", "OG5", "EV2", "SQ0", "MT2", "WE6", "HH7", "ZY8"};
    for (const auto& name : order)
        w->onGMBtnClick(name);
    // Nine names went in and one of eight entries is left, so seven matched and two were passed
    // over. A wrong name is skipped without resetting the progress made so far.
    EXPECT_EQ(w->unLockTable.size(), 1u) << "MT2 came too early and was ignored";
    w->onGMBtnClick("MT2");
    EXPECT_TRUE(w->unLockTable.empty());
    EXPECT_EQ(keyboard->calls, (std::vector<std::string>{"show:", "setText:"}));
    // The table is empty now, so another name finds nothing to match and the call count stays at
    // two.
    w->onGMBtnClick("MT2");
    EXPECT_EQ(keyboard->calls.size(), 2u) << "a ninth tap does nothing";

    // Forgets the calls from the table, so the check below can be met only by the tap on the box.
    keyboard->calls.clear();
    tap(100, 320);
    frames(2);
    EXPECT_FALSE(keyboard->calls.empty()) << "a tap on the box's own area opens the keyboard";
}

TEST_F(TitleWindow, OnlyTheExactCodeSetsItsSwitch)
{
    // The flag is compared as an address, which shows which switch a code selects without setting
    // it. Null stands for a text that matches no code.
    struct Case {
        const char* text;
        bool* flag;
    };
    // Besides the two exact codes, the cases cover empty text, a trailing space, a trailing
    // newline, upper case and an extra leading letter. Trimming or ignoring case in the lookup
    // would break them.
    const Case cases[] = {{"qolmut", &do_not_show_guide_}, {"feknor", &play_fire_mode_for_free_}, {"", nullptr},
                          {"qolmut ", nullptr},           {"QOLMUT", nullptr},                 {"feknor\n", nullptr},
                          {"xqolmut", nullptr}};
    for (const Case& c : cases)
        EXPECT_EQ(wMain::switchOfCode(c.text), c.flag) << "[" << c.text << "]";
}

TEST_F(TitleWindow, StartInTheLocalModeSendsThreeRequestsInOrderThenOpensTheHubOnce)
{
    auto w = openTitle();
    ASSERT_TRUE(w);
    w->editCode->setText("qolmut");
    // Drops whatever was posted while the window opened, so the list below holds only what Start
    // sends.
    clearPosts();
    w->onClickButtonStart();
    // No frame runs between the two clicks, so the window must refuse the second by its own state
    // and not because it has already closed.
    w->onClickButtonStart();
    frames(3);
    EXPECT_EQ(requestNames(), (std::vector<std::string>{"getBaseInfo", "getVelkinList", "getMission"}))
        << "one set of requests for a double tap";
    EXPECT_TRUE(std::dynamic_pointer_cast<SceneLevelSelect>(norva::SceneManager::get().getCurrentScene()));
    // The text in the code box takes effect through Start, and only its own switch changes; the
    // other must stay false.
    EXPECT_TRUE(do_not_show_guide_);
    EXPECT_FALSE(play_fire_mode_for_free_);
    EXPECT_FALSE(logLinesWith("the developer code sets __do_not_show_guide").empty());
}

TEST_F(TitleWindow, StartInTheRemoteModeOpensTheLoginAndSendsNothing)
{
    IS_CONN_SERVER = true;
    auto w = openTitle();
    ASSERT_TRUE(w);
    clearPosts();
    w->onClickButtonStart();
    frames(3);
    EXPECT_TRUE(requests().empty());
    // The quotes are part of the search, so a window whose name merely begins or ends with wLogin
    // doesn't match.
    EXPECT_NE(windowTrees().find("\"wLogin\""), std::string::npos) << windowTrees();
    EXPECT_FALSE(std::dynamic_pointer_cast<SceneLevelSelect>(norva::SceneManager::get().getCurrentScene()));
}

TEST_F(TitleWindow, UpdateLoginInTheLocalModeLogsAndSendsNothing)
{
    auto w = openTitle();
    ASSERT_TRUE(w);
    clearPosts();
    norva::MsgManager::get().sendMsg(MSG_UPDATE_LOGIN);
    // The remote login goes out only after half a second, so a check after a few frames would pass
    // even if a request were on its way.
    frames(40);
    EXPECT_TRUE(requests().empty());
    EXPECT_FALSE(logLinesWith("updateLogin in the local mode").empty());
}

TEST_F(TitleWindow, UpdateLoginLogsInHalfASecondLaterWithTheSavedNameAndTheStoredPassword)
{
    // Makes requests go out through libcurl for this test, so what is checked is the body a server
    // really receives.
    plat::curlHttp::install();
    testing_support::LoopbackHttpServer server;
    server.setHandler([](const testing_support::LoopbackHttpServer::Request&) {
        testing_support::LoopbackHttpServer::Reply r;
        r.status = 200;
        return r;
    });
    IS_CONN_SERVER = true;
    // Points the login at the server started above, using the port it reports, so the test needs
    // no fixed port and no outside host.
    gServerAddrs()[CONN_HANDLER_NAME_AUTH] = {"http://127.0.0.1", std::to_string(server.port())};
    gfGetDataLogin()->set("name", Value("me"));
    gfGetDataLogin()->set("password", Value("secret-pw"));
    // The name and password are stored before the title opens, because openTitle hands the login
    // data to the window.
    gfSaveDataLogin();
    auto w = openTitle();
    ASSERT_TRUE(w);
    norva::MsgManager::get().sendMsg(MSG_UPDATE_LOGIN);
    frames(25);
    EXPECT_TRUE(server.requests().empty()) << "the login waits half a second";
    // The transfer runs on libcurl's own time: the frames pump it.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Each turn advances the game by one frame, which lets the delay run out, and then polls
    // libcurl, which moves the transfer on. The deadline ends the loop if no request arrives, and
    // the count below then fails.
    while (server.requests().empty() && std::chrono::steady_clock::now() < end) {
        frames(1);
        plat::curlHttp::poll(10);
    }
    const auto reqs = server.requests();
    ASSERT_EQ(reqs.size(), 1u);
    // The saved name "me" is sent with a prefix, as account_me.
    EXPECT_NE(reqs[0].body.find("account_me"), std::string::npos) << reqs[0].body;
    EXPECT_NE(reqs[0].body.find("secret-pw"), std::string::npos);
    EXPECT_TRUE(logLinesWith("secret-pw").empty()) << "the password never reaches the log";
    plat::curlHttp::shutdown();
    // Removes the factory after the shutdown, so later tests don't create tasks on a transport
    // that is no longer running.
    plat::HttpTask::setFactory(nullptr);
}

TEST_F(TitleWindow, UpdateLoginWithNoLoginServerSendsNothing)
{
    IS_CONN_SERVER = true;
    // The mode stays remote but the address is gone, so the update finds no server to log in to.
    gServerAddrs().erase(CONN_HANDLER_NAME_AUTH);
    auto w = openTitle();
    ASSERT_TRUE(w);
    norva::MsgManager::get().sendMsg(MSG_UPDATE_LOGIN);
    frames(60);
    EXPECT_TRUE(requests().empty());
    // The missing server must not close the title either; the player stays on the window.
    EXPECT_FALSE(w->isDisposed());
}

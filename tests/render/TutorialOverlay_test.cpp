// The tutorial on an offscreen 960 × 640 window with the real tutorial manager, the data set's
// finger and a placeholder battle picture: a fixture script raised by a key pauses the scene's
// world, opens the overlay along three way points and waits for the drag; the story window plays
// canned story replies. Frames are kept in build/test-output (tutorial_*.png, story_*.png).
#include "games/data/GamePoolConfig.h"
#include "games/factory/AniDriver.h"
#include "games/factory/AnimationWiring.h"
#include "games/globals/GameConst.h"
#include "games/globals/GlobalVars.h"
#include "games/globals/UserData.h"
#include "games/globals/_GVar.h"
#include "games/manager/mgrText.h"
#include "games/manager/mgrUI.h"
#include "games/system/guide/WorldPausing.h"
#include "games/system/guide/GuideManager.h"
#include "games/system/guide/GuideScriptData.h"
#include "games/system/guide/GuideScriptMachine.h"
#include "games/system/netmsg/MessageFuncs.h"
#include "games/ui/window/wGuide.h"
#include "games/ui/window/wStoryNew.h"
#include "network/ConnInfoHandlerManager.h"
#include "network/MsgCodec.h"
#include "norva/display/Layer.h"
#include "norva/display/Sprite.h"
#include "norva/factory/AniHelper.h"
#include "norva/globals/NamedValues.h"
#include "norva/globals/PoolConfig.h"
#include "norva/manager/PoolManager.h"
#include "norva/util/MsgManager.h"
#include "platform/Window.h"
#include "support/GalleryRun.h"
#include "support/GuideFixtures.h"
#include "support/TempDir.h"
#include "support/Services.h"
#include "util/RecordStore.h"

#include <gtest/gtest.h>

using namespace velkin;
using norva::Table;
using norva::TablePtr;
using norva::Value;
using testing_support::Pixel;

namespace {

// Besides filling the view, this picture is the brightness reference that the overlay checks
// measure against.
constexpr const char* PICTURE = "games/r/map/bg/map_1_1.png";

// A battle scene stand-in: the first chapter's map picture over the whole view, and a record of
// the tutorial's pause and resume.
class PictureScene : public norva::Scene, public WorldPausing {
public:
    // Goes through make so that a shared pointer owns the scene by the time onCreate calls
    // shared_from_this.
    static std::shared_ptr<PictureScene> create() { return make<PictureScene>(); }
    void pauseWorld() override { calls.push_back("pause"); }
    void resumeWorld() override { calls.push_back("resume"); }
    std::vector<std::string> calls;

protected:
    void onCreate(const norva::Params&) override
    {
        auto layer = norva::Layer::create(Table::record({{"scene", Value(shared_from_this())}}));
        auto picture = norva::Sprite::create(std::string(PICTURE));
        picture->setLayer(layer);
        picture->setSize(960, 640);
        picture->setPos(0, 0);
        // Layers hold their props weakly.
        m_picture = picture;
    }

private:
    std::shared_ptr<norva::Sprite> m_picture;
};

// Sum of the three colour channels, from 0 for black to 765 for white; alpha is left out. A
// dimming layer lowers the sum whatever the hue beneath it.
int brightness(const Pixel& p)
{
    return p.r + p.g + p.b;
}

class TutorialRun : public testing_support::GalleryRunBase {
protected:
    // Builds the world from the bottom up: fresh services, pools and animation hooks, then the
    // data tables, then the managers and windows that use them. The guide script hook goes in
    // ahead of gfInitAllDataTable so that it is in place while the tables load, and the user data
    // directory is set before the user tables are initialised.
    void SetUp() override
    {
        setUpWorld();
        // A fatal assertion inside setUpWorld returns only from that function, so without this
        // check the set-up would go on over a half-built world.
        if (HasFatalFailure())
            return;
        VIEW_W = 960;
        VIEW_H = 640;
        testing_support::renewService("PoolManager");
        testing_support::renewService("PoolConfig");
        testing_support::renewService("AniHelper");
        testing_support::renewService("data tables");
        testing_support::renewService("user data");
        norva::NamedValues::clear();
        auto c = GamePoolConfig::create()->getConfig();
        norva::PoolManager::get().init(c.limits, c.registration);
        installAnimationHooks();
        dataTableSeams().makeGuideScript = [](const Value& id, const Value& rows) {
            return Value(std::static_pointer_cast<plat::Object>(GuideScriptData::create(id, rows)));
        };
        gfInitAllDataTable();
        initData(docs.path().string());
        gfInitUserDataTable();
        norva::MsgManager::get().initialize();
        testing_support::addGuideTheme();
        gMgrText() = mgrText::create();
        gMgrUI() = mgrUI::create();
        registerGuideWindows();
        // Registered after registerGuideWindows so that the wGuide made for the script is also
        // kept in the fixture, where the test can reach its finger and bubble. The factory
        // captures this, which is why TearDown unregisters the class before the fixture goes away.
        registerWindowClass([this](const norva::Params& p) {
            overlay = wGuide::create(p);
            return overlay;
        });
        scene = PictureScene::create();
        openScene("battle", scene);
    }
    // Runs roughly backwards: the window factories go first, then the test's own references and
    // the managers, and only then are the pools and tables beneath them renewed. The globals
    // (current game data, seams, named values, view size) outlive a fixture, so each is put back
    // here or it would leak into the next test.
    void TearDown() override
    {
        unregisterWindowClass("wGuide");
        unregisterWindowClass("wStoryNew");
        scene.reset();
        overlay.reset();
        gGuideMgr().reset();
        gMgrUI().reset();
        gMgrText().reset();
        gCurGameData() = CurGameData{};
        dataTableSeams() = {};
        testing_support::renewService("record store");
        testing_support::renewService("PoolManager");
        testing_support::renewService("PoolConfig");
        testing_support::renewService("AniHelper");
        testing_support::renewService("data tables");
        testing_support::renewService("user data");
        norva::NamedValues::clear();
        VIEW_W = VIEW_H = 0;
        tearDownWorld();
    }
    // Draws and reads a frame, keeping it under the name.
    void shoot(const std::string& name)
    {
        // The ASSERT macros need a void function, so the pixels are handed over in m_pixels rather
        // than returned. A failure here ends shoot alone; the calling test carries on.
        plat::Window& w = plat::Window::get();
        const std::string shot = drawFrame(name);
        ASSERT_TRUE(w.capture(shot));
        ASSERT_TRUE(w.readPixels(m_pixels));
    }

    testing_support::TempDir docs;
    std::shared_ptr<PictureScene> scene;
    std::shared_ptr<wGuide> overlay;
};

} // namespace

TEST_F(TutorialRun, AKeyPausesTheWorldAndTheOverlayWaitsForItsDragThenTheFlagIsStored)
{
    // The fixture script, bound to a key beside the data set's own tutorial.
    auto rows = Table::make();
    // One row for each script command: the command name, then its parameters in order. showArrow
    // is the step that waits for the player, with its first rectangle in the second parameter and
    // the two further way points in the fifth.
    const std::vector<std::vector<std::string>> steps = {
        {"pauseGame"},
        {"showArrow", "UP", "{200, 250, 80, 80}", "games/r/ico/chr/1.png", "按住这里，拖到右边去！",
         "{{420, 250, 80, 80}, {640, 250, 80, 80}}", "{0, 0}", "{0, 0}", "向导"},
        {"resumeGame"},
        {"setFlag", "e2e", "true"}};
    // Turns each row into a record with cmd, para1, para2 and so on. Row keys count from 1, so
    // steps[0] is stored under 1; the showArrow row becomes cmd plus para1 to para8.
    for (std::size_t i = 0; i < steps.size(); ++i) {
        auto r = Table::record({{"cmd", Value(steps[i][0])}});
        for (std::size_t p = 1; p < steps[i].size(); ++p)
            r->set("para" + std::to_string(p), Value(steps[i][p]));
        rows->set(Value(static_cast<double>(i + 1)), Value(r));
    }
    // The loaded tables are read-only: the test's rows go into copies that replace them.
    auto scripts = gfGetData(Value(DATA_KEY_GUIDE_SCRIPT)).asTable()->copy();
    // The id 900 ties the pieces together: the script is stored under it, and the guide record
    // added below names it in its script field.
    scripts->set(Value(900),
                 Value(std::static_pointer_cast<plat::Object>(GuideScriptData::create(Value(900), Value(rows)))));
    gfInitOneDataTable(Value(DATA_KEY_GUIDE_SCRIPT), Value(scripts));
    auto guides = gfGetData(Value(DATA_KEY_GUIDE)).asTable()->copy();
    // The three do fields joined by underscores form the key UI_E2E_open that runGuide is given
    // later.
    guides->set(Value(900), Value(Table::record({{"doType", Value("UI")},
                                                {"doName", Value("E2E")},
                                                {"doPoint", Value("open")},
                                                {"script", Value(900)}})));
    gfInitOneDataTable(Value(DATA_KEY_GUIDE), Value(guides));
    // Created once both replaced tables are in place, so that whatever it reads from them includes
    // guide 900.
    gGuideMgr() = GuideManager::create();

    frames(2);
    shoot("tutorial_before.png");
    // Reference values from before the overlay opens. (100, 100) lies well away from the way
    // points, while (240, 290) is the centre of the first one: 200 + 40 and 250 + 40.
    const int outside = brightness(pixel(100, 100)), inside = brightness(pixel(240, 290));
    // Guards the dimming checks below: on a black or missing picture there would be no brightness
    // left to lose.
    ASSERT_GT(outside, 30) << "the picture shows";

    gGuideMgr()->runGuide("UI_E2E_open");
    // Checked with no frame run since runGuide, so the pause has to happen inside that call.
    EXPECT_EQ(scene->calls, (std::vector<std::string>{"pause"}));
    auto machine = gCurGameData().curGuideScriptMachine;
    // The machine has passed pauseGame and stands at showArrow; the commands after it must not
    // have run yet, which the single recorded pause also shows.
    ASSERT_TRUE(machine && machine->runState == GuideScriptMachine::STATE_PAUSED);
    frames(3);
    shoot("tutorial_overlay.png");
    // The overlay must take away more than a quarter of the light: a reference of 300 would have
    // to fall below 225.
    EXPECT_LT(brightness(pixel(100, 100)), outside * 3 / 4) << "dimmed outside the hole";
    EXPECT_LT(brightness(pixel(900, 600)), outside);
    EXPECT_NEAR(brightness(pixel(240, 290)), inside, 12) << "unchanged inside it";

    // The finger starts at the first way point (offsets w / 2 + 27, h / 2 + 41); the bubble is
    // clamped inside the view.
    ASSERT_TRUE(overlay && overlay->arrowDriver && overlay->arrowDriver->getRealPlayer());
    const auto loc = overlay->arrowDriver->getRealPlayer()->getLoc();
    // The sums come to (267, 331), with 2 pixels allowed either way for the finger's movement and
    // rounding.
    EXPECT_NEAR(loc[0], 200 + 40 + 27, 2);
    EXPECT_NEAR(loc[1], 250 + 40 + 41, 2);
    EXPECT_EQ(overlay->story->getPos(), (std::pair<double, double>{0, 290 + 160 - 120}));
    // The bubble's position is already final above, but its picture needs these further frames
    // before it can be sampled.
    frames(9);
    shoot("tutorial_bubble.png");
    const Pixel bubble = pixel(400, 420);
    EXPECT_GT(bubble.b - bubble.g, 10) << "the bubble has popped up over the green picture";

    // Touch in the first rectangle, drag through the second into the third, release there.
    stroke({{240, 290}, {300, 290}, {380, 290}, {460, 290}, {540, 290}, {620, 290}, {680, 290}});
    // A single frame after the release is enough for the script to run on through resumeGame and
    // setFlag to its end, where the current machine is cleared.
    frames(1);
    EXPECT_EQ(scene->calls, (std::vector<std::string>{"pause", "resume"}));
    EXPECT_FALSE(gCurGameData().curGuideScriptMachine);
    frames(2);
    shoot("tutorial_after.png");
    // Compared with the reference taken before the tutorial, so a dimming layer left behind would
    // show up as a darker pixel.
    EXPECT_NEAR(brightness(pixel(100, 100)), outside, 12) << "the overlay is gone";

    // A renewed record store opened on the same directory has to read the flag back from disk;
    // asking the old store could just return what it held in memory.
    testing_support::renewService("record store");
    initData(docs.path().string());
    Value stored = gfLoadData(Value(DATA_GUIDE_LOGS));
    ASSERT_TRUE(stored.isTable());
    // The script gives the flag as the text "true", but it is stored as a boolean.
    EXPECT_EQ(stored.asTable()->table("flags")->get(Value("e2e")), Value(true));
}

namespace {

// The story window over a game connection whose story requests are answered with canned lines.
class StoryRun : public TutorialRun {
protected:
    // The base set-up opens the scene and the windows; this adds the local connection that the
    // story window sends its requests through. The fatal failure check is repeated because a
    // return from the base leaves this function running.
    void SetUp() override
    {
        TutorialRun::SetUp();
        if (HasFatalFailure())
            return;
        setConnMgr(std::make_unique<ConnInfoHandlerManager>());
        ConnCallbacks cb = fakeServerClientCallbacks();
        cb.sendFunc = [this](ConnInfoHandler&, std::string bytes) {
            // One send may carry several frames. Each starts with a 4-byte length that does not
            // count itself, and its command sits 8 bytes in, so at least 12 bytes must remain
            // before a frame is looked at. With a length of 20 the next frame starts 24 bytes
            // further on.
            for (std::size_t at = 0; at + 12 <= bytes.size();) {
                const std::int32_t len = frame::readInt32(bytes.data() + at);
                if (frame::readInt32(bytes.data() + at + 8) == CMD_MISSION_STORY)
                    ++requests;
                at += 4 + static_cast<std::size_t>(len);
            }
        };
        // Incoming messages are ignored: the tests post the story replies on the bus themselves,
        // through step.
        cb.doMsgFunc = [](ConnInfoHandler&, const MsgRecord&) {};
        ASSERT_TRUE(ensureConnMgr().startHandler(CONN_HANDLER_NAME_GAME, "", "", std::string("local"), cb));
    }
    void TearDown() override
    {
        // The connection goes before the base is torn down, since its send callback writes to this
        // fixture's counter.
        setConnMgr(nullptr);
        TutorialRun::TearDown();
    }
    // The requests that left with this pump.
    int pump()
    {
        // Cleared first, so that the result covers this update alone and not requests counted by
        // an earlier pump.
        requests = 0;
        gConnMgr()->update();
        return requests;
    }
    // Has the shape of a story reply's say command: side, head picture, speaker's name and words
    // in p1 to p4.
    static Value line(const char* side, const char* head, const char* name, const char* words)
    {
        return Value(Table::record({{"cmd", Value("say")},
                                    {"p1", Value(side)},
                                    {"p2", Value(head)},
                                    {"p3", Value(name)},
                                    {"p4", Value(words)}}));
    }
    // Stands in for the server's reply. A nil value means that the story has no further step,
    // which is how the test ends it.
    static void step(const Value& l) { norva::MsgManager::get().sendMsg(MSG_NEXT_STORY, l); }
    int requests = 0;
};

} // namespace

TEST_F(StoryRun, BothSpeakersSlideInTapsFinishThenAskAndTheEmptyStepClosesTheWindow)
{
    auto w = std::dynamic_pointer_cast<wStoryNew>(gMgrUI()->showStory(Value(70001), Value(STORY_START_STATE)));
    ASSERT_TRUE(w);
    // The words are long on purpose: they must still be spooling 24 frames later, when the first
    // tap is made.
    step(line("left", "games/r/ico/chr/1.png", "队长",
              "敌人就要来了！把英雄放到路边的空地上，他们会自己攻击经过的敌人。守住这条路，别让敌人走到终点。"));
    frames(14);
    EXPECT_EQ(w->storyLeft->getPos(), (std::pair<double, double>{90, 280}));
    frames(10);
    EXPECT_TRUE(w->storyLeft->isBusy()) << "still spooling";
    // A tap during spooling only completes the text, so the pump below must find no request. It
    // takes a second tap to ask for the next line.
    tap(480, 100);
    EXPECT_FALSE(w->storyLeft->isBusy()) << "the whole text at once";
    EXPECT_EQ(pump(), 0);
    shoot("story_left.png");
    const Pixel bubble = pixel(90 + 180 + 200, 280 + 100);
    EXPECT_GT(bubble.r + bubble.g + bubble.b, 60) << "the left bubble is drawn";
    // On the bubble itself, where a player taps first.
    tap(90 + 180 + 200, 280 + 100);
    EXPECT_EQ(pump(), 1) << "the next step is asked for";

    step(line("right", "games/r/ico/chr/2.png", "斥候", "明白！我去右边看看。"));
    // This line is short enough to slide in and finish spooling within 40 frames, so here the
    // first tap already asks for the next step.
    frames(40);
    EXPECT_EQ(w->storyRight->getPos(), (std::pair<double, double>{960 - 270, 280}));
    shoot("story_right.png");
    const Pixel right = pixel(960 - 270 - 200, 280 + 60);
    EXPECT_GT(right.r + right.g + right.b, 60) << "the right bubble is drawn, on the picture's left";
    tap(480, 100);
    EXPECT_EQ(pump(), 1);

    step(Value());
    // The window is marked closed as soon as the empty step arrives, while its disposal is checked
    // only after its closing frames have run.
    EXPECT_TRUE(w->isClose);
    frames(40);
    EXPECT_TRUE(w->isDisposed());
}

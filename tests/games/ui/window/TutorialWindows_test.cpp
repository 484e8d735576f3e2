// The window base, the story speaker, the tutorial overlay and the story window on the recording
// display back end.
#include "games/SceneInit.h"
#include "games/globals/GameConst.h"
#include "games/globals/GlobalVars.h"
#include "games/globals/UserData.h"
#include "games/globals/_GVar.h"
#include "games/manager/mgrUI.h"
#include "games/model/FSMRoot.h"
#include "games/system/guide/GuideLog.h"
#include "games/system/guide/GuideManager.h"
#include "games/system/guide/GuideScriptData.h"
#include "games/system/guide/GuideScriptMachine.h"
#include "games/system/guide/GuideWiring.h"
#include "games/system/netmsg/MessageFuncs.h"
#include "games/ui/component/cStory.h"
#include "games/ui/window/wBase.h"
#include "games/ui/window/wGuide.h"
#include "games/ui/window/wStoryNew.h"
#include "network/ConnInfoHandlerManager.h"
#include "network/MsgCodec.h"
#include "norva/manager/SceneManager.h"
#include "norva/util/MsgManager.h"
#include "support/GuideFixtures.h"
#include "support/InvalidSetters.h"
#include "support/NetKit.h"
#include "support/StandInWindows.h"
#include "support/WidgetFixtures.h"
#include "support/Services.h"

#include <gtest/gtest.h>

using namespace velkin;
using norva::Table;
using norva::TablePtr;
using norva::Value;

namespace {

// A window with a tutorial identity.
using wProbeArgs = NoWindowArgsOf<"wProbe">;

class wProbe : public wBase {
public:
    using Args = wProbeArgs;
    std::string className() const override { return "wProbe"; }
    static std::shared_ptr<wProbe> create(const norva::Params& p) { return make<wProbe>(p); }
    void buildUI(const Args&) { wBase::buildUI(); }

protected:
    void initInternal() override
    {
        wBase::initInternal();
        // The triggers UI_PROBE_open and UI_PROBE_close in the tests are built on this UID.
        m_UID = "UI_PROBE";
    }
};

using Rect = std::array<double, 4>;
// Position and size in one value, {x, y, w, h}, so that a panel can be compared with a single
// check.
Rect rectOf(const norva::DisplayObject& o)
{
    const auto [x, y] = o.getPos();
    const auto [w, h] = o.getSize();
    return {x, y, w, h};
}

// Sets up the process-wide services, window classes and view size the tutorial needs, and puts
// them back afterwards. A test first describes its scripts and triggers, then calls manager() to
// hand them to the game, and only then opens windows or starts machines.
class TutorialWindows : public testing_support::WidgetFixture {
protected:
    TutorialWindows()
    {
        testing_support::renewService("data tables");
        testing_support::renewService("user data");
        testing_support::renewService("state-machine roots");
        installFSMRoots();
        bootSteps().makeFSMRoots();
        // The windows raise their keys through the tutorial's one route, as the game wires it.
        wireGuide();
        testing_support::renewService("MsgManager");
        norva::MsgManager::get().initialize();
        VIEW_W = 960;
        VIEW_H = 640;
        testing_support::addGuideTheme();
        testing_support::registerStoryTextStyle();
        for (const char* path : {"skins/empty.png", "skins/button-active.png", "skins/button-normal.png",
                                 "skins/dialog.png", cStory::PLACEHOLDER_HEAD, "head2.png"})
            if (!images.count(path))
                addImage(path, 8, 8);
        gMgrUI() = mgrUI::create();
        registerGuideWindows();
        // Registered after registerGuideWindows() so that this factory is the one in use for
        // wGuide. It creates the same window but also keeps it in `overlays`, since the tests have
        // no other handle on an overlay opened by a script.
        registerWindowClass([this](const norva::Params& p) {
            auto g = wGuide::create(p);
            overlays.push_back(g);
            return g;
        });
        registerWindowClass<wProbe>();
        scripts = Table::make();
        triggers = Table::make();
    }
    ~TutorialWindows() override
    {
        // Runs after every test of this fixture: a theme or widget key that no setter takes is
        // only logged, so it would otherwise go unnoticed.
        for (const auto& line : log.lines())
            EXPECT_FALSE(testing_support::isUnlistedInvalidSetter(line.text)) << "a key without a setter: " << line.text;
        // The wGuide factory captured this fixture, so it must not stay registered once the
        // fixture is gone.
        unregisterWindowClass("wGuide");
        unregisterWindowClass("wStoryNew");
        unregisterWindowClass("wProbe");
        gGuideMgr().reset();
        gMgrUI().reset();
        gCurGameData() = CurGameData{};
        testing_support::renewService("state-machine roots");
        testing_support::renewService("MsgManager");
        testing_support::renewService("data tables");
        testing_support::renewService("user data");
        testing_support::renewService("global tick");
        VIEW_W = VIEW_H = 0;
    }

    // Each step is a command followed by its parameters: {"setValue", "opened", "1"} becomes {cmd
    // = setValue, para1 = opened, para2 = 1}. Steps are keyed from 1. The script is only stored in
    // `scripts` here; the game gets it with manager().
    void script(double id, const std::vector<std::vector<std::string>>& steps)
    {
        auto t = Table::make();
        for (std::size_t i = 0; i < steps.size(); ++i) {
            auto r = Table::record({{"cmd", Value(steps[i][0])}});
            for (std::size_t p = 1; p < steps[i].size(); ++p)
                r->set("para" + std::to_string(p), Value(steps[i][p]));
            t->set(Value(static_cast<double>(i + 1)), Value(r));
        }
        scripts->set(Value(id),
                     Value(std::static_pointer_cast<plat::Object>(GuideScriptData::create(Value(id), Value(t)))));
    }
    void trigger(const std::string& key, double scriptId)
    {
        // Cuts at the first and the last underscore, so GAME_ITEM_drop gives GAME, ITEM and drop,
        // and a middle part may contain underscores itself. The key therefore needs at least two
        // of them.
        const auto a = key.find('_'), b = key.rfind('_');
        triggers->set(Value(static_cast<double>(triggers->length() + triggers->keyedSize() + 1)),
                      Value(Table::record({{"doType", Value(key.substr(0, a))},
                                           {"doName", Value(key.substr(a + 1, b - a - 1))},
                                           {"doPoint", Value(key.substr(b + 1))},
                                           {"script", Value(scriptId)}})));
    }
    // The tables are handed over before the manager is created. A script added after this call has
    // to be handed over again, as the test of the overlay without a scene does with script 3.
    std::shared_ptr<GuideManager> manager()
    {
        gfInitOneDataTable(DATA_KEY_GUIDE_SCRIPT, Value(scripts));
        gfInitOneDataTable(DATA_KEY_GUIDE, Value(triggers));
        gGuideMgr() = GuideManager::create();
        return gGuideMgr();
    }
    // The overlay opened last.
    std::shared_ptr<wGuide> overlay() const { return overlays.empty() ? nullptr : overlays.back(); }
    std::vector<std::shared_ptr<wGuide>> overlays;
    // Reads the guide log of the current manager, so manager() must have been called first.
    bool flag(const char* name) const { return gGuideMgr()->guideLog->checkFlag(Value(name)).truthy(); }

    TablePtr scripts, triggers;
};

} // namespace

TEST_F(TutorialWindows, AWindowRaisesItsOpenAndCloseKeysAndLeavesTheRootOnceWhenDisposed)
{
    script(1, {{"setValue", "opened", "1"}});
    script(2, {{"setValue", "closed", "1"}});
    trigger("UI_PROBE_open", 1);
    trigger("UI_PROBE_close", 2);
    manager();
    auto window = wProbe::create(Table::record({{"scene", Value(std::static_pointer_cast<plat::Object>(scene))}}));
    EXPECT_EQ(window->getState(), ST_UI_CREATE);
    EXPECT_TRUE(window->privateIndex()) << "in gUIFSMRoot from construction";
    window->buildUI({});
    // The script's parameter is the text "1", yet the log gives back the number 1.
    EXPECT_EQ(gGuideMgr()->guideLog->getValue(Value("opened")), Value(1));
    window->closeView();
    EXPECT_EQ(gGuideMgr()->guideLog->getValue(Value("closed")), Value(1));

    window->dispose();
    // Disposing only marks the window; the root still holds it until its update. The second
    // dispose() in between must change nothing.
    EXPECT_TRUE(window->isPendingRemove());
    window->dispose();
    gUIFSMRoot()->update();
    EXPECT_FALSE(window->privateIndex()) << "dropped at the end of the next update";
    EXPECT_TRUE(window->getScene() == nullptr);

    // A window without a UID raises nothing, and a window goes with its scene.
    auto plain = wGuide::create(Table::record({{"scene", Value(std::static_pointer_cast<plat::Object>(scene))}}));
    ASSERT_TRUE(plain->privateIndex());
    // Nobody disposes this window directly: closing the scene has to do it, and the root then
    // drops it at its next update in the same way.
    norva::SceneManager::get().closeScene(scene);
    EXPECT_TRUE(plain->isDisposed());
    gUIFSMRoot()->update();
    EXPECT_FALSE(plain->privateIndex());
}

TEST_F(TutorialWindows, TheWindowAnimationsMoveTheWindowAndTheClosingOnesDisposeIt)
{
    const Value sceneArg(std::static_pointer_cast<plat::Object>(scene));
    auto w = wProbe::create(Table::record({{"scene", sceneArg}}));
    int opened = 0;
    w->setWindowOpenningUpAnim([&] { ++opened; });
    frames(1);
    // One frame in, the window is still at its starting offset; the callback must have run exactly
    // once by the time it reaches 0.
    EXPECT_EQ(w->getLoc()[1], 300) << "from (0, 300)";
    frames(60);
    EXPECT_EQ(w->getLoc()[1], 0);
    EXPECT_EQ(opened, 1);
    w->setWindowClosingDownAnim();
    frames(40);
    EXPECT_TRUE(w->isDisposed()) << "0.5 s down, then disposed";

    // Closing any component disposes the whole window; the opening grows it about its centre.
    auto v = wProbe::create(Table::record({{"scene", sceneArg}}));
    v->windowW = 400;
    v->windowH = 200;
    auto part = norva::Panel::create();
    v->addChild(part);
    part->setSize(400, 200);
    const auto before = part->getPos();
    v->setWindowComponentOpenning(part);
    frames(2);
    // The panel is 400 wide, so a pivot of 200 is its middle. Moving the pivot alone would shift
    // the panel on screen, hence the check that its position is unchanged.
    EXPECT_EQ(part->getPiv()[0], 200);
    EXPECT_EQ(part->getPos(), before) << "the pivot moves, the place does not";
    frames(40);
    EXPECT_EQ(part->getScl()[0], 1);
    EXPECT_EQ(part->getColor()[3], 1);
    v->setWindowComponentClosing(part);
    frames(30);
    EXPECT_TRUE(v->isDisposed());
}

TEST_F(TutorialWindows, TheOverlayDimsAroundTheHoleAndClampsItsBubble)
{
    script(1, {{"showArrow", "UP", "{100, 200, 80, 60}", "head2.png", "hello", "", "{0, 0}", "{0, 0}", "guide"}});
    script(2, {{"showArrow", "UP", "{0, 300, 40, 40}", "", "text", "", "{5, 7}", "{0, 0}"}});
    auto mgr = manager();
    mgr->startMachine(Value(1));
    auto g = overlay();
    ASSERT_TRUE(g);
    EXPECT_EQ(g->getViewLayer()->getPriority(), mgrUI::GUIDE_PRIORITY);
    // The four panels leave exactly the hole {100, 200, 80, 60} free. Left and right take the full
    // height: right starts at 100 + 80 = 180 and is 960 - 180 = 780 wide. Top and bottom are only
    // as wide as the hole: bottom starts at 200 + 60 = 260 and is 640 - 260 = 380 high. Without
    // overlap no spot is dimmed twice.
    EXPECT_EQ(rectOf(*g->panelLeft), (Rect{0, 0, 100, 640}));
    EXPECT_EQ(rectOf(*g->panelRight), (Rect{180, 0, 780, 640}));
    EXPECT_EQ(rectOf(*g->panelTop), (Rect{100, 0, 80, 200}));
    EXPECT_EQ(rectOf(*g->panelBottom), (Rect{100, 260, 80, 380}));
    EXPECT_EQ(rectOf(*g->panelCircle), (Rect{100, 200, 80, 60}));
    EXPECT_EQ(g->panelLeft->getThemeName(), "PanelBlack");
    EXPECT_EQ(g->story->labelName->getText(), "guide");
    // Up: the bubble's centre 160 below the hole's, x clamped to [300, 660].
    EXPECT_EQ(g->story->getPos(), (std::pair<double, double>{300 - 300, 230 + 160 - 120}));
    // Back to front: the dimming panels, the hole marker, the touch panel, the bubble.
    EXPECT_EQ(g->getChildAt(6), g->panelCircle);
    EXPECT_EQ(g->getChildAt(7), g->panelTouch);
    EXPECT_EQ(g->getChildAt(8), g->story);

    // A tap outside the hole does nothing; one inside it resumes the script and closes the overlay.
    frames(2);
    // (500, 500) lies on the right panel; (120, 230) below lies in the hole, which spans 100..180
    // by 200..260.
    tap(1, 500, 500);
    EXPECT_FALSE(g->isDisposed());
    tap(1, 120, 230);
    EXPECT_TRUE(g->isDisposed());
    EXPECT_FALSE(gCurGameData().curGuideScriptMachine) << "resumed to its end";

    mgr->startMachine(Value(2));
    auto g2 = overlay();
    ASSERT_TRUE(g2 && g2 != g);
    // This hole's centre is (20, 320): x is clamped to 300 again, giving corner 0, and the
    // script's offset {5, 7} is added after the clamp, so the result is (5, 367).
    EXPECT_EQ(g2->story->getPos(), (std::pair<double, double>{0 + 5, 320 + 160 - 120 + 7})) << "x clamped, offset added";
}

TEST_F(TutorialWindows, ADragPathNeedsItsRectanglesInOrderAndAReleaseElsewhereStartsAgain)
{
    script(1, {{"showArrow", "LEFT", "{100, 100, 50, 50}", "", "", "{{300, 100, 50, 50}, {500, 100, 50, 50}}",
                "{0, 0}", "{0, 0}"},
               {"setFlag", "dragged", "true"}});
    auto mgr = manager();
    mgr->startMachine(Value(1));
    auto g = overlay();
    ASSERT_TRUE(g);
    struct Step {
        const char* kind;
        double x, y;
        std::size_t curStep;
    };
    // curStep is the rectangle expected next, the hole being the first. Touching the hole gives 2,
    // dragging into 300..350 gives 3, and a release there, short of the last rectangle, goes back
    // to 1. A drag without a new touch stays at 1, and a touch outside the hole leaves 2 as it is.
    // Reaching the last rectangle by dragging keeps 3, because only the release there finishes the
    // path.
    const std::vector<Step> steps = {
        {"touch", 120, 120, 2},   {"drag", 200, 120, 2},    {"drag", 320, 120, 3}, {"release", 320, 120, 1},
        {"drag", 520, 120, 1},    {"touch", 150, 150, 2},   {"touch", 320, 120, 2}, {"drag", 300, 100, 3},
        {"drag", 350, 150, 3},    {"drag", 500, 150, 3},
    };
    for (const Step& s : steps) {
        EXPECT_FALSE(g->hammerFunc(s.kind, s.x, s.y)) << s.kind << " " << s.x;
        EXPECT_EQ(g->curStep, s.curStep) << s.kind << " " << s.x;
    }
    EXPECT_FALSE(flag("dragged"));
    EXPECT_FALSE(flag("dragged"));
    EXPECT_TRUE(g->hammerFunc("release", 550, 150)) << "the release in the last rectangle, edges included";
    EXPECT_TRUE(flag("dragged"));
}

TEST_F(TutorialWindows, AHoleWithoutANumberTakesTheTriggersDataOrStopsItsScript)
{
    // "x" and "y" are names to be looked up in the data the trigger passes; the 100 by 100 size is
    // fixed in the script.
    const std::vector<std::string> show = {"showArrow", "DOWN", "{\"x\", \"y\", 100, 100}", "", "", "", "{0, 0}",
                                           "{0, 0}"};
    script(1, {show, {"setFlag", "done", "true"}});
    script(2, {{"setFlag", "next", "true"}});
    trigger("GAME_ITEM_drop", 1);
    trigger("UI_NEXT_open", 2);
    auto mgr = manager();
    // x and y come from this record, so the hole becomes {250, 330, 100, 100}.
    mgr->runGuide("GAME_ITEM_drop", Value(Table::record({{"x", Value(250)}, {"y", Value(330)}, {"z", Value(0)}})));
    auto g = overlay();
    ASSERT_TRUE(g);
    EXPECT_EQ(rectOf(*g->panelCircle), (Rect{250, 330, 100, 100}));
    EXPECT_TRUE(g->hammerFunc("touch", 260, 340) == false && g->curStep == 2) << "the check point took it too";
    EXPECT_TRUE(g->hammerFunc("release", 300, 400));
    g->dispose();
    EXPECT_TRUE(flag("done"));
    auto parsed = gfGetGuideScript(Value(1));
    // The first entry of pos must still be the name. Had 250 been written into the shared script,
    // the next run without data would show a hole at the old place instead of stopping.
    EXPECT_FALSE(parsed->cmds[0].record->table("pos")->at(1).isNumber()) << "the parsed script is left as it was";

    // No data: logged, the script stops (the next tutorial runs) and the overlay goes 3 frames on.
    mgr->runGuide("GAME_ITEM_drop");
    auto failed = overlay();
    ASSERT_TRUE(failed && failed != g);
    EXPECT_TRUE(log.contains("curGuideScriptData is nil in wGuide!"));
    EXPECT_FALSE(gCurGameData().curGuideScriptMachine);
    // Shows that the failed script has let go: a machine still marked as current would keep this
    // tutorial from running.
    mgr->runGuide("UI_NEXT_open");
    EXPECT_TRUE(flag("next"));
    frames(3);
    EXPECT_FALSE(failed->isDisposed());
    frames(1);
    EXPECT_TRUE(failed->isDisposed());

    // An overlay without a scene cannot show either.
    script(3, {{"showArrow", "UP", "{1, 2, 3, 4}", "", "", "", "{0, 0}", "{0, 0}"}});
    // Script 3 was added after manager(), so the table is handed over once more.
    gfInitOneDataTable(DATA_KEY_GUIDE_SCRIPT, Value(scripts));
    norva::SceneManager::get().closeScene(scene);
    // Clears the messages of the failures above, so the next check can only match a new one.
    log.clear();
    mgr->startMachine(Value(3));
    EXPECT_TRUE(log.contains("wGuide: the overlay has no scene"));
    EXPECT_FALSE(gCurGameData().curGuideScriptMachine);
}

TEST_F(TutorialWindows, TheSpeakerPopsItsBubbleAndSpoolsItsText)
{
    auto parent = norva::View::create(Table::record({{"scene", Value(std::static_pointer_cast<plat::Object>(scene))}}));
    auto bare = cStory::create();
    EXPECT_EQ(bare->getNumChildren(), 1u) << "no direction, only the hit area";
    auto left = cStory::create(Table::record({{"direction", Value(STORY_DIRECTION_LEFT)}}));
    auto right = cStory::create(Table::record({{"direction", Value(STORY_DIRECTION_RIGHT)}}));
    parent->addChild(left);
    parent->addChild(right);
    EXPECT_FALSE(left->isAnimRunning());
    // The right speaker is the left one mirrored. Its head is flipped by a scale of -1 while the
    // name keeps 1, as mirrored text could not be read.
    EXPECT_EQ(right->spriteHead->getScl()[0], -1);
    EXPECT_EQ(right->labelName->getScl()[0], 1);
    EXPECT_LT(right->panelText->getWorldLoc().first, right->getWorldLoc().first + 1) << "bubble on the other side";

    right->hideText();
    EXPECT_EQ(right->panelText->getColor(), (std::array<double, 4>{0, 0, 0, 0}));
    right->setText("一段比较长的文字，用来看看说话的气泡会不会跟着文字一起长高，一行一行地往下排，直到放不下为止。"
                   "再多写一些字，让它至少有四五行那么高，这样气泡就会超过最小的高度。");
    EXPECT_TRUE(right->isAnimRunning());
    EXPECT_EQ(right->panelText->getColor(), (std::array<double, 4>{1, 1, 1, 1})) << "shown again after hideText";
    const double h = right->labelText->getSize().second;
    // The bubble is the text's height plus 15, but a text below 124 gets the minimum of 124. The
    // check after the next one makes sure that this text really takes the growing branch.
    EXPECT_EQ(right->panelText->getSize().second, h < 124 ? 124 : h + 15);
    EXPECT_GE(h, 124) << "a long text grows the bubble";
    EXPECT_TRUE(right->isBusy());
    // 0.1 s of growing, begun the frame after the call, and the group's and the run's ends.
    frames(9);
    EXPECT_TRUE(right->isAnimRunning());
    frames(1);
    EXPECT_FALSE(right->isAnimRunning());
    // The mirrored side ends at -1 and the left speaker further down at 1: the growth must keep
    // the sign of its side.
    EXPECT_EQ(right->panelText->getScl()[0], -1);
    EXPECT_EQ(right->labelText->getColor()[3], 1);
    right->stop();
    EXPECT_FALSE(right->isBusy());

    left->setText("短");
    EXPECT_EQ(left->panelText->getSize().second, 124);
    frames(10);
    EXPECT_EQ(left->panelText->getScl()[0], 1);
}

namespace {

// The story window over a game connection whose requests are kept.
class StoryWindow : public TutorialWindows {
protected:
    // Requests end up in `transfers` and incoming messages are dropped, so the story moves on only
    // when a test calls step().
    StoryWindow()
    {
        setConnMgr(std::make_unique<ConnInfoHandlerManager>());
        ConnCallbacks cb = fakeServerClientCallbacks();
        cb.sendFunc = [this](ConnInfoHandler&, std::string bytes) { transfers.push_back(std::move(bytes)); };
        cb.doMsgFunc = [](ConnInfoHandler&, const MsgRecord&) {};
        EXPECT_TRUE(ensureConnMgr().startHandler(CONN_HANDLER_NAME_GAME, "", "", std::string("local"), cb));
    }
    // The send callback captured this fixture and writes to `transfers`; the connection has to go
    // before that member does.
    ~StoryWindow() override { setConnMgr(nullptr); }
    // The story requests that left since the last call.
    int storyRequests()
    {
        // Cleared before the update, so the count covers only what this update sends. The command
        // is read at offset 8, which needs a transfer of at least 12 bytes.
        transfers.clear();
        gConnMgr()->update();
        int n = 0;
        for (const auto& t : transfers)
            if (t.size() >= 12 && frame::readInt32(t.data() + 8) == CMD_MISSION_STORY)
                ++n;
        return n;
    }
    Value line(const char* side, const char* head, const char* words)
    {
        return Value(Table::record({{"cmd", Value("say")},
                                    {"p1", Value(side)},
                                    {"p2", Value(head)},
                                    {"p3", Value("name")},
                                    {"p4", Value(words)}}));
    }
    // Publishes the next line on the message bus, where the window listens. An empty Value is the
    // end of the story.
    void step(const Value& l) { norva::MsgManager::get().sendMsg(MSG_NEXT_STORY, l); }
    std::vector<std::string> transfers;
};

} // namespace

TEST_F(StoryWindow, SpeakersSlideInTapsCompleteThenAskAndTheEmptyStepCloses)
{
    // A reward line opens wMsgBoxItem, so the test registers a window of that class and can read
    // the fields it was opened with.
    testing_support::StandInWindows items({"wMsgBoxItem"});
    testing_support::BusRecorder bus({"storyEnd"});
    int called = 0;
    auto cb = Value(norva::makeFunction([&](norva::Args) -> Value {
        ++called;
        return Value();
    }));
    auto w = std::dynamic_pointer_cast<wStoryNew>(gMgrUI()->showStory(Value(70001), Value(0), cb));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->storyLeft->getPos(), (std::pair<double, double>{-300, 280}));
    // Both speakers start outside the view: 1010 is 50 past the right edge of 960.
    EXPECT_EQ(w->storyRight->getPos(), (std::pair<double, double>{1010, 280}));
    EXPECT_EQ(w->storyLeft->panelText->getColor()[3], 0);

    // Taps before any spoken line do not advance; nor does a reward line first, nor another side.
    tap(1, 480, 100);
    step(Value(Table::record({{"cmd", Value("reward")}, {"p1", Value(10001)}})));
    ASSERT_EQ(items.opened().size(), 1u);
    EXPECT_EQ(items.opened()[0]->field("heroId"), Value(10001));
    // "middle" is neither side, so no speaker talks and the tap after it still has nothing to
    // complete or to ask for.
    step(line("middle", "head2.png", "?"));
    tap(1, 480, 100);
    EXPECT_EQ(storyRequests(), 0);

    step(line("left", "head2.png", "你好，欢迎来到这里。今天我们要一起守住这条路，敌人会从左边一路走过来，"
                                   "把英雄放在路边，他们就会自己开火。准备好了吗？我们开始吧！"));
    EXPECT_TRUE(w->panelAnim->isRunning());
    // Long enough for the slide to end and the bubble to start growing, but not for it to finish;
    // the tap that follows has to fall into that growth.
    frames(14);
    EXPECT_TRUE(w->storyLeft->isAnimRunning()) << "the bubble pops up once the slide has ended";
    tap(1, 480, 100);
    EXPECT_TRUE(w->storyLeft->isBusy()) << "a tap while it pops up does nothing";
    frames(10);
    EXPECT_EQ(w->storyLeft->getPos(), (std::pair<double, double>{90, 280}));
    // The growth is over but the text is still spooling, and isBusy() covers both. From here the
    // first tap completes the text and the second asks for the next line.
    EXPECT_TRUE(w->storyLeft->isBusy());
    tap(1, 480, 100);
    EXPECT_FALSE(w->storyLeft->isBusy()) << "the whole text at once";
    EXPECT_EQ(storyRequests(), 0);
    tap(1, 480, 100);
    EXPECT_EQ(storyRequests(), 1);
    // No step has arrived since the request, so another tap must not send a second one.
    tap(1, 480, 100);
    EXPECT_EQ(storyRequests(), 0) << "one request outstanding";

    // The same picture again: no slide; the right speaker slides to VIEW_W - 270, sped up by a tap.
    step(line("left", "head2.png", "再说一句。"));
    // The left speaker is already in place with this picture, so the line goes straight to the
    // bubble.
    EXPECT_FALSE(w->panelAnim->isRunning());
    EXPECT_TRUE(w->storyLeft->isAnimRunning());
    step(line("right", "head2.png", "我在右边。"));
    EXPECT_EQ(w->storyLeft->panelText->getColor()[3], 0) << "both bubbles hidden for a line";
    tap(1, 480, 100);
    frames(2);
    // 960 - 270 = 690. Two frames are enough only because the tap cut the slide short.
    EXPECT_EQ(w->storyRight->getPos(), (std::pair<double, double>{690, 280}));

    // A step of the wrong shape is dropped with its message name; it does not end the story.
    step(Value(7));
    EXPECT_FALSE(w->isClose);
    EXPECT_EQ(called, 0);
    EXPECT_TRUE(log.contains("wStoryNew: next_story with a payload that is no story line, dropped: 7"));

    step(Value());
    EXPECT_EQ(called, 1);
    // The flag is set at once while the window itself stays for its closing animation; a late step
    // can still arrive in between.
    EXPECT_TRUE(w->isClose);
    step(line("left", "head2.png", "late"));
    // "right" is the side of the last line that was accepted.
    EXPECT_EQ(w->dir, "right") << "steps after closing are ignored";
    frames(30);
    EXPECT_TRUE(w->isDisposed());
    EXPECT_EQ(bus.ids(), (std::vector<std::string>{"storyEnd"}));
}

TEST_F(StoryWindow, ADialogueRemovedWithItsSceneNoLongerReceivesSteps)
{
    auto w = std::dynamic_pointer_cast<wStoryNew>(gMgrUI()->showStory(Value(70001), Value(1)));
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isProcessing());
    // The story is not finished here but loses its scene, so disposal alone has to end its
    // listening for steps.
    norva::SceneManager::get().closeScene(scene);
    EXPECT_TRUE(w->isDisposed());
    EXPECT_FALSE(w->isProcessing());
    step(line("left", "head2.png", "late"));
    // No line was ever accepted, so the side is still empty; a step that got through would have
    // set "left".
    EXPECT_EQ(w->dir, "");
    gUIFSMRoot()->update();
    EXPECT_FALSE(w->privateIndex());
}

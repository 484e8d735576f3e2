/*
 * Drives the scene manager through opening, closing, reordering, transitions, frames and input,
 * using fake scenes that write their calls into one shared log. A lifecycle step leaves two
 * entries, the hook as A.onPause and the event as A."pause", so a test can check both the order
 * and the pairing. Tests clear the log after their setup, so the comparison covers the step under
 * test. Warnings are caught separately in logLines, and the merged layers are read back from
 * plat::renderManager.
 */
#include "norva/core/Table.h"
#include "norva/manager/SceneManager.h"
#include "norva/util/Logger.h"
#include "platform/RenderTable.h"
#include "support/FakeScene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace norva;
using ::testing::ElementsAre;
using testing_support::FakeLayer;
using testing_support::FakeScene;

namespace {

class SceneManagerTest : public ::testing::Test {
protected:
    // Transitions are registered on the class and not on one manager, so those of an earlier test
    // are cleared here.
    void SetUp() override
    {
        SceneManager::clearTransitions();
        Logger::reset();
        // The target captures the fixture, so TearDown has to reset the logger before the fixture
        // is destroyed.
        Logger::setTarget([this](int, std::span<const Value> pieces) {
            std::string line;
            // Skips the first piece and adds a space after each of the others, which is why the
            // expected messages in the tests end with a space.
            for (std::size_t i = 1; i < pieces.size(); ++i)
                line += toText(pieces[i]) + " ";
            logLines.push_back(line);
        });
    }
    void TearDown() override
    {
        Logger::reset();
    }

    // Without listenToLifecycle() the quoted event entries that the tests compare would not reach
    // the log.
    std::shared_ptr<FakeScene> scene(const std::string& tag)
    {
        auto s = FakeScene::make(tag, log);
        s->listenToLifecycle();
        return s;
    }

    SceneManager& mgr() { return SceneManager::get(); }

    std::shared_ptr<std::vector<std::string>> log = std::make_shared<std::vector<std::string>>();
    std::vector<std::string> logLines;
};

// A transition whose completion the test triggers by hand.
struct HeldTransition : SceneTransition {
    std::function<void()> done;
    void play(std::function<void()> onComplete) override { done = std::move(onComplete); }
};

} // namespace

TEST_F(SceneManagerTest, SceneSwitchMakesTheCallsInOrderWithinTheCall)
{
    auto a = scene("A");
    mgr().openNextScene("a", a);
    log->clear();
    auto b = scene("B");
    auto result = mgr().openNextScene("b", b);
    EXPECT_EQ(result, b);
    // A is paused and stopped before B is created, and is destroyed and disposed before B starts,
    // so the two scenes exist side by side only while B is being created.
    EXPECT_THAT(*log, ElementsAre("A.onPause", "A.\"pause\"", "A.onStop", "A.\"stop\"", "B.onCreate",
                                  "B.\"create\"", "A.onDestroy", "A.\"destroy\"", "A.dispose", "B.onStart",
                                  "B.\"start\"", "B.onResume", "B.\"resume\""));
    EXPECT_EQ(mgr().getCurrentScene(), b);
    EXPECT_EQ(mgr().scenes().size(), 1u);
    EXPECT_EQ(b->name, "b");
    EXPECT_TRUE(b->visible);
}

TEST_F(SceneManagerTest, NestedOpeningsFromStartStepsReachTheInnermostScene)
{
    auto boot = scene("Boot");
    auto splash = scene("Splash");
    auto title = scene("Title");
    // The hooks open the next scene from inside the start step, so three openNextScene calls are
    // active at once and each outer call must cope with its scene being gone when it goes on.
    boot->onStartHook = [&] { mgr().openNextScene("scenes/Splash", splash); };
    splash->onStartHook = [&] { mgr().openNextScene("scenes/MainMenu", title); };
    auto result = mgr().openNextScene("scene_init", boot);

    EXPECT_EQ(result, title);
    ASSERT_EQ(mgr().scenes().size(), 1u);
    EXPECT_EQ(mgr().scenes()[0], title);
    EXPECT_TRUE(boot->disposed);
    EXPECT_TRUE(splash->disposed);
    auto count = [&](const std::string& entry) { return std::count(log->begin(), log->end(), entry); };
    EXPECT_EQ(count("Title.onCreate"), 1);
    EXPECT_EQ(count("Title.onStart"), 1);
    // Title is started and resumed by its own opening. The calls for Splash and Boot then finish
    // on the current scene, which is Title by now, and each adds one more resume and one more
    // "start" event. The onStart hook itself is not repeated.
    EXPECT_EQ(count("Title.onResume"), 3);
    EXPECT_EQ(count("Title.\"start\""), 3);
    EXPECT_EQ(count("Splash.onResume"), 0) << "a disposed scene is never touched again";
    EXPECT_EQ(count("Boot.onResume"), 0);
}

TEST_F(SceneManagerTest, OpeningDuringATransitionWarnsOnceAndChangesNothing)
{
    auto a = scene("A");
    auto held = std::make_shared<HeldTransition>();
    auto params = Table::make();
    // A factory can be passed directly as the animation value. This one ignores the scenes and the
    // parameters and returns the transition the test holds.
    params->set("animation", SceneManager::transitionValue([held](auto&, auto&, auto&) { return held; }));
    mgr().openNextScene("a", a, params);
    ASSERT_TRUE(mgr().isTransitioning());
    logLines.clear();

    auto b = scene("B");
    EXPECT_EQ(mgr().openNextScene("b", b), nullptr);
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_EQ(logLines[0], "SceneManager openScene() Scene transitioning! ");
    // The opening scene becomes current when its transition completes and not when it begins, so
    // there is no current scene yet even though a is being opened.
    EXPECT_EQ(mgr().getCurrentScene(), nullptr);

    held->done();
    EXPECT_FALSE(mgr().isTransitioning());
    EXPECT_EQ(mgr().getCurrentScene(), a);
}

TEST_F(SceneManagerTest, TransitionByNameGetsBothScenesAndCompletesLater)
{
    auto a = scene("A");
    mgr().openNextScene("a", a);
    std::shared_ptr<HeldTransition> held = std::make_shared<HeldTransition>();
    ScenePtr from, to;
    // The factory refers to this test's local variables and stays registered after the test ends;
    // the clearTransitions() in the next SetUp is what removes it.
    SceneManager::registerTransition("fake", [&](const ScenePtr& f, const ScenePtr& t, const Params&) {
        from = f;
        to = t;
        return held;
    });
    auto b = scene("B");
    auto params = Table::make();
    // A string is looked up among the registered transitions, in contrast to the factory value
    // used in the test above.
    params->set("animation", Value("fake"));
    mgr().openNextScene("b", b, params);
    EXPECT_EQ(from, a);
    EXPECT_EQ(to, b);
    EXPECT_FALSE(a->disposed) << "the old scene lives until the transition completes";
    held->done();
    EXPECT_TRUE(a->disposed);
    EXPECT_EQ(mgr().getCurrentScene(), b);
}

TEST_F(SceneManagerTest, OpeningWithoutASceneWarns)
{
    EXPECT_EQ(mgr().openScene("x", nullptr), nullptr);
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_EQ(logLines[0], "SceneManager openScene() Scene is nil! ");
}

TEST_F(SceneManagerTest, LoadingStepsUntilTheSceneClearsItsFlag)
{
    auto a = scene("A");
    // The scene clears its loading flag in its third loading step. Of the five frames, 1 to 3 are
    // therefore loading steps and 4 and 5 enter the frame; no frame does both.
    a->clearLoadingAfter = 3;
    mgr().openNextScene("a", a);
    log->clear();
    for (int i = 0; i < 5; ++i)
        mgr().frameStep();
    EXPECT_THAT(*log, ElementsAre("A.onLoading", "A.\"loading\"", "A.onLoading", "A.\"loading\"",
                                  "A.onLoading", "A.\"loading\"", "A.onEnterFrame", "A.\"enterFrame\"",
                                  "A.onEnterFrame", "A.\"enterFrame\""));
}

TEST_F(SceneManagerTest, AStuckLoadingSceneNeverEntersFrames)
{
    auto a = scene("A");
    // Far more steps than the ten frames below, so the flag stays set throughout and no frame may
    // be entered.
    a->clearLoadingAfter = 1000000;
    mgr().openNextScene("a", a);
    for (int i = 0; i < 10; ++i)
        mgr().frameStep();
    EXPECT_EQ(std::count(log->begin(), log->end(), "A.onEnterFrame"), 0);
}

TEST_F(SceneManagerTest, RenderTableMergesLayersByPriorityInChildOrder)
{
    auto a = scene("A");
    // Layers without a priority come first, in child order, and those with one follow from the
    // highest number down. The layer with 990 is the earlier child, yet 999 is placed before it.
    auto l1 = std::make_shared<FakeLayer>(std::nullopt, "first");
    auto l2 = std::make_shared<FakeLayer>(990, "990");
    auto l3 = std::make_shared<FakeLayer>(std::nullopt, "third");
    auto l4 = std::make_shared<FakeLayer>(999, "999");
    a->layers = {l1, l2, l3, l4};
    mgr().openNextScene("a", a);
    mgr().frameStep();
    const plat::RenderTable& table = plat::renderManager::renderTable();
    ASSERT_EQ(table.size(), 1u);
    // The scene takes a single entry of the table, and its layers form the nested table inside
    // that entry.
    ASSERT_TRUE(table[0].nested);
    std::vector<std::string> order;
    for (const plat::RenderEntry& e : *table[0].nested)
        order.push_back(std::static_pointer_cast<FakeLayer>(e.layer)->name);
    EXPECT_THAT(order, ElementsAre("first", "third", "999", "990"));
}

TEST_F(SceneManagerTest, RenderTableIsRebuiltOnlyWhenMarkedAndWithBackAndFrontLayers)
{
    auto a = scene("A");
    mgr().openNextScene("a", a);
    auto back = std::make_shared<FakeLayer>(std::nullopt, "back");
    auto front = std::make_shared<FakeLayer>(std::nullopt, "front");
    EXPECT_TRUE(mgr().addBackgroundLayer(back));
    EXPECT_FALSE(mgr().addBackgroundLayer(back));
    mgr().addFrontLayer(front);
    mgr().frameStep();
    // Read after the frame that did the rebuild, so a second rebuild in the next frame would
    // change the number.
    auto gen = plat::renderManager::generation();
    mgr().frameStep();
    EXPECT_EQ(plat::renderManager::generation(), gen) << "no change, no rebuild";
    const plat::RenderTable& table = plat::renderManager::renderTable();
    // The scene's nested entry stands between the background layer and the front layer.
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(table[0].layer, back);
    EXPECT_TRUE(table[1].nested);
    EXPECT_EQ(table[2].layer, front);
    // Returns how many layers were removed, so removing the same layer again gives 0. Adding a
    // layer twice was refused above, so one removal is enough.
    EXPECT_EQ(mgr().removeBackgroundLayer(back), 1u);
    EXPECT_EQ(mgr().removeBackgroundLayer(back), 0u);
}

TEST_F(SceneManagerTest, FindAndCloseByNameTakeTheOlderOfTwoScenes)
{
    auto a = scene("A");
    auto b = scene("B");
    // openScene, unlike openNextScene, keeps the scene below, so both scenes with this name are in
    // the list, the older one lower.
    mgr().openScene("same", a);
    mgr().openScene("same", b);
    EXPECT_EQ(mgr().findSceneByName("same"), a);
    auto params = Table::make();
    params->set("closingScene", Value("same"));
    // Closes a scene that is not on top: the lower one is disposed while b stays current.
    mgr().closeScene(params);
    EXPECT_TRUE(a->disposed);
    EXPECT_FALSE(b->disposed);
    EXPECT_EQ(mgr().getCurrentScene(), b);
}

TEST_F(SceneManagerTest, OpenOverKeepsTheSceneBelowAndClosingReturnsToIt)
{
    auto a = scene("A");
    auto b = scene("B");
    mgr().openScene("a", a);
    mgr().openScene("b", b);
    EXPECT_FALSE(a->disposed);
    EXPECT_FALSE(a->visible);
    log->clear();
    // Returns the scene that is entered as a result. The closed scene is stopped without a pause,
    // and the one below is resumed without a new start, since it was not destroyed.
    auto entered = mgr().closeScene();
    EXPECT_EQ(entered, a);
    EXPECT_THAT(*log, ElementsAre("B.onStop", "B.\"stop\"", "B.onDestroy", "B.\"destroy\"", "B.dispose",
                                  "A.onResume", "A.\"resume\""));
    EXPECT_TRUE(a->visible);
}

TEST_F(SceneManagerTest, ClosingTheOnlySceneLeavesNoCurrentScene)
{
    auto a = scene("A");
    mgr().openNextScene("a", a);
    mgr().closeScene();
    EXPECT_EQ(mgr().getCurrentScene(), nullptr);
    log->clear();
    // With no scene left a frame reaches no hook, and closing once more returns null instead of
    // failing.
    mgr().frameStep();
    EXPECT_TRUE(log->empty());
    EXPECT_EQ(mgr().closeScene(), nullptr);
}

TEST_F(SceneManagerTest, ReorderingMovesScenesWithoutLifecycleCalls)
{
    auto a = scene("A");
    mgr().openNextScene("a", a);
    mgr().orderToFront(a);
    EXPECT_EQ(mgr().getCurrentScene(), a) << "a single scene is left alone";

    auto b = scene("B");
    mgr().openScene("b", b);
    log->clear();
    // Takes a name as well as a scene. The current scene is the last one in scenes(), so moving a
    // scene to the end makes it current.
    mgr().orderToFront("a");
    EXPECT_EQ(mgr().getCurrentScene(), a);
    EXPECT_EQ(mgr().scenes().back(), a);
    mgr().orderToBack(a);
    EXPECT_EQ(mgr().getCurrentScene(), b);
    EXPECT_EQ(mgr().scenes().front(), a);
    EXPECT_TRUE(log->empty());
}

TEST_F(SceneManagerTest, InputGoesToListenersThenToTheHookUnlessStopped)
{
    Event e(Event::TOUCH_DOWN);
    mgr().routeInput(e); // no scene: dropped
    EXPECT_TRUE(log->empty());

    auto a = scene("A");
    mgr().openNextScene("a", a);
    log->clear();
    bool stop = false;
    // The listener logs itself before it may stop the event. The first routing therefore shows
    // listener and then hook, the second the listener alone.
    a->addEventListener(Event::TOUCH_DOWN, EventCallback([&](Event& ev) {
                            a->record("listener");
                            if (stop) ev.stop();
                        }));
    mgr().routeInput(e);
    EXPECT_THAT(*log, ElementsAre("A.listener", "A.onTouchDown"));
    log->clear();
    stop = true;
    mgr().routeInput(e);
    EXPECT_THAT(*log, ElementsAre("A.listener"));
}

TEST_F(SceneManagerTest, GlobalUpdateCallbackRunsEachFrameAndAFailingOneIsLogged)
{
    int calls = 0;
    mgr().registerGlobalUpdateCB([&] {
        // The counter goes up before the throw, so the failing call is counted as well. Reaching 3
        // shows that the exception did not leave frameStep() and that the callback stayed
        // registered.
        if (++calls == 2) throw std::runtime_error("boom");
    });
    mgr().frameStep();
    mgr().frameStep();
    mgr().frameStep();
    EXPECT_EQ(calls, 3);
    ASSERT_FALSE(logLines.empty());
    EXPECT_NE(logLines[0].find("boom"), std::string::npos);
}

/*
 * Runs command animations frame by frame on display objects and checks where values, callbacks and
 * events end up. An animation gets its commands first, play() only sets up a run, and the frames
 * after it drive that run; at its end it reports to the onComplete function in the context table
 * and then to the COMPLETE listeners. Frame counts follow from sixty frames a second, often with
 * one more frame in which a run starts its first action. Many commands capture local variables by
 * reference, so a run must be over or cut off before those variables go.
 */
#include "norva/display/Animation.h"
#include "norva/display/Graphics.h"
#include "norva/display/NinePatch.h"
#include "platform/Tween.h"
#include "support/DisplayFixture.h"
#include "support/Services.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

using namespace norva;

namespace {

// Records what an animation reports: the completion callback and the "complete" event, in
// order, with the context each one carried.
struct Probe {
    // Each report adds one entry to both lists, so contexts[i] belongs to got[i]; a callback
    // without a context argument adds a null to keep them in step.
    std::vector<std::string> got;
    std::vector<TablePtr> contexts;
    EventCallback listener;

    // Builds the table to hand to play(). Its function reads the context from a[1], after the
    // animation in a[0], and it captures this probe, so the probe has to outlive the run.
    Params context()
    {
        auto ctx = Table::make();
        ctx->set("onComplete", Value(makeFunction([this](Args a) {
                     got.push_back("callback");
                     contexts.push_back(a.size() > 1 ? a[1].asTable() : nullptr);
                     return Value();
                 })));
        return ctx;
    }
    void listen(Animation& a)
    {
        listener = EventCallback([this](Event& e) {
            got.push_back("event");
            contexts.push_back(e.field("context").asTable());
        });
        a.addEventListener(Event::COMPLETE, listener);
    }
    int count(const std::string& what) const
    {
        return static_cast<int>(std::count(got.begin(), got.end(), what));
    }
};

class AnimationTest : public testing_support::DisplayFixture {
public:
    // The display world comes after the extension step; these tests start before it.
    AnimationTest() { testing_support::renewService("Animation"); }

    // Public, like the helpers below, because the case table calls them through an AnimationTest
    // reference from inside a derived test class, where protected members would be out of reach.
    void step(int n = 1) { frames(n); }

    std::shared_ptr<DisplayObject> object(double x = 0, double y = 0)
    {
        auto o = DisplayObject::create();
        o->setLoc(x, y);
        return o;
    }
    // Plays and steps frames until the animation stops running (at most `limit` frames); the
    // number of frames it took.
    int runToEnd(Animation& a, const Params& ctx = nullptr, int limit = 1000)
    {
        // play() does no work itself, so a list that takes no time gives 1. A result equal to
        // limit can mean that the animation is still running.
        a.play(ctx);
        int n = 0;
        while (a.isRunning() && n < limit) {
            frames(1);
            ++n;
        }
        return n;
    }
};

// A class that animates its colour its own way: the command animation must use it.
class OwnFade : public DisplayObject {
public:
    // Halves the requested colour and counts the call, so a fade to 1 ends at 0.5 when this
    // override is used and at 1 when it is bypassed. The ease handed in is ignored.
    std::shared_ptr<plat::Action> seekColor(double r, double g, double b, double a, double seconds,
                                            std::optional<plat::Ease>) override
    {
        ++calls;
        return DisplayObject::seekColor(r * 0.5, g * 0.5, b * 0.5, a * 0.5, seconds, plat::Ease::Linear);
    }
    int calls = 0;
};

} // namespace

TEST_F(AnimationTest, DefaultsAndTargets)
{
    auto o = object();
    auto a = Animation::create(o);
    EXPECT_EQ(a->getSecond(), 1);
    EXPECT_FALSE(a->getEaseType().has_value());
    EXPECT_EQ(a->getTargets().size(), 1u);
    EXPECT_EQ(Animation::create(o, 0.0)->getSecond(), 0) << "a given 0 stays 0";
    EXPECT_TRUE(Animation::create(DisplayObjectPtr())->getTargets().empty());
    EXPECT_EQ(Animation::create({o, object()}, 2.0, plat::Ease::Linear)->getTargets().size(), 2u);
}

TEST_F(AnimationTest, InstantCommandsActOnEveryTargetWhenTheRunReachesThem)
{
    auto g = Graphics::create(Table::record({{"size", Table::list({20, 10})}}));
    auto o = object();
    auto a = Animation::create({o, g});
    // Order matters in this chain: each set comes before its add, so the location becomes 5 + 1, 6
    // + 1 and the pivot 1 + 1, 2 + 1.
    a->setLoc(5, 6)
        .addLoc(1, 1)
        .setScl(2, 3)
        .setRot(0, 0, 45)
        .setColor(0.5, 0.5, 0.5, 0.5)
        .setPiv(1, 2)
        .addPiv(1, 1);
    EXPECT_EQ(o->getLoc()[0], 0) << "nothing before play";
    a->play();
    EXPECT_EQ(o->getLoc()[0], 0) << "nor inside play";
    frames(1);
    for (DisplayObject* t : {static_cast<DisplayObject*>(o.get()), static_cast<DisplayObject*>(g.get())}) {
        EXPECT_EQ(t->getLoc(), (std::array<double, 3>{6, 7, 0}));
        EXPECT_EQ(t->getScl(), (std::array<double, 3>{2, 3, 1}));
        EXPECT_EQ(t->getRot()[2], 45);
        EXPECT_EQ(t->getColor()[3], 0.5);
        EXPECT_EQ(t->getPiv(), (std::array<double, 3>{2, 3, 0}));
    }
    EXPECT_FALSE(a->isRunning()) << "instant commands take no time";

    // No pointer to this animation is kept past the statement, yet its commands act on the next
    // frame, so a started run does not depend on the caller holding it.
    Animation::create(g)->setPos(100, 50).setVisible(false).play();
    frames(1);
    EXPECT_EQ(g->getPos(), (std::pair<double, double>{100, 50}));
    EXPECT_FALSE(g->getVisible());
    // The right edge at 300 less the width 20 gives 280, and the bottom at 200 less the height 10
    // gives 190; the scale of 2 and 3 set earlier does not enter into it.
    Animation::create(g)->setRight(300).setBottom(200).play();
    frames(1);
    EXPECT_EQ(g->getPos(), (std::pair<double, double>{280, 190}));
}

TEST_F(AnimationTest, TimedCommandsRunOneActionPerTargetAndHoldTheRun)
{
    auto o1 = object();
    auto o2 = object(10, 0);
    auto a = Animation::create({o1, o2}, 1.0, plat::Ease::Linear);
    Probe p;
    p.listen(*a);
    a->seekLoc(100, 0, 0).moveLoc(0, 10, 0, 0.5);
    a->play(p.context());
    // One frame starts the actions and thirty make half a second. The second target starts at 10
    // with 90 to go, so halfway is 10 + 45 = 55.
    frames(1 + 30);
    EXPECT_NEAR(o1->getLoc()[0], 50, 1e-9) << "halfway after half the seconds";
    EXPECT_NEAR(o2->getLoc()[0], 55, 1e-9) << "each seeks from where it started";
    frames(30);
    EXPECT_EQ(o1->getLoc()[0], 100);
    EXPECT_EQ(o2->getLoc()[0], 100);
    EXPECT_EQ(o1->getLoc()[1], 0) << "the move waits for the seek";
    // A frame to start the move, thirty for its half second and one more for the run to finish and
    // report.
    frames(1 + 30 + 1);
    EXPECT_EQ(o1->getLoc()[1], 10);
    EXPECT_EQ(o2->getLoc()[1], 10);
    EXPECT_EQ(p.got, (std::vector<std::string>{"callback", "event"}));

    // A replay makes fresh actions: the seek aims at the same values, the move adds again.
    auto nudge = Animation::create(o1, 0.1);
    nudge->moveLoc(5, 0, 0);
    runToEnd(*nudge);
    runToEnd(*nudge);
    EXPECT_EQ(o1->getLoc()[0], 110);
    // Two nudges took x from 100 to 110. The replay seeks x back to 100 and y to 0 before the move
    // adds 10, so y ends at 10 and not at 20.
    runToEnd(*a);
    EXPECT_EQ(o1->getLoc()[0], 100);
    EXPECT_EQ(o1->getLoc()[1], 10);
}

TEST_F(AnimationTest, TimedCommandsCallTheTargetsOwnMethod)
{
    auto own = DisplayObject::make<OwnFade>();
    runToEnd(Animation::create(own, 0.1)->fadeIn());
    EXPECT_EQ(own->calls, 1);
    EXPECT_EQ(own->getColor(), (std::array<double, 4>{0.5, 0.5, 0.5, 0.5}));

    addImage("skin.png", 30, 30);
    auto patch = NinePatch::create("skin.png");
    // Stretching the skin from 30 to 60 already needs a node scale of 2, so seeking a scale of 2
    // has to give 4 on the node.
    patch->setSize(60, 60);
    runToEnd(Animation::create(patch, 0.1)->seekScl(2, 2, 1));
    EXPECT_NEAR(patch->propNode().getScl()[0], 4, 1e-9) << "a nine-patch multiplies its scale";
}

TEST_F(AnimationTest, FadesSetTheStartColourFirst)
{
    auto o = object();
    o->setColor(0.3, 0.3, 0.3, 0.3);
    auto a = Animation::create(o, 1.0, plat::Ease::Linear);
    a->fadeOut().play();
    // The first frame sets white and starts the action, the second takes one step of 1/60. Without
    // the white start, alpha would go down from 0.3.
    frames(2);
    EXPECT_NEAR(o->getAlpha(), 1 - 1.0 / 60, 1e-9) << "from opaque white";
    frames(60);
    EXPECT_EQ(o->getColor(), (std::array<double, 4>{0, 0, 0, 0}));
    Animation::create(o, 1.0, plat::Ease::Linear)->fadeIn().play();
    frames(2);
    EXPECT_NEAR(o->getRed(), 1.0 / 60, 1e-9);
}

TEST_F(AnimationTest, WithoutTargetsOnlyCallsWaitsAndGroupsTakePart)
{
    std::vector<std::string> got;
    auto inner = Animation::create();
    inner->callFunc([&](Animation&) { got.push_back("inner"); });
    auto a = Animation::create();
    a->setLoc(1, 1).seekLoc(5, 5, 0, 10).callFunc([&](Animation&) { got.push_back("call"); });
    EXPECT_EQ(runToEnd(*a), 1) << "instant and timed commands without targets take no time";
    EXPECT_EQ(got, (std::vector<std::string>{"call"}));

    auto empty = Animation::create();
    EXPECT_EQ(runToEnd(*empty), 1) << "an empty list completes on the frame after play";

    auto waiting = Animation::create();
    // Half a second is thirty frames; the upper bound leaves room for the frames spent on passing
    // from the wait to the group.
    waiting->wait(0.5).parallel({inner});
    const int n = runToEnd(*waiting);
    EXPECT_GE(n, 30);
    EXPECT_LE(n, 34);
    EXPECT_EQ(got.back(), "inner");
}

TEST_F(AnimationTest, SequencerEdgeCases)
{
    struct Case {
        const char* name;
        std::function<void(AnimationTest&)> check;
    };
    const std::vector<Case> cases = {
        {"loop(2, a) plays a three times, then the loop ends",
         [](AnimationTest& t) {
             // A positive count gives the repeats after the first play, so 2 means 1 + 2 = 3
             // plays.
             int plays = 0;
             auto sub = Animation::create();
             sub->callFunc([&](Animation&) { ++plays; });
             auto a = Animation::create();
             a->loop(2, sub);
             t.runToEnd(*a);
             EXPECT_EQ(plays, 3);
             EXPECT_FALSE(a->isRunning());
         }},
        {"loop with 0 or -1 runs until stopped",
         [](AnimationTest& t) {
             for (double count : {0.0, -1.0}) {
                 int plays = 0;
                 auto sub = Animation::create();
                 sub->callFunc([&](Animation&) { ++plays; });
                 auto a = Animation::create();
                 a->loop(count, sub).play();
                 t.step(100);
                 EXPECT_TRUE(a->isRunning());
                 EXPECT_GT(plays, 10);
                 a->stop();
                 t.step(3);
                 EXPECT_FALSE(sub->isRunning());
             }
         }},
        {"stop before the first frame fires neither callback nor event",
         [](AnimationTest& t) {
             Probe p;
             int calls = 0;
             auto a = Animation::create();
             p.listen(*a);
             a->callFunc([&](Animation&) { ++calls; });
             a->play(p.context());
             a->stop();
             t.step(5);
             EXPECT_TRUE(p.got.empty());
             EXPECT_EQ(calls, 0);
             EXPECT_FALSE(a->isRunning());
         }},
        {"the callback and the event carry the very table given to play, callback first",
         [](AnimationTest& t) {
             Probe p;
             auto a = Animation::create();
             p.listen(*a);
             auto ctx = p.context();
             ctx->set("mine", Value("kept"));
             t.runToEnd(*a, ctx);
             EXPECT_EQ(p.got, (std::vector<std::string>{"callback", "event"}));
             ASSERT_EQ(p.contexts.size(), 2u);
             EXPECT_EQ(p.contexts[0], ctx);
             EXPECT_EQ(p.contexts[1], ctx);
             EXPECT_EQ(ctx->string("mine"), "kept");
             EXPECT_FALSE(ctx->boolean("stopped"));
             EXPECT_TRUE(ctx->get("currentCommand").isNil()) << "an empty chain reaches no command";
         }},
        {"a parallel group waits on a sub-animation stopped from outside until it is stopped itself",
         [](AnimationTest& t) {
             auto quick = Animation::create();
             auto slow = Animation::create();
             slow->wait(10);
             auto a = Animation::create();
             Probe p;
             p.listen(*a);
             // quick has no commands and finishes by itself, while slow is cut short, so the group
             // stays one completion short of two and goes on waiting.
             a->parallel({quick, slow}).play();
             t.step(5);
             slow->stop();
             t.step(100);
             EXPECT_TRUE(a->isRunning()) << "the stopped one never counts";
             a->stop();
             t.step(2);
             EXPECT_TRUE(p.got.empty());
         }},
        {"pause, stop, play runs unpaused and the next pause takes effect",
         [](AnimationTest& t) {
             auto o = t.object();
             auto a = Animation::create(o, 1.0, plat::Ease::Linear);
             // Sixty units in a second are one unit a frame, so eleven frames, one of them for
             // starting, move it by 10. The move is relative, so the second run adds 10 more;
             // after resume() ten frames give the full ten units because the action is already
             // going.
             a->moveLoc(60, 0, 0);
             a->play();
             t.step(11);
             a->pause();
             EXPECT_TRUE(a->isPaused());
             t.step(10);
             EXPECT_NEAR(o->getLoc()[0], 10, 1e-9) << "paused work holds";
             a->stop();
             EXPECT_FALSE(a->isPaused());
             a->play();
             t.step(11);
             EXPECT_NEAR(o->getLoc()[0], 20, 1e-9) << "the new run is not paused";
             a->pause();
             t.step(10);
             EXPECT_NEAR(o->getLoc()[0], 20, 1e-9) << "and the next pause holds it";
             a->resume();
             t.step(10);
             EXPECT_NEAR(o->getLoc()[0], 30, 1e-9);
         }},
        {"stop then play while the old run is still pending: one run, one completion",
         [](AnimationTest& t) {
             Probe p;
             int calls = 0;
             auto a = Animation::create();
             p.listen(*a);
             a->callFunc([&](Animation&) { ++calls; });
             auto ctx = p.context();
             a->play(ctx);
             a->stop();
             a->play(ctx);
             t.step(3);
             EXPECT_EQ(calls, 1);
             EXPECT_EQ(p.got, (std::vector<std::string>{"callback", "event"}));
         }},
        {"stop then play while the old run waits inside a command",
         [](AnimationTest& t) {
             Probe p;
             std::vector<std::string> order;
             auto a = Animation::create();
             p.listen(*a);
             a->wait(0.1).callFunc([&](Animation&) { order.push_back("after wait"); });
             a->play(p.context());
             // Three frames are half of the 0.1 second wait, so the old run is stopped inside it.
             // Twenty more would let both waits end, and a surviving old run would add a second
             // entry.
             t.step(3);
             a->stop();
             a->play(p.context());
             t.step(20);
             EXPECT_EQ(order, (std::vector<std::string>{"after wait"}));
             EXPECT_EQ(p.count("callback"), 1);
             EXPECT_EQ(p.count("event"), 1);
         }},
        {"play on a running animation starts nothing, on a paused one resumes",
         [](AnimationTest& t) {
             int calls = 0;
             auto a = Animation::create();
             a->wait(0.1).callFunc([&](Animation&) { ++calls; });
             a->play();
             a->play();
             t.step(2);
             a->pause();
             a->play();
             EXPECT_FALSE(a->isPaused());
             t.step(20);
             EXPECT_EQ(calls, 1);
         }},
        {"clear is ignored while running; dispose stops first and always empties",
         [](AnimationTest& t) {
             // Must come before create(), since an animation gets its dispose() when it is made.
             Animation::installDispose();
             auto a = Animation::create();
             a->wait(1);
             a->play();
             a->clear();
             EXPECT_EQ(a->getCommandCount(), 1u);
             a->dispose();
             EXPECT_FALSE(a->isRunning());
             EXPECT_EQ(a->getCommandCount(), 0u);
             t.step(2);
         }},
        {"a sequence waits for a sub-animation that was already running; a parallel group does not count it",
         [](AnimationTest& t) {
             int plays = 0;
             auto sub = Animation::create();
             sub->wait(0.2).callFunc([&](Animation&) { ++plays; });
             sub->play();
             auto seq = Animation::create();
             seq->sequence({sub});
             const int n = t.runToEnd(*seq);
             EXPECT_EQ(plays, 1) << "not restarted";
             EXPECT_GE(n, 12);
             EXPECT_LE(n, 16);

             sub->play();
             auto par = Animation::create();
             par->parallel({sub}).play();
             t.step(60);
             EXPECT_EQ(plays, 2);
             // sub has finished its second play, but the group did not start it and does not count
             // it, so the group has to be stopped by hand.
             EXPECT_TRUE(par->isRunning());
             par->stop();
         }},
        {"moveIndex in loop mode lets the run go on and keeps flipping after it completed",
         [](AnimationTest& t) {
             auto o = t.object();
             auto a = Animation::create(o);
             a->moveIndex({1, 2, 3, 4}, 0.1);
             // Only starting the flipping holds the run, so it ends after one frame. The 30 frames
             // that follow cover about five changes at six frames each.
             EXPECT_EQ(t.runToEnd(*a), 1);
             std::set<int> seen;
             for (int i = 0; i < 30; ++i) {
                 t.step(1);
                 seen.insert(o->getIndex());
             }
             EXPECT_TRUE(seen.count(1) && seen.count(2) && seen.count(3)) << "still flipping";
             a->stop();
         }},
        {"moveIndex in normal mode holds the run until the flipping ends",
         [](AnimationTest& t) {
             auto o = t.object();
             auto a = Animation::create(o);
             a->moveIndex({3, 5, 7}, 0.1, plat::Timer::Mode::Normal);
             const int n = t.runToEnd(*a);
             // Going from 3 to 5 to 7 takes two changes of six frames each, which gives the lower
             // bound of 12.
             EXPECT_GE(n, 12);
             EXPECT_LE(n, 15);
             EXPECT_EQ(o->getIndex(), 7);
         }},
        {"commands added during a run do not join it",
         [](AnimationTest& t) {
             int late = 0;
             auto a = Animation::create();
             a->wait(0.05);
             a->play();
             t.step(1);
             // The run is inside its wait of three frames here. It works on the commands that were
             // there at play(), so this one could take part only in a later play.
             a->callFunc([&](Animation&) { ++late; });
             t.step(10);
             EXPECT_FALSE(a->isRunning());
             EXPECT_EQ(late, 0);
         }},
        {"the callback may play the same animation again",
         [](AnimationTest& t) {
             int runs = 0;
             auto a = Animation::create();
             auto ctx = Table::make();
             ctx->set("onComplete", Value(makeFunction([&](Args args) {
                          // args[0] is the animation and args[1] the context. Since play() on a
                          // running animation starts nothing, the run must already count as ended
                          // when this function is called; the counter stops the chain after three
                          // runs.
                          if (++runs < 3)
                              args[0].asObjectOf<Animation>()->play(args[1].asTable());
                          return Value();
                      })));
             a->play(ctx);
             t.step(10);
             EXPECT_EQ(runs, 3);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.check(*this);
        // Ends whatever the case left running, which may refer to locals of its lambda that are
        // gone by now, before the next case steps any frames.
        root.root().clear();
    }
}

TEST_F(AnimationTest, ADisposedTargetIsSkippedAndTheRunCompletes)
{
    auto kept = object();
    auto gone = object();
    auto a = Animation::create({gone, kept}, 0.1);
    Probe p;
    p.listen(*a);
    a->setLoc(7, 7).seekLoc(20, 0, 0);
    gone->dispose();
    runToEnd(*a, p.context());
    EXPECT_EQ(kept->getLoc()[0], 20);
    EXPECT_EQ(gone->getLoc()[0], 0) << "neither the instant nor the timed command touched it";
    EXPECT_EQ(p.got, (std::vector<std::string>{"callback", "event"}));

    // Disposed while the run waits on its actions.
    auto later = object();
    auto b = Animation::create({later, kept}, 0.5);
    Probe q;
    q.listen(*b);
    b->seekLoc(0, 0, 0).setLoc(1, 1);
    b->play(q.context());
    frames(5);
    later->dispose();
    // The seek lasts thirty frames, so forty are enough for it to end and for the setLoc after it
    // to put the kept target at 1.
    frames(40);
    EXPECT_EQ(q.got, (std::vector<std::string>{"callback", "event"}));
    EXPECT_EQ(kept->getLoc()[0], 1);
}

TEST_F(AnimationTest, AThrottleOfAHundredFinishesASlideAtOnce)
{
    auto o = object();
    auto slide = Animation::create(o, 2.0);
    slide->moveLoc(300, 0, 0);
    auto outer = Animation::create();
    outer->sequence({slide});
    outer->play();
    frames(5);
    EXPECT_LT(o->getLoc()[0], 10);
    // Two seconds at a throttle of 100 shrink to little more than one frame (120 / 100 = 1.2), so
    // four frames are enough, including the one for handing it down.
    outer->setThrottle(100);
    frames(4);
    EXPECT_EQ(o->getLoc()[0], 300) << "handed down to the sub-animation after a frame";
    EXPECT_EQ(slide->getThrottle(), 100);
}

TEST_F(AnimationTest, TheActionIntervalStepsTheValues)
{
    Animation::setActionInterval(0.25);
    auto o = object();
    auto a = Animation::create(o, 1.0, plat::Ease::Linear);
    a->seekLoc(100, 0, 0).play();
    std::set<double> seen;
    // 62 frames cover the sixty of the action and its start. With steps of 0.25 the linear seek
    // may show only quarters of 100; a value in between would add an entry to the set.
    for (int i = 0; i < 62; ++i) {
        frames(1);
        seen.insert(o->getLoc()[0]);
    }
    EXPECT_EQ(seen, (std::set<double>{0, 25, 50, 75, 100}));
}

TEST_F(AnimationTest, DisposeBelongsToAnimationsMadeAfterTheExtensionStep)
{
    auto before = Animation::create();
    before->wait(1);
    // From here on new animations get a working dispose(). The one made above does not gain it:
    // its dispose() logs a message, and the run and the command stay.
    Animation::installDispose();
    auto after = Animation::create();
    after->wait(1);
    before->play();
    before->dispose();
    EXPECT_TRUE(log.contains("is given by the framework extension step"));
    EXPECT_TRUE(before->isRunning());
    EXPECT_EQ(before->getCommandCount(), 1u);
    after->play();
    after->dispose();
    EXPECT_FALSE(after->isRunning());
    EXPECT_EQ(after->getCommandCount(), 0u);
    before->stop();
}

TEST_F(AnimationTest, CustomCommandsAndFailingCallbacks)
{
    std::vector<std::string> got;
    auto cmd = Animation::newCommand(
        [&](const AnimationPtr&, const AnimationRunPtr& run) {
            got.push_back(run->context->boolean("stopped") ? "stopped" : "play");
            return plat::Task();
        },
        [&](Animation&) { got.push_back("stop"); });
    auto a = Animation::create();
    // The exception stays inside its command: it is logged, and the command after it still runs.
    a->addCommand(cmd).callFunc([](Animation&) { throw std::runtime_error("boom"); });
    a->callFunc([&](Animation&) { got.push_back("after"); });
    runToEnd(*a);
    EXPECT_EQ(got, (std::vector<std::string>{"play", "after"}));
    EXPECT_TRUE(log.contains("boom"));

    auto b = Animation::create();
    b->addCommand(cmd).wait(1).play();
    frames(2);
    b->stop();
    EXPECT_EQ(got.back(), "stop");
}

TEST_F(AnimationTest, ARunEndedFromOutsideLeavesTheAnimationIdle)
{
    auto a = Animation::create();
    a->wait(10);
    a->play();
    frames(2);
    // Takes the run away without going through stop(). The animation has to notice, because
    // clear() and play() would both do nothing while it counted as running.
    root.root().clear();
    EXPECT_FALSE(a->isRunning());
    int calls = 0;
    a->clear();
    a->callFunc([&](Animation&) { ++calls; });
    runToEnd(*a);
    EXPECT_EQ(calls, 1);
}

TEST(AttrTween, MovesAddUpWithOtherChangesAndEndExactly)
{
    testing_support::ActionRootScope root;
    auto node = plat::Node::create();
    auto move = plat::AttrTween::create(node, plat::AttrTween::Kind::Move, {{plat::Attr::LocX, 10}}, 1,
                                        plat::Ease::Linear);
    move->start();
    // Unlike the run of an animation, the action needs no extra frame for starting: thirty frames
    // already give half of the 10.
    root.frames(30);
    EXPECT_NEAR(node->getLoc()[0], 5, 1e-9);
    // A move adds its share to the value it finds, so 5 + 100 + 5 gives 110; writing start plus
    // progress would lose the 100.
    node->setLoc(node->getLoc()[0] + 100, 0);
    root.frames(30);
    EXPECT_FALSE(move->isBusy());
    EXPECT_DOUBLE_EQ(node->getLoc()[0], 110) << "the other change is kept";

    auto seek = plat::AttrTween::create(node, plat::AttrTween::Kind::Seek, {{plat::Attr::ColorA, 0}}, 0);
    seek->start();
    root.frames(1);
    EXPECT_EQ(node->getColor()[3], 0) << "a span of 0 ends on the first step";

    // The node is a temporary that no variable holds, and the action does not keep it alive, so
    // there is no target left by the first step.
    auto gone = plat::AttrTween::create(plat::Node::create(), plat::AttrTween::Kind::Seek,
                                        {{plat::Attr::LocX, 1}}, 1);
    gone->start();
    root.frames(1);
    EXPECT_FALSE(gone->isBusy()) << "a target that went away ends the action";
}

/*
 * Checks how TimelineFxManager creates named effects from a library, limits their particles and
 * reports when they end. The fixture writes a small library text with two effects, stream and
 * burst, and loads it into the shared manager. Tests then create wrappers, give them a render
 * layer and advance frames, reading live particle counts and stop callbacks. A wrapper needs its
 * layer before startParticle, or nothing starts.
 */
#include "effectsdemo/EffectLibWriter.h"
#include "norva/display/Effect.h"
#include "norva/display/Layer.h"
#include "norva/display/TimelineFxEffect.h"
#include "norva/manager/TimelineFxManager.h"
#include "support/DisplayFixture.h"

#include <gtest/gtest.h>

using namespace norva;

namespace {

class TimelineFxManagerTest : public testing_support::DisplayFixture {
protected:
    TimelineFxManagerTest()
    {
        addImage("fx/spark.png", 16, 16);
        // The stream has a constant AMOUNT of 600 and is used to fill the particle budget. The
        // burst is one-shot with a short LIFE, so that its end can be seen within a few frames.
        auto stream = efxwriter::basicEffect("stream");
        stream.layers.push_back(efxwriter::basicLayer("s").constant("AMOUNT", 600));
        auto burst = efxwriter::basicEffect("burst", 2).set("MAXGX", "5");
        burst.layers.push_back(efxwriter::basicLayer("b")
                                   .set("ONE_SHOT", "1")
                                   .set("SINGLE_PARTICLE", "1")
                                   .constant("LIFE", 100));
        const std::string text =
            efxwriter::libraryText({{"art/spark.png", 1, 1, 16, 16}}, {}, {stream, burst});
        // The image named art/spark.png in the library goes with fx/spark.png added above, as fx
        // is the folder passed to load.
        EXPECT_TRUE(TimelineFxManager::get().library().load(text, "lib.xml", "fx"));
        layer = Layer::create();
    }
    std::shared_ptr<Layer> layer;
};

} // namespace

TEST_F(TimelineFxManagerTest, UnknownNamesWarnAndSharedEffectsAreOnePerName)
{
    auto& m = TimelineFxManager::get();
    EXPECT_FALSE(m.createEffectByName("nothing"));
    EXPECT_TRUE(log.contains("copy eff is nil! nothing"));
    EXPECT_FALSE(m.getEffect("nothing"));
    auto a = m.createEffectByName("stream"), b = m.createEffectByName("stream");
    ASSERT_TRUE(a && b);
    // Two wrappers of one name have separate native effects, so they can be started and stopped on
    // their own.
    EXPECT_NE(a->native()->effect(), b->native()->effect());
    const auto shared = m.getEffect("stream");
    ASSERT_TRUE(shared) << "a made effect is kept by its name";
    EXPECT_EQ(m.getEffect("stream"), shared);
    // Backslash, bar and slash all act as separators, and only the part after the last one is
    // kept.
    EXPECT_EQ(TimelineFxManager::getTextureName("a\\b|c/d.png"), "d.png");
    a->dispose();
    b->dispose();
}

TEST_F(TimelineFxManagerTest, AWrapperStaysTouchDisabledAndAStartWithoutActionNeverCallsBack)
{
    auto w = TimelineFxManager::get().createEffectByName("burst");
    ASSERT_TRUE(w);
    w->setTouchEnabled(true);
    EXPECT_FALSE(w->isTouchEnabled());
    int calls = 0;
    w->setStopCallback([&](const Value&) { ++calls; });
    // No render layer: the native start gives nothing.
    w->startParticle();
    frames(120);
    // A start that yields nothing has no end to report, so the stop callback stays silent even
    // after 120 frames.
    EXPECT_EQ(calls, 0);
    w->dispose();
    EXPECT_TRUE(w->native()->killed());
}

TEST_F(TimelineFxManagerTest, TheStopEventFollowsTheLastParticleOfABurst)
{
    auto w = TimelineFxManager::get().createEffectByName("burst");
    ASSERT_TRUE(w);
    w->setLayer(layer);
    w->setLoc(100, 100);
    std::vector<Value> got;
    // The second argument is handed back to the callback, so one handler can tell several effects
    // apart.
    w->setStopCallback([&](const Value& v) { got.push_back(v); }, Value("tag"));
    w->startParticle();
    // All five particles are alive straight after the start, before any frame has run, and they
    // count towards the manager's usage.
    EXPECT_EQ(w->native()->effect()->liveParticles(), 5u);
    EXPECT_EQ(TimelineFxManager::get().getParticlesUsage(), 5u);
    frames(3);
    // The stop event waits for the particles to die. After 3 frames some are alive, and after 13
    // in all the event has come exactly once.
    EXPECT_TRUE(got.empty());
    frames(10);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], Value("tag"));
    EXPECT_EQ(TimelineFxManager::get().getParticlesUsage(), 0u);
    w->dispose();
}

TEST_F(TimelineFxManagerTest, ThePoolSizeIsABudgetOverEveryEffectAndTheFactorThinsBirths)
{
    auto& m = TimelineFxManager::get();
    // The 12 is shared by all effects, not granted to each. It is checked after every frame, since
    // going over it even briefly would break the limit.
    m.initPoolSize(12);
    auto a = m.createEffectByName("stream"), b = m.createEffectByName("stream");
    for (auto& w : {a, b}) {
        w->setLayer(layer);
        w->setLoc(50, 50);
        w->startParticle();
    }
    for (int i = 0; i < 30; ++i) {
        frames(1);
        EXPECT_LE(m.getParticlesUsage(), 12u);
    }
    EXPECT_EQ(m.getParticlesUsage(),
              a->native()->effect()->liveParticles() + b->native()->effect()->liveParticles());
    // Reaching exactly 12 shows that the limit is what held the count down, not a lack of births.
    EXPECT_EQ(m.getParticlesUsage(), 12u);
    // A factor of 0 ends new births in a, and stopParticle does the same for b. The particles
    // already alive then run out within the 60 frames.
    a->setCountFactor(0);
    b->stopParticle();
    frames(60);
    EXPECT_EQ(m.getParticlesUsage(), 0u);
    a->dispose();
    b->dispose();
}

TEST_F(TimelineFxManagerTest, LoadingNeedsBothPathsAndAReadableFile)
{
    auto& m = TimelineFxManager::get();
    EXPECT_FALSE(m.loadFromEff("", "fx"));
    EXPECT_FALSE(m.loadFromEff("lib.xml", ""));
    EXPECT_FALSE(m.loadFromEff("fx/none.xml", "fx"));
    EXPECT_TRUE(log.contains("fx/none.xml"));
    // The library that was loaded stays.
    auto w = m.createEffectByName("stream");
    EXPECT_TRUE(w);
    w->dispose();
}

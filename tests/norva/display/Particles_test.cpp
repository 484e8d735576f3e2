/*
 * Builds particle systems from generated description texts and checks what is taken from them:
 * pool size, blend factors, emission rate, texture and running time. The text is parsed first, its
 * texture name is then reduced to a path under the working root, and the emitter and timer act
 * once startParticle is called. Time advances by frames at 60 per second. Refused input shows up
 * as a null result, a missing texture or a log entry.
 */
#include "effectsdemo/EffectLibWriter.h"
#include "norva/display/Layer.h"
#include "norva/display/Particles.h"
#include "platform/PexPlugin.h"
#include "platform/Timer.h"
#include "support/DisplayFixture.h"

#include <gtest/gtest.h>

using namespace norva;

namespace {

// Systems made through pex are kept in a list and disposed with the fixture; a test that builds
// one directly has to dispose it itself.
class ParticlesTest : public testing_support::DisplayFixture {
protected:
    ParticlesTest() { addImage("fx/dot.png", 16, 16); }
    // Takes the running time, pool size and particle life, with times in seconds; a negative
    // duration means endless. The result is null if the text is refused, so tests assert it before
    // use.
    std::shared_ptr<Particles> pex(double duration, int max = 30, double life = 0.5)
    {
        auto p = Particles::fromPexText(
            pexwriter::pexText(pexwriter::basicPex("/home/art/res/fx/dot.png", max, life, duration)),
            "t.pex");
        if (p)
            made.push_back(p);
        return p;
    }
    // This body runs before the base fixture is destroyed, so the systems are disposed while what
    // the base provides still exists.
    ~ParticlesTest() override
    {
        for (auto& p : made)
            p->dispose();
    }
    std::vector<std::shared_ptr<Particles>> made;
};

} // namespace

TEST_F(ParticlesTest, TextureNamesAreCutAtTheirLastResFolder)
{
    // The cut falls at the last /res/: /a/res/b/res/c.png keeps only /res/c.png. A name without
    // that folder passes unchanged.
    const std::pair<const char*, const char*> cases[] = {{"/a/res/b/res/c.png", "/res/c.png"},
                                                         {"/home/x/res/fx/dot.png", "/res/fx/dot.png"},
                                                         {"dot.png", "dot.png"}};
    for (auto [name, cut] : cases) {
        EXPECT_EQ(plat::pexTextureName(name), cut) << name;
    }
    // The path loses the leading /res/ too, which leaves it relative to the working root.
    EXPECT_EQ(plat::pexTexturePath("/x/res/fx/dot.png"), "fx/dot.png");
    EXPECT_EQ(plat::pexTexturePath("fx/dot.png"), "fx/dot.png");
}

TEST_F(ParticlesTest, BadFilesAndTexturesOutsideTheRootAreRefusedWithAReason)
{
    // The two flags are separate because a refused texture does not refuse the whole description:
    // the object is still built, only without a texture.
    struct Case {
        std::string text;
        bool built;
        bool textured;
        const char* logged;
    };
    const Case cases[] = {
        {"<particleEmitterConfig><maxParticles value=", false, false, "is not XML"},
        {"<particleEmitterConfig/>", false, false, "is not a particle description"},
        {pexwriter::pexText(pexwriter::basicPex("/etc/passwd", 10, 1, -1)), true, false,
         "outside the working root"},
        {pexwriter::pexText(pexwriter::basicPex("/x/res/../../secret.png", 10, 1, -1)), true, false,
         "outside the working root"},
        {pexwriter::pexText(pexwriter::basicPex("fx/dot.png", 10, 1, -1).value("maxParticles", 1e9)), true,
         true, "is capped at 65536"},
        // Factor numbers far outside int once reached an int cast.
        {pexwriter::pexText(pexwriter::basicPex("fx/dot.png", 10, 1, -1).value("blendFuncSource", 1e19)),
         true, true, "blendFuncSource 10000000000000000000.000000 is no blend factor"},
        {pexwriter::pexText(
             pexwriter::basicPex("fx/dot.png", 10, 1, -1).value("blendFuncDestination", -1e300)),
         true, true, "blendFuncDestination"},
    };
    for (const Case& c : cases) {
        // Cleared for each row, so that a message left by an earlier one cannot satisfy the check
        // below.
        log.clear();
        auto p = Particles::fromPexText(c.text, "bad.pex");
        EXPECT_EQ(static_cast<bool>(p), c.built) << c.text;
        if (p) {
            EXPECT_EQ(static_cast<bool>(p->getTexture()), c.textured) << c.text;
            // The row asking for 1e9 particles is the one that would break this without the cap.
            EXPECT_LE(p->system()->capacity(), plat::ParticleSystem::MAX_PARTICLES);
            p->dispose();
        }
        EXPECT_TRUE(log.contains(c.logged)) << c.text << testing::PrintToString(log.texts());
    }
    EXPECT_FALSE(Particles::fromPex("fx/none.pex"));
}

TEST_F(ParticlesTest, TheFileSetsPoolBlendLifeAndAnEmissionThatKeepsThePoolFull)
{
    auto p = pex(-1, 30, 0.5);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->system()->capacity(), 30u);
    // One particle every life / pool seconds: 0.5 / 30 is about 0.0167 s, so 30 are born in the
    // time one lives and the pool stays full.
    EXPECT_DOUBLE_EQ(p->emitter()->frequency(), 0.5 / 30);
    ASSERT_TRUE(p->system()->blend());
    EXPECT_EQ(p->system()->blend()->src, plat::BlendFactor::One);
    EXPECT_EQ(p->system()->blend()->dst, plat::BlendFactor::One);
    EXPECT_EQ(p->getTexture(), p->system()->texture());
    p->startParticle();
    frames(120);
    // 120 frames are 2 s, four lifetimes, so the pool has long filled. The margin of two allows
    // for particles that have died and are not yet replaced.
    EXPECT_GE(p->system()->liveCount(), 28u);
    EXPECT_LE(p->system()->liveCount(), 30u);

    // Unknown factor numbers keep the default.
    auto other = Particles::fromPexText(pexwriter::pexText(pexwriter::basicPex("fx/dot.png", 4, 1, -1)
                                                               .value("blendFuncSource", 7)
                                                               .value("blendFuncDestination", 0x303)),
                                        "t");
    ASSERT_TRUE(other);
    // 7 matches no factor, so the source stays at One, while 0x303 is recognised and sets the
    // destination.
    EXPECT_EQ(other->system()->blend()->src, plat::BlendFactor::One);
    EXPECT_EQ(other->system()->blend()->dst, plat::BlendFactor::OneMinusSrcAlpha);
    other->dispose();
}

TEST_F(ParticlesTest, AnEndlessFileEmitsUntilStoppedAndATimedOneForItsDurationEachStart)
{
    auto endless = pex(-1);
    auto timed = pex(2);
    ASSERT_TRUE(endless && timed);
    endless->startParticle();
    timed->startParticle();
    // An endless system never starts its timer; the timer is what ends a timed one.
    EXPECT_FALSE(endless->timer()->isBusy());
    EXPECT_TRUE(timed->timer()->isBusy());
    // 2 s are 120 frames, so the emitter still runs at 119 and has stopped by 121.
    frames(119);
    EXPECT_TRUE(timed->emitter()->isStarted());
    frames(2);
    EXPECT_FALSE(timed->emitter()->isStarted());
    EXPECT_TRUE(endless->emitter()->isStarted());
    frames(600);
    EXPECT_TRUE(endless->emitter()->isStarted());
    // Stopping only ends emission. Particles already out live on for their 0.5 s, 30 frames, and
    // are long gone after 600.
    EXPECT_EQ(timed->system()->liveCount(), 0u);

    timed->startParticle();
    frames(60);
    EXPECT_TRUE(timed->emitter()->isStarted());
    // A start while running begins a fresh duration.
    timed->startParticle();
    // 60 + 90 = 150 frames after the first start, past its 120, so only the restarted timer
    // explains an emitter that still runs. Another 31 make 121 since the restart.
    frames(90);
    EXPECT_TRUE(timed->emitter()->isStarted());
    frames(31);
    EXPECT_FALSE(timed->emitter()->isStarted());
    endless->stopParticle();
    EXPECT_FALSE(endless->emitter()->isStarted());
}

TEST_F(ParticlesTest, ATextStandsForTheTexture)
{
    auto p = Particles::create(std::string("fx/dot.png"));
    EXPECT_TRUE(p->getTexture());
    p->dispose();
}

/*
 * Checks particle pools, their emitters and the sprites they draw, with time moved by hand through
 * ActionRootScope in frames of 1/60 s. A pool is sized by reserveParticles, given a state that
 * sets how long particles live and how they look, and filled by birth or by an emitter. It must be
 * started to advance, and DrawListBuilder then turns its live sprites into quads. LinearKeys, a
 * piecewise-linear curve, has a test of its own.
 */
#include "platform/DrawListBuilder.h"
#include "platform/Layer.h"
#include "platform/ParticleSystem.h"
#include "platform/RenderTable.h"
#include "support/ActionRootScope.h"

#include <gtest/gtest.h>

namespace {

// The render callback gets age as a share of the lifetime, so spriteA fades from 1 towards 0
// whatever life is. Equal lifeMin and lifeMax take chance out of the life span.
std::shared_ptr<plat::ParticleSystem> system(std::size_t n, double life = 1)
{
    auto s = plat::ParticleSystem::create();
    s->reserveParticles(n);
    auto st = std::make_shared<plat::ParticleState>();
    st->lifeMin = st->lifeMax = life;
    st->render = [](plat::Particle& p, double age, double) { p.spriteA = static_cast<float>(1 - age); };
    s->setState(1, st);
    return s;
}

} // namespace

TEST(ParticleSystem, CapacityBirthsPerStepAndTheBudgetBoundThePool)
{
    testing_support::PlatLogCapture log;
    auto big = plat::ParticleSystem::create();
    big->reserveParticles(1u << 20);
    EXPECT_EQ(big->capacity(), plat::ParticleSystem::MAX_PARTICLES);

    testing_support::ActionRootScope root;
    auto s = system(8);
    auto e = plat::ParticleEmitter::create();
    e->setSystem(s);
    EXPECT_EQ(e->surge(100), 8u);
    EXPECT_EQ(s->liveCount(), 8u);

    auto budget = std::make_shared<plat::ParticleBudget>();
    budget->limit = 5;
    auto a = system(10), b = system(10);
    a->setBudget(budget);
    b->setBudget(budget);
    int bornA = 0, bornB = 0;
    // Six births are tried against the shared limit of 5, so one is refused although both pools
    // still have room.
    for (int i = 0; i < 3; ++i) {
        bornA += a->birth(0, 0, 0);
        bornB += b->birth(0, 0, 0);
    }
    EXPECT_EQ(bornA + bornB, 5);
    EXPECT_EQ(budget->used, 5u);
    // Stopping a pool hands its places back to the budget, which leaves only the count of b.
    a->stop();
    EXPECT_EQ(budget->used, 5u - static_cast<unsigned>(bornA));

    auto half = system(10);
    half->setEmissionFactor(0.5);
    int born = 0;
    for (int i = 0; i < 8; ++i)
        born += half->birth(0, 0, 0);
    EXPECT_EQ(born, 4);
    EXPECT_TRUE(log.lines().size() >= 1);
}

TEST(ParticleSystem, ParticlesAgeDieAndMoveOncePerStepWhileStarted)
{
    testing_support::ActionRootScope root;
    auto s = system(4, 0.5);
    s->start();
    ASSERT_TRUE(s->birth(10, 20, 0));
    s->particle(0).dx = 60;
    root.frames(1);
    EXPECT_DOUBLE_EQ(s->particle(0).x, 11);
    EXPECT_TRUE(s->particle(0).sprite);
    // One frame of a 0.5 s life is an age of 0.0333, so alpha is about 0.9667.
    EXPECT_NEAR(s->particle(0).spriteA, 1 - (1.0 / 60) / 0.5, 1e-6);
    s->pause(true);
    root.frames(5);
    EXPECT_DOUBLE_EQ(s->particle(0).x, 11);
    s->pause(false);
    // With the frame before the pause this makes 31 frames, about 0.517 s, just past the 0.5 s
    // life.
    root.frames(30);
    EXPECT_EQ(s->liveCount(), 0u);
}

TEST(ParticleSystem, ATimedEmitterEmitsItsCountEveryIntervalThroughItsTransform)
{
    testing_support::ActionRootScope root;
    auto s = system(64, 10);
    s->start();
    auto e = plat::ParticleEmitter::create();
    e->setSystem(s);
    e->setLoc(100, 50);
    e->setRot(90);
    // The rectangle is the single point (10, 0), so the birth place is predictable: turned 90
    // degrees it is (0, 10), and the location moves it to (100, 60).
    e->setRect(10, 0, 10, 0);
    e->setFrequency(0.1);
    e->setEmission(2);
    e->start();
    // 61 frames are just over one second, so the tenth interval has passed: 10 intervals of 2 make
    // 20. The 10 s life keeps particles from dying before the count.
    root.frames(61);
    EXPECT_EQ(s->liveCount(), 20u);
    EXPECT_NEAR(s->particle(0).x, 100, 1e-9);
    EXPECT_NEAR(s->particle(0).y, 60, 1e-9);
    e->stop();
    root.frames(30);
    EXPECT_EQ(s->liveCount(), 20u);
    testing_support::PlatLogCapture log;
    // An interval of zero is refused and the old one stays.
    e->setFrequency(0);
    EXPECT_DOUBLE_EQ(e->frequency(), 0.1);
}

TEST(LinearKeys, ClampAtBothEndsAndInterpolateBetween)
{
    plat::LinearKeys k{{{0, 1}, {100, 3}, {200, 3}}};
    const std::pair<double, double> cases[] = {{-5, 1}, {0, 1}, {50, 2}, {150, 3}, {1e9, 3}};
    for (auto [t, v] : cases) {
        EXPECT_DOUBLE_EQ(k.at(t), v) << t;
    }
    EXPECT_DOUBLE_EQ(plat::LinearKeys{}.at(3), 0);
}

TEST(ParticleSystem, LiveSpritesAreOneDrawItemOfTurnedScaledTintedQuadsFromTheirFrames)
{
    testing_support::ActionRootScope root;
    auto layer = plat::Layer::create();
    auto vp = plat::Viewport::create();
    vp->setSize(960, 640);
    vp->setScale(960, -640);
    vp->setOffset(-1, 1);
    layer->setViewport(vp);
    auto s = system(8, 10);
    s->setFrames({{-5, -5, 5, 5, 0, 0, 0.5f, 1}, {-2, -1, 2, 1, 0.5f, 0, 1, 1}});
    s->state()->render = [](plat::Particle& p, double, double) {
        p.spriteSclX = p.x > 100 ? 2 : 1;
        p.spriteRot = p.x > 100 ? 90 : 0;
        p.spriteIdx = p.x > 100 ? 2 : 7;
        p.spriteR = 1, p.spriteG = 0.5f, p.spriteB = 0, p.spriteA = 0.5f;
    };
    layer->insertProp(s);
    s->start();
    ASSERT_TRUE(s->birth(50, 60, 0));
    ASSERT_TRUE(s->birth(200, 100, 0));
    ASSERT_TRUE(s->birth(300, 300, 0));
    plat::RenderTable table{{layer, nullptr}};
    plat::DrawList list;
    // Born but not yet updated: nothing drawn.
    plat::DrawListBuilder().build(table, list, 960, 640);
    EXPECT_TRUE(list.items.empty());
    root.frames(1);
    plat::DrawListBuilder().build(table, list, 960, 640);
    ASSERT_EQ(list.items.size(), 1u);
    ASSERT_EQ(list.vertices.size(), 12u);
    // A frame index past the last shows the last frame; colours are premultiplied.
    const auto& a = list.vertices[0];
    EXPECT_FLOAT_EQ(a.x, 48);
    EXPECT_FLOAT_EQ(a.y, 59);
    EXPECT_FLOAT_EQ(a.u, 0.5f);
    // Red 1 × alpha 0.5 is 127.5 of 255, stored as 128; green 0.5 × 0.5 is 63.75, stored as 64.
    EXPECT_EQ(a.r, 128);
    EXPECT_EQ(a.g, 64);
    EXPECT_EQ(a.a, 128);
    // Twice as wide, a quarter turn clockwise on the y-down screen: the top-left corner
    // (-4, -1) goes to (1, -4).
    const auto& b = list.vertices[4];
    EXPECT_NEAR(b.x, 201, 1e-4);
    EXPECT_NEAR(b.y, 96, 1e-4);
    EXPECT_FLOAT_EQ(b.u, 0.5f);
}

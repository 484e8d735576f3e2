/*
 * Runs effect libraries, written as XML text in memory, through the loader and watches the effects
 * and particle layers that come out. A test describes an effect with the writer's helpers, loads
 * it, creates it by name, and then either starts it and steps frames or calls a layer's reset(),
 * setGlobalAttr() and surge() by hand. Starting needs a layer to be set first. Loading reports
 * failure for an unusable text, whereas a broken effect, layer or value shows up in the log when
 * the effect is created.
 */
#include "effectsdemo/EffectLibWriter.h"
#include "norva/display/Effect.h"
#include "norva/display/EffectParticle.h"
#include "norva/display/EffectTimelineFX.h"
#include "norva/display/Layer.h"
#include "platform/Texture.h"
#include "platform/Timer.h"
#include "support/DisplayFixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <set>

using namespace norva;
using efxwriter::basicEffect;
using efxwriter::basicLayer;

namespace {

// A loader of its own over an in-memory library, and a layer to start effects in.
class EffectTest : public testing_support::DisplayFixture {
protected:
    // The images must be registered before a library is loaded, since its shapes refer to them by
    // file name within the folder fx.
    EffectTest()
    {
        addImage("fx/spark.png", 64, 32);
        addImage("fx/ring.png", 32, 32);
        layer = Layer::create();
    }
    // The effects are disposed here, while the layer and loader members still exist; those are
    // destroyed after this body has run.
    ~EffectTest() override
    {
        for (auto& e : made)
            e->dispose();
    }

    std::vector<efxwriter::Shape> shapes() const
    {
        // Each shape gives an image path, the index that layers refer to, a frame count and the
        // frame size. The mixed separators in the first path make each load also go through the
        // file name cutting.
        return {{"C:\\art/spark.png", 1, 4, 16, 16}, {"ring.png", 2, 1, 32, 32}};
    }
    bool load(const std::vector<efxwriter::Effect>& effects,
              const std::vector<efxwriter::Folder>& folders = {}, bool createOnLoad = false)
    {
        return loader.loadFromText(efxwriter::libraryText(shapes(), folders, effects), "test.xml", "fx",
                                   createOnLoad);
    }
    // The effect built from one EFFECT, in the layer at (x, y).
    std::shared_ptr<Effect> effect(const efxwriter::Effect& def, double x = 100, double y = 100)
    {
        // Each call loads a library holding just this effect in place of the earlier one. Effects
        // made before stay usable, as a test may run two in turn.
        if (!load({def}))
            return nullptr;
        // The name is taken from the first attribute, so the definition has to keep NAME in front.
        auto e = loader.createEffectByName(def.attrs.front().second);
        if (e) {
            // The layer comes first because startParticle() refuses to run without one. The
            // default location (100, 100) lies within the bounds, so the layers are not paused.
            e->setLayer(layer);
            e->setLoc(x, y);
            made.push_back(e);
        }
        return e;
    }
    static efxwriter::Effect withLayers(efxwriter::Effect e, int n)
    {
        for (int i = 1; i <= n; ++i)
            e.layers.push_back(basicLayer("L" + std::to_string(i)));
        return e;
    }

    // The argument is the capacity of each particle system. Tests that ask for far more particles
    // expect exactly 64.
    EffectTimelineFX loader{64};
    std::shared_ptr<Layer> layer;
    std::vector<std::shared_ptr<Effect>> made;
};

} // namespace

TEST_F(EffectTest, ImageUrlsKeepOnlyTheFileNameAfterTheLastSeparatorOfAnyKind)
{
    const std::pair<const char*, const char*> cases[] = {{"plain.png", "plain.png"},
                                                         {"a/b/c.png", "c.png"},
                                                         {"a\\b/c\\d.png", "d.png"},
                                                         {"x|y.png", "y.png"},
                                                         {"C:\\art/spark.png", "spark.png"}};
    for (auto [url, name] : cases) {
        EXPECT_EQ(EffectTimelineFX::fileNameOf(url), name) << url;
    }
}

TEST_F(EffectTest, ShapesNamingOneImageShareItsTextureAndTheLaterFrameData)
{
    const std::string text =
        efxwriter::libraryText({{"a/spark.png", 1, 4, 16, 16}, {"b\\spark.png", 2, 2, 32, 16}}, {}, {});
    ASSERT_TRUE(loader.loadFromText(text, "t", "fx"));
    const auto& t = loader.textures();
    ASSERT_EQ(t.textures.size(), 2u);
    // Both paths end in spark.png, so they lead to one texture. Frame data is looked up by
    // texture, hence shape 1 also ends up with the 2 frames and width 32 of the later shape.
    EXPECT_EQ(t.textures.at(1), t.textures.at(2));
    const auto* data = t.frames(t.textures.at(1).get());
    ASSERT_TRUE(data);
    EXPECT_EQ(data->frames, 2);
    EXPECT_EQ(data->rectW, 32);
}

TEST_F(EffectTest, LoaderKeysFoldersCachesAndBuildsOnLoadOnlyWhenAsked)
{
    // The definitions have one, two and three layers, so the number of particles in a built effect
    // tells which of them it came from.
    auto top = withLayers(basicEffect("E"), 1);
    auto folderE = withLayers(basicEffect("E"), 2);
    auto clash = withLayers(basicEffect("F/E"), 3);
    ASSERT_TRUE(load({top}, {{"F", {folderE}}}));
    EXPECT_TRUE(loader.effects().empty());
    EXPECT_EQ(loader.textures().textures.size(), 2u);

    auto inFolder = loader.getEffect("F/E");
    ASSERT_TRUE(inFolder);
    EXPECT_EQ(inFolder->particles.size(), 2u);
    // getEffect() keeps what it builds and returns the same object again, while
    // createEffectByName() builds a new one on each call. A name that is not found must not leave
    // an empty entry in the cache.
    EXPECT_EQ(loader.getEffect("F/E"), inFolder);
    auto bare = loader.createEffectByName("E");
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->particles.size(), 1u);
    EXPECT_NE(loader.createEffectByName("E"), bare);
    EXPECT_FALSE(loader.getEffect("nothing"));
    EXPECT_FALSE(loader.effects().count("nothing"));

    // Built at load: the top-level "F/E" replaces the folder's effect of that key.
    ASSERT_TRUE(load({top, clash}, {{"F", {folderE}}}, true));
    ASSERT_EQ(loader.effects().size(), 2u);
    EXPECT_EQ(loader.effects().at("F/E")->particles.size(), 3u);
    EXPECT_EQ(loader.effects().at("E")->particles.size(), 1u);
    loader.dispose();
    for (auto& e : {inFolder, bare})
        e->dispose();
}

TEST_F(EffectTest, FailedLoadsLogTheFileAndReasonAndKeepTheEarlierLibrary)
{
    ASSERT_TRUE(load({withLayers(basicEffect("keep"), 1)}));
    auto kept = loader.getEffect("keep");
    ASSERT_TRUE(kept);
    struct Case {
        const char* text;
        const char* logged;
    };
    // The first text ends with its tags open, and the second is well formed but has no SHAPES.
    // After either one the effect built earlier must still be the same object and both textures
    // must remain.
    const Case cases[] = {
        {"<EFFECTS><SHAPES>", "is not XML"},
        {"<EFFECTS><EFFECT NAME=\"x\"/></EFFECTS>", "has no SHAPES"},
    };
    for (const Case& c : cases) {
        log.clear();
        EXPECT_FALSE(loader.loadFromText(c.text, "broken.xml", "fx")) << c.text;
        EXPECT_TRUE(log.contains(c.logged)) << c.text;
        EXPECT_TRUE(log.contains("broken.xml")) << c.text;
        EXPECT_EQ(loader.getEffect("keep"), kept);
        EXPECT_EQ(loader.textures().textures.size(), 2u);
    }
    log.clear();
    EXPECT_FALSE(loader.loadFromEff("fx/missing.xml", "fx"));
    EXPECT_TRUE(log.contains("fx/missing.xml"));
    EXPECT_FALSE(loader.loadFromEff("", "fx"));
    kept->dispose();
}

TEST_F(EffectTest, BadLibrariesSkipWhatTheyBreakWithAnErrorNamingEffectLayerAndElement)
{
    struct Case {
        const char* what;
        std::function<void(efxwriter::Effect&)> breakIt;
        bool built;
        std::size_t layers;
        const char* logged;
    };
    // Damage to something the whole effect needs prevents the effect, damage inside a layer costs
    // that layer alone, and a bad optional number costs only the value. The expected layer counts
    // of 0, 1 and 2 follow from that.
    const Case cases[] = {
        {"no EFFECT_LENGTH", [](auto& e) { e.attrs.erase(e.attrs.begin() + 2); }, false, 0, "EFFECT_LENGTH"},
        {"no ALPHA curve", [](auto& e) { e.curve("ALPHA", {}); }, false, 0, "ALPHA"},
        {"no SHAPE_INDEX", [](auto& e) { e.layers[0].shapeIndex.clear(); }, true, 1,
         "effect bad, layer L1 lacks the required element SHAPE_INDEX"},
        {"unknown shape", [](auto& e) { e.layers[0].shapeIndex = "9"; }, true, 1, "names no shape"},
        {"no ALPHA_OVERTIME", [](auto& e) { e.layers[0].curve("ALPHA_OVERTIME", {}); }, true, 1,
         "ALPHA_OVERTIME"},
        {"no colour list", [](auto& e) { e.layers[1].curve("GREEN_OVERTIME", {}); }, true, 1,
         "layer L2 lacks the required element GREEN_OVERTIME"},
        {"no LIFE", [](auto& e) { e.layers[0].curve("LIFE", {}); }, true, 1, "LIFE"},
        {"a number that is not finite", [](auto& e) { e.set("MAXGX", "nan"); }, true, 2,
         "MAXGX is no finite number"},
        {"a key that is not finite",
         [](auto& e) {
             e.layers[0].curve("BASE_SPEED", {{0, INFINITY}});
         },
         true, 1, "BASE_SPEED"},
    };
    for (const Case& c : cases) {
        log.clear();
        auto def = withLayers(basicEffect("bad"), 2);
        c.breakIt(def);
        // Loading succeeds even for a broken effect; the error is logged when the effect is built
        // in the next step.
        ASSERT_TRUE(load({def})) << c.what;
        auto e = loader.createEffectByName("bad");
        EXPECT_EQ(static_cast<bool>(e), c.built) << c.what;
        if (e) {
            EXPECT_EQ(e->particles.size(), c.layers) << c.what;
            e->dispose();
        }
        EXPECT_TRUE(log.contains(c.logged)) << c.what << "\n" << testing::PrintToString(log.texts());
    }
}

TEST_F(EffectTest, BadShapesAreSkippedAndTheirLayersWithThem)
{
    // Each round has one measure at or below 0. Such a shape gives no texture, so the layer using
    // it is dropped, but the effect itself is still created with no layers.
    for (auto [frames, w, h] : {std::tuple{0, 16, 16}, {1, 0, 16}, {1, 16, -2}}) {
        log.clear();
        auto def = withLayers(basicEffect("e"), 1);
        ASSERT_TRUE(loader.loadFromText(efxwriter::libraryText({{"spark.png", 1, frames, w, h}}, {}, {def}),
                                        "t", "fx"));
        EXPECT_TRUE(loader.textures().textures.empty());
        EXPECT_TRUE(log.contains("needs FRAMES, WIDTH and HEIGHT above 0"));
        auto e = loader.createEffectByName("e");
        ASSERT_TRUE(e);
        EXPECT_TRUE(e->particles.empty());
        e->dispose();
    }
}

TEST_F(EffectTest, SevenLayersAreRefreshedAFifthAtATimeInTheirOrder)
{
    auto e = effect(withLayers(basicEffect("seven"), 7));
    ASSERT_TRUE(e);
    e->startParticle();
    // Starting already performs one refresh, so its result is the first entry and not the first
    // tick's.
    std::vector<std::vector<int>> seen{e->lastRefreshed()};
    const double span = e->step;
    for (int frame = 1; seen.size() < 7 && frame < 200; ++frame) {
        // A frame lasts 1/60 and a tick 1/45, so some frames run no tick. Comparing the execution
        // count keeps the same refresh from being recorded twice.
        const auto before = e->timer()->getTimesExecuted();
        frames(1);
        if (e->timer()->getTimesExecuted() != before)
            seen.push_back(e->lastRefreshed());
    }
    // The layers are dealt into five slots, so 6 shares a turn with 1 and 7 with 2. After the
    // fifth turn the round begins again.
    const std::vector<std::vector<int>> expected{{1, 6}, {2, 7}, {3}, {4}, {5}, {1, 6}, {2, 7}};
    EXPECT_EQ(seen, expected);
    EXPECT_DOUBLE_EQ(span, 1.0 / 45);
}

TEST_F(EffectTest, TheEffectTimeRunsOnWithoutALengthAndStartsAgainAfterOne)
{
    // A length of 0 means that the effect does not end. 60 frames make 45 ticks, or 1000 ms, well
    // past the last ALPHA key at 100, whose value 0.25 is then held.
    auto endless = basicEffect("endless").set("EFFECT_LENGTH", "0").curve("ALPHA", {{0, 1}, {100, 0.25}});
    auto e = effect(withLayers(endless, 1));
    ASSERT_TRUE(e);
    e->startParticle();
    frames(60);
    EXPECT_NEAR(e->effectTime(), 45 * (1000.0 / 45), 1e-6);
    EXPECT_DOUBLE_EQ(e->ealpha, 0.25);

    auto looped = effect(withLayers(basicEffect("looped").set("EFFECT_LENGTH", "100"), 1));
    ASSERT_TRUE(looped);
    looped->startParticle();
    double highest = 0;
    bool wrapped = false;
    // 30 frames are half a second, enough for several laps of 100 ms, so the time must be seen to
    // drop at least once.
    for (int i = 0; i < 30; ++i) {
        const double before = looped->effectTime();
        frames(1);
        highest = std::max(highest, looped->effectTime());
        wrapped = wrapped || looped->effectTime() < before;
    }
    EXPECT_TRUE(wrapped);
    // The tick at or past the length schedules the restart; the next frame starts from 0.
    EXPECT_LT(highest, 100 + 2 * 1000.0 / 45);
}

TEST_F(EffectTest, AnEffectOutsideItsBoundsOrWithoutALayerPausesItsLayers)
{
    auto e = effect(withLayers(basicEffect("pause"), 2));
    ASSERT_TRUE(e);
    EXPECT_DOUBLE_EQ(e->boundsXMax, 960);
    EXPECT_DOUBLE_EQ(e->boundsYMax, 640);
    struct Case {
        double x, y;
        bool paused;
    };
    // The bounds are inclusive: an effect exactly on a corner runs, and a step of 0.01 beyond
    // pauses it.
    const Case cases[] = {{100, 100, false},
                          {0, 0, false},
                          {e->boundsXMax, e->boundsYMax, false},
                          {-0.5, 10, true},
                          {10, -1, true},
                          {e->boundsXMax + 1, 10, true},
                          {10, e->boundsYMax + 0.01, true}};
    for (const Case& c : cases) {
        e->setLoc(c.x, c.y);
        EXPECT_EQ(e->checkPause(), c.paused) << c.x << "," << c.y;
        EXPECT_EQ(e->particles[0]->system()->isPaused(), c.paused);
    }
    // The effect goes back inside the bounds first, so the missing layer is the one reason left
    // for it to count as off screen.
    e->setLoc(10, 10);
    e->setLayer(nullptr);
    EXPECT_TRUE(e->outScreenEffect());
}

TEST_F(EffectTest, StartingNeedsALayerAndStoppingAnIdleEffectCallsNothing)
{
    auto def = withLayers(basicEffect("start"), 1);
    ASSERT_TRUE(load({def}));
    auto e = loader.createEffectByName("start");
    ASSERT_TRUE(e);
    // This effect was not made through effect(), so it has to be added by hand to be disposed with
    // the others.
    made.push_back(e);
    int stops = 0;
    e->setStopCallback([&] { ++stops; });
    e->startParticle();
    EXPECT_TRUE(log.contains("please setLayer before startParticle!!"));
    EXPECT_FALSE(e->running);
    // The refused start left the effect idle, so stopping it must not reach the callback; the
    // count goes up only for the stop after a real start.
    e->stopParticle();
    EXPECT_EQ(stops, 0);
    e->setLayer(layer);
    e->startParticle();
    EXPECT_TRUE(e->running);
    // The layers begin paused; the next tick resumes them on screen.
    EXPECT_TRUE(e->particles[0]->system()->isPaused());
    // Two frames last 2/60, longer than a tick of 1/45, so at least one tick has run by then.
    frames(2);
    EXPECT_FALSE(e->particles[0]->system()->isPaused());
    e->stopParticle();
    EXPECT_EQ(stops, 1);
}

TEST_F(EffectTest, PriorityGoesToEveryLayerAfterItsIndex)
{
    auto def = withLayers(basicEffect("prio"), 2);
    def.layers[0].set("LAYER", "3");
    def.layers[1].set("LAYER", "1");
    auto e = effect(def);
    ASSERT_TRUE(e);
    // A layer's priority is the effect's plus its LAYER value plus 1: 10 + 3 + 1 = 14 and 10 + 1 +
    // 1 = 12. The sorted list starts with the lower LAYER, while particles keeps the order of the
    // definition.
    e->setPriority(10);
    EXPECT_EQ(e->particles[0]->getPriority(), 14);
    EXPECT_EQ(e->particles[1]->getPriority(), 12);
    EXPECT_EQ(e->particlesSorted.front(), e->particles[1]);
}

TEST(TransAngle, ShiftsByMinus90OnlyWhenAsked)
{
    EXPECT_EQ(transAngle(30, true), -60);
    EXPECT_EQ(transAngle(30, false), 30);
    // The shifted angle is not brought back into a range: -90 becomes -180.
    EXPECT_EQ(transAngle(-90, true), -180);
}

TEST_F(EffectTest, OneShotBurstsGiveOneParticlePerGridPoint)
{
    struct Case {
        int type;
        const char* maxGx;
        std::size_t born;
    };
    // Type 0 has a single point. Types 2 and 3 count MAXGX alone, so the MAXGY of 5 does not turn
    // 10 into 50. The request for 1e12 points ends at the loader's capacity of 64.
    const Case cases[] = {{0, "10", 1}, {2, "10", 10}, {3, "4", 4}, {2, "1e12", 64}};
    for (const Case& c : cases) {
        auto def = basicEffect("burst", c.type).set("MAXGX", c.maxGx).set("MAXGY", "5");
        def.layers.push_back(basicLayer("b").set("ONE_SHOT", "1").set("SINGLE_PARTICLE", "1"));
        auto e = effect(def);
        ASSERT_TRUE(e);
        e->startParticle();
        EXPECT_EQ(e->particles[0]->system()->liveCount(), c.born) << c.type << " " << c.maxGx;
        frames(10);
        // After ten more frames some particles may have died, so the count may be lower, but the
        // burst must not have been repeated.
        EXPECT_LE(e->particles[0]->system()->liveCount(), c.born);
    }
}

TEST_F(EffectTest, EllipsePointsSitAroundTheCircleAtEqualSteps)
{
    auto def = basicEffect("ring", 3).set("EMITATPOINTS", "1").set("MAXGX", "4").set("ELLIPSE_ARC", "360");
    def.constant("AREA_WIDTH", 100).constant("AREA_HEIGHT", 100);
    // RELATIVE makes positions count from the effect, so the points lie around (0, 0) and not
    // around its location (100, 100).
    def.layers.push_back(basicLayer("r").set("RELATIVE", "1"));
    auto e = effect(def);
    ASSERT_TRUE(e);
    e->startParticle();
    auto& layer0 = *e->particles[0];
    layer0.reset();
    layer0.emitter()->surge(4);
    // Four points over 360 degrees are 90 apart, and the first one already sits one step on, at 90
    // degrees: 50 · cos 90 = 0 and 50 · sin 90 = 50. The last is at 360, and each particle is
    // turned by its own angle.
    const double expected[4][2] = {{0, 50}, {-50, 0}, {0, -50}, {50, 0}};
    ASSERT_EQ(layer0.system()->liveCount(), 4u);
    for (int i = 0; i < 4; ++i) {
        const auto& p = layer0.system()->particle(static_cast<std::size_t>(i));
        EXPECT_NEAR(p.x, expected[i][0], 1e-9) << i;
        EXPECT_NEAR(p.y, expected[i][1], 1e-9) << i;
        EXPECT_NEAR(p.rot, 90.0 * (i + 1), 1e-9);
    }
}

TEST_F(EffectTest, AreaPointsFillTheGridRowByRowAndWrap)
{
    auto def = basicEffect("grid", 1).set("EMITATPOINTS", "1").set("MAXGX", "3").set("MAXGY", "2");
    def.constant("AREA_WIDTH", 90).constant("AREA_HEIGHT", 40);
    def.layers.push_back(basicLayer("g").set("RELATIVE", "1"));
    auto e = effect(def);
    ASSERT_TRUE(e);
    e->startParticle();
    auto& l = *e->particles[0];
    l.system()->stop();
    // Resetting sets the point counter back, so that the first particle of the burst has count 1;
    // without it the expected table would be shifted.
    l.reset();
    l.emitter()->surge(7);
    // count 1..7: columns count mod 3, rows floor(count / 3) mod 2.
    const double expected[7][2] = {{30, 0}, {60, 0}, {0, 20}, {30, 20}, {60, 20}, {0, 0}, {30, 0}};
    ASSERT_EQ(l.system()->liveCount(), 7u);
    for (int i = 0; i < 7; ++i) {
        EXPECT_DOUBLE_EQ(l.system()->particle(static_cast<std::size_t>(i)).x, expected[i][0]) << i;
        EXPECT_DOUBLE_EQ(l.system()->particle(static_cast<std::size_t>(i)).y, expected[i][1]) << i;
    }
}

TEST_F(EffectTest, ParticlesBornBetweenUpdatesShareLifeFrameAndColourButNotTheirDraws)
{
    auto def = basicEffect("share");
    def.layers.push_back(basicLayer("s")
                             .set("RANDOM_START_FRAME", "1")
                             .set("RANDOM_COLOR", "1")
                             .set("ANGLE_TYPE", "1")
                             .set("ANGLE_OFFSET", "180")
                             .constant("LIFE_VARIATION", 400)
                             .constant("BASE_SPIN", 60)
                             .constant("SPIN_VARIATION", 600)
                             .constant("BASE_SPEED", 10)
                             .constant("VELOCITY_VARIATION", 50)
                             .curve("RED_OVERTIME", {{0, 0}, {1, 255}})
                             .curve("GREEN_OVERTIME", {{0, 255}, {1, 0}}));
    auto e = effect(def);
    ASSERT_TRUE(e);
    auto& l = *e->particles[0];
    for (int round = 0; round < 3; ++round) {
        // The particles of the last round are cleared first. setGlobalAttr() then makes the shared
        // draw, and it has to come before the burst that uses it.
        l.system()->stop();
        l.setGlobalAttr(0, *e);
        l.emitter()->surge(6);
        ASSERT_EQ(l.system()->liveCount(), 6u);
        std::set<double> spins, speeds, rots;
        const auto& first = l.system()->particle(0);
        for (std::size_t i = 0; i < 6; ++i) {
            const auto& p = l.system()->particle(i);
            EXPECT_EQ(p.term, first.term);
            EXPECT_EQ(p.idx, first.idx);
            EXPECT_EQ(p.r, first.r);
            EXPECT_EQ(p.g, first.g);
            spins.insert(p.spinBase);
            speeds.insert(p.velo);
            rots.insert(p.rot);
        }
        // A set drops duplicates, so a size of 6 means that each particle made its own draw of
        // spin, speed and angle.
        EXPECT_EQ(spins.size(), 6u);
        EXPECT_EQ(speeds.size(), 6u);
        EXPECT_EQ(rots.size(), 6u);
        // Frames count from 1, and the sheet of shape 1 has 4.
        EXPECT_GE(first.idx, 1);
        EXPECT_LE(first.idx, 4);
    }
}

TEST_F(EffectTest, AlignWithLockedAngleNeverSpinsAndLayersWithoutListsKeepTheirBirthValues)
{
    struct Case {
        const char* what;
        std::function<void(efxwriter::Layer&)> setUp;
        bool spins;
        bool moves;
    };
    // Both base values are set for each case, so movement depends on the lists: BASE_SPEED has no
    // effect without VELOCITY_OVERTIME, nor BASE_SPIN without SPIN_OVERTIME. The locked angle wins
    // even over a spin list.
    const Case cases[] = {
        {"align, locked",
         [](auto& l) {
             l.set("ANGLE_TYPE", "0")
                 .set("LOCK_ANGLE", "1")
                 .constant("SPIN_OVERTIME", 1)
                 .constant("VELOCITY_OVERTIME", 1);
         },
         false, true},
        {"random, spin list", [](auto& l) { l.constant("SPIN_OVERTIME", 1); }, true, false},
        {"no spin list", [](auto&) {}, false, false},
    };
    for (const Case& c : cases) {
        auto def = basicEffect("spin");
        auto l = basicLayer("s").constant("BASE_SPIN", 600).constant("BASE_SPEED", 60);
        c.setUp(l);
        def.layers.push_back(l);
        auto e = effect(def);
        ASSERT_TRUE(e);
        e->startParticle();
        frames(3);
        auto& sys = *e->particles[0]->system();
        ASSERT_GT(sys.liveCount(), 0u) << c.what;
        // The values are taken after birth and compared two frames later, so what the particle was
        // born with does not count as movement.
        const double rot = sys.particle(0).rot, x = sys.particle(0).x, y = sys.particle(0).y;
        frames(2);
        EXPECT_EQ(sys.particle(0).rot != rot, c.spins) << c.what;
        EXPECT_EQ(sys.particle(0).x != x || sys.particle(0).y != y, c.moves) << c.what;
    }
}

TEST_F(EffectTest, OneKeyListsActAsConstantsAndAnAbsentGlobalVelocityCountsAsOne)
{
    auto def = basicEffect("one");
    def.layers.push_back(basicLayer("o")
                             .constant("ALPHA_OVERTIME", 0.5)
                             .constant("SCALE_X_OVERTIME", 2)
                             .constant("SPIN_OVERTIME", 3)
                             .constant("VELOCITY_OVERTIME", 0.5)
                             .constant("RED_OVERTIME", 51)
                             .constant("BASE_SPEED", 40)
                             .constant("BASE_SPIN", 60));
    auto e = effect(def);
    ASSERT_TRUE(e);
    auto& l = *e->particles[0];
    // This sets the values particles are born with and so must run before the burst. The layer is
    // driven directly here and the effect is not started.
    l.setGlobalAttr(0, *e);
    EXPECT_DOUBLE_EQ(l.scriptV.veloMin, 40);
    // Spin is given per second and held per 1/60 step, so 60 becomes 1. Speed is left as it is, 40
    // times the 1 of the absent global curve.
    EXPECT_DOUBLE_EQ(l.scriptV.spinMin, 1);
    l.system()->start();
    l.emitter()->surge(1);
    frames(1);
    const auto& p = l.system()->particle(0);
    EXPECT_FLOAT_EQ(p.spriteA, 0.5f);
    EXPECT_DOUBLE_EQ(p.spriteSclX, 2 * 16.0 / 16);
    EXPECT_DOUBLE_EQ(p.spinOverTime, 3);
    // The speed over time is the base speed times its list value, 40 · 0.5 = 20. Red is scaled
    // from 0 to 255 down to 0 to 1, so 51 gives 0.2.
    EXPECT_DOUBLE_EQ(p.veloOT, 20);
    EXPECT_FLOAT_EQ(p.spriteR, 0.2f);
}

TEST_F(EffectTest, ListsOfSixteenKeysAreLoggedAndUsedWhole)
{
    std::vector<std::pair<double, double>> keys;
    for (int i = 0; i < 16; ++i)
        keys.emplace_back(i / 15.0, i);
    auto def = basicEffect("long");
    def.layers.push_back(basicLayer("p").curve("ALPHA_OVERTIME", keys));
    auto e = effect(def);
    ASSERT_TRUE(e);
    // Sixteen is the first size that breaks the limit in the message. The list is reported but not
    // shortened, as the size check shows.
    EXPECT_TRUE(
        log.contains("attr key num tobig(16)! must < 16! effect:long, particle:p, attr: ALPHA_OVERTIME"));
    EXPECT_EQ(e->particles[0]->alphaOverTime->size(), 16u);
}

TEST_F(EffectTest, AdditiveBlendComesOnlyFromBlendModeFour)
{
    for (auto [mode, additive] : {std::pair{"4", true}, {"3", false}, {"", false}}) {
        auto def = basicEffect("blend");
        def.layers.push_back(basicLayer("b"));
        // An empty mode stands for a layer without the attribute, which must not count as additive
        // either.
        if (*mode)
            def.layers[0].set("BLENDMODE", mode);
        auto e = effect(def);
        ASSERT_TRUE(e);
        const auto& blend = e->particles[0]->system()->blend();
        EXPECT_EQ(blend.has_value(), additive) << mode;
        if (blend) {
            EXPECT_EQ(blend->dst, plat::BlendFactor::One);
        }
    }
}

TEST_F(EffectTest, HugeAmountsAreBoundByTheCapacityEveryFrame)
{
    auto def = basicEffect("flood");
    // The long life keeps particles from dying during the test, so the system must still be
    // exactly full at the end and the cap has to hold in each frame on the way.
    def.layers.push_back(basicLayer("f").constant("AMOUNT", 1e12).constant("LIFE", 100000));
    auto e = effect(def);
    ASSERT_TRUE(e);
    e->startParticle();
    for (int i = 0; i < 5; ++i) {
        frames(1);
        EXPECT_LE(e->particles[0]->system()->liveCount(), 64u);
    }
    EXPECT_EQ(e->particles[0]->system()->liveCount(), 64u);
}

TEST_F(EffectTest, ChoicesOutOfTheirRangeAreBadValuesThatKeepTheDefault)
{
    // Huge numbers once reached an int cast; fractions inside the range are cut as before.
    struct Case {
        const char* what;
        std::function<void(efxwriter::Effect&)> set;
        const char* logged;
    };
    // Converting a double that does not fit into an int is undefined in C++, so the range must be
    // checked before the cut. The values cover both signs and go far beyond an int.
    const Case cases[] = {
        {"TYPE 1e19", [](auto& e) { e.set("TYPE", "1e19"); }, "TYPE is out of its range 0 to 3"},
        {"TYPE -3e9", [](auto& e) { e.set("TYPE", "-3e9"); }, "TYPE is out of its range 0 to 3"},
        {"EMISSION_TYPE 1e300", [](auto& e) { e.set("EMISSION_TYPE", "1e300"); },
         "EMISSION_TYPE is out of its range 0 to 2"},
        {"ANGLE_TYPE -1e19", [](auto& e) { e.layers[0].set("ANGLE_TYPE", "-1e19"); },
         "ANGLE_TYPE is out of its range 0 to 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        auto def = withLayers(basicEffect("huge", 1), 1);
        // A valid value is set before the case makes its change, so a wrong default in one choice
        // can be told from a value lost in another.
        def.set("EMISSION_TYPE", "1");
        c.set(def);
        auto e = effect(def);
        ASSERT_TRUE(e);
        EXPECT_TRUE(log.contains(c.logged)) << testing::PrintToString(log.texts());
        EXPECT_TRUE(log.contains("effect huge")) << "the line names the effect";
        ASSERT_EQ(e->particles.size(), 1u);
        // The case's label decides which expectation changes. Matching its start matters, because
        // EMISSION_TYPE and ANGLE_TYPE contain TYPE as well.
        const bool typeBad = std::string(c.what).starts_with("TYPE");
        EXPECT_EQ(e->type, typeBad ? std::nullopt : std::optional<std::string>("area"));
        EXPECT_EQ(e->emissionType, std::string(c.what).starts_with("EMISSION")
                                       ? std::nullopt
                                       : std::optional<std::string>("outwards"));
        EXPECT_EQ(e->particles[0]->angleType, std::string(c.what).starts_with("ANGLE") ? "" : "random");
    }
    log.clear();
    auto def = withLayers(basicEffect("cut", 1), 1);
    // A fraction within the range is cut and not refused: 2.75 becomes 2, the line type, and
    // nothing is logged about the range.
    def.set("TYPE", "2.75");
    auto e = effect(def);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->type, std::optional<std::string>("line"));
    EXPECT_FALSE(log.contains("out of its range"));
}

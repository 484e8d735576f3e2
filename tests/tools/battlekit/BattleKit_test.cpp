/*
 * Checks the battle tests' tools by counting frames: animation drivers, delayed calls and a battle
 * world are run by a FramePump, and the frame on which something happens is compared with an exact
 * number. The fixture renews the resource and shader services, installs the game's pools and loads
 * the staged animation rows, and its destructor takes the pools down again. The view driver kind
 * is shared state that outlives a test, so the fixture sets it back. The last test needs no
 * fixture: it checks that logged random draws repeat under one seed.
 */
#include "battlekit/BattleEventLog.h"
#include "battlekit/BusSpy.h"
#include "battlekit/DrawLog.h"
#include "battlekit/FramePump.h"
#include "games/data/GamePoolConfig.h"
#include "games/factory/AnimationWiring.h"
#include "games/globals/GameConst.h"
#include "games/globals/GlobalVars.h"
#include "games/globals/_GVar.h"
#include "games/system/battle/RealViewDriver.h"
#include "games/system/battle/TimedViewDriver.h"
#include "games/system/battle/Unit.h"
#include "games/system/battle/World.h"
#include "norva/factory/AniHelper.h"
#include "norva/factory/FlipPlayer.h"
#include "norva/factory/FlipSprite.h"
#include "norva/manager/PoolManager.h"
#include "norva/manager/ResourceManager.h"
#include "norva/manager/ShaderManager.h"
#include "norva/util/Executors.h"
#include "norva/util/MsgManager.h"
#include "platform/Random.h"
#include "support/GamePools.h"
#include "support/AnimFixtures.h"
#include "support/DisplayFixture.h"
#include "util/JsonParser.h"
#include "util/Utils.h"
#include "support/Services.h"

#include <gtest/gtest.h>
#include <map>

using namespace velkin;

namespace {

constexpr long long SPARK = 990301; // 8 ticks at 16 fps: 0.5 s

// The staged animation rows and the game's pools, as the battle has them.
class BattleKitTest : public testing_support::DisplayFixture {
protected:
    BattleKitTest()
    {
        testing_support::renewService("ResourceManager");
        testing_support::renewService("ShaderManager");
        testing_support::installGamePools();
        // A non-fatal check, since Google Test's ASSERT macros cannot be used in a constructor.
        EXPECT_TRUE(testing_support::loadStagedAnimRows(&anims)) << "run from the run-time root";
    }
    ~BattleKitTest() override
    {
        // Tests switch this shared setting. Putting it back here rather than in the test body also
        // covers a test that an ASSERT ends early.
        viewDriverKind() = ViewDriverKind::Real;
        testing_support::releaseGamePools();
    }
    norva::TablePtr anims;
};

TEST_F(BattleKitTest, AHalfSecondPlayOnceCompletesOnTheThirtiethFrameWithBothDrivers)
{
    battlekit::FramePump pump;
    // A flip-book of 8 ticks at 16 fps shows its first key as it starts and ends when its time
    // passes 0.5 s: eight spans of 3.75 frames later.
    timedAnimTable()[1] = TimedAnim{16, 0.5, 40, 40, true};
    // The staged content's half-second animations are tweened: the strict end test adds one span.
    struct Case {
        long long id;
        ViewDriverKind kind;
        int frame;
    };
    // One tick at 16 fps is 60 / 16 = 3.75 frames. Eight ticks end at frame 30; a tweened
    // animation takes a ninth span, 33.75, so it completes on frame 34; six ticks are 22.5, so
    // frame 23.
    const Case cases[] = {{1, ViewDriverKind::Timed, 30},
                          {SPARK, ViewDriverKind::Real, 34},
                          {SPARK, ViewDriverKind::Timed, 34},
                          {990106, ViewDriverKind::Real, 23}, // a 6-tick flip-book at 16 fps
                          {990106, ViewDriverKind::Timed, 23}};
    // The real player of such a sheet, played once as the game's driver plays it.
    {
        // Writes the sheet as text, with one entry per tick in each list. The frame list pairs k,
        // counted from 0, with k + 1, so it begins "0, 1, 1, 2, ". The eight passes have to agree
        // with the `length = 8` below.
        std::string quads = "8", prims, sprites, frames;
        for (int k = 0; k < 8; ++k) {
            quads += ", 4, 0, 0, " + std::to_string(k + 1) + ", 1";
            prims += "1, " + std::to_string(k + 1) + ", ";
            sprites += std::to_string(k + 1) + ", 1, ";
            frames += std::to_string(k) + ", " + std::to_string(k + 1) + ", ";
        }
        auto sheet = norva::FlipSprite::create();
        ASSERT_TRUE(sheet->LoadFromData(
            anim_fixtures::literal(
                "{ source = { fps = 16, textures = { \"a.png\" }, uvRects = { 1, 0, 0, 1, 1, 0 } }, "
                "anim = { { name = \"a\", length = 8, spriteDeck = { quads = { " +
                quads + " }, prims = { " + prims + " }, sprites = { " + sprites + " } }, frames = { " +
                frames + " } } } }"),
            "tex/"));
        auto player = norva::FlipPlayer::create();
        player->setSprite(sheet);
        ASSERT_TRUE(player->setAnim("a"));
        bool done = false;
        player->setListener(norva::EVENT_COMPLETE, [&](const std::shared_ptr<norva::DisplayObject>&,
                                                       const std::string&) { done = true; });
        player->setMode(plat::Timer::Mode::Normal);
        player->start();
        // The count starts anew with each runUntil() call, which is why one pump serves this
        // player and all the cases below. The limit of 200 keeps a player that does not complete
        // from running on without end.
        EXPECT_EQ(pump.runUntil([&] { return done; }, 200), 30);
    }
    for (const Case& c : cases) {
        // Set before the driver is made, because it decides which kind makeViewDriver() builds.
        viewDriverKind() = c.kind;
        auto d = makeViewDriver(norva::Value(c.id));
        ASSERT_TRUE(d) << c.id;
        bool done = false;
        d->setCompleteListener([&] { done = true; });
        d->play(ANIM_MODE_NORMAL);
        EXPECT_EQ(pump.runUntil([&] { return done; }, 200), c.frame) << c.id;
    }
    // Takes the hand-made row 1 out of the shared table again, so that later tests do not find it.
    timedAnimTable().clear();
}

TEST_F(BattleKitTest, TheTimedDriverCompletesWithTheRealOneForEveryStagedAnimation)
{
    battlekit::FramePump pump;
    // The two drivers for one animation id and the frames on which they completed; -1 means not
    // yet.
    struct Pair {
        long long id;
        std::unique_ptr<ViewDriver> real, timed;
        int realAt = -1, timedAt = -1;
    };
    // Holding the pairs by unique_ptr keeps each at one address while the vector grows, so the
    // listeners can capture a raw pointer to it.
    std::vector<std::unique_ptr<Pair>> pairs;
    for (const norva::Value& key : anims->keys()) {
        auto p = std::make_unique<Pair>();
        p->id = key.asInteger(0);
        p->real = RealViewDriver::create(key);
        p->timed = TimedViewDriver::create(key);
        // A row that the real driver cannot be made for must be refused by the timed one as well.
        // Such a row has nothing to compare and is left out.
        if (!p->real) {
            EXPECT_FALSE(p->timed) << p->id;
            continue;
        }
        ASSERT_TRUE(p->timed) << p->id;
        pairs.push_back(std::move(p));
    }
    // Without this, a data set that loaded few or no rows would let the comparison pass with
    // almost nothing compared.
    ASSERT_GT(pairs.size(), 100u);
    int frame = 0;
    for (auto& p : pairs) {
        Pair* raw = p.get();
        p->real->setCompleteListener([raw, &frame] { raw->realAt = frame; });
        p->timed->setCompleteListener([raw, &frame] { raw->timedAt = frame; });
        p->real->play(ANIM_MODE_NORMAL);
        p->timed->play(ANIM_MODE_NORMAL);
    }
    // The listeners read `frame` by reference, so it is raised before the step it names: a
    // completion in the first step is recorded as 1. One that came from play() itself would be
    // recorded as 0, and one that did not come within 400 frames stays -1; the check for > 0
    // rejects both.
    for (frame = 1; frame <= 400; ++frame)
        pump.step();
    for (auto& p : pairs) {
        EXPECT_GT(p->realAt, 0) << p->id;
        EXPECT_EQ(p->timedAt, p->realAt) << p->id;
    }
}

TEST_F(BattleKitTest, ACallTwoFramesLaterRunsThreeFramesOn)
{
    battlekit::FramePump pump;
    pump.step(5);
    const auto made = pump.frame();
    std::uint64_t ranAt = 0;
    // Inside the callback the running frame is not yet counted by frame(), hence the + 1. With
    // `made` at 5, the call takes its first step on frame 6 and runs on frame 8, while frame()
    // still says 7.
    norva::Executors::callLaterFrame(2, [&] { ranAt = pump.frame() + 1; });
    pump.step(5);
    EXPECT_EQ(ranAt, made + 3) << "two frames after its first step";
}

TEST_F(BattleKitTest, TheWorldRunsEverySecondFrameAndTheBusIsSpied)
{
    battlekit::FramePump pump;
    battlekit::BusSpy spy;
    VIEW_W = 960;
    VIEW_H = 640;
    auto world = World::create();
    world->createWorldObjects();
    world->createMapLayers(nullptr);
    // The log gets a raw pointer to the world and a callback into the pump. It is declared after
    // both, so it is destroyed before either.
    battlekit::BattleEventLog events([&] { return pump.frame(); }, world.get());
    // One world update for every two frames: the six steps below give three updates.
    pump.driveWorld(world, 2);
    auto u = std::make_shared<Unit>();
    u->init();
    u->setType(TYPE_ENEMY);
    ASSERT_TRUE(world->addObject(u, 200101));
    u->load(world->layers(), world.get(), norva::Value(norva::Table::make()));
    // With one enemy in total, the mission message that follows its removal is expected to carry
    // 0.
    world->state().totalEnemyCount = 1;
    pump.step(6);
    // Three world updates; the first only reads the clock. Each later step is 2/60 s × 2.
    // Near, not equal: the steps are differences of the process clock, which earlier tests in
    // one process may have moved far on.
    EXPECT_NEAR(world->state().worldTime, 2 * (4.0 / 60), 1e-9);
    norva::MsgManager::get().sendMsg("probe", 7);
    u->removeFromWorld();
    pump.step(12);
    // The probe is expected as the first message, so the bus must have been silent during the
    // first six frames. It also shows the two ways of sending apart: sendMsg() is noted as not
    // posted, the monster message as posted.
    ASSERT_GE(spy.messages().size(), 2u);
    EXPECT_EQ(spy.messages()[0].msgId, "probe");
    EXPECT_FALSE(spy.messages()[0].posted);
    auto monster = spy.of(MSG_MISSION_MONSTER);
    ASSERT_EQ(monster.size(), 1u);
    EXPECT_TRUE(monster[0].posted);
    EXPECT_EQ(monster[0].args[0].asNumber(), 0);
    ASSERT_GE(events.lines().size(), 2u);
    // rfind() with position 0 tries only the start of the text, so a result of 0 means the line
    // begins with this prefix.
    EXPECT_EQ(events.lines()[0].rfind("{\"frame\":0,\"t\":0,\"kind\":\"spawn\",\"id\":1", 0), 0u)
        << events.lines()[0];
    EXPECT_NE(events.text().find("\"kind\":\"hud\""), std::string::npos);
    world->dispose();
}

TEST(BattleKitRandom, OneSeedDrawsTheSameNumbersTwice)
{
    std::vector<battlekit::DrawLog::Draw> first;
    std::vector<double> reals[2];
    for (int run = 0; run < 2; ++run) {
        // A new log with the same seed in each pass starts the generator over. It ends with the
        // pass, so the two runs do not share a list of draws.
        battlekit::DrawLog log(12345);
        for (int i = 0; i < 50; ++i)
            (void)gfGetRandom(1, 9999);
        (void)gfGetRandom(8, 10);
        for (int i = 0; i < 5; ++i)
            reals[run].push_back(plat::random::next());
        // Fifty draws from the loop and one between 8 and 10. The five reals taken directly from
        // plat::random::next() are not in the log; they are compared separately through `reals`.
        ASSERT_EQ(log.draws().size(), 51u);
        if (run == 0) {
            first = log.draws();
            continue;
        }
        for (std::size_t i = 0; i < first.size(); ++i) {
            EXPECT_EQ(log.draws()[i].value, first[i].value);
            // Both passes go through the same calls, so the recorded call sites must match as well
            // as the values.
            EXPECT_EQ(log.draws()[i].site, first[i].site);
        }
        EXPECT_EQ(log.draws()[50].a, 8);
        EXPECT_EQ(log.draws()[50].b, 10);
        EXPECT_NE(log.draws()[0].site.find("BattleKit_test.cpp:"), std::string::npos);
        EXPECT_NE(log.jsonLines().find("\"site\""), std::string::npos);
    }
    EXPECT_EQ(reals[0], reals[1]);
    // The mapping is our own arithmetic: these values hold on any standard library.
    plat::random::seed(1);
    // Items in a braced list are evaluated from left to right, so the array holds the three draws
    // in the order in which they were made, and the loop below can replay them after seeding
    // again.
    const long long pinned[] = {plat::random::range(1, 6), plat::random::range(1, 6),
                                plat::random::range(1, 6)};
    plat::random::seed(1);
    for (long long v : pinned)
        EXPECT_EQ(plat::random::range(1, 6), v);
    // Reals lie in the half-open range from 0 to 1: 0 may occur, 1 may not.
    for (double r : reals[0]) {
        EXPECT_GE(r, 0);
        EXPECT_LT(r, 1);
    }
}

} // namespace

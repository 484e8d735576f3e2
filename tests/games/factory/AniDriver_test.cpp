/*
 * Drives `AniDriver` against generated content files and real pools, from loading an animation row
 * to playing, completing, hit testing and recycling. The fixture registers the pools, installs the
 * animation hooks and publishes the data tables; a driver then looks up its animation row, follows
 * `srcID` to a source row and takes a player for that file. Objects given back stay pending until
 * `PoolManager::update()` resets and frees them, so the tests call it before they expect an object
 * to be handed out again. Time moves only through `frames(n)`, which makes completion frames exact
 * numbers.
 */
#include "games/data/GamePoolConfig.h"
#include "games/factory/AniDriver.h"
#include "games/factory/AnimationWiring.h"
#include "games/globals/GameConst.h"
#include "games/globals/_GVar.h"
#include "norva/display/Layer.h"
#include "norva/display/Sprite.h"
#include "norva/factory/AniHelper.h"
#include "norva/manager/PoolManager.h"
#include "norva/manager/ResourceManager.h"
#include "norva/manager/ShaderManager.h"
#include "support/DisplayFixture.h"
#include "util/JsonParser.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace velkin;
using norva::DisplayObject;
using norva::PoolManager;
using norva::Table;
using norva::Value;

namespace {

// The generated demo rows (ids from 990001, see tools/contentgen/content.json) plus a row naming an
// animation its file lacks and one naming a source that does not exist.
constexpr int KNIGHT_STAND = 990101;
constexpr int KNIGHT_STAND_TURNED = 990102;
constexpr int KNIGHT_STAND_DOUBLE = 990110;
constexpr int HIT = 990201;
constexpr int HIT_ARIA = 990203;
constexpr int COIN = 990401;
constexpr int MISSING_NAME = 1;
constexpr int MISSING_SOURCE = 2;
constexpr int NO_NAME = 3;
constexpr const char* KNIGHT_FILE = "games/r/ani/chr/1/f/demoknight001.dat";
constexpr const char* HIT_FILE = "games/r/eff/sk/demohit.dat";

// Gives null instead of failing when the file does not parse to a table; the constructor turns
// that into a readable test failure.
norva::TablePtr tableRows(const std::string& path)
{
    Value t = JsonParser::parseJsonFile(path, JsonParser::parseTwoDimension);
    return t.isTable() ? t.asTable() : nullptr;
}

// Rebuilds the pool contexts and the animation and source tables for each test, so a test may add
// rows or players of its own. It has to run where the relative paths under `games/r/` resolve.
class AniDriverTest : public testing_support::DisplayFixture {
protected:
    AniDriverTest()
    {
        auto c = GamePoolConfig::create()->getConfig();
        PoolManager::get().init(c.limits, c.registration);
        installAnimationHooks();
        auto anims = tableRows("games/r/cfg/AnimData.json");
        auto sources = tableRows("games/r/cfg/PlayerSrcData.json");
        // `EXPECT_TRUE` does not leave the constructor, and the `ASSERT` macros cannot be used in
        // one, so the null check that follows is needed before the extra rows are added.
        EXPECT_TRUE(anims && sources) << "run from the run-time root, where contentgen wrote them";
        if (anims) {
            // These rows go in before the table is published below. `MISSING_NAME` and `NO_NAME`
            // point at the coin's source, 990004, so their file loads and only the animation
            // lookup fails; `MISSING_SOURCE` fails one step earlier because no source 999 exists.
            anims->set(MISSING_NAME, Table::record({{"srcID", 990004},
                                                    {"name", "nope"},
                                                    {"turn", false},
                                                    {"layerGroup", ""},
                                                    {"scale", 1}}));
            anims->set(NO_NAME, Table::record({{"srcID", 990004}, {"turn", false}, {"scale", 1}}));
            anims->set(
                MISSING_SOURCE,
                Table::record(
                    {{"srcID", 999}, {"name", "gold"}, {"turn", false}, {"layerGroup", ""}, {"scale", 1}}));
        }
        gfInitOneDataTable(DATA_KEY_ANIM, Value(anims));
        gfInitOneDataTable(DATA_KEY_PLAYER_SRC, Value(sources));
    }
    ~AniDriverTest() override
    {
    }
    // Loads straight through `AniDriver::create`, past the driver pool and the `gfGetAniDriver...`
    // getters, so the scale taken from the row stays visible. The result of `load` is ignored;
    // callers check `player()` where it matters.
    static std::shared_ptr<AniDriver> loaded(int id)
    {
        auto d = AniDriver::create();
        d->load(Value(id));
        return d;
    }
    // The frame on which the complete listener ran, or -1.
    int completionFrame(AniDriver& d, plat::Timer::Mode mode, int limit = 200)
    {
        // `frame` is shared with the listener by reference and holds the number of the frame being
        // run. A listener called inside `play` itself would therefore report 0, and one called in
        // the first `frames(1)` would report 1.
        int frame = 0, at = -1, calls = 0;
        d.setCompleteListener([&](const std::shared_ptr<DisplayObject>& who, const std::string&) {
            ++calls;
            at = frame;
            EXPECT_EQ(who, d.getRealPlayer()) << "called with the inner player";
        });
        d.play(mode);
        for (frame = 1; frame <= limit; ++frame)
            frames(1);
        // Zero calls is allowed, since a looping run never completes, but a second call fails. The
        // loop goes on to `limit` after the first completion so that a late repeat is noticed too.
        EXPECT_LE(calls, 1);
        return at;
    }
};

} // namespace

TEST_F(AniDriverTest, TheGamesPoolConfigurationAddsItsLimitsAndTheAnimationContexts)
{
    // Limits and registration are separate parts of the configuration: a context can have limits
    // without being registered. The names checked below with `EXPECT_FALSE` are of that kind.
    const auto& limits = *PoolManager::get().limits();
    for (const char* name : GamePoolConfig::GAME_CONTEXTS) {
        ASSERT_TRUE(limits.count(name)) << name;
        EXPECT_EQ(limits.at(name).maxFree, 10) << name;
        EXPECT_EQ(limits.at(name).maxCached, 20) << name;
    }
    for (const char* name : {"cGameSprite", "sPlayerSprite", "cGamePlayer", "cAniPlayer", "cAniDriver"})
        EXPECT_TRUE(PoolManager::get().isRegistered(name)) << name;
    for (const char* name : norva::PoolConfig::FRAMEWORK_CONTEXTS)
        EXPECT_TRUE(PoolManager::get().isRegistered(name)) << name;
    for (const char* name : {"cTextbox", "cFactionIcon", "cVipIcon", "cComQuad", "cBubble", "cFlipBook"})
        EXPECT_FALSE(PoolManager::get().isRegistered(name)) << name << " only carries limits";
    EXPECT_TRUE(PoolManager::get().contextStats("sPlayerSprite")->shared);

    auto sprite = PoolManager::get().getExAs<norva::Sprite>("cGameSprite", Value("games/r/none.png"));
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->getPriority(), 1);
    // Spoils rotation and colour on purpose. The put and the update then free the sprite, and the
    // second take must return this same object with both values back at their defaults, which
    // proves that reuse does not leak the previous user's state.
    sprite->setRot(0, 0, 30);
    sprite->setColor(1, 0, 0, 1);
    PoolManager::get().put(sprite);
    PoolManager::get().update();
    auto again = PoolManager::get().getExAs<norva::Sprite>("cGameSprite", Value("games/r/none.png"));
    EXPECT_EQ(again, sprite);
    EXPECT_EQ(again->getRot()[2], 0) << "taken again with rotation 0, scale 1 and white";
    EXPECT_EQ(again->getColor(), (std::array<double, 4>{1, 1, 1, 1}));
}

TEST_F(AniDriverTest, PlayingLoopsByDefaultAndAOnceRunCallsItsListenerOnceAtItsEnd)
{
    auto knight = loaded(KNIGHT_STAND); // 10 ticks at 16 fps
    ASSERT_TRUE(knight->player());
    // A round of this animation lasts about 38 frames, so the default limit of 200 covers five
    // full rounds without a completion.
    EXPECT_EQ(completionFrame(*knight, ANIM_MODE_LOOP), -1);
    EXPECT_TRUE(knight->player()->isBusy()) << "a loop runs on";
    knight->stop();
    // The numbers follow from 60 frames a second: 10 / 16 s = 0.625 s, which is 37.5 frames, so
    // the end is seen on frame 38. For the coin, (8 + 1) / 12 s = 0.75 s is exactly 45 frames.
    EXPECT_EQ(completionFrame(*knight, ANIM_MODE_NORMAL), 38) << "a flip-book ends n intervals after play";

    auto coin = loaded(COIN); // 8 ticks at 12 fps
    EXPECT_EQ(completionFrame(*coin, ANIM_MODE_NORMAL), 45) << "a tweened one n + 1 intervals after play";

    auto stopped = loaded(COIN);
    int calls = 0;
    stopped->setCompleteListener([&](const std::shared_ptr<DisplayObject>&, const std::string&) { ++calls; });
    stopped->play(ANIM_MODE_NORMAL);
    // Stops at frame 20 of the 45 the coin needs, then runs 100 more, well past the point where it
    // would have completed.
    frames(20);
    stopped->stop();
    frames(100);
    EXPECT_EQ(calls, 0) << "a driver stopped before the end never completes";
}

TEST_F(AniDriverTest, ARowsTurnMirrorsAndItsScaleScalesWhileTheGettersShowScaleOne)
{
    // A turned row negates only the x scale, and a scale of 2 applies to x and y while z stays 1.
    EXPECT_EQ(loaded(KNIGHT_STAND_TURNED)->getRealPlayer()->getScl(), (std::array<double, 3>{-1, 1, 1}));
    EXPECT_EQ(loaded(KNIGHT_STAND_DOUBLE)->getRealPlayer()->getScl(), (std::array<double, 3>{2, 2, 1}));
    auto coin = loaded(COIN);
    EXPECT_EQ(coin->getRealPlayer()->getScl(), (std::array<double, 3>{1, 1, 1}))
        << "a tweened player's scale is set after its animation";

    // The same row as above, but through a getter: `turn()` is still true, yet the mirrored -1 is
    // overwritten with 1. The later take below goes to the pool directly, without the getter, so
    // the 1 it sees was left on the driver and not set anew.
    auto pooled = gfGetAniDriverByAnimID(Value(KNIGHT_STAND_TURNED));
    ASSERT_TRUE(pooled && pooled->player());
    EXPECT_TRUE(pooled->turn());
    EXPECT_EQ(pooled->getRealPlayer()->getScl(), (std::array<double, 3>{1, 1, 1}))
        << "the getters force scale 1";
    pooled->recycle();
    PoolManager::get().update();
    auto again = PoolManager::get().getExAs<AniDriver>("cAniDriver", Value(KNIGHT_STAND_TURNED));
    EXPECT_EQ(again, pooled);
    EXPECT_EQ(again->getRealPlayer()->getScl(), (std::array<double, 3>{1, 1, 1}))
        << "and the pooled driver keeps it on its later takes";
}

TEST_F(AniDriverTest, ADriverRecycledTwiceGoesBackOnceAndItsResetTakesItOffItsLayer)
{
    auto d = gfGetAniDriverByAnimID(Value(COIN));
    ASSERT_TRUE(d);
    auto layer = norva::Layer::create();
    d->setLayer(layer);
    d->play();
    // The sub-pool name is read while the driver is in use, because the counts below are asked for
    // under that name after it has gone back.
    const std::string sub = d->poolName();
    log.clear();
    d->recycle();
    // The second call must stop at the driver's own mark and never reach the pool, which would
    // otherwise log "more than once". The mark lasts until the update runs the reset; only then
    // does the driver leave its layer and count as free.
    d->recycle();
    EXPECT_FALSE(log.contains("more than once"));
    EXPECT_EQ(PoolManager::get().pendingCount(sub), 1u);
    EXPECT_TRUE(d->hasRecycle());
    PoolManager::get().update();
    EXPECT_FALSE(d->hasRecycle()) << "reset clears the mark";
    EXPECT_EQ(d->getRealPlayer()->getLayer(), nullptr);
    EXPECT_EQ(PoolManager::get().freeCount(sub), 1u);
}

TEST_F(AniDriverTest, IdsNamingOneFileShareItsLibraryAndTheirPlayersComeFromOneSubPool)
{
    auto hit = loaded(HIT), aria = loaded(HIT_ARIA);
    ASSERT_TRUE(hit->player() && aria->player());
    // Each driver has a player of its own, so two hits can run at different positions in time,
    // while the library and the texture list behind them are the same objects.
    EXPECT_NE(hit->player(), aria->player());
    EXPECT_EQ(hit->player()->getAniLib(), aria->player()->getAniLib());
    EXPECT_EQ(hit->player()->getTextureList(), aria->player()->getTextureList());
    EXPECT_EQ(hit->player()->poolName(), aria->player()->poolName());
    // A sub-pool is named by the context name followed directly by the key, here `cGamePlayer` +
    // `games/r/eff/sk/demohit.dat`. The shared library is counted once per player, hence 2 takes
    // for one file.
    EXPECT_EQ(hit->player()->poolName(), std::string("cGamePlayer") + HIT_FILE);
    EXPECT_EQ(PoolManager::get().subPoolTotalGet(std::string("sPlayerSprite") + HIT_FILE), 2);
    auto knight = loaded(KNIGHT_STAND);
    EXPECT_TRUE(knight->player()->getSprite());
    EXPECT_EQ(knight->player()->type(), "cFlipBook");
}

TEST_F(AniDriverTest, ADriverWithoutAPlayerDoesNothing)
{
    // The two ways to end up without a player: 424242 has no animation row, and row 2 names a
    // source that does not exist. Both messages carry the animation id, so the second says 2 and
    // not 999.
    struct Case {
        Value id;
        const char* error;
    } cases[] = {{Value(424242), "AniDriver load anim err!, animID: 424242"},
                 {Value(MISSING_SOURCE), "AniDriver load src err!, animID: 2"}};
    for (const Case& c : cases) {
        log.clear();
        auto d = AniDriver::create();
        EXPECT_FALSE(d->load(c.id));
        EXPECT_TRUE(log.contains(c.error)) << c.error;
        EXPECT_TRUE(log.contains("AniDriver loadFromData err!"));
        EXPECT_FALSE(d->player());
        // None of these calls may touch the missing player. The queries answer false or null
        // instead.
        d->play();
        d->stop();
        d->setLoc(1, 2);
        d->setLayer(norva::Layer::create());
        d->setPriority(3);
        d->setCompleteListener(nullptr);
        EXPECT_FALSE(d->hitTestWorld(0, 0));
        EXPECT_FALSE(d->getRealPlayer());
    }
}

TEST_F(AniDriverTest, APooledPlayerTakenForAMissingAnimationGoesBackButACallersStaysWithTheCaller)
{
    const std::string sub = "cGamePlayergames/r/ani/map/democoin.dat";
    auto d = AniDriver::create();
    EXPECT_FALSE(d->load(Value(MISSING_NAME)));
    EXPECT_TRUE(log.contains("no such anim: nope"));
    EXPECT_TRUE(log.contains("no such anim: nope  in AnimData.json, ID: 1"));
    EXPECT_EQ(PoolManager::get().pendingCount(sub), 1u) << "the player taken for it is given back";
    EXPECT_FALSE(AniDriver::create()->load(Value(NO_NAME))) << "a row without a name";
    // No update has run since the first failure, so the player given back then is still pending
    // and this one is added to it, making 2.
    EXPECT_EQ(PoolManager::get().pendingCount(sub), 2u);

    PoolManager::get().update();
    // The update above cleared the pending list, so the count of 0 checked below can only change
    // if the driver gives back the caller's player.
    auto own = PoolManager::get().getExAs<AniPlayerVK>("cGamePlayer", Value("games/r/ani/map/democoin.dat"),
                                                       {Value("games/r/ani/map/"), Value("cTweened")});
    ASSERT_TRUE(own);
    auto table = Table::make();
    // The table maps source ids to players. A driver finding its row's `srcID` here uses that
    // player instead of taking one from the pool, and does not own it.
    table->set(990004, Value(own));
    auto shared = AniDriver::create();
    EXPECT_FALSE(shared->load(Value(MISSING_NAME), table));
    EXPECT_EQ(PoolManager::get().pendingCount(sub), 0u)
        << "a player the caller handed in is never given back";
    EXPECT_EQ(own->poolState(), norva::PS_USING);
    EXPECT_TRUE(shared->playerShared());
}

TEST_F(AniDriverTest, ASharedDriverReappliesItsAnimationAndScaleOnEveryPlayAndKeepsItsPlayer)
{
    auto own = PoolManager::get().getExAs<AniPlayerVK>("cGamePlayer", Value(KNIGHT_FILE),
                                                       {Value("games/r/ani/chr/1/f/"), Value("cFlipBook")});
    auto table = Table::make();
    table->set(990001, Value(own));
    auto d = AniDriver::create();
    ASSERT_TRUE(d->load(Value(KNIGHT_STAND_TURNED), table));
    EXPECT_EQ(d->player(), own);
    // Plays the part of another driver that used the same player in between. Because the player is
    // shared, `play` cannot trust what `load` set and must apply the row's animation and its
    // mirrored scale again.
    own->setScl(3, 3);
    own->setAnim("AttackSE");
    d->play();
    EXPECT_EQ(own->player()->getScl(), (std::array<double, 3>{-1, 1, 1}));
    EXPECT_EQ(own->flipPlayer()->getCurAName(), std::optional<std::string>("StandSE"));
    // Disposing ends the driver's use of the player but not the caller's: the player must neither
    // go back to the pool nor change state.
    d->dispose();
    EXPECT_EQ(own->poolState(), norva::PS_USING) << "a shared driver's dispose leaves the player alone";
}

TEST_F(AniDriverTest, HitTestsAskTheFlipBookPropOrTheTweenedLayerProps)
{
    auto knight = loaded(KNIGHT_STAND);
    knight->setLoc(200, 300);
    knight->play();
    // The y axis points down, so 280 lies 20 above the knight's position at its feet and 400 lies
    // 100 below them. The coin is hit at its own position and missed 100 to the side.
    EXPECT_TRUE(knight->hitTestWorld(200, 280)) << "above the feet, inside the figure";
    EXPECT_FALSE(knight->hitTestWorld(200, 400));
    auto coin = loaded(COIN);
    coin->setLoc(500, 300);
    coin->play();
    EXPECT_TRUE(coin->hitTestWorld(500, 300));
    EXPECT_FALSE(coin->hitTestWorld(600, 300));
}

TEST_F(AniDriverTest, NestedPlayersComeFromTheirPoolAndGoBackWhenTheirLayerHides)
{
    auto hit = loaded(HIT);
    hit->play(ANIM_MODE_NORMAL);
    auto tweened = hit->player()->aniPlayer();
    ASSERT_TRUE(tweened);
    frames(15); // tick 4: the nested spark is on
    // Keeps a reference of the test's own, so the nested player's pool state can still be read
    // after the layer has dropped it.
    auto nested = tweened->getProps().at(2).nested;
    ASSERT_TRUE(nested);
    EXPECT_EQ(nested->poolName(), "cAniPlayergames/r/eff/sk/demospark.dat");
    EXPECT_EQ(nested->getCurAName(), std::optional<std::string>("spark"));
    EXPECT_EQ(nested->getAniLib()->getFilePath().first, "games/r/eff/sk/");
    frames(30); // tick 11: the layer hid at tick 10
    EXPECT_FALSE(tweened->getProps().at(2).nested);
    EXPECT_EQ(nested->poolState(), norva::PS_PENDING) << "given back through the nested destroyer";
}

TEST_F(AniDriverTest, ACompleteListenerMayHandItsOwnDriverBackInsideTheTick)
{
    // The count-down's way: the listener takes the driver off its layer, gives it back and lets go.
    std::vector<std::shared_ptr<AniDriver>> owners{gfGetAniDriverByAnimID(Value(COIN))};
    // The listener captures a weak pointer because the driver holds the listener; a strong one
    // would keep the driver alive through its own callback.
    std::weak_ptr<AniDriver> weak = owners[0];
    int calls = 0;
    owners[0]->setLayer(norva::Layer::create());
    owners[0]->setCompleteListener(
        [weak, &calls, &owners](const std::shared_ptr<DisplayObject>&, const std::string&) {
            ++calls;
            if (auto self = weak.lock()) {
                self->setLayer(nullptr);
                self->recycle();
            }
            // Drops the test's last strong reference while the driver is still inside its tick.
            // From here the pool keeps it alive, because `recycle` has already handed it over;
            // without that, the driver would be destroyed in the middle of its own call.
            owners.clear();
        });
    owners[0]->play(ANIM_MODE_NORMAL);
    // 60 frames leave room after the completion at frame 45, so a second call of the listener
    // would show up in `calls`.
    frames(60);
    PoolManager::get().update();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(PoolManager::get().freeCount("cAniDriver990401"), 1u);
    auto again = gfGetAniDriverByAnimID(Value(COIN));
    EXPECT_EQ(again, weak.lock()) << "the pool hands the same driver out again";
    // The new listener replaces the one that recycled the driver, and the same 45 frames show that
    // no timing was left over from the first run.
    EXPECT_EQ(completionFrame(*again, ANIM_MODE_NORMAL), 45) << "and it plays as before";
}

TEST_F(AniDriverTest, TheViewGettersMendAMissingViewNameAndFindNothingForUnknownIds)
{
    auto views = Table::make();
    // A view maps names to animation ids, and an id of 0 means there is none. A tower only carries
    // a `viewID`, so tower 7 reaches the knight through view 500.
    views->set(500, Table::record({{"StandSE", Table::record({{"viewAnimID", KNIGHT_STAND}})},
                                   {"None", Table::record({{"viewAnimID", 0}})}}));
    gfInitOneDataTable(DATA_KEY_VIEW, Value(views));
    auto towers = Table::make();
    towers->set(7, Table::record({{"viewID", 500}}));
    gfInitOneDataTable(DATA_KEY_TOWER, Value(towers));

    auto d = gfGetAniDriverByViewID(Value(500), Value("StandSE"));
    ASSERT_TRUE(d);
    EXPECT_EQ(d->name(), "StandSE");
    EXPECT_TRUE(gfGetAniDriverByTowerID(Value(7), Value("StandSE")));
    EXPECT_FALSE(gfGetAniDriverByViewID(Value(500), Value("None"))) << "a view without an animation";

    // Covers a name the view lacks, an unknown view, a nil view id and an unknown tower. Each
    // gives null and prints a notice naming the getter that was called.
    struct Case {
        std::function<std::shared_ptr<AniDriver>()> get;
        const char* notice;
    } cases[] = {
        {[] { return gfGetAniDriverByViewID(Value(500), Value("MoveSE")); }, "_GVar:gfGetAniDriverByViewID"},
        {[] { return gfGetAniDriverByViewID(Value(501), Value("StandSE")); }, "_GVar:gfGetAniDriverByViewID"},
        {[] { return gfGetAniDriverByViewID(Value(), Value("StandSE")); }, "_GVar:gfGetAniDriverByViewID"},
        {[] { return gfGetAniDriverByTowerID(Value(8), Value("StandSE")); }, "_GVar:gfGetAniDriverByTowerID"},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so a notice printed by an earlier case cannot satisfy a
        // later one.
        testing_support::StdoutCapture out;
        EXPECT_FALSE(c.get());
        EXPECT_NE(out.finish().find(std::string(c.notice) + "文件出现异常情况！！！"), std::string::npos)
            << c.notice;
    }
    EXPECT_TRUE(log.contains("gfGetAniDriverByViewID, no view named MoveSE in view 500"));
}

/*
 * Runs the pool manager through its whole cycle, then the configuration that registers its
 * contexts, and last the share manager, which counts the uses of one object per key. A put object
 * is first pending and turns idle only in an update or a gc, so the tests call one of these before
 * they check what is free. Limits work at two levels: one for the free objects of a sub-pool, one
 * for the idle total of its context. The fixture's counters show how often the registered
 * functions ran, and its log capture shows which calls were refused.
 */
#include "norva/core/Table.h"
#include "norva/globals/PoolConfig.h"
#include "norva/factory/FlipSprite.h"
#include "norva/factory/TweenSprite.h"
#include "norva/manager/PoolManager.h"
#include "norva/manager/ShareManager.h"
#include "platform/Animator.h"
#include "platform/Curve.h"
#include "platform/Timer.h"
#include "support/LogCapture.h"

#include "norva/display/DisplayObject.h"
#include "platform/Texture.h"

#include <gtest/gtest.h>
#include <iterator>

using namespace norva;
using testing_support::LogCapture;

namespace {

// Counts per object, where the fixture counts per context, so a test can tell which object was
// reset and not just how many were.
struct Thing : plat::Object {
    std::string className() const override { return "Thing"; }
    int resets = 0;
    int inits = 0;
    // Holds what the creator was given: the sub key, then "+" and the first argument if there is
    // one. Sub key "games/r/a" with argument "tex/" gives "games/r/a+tex/".
    std::string made;
};

class Pools : public ::testing::Test {
protected:
    void SetUp() override
    {
    }
    void TearDown() override
    {
    }

    static PoolManager& pm() { return PoolManager::get(); }

    // A context of Things that counts what its functions do.
    void registerThings(const std::string& name, bool shared = false)
    {
        // The functions go in the order creator, initer, resetter, destroyer, followed by the
        // shared flag.
        pm().register_(
            name,
            [this](const Value& subKey, Args args) -> ObjectPtr {
                ++created;
                auto t = std::make_shared<Thing>();
                t->made = toText(subKey) + (args.empty() ? "" : "+" + toText(args[0]));
                return t;
            },
            [this](const ObjectPtr& o, Args) {
                // Counts takes, not objects: a shared object taken twice adds 2 here while the
                // creator ran once.
                ++inited;
                ++std::static_pointer_cast<Thing>(o)->inits;
            },
            [](const ObjectPtr& o) { ++std::static_pointer_cast<Thing>(o)->resets; },
            [this](const ObjectPtr&) { ++destroyed; }, shared);
    }

    // Each test has a new fixture object, so these start at zero.
    int created = 0;
    int inited = 0;
    int destroyed = 0;
    LogCapture log;
};

} // namespace

// With the default limits {10, 20}, a sub-pool keeps at most 10 free objects, and a context whose
// idle total reaches 20 is emptied.
TEST_F(Pools, ReturnedObjectsAreRecycledAndTrimmedToTheLimits)
{
    registerThings("cThing");
    EXPECT_EQ((*pm().limits())["cThing"].maxFree, 10) << "registration writes the default {10, 20}";
    std::vector<ObjectPtr> taken;
    // Nothing is put back between the takes, so no object can be reused and the creator runs 15
    // times.
    for (int i = 0; i < 15; ++i)
        taken.push_back(pm().get("cThing"));
    EXPECT_EQ(created, 15);
    EXPECT_EQ(taken[0]->poolState(), PS_USING);
    EXPECT_EQ(taken[0]->poolName(), "cThing");
    for (auto& o : taken)
        pm().put(o);
    // A put only marks the object and queues it. The reset and the trimming are left to the
    // update.
    EXPECT_EQ(taken[0]->poolState(), PS_PENDING);
    EXPECT_EQ(pm().pendingCount("cThing"), 15u);
    EXPECT_EQ(std::static_pointer_cast<Thing>(taken[0])->resets, 0) << "recycling waits for the update";
    pm().update();
    // Of the 15 pending objects the first 10 fill the free list, and the other 5 go to the
    // destroyer.
    EXPECT_EQ(pm().freeCount("cThing"), 10u);
    EXPECT_EQ(destroyed, 5);
    EXPECT_EQ(taken[0]->poolState(), PS_IDLE);
    EXPECT_EQ(std::static_pointer_cast<Thing>(taken[0])->resets, 1);
    // The peak number of objects out at once. It stays at 15 after all of them have come back.
    EXPECT_EQ(pm().contextStats("cThing")->maxed, 15);

    ObjectPtr again = pm().get("cThing");
    // Objects were kept in the order they were put, so taken[0] to taken[9] stayed and taken[9]
    // lies on top.
    EXPECT_EQ(again, taken[9]) << "the free list is a stack: the last one kept comes back first";
    EXPECT_EQ(created, 15);

    // A second sub-pool brings the context's idle total to 20: every free object goes.
    pm().put(again);
    // Eleven objects are enough to fill the limit of 10 in sub-pool "b". With the 10 in the first
    // sub-pool that makes 20, which is the context limit.
    std::vector<ObjectPtr> other;
    for (int i = 0; i < 11; ++i)
        other.push_back(pm().getEx("cThing", "b"));
    for (auto& o : other)
        pm().put(o);
    pm().update();
    EXPECT_EQ(pm().freeCount("cThing"), 0u);
    // A sub-pool's name is the context name with the sub key joined straight on, so "cThing" and
    // "b" give "cThingb".
    EXPECT_EQ(pm().freeCount("cThingb"), 0u);
    EXPECT_EQ(pm().contextStats("cThing")->cached, 0);
}

// With the free limit off, only the second number of the entry, 30, still bounds what is kept.
TEST_F(Pools, ANegativeFreeLimitKeepsEverythingUntilTheContextLimit)
{
    (*PoolConfig::limitTable())["cKeep"] = {-1, 30};
    // The entry is in the table before init runs the registration, so registering the context
    // finds {-1, 30} and leaves it instead of writing the default.
    pm().init(PoolConfig::limitTable(), [this] { registerThings("cKeep"); });
    EXPECT_EQ((*pm().limits())["cKeep"].maxFree, POOL_UNLIMITED);
    // 25 is above both default limits, 10 and 20, but below 30, so keeping all 25 shows that the
    // entry is the one in force.
    std::vector<ObjectPtr> taken;
    for (int i = 0; i < 25; ++i)
        taken.push_back(pm().get("cKeep"));
    for (auto& o : taken)
        pm().put(o);
    pm().update();
    EXPECT_EQ(pm().freeCount("cKeep"), 25u);
    taken.clear();
    // The 25 idle objects cover all but five of these takes, so 30 objects exist when they are put
    // back.
    for (int i = 0; i < 30; ++i)
        taken.push_back(pm().get("cKeep"));
    for (auto& o : taken)
        pm().put(o);
    pm().update();
    // The limit counts as reached at exactly 30, not first at 31, and reaching it drops every idle
    // object rather than just the surplus.
    EXPECT_EQ(pm().freeCount("cKeep"), 0u) << "30 idle objects reach the context limit";
}

// A put object has not been reset yet, so handing it out early would give the next user its old
// state.
TEST_F(Pools, APendingObjectIsNotHandedOutBeforeTheUpdate)
{
    registerThings("cThing");
    ObjectPtr a = pm().get("cThing");
    pm().put(a);
    ObjectPtr b = pm().get("cThing");
    EXPECT_NE(a, b);
    EXPECT_EQ(created, 2);
    pm().update();
    // Now "a" is idle and "b" is still out, so the free list can only give "a".
    EXPECT_EQ(pm().get("cThing"), a);
}

// A put checks the object's state first and then whether its pool is known. The steps below reach
// these checks one after the other.
TEST_F(Pools, BadPutsAndTakesAreLoggedAndChangeNothing)
{
    registerThings("cThing");
    ObjectPtr a = pm().get("cThing");
    pm().put(a);
    // The first put made the object pending, so it is no longer in use and the second put is
    // refused.
    pm().put(a);
    EXPECT_TRUE(log.contains("PoolManager:Puting " + a->toString() + " more than once"));
    pm().update();
    // After the update the object is idle, and this put is refused as well. One take and one
    // accepted put leave the count at 0, where counting the refused ones would make it negative.
    pm().put(a);
    EXPECT_EQ(pm().contextStats("cThing")->totalGet, 0);

    // The same words were logged for "a" above, so the log must be empty before the next check can
    // prove anything.
    log.clear();
    auto stranger = std::make_shared<Thing>();
    pm().put(stranger);
    EXPECT_TRUE(log.contains("more than once")) << "its state is not PS_USING";
    // Setting the state by hand gets the object past the first check, so the missing pool is what
    // stops it now.
    stranger->setPoolState(PS_USING);
    pm().put(stranger);
    EXPECT_TRUE(log.contains("that wasn't Get from Pool"));
    pm().put(nullptr);
    EXPECT_TRUE(log.contains("PoolManager:obj non-exist"));
    EXPECT_TRUE(log.contains("stack traceback:"));

    EXPECT_FALSE(pm().get("cNever"));
    EXPECT_TRUE(log.contains(
        "PoolManager:Get cNever before Register(className,func_creator,func_resetter,func_destroyer)"));
    EXPECT_FALSE(pm().get(""));
    EXPECT_TRUE(log.contains("PoolManager:context is nil"));
    pm().register_("", nullptr);
    EXPECT_TRUE(log.contains("PoolManager:register pContext is nil."));

    // A creator may return null. The take then returns null too and is not counted, so no put is
    // owed for it.
    pm().register_("cEmpty", [](const Value&, Args) -> ObjectPtr { return nullptr; });
    EXPECT_FALSE(pm().get("cEmpty"));
    EXPECT_TRUE(log.contains("PoolManager:Get cEmpty creator gave nothing"));
    EXPECT_EQ(pm().contextStats("cEmpty")->totalGet, 0);
}

// The sub key picks the sub-pool and is also passed to the creator, together with the arguments.
TEST_F(Pools, SubKeysAndArgumentsReachTheCreatorAndTheIniter)
{
    registerThings("cThing");
    auto t = std::static_pointer_cast<Thing>(pm().getEx("cThing", "games/r/a", {"tex/"}));
    EXPECT_EQ(t->made, "games/r/a+tex/");
    EXPECT_EQ(t->poolName(), "cThinggames/r/a");
    EXPECT_EQ(std::static_pointer_cast<Thing>(pm().get("cThing"))->made, "") << "get passes the empty text";
    // A sub key may be a number; its text becomes part of the pool name.
    EXPECT_EQ(pm().getEx("cThing", 70001)->poolName(), "cThing70001");
    EXPECT_EQ(inited, 3);
}

// In a shared context all takes of one sub key give the same object, and the sub-pool counts how
// many of them are still open.
TEST_F(Pools, ASharedContextMakesOneObjectPerSubKey)
{
    registerThings("sShared", true);
    ObjectPtr a = pm().getEx("sShared", "file");
    ObjectPtr b = pm().getEx("sShared", "file");
    EXPECT_EQ(a, b);
    EXPECT_EQ(created, 1) << "the creator runs once";
    EXPECT_EQ(inited, 2) << "the initer on every take";
    EXPECT_EQ(pm().subPoolTotalGet("sSharedfile"), 2);

    pm().put(a);
    EXPECT_EQ(a->poolState(), PS_USING) << "a shared put keeps the state";
    // The second put closes the second take, so the count goes from 2 over 1 to 0. Any further put
    // has no take to match and is refused, which keeps the count at 0.
    pm().put(a);
    log.clear();
    pm().put(a);
    EXPECT_TRUE(log.contains("more than once")) << "a put beyond the takes would free an object in use";
    EXPECT_EQ(pm().subPoolTotalGet("sSharedfile"), 0);

    ObjectPtr held = pm().getEx("sShared", "file");
    // Taken and put once, so its count is 0 when gc runs, while "file" is still counted once.
    ObjectPtr unused = pm().getEx("sShared", "other");
    pm().put(unused);
    pm().gc("sShared");
    EXPECT_EQ(destroyed, 1) << "gc drops only the unused shared object";
    // Getting the same pointer again shows that gc did not drop and recreate the object.
    EXPECT_EQ(pm().getEx("sShared", "file"), held);
}

// For a shared context the second limit counts cached objects, used or not, but only those with no
// open take may be dropped.
TEST_F(Pools, UnusedSharedObjectsGoWhenTheContextIsFull)
{
    (*PoolConfig::limitTable())["sFull"] = {10, 2};
    pm().init(PoolConfig::limitTable(), [this] { registerThings("sFull", true); });
    ObjectPtr a = pm().getEx("sFull", "a");
    ObjectPtr b = pm().getEx("sFull", "b");
    pm().put(a);
    pm().update();
    EXPECT_EQ(destroyed, 1) << "two cached reach the limit: the unused one goes";
    EXPECT_EQ(pm().getEx("sFull", "b"), b);
    // The test still holds the old "a", so its address cannot be reused and a different pointer
    // does mean a new object.
    EXPECT_NE(pm().getEx("sFull", "a"), a);
}

// Goes from the mildest clearing to the strongest: gc drops objects that came back, final drops
// the sub-pools, unregister drops the context too.
TEST_F(Pools, GcUnregisterAndFinal)
{
    registerThings("cThing");
    ObjectPtr a = pm().get("cThing");
    ObjectPtr b = pm().get("cThing");
    ObjectPtr out = pm().get("cThing");
    pm().put(a);
    pm().put(b);
    // No update ran, so both objects are still pending. The gc resets them and then destroys them
    // in the same call.
    pm().gc();
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(std::static_pointer_cast<Thing>(a)->resets, 1) << "pending objects are reset first";
    EXPECT_EQ(out->poolState(), PS_USING) << "objects handed out are not touched";

    pm().final();
    // The object outlived its sub-pool, so the put finds nowhere to return it. The context is
    // still registered, and the next get builds a new sub-pool from it.
    pm().put(out);
    EXPECT_TRUE(log.contains("to a non-exist pool"));
    EXPECT_TRUE(pm().isRegistered("cThing"));
    EXPECT_TRUE(pm().get("cThing")) << "the context makes a new sub-pool";

    ObjectPtr c = pm().get("cThing");
    pm().unregister("cThing");
    EXPECT_FALSE(pm().isRegistered("cThing"));
    // An earlier put logged a similar line, so the log is cleared to tie the next check to this
    // object.
    log.clear();
    pm().put(c);
    EXPECT_TRUE(log.contains("PoolManager:Puting " + c->toString() + " (cThing) to a non-exist pool"));
}

// A sub-pool keeps the functions it was made with, so a new registration reaches only sub-pools
// made after it.
TEST_F(Pools, ReRegisteringReplacesTheRecordButOldSubPoolsKeepTheirs)
{
    registerThings("cThing");
    // This take makes the plain sub-pool and must come before the second registration. The object
    // stays out, so the next plain take has to call a creator, and the counter shows which one.
    ObjectPtr old = pm().get("cThing");
    int second = 0;
    pm().register_("cThing", [&](const Value&, Args) -> ObjectPtr {
        ++second;
        return std::make_shared<Thing>();
    });
    EXPECT_TRUE(log.contains("PoolManager:register overwrite: cThing"));
    static_cast<void>(pm().get("cThing"));
    EXPECT_EQ(second, 0) << "the sub-pool made before uses the record it was made with";
    // No sub-pool "new" exists yet, so this take makes one from the second registration.
    static_cast<void>(pm().getEx("cThing", "new"));
    EXPECT_EQ(second, 1);
}

TEST_F(Pools, StatusReportsAndLeaks)
{
    registerThings("cThing");
    ObjectPtr a = pm().get("cThing");
    // With interval 2 the first update reports at once, the next two are silent and the fourth
    // reports again.
    pm().statusSetting(2, true);
    pm().update();
    EXPECT_TRUE(log.contains("---------------------PoolManager status---------------------"));
    EXPECT_TRUE(log.contains("   [Max] [totalGet] [cached]  [MAXED] [context]"));
    // Reads as context limit 20, one object out, none idle and a peak of one.
    EXPECT_TRUE(log.contains("      20|       1|       0|       1|  cThing"));
    log.clear();
    pm().update();
    pm().update();
    EXPECT_TRUE(log.lines().empty());
    pm().update();
    EXPECT_TRUE(log.contains("PoolManager status")) << "one report every interval + 1 updates";
    log.clear();
    // The object taken at the start was not put back, so it is listed with a count of 1.
    pm().debugLeaks();
    EXPECT_TRUE(log.contains("PoolManager Possible leaks: cThing 1"));
}

// getConfig returns the limit table and a registration function. Both go to init, which needs the
// limits at hand when the contexts are registered.
TEST_F(Pools, TheConfigurationRegistersTheContextsWhoseClassesExist)
{
    auto config = PoolConfig::create();
    PoolConfig::Config c = config->getConfig();
    EXPECT_EQ(c.config, config);
    EXPECT_EQ(c.limits->size(), 16u);
    for (const auto& [name, limit] : *c.limits) {
        EXPECT_EQ(limit.maxFree, 10) << name;
        EXPECT_EQ(limit.maxCached, 20) << name;
    }
    pm().init(c.limits, c.registration);
    for (const char* name : PoolConfig::FRAMEWORK_CONTEXTS)
        EXPECT_TRUE(pm().isRegistered(name)) << name << ": every framework context has its class now";
    EXPECT_EQ(std::size(PoolConfig::FRAMEWORK_CONTEXTS), 16u);
    EXPECT_TRUE(pm().getAs<TweenSprite>("cTweenedSprite")) << "the older tweened library";
    EXPECT_TRUE(pm().getAs<FlipSprite>("cFlipBookSprite"));
    auto dispObj = pm().getAs<DisplayObject>("cDispObj");
    ASSERT_TRUE(dispObj);
    // The texture is set while the object is in use. Only the reset during the update clears it,
    // so the check has to follow both the put and the update.
    dispObj->prop()->setTexture(plat::Texture::create());
    pm().put(dispObj);
    pm().update();
    EXPECT_EQ(dispObj->prop()->texture(), nullptr) << "a returned display object loses its texture";
    EXPECT_TRUE(pm().getAs<plat::AnimCurve>("cCurve"));
    EXPECT_TRUE(std::dynamic_pointer_cast<plat::AnimCurveVec>(pm().get("cCurveVec")));
    EXPECT_TRUE(std::dynamic_pointer_cast<plat::AnimCurveQuat>(pm().get("cCurveQuat")));
    EXPECT_TRUE(pm().getAs<plat::Timer>("cTimer"));
    EXPECT_TRUE(pm().getAs<plat::Animator>("cAnim"));
}

TEST_F(Pools, AGameConfigurationMergesItsLimitsAndRegistersAfterTheFramework)
{
    // Extends both steps of the configuration and calls the base version in each, so the
    // framework's own entries are kept.
    struct GameConfig : PoolConfig {
        std::vector<std::string>* order;
        void initPoolContext(const PoolLimitTable*) override
        {
            PoolLimitTable mine{{"cGameThing", {10, 20}}, {"cTimer", {3, 4}}};
            // The base step merges the table it is given over the framework's limits: {3, 4}
            // replaces {10, 20} for "cTimer", and "cGameThing" is added.
            PoolConfig::initPoolContext(&mine);
        }
        void initPoolFunc() override
        {
            PoolConfig::initPoolFunc();
            // Asks whether a framework context is already registered at this point, which records
            // the order for the test to check.
            order->push_back(PoolManager::get().isRegistered("cTimer") ? "framework first" : "game first");
            PoolManager::get().register_(
                "cGameThing", [](const Value&, Args) -> ObjectPtr { return std::make_shared<Thing>(); });
        }
    };
    // Must come before init, because the framework step registers the definitions it finds when it
    // runs.
    PoolConfig::defineFrameworkContext(
        "cSprite", {[](const Value&, Args) -> ObjectPtr { return std::make_shared<Thing>(); }, nullptr,
                    nullptr, nullptr, false});
    std::vector<std::string> order;
    auto game = std::make_shared<GameConfig>();
    // Set before the configuration is used, since initPoolFunc writes through this pointer.
    game->order = &order;
    PoolConfig::Config c = game->getConfig();
    pm().init(c.limits, c.registration);
    EXPECT_EQ(order, std::vector<std::string>{"framework first"});
    EXPECT_TRUE(pm().isRegistered("cGameThing"));
    EXPECT_TRUE(pm().isRegistered("cSprite")) << "a module's definition is registered through the seam";
    EXPECT_EQ((*c.limits)["cTimer"].maxFree, 3) << "the game's entries over the framework's";
}

// Objects are found by context and key. Each counted get needs one put, and clean drops an object
// only when its count is 0.
TEST_F(Pools, TheShareManagerKeepsOneObjectPerKey)
{
    ShareManager& sm = ShareManager::get();
    int made = 0, dropped = 0;
    auto creator = [&]() -> ObjectPtr {
        ++made;
        return std::make_shared<Thing>();
    };
    auto destroyer = [&](const ObjectPtr&) { ++dropped; };
    // The second part of the result tells whether this call ran the creator.
    auto [a, createdA] = sm.get("shader", "grey", destroyer, creator);
    auto [b, createdB] = sm.get("shader", "grey", destroyer, creator);
    EXPECT_EQ(a, b);
    EXPECT_TRUE(createdA);
    EXPECT_FALSE(createdB);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(sm.useCount("shader", "grey"), 2);
    EXPECT_EQ(sm.getSafety("shader", "none", true, destroyer, [] { return ObjectPtr(); }).first, nullptr);
    EXPECT_FALSE(sm.useCount("shader", "none")) << "a creator that gives nothing stores nothing";

    // Two gets were made, so the first put leaves a count of 1 and clean must pass the object by.
    // The second put brings it to 0, and the next clean calls the destroyer.
    EXPECT_EQ(sm.put(a), true);
    sm.clean();
    EXPECT_EQ(dropped, 0) << "still counted once";
    EXPECT_EQ(sm.put(a), true);
    sm.clean("shader");
    EXPECT_EQ(dropped, 1);
    EXPECT_EQ(sm.put(a), false);
    EXPECT_TRUE(log.contains("ShareManager:Mismatch obj grey"));
    EXPECT_EQ(sm.put(std::make_shared<Thing>()), false);
    EXPECT_TRUE(log.contains("ShareManager:put unknown obj"));
    EXPECT_EQ(sm.put(nullptr), false);

    // The false flag asks for an object without counting, so its use count stays 0 although the
    // test holds it.
    auto [loose, c1] = sm.getSafety("src", "v", false, destroyer, creator);
    EXPECT_EQ(sm.useCount("src", "v"), 0) << "an uncounted object counts 0";
    sm.status();
    EXPECT_TRUE(log.contains("status src v 0"));
    sm.final();
    EXPECT_EQ(dropped, 2) << "clean drops an uncounted object even while it is held";
    // An empty result differs from false: false means the put was refused, empty means that the
    // object's context is no longer known.
    EXPECT_FALSE(sm.put(loose).has_value()) << "its context is forgotten";
}

#include "BattleFixture.h"
#include "games/system/battle/Fighter.h"
#include "games/system/battle/Script.h"
#include "games/ui/component/cLifeBar.h"
#include "platform/Random.h"

#include <gtest/gtest.h>

using namespace velkin;
using battle_test::TestUnit;

namespace {

// A buff as the buff class will be: a group, a priority and a refresh count.
struct TestBuff : TestUnit {
    // Buffs share group 1 unless a test changes this, so two of them on one fighter compete by
    // priority.
    int buffGroupId = 1;
    double priority = 1;
    int refreshed = 0;
    int buffGroup() const override { return buffGroupId; }
    double buffPriority() const override { return priority; }
    void refresh(Fighter&) override { ++refreshed; }
};

// The world's buff factory, as the next slice gives it.
struct BuffWorld : World {
    std::vector<std::shared_ptr<TestBuff>> made;
    double nextPriority = 1;
    // The type and the distribution flag are set before addObject, because adding an object to the
    // world is what puts it into the grid, and the flag keeps the buff out. The strong reference
    // in made lets a test inspect a buff after the world has dropped it.
    PhysicsObjectPtr createBuff(long long buffId, const PhysicsObjectPtr& owner,
                                const PhysicsObjectPtr&) override
    {
        auto b = std::make_shared<TestBuff>();
        b->init();
        b->setType(TYPE_BUFF);
        b->setInsertToDistribution(false);
        b->priority = nextPriority;
        addObject(b, buffId);
        b->load(layers(), this, norva::Value(norva::Table::make()));
        b->setParent(owner);
        made.push_back(b);
        return b;
    }
};

class FighterTest : public battle_test::BattleFixture {
protected:
    FighterTest()
    {
        // The fixture has already built a world, so that one is disposed of before its pointer is
        // replaced. The new world then needs its own scene, objects and layers. Both pointers
        // refer to the same world; buffWorld merely gives access to the extra fields.
        world->dispose();
        buffWorld = std::make_shared<BuffWorld>();
        world = buffWorld;
        world->setScene(standInScene);
        world->createWorldObjects();
        world->createMapLayers(nullptr);
    }
    std::shared_ptr<TestUnit> unit(std::initializer_list<std::pair<std::string_view, norva::Value>> fields)
    {
        // Fighters come from the world as TYPE_ENEMY, even those that play a hero or a bullet in a
        // test. The second load replaces the row behind the id with the given fields, so a test
        // names just the columns it depends on.
        auto u = std::dynamic_pointer_cast<TestUnit>(world->addPhysicsObject(TYPE_ENEMY, 200101));
        EXPECT_TRUE(u);
        u->load(world->layers(), world.get(), norva::Value(norva::Table::record(fields)));
        u->setNextState(ST_STANDBY);
        return u;
    }
    std::shared_ptr<BuffWorld> buffWorld;
};

TEST(DamageFormulas, ResultsByName)
{
    struct Case {
        const char* name;
        double atk;
        std::vector<double> params;
        double want;
    };
    // Traced: 31 × 1.5 + 10 = 56.5 rounds down to 56, and 30 × 0.5 − 20 = −5 is lifted to 1.
    // dmg_90010 ignores its parameters and gives a tenth rounded down, so 35 yields 3 and 9 yields
    // 0. dmg_90011 yields 0 even for 1000.
    const Case cases[] = {
        {"dmg_90009", 30, {0, 0.5, -20}, 1}, // at least 1, then rounded down
        {"dmg_90009", 31, {0, 1.5, 10}, 56}, {"dmg_90009", 31, {}, 1},          {"dmg_90010", 35, {}, 3},
        {"dmg_90010", 9, {5, 5, 5}, 0},      {"dmg_90011", 1000, {1, 2, 3}, 0},
    };
    for (const Case& c : cases) {
        auto f = Script::find(c.name);
        ASSERT_TRUE(f) << c.name;
        DmgData d;
        d.atk = c.atk;
        EXPECT_EQ(f(d, c.params), c.want) << c.name << " " << c.atk;
    }
    EXPECT_EQ(Script::find("dmg_1"), nullptr);
}

TEST_F(FighterTest, DamageIsTheFormulaTimesTheSharedModifier)
{
    auto hero = unit({{"dmgFunc", "dmg_90009"}, {"params", norva::Table::list({0, 1.5, 10})}});
    auto enemy = unit({{"hp", 100}, {"def", 7}, {"defType", 2}});
    auto record = std::make_shared<DmgData>();
    record->atk = 31;
    record->atkModify = 1.5;
    // The hero keeps this very record, not a copy: getDmg writes the victim's def and defType into
    // it, as the checks below read back. The damage is floor(31 × 1.5 + 10) = 56, times the
    // record's 1.5, which makes 84.
    hero->setDmgData(record);
    EXPECT_DOUBLE_EQ(hero->getDmg(*enemy), 84);
    EXPECT_EQ(record->def, 7);
    EXPECT_EQ(record->defType, 2);
    // A change of the hero's modifier reaches every holder of the record.
    hero->atkModify = 2;
    // The hero's own modifier now takes the place of the 1.5 set on the record: 56 × 2 = 112.
    hero->notifyModifyChanged();
    EXPECT_DOUBLE_EQ(hero->getDmg(*enemy), 112);

    EXPECT_TRUE(log.contains("a data row lacks columns"));
    // Without clearing, the message from the first load would still be in the log and the check
    // for a repeat would fail.
    log.clear();
    (void)unit({{"dmgFunc", "dmg_90009"}, {"params", norva::Table::list({0, 1.5, 10})}});
    EXPECT_FALSE(log.contains("a data row lacks columns")) << "once per row";
    // An unknown name falls back to dmg_90011, which deals 0, whereas a row with no name at all
    // leaves the fighter without a formula. Both end in harmless hits, but each logs its own
    // message.
    auto unknown = unit({{"ID", 42}, {"dmgFunc", "dmg_nope"}});
    EXPECT_TRUE(log.contains("unknown dmgFunc"));
    EXPECT_EQ(unknown->dmgFunc(), &Script::dmg_90011);
    auto none = unit({});
    EXPECT_EQ(none->getDmg(*enemy), 0);
    EXPECT_TRUE(log.contains("no damage formula"));
}

TEST_F(FighterTest, ABulletWithOneHitTakesItsVictimAsTarget)
{
    auto bullet = unit({{"hp", 1}, {"dmgFunc", "dmg_90010"}});
    bullet->dmgData()->atk = 100;
    auto enemy = unit({{"hp", 50}});
    // attack returns whether the attacker can go on. Each hit costs it one hit point, so a bullet
    // with 1 is spent and returns false, while one with 2 returns true. The damage is 100 / 10 =
    // 10, which takes the enemy from 50 to 40.
    EXPECT_FALSE(bullet->attack(*enemy));
    EXPECT_EQ(enemy->hp(), 40);
    EXPECT_EQ(bullet->target(), enemy);
    EXPECT_EQ(bullet->targetObjID(), enemy->objID());
    auto twoHits = unit({{"hp", 2}, {"dmgFunc", "dmg_90010"}});
    EXPECT_TRUE(twoHits->attack(*enemy));
}

TEST_F(FighterTest, DebuffChancesAreInTenThousandths)
{
    plat::random::seed(7);
    auto enemy = unit({{"hp", 1e9}});
    struct Case {
        double chance;
        std::size_t buffs;
    };
    // A chance of 10000 is certain, so 200 tries make 200 buffs. A chance of 1 would give 0.02
    // buffs on average over 200 tries; the fixed seed makes the expected 0 repeatable.
    const Case cases[] = {{1, 0}, {10000, 200}};
    for (const Case& c : cases) {
        buffWorld->made.clear();
        auto hero = unit({{"debuffs", norva::Table::list({c.chance, 300001})}});
        for (int i = 0; i < 200; ++i)
            hero->addBuffToTarget(*enemy);
        EXPECT_EQ(buffWorld->made.size(), c.buffs) << c.chance;
    }
}

TEST_F(FighterTest, TheDeadTakeNoDamageAndDieOnce)
{
    auto u = unit({{"hp", 10}});
    u->hurt(std::nullopt);
    EXPECT_TRUE(log.contains("the damage is missing"));
    EXPECT_EQ(u->hp(), 10);
    // 25 off 10 stops at 0 rather than going negative. The same call enters the dead state and
    // drops once; the later hit must change neither the hit points nor the drop count.
    u->hurt(25);
    EXPECT_EQ(u->hp(), 0);
    EXPECT_TRUE(u->dead());
    EXPECT_EQ(u->getState(), ST_DEAD);
    EXPECT_EQ(u->drops, 1);
    u->hurt(5);
    EXPECT_EQ(u->hp(), 0);
    EXPECT_EQ(u->drops, 1);
    EXPECT_FALSE(u->isAlive());
}

TEST_F(FighterTest, TheBarHidesTwoSecondsAfterTheLastHitAndWhenLifeRunsOut)
{
    auto u = unit({{"hp", 100}});
    u->setLoc(300, 300);
    u->setH(40);
    u->createEnemyHpBar();
    ASSERT_TRUE(u->hpBar());
    EXPECT_FALSE(u->hpBarShow());
    u->hurt(10);
    EXPECT_TRUE(u->hpBarShow());
    EXPECT_EQ(u->hpBar()->widget()->getLayer(), world->layer(0));
    EXPECT_EQ(u->hpBar()->widget()->getPos(), (std::pair<double, double>{265, 246}));
    // 1/32 has an exact binary form, so 64 steps add up to exactly 2 seconds and the hiding step
    // can be predicted without rounding error.
    const double step = 1.0 / 32;
    for (int i = 0; i < 32; ++i)
        tick(step);
    u->hurt(10); // one second later: the count starts again
    // 63 steps are 1.96875 seconds since the second hit but almost 3 since the first, so the bar
    // would be gone by now if the second hit had not restarted the count.
    for (int i = 0; i < 63; ++i)
        tick(step);
    EXPECT_TRUE(u->hpBarShow());
    tick(step);
    EXPECT_FALSE(u->hpBarShow());
    EXPECT_EQ(u->hpBar()->widget()->getLayer(), nullptr);
    // 100 − 10 − 10 − 79.5 leaves 0.5. The hit itself still shows the bar, and it takes an update,
    // even one of zero length, to hide it.
    u->hurt(79.5);
    EXPECT_TRUE(u->hpBarShow());
    tick(0);
    EXPECT_FALSE(u->hpBarShow()) << "below 1 hit point";
    u->addHpBar(7);
    EXPECT_TRUE(log.contains("no such hp bar style:"));
}

TEST_F(FighterTest, OneBuffPerGroup)
{
    auto u = unit({{"hp", 10}});
    buffWorld->nextPriority = 2;
    auto first = std::dynamic_pointer_cast<TestBuff>(world->createBuff(1, u, u));
    u->addBuff(first);
    EXPECT_EQ(u->buffs().at(1), first);
    // Equal priority refreshes the buff already held and destroys the newcomer. The lower priority
    // tried next is destroyed as well, but without a refresh, so the count stays at 1.
    auto same = std::dynamic_pointer_cast<TestBuff>(world->createBuff(2, u, u));
    u->addBuff(same);
    EXPECT_EQ(first->refreshed, 1);
    EXPECT_EQ(same->getState(), ST_DESTROY);
    buffWorld->nextPriority = 1;
    auto lower = std::dynamic_pointer_cast<TestBuff>(world->createBuff(3, u, u));
    u->addBuff(lower);
    EXPECT_EQ(first->refreshed, 1);
    EXPECT_EQ(lower->getState(), ST_DESTROY);
    EXPECT_EQ(u->buffs().at(1), first);
    // The unit's removal takes its buffs along in the same pass.
    u->removeFromWorld();
    tick(0);
    EXPECT_TRUE(first->hasRecycle());
}

TEST_F(FighterTest, AHomingUnitWhoseTargetDiesGoesOnToItsLastDestination)
{
    auto target = unit({{"hp", 10}});
    target->setLoc(400, 100);
    auto bullet = unit({{"hp", 1}, {"vBase", 320}, {"followAble", true}, {"radius", 5}});
    bullet->setLoc(100, 100);
    bullet->setTarget(target);
    // This point outlives the target: the target moves to x 300 before it dies, yet the bullet
    // must end at 400. The trip is 300 / 320 = 0.9375 seconds, or 30 steps, so the limit of 64
    // leaves room.
    bullet->setDestination(400, 100);
    bullet->setNextState(ST_NORMAL);
    tick(1.0 / 32);
    EXPECT_TRUE(bullet->dynamicPath());
    target->setLoc(300, 100);
    target->hurt(100);
    const double before = bullet->x();
    for (int i = 0; i < 64 && bullet->movable(); ++i)
        tick(1.0 / 32);
    EXPECT_GT(bullet->x(), before);
    EXPECT_FALSE(bullet->followAble());
    EXPECT_FALSE(bullet->movable());
    EXPECT_EQ(bullet->getLoc(), (std::array<double, 3>{400, 100, 0}))
        << "the destination set last, reached by time";
}

TEST_F(FighterTest, ReselectingTheCurrentSkillKeepsItActive)
{
    struct Skill : TestUnit {
        bool enabled = false;
        void setEnabled(bool on) override { enabled = on; }
    };
    auto hero = unit({{"hp", 10}});
    auto a = std::make_shared<Skill>();
    a->init();
    auto b = std::make_shared<Skill>();
    b->init();
    hero->setCurSkill(a);
    // Selecting the same skill again must not end with it disabled, as would happen if the old
    // skill were switched off after the new one was switched on.
    hero->setCurSkill(a);
    EXPECT_TRUE(a->enabled);
    hero->setCurSkill(b);
    EXPECT_FALSE(a->enabled);
    EXPECT_TRUE(b->enabled);
    EXPECT_EQ(hero->curSkill(), b);
}

} // namespace

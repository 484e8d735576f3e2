#include "BattleFixture.h"
#include "battlekit/BusSpy.h"
#include "games/ShellWiring.h"
#include "games/globals/UserData.h"
#include "games/system/battle/BattleObserver.h"
#include "games/system/battle/Buff.h"
#include "games/system/battle/Bullet.h"
#include "games/system/battle/EndObject.h"
#include "games/system/battle/Enemy.h"
#include "games/system/battle/Item.h"
#include "games/system/battle/Schedule.h"
#include "games/system/battle/Skill.h"
#include "games/system/battle/Tower.h"
#include "games/system/battle/ViewHandler.h"
#include "norva/display/Sprite.h"
#include "norva/manager/ThemeManager.h"

#include <gtest/gtest.h>

using namespace velkin;

namespace {

// Ids are only keys: what counts is that a row is installed under the same id in the matching
// table before anything is created from it.
constexpr long long UNIT_VIEW = 510001;
constexpr long long BULLET_VIEW = 510002;
constexpr long long ITEM_VIEW = 510003;
constexpr long long ENEMY_ID = 200101;
constexpr long long TOWER_ID = 100101;
constexpr long long EVOLVED_SKILL = 300201;
constexpr long long BULLET_ID = 400101;
constexpr long long BOOM_BULLET = 400102;
constexpr long long BUFF_ID = 600101;
constexpr long long SLOW_05 = 600201;
constexpr long long SLOW_08 = 600202;
// World seconds in one update at speed 1: two display frames at 60 a second. Thirty updates make
// one second.
constexpr double STEP = 2.0 / 60;

// Hits and deaths as the battle reports them.
struct HitLog : testing_support::SeamRecorder {
    // An object without an id is logged as -1, as is a null source, so a later check can spot a
    // hit on a target that had already left the world.
    void hit(const PhysicsObject* from, const PhysicsObject& to, double dmg) override
    {
        hits.push_back({from ? from->objID().value_or(-1) : -1, to.objID().value_or(-1), dmg});
    }
    // Keeps how many targets were found; a 0 still counts as a search that took place.
    void search(const PhysicsObject&, int found) override { searches.push_back(found); }
    struct Hit {
        std::int64_t from, to;
        double dmg;
    };
    std::vector<Hit> hits;
    std::vector<int> searches;
};

// Builds a data table from id and row pairs. The id is stored as a double key, and a repeated id
// would leave just the last row.
norva::Value rows(std::initializer_list<std::pair<long long, norva::Value>> list)
{
    auto t = norva::Table::make();
    for (auto& [id, row] : list)
        t->set(norva::Value(static_cast<double>(id)), row);
    return norva::Value(t);
}

// Fields not listed are simply absent from the record, which tests use on purpose: a buff row
// without vModify, for example, ends up with the near-zero factor checked further down.
norva::Value row(std::initializer_list<std::pair<std::string_view, norva::Value>> fields)
{
    return norva::Value(norva::Table::record(fields));
}

// Adds the real enemy class, a full set of data tables and a started game to the battle fixture.
// Tests may replace a single table afterwards without touching the others.
class EntityTest : public battle_test::BattleFixture {
protected:
    // The base constructor has already installed the pools and built the world, so this
    // registration takes over the enemy context before any test creates an enemy.
    EntityTest()
    {
        // The real enemy class, not the kit's stand-in.
        norva::PoolManager::get().register_(
            TYPE_ENEMY, [](const norva::Value&, norva::Args) { return std::make_shared<Enemy>(); },
            [](const norva::ObjectPtr& o, norva::Args) {
                // Runs on a take from the pool, so a reused enemy is initialised again and does
                // not carry over its former life.
                if (auto e = std::dynamic_pointer_cast<Enemy>(o))
                    e->init();
            });
        giveAnim(1, 30, 0.5); // a half-second play-once
        giveAnim(2, 24, 1);   // a one-second view
        giveAnim(3, 30, 1);   // the bullet's one-second "Dead"
        // Built by hand because giveViews makes a table with a single view id, and these tests
        // need four ids present at the same time.
        auto views = norva::Table::make();
        auto viewSet = [](std::initializer_list<std::pair<const char*, long long>> list) {
            auto byName = norva::Table::make();
            for (auto& [name, anim] : list)
                byName->set(name, norva::Value(norva::Table::record(
                                      {{"viewAnimID", anim}, {"effAnims", norva::Table::make()}})));
            return norva::Value(byName);
        };
        // Names missing from a set matter too: a state whose view has no entry here cannot wait
        // for an animation to finish.
        views->set(norva::Value(UNIT_VIEW), viewSet({{"Create", 1},
                                                     {"StandF", 2},
                                                     {"StandSW", 2},
                                                     {"MoveSW", 2},
                                                     {"Evolve", 2},
                                                     {"Restore", 2}}));
        // "Dead" lasts a full second so that several burst ticks fit into it; the burst test
        // derives its expected tick counts from this length.
        views->set(norva::Value(BULLET_VIEW), viewSet({{"Create", 1}, {"MoveF", 2}, {"Dead", 3}}));
        views->set(norva::Value(ITEM_VIEW),
                   viewSet({{"Create", 1}, {"ItemMove", 1}, {"ItemOpen", 1}, {"ItemStand", 2}}));
        views->set(norva::Value(static_cast<double>(ID_VIEW_END)), viewSet({{"StandF", 2}, {"HurtF", 1}}));
        gfInitOneDataTable(DATA_KEY_VIEW, norva::Value(views));
        // One column set serves both the tower row and the skill row, because a tower's own row
        // also describes its normal skill. Only cost, icon and active time differ between the two.
        const auto skillCols = [](double cost, const char* icon, double activeTime) {
            return row({{"hp", 1},
                        {"atk", 31},
                        {"def", 0},
                        {"viewID", UNIT_VIEW},
                        {"targetType", TYPE_SKILL_ATK},
                        {"atkRange", 200},
                        {"atkCount", 2},
                        {"AIMode", norva::Table::list({1, 2})},
                        {"bulletGroup", norva::Table::list({BULLET_ID})},
                        {"shotInterval", 1},
                        {"shotDeltaTime", 0.2},
                        {"chargeTime", 0.1},
                        {"activeTime", activeTime},
                        {"cd", 10},
                        {"cost", cost},
                        {"icon", icon},
                        {"dmgFunc", "dmg_90009"},
                        {"params", norva::Table::list({0, 1.5, 10})}});
        };
        // An active time of 1e9 seconds keeps the normal skill from running out during a test,
        // while the evolved skill listed under "skills" has a short one and must be paid for.
        auto tower = skillCols(0, "", 1e9).asTable();
        tower->set("skills", norva::Value(norva::Table::list({EVOLVED_SKILL})));
        gfInitOneDataTable(DATA_KEY_TOWER, rows({{TOWER_ID, norva::Value(tower)}}));
        gfInitOneDataTable(DATA_KEY_SKILL, rows({{EVOLVED_SKILL, skillCols(50, "skill_icon", 3)}}));
        // The huge hp lets an enemy outlive long firing, and a vBase of 0 keeps it where the test
        // puts it. The dmg of 5 is what an arrival takes from the mission's hit points.
        gfInitOneDataTable(DATA_KEY_ENEMY, rows({{ENEMY_ID, row({{"hp", 100000},
                                                                 {"atk", 0},
                                                                 {"def", 0},
                                                                 {"radius", 20},
                                                                 {"vBase", 0},
                                                                 {"dmg", 5},
                                                                 {"viewID", UNIT_VIEW}})}}));
        // The first bullet follows its target; the second bursts. Ten bursts 0.3 apart would span
        // 2.7 seconds, longer than the "Dead" view gives them at either tested speed, so the view
        // and not boomCount ends the burst.
        gfInitOneDataTable(DATA_KEY_BULLET,
                           rows({{BULLET_ID, row({{"hp", 1},
                                                  {"atk", 0},
                                                  {"def", 0},
                                                  {"radius", 5},
                                                  {"vBase", 300},
                                                  {"followAble", 1},
                                                  {"viewID", BULLET_VIEW},
                                                  {"dmgFunc", "dmg_90009"},
                                                  {"params", norva::Table::list({0, 1.5, 10})}})},
                                 {BOOM_BULLET, row({{"hp", 1},
                                                    {"atk", 0},
                                                    {"def", 0},
                                                    {"radius", 5},
                                                    {"vBase", 3000},
                                                    {"boomRange", 100},
                                                    {"boomAtkModify", 100},
                                                    {"boomCount", 10},
                                                    {"boomDeltaTime", 0.3},
                                                    {"viewID", BULLET_VIEW},
                                                    {"dmgFunc", "dmg_90009"},
                                                    {"params", norva::Table::list({0, 1.5, 10})}})}}));
        // Neutral factors are written out as 1 because an absent one is not neutral: it is read as
        // 0 and raised to a tiny factor. The two slows share group and priority, so that adding
        // one while the other runs is a renewal.
        gfInitOneDataTable(DATA_KEY_BUFF, rows({{BUFF_ID, row({{"group", 1},
                                                               {"activeTime", 5},
                                                               {"atkInterval", 1},
                                                               {"baseAtk", 3},
                                                               {"vModify", 1},
                                                               {"atkModify", 1},
                                                               {"atkRangeModify", 1},
                                                               {"shotIntervalModify", 1}})},
                                                {SLOW_05, row({{"group", 2},
                                                               {"priority", 1},
                                                               {"activeTime", 2},
                                                               {"vModify", 0.5},
                                                               {"atkModify", 1},
                                                               {"atkRangeModify", 1},
                                                               {"shotIntervalModify", 1}})},
                                                {SLOW_08, row({{"group", 2},
                                                               {"priority", 1},
                                                               {"activeTime", 3},
                                                               {"vModify", 0.8},
                                                               {"atkModify", 1},
                                                               {"atkRangeModify", 1},
                                                               {"shotIntervalModify", 1}})}}));
        gfInitOneDataTable(DATA_KEY_ITEM,
                           rows({{10004, row({{"ID", 10004}, {"name", "energy"}, {"viewID", ITEM_VIEW}})}}));
        // Global game data, so the values are set afresh here: the energy cap of 200 is the one
        // the item test runs into, and the cleared guide marks let the drop tutorial fire again.
        auto& game = gCurGameData();
        game.curEnergy = 0;
        game.mission = row({{"maxEnergy", 200}});
        game.guide_once_event_ = {};
        // The tests expect entities to act from their first update; the skirmish turns this off
        // again for its warm-up.
        world->state().startGame = true;
    }
    // Both globals outlive the fixture. The tutorial hook must go in particular, because a test
    // may have set a lambda that holds references to its own local variables.
    ~EntityTest() override
    {
        gCurGameData() = CurGameData{};
        tutorialSeams().runGuide = nullptr;
    }

    // Makes an enemy that stands still at a point: its path starts and ends there. Asking for
    // ST_NORMAL cuts the creation phase short, but the state is only taken up by a later update,
    // which is why callers tick, settle or run frames before relying on it.
    std::shared_ptr<Enemy> enemy(double x, double y)
    {
        BattlePath path;
        path.startX = x;
        path.startY = y;
        path.end = std::array<double, 3>{x, y, 0};
        auto e = world->createEnemy(ENEMY_ID, path);
        EXPECT_TRUE(e);
        e->setLoc(x, y);
        e->setNextState(ST_NORMAL);
        return e;
    }
    // One world update after the two frames the battle scene gives it, at a game speed.
    void worldFrame(double speed = 1)
    {
        // Frames come first and are never scaled, while the world step is. At speed 2, thirty
        // updates still play one second of animation but pass two seconds of world time; the
        // evolution and burst tests depend on that difference.
        frames(2);
        tick(STEP * speed);
    }
    // World updates until the grid has placed what was just made (it refreshes at an interval).
    void settle() { worldFrames(8); }
    // Thirty updates are one second of display time; the world time passed is that multiplied by
    // the speed.
    void worldFrames(int n, double speed = 1)
    {
        for (int i = 0; i < n; ++i)
            worldFrame(speed);
    }
};

// Pooled objects are reused, so a take must wipe what the previous user left behind. Each context
// is taken, dirtied, returned and taken again.
TEST_F(EntityTest, EveryTakeFromAnEntityPoolStartsAFreshLife)
{
    auto& pools = norva::PoolManager::get();
    struct Case {
        const char* context;
        const char* type;
    };
    // The context name selects the pool, and the type beside it is what the object must report
    // straight after the take, before any create call has filled it.
    const Case cases[] = {{"cTower", TYPE_TOWER},  {"cEnemy", TYPE_ENEMY}, {"cBullet", TYPE_BULLET},
                          {"cSkill", TYPE_SKILL},  {"cBuff", TYPE_BUFF},   {"cItem", TYPE_ITEM},
                          {"cEndObject", TYPE_END}};
    for (const Case& c : cases) {
        auto obj = std::dynamic_pointer_cast<PhysicsObject>(pools.get(c.context));
        ASSERT_TRUE(obj) << c.context;
        EXPECT_EQ(obj->type(), c.type);
        // Leaves a position and an id behind; if the next take did not reset them, a new entity
        // would start in the wrong place under an old id.
        obj->setLoc(5, 6);
        obj->setObjID(77);
        pools.put(obj);
        auto again = std::dynamic_pointer_cast<PhysicsObject>(pools.get(c.context));
        ASSERT_TRUE(again) << c.context;
        EXPECT_EQ(again->x(), 0) << c.context;
        EXPECT_FALSE(again->objID()) << c.context;
        // A leftover state would let the new life skip its creation phase.
        EXPECT_EQ(again->getState(), ST_NONE) << c.context;
        pools.put(again);
    }
}

// Checks the reach of an arriving enemy on both sides of its limit, and that the end object's own
// hit points and the mission's shared ones fall together.
TEST_F(EntityTest, AnArrivingEnemyHurtsTheEndObjectsInReach)
{
    battlekit::BusSpy bus;
    // Set before the end object is made, since it takes its own 20 hit points from the mission at
    // creation.
    world->state().missionHP = world->state().missionMaxHP = 20;
    auto end = std::dynamic_pointer_cast<EndObject>(world->createEndObject(500, 300));
    ASSERT_TRUE(end);
    EXPECT_EQ(end->getState(), ST_STANDBY);
    EXPECT_EQ(end->hp(), 20);
    struct Case {
        double distance;
        double wantHP;
    };
    // 60 around the enemy plus the end object's radius of 50.
    const Case cases[] = {{100, 15}, {115, 15}, {105, 10}};
    for (const Case& c : cases) {
        auto e = enemy(500 + c.distance, 300);
        // The end object is found through the grid, so the grid must have refreshed before the
        // arrival is triggered.
        settle();
        e->setNextState(ST_ARL_DST);
        // One update takes the enemy through the arrival: the damage is dealt and the enemy is
        // already on its way out, whether or not it reached anything.
        tick(STEP);

        EXPECT_EQ(world->state().missionHP, c.wantHP) << c.distance;
        EXPECT_EQ(e->getState(), ST_DESTROY) << c.distance;
    }
    EXPECT_EQ(end->hp(), 10);
    // Queued messages are handed out here, so the spy can be read only afterwards.
    norva::MsgManager::get().enterFrame();
    auto hp = bus.of(MSG_MISSION_HP);
    // The miss posts nothing, so three arrivals give two messages, each with the current and the
    // maximum hit points.
    ASSERT_EQ(hp.size(), 2u);
    EXPECT_EQ(hp.back().args[0].asNumber(), 10);
    EXPECT_EQ(hp.back().args[1].asNumber(), 20);
    EXPECT_TRUE(seams.gameOvers.empty());
}

// Separates two counters: the mission's shared hit points, which decide the loss, and each end
// object's own, which decide whether that object is dead.
TEST_F(EntityTest, TheSharedHitPointsReachingZeroLoseOnceUntilTheRevive)
{
    world->state().missionHP = world->state().missionMaxHP = 10;
    auto a = std::dynamic_pointer_cast<EndObject>(world->createEndObject(100, 100));
    auto b = std::dynamic_pointer_cast<EndObject>(world->createEndObject(800, 100));
    ASSERT_TRUE(a && b);
    tick(STEP);
    // Puts the shared value below a's own 10, so the mission is lost while a still lives. A hit of
    // 5 then leaves a with 5 of its own and cuts the mission to 0, not to -2.
    world->state().missionHP = 3;
    a->hurt(5);
    EXPECT_EQ(world->state().missionHP, 0);
    // A single false entry is one reported loss; the comparison also fails on a second report.
    EXPECT_EQ(seams.gameOvers, std::vector<bool>{false});
    b->hurt(5);
    a->hurt(5); // a's own hit points run out now: still one loss
    EXPECT_TRUE(a->dead());
    EXPECT_EQ(seams.gameOvers, std::vector<bool>{false});

    battlekit::BusSpy bus;
    // The revive travels over the message bus, not by a call on an object, so both end objects
    // must be listening and it takes effect only when the queue is run.
    norva::MsgManager::get().postMsg(MSG_REVIVE);
    norva::MsgManager::get().enterFrame();
    EXPECT_EQ(world->state().missionHP, 10);
    EXPECT_EQ(a->hp(), 10);
    EXPECT_EQ(b->hp(), 10);
    EXPECT_FALSE(a->dead());
    EXPECT_EQ(a->getState(), ST_REVIVE);
    EXPECT_EQ(b->getState(), ST_REVIVE) << "every end object hears the revive";
    frames(4); // no "Resurrection" view: on after two frames
    EXPECT_EQ(a->getState(), ST_NORMAL);
    a->hurt(4);
    EXPECT_EQ(world->state().missionHP, 6) << "takes hits again at once";
    // Again the shared value runs out first: a has 6 of its own left and survives the hit of 4, so
    // the second loss can come only from the mission reaching 0.
    world->state().missionHP = 1;
    a->hurt(4);
    EXPECT_EQ(seams.gameOvers.size(), 2u) << "the revive cleared the once-mark";
}

// Feeds one skill a hand-made target list and reads the times at which it schedules its shots,
// without going through search, charge or flight.
TEST_F(EntityTest, AVolleyAtTwoTargetsIsSpacedByTheShotDeltaTime)
{
    auto tower = world->createTower(TOWER_ID, 300, 300);
    ASSERT_TRUE(tower);
    auto skill = tower->normalSkill();
    ASSERT_TRUE(skill);
    EXPECT_EQ(tower->curSkill(), skill);
    ASSERT_EQ(tower->skills().size(), 2u);
    EXPECT_EQ(tower->skills().back(), skill) << "the normal skill comes last";
    EXPECT_EQ(tower->skills().front()->getState(), ST_STANDBY) << "a further skill starts disabled";
    EXPECT_EQ(skill->dmgData(), tower->dmgData()) << "one damage record per hero";
    struct Case {
        int targets;
        std::vector<double> want;
    };
    // With several targets shot i, counted from 1, is due at 10 + 0.2 * i, giving 10.2 and 10.4. A
    // lone target is shot at without delay, at 10.
    const Case cases[] = {{2, {10.2, 10.4}}, {1, {10}}};
    for (const Case& c : cases) {
        // The same skill is used for both cases, so the shots and targets of the one before have
        // to be cleared or they would be counted again.
        skill->magazine()->cleanTask();
        skill->_units.clear();
        for (int i = 0; i < c.targets; ++i) {
            auto e = enemy(350 + 10 * i, 300);
            skill->_units[*e->objID()] = e;
        }
        // The count is held apart from the map and has to agree with it, since both are normally
        // filled by a search.
        skill->_unitsCount = c.targets;
        // The clock value 10 is passed in rather than taken from the world, which makes the
        // expected times exact.
        const norva::Value args[] = {norva::Value(10.0), norva::Value(STEP)};
        skill->updateAttackIn(args);
        std::vector<double> times;
        for (auto& [id, task] : skill->magazine()->scheduledTasks())
            times.push_back(task.exAtTime);
        ASSERT_EQ(times.size(), c.want.size()) << c.targets;
        for (std::size_t i = 0; i < times.size(); ++i) {
            EXPECT_NEAR(times[i], c.want[i], 1e-9) << c.targets;
        }
    }
}

// Distances from the tower are 100 and 120 for the two near enemies and 600 for the far one,
// against an attack range of 200.
TEST_F(EntityTest, ASkillSearchesFiresAndHitsOnlyLivingTargets)
{
    HitLog hits;
    auto tower = world->createTower(TOWER_ID, 300, 300);
    ASSERT_TRUE(tower);
    auto a = enemy(400, 300);
    auto b = enemy(300, 420);
    auto far = enemy(900, 300);
    // Eight seconds of world time, enough for several searches, volleys and flights with a shot
    // interval of one second.
    worldFrames(240);
    ASSERT_FALSE(hits.searches.empty());
    std::set<std::int64_t> struck;
    // Targets are hit repeatedly, so the ids are reduced to a set before asking who was struck at
    // all.
    for (auto& h : hits.hits)
        struck.insert(h.to);
    EXPECT_TRUE(struck.count(*a->objID()));
    EXPECT_TRUE(struck.count(*b->objID()));
    EXPECT_FALSE(struck.count(*far->objID())) << "out of range";
    EXPECT_LT(a->hp(), 100000);
    // A target that starts a new life before its shot comes due gets no bullet.
    const auto before = hits.hits.size();
    // Both go while shots may still be scheduled or bullets in the air. An object out of the world
    // has no id, so any hit that still landed on one would appear as -1.
    a->removeFromWorld();
    b->removeFromWorld();
    worldFrames(120);
    for (std::size_t i = before; i < hits.hits.size(); ++i) {
        EXPECT_NE(hits.hits[i].to, -1);
    }
}

// Follows one evolution through its states at two game speeds: refused, paid for, evolving,
// active, restoring, normal. The evolution must last one second on the world clock, hence half a
// second in real time at speed 2.
TEST_F(EntityTest, EvolutionTakesOneSecondOfWorldTimeAndRestoreOneUpdate)
{
    // Needed before the tower is made, because the evolved skill's icon is expected to exist right
    // after creation and is looked up in the theme.
    norva::ThemeManager::get().addUserSkin(Skill::ICON_THEME,
                                           norva::ThemeManager::get().getComponentTheme("ProgressBar"));
    for (double speed : {1.0, 2.0}) {
        SCOPED_TRACE(speed);
        // Same skill id with an active time of 0.5 instead of 3, so the restore comes soon.
        gfInitOneDataTable(DATA_KEY_SKILL,
                           rows({{EVOLVED_SKILL, row({{"hp", 1},
                                                      {"atk", 31},
                                                      {"def", 0},
                                                      {"viewID", UNIT_VIEW},
                                                      {"targetType", TYPE_SKILL_ATK},
                                                      {"atkRange", 200},
                                                      {"atkCount", 1},
                                                      {"bulletGroup", norva::Table::list({BULLET_ID})},
                                                      {"shotInterval", 1},
                                                      {"activeTime", 0.5},
                                                      {"cd", 10},
                                                      {"cost", 50},
                                                      {"icon", "skill_icon"},
                                                      {"dmgFunc", "dmg_90009"}})}}));
        auto tower = world->createTower(TOWER_ID, 300, 300);
        ASSERT_TRUE(tower);
        auto evolved = std::dynamic_pointer_cast<Skill>(tower->skills().front());
        ASSERT_TRUE(evolved && evolved->iconPgr());
        EXPECT_TRUE(norva::ThemeManager::get().getComponentTheme("skill_icon"));
        worldFrames(3, speed);

        // 40 is less than the cost of 50: the call fails and must not take any of the energy.
        gCurGameData().curEnergy = 40;
        EXPECT_FALSE(evolved->activate()) << "not enough energy";
        EXPECT_EQ(gCurGameData().curEnergy, 40);
        EXPECT_NE(tower->getState(), ST_EVOLVE);
        // The normal skill has no icon and cannot be switched on by hand.
        EXPECT_FALSE(tower->normalSkill()->activate()) << "no icon";

        // 180 covers the cost of 50 and leaves 130.
        gCurGameData().curEnergy = 180;
        ASSERT_TRUE(evolved->activate());
        EXPECT_EQ(gCurGameData().curEnergy, 130);
        // A step of 0 carries out the pending state change without moving the clock, so the start
        // time read below is exactly when the evolution began.
        tick(0); // into ST_EVOLVE
        ASSERT_EQ(tower->getState(), ST_EVOLVE);
        const double start = world->state().worldTime;
        int updates = 0;
        // The cap on updates turns a state that never ends into a failed check instead of an
        // endless loop.
        while (tower->getState() == ST_EVOLVE && updates < 200) {
            worldFrame(speed);
            ++updates;
        }
        EXPECT_EQ(tower->curSkill(), evolved);
        EXPECT_GE(world->state().worldTime - start, 1 - 1e-9);
        // The end is noticed at an update, so it may come up to one scaled step late, but never
        // early.
        EXPECT_LE(world->state().worldTime - start, 1 + STEP * speed + 1e-9);
        // At speed 1 about 30 updates are expected, at speed 2 about 15; the tolerance covers one
        // update and a little more.
        EXPECT_NEAR(updates * 2.0 / 60, 1 / speed, 2.5 / 60) << "real seconds";
        EXPECT_FALSE(tower->normalSkill()->enabled);

        // The evolved skill's active time runs out at a search; the restore takes one update.
        updates = 0;
        // No exact duration is checked here, because the active time is only looked at when the
        // skill searches.
        while (tower->getState() != ST_RESTORE && updates < 600) {
            worldFrame(speed);
            ++updates;
        }
        ASSERT_EQ(tower->getState(), ST_RESTORE);
        worldFrame(speed);
        EXPECT_EQ(tower->getState(), ST_NORMAL);
        EXPECT_EQ(tower->curSkill(), tower->normalSkill());
        EXPECT_TRUE(tower->normalSkill()->enabled);
        EXPECT_FALSE(evolved->enabled);
        // Takes the tower away so that the next speed starts with a single one on the same spot;
        // the zero step runs an update without passing time.
        world->removeObject(*tower);
        tick(0);
    }
}

// The bullet's burst goes on for as long as its "Dead" view plays. The view runs in display time
// and the ticks in world time, so a faster game fits more ticks into the same animation.
TEST_F(EntityTest, BurstTicksRunWhileTheDeadViewPlays)
{
    struct Case {
        double speed;
        std::vector<double> offsets;
    };
    // The view lasts one display second. At speed 1 that is one world second, with ticks at 0 to
    // 0.9 and 1.2 too late. At speed 2 it is two world seconds, so 1.8 still fits and 2.1 does
    // not.
    const Case cases[] = {{1, {0, 0.3, 0.6, 0.9}}, {2, {0, 0.3, 0.6, 0.9, 1.2, 1.5, 1.8}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        HitLog hits;
        auto target = enemy(500, 300);
        settle();
        auto bullet = std::dynamic_pointer_cast<Bullet>(world->createBullet(BOOM_BULLET, 490, 300, 0));
        ASSERT_TRUE(bullet);
        // No skill fired this bullet, so the damage record a skill would share with it is made by
        // hand.
        auto record = std::make_shared<DmgData>();
        record->atk = 31;
        bullet->setDmgData(record);
        bullet->setTargetType(TYPE_ENEMY);
        bullet->setTarget(target);
        // Comes last because it sets off the explosion within the call: damage record, target type
        // and target must already be in place for the strike on arrival.
        bullet->setDestination(500, 300);
        ASSERT_EQ(bullet->getState(), ST_BOOM) << "an instant bullet explodes at once";
        // Copied now, because the bullet gives up its id when it leaves the world, which is also
        // what ends the loop below.
        const auto bulletID = *bullet->objID();
        const double boomAt = world->state().worldTime + STEP * c.speed; // its first update
        std::vector<double> tickTimes;
        for (int i = 0; i < 200 && bullet->objID(); ++i) {
            const std::size_t before = hits.hits.size();
            worldFrame(c.speed);
            // Looks only at hits added by this update and stamps them with the clock as it stands
            // after it. Source and damage are both compared, so other hits are not taken for burst
            // ticks.
            for (std::size_t k = before; k < hits.hits.size(); ++k)
                if (hits.hits[k].from == bulletID && hits.hits[k].dmg == 56)
                    tickTimes.push_back(world->state().worldTime);
        }
        EXPECT_FALSE(bullet->objID()) << "gone after its Dead view";
        // The strike on arrival came before; these are the burst ticks.
        ASSERT_EQ(tickTimes.size(), c.offsets.size());
        for (std::size_t i = 0; i < c.offsets.size(); ++i) {
            // A tick happens at the first update at or after its due time, so it is never early
            // and less than one scaled step late.
            EXPECT_GE(tickTimes[i] + 1e-9, boomAt + c.offsets[i]) << i;
            EXPECT_LT(tickTimes[i], boomAt + c.offsets[i] + STEP * c.speed + 1e-9) << i;
        }
        // The next case places its own enemy at the same point; with this one left in range each
        // tick would be counted twice.
        world->removeObject(*target);
        tick(0);
    }
}

// The enemy is both the bearer and the source of the buff, so nothing but the buff can change its
// hit points.
TEST_F(EntityTest, ABuffTicksEverySecondAndEndsFiveSecondsAfterGoingIntoForce)
{
    auto e = enemy(500, 300);
    tick(0);
    auto buff = std::dynamic_pointer_cast<Buff>(world->createBuff(BUFF_ID, e, e));
    ASSERT_TRUE(buff);
    e->addBuff(buff);
    // No view: in force two frames later, its start the clock at ST_CREATE.
    int updates = 0;
    // The update counter runs on into the second loop, so its limit of 1000 covers the whole life
    // of the buff.
    while (buff->getState() != ST_NORMAL && updates < 10) {
        worldFrame();
        ++updates;
    }
    ASSERT_EQ(buff->getState(), ST_NORMAL);
    const double start = buff->_startTime;
    EXPECT_GT(start, 0);
    const double hp0 = e->hp();
    // Ticks fall due at 1, 2, 3 and 4 seconds. At 5 the buff ends before it can tick again, so 4 *
    // 3 = 12 hit points are lost and not 15.
    while (buff->getState() == ST_NORMAL && updates < 1000) {
        worldFrame();
        ++updates;
    }
    EXPECT_EQ(hp0 - e->hp(), 12) << "four ticks of 3; the end comes before the fifth";
    EXPECT_GE(world->state().worldTime - start, 5 - 1e-9);
    EXPECT_LT(world->state().worldTime - start, 5 + STEP);
    EXPECT_TRUE(e->buffs().empty());
}

// Two slows of the same group and priority do not add up and the stronger one does not win: the
// newer replaces the older, giving 0.8 rather than 0.5 or 0.4.
TEST_F(EntityTest, ASlowRenewedByAWeakerFactorLeavesOnlyTheNewOne)
{
    auto e = enemy(500, 300);
    tick(0);
    auto slow = std::dynamic_pointer_cast<Buff>(world->createBuff(SLOW_05, e, e));
    e->addBuff(slow);
    worldFrames(4);
    ASSERT_EQ(slow->getState(), ST_NORMAL);
    EXPECT_DOUBLE_EQ(e->vModify, 0.5);
    auto renew = std::dynamic_pointer_cast<Buff>(world->createBuff(SLOW_08, e, e));
    e->addBuff(renew);
    // Read with no update in between, so the replacement has to change the factor inside addBuff
    // itself.
    EXPECT_DOUBLE_EQ(e->vModify, 0.8);
    // Over six seconds, well past the renewed slow's 3, after which the factor must be back at
    // exactly 1.
    worldFrames(200);
    EXPECT_DOUBLE_EQ(e->vModify, 1);
    EXPECT_TRUE(e->buffs().empty());
}

// 180 + 30 would be 210, so only 20 are credited up to the cap of 200. The reward and the message
// must carry the 20 really added, not the item's 30.
TEST_F(EntityTest, AnEnergyItemIsCutToTheMissionMaximum)
{
    battlekit::BusSpy bus;
    // Picking pays out only while the battle runs, as the second half shows by picking one after
    // its end.
    world->setWorldState(ST_GAME_RUN);
    gCurGameData().curEnergy = 180;
    auto item = world->addItem(10004, 400, 300, 0, ITEM_TYPE_ENERGY, 30);
    ASSERT_TRUE(item);
    // Called directly, so the item needs neither a touch nor time to land.
    item->onPickItem();
    EXPECT_EQ(gCurGameData().curEnergy, 200);
    ASSERT_EQ(seams.rewards.size(), 1u);
    EXPECT_EQ(seams.rewards[0].second.asNumber(), 20);
    norva::MsgManager::get().enterFrame();
    auto added = bus.of("addItem");
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0].args[0].asString(), ITEM_TYPE_ENERGY);
    EXPECT_EQ(added[0].args[1].asNumber(), 20);

    world->setWorldState(ST_GAME_OVER);
    auto late = world->addItem(10004, 400, 300, 0, ITEM_TYPE_GOLD, 30);
    late->onPickItem();
    EXPECT_EQ(seams.rewards.size(), 1u) << "picked after the battle: nothing";
}

// Two items are dropped so that the once-mark is put to the test: both land, but a single guide
// may be raised.
TEST_F(EntityTest, TheFirstLandedItemRaisesTheDropTutorialOnce)
{
    std::vector<std::pair<std::string, norva::Value>> guides;
    // Holds a reference to the local list; the fixture's destructor clears the hook after the
    // test.
    tutorialSeams().runGuide = [&](const std::string& key, const norva::Value& data) {
        guides.emplace_back(key, data);
    };
    auto first = world->addItem(10004, 400, 300, 0, ITEM_TYPE_GOLD, 5);
    auto second = world->addItem(10004, 600, 300, 0, ITEM_TYPE_GOLD, 5);
    ASSERT_TRUE(first && second);
    // Stops as soon as both items lie still, since a guide raised by the second would otherwise be
    // missed.
    for (int i = 0; i < 200 && (first->getState() != ST_STAND || second->getState() != ST_STAND); ++i)
        worldFrame();
    EXPECT_EQ(first->getState(), ST_STAND);
    ASSERT_EQ(guides.size(), 1u);
    EXPECT_EQ(guides[0].first, "GAME_ITEM_drop");
    EXPECT_TRUE(gCurGameData().guide_once_event_.itemdrop);
    // The item moved by its hop (at most 50 and 40 points), and the guide points near it.
    EXPECT_LE(std::abs(first->x() - 400), 50);
    EXPECT_LE(std::abs(first->y() - 300), 40);
    const auto& landed = guides[0].second;
    // Either item may land first, so both are accepted. The guide's x is 50 left of the item, and
    // with start points 200 apart and hops of at most 50 the two cannot be confused.
    const bool nearFirst = landed.get("x").asNumber() == first->x() - 50;
    const bool nearSecond = landed.get("x").asNumber() == second->x() - 50;
    EXPECT_TRUE(nearFirst || nearSecond);
}

// A missing or incomplete row must give a null result or a reduced object plus a log line, so that
// one bad table entry does not stop the battle.
TEST_F(EntityTest, BadRowsAreLoggedWithASafeResult)
{
    EXPECT_FALSE(world->createBullet(999, 0, 0, 0));
    EXPECT_TRUE(log.contains("createBullet: no BulletData row"));
    auto e = enemy(500, 300);
    EXPECT_FALSE(world->createBuff(999, e, e));
    EXPECT_TRUE(log.contains("createBuff: no BuffData row"));
    EXPECT_FALSE(world->addItem(999, 0, 0, 0, ITEM_TYPE_GOLD, 1));
    EXPECT_TRUE(log.contains("addItem: no ItemData row"));
    BattlePath path;
    EXPECT_FALSE(world->createEnemy(999, path));

    // A tower whose further skill has no row, a skill that fires nothing and picks by no rule,
    // an icon without its theme entry.
    auto bad = row({{"hp", 1},
                    {"atk", 1},
                    {"def", 0},
                    {"viewID", UNIT_VIEW},
                    {"targetType", TYPE_SKILL_ATK},
                    {"atkRange", 200},
                    {"atkCount", 1},
                    {"AIMode", 3},
                    {"icon", "bad_icon"},
                    {"skills", norva::Table::list({777})},
                    {"shotInterval", 1},
                    {"activeTime", 1e9}});
    // Replaces the whole tower table, so from here on only this faulty tower can be created.
    gfInitOneDataTable(DATA_KEY_TOWER, rows({{TOWER_ID + 1, bad}}));
    auto tower = world->createTower(TOWER_ID + 1, 300, 300);
    ASSERT_TRUE(tower);
    EXPECT_TRUE(log.contains("createSkill: no SkillData row"));
    EXPECT_TRUE(log.contains("bulletGroup is empty"));
    EXPECT_TRUE(log.contains("AIMode is not a list"));
    EXPECT_TRUE(log.contains("skill icon: no theme entry"));
    // The further skill without a row is left out, and the normal skill made from the tower's own
    // columns remains.
    EXPECT_EQ(tower->skills().size(), 1u);
    EXPECT_FALSE(tower->normalSkill()->iconPgr());
    HitLog hits;
    // Four seconds in which the skill keeps searching but has no bullet to send, so searches are
    // logged and hits are not.
    worldFrames(120);
    EXPECT_FALSE(hits.searches.empty());
    EXPECT_TRUE(hits.hits.empty()) << "fires nothing";

    // A buff that ticks at an interval of 0 hurts on every update.
    gfInitOneDataTable(
        DATA_KEY_BUFF,
        rows({{BUFF_ID, row({{"group", 1}, {"activeTime", 100}, {"atkInterval", 0}, {"baseAtk", 1}})}}));
    auto buff = std::dynamic_pointer_cast<Buff>(world->createBuff(BUFF_ID, e, e));
    ASSERT_TRUE(buff);
    e->addBuff(buff);
    worldFrames(4);
    ASSERT_EQ(buff->getState(), ST_NORMAL);
    // The row names no vModify, which counts as 0; the small substitute keeps the factor from
    // being exactly zero.
    EXPECT_DOUBLE_EQ(e->vModify, Buff::ZERO_FACTOR) << "a factor of 0 is read as 0.0001";
    const double hp0 = e->hp();
    // With an interval of 0 each update is a tick: 10 updates at 1 damage take 10 hit points.
    worldFrames(10);
    EXPECT_EQ(hp0 - e->hp(), 10);
}

// What a skirmish must show, checked as it happens.
struct SkirmishLog : testing_support::SeamRecorder {
    // Keeps a reference to read the clock at each event, so the log must be gone before the world
    // is disposed of; as a local of the test body it is.
    explicit SkirmishLog(const World& w) : world(w) {}
    void search(const PhysicsObject& skill, int) override
    {
        searches[skill.objID().value_or(-1)].push_back(world.state().worldTime);
    }
    void fire(const PhysicsObject& from, const PhysicsObject&) override
    {
        // Logs one entry per shot, so a volley at three enemies leaves the same time three times.
        fires[from.objID().value_or(-1)].push_back(world.state().worldTime);
    }
    void hit(const PhysicsObject*, const PhysicsObject& to, double) override
    {
        // Judged at the moment of the hit, since the target may die or lose its id right after.
        // Targets that are not fighters only need an id.
        auto* f = dynamic_cast<const Fighter*>(&to);
        if (!to.objID() || (f && !f->isAlive()))
            ++badHits;
        ++hits;
    }
    void death(const PhysicsObject& obj) override
    {
        if (obj.type() == TYPE_ENEMY)
            ++enemyDeaths;
    }
    void state(const PhysicsObject& obj, int st) override
    {
        // Counted on entering the arrival state, so an enemy counts even when no end object is
        // left to be hurt.
        if (obj.type() == TYPE_ENEMY && st == ST_ARL_DST)
            ++arrivals;
    }
    const World& world;
    std::map<std::int64_t, std::vector<double>> searches, fires;
    int badHits = 0, hits = 0, enemyDeaths = 0, arrivals = 0;
};

// Lets a whole small battle run and checks rules that hold however it goes: minimum gaps between
// searches and volleys, no hits on the dead, one drop per kill, and mission hit points that match
// the arrivals.
TEST_F(EntityTest, ASkirmishOfOneTowerAndFiveEnemies)
{
    auto tower = row({{"hp", 1},
                      {"atk", 31},
                      {"def", 0},
                      {"viewID", UNIT_VIEW},
                      {"targetType", TYPE_SKILL_ATK},
                      {"atkRange", 200},
                      {"atkCount", 1},
                      {"bulletGroup", norva::Table::list({BULLET_ID})},
                      {"shotInterval", 0.5},
                      {"chargeTime", 0.1},
                      {"activeTime", 1e9},
                      {"dmgFunc", "dmg_90009"},
                      {"params", norva::Table::list({0, 1.5, 10})}});
    // This tower has no AIMode and no further skills, and fires every half second; the enemies get
    // 250 hit points and a speed, so some die and others get through.
    gfInitOneDataTable(DATA_KEY_TOWER, rows({{TOWER_ID, tower}}));
    gfInitOneDataTable(DATA_KEY_ENEMY, rows({{ENEMY_ID, row({{"hp", 250},
                                                             {"atk", 0},
                                                             {"def", 0},
                                                             {"radius", 20},
                                                             {"vBase", 90},
                                                             {"dmg", 5},
                                                             {"viewID", UNIT_VIEW}})}}));
    // Holds the battle back during the ten warm-up updates, in which the tower and the end object
    // finish their creation and enter the grid.
    world->state().startGame = false;
    world->state().missionHP = world->state().missionMaxHP = 10;
    battlekit::BusSpy bus;
    SkirmishLog events(*world);
    auto end = world->createEndObject(800, 500);
    auto hero = world->createTower(TOWER_ID, 450, 250);
    ASSERT_TRUE(end && hero);
    BattlePath path;
    path.startX = 100;
    path.startY = 100;
    // The path is about 806 points long. The fifth enemy starts at frame 80 and still has 820
    // updates, some 27 seconds, to walk it.
    path.points = {{100, 100, 0}, {800, 500, 0}};
    path.end = std::array<double, 3>{800, 500, 0};
    std::vector<std::shared_ptr<Enemy>> enemies;
    worldFrames(10);
    world->state().startGame = true;
    for (int frame = 0; frame < 900; ++frame) {
        // One enemy every 20 updates, or two thirds of a second, until there are five.
        if (frame % 20 == 0 && enemies.size() < 5) {
            enemies.push_back(world->createEnemy(ENEMY_ID, path));
            enemies.back()->setLoc(100, 100);
        }
        worldFrame();
        // Runs the message queue on each update, so that the spy gets hit point messages as the
        // battle goes along.
        norva::MsgManager::get().enterFrame();
    }
    const auto skillID = *hero->normalSkill()->objID();
    const auto& searches = events.searches[skillID];
    ASSERT_GT(searches.size(), 2u);
    // Starts at 1 to compare each search with the one before; the small allowance absorbs rounding
    // in the summed clock.
    for (std::size_t i = 1; i < searches.size(); ++i) {
        EXPECT_GE(searches[i] - searches[i - 1], SEARCH_DELTA_TIME - 1e-9) << i;
    }
    // Without picking rules every enemy in range is aimed at: one volley, several shots at once.
    auto volleys = events.fires[skillID];
    // Folds shots of the same moment into one volley: times 4.0, 4.0, 4.5 become 4.0, 4.5. Without
    // this the gaps of 0 inside a volley would fail the interval check.
    volleys.erase(std::unique(volleys.begin(), volleys.end()), volleys.end());
    ASSERT_GT(volleys.size(), 2u);
    for (std::size_t i = 1; i < volleys.size(); ++i) {
        EXPECT_GE(volleys[i] - volleys[i - 1], 0.5 - 1e-9) << i;
    }
    EXPECT_GT(events.hits, 0);
    EXPECT_EQ(events.badHits, 0);
    EXPECT_GE(events.enemyDeaths, 1);
    EXPECT_GE(events.arrivals, 2);
    EXPECT_EQ(static_cast<int>(seams.drops.size()), events.enemyDeaths);
    // The set drops repeated ids, so equal sizes mean that no enemy left its drop twice.
    std::set<std::int64_t> dropped(seams.drops.begin(), seams.drops.end());
    EXPECT_EQ(dropped.size(), seams.drops.size()) << "one drop per killed enemy";
    // Three arrivals would give 10 - 15 = -5, hence the floor at 0.
    EXPECT_EQ(world->state().missionHP, std::max(0, 10 - 5 * events.arrivals));
    auto hp = bus.of(MSG_MISSION_HP);
    // Two arrivals use up the end object's own hit points; the grid finds no dead object after.
    ASSERT_EQ(static_cast<int>(hp.size()), std::min(events.arrivals, 2));
    EXPECT_EQ(hp[0].args[0].asNumber(), 5);
    // Later arrivals must not report the loss again.
    EXPECT_EQ(seams.gameOvers, std::vector<bool>{false});
}

TEST_F(EntityTest, TheTowerUnderAPointShowsItsRangeScaledToTheSkill)
{
    auto tower = world->createTower(TOWER_ID, 300, 300);
    ASSERT_TRUE(tower);
    // The tower is looked up through the grid, which learns of it only at its next refresh.
    settle();
    auto found = world->searchTower(300, 300);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->first, tower);
    EXPECT_EQ(found->second, 0u);
    EXPECT_FALSE(world->searchTower(700, 600));
    tower->showRange();
    ASSERT_TRUE(tower->rangeSprite());
    // The picture is drawn for a fixed radius, so its scale is the skill's range of 200 divided by
    // that radius.
    EXPECT_DOUBLE_EQ(tower->rangeSprite()->getScl()[0], 200.0 / Tower::RANGE_PICTURE_RADIUS);
    tower->hideRange();
    // Hiding keeps the sprite and only makes it invisible, so it can still be read here.
    EXPECT_FALSE(tower->rangeSprite()->getVisible());
}

} // namespace

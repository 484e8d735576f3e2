/*
 * Checks what the world does with build locations, drops, the reward tally, user skills and store
 * purchases, on hand-written data tables and a running game. Clicks and touches go in through the
 * world's own entry points; what comes out is read from spawned items, button marks, opened
 * windows, bus messages and captured network frames. No server answers: a test plays that part by
 * calling onPaySuccess. Bus messages wait in a queue until deliver runs, so a check on them has to
 * follow it.
 */
#include "BattleFixture.h"
#include "battlekit/BusSpy.h"
#include "games/globals/UserData.h"
#include "games/manager/mgrUI.h"
#include "games/system/battle/BattleObserver.h"
#include "games/system/battle/Bullet.h"
#include "games/system/battle/Enemy.h"
#include "games/system/battle/Item.h"
#include "games/system/battle/Skill.h"
#include "games/system/battle/Tower.h"
#include "games/system/battle/TowerGroup.h"
#include "games/system/netmsg/MessageFuncs.h"
#include "games/ui/component/cBuildNum.h"
#include "network/ConnInfoHandlerManager.h"
#include "norva/core/Json.h"
#include "norva/globals/NamedValues.h"
#include "norva/manager/ThemeManager.h"
#include "platform/Random.h"
#include "support/StandInWindows.h"
#include "support/StandInWorldScene.h"

#include <gtest/gtest.h>

#include <numeric>

using namespace velkin;
using norva::Table;
using norva::Value;

namespace {

constexpr long long UNIT_VIEW = 510001;
constexpr long long BULLET_VIEW = 510002;
constexpr long long ITEM_VIEW = 510003;
constexpr long long TOWER_ID = 100101;
constexpr long long EVOLVED_SKILL = 300201;
constexpr long long HERO_BULLET = 400101;
constexpr double SK_ELE = 10021, SK_FIRE = 10022, SK_ICE = 10023, SK_TRANCE = 10024;
constexpr double STEP = 2.0 / 60;

// Builds a table from id to row, the shape in which this fixture hands over its towers, skills,
// bullets and store entries.
Value rows(std::initializer_list<std::pair<long long, Value>> list)
{
    auto t = Table::make();
    for (auto& [id, r] : list)
        t->set(Value(static_cast<double>(id)), r);
    return Value(t);
}

Value row(std::initializer_list<std::pair<std::string_view, Value>> fields)
{
    return Value(Table::record(fields));
}

// Every item the world adds, as it is once the drop is done.
struct DropLog : testing_support::SeamRecorder {
    // A recorder is never passed to the world; declaring one is enough to receive spawns, so its
    // scope decides which drops it sees. It keeps the item itself, because type and amount are
    // read only later. The const_cast is there since shared_from_this on a const object would give
    // a pointer to const.
    void spawn(const PhysicsObject& obj) override
    {
        if (auto item = std::dynamic_pointer_cast<Item>(const_cast<PhysicsObject&>(obj).shared_from_this()))
            items.push_back(item);
    }
    void request(std::string_view name) override { requests.emplace_back(name); }
    std::vector<std::string> kinds() const
    {
        std::vector<std::string> out;
        for (const auto& i : items)
            out.push_back(i->itemType);
        return out;
    }
    std::vector<double> amounts() const
    {
        std::vector<double> out;
        for (const auto& i : items)
            out.push_back(i->amount);
        return out;
    }
    std::vector<std::shared_ptr<Item>> items;
    std::vector<std::string> requests;
};

// A skill button of the HUD, as far as the world sees it.
class Button : public plat::Object, public SkillButton {
public:
    std::string className() const override { return "Button"; }
    // The whole history is kept, so a test can tell a button that was selected and deselected from
    // one that was never touched.
    void setSelected(bool flag) override { marks.push_back(flag); }
    std::vector<bool> marks;
};

// The game connection's outgoing frames, as (command, JSON body).
class RequestTap {
public:
    // Installs a connection manager of its own whose client keeps the outgoing bytes and ignores
    // incoming messages. The send callback captures this, so the tap must stay where it is for as
    // long as the manager lives.
    RequestTap()
    {
        setConnMgr(std::make_unique<ConnInfoHandlerManager>());
        ConnCallbacks cb = fakeServerClientCallbacks();
        cb.sendFunc = [this](ConnInfoHandler&, std::string bytes) { m_transfers.push_back(std::move(bytes)); };
        cb.doMsgFunc = [](ConnInfoHandler&, const MsgRecord&) {};
        // A handler that did not start leaves ok false. Tests assert it first, as otherwise an
        // empty list of requests would prove nothing.
        ok = ensureConnMgr().startHandler(CONN_HANDLER_NAME_GAME, "", "", std::string("local"), cb) != nullptr;
    }
    // Takes the manager down before the members go, because its callback writes into m_transfers.
    ~RequestTap() { setConnMgr(nullptr); }
    // Lets the manager send what is queued and returns only that: the clear comes first, so frames
    // from an earlier call are not reported twice.
    std::vector<std::pair<int, std::string>> pump()
    {
        m_transfers.clear();
        gConnMgr()->update();
        std::vector<std::pair<int, std::string>> out;
        for (const auto& t : m_transfers)
            for (std::size_t at = 0; at + 4 <= t.size();) {
                // One transfer may hold several frames. A frame is a four-byte length and a body
                // of that length; in the body the command sits at offset 4 and the JSON starts at
                // offset 8. With the JSON {} the length is 10, the text is the last 2 bytes, and
                // the next frame starts 14 bytes further on.
                const std::int32_t len = frame::readInt32(t.data() + at);
                const std::string body = t.substr(at + 4, static_cast<std::size_t>(len));
                out.emplace_back(frame::readInt32(body.data() + 4), body.substr(8));
                at += 4 + static_cast<std::size_t>(len);
            }
        return out;
    }
    bool ok = false;

private:
    std::vector<std::string> m_transfers;
};

class WorldItemsTest : public battle_test::BattleFixture {
protected:
    WorldItemsTest()
    {
        // Makes the pool hand out real Enemy objects for this type; the second function puts one
        // into its starting state through init.
        norva::PoolManager::get().register_(
            TYPE_ENEMY, [](const Value&, norva::Args) { return std::make_shared<Enemy>(); },
            [](const norva::ObjectPtr& o, norva::Args) {
                if (auto e = std::dynamic_pointer_cast<Enemy>(o))
                    e->init();
            });
        giveAnim(1, 30, 0.5);
        giveAnim(2, 24, 1);
        auto views = Table::make();
        // Turns name and animation pairs into the by-name table of one view id, with an empty
        // effect list for each name.
        auto viewSet = [](std::initializer_list<std::pair<const char*, long long>> list) {
            auto byName = Table::make();
            for (auto& [name, anim] : list)
                byName->set(name, Value(Table::record({{"viewAnimID", anim}, {"effAnims", Table::make()}})));
            return Value(byName);
        };
        // A name left out here would make a change to it log a warning and end by the short
        // fallback instead of by its animation.
        views->set(Value(UNIT_VIEW), viewSet({{"Create", 1}, {"StandF", 2}, {"StandSW", 2}, {"Evolve", 2}}));
        views->set(Value(BULLET_VIEW), viewSet({{"Create", 1}, {"MoveF", 2}, {"Dead", 1}}));
        views->set(Value(ITEM_VIEW), viewSet({{"Create", 1}, {"ItemMove", 1}, {"ItemOpen", 1}, {"ItemStand", 2}}));
        gfInitOneDataTable(DATA_KEY_VIEW, Value(views));
        auto tower = Table::record({{"hp", 1},
                                    {"atk", 31},
                                    {"def", 0},
                                    {"group", 7},
                                    {"viewID", UNIT_VIEW},
                                    {"targetType", TYPE_SKILL_ATK},
                                    {"atkRange", 200},
                                    {"atkCount", 1},
                                    {"bulletGroup", Table::list({HERO_BULLET})},
                                    {"shotInterval", 1},
                                    {"activeTime", 1e9},
                                    {"dmgFunc", "dmg_90009"},
                                    {"skills", Table::list({EVOLVED_SKILL})}});
        gfInitOneDataTable(DATA_KEY_TOWER, rows({{TOWER_ID, Value(tower)}}));
        // The cost of 50 is the threshold the trance test straddles with 40 and 50 energy.
        gfInitOneDataTable(DATA_KEY_SKILL, rows({{EVOLVED_SKILL, row({{"hp", 1},
                                                                       {"atk", 31},
                                                                       {"def", 0},
                                                                       {"viewID", UNIT_VIEW},
                                                                       {"targetType", TYPE_SKILL_ATK},
                                                                       {"atkRange", 200},
                                                                       {"atkCount", 1},
                                                                       {"bulletGroup", Table::list({HERO_BULLET})},
                                                                       {"shotInterval", 1},
                                                                       {"activeTime", 0.5},
                                                                       {"cd", 10},
                                                                       {"cost", 50},
                                                                       {"icon", "skill_icon"},
                                                                       {"dmgFunc", "dmg_90009"}})}}));
        auto bullet = [](double speed, double atk, double atkType) {
            return row({{"hp", 1},
                        {"atk", atk},
                        {"atkType", atkType},
                        {"def", 0},
                        {"radius", 5},
                        {"vBase", speed},
                        {"viewID", BULLET_VIEW},
                        {"dmgFunc", "dmg_90009"}});
        };
        // The three skill bullets differ in atk and atkType, so a mix-up between rows shows. The
        // speed of 3000 is what sets ID_SKILL2 apart as the one that strikes at once.
        gfInitOneDataTable(DATA_KEY_BULLET, rows({{HERO_BULLET, bullet(300, 0, 0)},
                                                  {ID_SKILL1, bullet(300, 120, 2)},
                                                  {ID_SKILL2, bullet(3000, 80, 1)},
                                                  {ID_SKILL3, bullet(300, 60, 3)}}));
        auto items = Table::make();
        // The five item kinds share one view set; the tests tell them apart by type and amount,
        // not by looks.
        for (long long id : {ID_ITEM_GOLD, ID_ITEM_DIAMOND, ID_ITEM_VELKIN, ID_ITEM_ENERGY, ID_ITEM_BIANBIAN})
            items->set(Value(static_cast<double>(id)), row({{"ID", static_cast<double>(id)}, {"viewID", ITEM_VIEW}}));
        gfInitOneDataTable(DATA_KEY_ITEM, Value(items));
        // The kind fills both ItemID and Type; for the skill rows it is the skill's own id.
        auto store = [](double id, double kind, double priceType, double price, double count) {
            return std::make_pair(static_cast<long long>(id), row({{"StoreID", id},
                                                                   {"ItemID", kind},
                                                                   {"Type", kind},
                                                                   {"PriceType", priceType},
                                                                   {"Price", price},
                                                                   {"Count", count}}));
        };
        // The buttons skill1 to skill4 mean SK_ELE, SK_FIRE, SK_ICE and SK_TRANCE, which is not
        // the order of the rows: a purchase for skill1 has to ask for row 7. Price and Count come
        // back in the success toast, 20 diamonds for 3 uses there.
        gfInitOneDataTable(DATA_KEY_STORE, rows({store(5, SK_FIRE, 2, 20, 3), store(6, SK_ICE, 2, 20, 3),
                                                 store(7, SK_ELE, 2, 20, 3), store(8, SK_TRANCE, 2, 30, 3),
                                                 store(World::ID_STORE_BIANBIAN, 0, 2, 10, 100)}));
        norva::NamedValues::set("drop_ITEM_SK_ELE", Value(SK_ELE));
        norva::NamedValues::set("drop_ITEM_SK_FIRE", Value(SK_FIRE));
        norva::NamedValues::set("drop_ITEM_SK_ICE", Value(SK_ICE));
        norva::NamedValues::set("drop_ITEM_SK_TRANCE", Value(SK_TRANCE));
        // The two differ in baseType so that a test can tell which currency the conversion box was
        // opened for.
        BUY_GOLD_INFO() = row({{"baseType", "G"}});
        BUY_DIAMOND_INFO() = row({{"baseType", "D"}});
        gMgrUI() = mgrUI::create();
        gTowerGroup() = std::make_shared<TowerGroup>();
        world->setScene(scene);
        // Use counters by button name. They start at 0 and go up with a release even when the use
        // turns out to be free.
        world->state().useSkillData = Table::record({{"skill1", 0}, {"skill2", 0}, {"skill3", 0}, {"skill4", 0}});
        // Skill clicks do nothing in ST_GAME_START, so the tests begin in the running state.
        world->setWorldState(ST_GAME_RUN);
        world->state().startGame = true;
    }
    // These globals outlive a test. Left as they are, the towers and energy of one test would leak
    // into the next.
    ~WorldItemsTest() override
    {
        gMgrUI().reset();
        gTowerGroup().reset();
        gCurGameData() = CurGameData{};
    }

    // Moves animations and world time on together: a round is two display frames and a tick of the
    // same length at 60 frames a second, so 8 rounds are 16 frames, or about 0.27 seconds.
    void worldFrames(int n)
    {
        for (int i = 0; i < n; ++i) {
            frames(2);
            tick(STEP);
        }
    }
    // Runs one round of the message queue. A message posted while handling another may need a
    // second call.
    void deliver() { norva::MsgManager::get().enterFrame(); }
    // An enemy of a wave group, off the field: what dropItem reads of it.
    static std::shared_ptr<Enemy> enemy(long long group, long long index, bool boss = false)
    {
        auto e = std::make_shared<Enemy>();
        e->init();
        e->enemyGroupID = group;
        e->createIndex = index;
        e->isBoss = boss;
        e->setLoc(400, 300);
        return e;
    }
    // Drop lists with the groups the mission has: groups of no enemy, loaded as the world loads them.
    void missionGroups(std::initializer_list<long long> ids)
    {
        // Both the table of groups and the mission's own list are filled, since a drop list is
        // checked against the groups that were loaded.
        auto groups = Table::make();
        auto listed = Table::make();
        for (long long id : ids) {
            groups->set(Value(static_cast<double>(id)), row({{"enemyCount", 0}, {"pathID", 1}}));
            listed->push(Value(static_cast<double>(id)));
        }
        gfInitOneDataTable(DATA_KEY_ENEMY_GROUP, Value(groups));
        // The groups name pathID 1, so that path has to exist before the waves are loaded.
        gfInitOneDataTable(DATA_KEY_PATH,
                           rows({{1, row({{"ID", 1}, {"startRect", Value(Table::list({0, 0, 0, 0, 0, 0}))}})}}));
        world->waves().load(row({{"enemyGroups", Value(listed)}}), 0, false);
    }
    // The JSON is dereferenced unchecked, so an entry with broken text must not be written here;
    // bad drops are tested with valid JSON of the wrong shape.
    static Value dropEntry(double group, double index, const std::string& datasJson)
    {
        return row({{"EnemyGroupId", group}, {"EnemyIndex", index}, {"Datas", *norva::parseJson(datasJson)}});
    }
    // Ordinary and boss entries go into separate lists, and the boss list may be left out, which
    // gives an empty one.
    static Value dropList(std::initializer_list<Value> list, std::initializer_list<Value> bosses = {})
    {
        auto l = Table::make();
        for (const auto& v : list)
            l->push(v);
        auto b = Table::make();
        for (const auto& v : bosses)
            b->push(v);
        return row({{"List", Value(l)}, {"BossList", Value(b)}});
    }
    // Sends the data a HUD button would. The count and id are looked up at the moment of the
    // click, so a test that changes the counts first sees the change. The cast picks the
    // plat::Object base, as Button has two bases.
    Value click(const std::string& name, const std::shared_ptr<Button>& button)
    {
        const Value data = row({{"name", name},
                                {"btn", Value(std::static_pointer_cast<plat::Object>(button))},
                                {"count", world->userSkills().skillCount(world->userSkills().getSkillIdByName(name))},
                                {"id", world->userSkills().getSkillIdByName(name)}});
        const Value args[] = {data};
        return world->onSkillClick(args);
    }
    // Texts of the toasts opened so far, oldest first. They pile up over a test, so checks compare
    // sizes before and after or look at the last one.
    std::vector<std::string> toastTexts() const
    {
        std::vector<std::string> out;
        for (const auto& w : windows.openedOf("wToast"))
            out.push_back(w->field("text").asString());
        return out;
    }

    std::shared_ptr<testing_support::StandInWorldScene> scene =
        std::make_shared<testing_support::StandInWorldScene>();
    testing_support::StandInWindows windows{{"wToast", "wMsgBoxConvert"}};
};

// The part's own rules are checked without a world (WorldBuildLocs_test); here what the world adds:
// the game's badges on its layer 1 and the combination registry.
TEST_F(WorldItemsTest, BuildLocationsWearTheScenesBadgesAndASeatedTowerKeepsTheCombinationRegistry)
{
    world->createBuildLoc(*norva::parseJson("[[100, 100, 0], [300, 100, 0], [500, 100, 0]]"));
    ASSERT_EQ(world->buildLocs().list().size(), 3u);
    for (std::size_t i = 0; i < world->buildLocs().list().size(); ++i) {
        const BuildLoc& loc = world->buildLocs().list()[i];
        auto badge = std::dynamic_pointer_cast<cBuildNum>(loc.buildNum);
        ASSERT_TRUE(badge) << "the scene's badge";
        EXPECT_EQ(badge->number->getText(), std::to_string(i + 1));
        EXPECT_EQ(loc.buildNum->getLayer(), world->layer(1));
    }
    // 180 is exactly 80 away from location 1, the farthest that still counts.
    EXPECT_EQ(world->findBuildLoc(180, 100)->number, 1);

    auto a = world->createTower(TOWER_ID, 0, 0);
    auto b = world->createTower(TOWER_ID, 0, 0);
    auto c = world->createTower(TOWER_ID, 0, 0);
    ASSERT_TRUE(a && b && c);
    // Only b gets an Index, because it is the one that will be sent back to the roster and the
    // scene must be told which hero that is.
    b->Index = Value(12);
    // Creating a tower registers it, before it has a seat.
    EXPECT_EQ(gTowerGroup()->addOrderList().size(), 3u);
    world->useBuildLoc(std::nullopt, 1, a, true);
    world->useBuildLoc(std::nullopt, 2, b, true);
    world->useBuildLoc(1, 2, a);
    EXPECT_TRUE(b->objID()) << "a swap keeps both on the field";
    // A new tower from nowhere onto 1: b goes back to the roster and leaves the field.
    world->useBuildLoc(std::nullopt, 1, c);
    ASSERT_EQ(scene->resets.size(), 1u);
    EXPECT_EQ(scene->resets[0], Value(12));
    EXPECT_FALSE(b->objID()) << "removed from the world";
    // Leaving the field also takes b out of the registry, so a and c remain.
    EXPECT_EQ(gTowerGroup()->addOrderList().size(), 2u);

    auto badge = world->buildLocs().list()[0].buildNum;
    world->hideBuildNum();
    EXPECT_FALSE(badge->getLayer());
    // A nil list still counts as new locations: no seats come of it, but the old ones and the
    // registry are emptied.
    world->createBuildLoc(Value());
    EXPECT_TRUE(gTowerGroup()->addOrderList().empty()) << "new locations empty the registry";
    world->cleanBuildLoc();
    EXPECT_TRUE(world->buildLocs().list().empty());
}

TEST_F(WorldItemsTest, LevelDropsFallByLetterInOrderAndBossGoldInPiles)
{
    struct Case {
        const char* what;
        bool boss;
        const char* datas;
        std::vector<std::string> kinds;
        std::vector<double> amounts; // empty: checked by the sum below
    };
    // The first case writes its letters in the order B, E, D, G, so the expected G, D, E, B cannot
    // come from the text. For a boss, D [3] falls as three items of 1, while G [5] and E [40] stay
    // whole.
    const Case cases[] = {
        {"letters G, D, E, B", false, R"({"B": [{"Index": 4}], "E": [2], "D": [1], "G": [3]})",
         {"G", "D", "E", "B"}, {3, 1, 2, 1}},
        {"each element of a list", false, R"({"G": [5, 7]})", {"G", "G"}, {5, 7}},
        {"an ordinary enemy keeps the whole amount", false, R"({"G": [100], "D": [3]})", {"G", "D"}, {100, 3}},
        {"boss diamonds one by one", true, R"({"D": [3]})", {"D", "D", "D"}, {1, 1, 1}},
        {"boss gold too small to split", true, R"({"G": [5]})", {"G"}, {5}},
        {"boss energy whole", true, R"({"E": [40]})", {"E"}, {40}},
        {"a hero per record, boss or not", true, R"({"B": [{"Index": 1}, {"Index": 2}]})", {"B", "B"}, {1, 1}},
    };
    // Without this the list would be thrown out when it is rebuilt, since it names a group the
    // mission lacks.
    missionGroups({801});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh recorder for each case, so items of the case before are not counted again.
        DropLog drops;
        // Rebuilt on each pass because a drop uses up the entry of its enemy.
        world->rebuildPendingLoots(dropList({dropEntry(801, 0, c.datas)}));
        world->dropItem(*enemy(801, 0, c.boss));
        EXPECT_EQ(drops.kinds(), c.kinds);
        EXPECT_EQ(drops.amounts(), c.amounts);
        for (const auto& item : drops.items)
            if (item->itemType == ITEM_TYPE_VELKIN) {
                // A hero item has amount 1; which hero it is travels in its data record.
                EXPECT_TRUE(item->data.isTable());
            }
    }

    // G [100] of a boss: 8 to 10 piles summing to 100, over many draws.
    std::set<std::size_t> pileCounts;
    // Thirty fixed seeds make the random splits repeatable. Between them they have to produce 8, 9
    // and 10 piles, or the set at the end does not match.
    for (std::uint64_t seed = 1; seed <= 30; ++seed) {
        plat::random::seed(seed);
        DropLog drops;
        world->rebuildPendingLoots(dropList({}, {dropEntry(801, 3, R"({"G": [100]})")}));
        world->dropItem(*enemy(801, 3, true));
        const auto amounts = drops.amounts();
        EXPECT_GE(amounts.size(), 8u);
        EXPECT_LE(amounts.size(), 10u);
        // Compared exactly, so a split that loses its remainder fails: 8 piles of 12 would give
        // only 96.
        EXPECT_EQ(std::accumulate(amounts.begin(), amounts.end(), 0.0), 100);
        pileCounts.insert(amounts.size());
    }
    EXPECT_EQ(pileCounts, (std::set<std::size_t>{8, 9, 10}));
}

TEST_F(WorldItemsTest, AnEnemysDropsFallOnceAndOnlyForItsOwnEntry)
{
    // Group 802 is known but has no entry, which separates that case from an unknown group.
    missionGroups({801, 802});
    // Enemy 1 of group 801 stands in both lists, with G [20] and with D [2]. The boss list wins
    // whole: the two are not merged.
    world->rebuildPendingLoots(dropList({dropEntry(801, 0, R"({"G": [10]})"), dropEntry(801, 1, R"({"G": [20]})")},
                                        {dropEntry(801, 1, R"({"D": [2]})")}));
    DropLog drops;
    auto killed = enemy(801, 1);
    world->dropItem(*killed);
    world->dropItem(*killed);
    // The killed enemy is not flagged as a boss, so the diamonds fall as a single item of 2 even
    // though the entry came from the boss list.
    EXPECT_EQ(drops.kinds(), std::vector<std::string>{"D"}) << "the boss list replaced the entry; it fell once";
    world->dropItem(*enemy(802, 0));
    world->dropItem(*enemy(801, 5));
    EXPECT_EQ(drops.items.size(), 1u) << "no entry, no drop";
    world->dropItem(*enemy(801, 0));
    // The entry of enemy 0 outlived the drops of the others and gives its 10 last.
    EXPECT_EQ(drops.amounts(), (std::vector<double>{2, 10}));
}

TEST_F(WorldItemsTest, BadDropListsAreLoggedAndLeftOut)
{
    missionGroups({801});
    // One faulty part does not sink the rest. From the second entry the text "lots", the letter X
    // and the D that is no list are left out, while 10 and 4 remain.
    world->rebuildPendingLoots(dropList({
        dropEntry(999, 0, R"({"G": [10]})"),
        dropEntry(801, 0, R"({"G": [10, "lots", 4], "X": [1], "D": "3"})"),
        row({{"EnemyGroupId", 801}}),
    }));
    EXPECT_TRUE(log.contains("names group"));
    EXPECT_TRUE(log.contains("unknown drop letter"));
    EXPECT_TRUE(log.contains("amount that is not a number"));
    EXPECT_TRUE(log.contains("drops are not a list"));
    EXPECT_TRUE(log.contains("without EnemyGroupId"));
    EXPECT_EQ(world->drops().pending().count(999), 0u);
    DropLog drops;
    world->dropItem(*enemy(801, 0));
    EXPECT_EQ(drops.amounts(), (std::vector<double>{10, 4}));
    // A value that is no drop list at all still clears what was pending, so old drops do not carry
    // over.
    world->rebuildPendingLoots(Value("nothing"));
    EXPECT_TRUE(world->drops().pending().empty());
}

TEST_F(WorldItemsTest, TheEndlessModeDropsTenBeansOnAboutOneEnemyInFifteen)
{
    // No drop list is loaded here: in this mode the drop is drawn by chance and does not depend on
    // an entry.
    world->state().gameMode = GAME_MODE_FIRE;
    plat::random::seed(20240305);
    DropLog drops;
    constexpr int ENEMIES = 3000;
    for (int i = 0; i < ENEMIES; ++i)
        world->dropItem(*enemy(801, i));
    const double rate = static_cast<double>(drops.items.size()) / ENEMIES;
    // About 200 items are expected from 3000 enemies, and the tolerance admits 140 to 260. The
    // fixed seed makes the outcome repeatable.
    EXPECT_NEAR(rate, 1.0 / 15, 0.02);
    for (const auto& item : drops.items) {
        EXPECT_EQ(item->itemType, ITEM_TYPE_BIANBIAN);
        EXPECT_EQ(item->amount, 10);
    }
}

TEST_F(WorldItemsTest, TheTallyAddsNumbersAndKeepsHeroesInPickUpOrder)
{
    // A reset does not start the beans at zero but at 50, which is why one pick of 10 ends at 60.
    world->resetReward();
    EXPECT_EQ(world->drops().tally().bianbian, 50);
    // The heroes are picked 3 first, then 1, so a list sorted by Index would fail. Q is a letter
    // the tally has no place for.
    const std::pair<const char*, Value> picks[] = {
        {"G", Value(30)},  {"G", Value(12)}, {"D", Value(1)}, {"E", Value(20)}, {"B", row({{"Index", 3}})},
        {"bianbian", Value(10)}, {"B", row({{"Index", 1}})}, {"Q", Value(5)},
    };
    for (const auto& [type, value] : picks)
        world->addReward(type, value);
    EXPECT_EQ(world->drops().tally().G, 42);
    EXPECT_EQ(world->drops().tally().D, 1);
    EXPECT_EQ(world->drops().tally().E, 20);
    EXPECT_EQ(world->drops().tally().bianbian, 60);
    ASSERT_EQ(world->drops().tally().B.size(), 2u);
    EXPECT_EQ(world->drops().tally().B[0].get("Index").asNumber(), 3);
    EXPECT_TRUE(log.contains("an item type the tally does not keep"));
    // All eight picks are reported, the one with the unknown letter included.
    EXPECT_EQ(seams.rewards.size(), 8u);
}

TEST_F(WorldItemsTest, ALevelSkillIsBoughtOnASecondClickWithinFiveSecondsAndToastedOnItsSuccess)
{
    RequestTap requests;
    ASSERT_TRUE(requests.ok);
    // Enough for the price of 20, so that only the timing of the clicks decides.
    gfGetBaseInfo()->set("diamond", Value(100));
    auto button = std::make_shared<Button>();
    struct Case {
        double firstClickAt; // far enough after the case before for its window to have closed
        double secondClickAt;
        bool buys;
    };
    // The window includes its edge: clicks at 100 and 105 buy. Clicks at 200 and 205.1 do not, and
    // the late one counts as a new first click that shows the prompt again.
    for (const Case& c : {Case{100, 5, true}, Case{200, 5.1, false}}) {
        SCOPED_TRACE(c.secondClickAt);
        world->state().worldTime = c.firstClickAt;
        const auto toastsBefore = toastTexts().size();
        click("skill1", button);
        ASSERT_EQ(toastTexts().size(), toastsBefore + 1);
        // The toast asks for another click to buy; nothing is sent yet.
        EXPECT_EQ(toastTexts().back(), "再次点击购买");
        world->state().worldTime = c.firstClickAt + c.secondClickAt;
        click("skill1", button);
        const auto frames = requests.pump();
        if (c.buys) {
            ASSERT_EQ(frames.size(), 1u);
            EXPECT_EQ(frames[0].first, CMD_BUY_ITEM);
            // skill1 is SK_ELE, which row 7 sells.
            EXPECT_EQ(norva::parseJson(frames[0].second)->get("StoreID").asNumber(), 7);
            EXPECT_EQ(toastTexts().size(), toastsBefore + 1) << "nothing is said before the server answers";
        } else {
            EXPECT_TRUE(frames.empty());
            EXPECT_EQ(toastTexts().back(), "再次点击购买");
        }
    }
    EXPECT_TRUE(button->marks.empty()) << "an empty skill is never selected";

    // The success of another row says nothing; that of the bought row says what it cost.
    const auto before = toastTexts().size();
    // Neither id belongs to the purchase under way, so a success for it is logged and must not use
    // that purchase up.
    for (double id : {5.0, 1020.0}) {
        const Value a[] = {Value(id)};
        world->onPaySuccess(a);
    }
    EXPECT_EQ(toastTexts().size(), before);
    EXPECT_TRUE(log.contains("a store id the battle did not buy"));
    const Value seven[] = {Value(7)};
    world->onPaySuccess(seven);
    EXPECT_EQ(toastTexts().size(), before + 1);
    // The text says 3 were bought for 20 diamonds, the Count and Price of row 7.
    EXPECT_EQ(toastTexts().back(), "成功购买3个，花费20钻石");
    // The first success settled the purchase, so a repeated answer finds nothing to announce.
    world->onPaySuccess(seven);
    EXPECT_EQ(toastTexts().size(), before + 1) << "one purchase, one success";

    // Too few diamonds: the conversion box, no request.
    gfGetBaseInfo()->set("diamond", Value(5));
    // skill4 costs 30 and only 5 diamonds are left, so the call fails before a request is made.
    EXPECT_FALSE(world->userSkills().buySkill("skill4"));
    EXPECT_TRUE(requests.pump().empty());
    ASSERT_EQ(windows.openedOf("wMsgBoxConvert").size(), 1u);
    EXPECT_EQ(windows.openedOf("wMsgBoxConvert")[0]->field("buyInfo"), BUY_DIAMOND_INFO());
    EXPECT_FALSE(world->userSkills().buySkill("skill9"));
    EXPECT_TRUE(log.contains("name is nothing"));
}

TEST_F(WorldItemsTest, TheEndlessModeExchangesBeansForSkillsAndBuysBeansThroughTheStore)
{
    RequestTap requests;
    battlekit::BusSpy bus;
    world->state().gameMode = GAME_MODE_FIRE;
    // Counts are emptied first so that the mode's default of 1 is what fills them.
    world->userSkills().counts().clear();
    world->userSkills().getSkillPoints();
    EXPECT_EQ(world->userSkills().skillCount(Value(SK_FIRE)), 1) << "the endless mode's default";
    // Back to zero, because a click on a skill with uses left would select it instead of
    // exchanging beans.
    world->userSkills().counts()[static_cast<long long>(SK_FIRE)] = 0;
    world->resetReward();
    // Enough for one exchange at 100 but not for two: the first click leaves 20.
    world->drops().tally().bianbian = 120;
    auto button = std::make_shared<Button>();

    click("skill2", button);
    EXPECT_EQ(world->drops().tally().bianbian, 20);
    // The beans are gone with the click, but the uses are checked only after the queued message
    // has been delivered.
    deliver();
    EXPECT_EQ(world->userSkills().skillCount(Value(SK_FIRE)), 5) << "five uses for 100 beans";
    ASSERT_EQ(bus.of("setGold").size(), 1u);
    EXPECT_EQ(bus.of("setGold")[0].args.at(0).asNumber(), 20);
    EXPECT_EQ(bus.of(MSG_ADD_TIP).size(), 1u);
    deliver();
    EXPECT_EQ(bus.of(MSG_CLOSE_WINDOWS).size(), 1u) << "the reward closes the conversion box";
    world->userSkills().counts()[static_cast<long long>(SK_FIRE)] = 0;
    // 20 beans do not cover another 100, so the tally stays and the toast asks the player to buy
    // beans first.
    click("skill2", button);
    EXPECT_EQ(world->drops().tally().bianbian, 20);
    EXPECT_EQ(toastTexts(), std::vector<std::string>{"请购买豆子后兑换技能"});
    EXPECT_TRUE(requests.pump().empty()) << "the exchange never asks the server";

    // Beans: a store purchase of the bean row, the beans on its success only.
    gfGetBaseInfo()->set("diamond", Value(10));
    // An array cannot have length zero, so the empty argument list is a span of length 0 over a
    // dummy element.
    const Value none[1] = {};
    world->buyBianBian(std::span<const Value>(none, 0));
    const auto frames = requests.pump();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(norva::parseJson(frames[0].second)->get("StoreID").asNumber(), World::ID_STORE_BIANBIAN);
    // The request alone adds nothing. The 100 beans of the row arrive with the success, which
    // takes 20 to 120.
    EXPECT_EQ(world->drops().tally().bianbian, 20);
    const Value id[] = {Value(World::ID_STORE_BIANBIAN)};
    world->onPaySuccess(id);
    EXPECT_EQ(world->drops().tally().bianbian, 120);
    EXPECT_EQ(toastTexts().back(), "成功购买100个，花费10钻石");
    world->onPaySuccess(id);
    EXPECT_EQ(world->drops().tally().bianbian, 120) << "a second success of one purchase adds nothing";
    // One diamond short of the price of 10; with exactly 10 the purchase above went through.
    gfGetBaseInfo()->set("diamond", Value(9));
    world->buyBianBian(std::span<const Value>(none, 0));
    EXPECT_TRUE(requests.pump().empty());
    EXPECT_EQ(windows.openedOf("wMsgBoxConvert").size(), 1u);
}

TEST_F(WorldItemsTest, ASecondClickDeselectsAndAReleaseUsesTheSelectedSkill)
{
    RequestTap requests;
    battlekit::BusSpy bus;
    gfGetBaseInfo()->set("skillPoints", row({}));
    // SK_FIRE is left out. The other three have uses, so clicking them selects instead of offering
    // a purchase.
    world->userSkills().counts() = {{static_cast<long long>(SK_ELE), 2}, {static_cast<long long>(SK_ICE), 1},
                     {static_cast<long long>(SK_TRANCE), 1}};
    auto b1 = std::make_shared<Button>(), b3 = std::make_shared<Button>(), b4 = std::make_shared<Button>();

    click("skill1", b1);
    click("skill1", b1);
    EXPECT_EQ(b1->marks, (std::vector<bool>{true, false}));
    EXPECT_TRUE(world->userSkills().selected().isNil());
    click("skill1", b1);
    click("skill3", b3);
    // Choosing skill3 deselects skill1, which is the fourth mark on b1; only one skill is selected
    // at a time.
    EXPECT_EQ(b1->marks, (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(b3->marks, std::vector<bool>{true});
    world->setWorldState(ST_GAME_START);
    click("skill1", b1);
    EXPECT_EQ(b1->marks.size(), 4u) << "nothing during the count-down";
    world->setWorldState(ST_GAME_RUN);

    // skill3 released at a point: its bullet starts 10 points to the left, one use is spent.
    world->onTouchUp(400, 300);
    EXPECT_EQ(b3->marks, (std::vector<bool>{true, false}));
    EXPECT_EQ(world->userSkills().skillCount(Value(SK_ICE)), 0);
    EXPECT_EQ(world->state().useSkillData->number("skill3"), 1);
    EXPECT_TRUE(world->userSkills().selected().isNil());
    auto frames = requests.pump();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].first, CMD_USE_SKILL);
    EXPECT_EQ(gfGetSkillPoint(Value(SK_ICE)), 0);
    EXPECT_EQ(gfGetSkillPoint(Value(SK_ELE)), 2) << "the player's points follow the world's counts";

    // skill4 released while no range is shown: free, but counted.
    click("skill4", b4);
    // No tower's range is shown, so this skill has no target. The count stays at 1 and no request
    // goes out, but the use counter still rises.
    world->onTouchUp(400, 300);
    EXPECT_EQ(world->userSkills().skillCount(Value(SK_TRANCE)), 1);
    EXPECT_EQ(world->state().useSkillData->number("skill4"), 1);
    EXPECT_TRUE(requests.pump().empty());
    deliver();
    const auto counts = bus.of("setSkill");
    ASSERT_FALSE(counts.empty());
    // The message carries the four counts in button order, so the first is SK_ELE with 2 left and
    // the last SK_TRANCE with 1.
    EXPECT_EQ(counts.back().args.size(), 4u);
    EXPECT_EQ(counts.back().args[0].asNumber(), 2);
    EXPECT_EQ(counts.back().args[3].asNumber(), 1);
}

TEST_F(WorldItemsTest, AUserSkillBulletCarriesItsOwnDamageAndStrikesAtOnceWhenFast)
{
    struct Case {
        long long bulletId;
        double atk, atkType;
        bool instant;
    };
    // The slow bullet starts at 390, ten to the left of the point, and is still flying. The fast
    // one is put on the point itself and is in ST_BOOM as soon as it is created.
    for (const Case& c : {Case{ID_SKILL1, 120, 2, false}, Case{ID_SKILL2, 80, 1, true}}) {
        auto obj = world->createUserSkill(c.bulletId, 400, 300, 0);
        auto bullet = std::dynamic_pointer_cast<Bullet>(obj);
        ASSERT_TRUE(bullet);
        EXPECT_EQ(bullet->x(), c.instant ? 400 : 390);
        ASSERT_TRUE(bullet->dmgData());
        EXPECT_EQ(bullet->dmgData()->atk, c.atk);
        EXPECT_EQ(bullet->dmgData()->atkType, c.atkType);
        // The damage data takes atk straight from the bullet's row, with a neutral factor and no
        // critical chance, as no tower stands behind the shot.
        EXPECT_EQ(bullet->dmgData()->atkModify, 1);
        EXPECT_EQ(bullet->dmgData()->criRate, 0);
        EXPECT_EQ(bullet->targetType(), TYPE_ENEMY);
        EXPECT_EQ(bullet->getState() == ST_BOOM, c.instant);
    }
}

TEST_F(WorldItemsTest, ATouchPicksTheItemAndShowsTheRangeOfTheTowerUnderIt)
{
    auto tower = world->createTower(TOWER_ID, 300, 300);
    ASSERT_TRUE(tower);
    worldFrames(8);
    world->onTouchDown(300, 300);
    EXPECT_EQ(world->shownRangeTower(), tower);
    ASSERT_TRUE(tower->rangeSprite());
    EXPECT_TRUE(tower->rangeSprite()->getVisible());
    // A touch where no tower stands hides the range and also forgets the tower, so a later release
    // cannot act on it.
    world->onTouchDown(800, 600);
    EXPECT_FALSE(world->shownRangeTower());
    EXPECT_FALSE(tower->rangeSprite()->getVisible());
}

TEST_F(WorldItemsTest, TheTranceSkillActivatesASkillOfTheTowerWhoseRangeIsShown)
{
    norva::ThemeManager::get().addUserSkin(Skill::ICON_THEME,
                                           norva::ThemeManager::get().getComponentTheme("ProgressBar"));
    auto tower = world->createTower(TOWER_ID, 300, 300);
    ASSERT_TRUE(tower);
    worldFrames(8);
    world->userSkills().counts() = {{static_cast<long long>(SK_TRANCE), 3}};
    auto button = std::make_shared<Button>();
    struct Case {
        double energy;
        double countAfter;
    };
    // Too little energy: no skill activates and the use is free; then the tower evolves.
    for (const Case& c : {Case{40, 3}, Case{50, 2}}) {
        // With 40 energy the skill's cost of 50 is not covered, so the count stays at 3. With 50
        // the skill activates, the count falls to 2 and the energy to 0.
        SCOPED_TRACE(c.energy);
        gCurGameData().curEnergy = c.energy;
        world->onTouchDown(300, 300);
        ASSERT_EQ(world->shownRangeTower(), tower);
        click("skill4", button);
        world->onTouchUp(300, 300);
        EXPECT_EQ(world->userSkills().skillCount(Value(SK_TRANCE)), c.countAfter);
    }
    EXPECT_EQ(gCurGameData().curEnergy, 0);
    // Both releases are counted, the free one as well, although only one use was spent.
    EXPECT_EQ(world->state().useSkillData->number("skill4"), 2);

    // A tower that left the field since its range was shown is not taken for it.
    world->onTouchDown(300, 300);
    ASSERT_EQ(world->shownRangeTower(), tower);
    // Enough energy for another activation, so a count that stays at 2 can only be due to the
    // missing tower.
    gCurGameData().curEnergy = 50;
    tower->removeFromWorld();
    // Lets the world carry out the removal before the release asks for the tower whose range was
    // shown.
    worldFrames(1);
    click("skill4", button);
    world->onTouchUp(300, 300);
    EXPECT_EQ(world->userSkills().skillCount(Value(SK_TRANCE)), 2);
    EXPECT_FALSE(world->shownRangeTower());
}

} // namespace

/*
 * Checks the game managers: the hero roster, the mailbox, the connection indicator, the feature
 * switches and the text tables. One group of tests puts a manager under the FSM root and steps
 * global ticks, so that recorded changes travel over the message bus to a listener that notes
 * their name, tick and arguments. The others call a manager directly and read its state. Hero and
 * skill rows must be registered before a roster is received, because its entries are joined with
 * them when they are created.
 */
#include "games/SceneInit.h"
#include "games/globals/GameConst.h"
#include "games/globals/TowerItem.h"
#include "games/globals/_GVar.h"
#include "games/manager/mgrMail.h"
#include "games/manager/mgrModelActive.h"
#include "games/manager/mgrNet.h"
#include "games/manager/mgrText.h"
#include "games/manager/mgrTower.h"
#include "games/manager/mgrUpdate.h"
#include "games/model/FSMRoot.h"
#include "norva/display/TextLabel.h"
#include "norva/globals/NamedValues.h"
#include "norva/manager/FontManager.h"
#include "norva/manager/ResourceManager.h"
#include "norva/util/MsgHandler.h"
#include "norva/util/MsgManager.h"
#include "platform/FileSystem.h"
#include "platform/TextStyle.h"
#include "support/ActionRootScope.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/TextFixtures.h"
#include "support/Services.h"

#include <gtest/gtest.h>

using namespace velkin;
using norva::Table;
using norva::TablePtr;
using norva::Value;
using testing_support::ActionRootScope;
using testing_support::LogCapture;

namespace {

// Builds a hero record in the form the server sends. Skills is a list in either case, and stays
// empty when skillId is 0. Tests pass a dbId of 0 to ask for the removal of the hero with that
// Index.
Value hero(const std::string& index, int dbId, int skillId = 0)
{
    auto skills = Table::make();
    if (skillId)
        skills->push(Value(Table::record({{"DBId", Value(skillId)}, {"Exp", Value(5)}})));
    return Value(Table::record({{"Index", Value(index)},
                                {"DBId", Value(dbId)},
                                {"Exp", Value(0)},
                                {"CreateTime", Value(1700000000)},
                                {"Skills", Value(skills)}}));
}

// Hero rows: id -> star, level, group.
void heroRows(std::initializer_list<std::array<int, 4>> rows)
{
    auto t = Table::make();
    for (const auto& r : rows)
        t->set(Value(r[0]), Value(Table::record({{"star", Value(r[1])},
                                                 {"level", Value(r[2])},
                                                 {"group", Value(r[3])},
                                                 {"name", Value("h" + std::to_string(r[0]))},
                                                 {"viewID", Value(500100)}})));
    // The call replaces the whole hero table, so rows from an earlier test are gone and a test
    // sees just the heroes it listed.
    gfInitOneDataTable(DATA_KEY_TOWER, Value(t));
}

// A manager in its own root, stepped by the global tick, with the real bus delivering.
class TickedManagers : public ::testing::Test {
protected:
    void SetUp() override
    {
        installFSMRoots();
        bootSteps().makeFSMRoots();
        norva::MsgManager::get().initialize();
        recorder = norva::MsgHandler::newAssembledHandler();
        std::vector<norva::MsgHandler::Pair> pairs;
        // showConnNet is in the list so that its absence means something: if it were posted, it
        // would be recorded and the count in the connection test would be wrong.
        for (const char* id : {"updateList", "updateTower", "updateMailList", "closeConnNetWindow", "showConnNet",
                               "refreshUpdate"})
            pairs.push_back({id, norva::Function([this, name = std::string(id)](norva::Args args) {
                                 // The closure has its own copy of the name, so one handler body
                                 // serves all six messages, and the tick number is read at the
                                 // moment of delivery.
                                 Seen s{name, tickCount, {}};
                                 for (const Value& a : args)
                                     s.args.push_back(a);
                                 seen.push_back(s);
                                 return Value();
                             })});
        recorder->addListeners(pairs);
        // Started after the listeners are in place, so that no message is handled while they are
        // still missing.
        recorder->startProcMsg();
    }
    void TearDown() override
    {
        // The listeners hold a pointer to this fixture, so they must stop receiving before it is
        // destroyed.
        recorder->stopProcMsg();
    }

    void add(const std::shared_ptr<FSMObject>& m) { ASSERT_TRUE(gMgrFSMRoot()->addObject(m)); }

    // One global tick: six frames, the tick on the sixth, the bus batch in the same frame.
    void tick(int n = 1)
    {
        for (int t = 0; t < n; ++t) {
            // Counted before the frames run, so a message delivered during the first tick is
            // stamped 1, not 0.
            ++tickCount;
            for (int f = 0; f < 6; ++f) {
                // The tick goes before the frame: what a manager posts on the sixth call is then
                // delivered by the frame that follows directly.
                onGlobalTick();
                frames.frames(1);
            }
        }
    }

    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (const auto& s : seen)
            out.push_back(s.name);
        return out;
    }

    // One delivered message. The tick lets a test check when it came as well as that it came.
    struct Seen {
        std::string name;
        int tick;
        std::vector<Value> args;
    };
    ActionRootScope frames;
    std::shared_ptr<norva::MsgHandler> recorder;
    std::vector<Seen> seen;
    int tickCount = 0;
};

using Names = std::vector<std::string>;

} // namespace

TEST_F(TickedManagers, RosterChangesCollapseToOneMessagePerTick)
{
    heroRows({{1001, 1, 1, 1}, {1002, 2, 1, 2}});
    auto m = mgrTower::create();
    add(m);
    // Entries are numbered from 1 in the order received, so "a" has id 1 and "b" has id 2.
    m->receiveTowers(Value(Table::list({hero("a", 1001), hero("b", 1002)})));
    tick();
    EXPECT_EQ(names(), (Names{"updateList"}));

    seen.clear();
    // The first call changes the known hero "a" and the second adds "c". Both touch the list as a
    // whole, and one updateList covers them.
    m->updateTower(hero("a", 1002));
    m->updateTower(hero("c", 1001));
    tick();
    EXPECT_EQ(names(), (Names{"updateList"}));

    seen.clear();
    // A change to a single entry is sent as updateTower, with the id and the entry itself, so a
    // listener can refresh one item instead of the list.
    m->updateTowerById(2);
    tick();
    ASSERT_EQ(names(), (Names{"updateTower"}));
    ASSERT_EQ(seen[0].args.size(), 2u);
    EXPECT_EQ(seen[0].args[0], Value(2));
    auto entry = std::dynamic_pointer_cast<TowerItem>(seen[0].args[1].asObject());
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->Index, "b");

    seen.clear();
    // Two different entries changed within one tick no longer fit a single updateTower, so the
    // message becomes one updateList. Id 3 is the "c" added above.
    m->updateTowerById(1);
    m->updateTowerById(3);
    tick();
    EXPECT_EQ(names(), (Names{"updateList"}));

    seen.clear();
    // An Index that is not in the roster still gives a message, with id 0 and a nil entry, so a
    // listener has to cope with both. The second tick shows that it is sent once.
    m->resetTowerByIndex("nobody");
    tick(2);
    ASSERT_EQ(names(), (Names{"updateTower"}));
    EXPECT_EQ(seen[0].args[0], Value(0));
    EXPECT_TRUE(seen[0].args[1].isNil());
}

TEST_F(TickedManagers, TwoMailChangesInOneTickGiveOneRefresh)
{
    auto m = mgrMail::create();
    add(m);
    // The mailbox arrives as a record with the mails under List, while later changes are passed as
    // a bare list.
    m->receiveMails(Value(Table::record({{"List", Value(Table::list({Value(Table::record({{"Index", Value(1)}}))}))}})));
    tick();
    EXPECT_TRUE(seen.empty()) << "receiving the list marks no refresh";
    m->updateMailList(Value(Table::list({Value(Table::record({{"Index", Value(1)}, {"Status", Value(1)}}))})));
    m->updateMailList(Value(Table::list({Value(Table::record({{"Index", Value(1)}, {"Title", Value("t")}}))})));
    // The second tick would reveal a flag that was not cleared after the first message.
    tick(2);
    EXPECT_EQ(names(), (Names{"updateMailList"}));

    auto u = mgrUpdate::create();
    add(u);
    seen.clear();
    // The mail manager is still under the root and ticks as well, but it has no change pending, so
    // only refreshUpdate arrives.
    u->refreshUpdate(3, 10, "files");
    tick(2);
    EXPECT_EQ(names(), (Names{"refreshUpdate"}));
    EXPECT_EQ(u->info, "files");
}

TEST_F(TickedManagers, AConnectionErrorClosesTheIndicatorAndNeverShowsIt)
{
    EXPECT_EQ(mgrNet::SHOW_DELAY_TICKS, 5);
    EXPECT_EQ(mgrNet::MIN_SHOW_TICKS, 10);
    EXPECT_EQ(mgrNet::GIVE_UP_TICKS, 1200);
    auto m = mgrNet::create();
    add(m);
    m->reqConnNet();
    // Three ticks are fewer than the delay of 5, so the indicator has not been shown when the
    // error comes.
    tick(3);
    EXPECT_TRUE(seen.empty());
    // Called after tick 3: tick 4 stays silent and the close message is delivered on tick 5.
    m->clean();
    tick();
    EXPECT_TRUE(seen.empty()) << "not on the first tick";
    tick();
    ASSERT_EQ(names(), (Names{"closeConnNetWindow"}));
    EXPECT_EQ(seen[0].tick, 5);
    tick(3);
    EXPECT_EQ(seen.size(), 1u);
    // The count stands at 8 here, and this time the message comes on the very next tick, 9.
    m->clean();
    tick();
    ASSERT_EQ(names(), (Names{"closeConnNetWindow", "closeConnNetWindow"}));
    EXPECT_EQ(seen[1].tick, 9) << "a later error posts on the next tick";
    // Twenty ticks are longer than both the show delay of 5 and the minimum of 10, so a request
    // that was still pending would have had time to show itself.
    tick(20);
    EXPECT_EQ(seen.size(), 2u) << "showConnNet never comes";
}

TEST(ManagerBase, NormalIsCurrentWithoutAnEnterStep)
{
    // The manager is not under a root and no tick is run, so both the state and the flag must be
    // right straight after construction.
    mgrUpdate m;
    EXPECT_EQ(m.getState(), ST_NORMAL);
    m.refreshUpdate(1, 2, "x");
    EXPECT_TRUE(m.refreshFlag);
}

namespace {

// Works on the roster directly, without ticks or the bus. The four heroes differ in star, level
// and group so that sorting and lookups have distinct answers.
class Roster : public ::testing::Test {
protected:
    void SetUp() override
    {
        heroRows({{1001, 1, 10, 1}, {1002, 2, 5, 2}, {1003, 2, 7, 1}, {1004, 3, 1, 3}});
        auto skills = Table::make();
        skills->set(Value(3000001), Value(Table::record({{"level", Value(2)},
                                                         {"nextExp", Value(100)},
                                                         {"name", Value("火球")},
                                                         {"desc", Value("d")},
                                                         {"icon", Value("s.png")},
                                                         {"carryExp", Value(30)}})));
        gfInitOneDataTable(DATA_KEY_SKILL, Value(skills));
        // This has to follow both tables above, since the entries take their hero and skill fields
        // from them while the list is received. Only "a" has a skill.
        m->receiveTowers(Value(Table::list({hero("a", 1001, 3000001), hero("b", 1002), hero("c", 1003), hero("d", 1004)})));
    }
    void TearDown() override
    {
        // Clearing drops the auto_MATERIAL values that a test may have set, but it takes the
        // game's own constants too, so they are registered again.
        norva::NamedValues::clear();
        registerGameConstants();
    }

    // Joins the Index letters into one text, so a whole list order can be compared at once, as in
    // "dcba".
    std::string order() const
    {
        std::string s;
        for (const auto& t : m->towerList)
            s += t->Index;
        return s;
    }

    std::shared_ptr<mgrTower> m = mgrTower::create();
};

} // namespace

TEST_F(Roster, EntriesJoinTheirHeroAndSkillRows)
{
    const TowerItemPtr& a = m->towerList[0];
    // The id is the position in the list counted from 1, not the hero's DBId, which is 1001 here.
    EXPECT_EQ(a->id, 1);
    EXPECT_EQ(a->star, Value(1));
    EXPECT_EQ(a->name, Value("h1001"));
    EXPECT_EQ(a->skill_level, Value(2));
    EXPECT_EQ(a->skill_icon, Value("s.png"));
    EXPECT_EQ(a->skill_carryExp, Value(30));
    // The same skill data can be read by field name as well as through the members.
    EXPECT_EQ(a->field("skill_name"), Value("火球"));
    ASSERT_EQ(a->Skills.size(), 1u);
    EXPECT_FALSE(a->battle);
    EXPECT_TRUE(a->baseLoc.isNil());

    LogCapture log;
    testing_support::StdoutCapture out;
    // The skill 3000001 does exist, but the join ends at the missing hero row, so the skill fields
    // stay nil too.
    TowerItemPtr lost = TowerItem::create(hero("x", 1999, 3000001));
    const std::string banner = out.finish();
    EXPECT_EQ(lost->Index, "x");
    EXPECT_EQ(lost->DBId, Value(1999));
    EXPECT_TRUE(lost->star.isNil());
    EXPECT_TRUE(lost->skill_level.isNil()) << "the hero row is missing: server fields only";
    EXPECT_NE(banner.find("TowerItem文件出现异常情况"), std::string::npos);
    // The reverse case: the hero row is found and its fields are filled, and only the skill part
    // is missing, which is logged.
    TowerItemPtr noSkill = TowerItem::create(hero("y", 1002, 3999999));
    EXPECT_EQ(noSkill->star, Value(2));
    EXPECT_TRUE(noSkill->skill_level.isNil());
    EXPECT_TRUE(log.contains("can't find id:3999999 in SkillData.json file."));
}

TEST_F(Roster, MergesRemovalsAndUpdates)
{
    // battle, material and baseLoc are not part of the server record, so an update for the same
    // Index must carry them over while DBId and the joined fields change.
    m->towerList[1]->battle = true;
    m->towerList[1]->material = true;
    m->towerList[1]->baseLoc = Value(3);
    m->updateTower(hero("b", 1004));
    EXPECT_EQ(m->towerList[1]->DBId, Value(1004));
    EXPECT_TRUE(m->towerList[1]->battle);
    EXPECT_TRUE(m->towerList[1]->material);
    EXPECT_EQ(m->towerList[1]->baseLoc, Value(3));

    // A DBId of 0 means removal. "a" leaves, and the remaining heroes move up, so "b" gets id 1.
    m->updateTower(hero("a", 0));
    EXPECT_EQ(order(), "bcd");
    EXPECT_EQ(m->towerList[0]->id, 1) << "positions shift after a removal";
    EXPECT_EQ(m->getTowerByIndex("d")->position, 3);

    // An Index that is not in the roster yet is added at the end.
    m->updateTower(hero("e", 1001));
    EXPECT_EQ(order(), "bcde");
    m->updateTower(hero("z", 0));
    EXPECT_EQ(order(), "bcde") << "a removal of an unknown hero adds nothing";
    // The lookups answer a position together with the entry, and something false when there is no
    // match, so the result must be tested before use.
    EXPECT_EQ(m->getTowerByDBId(Value(1003))->entry->Index, "c");
    EXPECT_FALSE(m->getTowerByIndex("a"));

    LogCapture log;
    // A reply that is not a list is logged and ignored; the roster already held is kept.
    m->receiveTowers(Value("broken"));
    EXPECT_EQ(order(), "bcde");
    EXPECT_TRUE(log.contains("receiveTowers"));
}

TEST_F(Roster, SortsGroupFirstWithTheCurrentKeys)
{
    // reset says whether the sort also clears the battle marks of the entries.
    struct Case {
        Value keys;
        bool reset;
        const char* order;
    };
    // A leading minus sorts from high to low, and later keys break ties. The third case uses level
    // alone: a has 10, c 7, b 5 and d 1, which gives "acbd". The cases share one roster, so each
    // sort starts from the order the previous one left.
    const Case cases[] = {
        // d: 3 stars; b (group 2) and c (group 1) have 2 stars, c the higher level; a: 1 star.
        {Value(Table::list({Value("-star"), Value("-level"), Value("group")})), true, "dcba"},
        {Value(Table::list({Value("star"), Value("level")})), false, "abcd"},
        {Value(Table::list({Value("-level")})), false, "acbd"},
    };
    for (const Case& c : cases) {
        // One entry is marked before the sort, and the loop below looks for a mark on any entry,
        // because the marked one may have moved.
        m->towerList[0]->battle = true;
        m->sortTowerList(c.keys, c.reset);
        EXPECT_EQ(order(), c.order) << norva::toText(c.keys);
        bool anyBattle = false;
        for (const auto& t : m->towerList)
            anyBattle |= t->battle;
        EXPECT_EQ(anyBattle, !c.reset);
        // Ids are positions, so they have to be renumbered after the sort, or later calls by id
        // would reach the wrong hero.
        for (std::size_t i = 0; i < m->towerList.size(); ++i)
            EXPECT_EQ(m->towerList[i]->id, static_cast<int>(i) + 1);
        for (const auto& t : m->towerList)
            t->battle = false;
    }
    // The keys of the last sort are remembered. Group 1 holds a with level 10 and c with 7, then b
    // with 5 and d with 1 follow.
    m->updataListFromGroup(1);
    EXPECT_EQ(order(), "acbd") << "group 1 first, each part by the current keys";
    // An entry without a hero row sorts without breaking the sort.
    m->updateTower(hero("q", 1999));
    // The new entry "q" has a nil star, so the comparison has to handle nil beside numbers. Its
    // place is left open; the check is that no entry is lost.
    m->sortTowerList(Value(Table::list({Value("-star")})), true);
    EXPECT_EQ(m->towerList.size(), 5u);
}

TEST_F(Roster, LookupsForPlacementAndMaterial)
{
    // The answer is the first entry in list order that is not in battle: "a", then "b" once "a" is
    // marked, and nothing when all are marked.
    EXPECT_EQ(m->randTower()->entry->Index, "a");
    m->towerList[0]->battle = true;
    EXPECT_EQ(m->randTower()->entry->Index, "b");
    for (const auto& t : m->towerList)
        t->battle = true;
    EXPECT_FALSE(m->randTower());
    for (const auto& t : m->towerList)
        t->battle = false;

    // Material for a hero is another hero of the same group, so the entry itself does not count.
    EXPECT_TRUE(m->hasMaterial(m->towerList[0])) << "c shares group 1";
    EXPECT_FALSE(m->hasMaterial(m->towerList[1])) << "the only hero of group 2";

    LogCapture log;
    // Without the auto_MATERIAL constants there is no limit to choose by, so nothing is answered
    // and the missing name is logged.
    EXPECT_FALSE(m->getMaterial(UPGRADE_TYPE_LEVEL, Value()));
    EXPECT_TRUE(log.contains("auto_MATERIAL_STAR"));
    // The star limit is 2, which rules out "d" with 3 stars at the end of the list, and "c" is the
    // last one left.
    norva::NamedValues::set("auto_MATERIAL_STAR", Value(2));
    norva::NamedValues::set("auto_MATERIAL_LEVEL", Value(9));
    EXPECT_EQ(m->getMaterial(UPGRADE_TYPE_LEVEL, Value())->entry->Index, "c") << "the last eligible entry";
    // For a skill upgrade the second argument is a group: group 2 holds only "b", and group 3 only
    // "d", which is over the star limit.
    EXPECT_EQ(m->getMaterial(UPGRADE_TYPE_SKILL, Value(2))->entry->Index, "b");
    EXPECT_FALSE(m->getMaterial(UPGRADE_TYPE_SKILL, Value(3))) << "d has too many stars";
    m->towerList[2]->material = true;
    // The result holds the one marked entry, "c", while the roster keeps all four.
    ASSERT_EQ(m->removeMaterial().size(), 1u);
    EXPECT_EQ(m->towerList.size(), 4u);
    m->towerList[2]->battle = true;
    // Takes the id counted from 1, so 3 is towerList[2]. Afterwards neither mark is set on it.
    m->resetTowerById(3);
    EXPECT_FALSE(m->towerList[2]->battle);
    EXPECT_FALSE(m->towerList[2]->material);
}

TEST(Mail, DeleteRuleAndChanges)
{
    struct Case {
        Value mail;
        bool deletable;
    };
    auto list = [](std::initializer_list<Value> v) { return Value(Table::list(v)); };
    // A mail may be deleted when its Status is 1 and nothing is attached. Content is either a text
    // or a record with a List, so an empty text and an empty List both count as nothing attached.
    // A value that is not a record is not deletable.
    const Case cases[] = {
        {Value(Table::record({{"Status", Value(0)}, {"Content", Value("")}})), false},
        {Value(Table::record({{"Status", Value(1)}, {"Content", Value("")}})), true},
        {Value(Table::record({{"Status", Value(1)}, {"Content", Value(Table::record({{"List", list({Value(1)})}}))}})), false},
        {Value(Table::record({{"Status", Value(1)}, {"Content", Value(Table::record({{"List", list({})}}))}})), true},
        {Value(3), false},
    };
    mgrMail m;
    for (const Case& c : cases)
        EXPECT_EQ(m.checkDeleteMail(c.mail), c.deletable) << norva::toText(c.mail);

    std::vector<TablePtr> sent;
    // Stands in for the request to the server. It records the indexes in a local vector that it
    // holds by reference.
    mailSeams().reqMailAction = [&](int action, const Value& item, const TablePtr& indexes) {
        EXPECT_EQ(action, mailAction_DEL_MAILS);
        EXPECT_TRUE(item.isNil());
        sent.push_back(indexes);
    };
    auto mail = [](int index, int status) {
        return Value(Table::record({{"Index", Value(index)}, {"Status", Value(status)}, {"Content", Value("")}, {"Title", Value("t")}}));
    };
    m.receiveMails(Value(Table::record({{"List", list({mail(1, 0), mail(2, 0)})}})));
    m.deleteAll();
    EXPECT_TRUE(sent.empty()) << "nothing qualifies";
    // The new list replaces the old one. Mails 1 and 3 have Status 1 and no attachment, so one
    // request carries both indexes, and its second entry is 3.
    m.receiveMails(Value(Table::record({{"List", list({mail(1, 1), mail(2, 0), mail(3, 1)})}})));
    m.deleteAll();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]->length(), 2u);
    EXPECT_EQ(sent[0]->at(2), Value(3));
    EXPECT_EQ(m.mailList->length(), 3u) << "the mailbox changes only with the reply";

    // One batch with three kinds of change: mail 2 gets a new title, mail 1 is marked deleted and
    // leaves the list, and the unknown mail 99 is ignored. Mails 2 and 3 remain, so mail 2 is now
    // first.
    m.updateMailList(list({Value(Table::record({{"Index", Value(2)}, {"Title", Value("new")}})),
                           Value(Table::record({{"Index", Value(1)}, {"Status", Value(MAIL_STATUS_DELETED)}})),
                           Value(Table::record({{"Index", Value(99)}, {"Status", Value(1)}}))}));
    ASSERT_EQ(m.mailList->length(), 2u);
    TablePtr second = m.mailList->at(1).asTable();
    EXPECT_EQ(second->get("Title"), Value("new"));
    EXPECT_EQ(second->get("Status"), Value(0)) << "only the fields the change carries";
    EXPECT_TRUE(m.updateMailFlag);

    LogCapture log;
    // No tick runs in this test to clear the flag, so it is reset by hand to show that a malformed
    // change does not set it.
    m.updateMailFlag = false;
    m.updateMailList(Value("not a list"));
    EXPECT_TRUE(log.contains("not a list"));
    EXPECT_FALSE(m.updateMailFlag);
    // The seam outlives this test while the vector it refers to does not, so it has to be emptied
    // here.
    mailSeams() = {};
}

TEST(ModelActive, FeatureSwitches)
{
    auto table = Table::record({{"mall", Value("ST_OPEN")}, {"mail", Value("ST_VIEW")}, {"push", Value("ST_CLOSE")},
                                {"odd", Value("OPEN")}});
    auto m = mgrModelActive::create(table);
    EXPECT_TRUE(m->isOpened(Value("mall")));
    EXPECT_TRUE(m->needViewUi(Value("mail")));
    EXPECT_FALSE(m->isOpened(Value("mail")));
    EXPECT_EQ(m->getModelStatus(Value("push")), mgrModelActive::ST_CLOSE);
    EXPECT_EQ(m->getModelStatus(Value("odd")), mgrModelActive::ST_CLOSE) << "an unknown text closes";
    EXPECT_FALSE(m->isOpened(Value("unknown")));
    // Only "mall" and "mail" are stored. A closed feature has no entry, so "push", "odd" and a
    // name that was never listed all look the same.
    EXPECT_EQ(m->models.size(), 2u);

    // setModel answers the status before the change. Setting ST_CLOSE removes the entry instead of
    // storing it, which keeps the rule that the map holds no closed feature.
    EXPECT_EQ(m->setModel(Value("mall"), Value(mgrModelActive::ST_CLOSE)), mgrModelActive::ST_OPEN);
    EXPECT_EQ(m->models.count("mall"), 0u);
    // A nil status has the same effect as ST_CLOSE.
    EXPECT_EQ(m->setModel(Value("mail"), Value()), mgrModelActive::ST_VIEW);
    EXPECT_EQ(m->models.size(), 0u);
    LogCapture log;
    // A nil name cannot be a key, so nothing is stored; the call logs it and answers ST_CLOSE.
    EXPECT_EQ(m->setModel(Value(), Value(mgrModelActive::ST_OPEN)), mgrModelActive::ST_CLOSE);
    EXPECT_TRUE(log.contains("mgrModelActive:setModel err: name is nil"));
}

TEST(ModelActive, TheDataLoaderBuildsTheRegistry)
{
    testing_support::TempDir dir;
    std::string old = plat::fs::workingDirectory();
    EXPECT_TRUE(plat::fs::setWorkingDirectory(dir.path().string()));
    // Renewed so that nothing loaded by an earlier test is still held when the load below reads
    // the temporary directory.
    testing_support::renewService("ResourceManager");
    testing_support::renewService("data tables");
    dir.write("games/r/cfg/ModelActive.json", R"({"fields":["ID","type","name","value"],"types":["I","S","S","S"],
        "values":[["1","S","mall","ST_OPEN"],["2","S","lottery","ST_VIEW"]]})");
    // Must be set before the load, which calls it with the name to value table and keeps the
    // object it answers.
    dataTableSeams().makeModelActive = [](const TablePtr& c) { return Value(mgrModelActive::create(c)); };
    gfInitAllDataTable();
    // The registry is held as a general object, so the cast both recovers its type and proves that
    // the seam's result was the one stored.
    auto registry = std::dynamic_pointer_cast<mgrModelActive>(gModelActive().asObject());
    ASSERT_TRUE(registry);
    EXPECT_TRUE(registry->isOpened(Value("mall")));
    EXPECT_EQ(registry->getModelStatus(Value("lottery")), mgrModelActive::ST_VIEW);
    dataTableSeams() = {};
    // The tables loaded here came from a directory about to vanish, so the services are renewed
    // once more for the tests that follow.
    testing_support::renewService("data tables");
    testing_support::renewService("ResourceManager");
    EXPECT_TRUE(plat::fs::setWorkingDirectory(old));
}

namespace {

class Texts : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_oldCwd = plat::fs::workingDirectory();
        ASSERT_TRUE(plat::fs::setWorkingDirectory(dir.path().string()));
        // Done after the directory change, so the resource manager starts up with the temporary
        // directory as its base.
        norva::ResourceManager::get().initialize();
    }
    void TearDown() override
    {
        EXPECT_TRUE(plat::fs::setWorkingDirectory(m_oldCwd));
    }

    testing_support::TextScope scope;
    testing_support::TempDir dir;
    std::string m_oldCwd;
};

} // namespace

TEST_F(Texts, TextsByIdAndStylesFromTheirTables)
{
    // The rows cover a normal text, an empty one and a row cut off after its ID. The last must
    // read as empty text and not as an error.
    dir.write("games/r/cfg/text_data.json", R"({"fields":["ID","cn","en"],"types":["I","S","S"],
        "values":[["101","确定花费%s钻石吗？","spend?"],["108","","gold"],["109"]]})");
    // A -1 marks a value as not given: the default style has it as its size, and "tip" as one part
    // of its second colour.
    dir.write("games/r/cfg/text_style.json", R"({
      "fields": ["name", "font", "size", "r", "g", "b", "a", "br", "bg", "bb", "ba"],
      "types":  ["S", "S", "I", "I", "I", "I", "I", "I", "I", "I", "I"],
      "values": [["default", "", "-1", "255", "255", "255", "255", "0", "0", "0", "255"],
                 ["tip", "", "20", "255", "204", "0", "255", "0", "-1", "0", "255"]]})");
    auto m = mgrText::create();
    EXPECT_EQ(m->getText(101), "确定花费%s钻石吗？");
    EXPECT_EQ(m->getText(108), "");
    EXPECT_EQ(m->getText(109), "") << "a row without cn";
    EXPECT_EQ(m->getText(7), "");
    auto def = plat::StyleRegistry::get().find("default");
    ASSERT_TRUE(def);
    // The size of -1 falls back to 24.
    EXPECT_EQ(def->getSize(), 24.0);
    auto tip = plat::StyleRegistry::get().find("tip");
    ASSERT_TRUE(tip);
    // With bg at -1 the whole second colour is left out, even though the other three parts are
    // given.
    EXPECT_FALSE(tip->getSecondColor());
    // The label is created after mgrText, because the default style is taken at creation and must
    // already be registered.
    auto label = norva::TextLabel::create("标签");
    EXPECT_EQ(label->getStyle(), def) << "a label made afterwards uses the default style";
}

TEST_F(Texts, UnreadableTablesLeaveEveryTextEmpty)
{
    dir.write("games/r/cfg/text_data.json", "{ not json");
    LogCapture log;
    // Creating the manager has to succeed even though the text file cannot be parsed and no style
    // file exists; lookups then answer an empty text.
    auto m = mgrText::create();
    EXPECT_TRUE(m->textData.empty());
    EXPECT_EQ(m->getText(101), "");
}

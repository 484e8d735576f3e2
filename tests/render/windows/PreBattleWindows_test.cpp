// The pre-battle strip and top bar, the sweep result, the menu bar and the world map, which the
// game's flow never opens: opened here through their openers (startBattleReadyUI, showLevelRaids,
// showMap) and, for the menu bar, the registry, on the real boot's data set and local server.
// Frames: build/test-output/battle_ui_*.png.

#include "games/globals/GameConst.h"
#include "games/globals/GameMessages.h"
#include "games/globals/GlobalVars.h"
#include "games/globals/UserData.h"
#include "games/globals/_GVar.h"
#include "games/manager/mgrTower.h"
#include "games/manager/mgrUI.h"
#include "games/model/Sound.h"
#include "games/protocol/GameProtocol.h"
#include "games/ui/window/wBattleReady.h"
#include "games/ui/window/wLevelChooseNew.h"
#include "games/ui/window/wLevelRaids.h"
#include "games/ui/window/wMenu.h"
#include "games/ui/window/wMsgBox.h"
#include "games/ui/window/wReadHud.h"
#include "games/ui/window/wSetting.h"
#include "games/ui/window/wWorldMap.h"
#include "norva/manager/PoolManager.h"
#include "norva/util/MsgManager.h"
#include "support/UiHarness.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace velkin;
using norva::Table;
using norva::Value;

namespace {

// The tests open the battle preparation windows on real game data, drive them with taps, strokes
// and bus messages, and read back window state, scene posts and sent requests. Most strip tests
// start with openReady, which cuts the roster to a chosen size, sets the mission and fills the two
// window pointers; the counters and cards() then look at the result. Posts and requests add up
// over a test, so expected counts grow from step to step. Game records and globals are shared with
// the windows, so tests edit them directly, before the step that reads them.
class PreBattleWindows : public testing_support::UiHarness {
protected:
    // Both settings are global and would outlive the test: the flag is set when the bag warning is
    // confirmed, and the sound observer refers to a vector local to the world map test. They are
    // reset before the harness takes down its own state.
    void TearDown() override
    {
        HAS_TIP_PACKAGE_FULL = false;
        Sound::setPlayObserver(nullptr);
        UiHarness::TearDown();
    }
    // Walks the open windows in order and keeps the latest W that is not disposed. Null means none
    // is open, which tests also use to show that a window did not appear.
    template <class W> std::shared_ptr<W> last() const
    {
        std::shared_ptr<W> found;
        for (const auto& w : gMgrUI()->openWindows())
            if (auto t = std::dynamic_pointer_cast<W>(w); t && !t->isDisposed())
                found = t;
        return found;
    }
    // Counts scene posts with this id since the record was last emptied; the comparison adds 1 or
    // 0 per post.
    std::size_t scenePostsOf(const std::string& id) const
    {
        std::size_t n = 0;
        for (const auto& m : scenePosts())
            n += m.msgId == id;
        return n;
    }
    // The same count for requests sent to the server, by command number.
    std::size_t sentOf(int cmd) const
    {
        std::size_t n = 0;
        for (const auto& r : requests())
            n += r.cmd == cmd;
        return n;
    }
    // The strip and the top bar as startBattleReadyUI opens them, on a roster of `heroes`.
    void openReady(std::size_t heroes)
    {
        // The player's data comes first, since the roster cut down below is taken from it.
        requestPlayer();
        auto& roster = gMgrTower()->towerList;
        // Makes sure the resize can only shrink the roster; growing it would add null heroes. A
        // failed ASSERT leaves this helper but not the test that called it.
        ASSERT_GE(roster.size(), heroes);
        roster.resize(heroes);
        // The mission id and its record are set before the strip opens; the start requests are
        // later checked for this same id.
        gCurGameData().missionID = Value(70001);
        gCurGameData().mission = gfGetMission(Value(70001));
        gMgrUI()->startBattleReadyUI(scene);
        frames(20);
        // Looked up after the first 20 frames, and asserted before the longer wait, so that a
        // window that never opened is reported here.
        ready = last<wBattleReady>();
        hud = last<wReadHud>();
        ASSERT_TRUE(ready);
        ASSERT_TRUE(hud);
        frames(60); // the 0.8 s slides, the roster's sort and its "updateList"
    }
    // Goes through the list's slots in order and keeps those that hold a battle card and have an
    // object as data. Padding cards can be among them, so callers tell heroes from empty cards by
    // the view id.
    std::vector<std::shared_ptr<cTowerBattle>> cards() const
    {
        std::vector<std::shared_ptr<cTowerBattle>> out;
        for (const auto& slot : ready->listTower->getItems())
            if (auto c = std::dynamic_pointer_cast<cTowerBattle>(slot->ui); c && slot->data.isObject())
                out.push_back(c);
        return out;
    }
    // Both are null until openReady has run.
    std::shared_ptr<wBattleReady> ready;
    std::shared_ptr<wReadHud> hud;
};

} // namespace

TEST_F(PreBattleWindows, TheStripPadsTheRosterToSixAndLiftsHeroesPastItsLine)
{
    openReady(2);
    EXPECT_EQ(scenePostsOf(MSG_BUILD_SAVE_BATTLE_TOWER), 1u) << "once the slide has ended";
    // A roster of 2 is filled up with 4 empty entries, so the list's length says nothing about the
    // number of heroes.
    ASSERT_EQ(ready->listTower->getDatas()->length(), 6u);
    // A card counts as a hero when it has data with a view id; an empty card lacks one or the
    // other.
    int heroes = 0;
    for (const auto& card : cards())
        heroes += card->data && !card->data->viewID.isNil();
    EXPECT_EQ(heroes, 2) << "two heroes and four empty cards";
    capture("battle_ui_ready.png");

    auto hero = cards().front();
    ASSERT_TRUE(hero->data && !hero->data->viewID.isNil());
    const auto [cx, cy] = hero->getFullLoc();
    // Up by less than 125 points from the bottom: it stays in the strip.
    stroke({{cx, cy}, {cx, cy - 10}, {cx, cy - 20}, {cx, 530}, {cx, 528}});
    frames(4);
    // The stroke ended at y 528, still below the line, so no unit was asked for.
    EXPECT_EQ(scenePostsOf(MSG_CREATE_TOWER), 0u);
    // Past the line: a unit for the battlefield, the card dark and without gestures.
    stroke({{cx, cy}, {cx, cy - 20}, {cx, 500}, {cx, 460}, {cx, 420}, {cx, 400}});
    frames(4);
    ASSERT_EQ(scenePostsOf(MSG_CREATE_TOWER), 1u);
    for (const auto& m : scenePosts())
        if (m.msgId == MSG_CREATE_TOWER) {
            // The message carries the hero at place 1 and the y coordinate at place 3. The hero
            // must be the very object on the card, since the battle mark checked below is set on
            // it.
            EXPECT_EQ(m.data->at(1).asObjectOf<TowerItem>(), hero->data);
            EXPECT_LT(m.data->at(3).asNumber(), VIEW_H - 125);
        }
    EXPECT_TRUE(hero->data->battle);
    EXPECT_FALSE(hero->hammer) << "its gestures are gone";
    // The same upward pull again, from the same card. With its gestures removed the count must
    // stay at 1.
    stroke({{cx, cy}, {cx, 480}, {cx, 420}});
    frames(4);
    EXPECT_EQ(scenePostsOf(MSG_CREATE_TOWER), 1u) << "a card in battle lifts nothing more";
    capture("battle_ui_ready_lifted.png");

    // An empty card pulled out hands over a record without a roster position, which the battle
    // scene turns into no unit.
    std::shared_ptr<cTowerBattle> empty;
    // Looks for an empty card with its centre left of x 900, where the stroke can start on it; the
    // last match is kept.
    for (const auto& card : cards())
        if (card->data && card->data->viewID.isNil() && card->getFullLoc().first < 900)
            empty = card;
    ASSERT_TRUE(empty);
    const auto [ex, ey] = empty->getFullLoc();
    stroke({{ex, ey}, {ex, ey - 20}, {ex, 500}, {ex, 460}, {ex, 420}, {ex, 400}});
    frames(4);
    // One post for the hero lifted earlier and one for this card.
    ASSERT_EQ(scenePostsOf(MSG_CREATE_TOWER), 2u);
    const auto& lastPost = scenePosts().back();
    ASSERT_EQ(lastPost.msgId, MSG_CREATE_TOWER);
    // The post still carries a real object, not null; its id of 0 is what marks it as no roster
    // hero.
    const auto handed = lastPost.data->at(1).asObjectOf<TowerItem>();
    ASSERT_TRUE(handed);
    EXPECT_EQ(handed->id, 0);
}

TEST_F(PreBattleWindows, AnEmptyRosterShowsSixEmptyCards)
{
    openReady(0);
    // Zero heroes still give six entries, all of them padding.
    ASSERT_EQ(ready->listTower->getDatas()->length(), 6u);
    for (const auto& card : cards())
        EXPECT_TRUE(!card->data || card->data->viewID.isNil());
}

TEST_F(PreBattleWindows, BattleChecksPowerAndBagThenStartsTheMissionOnce)
{
    openReady(2);
    // The base info is the record the windows read, so the test changes it in place. The two
    // values are kept here to be put back once their branch is done.
    auto info = gfGetBaseInfo();
    const double power = info->number("powerCur");
    const double bag = info->number("bagMax");

    // Short of the mission's power: the not-enough box, nothing sent.
    info->set("powerCur", Value(0));
    tapCentre(*ready->buttonBattle);
    frames(30);
    EXPECT_TRUE(last<wMsgBox>()) << "the not-enough-power box";
    EXPECT_EQ(sentOf(CMD_MISSION_START), 0u);
    // Disposed so that the next search for a message box cannot find this one again.
    last<wMsgBox>()->dispose();
    info->set("powerCur", Value(power));

    // A bag nearly full: the warning; its confirm sends the start and leaves the buttons on.
    info->set("bagMax", Value(2 + constNumber("check_PACKAGE_TIP", 3) - 1));
    // The limit just set leaves one place too few. With a margin of 3 it is 2 + 3 - 1 = 4 places
    // for 2 heroes: 2 are free, one under the margin.
    tapCentre(*ready->buttonBattle);
    frames(30);
    auto warning = last<wMsgBox>();
    ASSERT_TRUE(warning);
    // The warning holds the start back until it is confirmed.
    EXPECT_EQ(sentOf(CMD_MISSION_START), 0u);
    tapCentre(*warning->buttons[0]);
    frames(30);
    // The confirmation is remembered in a global, which is why TearDown clears it.
    EXPECT_TRUE(HAS_TIP_PACKAGE_FULL);
    EXPECT_EQ(sentOf(CMD_MISSION_START), 1u);
    // A start sent through the warning does not lock the button, so the direct tap below can still
    // go through.
    EXPECT_TRUE(ready->buttonBattle->isEnabled());
    info->set("bagMax", Value(bag));

    // Confirmed once, Battle sends at once and a second tap is ignored.
    tapCentre(*ready->buttonBattle);
    frames(4);
    // One start from the confirmed warning and one from this tap, which also switches off both
    // buttons.
    EXPECT_EQ(sentOf(CMD_MISSION_START), 2u);
    EXPECT_FALSE(ready->buttonBattle->isEnabled());
    EXPECT_FALSE(ready->buttonAuto->isEnabled());
    // The button is now off, so the count has to stay at 2.
    tapCentre(*ready->buttonBattle);
    frames(4);
    EXPECT_EQ(sentOf(CMD_MISSION_START), 2u);
    // Both starts must name the mission that openReady set.
    for (const auto& r : requests()) {
        if (r.cmd == CMD_MISSION_START) {
            EXPECT_EQ(r.data.asTable()->get(FIELD_MISSION_ID), Value(70001));
        }
    }
}

TEST_F(PreBattleWindows, AutoHideShowStartGameAndTheirClose)
{
    openReady(3);
    tapCentre(*ready->buttonAuto);
    frames(4);
    EXPECT_EQ(scenePostsOf(MSG_AUTO), 1u);

    // The resting height is noted before the first slide, so both end positions can be compared
    // with it exactly.
    const double homeY = ready->componentTower->getPos().second;
    tapCentre(*ready->buttonControl);
    frames(40);
    EXPECT_FALSE(ready->showTower);
    // y grows downwards, so hiding adds the distance to the resting height.
    EXPECT_DOUBLE_EQ(ready->componentTower->getPos().second, homeY + wBattleReady::HIDE_DISTANCE);
    capture("battle_ui_ready_hidden.png");
    tapCentre(*ready->buttonControl);
    frames(40);
    EXPECT_TRUE(ready->showTower);
    // Showing the strip again returns it to the exact start, with no drift left from the two
    // slides.
    EXPECT_DOUBLE_EQ(ready->componentTower->getPos().second, homeY);

    // Sent over the bus, not by a tap; the strip answers with a battle message to the scene. Ten
    // frames give the bus time to deliver.
    norva::MsgManager::get().postMsg(MSG_START_GAME);
    frames(10);
    EXPECT_EQ(scenePostsOf(MSG_BATTLE), 1u);

    // The top bar: its boxes, the combinations and the way back.
    EXPECT_EQ(hud->stateGold->getValue(1), gfGetBaseInfo()->get("gold"));
    EXPECT_EQ(hud->stateDiamond->getValue(1), gfGetBaseInfo()->get("diamond"));
    tapCentre(*hud->buttonBack);
    frames(4);
    // The back button passes a message to the scene; the bar itself is closed further down, by the
    // start of the battle.
    EXPECT_EQ(scenePostsOf(MSG_BACK_LEVEL), 1u);

    // The HUD's start closes both: down and up, then disposed.
    gMgrUI()->startBattleUI(Value());
    frames(40);
    EXPECT_TRUE(ready->isDisposed());
    EXPECT_TRUE(hud->isDisposed());
}

TEST_F(PreBattleWindows, TheSweepResultShowsItsTotalsAndHeroes)
{
    requestPlayer();
    // Gold and diamonds come as lists whose entries are added up: 10 and 20 are shown as 30, a
    // lone 3 as 3.
    auto award = Table::record({{"G", Value(Table::list({10, 20}))}, {"D", Value(Table::list({3}))}});
    auto heroes = Table::make();
    // The hero record below borrows its id from the first roster hero, so the roster must not be
    // empty.
    ASSERT_FALSE(gMgrTower()->towerList.empty());
    const auto& first = gMgrTower()->towerList.front();
    heroes->push(
        Value(Table::record({{"DBId", first->DBId}, {"Index", Value("raid-1")}, {"Exp", Value(0)}})));
    award->set("B", Value(heroes));
    auto raids = std::dynamic_pointer_cast<wLevelRaids>(gMgrUI()->showLevelRaids(scene, Value(award)));
    ASSERT_TRUE(raids);
    frames(40);
    EXPECT_EQ(raids->numberGold->shownText(), "30");
    EXPECT_EQ(raids->numberDiamond->shownText(), "3");
    // One record under "B" gives one entry in the list.
    EXPECT_EQ(raids->listItems->getDatas()->length(), 1u);
    capture("battle_ui_raids.png");
    tapCentre(*raids->buttonConfirm);
    frames(30);
    EXPECT_TRUE(raids->isDisposed());
}

TEST_F(PreBattleWindows, TheMenuBarAsksForItsWindowsAndFloatsTheNotOpenNotice)
{
    // Builds one menu entry: the key of its window, its button theme and whether the feature is
    // open yet.
    auto entry = [](const char* key, bool open) {
        return Value(
            Table::record({{"data", Value(key)}, {"themeName", Value("Button")}, {"open", Value(open)}}));
    };
    auto config = Table::record(
        {{"layout", Value("vertical")},
         {"gap", Value(10)},
         {"bgThemeName", Value("Panel")},
         {"bgAnchor", Value("right")},
         {"bgW", Value(140)},
         {"bgH", Value(460)},
         {"bgX", Value(-10)},
         {"menus", Value(Table::list({entry("setting", false), entry("mail", true), entry("help", true)}))}});
    // "help" is in the configuration but not in this table, so two of the three entries remain.
    // "setting" is enabled although its entry is marked as not open, which is the case tapped
    // below.
    auto enabled = Table::record({{"setting", Value(true)}, {"mail", Value(true)}});
    auto menu = std::dynamic_pointer_cast<wMenu>(open(wMenuArgs{config, enabled}));
    ASSERT_TRUE(menu);
    frames(2);
    ASSERT_EQ(menu->entries.size(), 2u) << "only the enabled keys";
    // A vertical layout puts the second entry under the first.
    EXPECT_GT(menu->entries[1].button->getFullPos().second, menu->entries[0].button->getFullPos().second);
    capture("battle_ui_menu.png");
    // Counted before the tap, so the notice shows up as exactly one more child and its removal as
    // a return to this number.
    const std::size_t children = menu->getNumChildren();
    tapCentre(*menu->entries[0].button);
    frames(10);
    EXPECT_TRUE(last<wSetting>()) << "the entry's window is asked for";
    EXPECT_EQ(menu->getNumChildren(), children + 1) << "and the not-open notice floats";
    frames(70);
    EXPECT_EQ(menu->getNumChildren(), children) << "gone after its second";
    // The settings window is closed before another menu is opened.
    last<wSetting>()->dispose();

    // A configuration without menus: the background alone, logged.
    auto bare =
        std::dynamic_pointer_cast<wMenu>(open(wMenuArgs{Table::record({{"bgW", Value(10)}}), enabled}));
    // A configuration without a menu list must still give a window, just one without entries.
    ASSERT_TRUE(bare);
    EXPECT_TRUE(bare->entries.empty());
    EXPECT_FALSE(logLinesWith("has no menus").empty());
}

TEST_F(PreBattleWindows, TheWorldMapCollectsGoldOnceThenOpensTheGrid)
{
    std::vector<double> sounds;
    // Notes the id of every sound played, in order. The vector is local, so the observer must not
    // be called once this test is over.
    Sound::setPlayObserver([&sounds](const Value& id, bool) { sounds.push_back(id.asNumber(0)); });
    // The level data has to be set up before the map info is read and changed.
    gfInitLevelData();
    auto info = gfGetMapInfo();
    ASSERT_TRUE(info->get(Value(8000001)).isTable());
    // Chapter 1 is unlocked and given gold before the map opens, so its button starts out enabled
    // and with a bubble.
    info->get(Value(8000001)).asTable()->set("unlock", Value(true));
    info->get(Value(8000001)).asTable()->set("tax", Value(true));
    // Taken before the map exists, so that the comparison at the end covers the animations used
    // from here on.
    const auto before = norva::PoolManager::get().contextStats("cAniDriver");
    auto map = std::dynamic_pointer_cast<wWorldMap>(gMgrUI()->showMap(scene));
    ASSERT_TRUE(map);
    frames(2);
    EXPECT_EQ(map->buttonTable.size(), 30u) << "every point of the layout";
    auto chapter1 = map->buttonTable.at(8000001);
    EXPECT_TRUE(chapter1->isEnabled());
    EXPECT_TRUE(chapter1->hasGold);
    EXPECT_FALSE(map->buttonTable.at(8000002)->isEnabled()) << "a closed chapter";
    EXPECT_FALSE(map->buttonTable.at(8000020)->isEnabled()) << "a point without a map entry";
    // Chapter 1 into view.
    map->scroller->scrollTo(0, -420, 0.0);
    // The tap goes to the button's place on the screen, so the scroll has to take effect first.
    frames(2);
    capture("battle_ui_world_map.png");

    tapCentre(*chapter1);
    frames(10);
    // The first tap just collects: the bubble goes, the gold sound plays once, the tax mark is
    // cleared, one request is sent and no level grid opens.
    EXPECT_FALSE(chapter1->hasGold);
    // Counts this one id, because other sounds may have been noted as well.
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), double(ID_SRC_SOUND_GOLD)), 1);
    EXPECT_FALSE(info->get(Value(8000001)).asTable()->get("tax").truthy());
    EXPECT_EQ(sentOf(CMD_COLLECT), 1u);
    EXPECT_FALSE(last<wLevelChooseNew>());
    // With the gold gone the same button now leads on to the level grid.
    tapCentre(*chapter1);
    frames(10);
    EXPECT_TRUE(last<wLevelChooseNew>()) << "the second tap opens the level grid";
    last<wLevelChooseNew>()->dispose();

    // A new map info: the buttons follow, a bubble comes back.
    info->get(Value(8000002)).asTable()->set("unlock", Value(true));
    info->get(Value(8000002)).asTable()->set("tax", Value(true));
    // The record is changed first and the message sent second, because the buttons take their new
    // state from the record when the message arrives.
    norva::MsgManager::get().postMsg(MSG_UPDATE_LEVEL_BUTTON);
    frames(10);
    EXPECT_TRUE(map->buttonTable.at(8000002)->isEnabled());
    EXPECT_TRUE(map->buttonTable.at(8000002)->hasGold);

    // Disposed by hand so that its animations are returned before the second reading.
    map->dispose();
    const auto after = norva::PoolManager::get().contextStats("cAniDriver");
    ASSERT_TRUE(before && after);
    // Compares the growth of both counters since the first reading: as many animations returned as
    // taken. Totals would also contain what was used before this test.
    EXPECT_EQ(after->takes - before->takes, after->returns - before->returns)
        << "every map animation is back";
}

// A missing or malformed layout adds no chapter point (and nothing of it), each logged; the map
// stays as it was.
TEST_F(PreBattleWindows, AMissingOrMalformedMapLayoutAddsNoChapterPoints)
{
    gfInitLevelData();
    auto map = std::dynamic_pointer_cast<wWorldMap>(gMgrUI()->showMap(scene));
    ASSERT_TRUE(map);
    frames(2);
    // The map already holds its real points, so unchanged counts show that a bad layout neither
    // adds nor removes any.
    const auto points = map->buttonTable.size();
    const auto effects = map->effectTable.size();
    // Wraps a value as one layer of the layout, with the value as its object list.
    const auto layer = [](const Value& objects) { return Value(Table::record({{"objects", objects}})); };
    // The cases go from no layout at all to single bad points. In the last one the second layer
    // holds a point with a name and no place, one with a place and no name, and a plain text; the
    // third layer holds a point with x but no y.
    const struct {
        const char* what;
        // An absent value stands for a missing file, as distinct from a file that holds the wrong
        // type.
        std::optional<Value> layout;
        const char* logged;
    } cases[] = {
        {"no file", std::nullopt, "is missing or has no layers"},
        {"not a table", Value("world"), "is missing or has no layers"},
        {"layers not a list", Value(Table::record({{"layers", Value(5)}})), "is missing or has no layers"},
        {"one layer only", Value(Table::record({{"layers", Value(Table::list({layer(Value(Table::make()))}))}})),
         "has no chapter layer"},
        {"points without a place or an id",
         Value(Table::record(
             {{"layers",
               Value(Table::list(
                   {layer(Value(Table::make())),
                    layer(Value(Table::list({Value(Table::record({{"name", Value("8000001")}})),
                                             Value(Table::record({{"x", Value(10)}, {"y", Value(10)}})),
                                             Value("point")}))),
                    layer(Value(Table::list({Value(Table::record({{"x", Value(10)}}))})))}))}})),
         "without a chapter id or a place"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The log runs on from case to case and the first three share a text, so each case is
        // measured against its own starting count.
        const auto before = logLinesWith(c.logged).size();
        map->readLayout(c.layout);
        frames(1);
        // More than before, not exactly one more, since one layout can hold several bad points.
        EXPECT_GT(logLinesWith(c.logged).size(), before);
        EXPECT_EQ(map->buttonTable.size(), points);
        EXPECT_EQ(map->effectTable.size(), effects);
    }
    map->dispose();
}

// "updateTower" rebinds one card of the strip; one without a position and a hero, or past the
// strip's end, changes nothing (the first logged).
TEST_F(PreBattleWindows, UpdateTowerRebindsOneCardAndDropsWhatItCannotPlace)
{
    openReady(2);
    const auto datas = ready->listTower->getDatas();
    ASSERT_TRUE(datas);
    // Places in the list count from 1, so these are the two heroes.
    const Value first = datas->get(Value(1));
    const Value second = datas->get(Value(2));
    // If both were the same, the rebinding checked below could not be told from no change.
    ASSERT_NE(first, second);

    const auto before = logLinesWith("updateTower without a position").size();
    // A place given as text, then a place without a hero, then place 7 in a strip of six. The
    // first two are logged and the third is dropped silently, hence 2 more lines below.
    norva::MsgManager::get().postMsg(MSG_UPDATE_TOWER, Value("two"), first);
    norva::MsgManager::get().postMsg(MSG_UPDATE_TOWER, Value(2));
    norva::MsgManager::get().postMsg(MSG_UPDATE_TOWER, Value(7), first);
    frames(10); // the bus delivers every 0.1 s
    EXPECT_EQ(logLinesWith("updateTower without a position").size(), before + 2);
    EXPECT_EQ(ready->listTower->getDatas()->length(), 6u);
    // Place 2 was named in the second message, so it is the one a half-handled update would have
    // changed.
    EXPECT_EQ(ready->listTower->getDatas()->get(Value(2)), second);

    // Now both a valid place and a hero: this one must take effect.
    norva::MsgManager::get().postMsg(MSG_UPDATE_TOWER, Value(2), first);
    frames(10); // the bus delivers every 0.1 s
    EXPECT_EQ(ready->listTower->getDatas()->get(Value(2)), first);
    const auto hero = first.asObjectOf<TowerItem>();
    ASSERT_TRUE(hero);
    // Counts the cards that show this very object. Rebinding does not move the hero from its old
    // place, so it appears twice.
    int showing = 0;
    for (const auto& card : cards())
        showing += card->data == hero ? 1 : 0;
    EXPECT_EQ(showing, 2) << "the second card shows the hero it was given, beside the first";
}

// The hub's two windows on the window harness: the menu window (menu rows, placing and
// viewing, the drag and drop cases, seating from the formation record, the tutorial's commands,
// the two-tap skill purchase, the welfare mark) and the overlay (values, combination row, skill
// panel, first reward, the day's offer and the character info). Frames are kept as
// build/test-output/hub_*.png.

#include "games/globals/GameMessages.h"
#include "games/globals/GlobalVars.h"
#include "games/globals/UserData.h"
#include "games/globals/_GVar.h"
#include "games/manager/mgrTower.h"
#include "games/system/guide/GuideScriptData.h"
#include "games/system/guide/GuideScriptMachine.h"
#include "games/system/battle/TowerGroup.h"
#include "games/ui/component/cTowerBase.h"
#include "games/ui/window/wMainHud.h"
#include "games/ui/window/wMainMenu.h"
#include "norva/manager/PoolManager.h"
#include "games/ui/window/wSkill.h"
#include "norva/util/MsgManager.h"
#include "norva/gui/Panel.h"
#include "platform/Clock.h"
#include "platform/Input.h"
#include "support/FakeHost.h"
#include "support/UiHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

using namespace velkin;
using norva::Table;
using norva::Value;
using V = std::vector<Value>;

namespace {

// The search resumes one character after each hit, so overlapping matches count as well: "aa"
// occurs twice in "aaa".
std::size_t count(const std::string& text, const std::string& what)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// The first second of a day in UTC+8 (day number 20454), and its noon.
constexpr std::int64_t DAY_START = 20454LL * 86400 - 8 * 3600;
// Twelve hours from either midnight, so moving the clock by some minutes or seconds stays within
// day 20454.
constexpr std::int64_t NOON = DAY_START + 12 * 3600;

// Opens the hub's windows on a calendar clock the test controls. The helpers read the same seating
// from several sides (bases, formation record, hero indexes), so a test can check that they agree
// after each step.
class HubWindows : public testing_support::UiHarness {
protected:
    void SetUp() override
    {
        testing_support::UiHarness::SetUp();
        // The lambda reads the field at each call, so a test moves the time by assigning to now.
        plat::setCalendarClock([this] { return now; });
        // The first hub's tutorial would place heroes of its own.
        do_not_show_guide_ = true;
    }
    void TearDown() override
    {
        // The clock's lambda holds a pointer to this fixture and has to be taken out before the
        // fixture goes.
        plat::setCalendarClock(nullptr);
        testing_support::UiHarness::TearDown();
    }

    // Heroes of towers 1, 2, 3 ... (groups of the same numbers), indexes h1, h2 ...
    void giveRoster(int count)
    {
        // The numbers follow i: hero 2 gets DBId 1021001 and Index "h2". They have no experience
        // and no skills.
        auto records = Table::make();
        for (int i = 1; i <= count; ++i)
            records->push(Value(Table::record({{"DBId", Value(1000000 + i * 10000 + 1001)},
                                               {"Exp", Value(0)},
                                               {"Index", Value("h" + std::to_string(i))},
                                               {"CreateTime", Value(0)},
                                               {"Skills", Value(Table::make())}})));
        gMgrTower()->receiveTowers(Value(records));
    }
    TowerItemPtr hero(int i) const
    {
        // Gives null for a hero that is not in the roster.
        auto ref = gMgrTower()->getTowerByIndex("h" + std::to_string(i));
        return ref ? ref->entry : nullptr;
    }
    std::shared_ptr<wMainMenu> openMenu()
    {
        // The cast gives null when the window did not open or is of another class, which is why
        // callers assert the result. The two frames let the window settle before it is inspected.
        auto w = std::dynamic_pointer_cast<wMainMenu>(open(wMainMenuArgs{}));
        frames(2);
        return w;
    }
    std::shared_ptr<wMainHud> openHud()
    {
        auto w = std::dynamic_pointer_cast<wMainHud>(open(wMainHudArgs{}));
        frames(2);
        return w;
    }
    // The formation record as "base=index" texts, by base number.
    std::vector<std::string> formationText() const
    {
        // The record's keys may be numbers or texts, so they are turned into numbers first and
        // sorted as such; sorting as text would put "10" before "9".
        std::vector<std::pair<int, std::string>> entries;
        gfGetDataBattleTower()->forEach([&](const Value& k, const Value& v) {
            entries.emplace_back(static_cast<int>(componentNumber(k)), v.asString());
        });
        std::sort(entries.begin(), entries.end());
        std::vector<std::string> out;
        for (const auto& [k, v] : entries)
            out.push_back(std::to_string(k) + "=" + v);
        return out;
    }
    // A text key has to start with a number, as std::stod throws otherwise.
    static double componentNumber(const Value& v) { return v.isNumber() ? v.asNumber() : std::stod(v.asString()); }
    std::vector<std::string> seated(const wMainMenu& w) const
    {
        // One entry for each base in the order of towerBase, with "-" for an empty one. With the
        // usual six bases, position 0 is base 1.
        std::vector<std::string> out;
        for (const auto& b : w.towerBase)
            out.push_back(b.hero ? b.hero->Index : "-");
        return out;
    }
    int busCount(const char* id) const
    {
        int n = 0;
        for (const auto& p : busPosts())
            n += p.msgId == id;
        return n;
    }
    // Searches from the newest post backwards. An empty result means either that the message was
    // not posted or that it was posted without arguments.
    std::vector<Value> lastArgs(const char* id) const
    {
        for (auto it = busPosts().rbegin(); it != busPosts().rend(); ++it)
            if (it->msgId == id)
                return it->args;
        return {};
    }
    // Hands a roster hero to the hub as the roster's card drag does, then moves and lifts the
    // same pointer.
    void cardDrag(wMainMenu& w, const TowerItemPtr& h, std::pair<double, double> to)
    {
        // Calls the window's handlers directly, without pointer input. The hub has to be placing
        // (showTower set); otherwise nothing is picked up and the two calls after it have no
        // effect.
        w.onCreateTower(V{Value(h), Value(to.first), Value(400)});
        w.onDrag(to.first, to.second);
        w.onRelease(to.first, to.second);
    }

    // A point of the seated figure on the base (its own hit test), searched above the base's
    // anchor; nothing when the base shows no figure.
    static std::optional<std::pair<double, double>> figurePoint(const wMainMenu::Base& base)
    {
        // An empty base has either no widget of this type or a widget without a player; both end
        // here.
        const auto widget = std::dynamic_pointer_cast<cTowerBase>(base.widget);
        if (!widget || !widget->player)
            return std::nullopt;
        // Scans upwards from 21 below the anchor in steps of 2, and in each row from the centre
        // outwards to 40 on both sides. The first hit is therefore low on the figure and close to
        // its middle.
        for (double dy = 0; dy <= 120; dy += 2)
            for (double dx = 0; dx <= 40; dx += 2)
                for (double sx : {1.0, -1.0})
                    if (widget->player->hitTestWorld(base.x + sx * dx, base.y + 21 - dy))
                        return std::make_pair(base.x + sx * dx, base.y + 21 - dy);
        return std::nullopt;
    }
    // Figures out of their pool (taken and not given back); a figure given back keeps its
    // player with it in the pool.
    static long long figuresOut()
    {
        // The number of takes minus returns, or -1 if the pool has no figures of this kind yet.
        // Tests compare two readings and not the number itself.
        const auto s = norva::PoolManager::get().contextStats("cAniDriver");
        return s ? s->takes - s->returns : -1;
    }

    // Read by the calendar clock set in SetUp(), in seconds.
    std::int64_t now = NOON;
};

} // namespace

TEST_F(HubWindows, TheMenuRowsStandAtTheirCentresClearOfTheOverlay)
{
    auto menu = openMenu();
    auto hud = openHud();
    ASSERT_TRUE(menu && hud);
    ASSERT_EQ(menu->mainMenuButtons.size(), 9u);
    const norva::TablePtr rows = gfGetMainMenu().asTable();
    // The overlay's fixed areas. A menu button that overlapped one of them would be hidden or lose
    // its taps.
    const wMainHud::Rect covered[] = {wMainHud::topBarRect(), wMainHud::columnRect(), wMainHud::skillPanelRect()};
    for (const auto& [key, button] : menu->mainMenuButtons) {
        const auto [x, y] = button->getPos();
        const double w = button->getStoredWidth(), h = button->getStoredHeight();
        EXPECT_GE(x, 0) << key;
        EXPECT_LE(x + w, VIEW_W) << key;
        EXPECT_LE(y + h, VIEW_H) << key;
        // Two rectangles overlap when their spans cross on both axes. The comparisons are strict,
        // so a button may touch an area's edge.
        for (const auto& r : covered)
            EXPECT_FALSE(x < r.x + r.w && r.x < x + w && y < r.y + r.h && r.y < y + h)
                << key << " lies under the overlay's rectangle at " << r.x << "," << r.y;
    }
    rows->forEach([&](const Value&, const Value& row) {
        const auto r = row.asTable();
        // The table gives a button's centre and getPos() its top left corner: a 90 × 90 button
        // centred on (300, 300) stands at (255, 255). A row without its button makes at() throw
        // and fails the test.
        const auto& b = menu->mainMenuButtons.at(r->string("msgName"));
        EXPECT_EQ(b->getPos().first + b->getStoredWidth() / 2, r->table("pos")->at(1).asNumber());
        EXPECT_EQ(b->getPos().second + b->getStoredHeight() / 2, r->table("pos")->at(2).asNumber());
    });
    EXPECT_EQ(menu->towerBase.size(), 6u);
    capture("hub_new_player.png");
    // The hub's ground, not the title's band.
    const auto ground = pixel(480, 480);
    EXPECT_GT(ground.g, ground.r);
    EXPECT_GT(ground.g, ground.b);
}

TEST_F(HubWindows, MenuButtonsOpenTheirWindowsOnlyWhileIdleAndVelkinStartsViewing)
{
    auto menu = openMenu();
    ASSERT_TRUE(menu);
    // Each window opened from the menu covers the hub; it is closed before the next tap.
    const auto closeLast = [] {
        // The newest window is last in the list. An empty list, or a last window that is no View,
        // leaves nothing to close.
        auto windows = gMgrUI()->openWindows();
        if (auto view = windows.empty() ? nullptr : std::dynamic_pointer_cast<norva::View>(windows.back()))
            view->dispose();
    };
    tapCentre(*menu->mainMenuButtons.at("upgrade"));
    frames(2);
    EXPECT_NE(windowTrees().find("\"wUpgradeTowerNew\""), std::string::npos) << windowTrees();
    closeLast();
    frames(2);
    tapCentre(*menu->mainMenuButtons.at("skill"));
    frames(2);
    EXPECT_NE(windowTrees().find("\"wSkill\""), std::string::npos) << "the skill window without an item id";
    closeLast();
    frames(2);

    // Cleared before the tap, so that the arguments read below belong to a post this tap caused.
    clearPosts();
    tapCentre(*menu->mainMenuButtons.at("velkin"));
    frames(10);
    EXPECT_TRUE(menu->showTower);
    // With noTap set the hub is viewing: showTower is on as in placing, but a tap on the ground
    // does not end it.
    EXPECT_TRUE(menu->noTap);
    EXPECT_NE(windowTrees().find("\"wTowerNew\""), std::string::npos);
    EXPECT_EQ(lastArgs(MSG_SET_VISIBLE_SKILL_PANEL), std::vector<Value>{Value(false)});

    tapCentre(*menu->mainMenuButtons.at("mail"));
    frames(2);
    EXPECT_EQ(windowTrees().find("\"wMail\""), std::string::npos) << "menu buttons wait for the idle state";
    // A tap on the ground never closes the roster opened from the menu.
    tap(480, 200);
    frames(10);
    EXPECT_EQ(busCount(MSG_CLOSE_READY), 0);

    // The handler runs inside sendMsg(), so both flags are down without a frame in between. The
    // skill panel's message is looked for after some frames.
    norva::MsgManager::get().sendMsg(MSG_BATTLE_READY_CLOSE);
    EXPECT_FALSE(menu->showTower);
    EXPECT_FALSE(menu->noTap);
    frames(10);
    EXPECT_EQ(lastArgs(MSG_SET_VISIBLE_SKILL_PANEL), std::vector<Value>{Value(true)});
    // The roster's cards give their figures back before the next test's pool.
    closeLast();
    frames(2);
}

TEST_F(HubWindows, TheTapLineEndsPlacingAboveItAndNotBelow)
{
    auto menu = openMenu();
    ASSERT_TRUE(menu);
    // y grows downwards, so a smaller y is higher up: 509 is the first row that ends placing,
    // while the line itself at 510 does not.
    for (const auto& [y, closes] : std::vector<std::pair<double, bool>>{{511, false}, {510, false}, {509, true}}) {
        // The state is set again for each row, because a closing tap leaves showTower off.
        menu->showTower = true;
        menu->noTap = false;
        clearPosts();
        menu->onTap(120, y);
        frames(10);
        EXPECT_EQ(busCount(MSG_CLOSE_READY), closes ? 1 : 0) << y;
        EXPECT_EQ(busCount(MSG_BATTLE_READY_CLOSE), closes ? 1 : 0) << y;
        if (closes) {
            const auto ids = busIds();
            // The roster is told to close before the hub's own state ends, and the posts have to
            // keep that order.
            EXPECT_LT(std::find(ids.begin(), ids.end(), MSG_CLOSE_READY),
                      std::find(ids.begin(), ids.end(), MSG_BATTLE_READY_CLOSE));
            EXPECT_FALSE(menu->showTower);
        }
    }
    // Through the window's own recogniser: a tap on the ground while placing.
    menu->showTower = true;
    clearPosts();
    // A real press and release this time, at y = 420 and so above the line, to prove that the
    // recogniser reaches the same handler.
    tap(120, 420);
    frames(10);
    EXPECT_EQ(busCount(MSG_CLOSE_READY), 1);
    EXPECT_FALSE(menu->showTower);
}

TEST_F(HubWindows, ATouchOnASeatedFigureLiftsItsHeroWhileATouchBesideItLiftsNothing)
{
    giveRoster(3);
    // The record is filled before the menu opens, since the window seats its heroes from it while
    // it is built.
    gfGetDataBattleTower()->set(Value(2), Value("h1"));
    gfGetDataBattleTower()->set(Value(5), Value("h2"));
    auto menu = openMenu();
    ASSERT_TRUE(menu);
    auto& bases = menu->towerBase;
    // towerBase counts from 0, so base 2 is at position 1. The point is kept and used again for
    // the lift further down.
    const auto on2 = figurePoint(bases[1]);
    ASSERT_TRUE(on2) << "base 2 shows its hero's figure";
    EXPECT_FALSE(figurePoint(bases[0])) << "an empty base shows none";

    // While idle a touch on the figure lifts nothing (it is the base's click: placing starts).
    tap(on2->first, on2->second);
    frames(2);
    EXPECT_FALSE(menu->isCarrying());
    ASSERT_TRUE(menu->showTower) << "the base's click started placing";
    // Taken once placing has begun and the roster has its figures out, so that the last check can
    // compare like with like.
    const long long held = figuresOut();

    // The base's name plate is the base's area but not the figure: nothing is lifted.
    const double plateY = bases[1].y + cTowerBase::H / 2 - 4;
    ASSERT_FALSE(std::dynamic_pointer_cast<cTowerBase>(bases[1].widget)->player->hitTestWorld(bases[1].x, plateY));
    tap(bases[1].x, plateY);
    frames(2);
    EXPECT_FALSE(menu->isCarrying());
    EXPECT_EQ(seated(*menu)[1], "h1");
    EXPECT_TRUE(menu->showTower) << "a tap on a base never ends placing";

    // A touch on the figure lifts the hero: its base, record entry, baseLoc and membership go.
    plat::Input& in = plat::Input::get();
    // The pointer is moved first so that the press lands on the figure. The button stays down
    // across the frames that follow, until the drop on base 5.
    in.injectPointerMove(on2->first, on2->second);
    in.injectPointerButton(true);
    frames(1);
    ASSERT_TRUE(menu->isCarrying());
    EXPECT_EQ(menu->selectHero, hero(1));
    // The base a hero came from is remembered, so that a drop can swap with an occupant or put the
    // hero back.
    EXPECT_EQ(menu->fromLoc, std::optional<int>(2));
    EXPECT_EQ(seated(*menu)[1], "-");
    EXPECT_EQ(formationText(), (std::vector<std::string>{"5=h2"}));
    EXPECT_TRUE(hero(1)->baseLoc.isNil());
    // The lifted hero leaves the group at once and not at the drop, so h2 is the one member left.
    EXPECT_EQ(gTowerGroup()->addOrderList(), std::vector<Value>{Value(hero(2))});
    EXPECT_FALSE(figurePoint(bases[1])) << "the base gave its figure back";
    // A second touch while one hero is carried lifts nothing more.
    menu->onTouch(bases[4].x, bases[4].y);
    EXPECT_EQ(menu->selectHero, hero(1));

    // Carried onto base 5, which holds h2: the two swap.
    const auto& target = bases[4];
    // Ten small moves with a frame after each, so that the hub sees a drag and not a jump. At i =
    // 10 the pointer is exactly on the target's anchor.
    for (int i = 1; i <= 10; ++i) {
        in.injectPointerMove(on2->first + (target.x - on2->first) * i / 10,
                             on2->second + (target.y - on2->second) * i / 10);
        frames(1);
    }
    capture("hub_lifted_hero.png");
    in.injectPointerButton(false);
    frames(2);
    EXPECT_FALSE(menu->isCarrying());
    // h1 came from base 2, so the occupant of base 5 moves there and does not go back to the
    // roster.
    EXPECT_EQ(seated(*menu), (std::vector<std::string>{"-", "h2", "-", "-", "h1", "-"}));
    EXPECT_EQ(formationText(), (std::vector<std::string>{"2=h2", "5=h1"}));
    EXPECT_EQ(hero(1)->baseLoc, Value(5));
    EXPECT_EQ(hero(2)->baseLoc, Value(2));
    EXPECT_TRUE(menu->showTower);
    EXPECT_TRUE(figurePoint(bases[4])) << "base 5 shows the lifted hero";

    // A short tap on a figure lifts and seats it again on its own base.
    const auto on5 = figurePoint(bases[4]);
    ASSERT_TRUE(on5);
    tap(on5->first, on5->second);
    frames(2);
    EXPECT_FALSE(menu->isCarrying());
    // The lift removed the entry and the drop on the same base wrote it back, so the record ends
    // as it was.
    EXPECT_EQ(formationText(), (std::vector<std::string>{"2=h2", "5=h1"}));

    // Lifted and dropped below the drop line: back to the roster.
    stroke({{on5->first, on5->second}, {on5->first, on5->second + 40}, {480, 560}, {480, 600}});
    frames(2);
    EXPECT_EQ(formationText(), (std::vector<std::string>{"2=h2"}));
    // No base and no record entry are left for h1, which makes it a roster hero again.
    EXPECT_TRUE(hero(1)->baseLoc.isNil());
    // Base 5 gave its figure back and the roster's new card for h1 took one.
    EXPECT_EQ(figuresOut(), held) << "every lift and drop gave its figures back";
}

TEST_F(HubWindows, TheCarriedHeroSnapsToTheFirstDropPointInReach)
{
    giveRoster(2);
    auto menu = openMenu();
    ASSERT_TRUE(menu);
    // A card is accepted while the hub is placing, so the flag is set before onCreateTower().
    menu->showTower = true;
    const auto& b1 = menu->towerBase[0];
    menu->onCreateTower(V{Value(hero(1)), Value(100), Value(400)});
    ASSERT_TRUE(menu->isCarrying());
    struct Case {
        double x, y;
        int snapped; // base number, 0 for none
    };
    // The reach is a circle of radius 50 with its edge included. An offset of (30, 40) is exactly
    // 50 away and snaps; (30.5, 40.5) is about 50.7 away and does not, although a square of that
    // size would contain it.
    const Case cases[] = {{b1.x + 50, b1.y, 1},      {b1.x + 50.5, b1.y, 0}, {b1.x + 30, b1.y + 40, 1},
                          {b1.x + 30.5, b1.y + 40.5, 0}};
    for (const Case& c : cases) {
        menu->onDrag(c.x, c.y);
        const auto loc = menu->selectTower->getRealPlayer()->getLoc();
        if (c.snapped) {
            // Base numbers start at 1 and positions in towerBase at 0.
            const auto& b = menu->towerBase[static_cast<std::size_t>(c.snapped - 1)];
            EXPECT_EQ(loc[0], b.x) << c.x << "," << c.y;
            EXPECT_EQ(loc[1], b.y) << c.x << "," << c.y;
        } else {
            // Out of reach, the figure follows the pointer itself, even right after it stood on a
            // base.
            EXPECT_EQ(loc[0], c.x);
            EXPECT_EQ(loc[1], c.y);
        }
    }
    // Two drop points in reach: the lower base number takes it.
    menu->towerBase[1].x = b1.x + 40;
    menu->towerBase[1].y = b1.y;
    // Base 2 was moved to 40 right of base 1, so this point is 20 from both and distance alone
    // cannot decide.
    EXPECT_EQ(menu->baseInReach(b1.x + 20, b1.y)->number, 1);
    menu->onRelease(b1.x + 20, b1.y);
    EXPECT_EQ(seated(*menu)[0], "h1");
    EXPECT_FALSE(menu->isCarrying());
}

TEST_F(HubWindows, EveryReleaseCaseKeepsRecordBasesCardsAndRegistryInStep)
{
    giveRoster(4);
    gfGetDataBattleTower()->set(Value(2), Value("h1"));
    gfGetDataBattleTower()->set(Value("5"), Value("h2")); // read back as a text
    auto menu = openMenu();
    ASSERT_TRUE(menu);
    EXPECT_EQ(seated(*menu), (std::vector<std::string>{"-", "h1", "-", "-", "h2", "-"}));
    // The key was the text "5", yet the hero's baseLoc is the number 5, so later comparisons need
    // not handle both kinds.
    EXPECT_EQ(hero(2)->baseLoc, Value(5));
    EXPECT_FALSE(wMainMenu::firstBuild());
    menu->showTower = true;
    auto& bases = menu->towerBase;

    // A lift from base 2 (as the lift does it), dropped on base 5's occupant: the two swap.
    auto lift = [&](int number) {
        auto& b = bases[static_cast<std::size_t>(number - 1)];
        // The hero and its position are read from the base here, so this has to come before the
        // base is emptied.
        menu->onCreateTower(V{Value(b.hero), Value(b.x), Value(b.y)});
        gTowerGroup()->removeTower(Value(b.hero));
        gfGetDataBattleTower()->set(Value(number), Value());
        // The entry may be stored under the number or under its text, as the set-up above does
        // with 5, so both keys are set to nil.
        gfGetDataBattleTower()->set(Value(std::to_string(number)), Value());
        b.hero->baseLoc = Value();
        b.hero.reset();
        // Marks the hero as lifted from a base. A card from the roster has no such number, and a
        // release treats the two differently.
        menu->fromLoc = number;
    };
    lift(2);
    menu->onRelease(bases[4].x, bases[4].y);
    // With fromLoc at 2 the drop on the occupied base 5 is a swap: h2 takes over the base h1 left.
    EXPECT_EQ(seated(*menu), (std::vector<std::string>{"-", "h2", "-", "-", "h1", "-"}));
    EXPECT_EQ(formationText(), (std::vector<std::string>{"2=h2", "5=h1"}));
    EXPECT_EQ(hero(1)->baseLoc, Value(5));
    EXPECT_EQ(hero(2)->baseLoc, Value(2));
    // The lift took h1 out of the group; the drop has to add it again without listing h2 twice.
    EXPECT_EQ(gTowerGroup()->addOrderList().size(), 2u);

    // Back to its base above the drop line; to the roster on it.
    lift(2);
    menu->onRelease(480, VIEW_H - 126);
    EXPECT_EQ(formationText(), (std::vector<std::string>{"2=h2", "5=h1"}));
    lift(2);
    // One pixel lower than the release before, and the result changes: from VIEW_H - 125 downwards
    // the hero goes back to the roster.
    menu->onRelease(480, VIEW_H - 125);
    EXPECT_EQ(formationText(), (std::vector<std::string>{"5=h1"}));
    EXPECT_TRUE(hero(2)->baseLoc.isNil());
    EXPECT_EQ(gTowerGroup()->addOrderList().size(), 1u);

    // A card on an occupied base: the occupant goes back to the roster.
    cardDrag(*menu, hero(3), {bases[4].x, bases[4].y});
    EXPECT_EQ(formationText(), (std::vector<std::string>{"5=h3"}));
    EXPECT_TRUE(hero(1)->baseLoc.isNil());
    EXPECT_EQ(gTowerGroup()->addOrderList(), std::vector<Value>{Value(hero(3))});
    // A card on no base stays in the roster.
    cardDrag(*menu, hero(4), {480, 200});
    // Point (480, 200) is above the drop line, but a card has no base to return to, so the record
    // stays as it was.
    EXPECT_EQ(formationText(), (std::vector<std::string>{"5=h3"}));
    EXPECT_TRUE(hero(4)->baseLoc.isNil());

    // A release with nothing carried, a createTower while idle or without a hero: nothing.
    menu->onRelease(bases[0].x, bases[0].y);
    menu->showTower = false;
    // The hub is idle here, so a valid hero is refused; the second call is placing but has no
    // hero.
    menu->onCreateTower(V{Value(hero(4)), Value(1), Value(1)});
    EXPECT_FALSE(menu->isCarrying());
    menu->showTower = true;
    menu->onCreateTower(V{Value(), Value(1), Value(1)});
    EXPECT_FALSE(menu->isCarrying());
    EXPECT_EQ(formationText(), (std::vector<std::string>{"5=h3"}));
}

TEST_F(HubWindows, SeatingWaitsForTheFirstRosterAndLaterRefreshesOnlyReseat)
{
    gfGetDataBattleTower()->set(Value(1), Value("h1"));
    gfGetDataBattleTower()->set(Value(2), Value("h2"));
    gfGetDataBattleTower()->set(Value(9), Value("h3")); // no such base
    auto menu = openMenu();
    ASSERT_TRUE(menu);
    EXPECT_EQ(seated(*menu), (std::vector<std::string>(6, "-"))) << "the roster has not arrived";
    // The first seating has not happened yet, so the flag has to stay up: otherwise the roster,
    // once it came, would count as a refresh and not seat the record's heroes.
    EXPECT_TRUE(wMainMenu::firstBuild());

    giveRoster(3);
    // Drops the posts of the opening, so that the combinations read below come from the seating.
    clearPosts();
    // Stands in for the message that a roster has arrived; the handler needs no arguments.
    menu->onUpdateList(V{});
    EXPECT_EQ(seated(*menu), (std::vector<std::string>{"h1", "h2", "-", "-", "-", "-"}));
    EXPECT_FALSE(wMainMenu::firstBuild());
    EXPECT_EQ(gTowerGroup()->addOrderList().size(), 2u);
    frames(10);
    const auto combined = lastArgs(MSG_SET_COMBINED_SKILL);
    ASSERT_EQ(combined.size(), 2u);
    // The first argument lists the group's current skills, so its length has to match what the
    // group itself reports.
    EXPECT_EQ(combined[0].asTable()->length(), gTowerGroup()->getCurSkills().size());
    EXPECT_EQ(gTowerGroup()->getCurSkills().count(3600001), 1u) << "towers 1 and 2 make the first combination";

    // A later refresh after hero 2 was sold: its entry goes, nothing is added twice.
    auto records = Table::make();
    for (int i : {1, 3})
        records->push(Value(Table::record({{"DBId", Value(1000000 + i * 10000 + 1001)}, {"Exp", Value(0)},
                                           {"Index", Value("h" + std::to_string(i))}, {"CreateTime", Value(0)},
                                           {"Skills", Value(Table::make())}})));
    // A new list replaces the roster, and h2 is missing from this one.
    gMgrTower()->receiveTowers(Value(records));
    menu->onUpdateList(V{});
    EXPECT_EQ(seated(*menu), (std::vector<std::string>{"h1", "-", "-", "-", "-", "-"}));
    // h2's entry goes because the hero is no longer owned. h3 is owned, so its entry for base 9
    // stays although no such base can show it.
    EXPECT_EQ(formationText(), (std::vector<std::string>{"1=h1", "9=h3"})) << "a base this hub lacks is left alone";
    // h1 was a member before this refresh and must not be entered a second time.
    EXPECT_EQ(gTowerGroup()->addOrderList().size(), 1u);
}

TEST_F(HubWindows, TheTutorialPlacesOnAnEmptyBaseAndSwapsTwoSeatedHeroes)
{
    giveRoster(3);
    auto menu = openMenu();
    ASSERT_TRUE(menu);
    clearPosts();
    // The arguments are the hero's DBId and the number of the base. The seats are checked without
    // a frame in between, as the handler runs inside the call.
    norva::MsgManager::get().sendMsg(MSG_AUTO_BUILD_TOWER, hero(1)->DBId, Value(3));
    norva::MsgManager::get().sendMsg(MSG_AUTO_BUILD_TOWER, hero(2)->DBId, Value(4));
    EXPECT_EQ(seated(*menu), (std::vector<std::string>{"-", "-", "h1", "h2", "-", "-"}));
    EXPECT_EQ(formationText(), (std::vector<std::string>{"3=h1", "4=h2"}));
    // h1 sits on base 3; placing it on 5 as well would give one hero two record entries.
    norva::MsgManager::get().sendMsg(MSG_AUTO_BUILD_TOWER, hero(1)->DBId, Value(5));
    EXPECT_EQ(seated(*menu)[4], "-") << "a hero already seated is not placed twice";
    frames(10);
    // Kept as the mark to compare with after the swap.
    const int combinedPosts = busCount(MSG_SET_COMBINED_SKILL);
    EXPECT_GE(combinedPosts, 2) << "each placement refreshes the combinations";

    norva::MsgManager::get().sendMsg(MSG_CHANGE_TOWER_BASE, Value(3), Value(4));
    EXPECT_EQ(seated(*menu), (std::vector<std::string>{"-", "-", "h2", "h1", "-", "-"}));
    EXPECT_EQ(formationText(), (std::vector<std::string>{"3=h2", "4=h1"}));
    EXPECT_EQ(hero(1)->baseLoc, Value(4));
    // Base 6 is empty and base 60 does not exist. A swap needs a hero on both sides, so neither
    // message moves anyone.
    norva::MsgManager::get().sendMsg(MSG_CHANGE_TOWER_BASE, Value(3), Value(6));
    norva::MsgManager::get().sendMsg(MSG_CHANGE_TOWER_BASE, Value(3), Value(60));
    EXPECT_EQ(seated(*menu), (std::vector<std::string>{"-", "-", "h2", "h1", "-", "-"}));
    frames(10);
    EXPECT_EQ(busCount(MSG_SET_COMBINED_SKILL), combinedPosts) << "a swap does not refresh the combinations";
}

TEST_F(HubWindows, TwoTapsOnEmptySkillButtonsBuyTheSecondButtonsRowAndTheToastWaitsForTheAnswer)
{
    // Row 7 (skill1) sold for gold, the others for diamonds as the data set has them.
    auto store = gfGetStore().asTable()->deepCopy();
    // The change is made on a deep copy, and the table in use sees it once the copy is installed
    // on the next line.
    store->get(Value(7)).asTable()->set("PriceType", Value(1));
    ASSERT_TRUE(gfInitOneDataTable(Value(DATA_KEY_STORE), Value(store)));
    // The server's new player holds 50 diamonds and 2000 gold, whatever the client believes.
    auto menu = openMenu();
    auto hud = openHud();
    ASSERT_TRUE(menu && hud);
    // The record carries no count, which is what an empty skill button sends.
    auto click = [](const char* name) {
        norva::MsgManager::get().sendMsg(MSG_SKILL_CLICK, Value(Table::record({{"name", Value(name)}, {"id", Value(1)}})));
    };
    struct Case {
        const char* what;
        // The balances the client believes it has. They decide whether a request is sent, while
        // the server decides whether it succeeds.
        double gold, diamond;
        const char* first;
        const char* second;
        bool sent;
        const char* toast; // after the answer, or nullptr
        const char* shown; // in the log or the open windows (the conversion offer, the server's refusal), or nullptr
    };
    // The order matters because the server's balance carries over: 20 and 30 diamonds use up its
    // 50, so the purchase after them is refused although the client still shows a million.
    const Case cases[] = {
        {"enough diamonds", 0, 1e6, "skill2", "skill2", true, "成功购买3个，花费20钻石", nullptr},
        {"enough gold", 1e6, 0, "skill1", "skill1", true, "成功购买3个，花费20金币", nullptr},
        {"another button's row", 0, 1e6, "skill1", "skill4", true, "成功购买3个，花费30钻石", nullptr},
        {"refused by the server", 0, 1e6, "skill3", "skill3", true, nullptr, "text 166"},
        {"short of diamonds", 1e6, 0, "skill2", "skill2", false, nullptr, R"("class": "wMsgBoxConvert")"},
        {"short of gold", 0, 1e6, "skill1", "skill1", false, nullptr, R"("class": "wMsgBoxConvert")"},
        {"an unknown name", 1e6, 1e6, "skill1", "skill9", false, nullptr, nullptr},
    };
    // The day's offer window opens over a new player's hub and asks for the day's offers first.
    frames(40);
    // Taken after the frames above, so the request of the offer window is not counted as a
    // purchase.
    std::size_t sentBefore = requests().size();
    for (const Case& c : cases) {
        // Two hundred frames at sixty a second are about 3.3 seconds.
        frames(200); // the toasts of the case before are gone (three seconds)
        // Written anew for each case, since a successful purchase brings the server's own numbers
        // back.
        gfGetBaseInfo()->set("gold", Value(c.gold));
        gfGetBaseInfo()->set("diamond", Value(c.diamond));
        log.clear();
        click(c.first);
        // The first tap just arms the purchase and shows the prompt to tap again.
        EXPECT_EQ(menu->selectCount, 1) << c.what;
        EXPECT_NE(windowTrees().find("再次点击购买"), std::string::npos) << c.what;
        // The second tap decides what is bought. With skill1 and then skill4 the toast names 30
        // diamonds, the price of skill4, and no gold.
        click(c.second);
        EXPECT_EQ(menu->selectCount, 0) << c.what;
        // Read before a frame has run, so a toast here would be one shown without waiting for the
        // server.
        EXPECT_EQ(windowTrees().find("成功购买"), std::string::npos) << c.what << ": no success before the answer";
        frames(30);
        EXPECT_EQ(requests().size() - sentBefore, c.sent ? 1u : 0u) << c.what;
        // Moves the mark on, so the next case counts its own requests.
        sentBefore = requests().size();
        if (c.toast) {
            EXPECT_NE(windowTrees().find(c.toast), std::string::npos) << c.what;
        } else {
            EXPECT_EQ(windowTrees().find("成功购买"), std::string::npos) << c.what;
        }
        if (c.shown) {
            EXPECT_TRUE(!logLinesWith(c.shown).empty() || windowTrees().find(c.shown) != std::string::npos)
                << c.what << ": " << windowTrees();
        }
    }
    // A purchase is listed when it is sent and taken off by its success. Short balances and the
    // unknown name sent nothing and so left no entry.
    EXPECT_EQ(menu->pendingBuys, std::vector<long long>{6}) << "only the refused purchase waits";
    EXPECT_EQ(hud->stateDiamond->lblContent->getText(), "0") << "50 - 20 - 30, from the server's base info";
    // One purchase for 20 gold out of the server's 2000; the client's million is gone.
    EXPECT_EQ(hud->stateGold->lblContent->getText(), "1980");
    // Comes from the last case: the log is cleared at the start of each one, and skill9 has no
    // row.
    EXPECT_FALSE(logLinesWith("name is nothing").empty());
    log.clear();
}

TEST_F(HubWindows, ASkillButtonWithACountOpensTheSkillWindowForItsItem)
{
    auto menu = openMenu();
    ASSERT_TRUE(menu);
    norva::MsgManager::get().sendMsg(
        MSG_SKILL_CLICK, Value(Table::record({{"name", Value("skill3")}, {"count", Value(2)}, {"id", Value(10023)}})));
    // Counts by class, so other windows open over the hub do not disturb the result.
    const auto skillWindows = [] {
        std::size_t n = 0;
        for (const auto& w : gMgrUI()->openWindows())
            n += std::dynamic_pointer_cast<wSkill>(w) ? 1 : 0;
        return n;
    };
    EXPECT_EQ(skillWindows(), 1u);
    // The count in the record leads to the skill window, so no purchase has been armed.
    EXPECT_EQ(menu->selectCount, 0);
    menu->showTower = true;
    norva::MsgManager::get().sendMsg(
        MSG_SKILL_CLICK, Value(Table::record({{"name", Value("skill3")}, {"count", Value(2)}, {"id", Value(10023)}})));
    // The window from the first message is still open, so one means that the second message opened
    // none.
    EXPECT_EQ(skillWindows(), 1u) << "ignored while placing";
}

TEST_F(HubWindows, TheWelfareMarkShowsUntilTodaysSignInInUtcPlusEight)
{
    struct Case {
        std::int64_t now, lastSign;
        bool marked;
    };
    // The first two cases sit on both sides of midnight in UTC+8, which is 16:00 in UTC: reckoned
    // in UTC, both signs would fall on the same day. The third has the first and the last second
    // of one day, the fourth a player who has not signed in.
    const Case cases[] = {{DAY_START, DAY_START - 1, true}, {DAY_START, DAY_START, false},
                          {DAY_START - 1, DAY_START - 86400, false}, {NOON, 0, true}};
    for (const Case& c : cases) {
        now = c.now;
        gfGetBaseInfo()->set("lastSignTime", Value(static_cast<double>(c.lastSign)));
        auto menu = openMenu();
        ASSERT_TRUE(menu);
        auto welfare = menu->mainMenuButtons.at("welfare");
        EXPECT_FALSE(welfare->isTipBouncing()) << "the mark waits a second";
        // Slightly more than sixty frames, to get past the one-second wait.
        frames(62);
        EXPECT_EQ(welfare->isTipBouncing(), c.marked) << c.now << " " << c.lastSign;
        // The sign-in's answer: signed today.
        gfGetBaseInfo()->set("lastSignTime", Value(static_cast<double>(c.now)));
        // The message makes the button look at the sign-in time again, and the mark goes without
        // waiting.
        norva::MsgManager::get().sendMsg(MSG_SET_MAIN_MENU_TIP);
        EXPECT_FALSE(welfare->isTipBouncing());
        // One marked case is enough for the picture; the sign-in is reset first because the lines
        // above have just cleared the mark.
        if (c.marked && c.now == NOON) {
            gfGetBaseInfo()->set("lastSignTime", Value(0));
            norva::MsgManager::get().sendMsg(MSG_SET_MAIN_MENU_TIP);
            frames(20);
            capture("hub_welfare_mark.png");
            // The tip mark's yellow, somewhere on its bounce at the button's top right.
            bool yellow = false;
            // The mark moves, so a fixed pixel could miss it. The search covers the area of the
            // bounce and stops at the first match.
            for (int y = 70; y < 140 && !yellow; ++y)
                for (int x = 915; x < 948 && !yellow; ++x) {
                    const auto p = pixel(x, y);
                    yellow = p.r > 200 && p.g > 150 && p.b < 120;
                }
            EXPECT_TRUE(yellow);
        }
        // Closed so that the next case reads a new window built with its own clock and sign-in
        // time.
        menu->dispose();
    }
}

TEST_F(HubWindows, TheOverlayShowsTheBaseInfoAndFollowsTheHub)
{
    auto hud = openHud();
    ASSERT_TRUE(hud);
    gfGetBaseInfo()->set("gold", Value(1234));
    gfGetBaseInfo()->set("diamond", Value(56));
    // The values are in the base info before the message goes out, as the overlay reads them from
    // there.
    norva::MsgManager::get().sendMsg(MSG_UPDATE_BASE_INFO);
    EXPECT_EQ(hud->stateGold->lblContent->getText(), "1234");
    EXPECT_EQ(hud->stateDiamond->lblContent->getText(), "56");
    norva::MsgManager::get().sendMsg(MSG_SET_VISIBLE_SKILL_PANEL, false);
    EXPECT_FALSE(hud->skillPanel->getVisible());
    norva::MsgManager::get().sendMsg(MSG_SET_VISIBLE_SKILL_PANEL, true);
    EXPECT_TRUE(hud->skillPanel->getVisible());
    // Two parallel lists: the first holds the combination's id, the second the number that goes
    // with it.
    norva::MsgManager::get().sendMsg(MSG_SET_COMBINED_SKILL, Value(Table::list({Value(3600001)})),
                                     Value(Table::list({Value(3)})));
    ASSERT_EQ(hud->panelCombined->entries().size(), 1u);
    EXPECT_EQ(hud->panelCombined->entries()[0].id, Value(3600001));
    tapCentre(*hud->buttonSetting);
    frames(2);
    EXPECT_NE(windowTrees().find(R"("class": "wSetting")"), std::string::npos) << windowTrees();
}

TEST_F(HubWindows, TheFirstRewardButtonShowsUntilItIsClaimed)
{
    for (double state : {0.0, 1.0, 2.0}) {
        gfGetDataCustom()->set("firstRewardState", Value(state));
        auto hud = openHud();
        ASSERT_TRUE(hud);
        // States 0 and 1 still offer the reward and show the button; 2 means claimed.
        EXPECT_EQ(hud->firstRewarBtn != nullptr, state < 2) << state;
        if (hud->firstRewarBtn) {
            // The reward button takes the top of the column, so the time reward stands one button
            // and one gap lower.
            EXPECT_EQ(hud->buttonTimeReward->getPos().second, wMainHud::COLUMN_BUTTON + wMainHud::COLUMN_GAP);
            tapCentre(*hud->firstRewarBtn);
            frames(2);
            EXPECT_NE(windowTrees().find(R"("class": "wFirstReward")"), std::string::npos) << windowTrees();
            // Its close button's message closes it (slid up in 0.5 s).
            norva::MsgManager::get().sendMsg(MSG_DISPOSE_BATTLE);
            // The slide takes about thirty frames; forty leave some room.
            frames(40);
            EXPECT_EQ(windowTrees().find(R"("class": "wFirstReward")"), std::string::npos) << windowTrees();
            // Claiming removes the button from the open overlay; it need not be opened again.
            norva::MsgManager::get().sendMsg(MSG_FIRST_REWARD_CONFIRM);
            EXPECT_FALSE(hud->firstRewarBtn);
        }
        // Holds for both ways here: the button was removed just now, or it was not built at all in
        // state 2.
        EXPECT_EQ(hud->buttonTimeReward->getPos().second, 0) << "the column laid out again";
        hud->dispose();
    }
}

TEST_F(HubWindows, TheDaysOfferCountsDownFromItsFirstHubAndOpensItsWindowOnce)
{
    // The first fields are what the saved data holds before the overlay opens, the last two what
    // the overlay should make of it.
    struct Case {
        const char* what;
        std::optional<double> date, start;
        bool refresh;
        bool script;
        const char* label; // nullptr: no offer button
        bool opens;
    };
    const double today = 20454;
    // The label is 600 seconds less the time since the start: 300 gone leaves 05:00, 10 gone
    // leaves 09:50 and 600 gone leaves no offer. A start in the future counts as a new one at
    // 10:00, not as 26:40 left.
    const Case cases[] = {
        {"a new day", today - 1, NOON - 86400.0, false, false, "10:00", true},
        {"a new player", std::nullopt, std::nullopt, false, false, "10:00", true},
        {"the same day, the window opened", today, NOON - 300.0, false, false, "05:00", false},
        {"the same day, not yet opened", today, NOON - 300.0, true, false, "05:00", true},
        {"a tutorial script runs", today, NOON - 10.0, true, true, "09:50", false},
        {"ended", today, NOON - 600.0, true, false, nullptr, false},
        {"the clock set back", today, NOON + 1000.0, false, false, "10:00", false},
    };
    for (const Case& c : cases) {
        auto custom = gfGetDataCustom();
        custom->set("timeRewardDate", c.date ? Value(*c.date) : Value());
        custom->set("timeRewardTime", c.start ? Value(*c.start) : Value());
        custom->set("timeRewardRefresh", Value(c.refresh));
        // A running script holds the window back even though the refresh flag asks for it; the
        // countdown goes on all the same.
        if (c.script)
            gCurGameData().curGuideScriptMachine =
                GuideScriptMachine::create(GuideScriptData::create(Value(1), Value(Table::make())), nullptr);
        log.clear();
        // Offer windows of earlier cases may still be open, so the check takes the difference.
        const std::size_t offersBefore = count(windowTrees(), R"("class": "wTimeReward")");
        auto hud = openHud();
        ASSERT_TRUE(hud) << c.what;
        EXPECT_EQ(hud->labelNumber ? hud->labelNumber->getText() : "none", c.label ? c.label : "none") << c.what;
        frames(12);
        EXPECT_EQ(count(windowTrees(), R"("class": "wTimeReward")") - offersBefore, c.opens ? 1u : 0u) << c.what;
        // Whatever date was saved, the overlay leaves today's behind, so opening it again today
        // does not start another offer.
        EXPECT_EQ(custom->number("timeRewardDate"), today) << c.what;
        // Removed so that the next case runs without a script.
        gCurGameData().curGuideScriptMachine.reset();
        hud->dispose();
    }
}

TEST_F(HubWindows, TheOfferButtonAndItsCountDownGoWhenTheOfferEnds)
{
    gfGetDataCustom()->set("timeRewardDate", Value(20454));
    // 598 of the 600 seconds have passed, which leaves two.
    gfGetDataCustom()->set("timeRewardTime", Value(static_cast<double>(NOON - 598)));
    auto hud = openHud();
    ASSERT_TRUE(hud);
    EXPECT_EQ(hud->labelNumber->getText(), "00:02");
    capture("hub_offer_count_down.png");
    // The calendar clock and the frames run apart: the clock says how much is left, and the frames
    // let the timer tick and read it.
    now += 1;
    frames(61);
    ASSERT_TRUE(hud->labelNumber);
    EXPECT_EQ(hud->labelNumber->getText(), "00:01");
    now += 1;
    frames(61);
    // At zero the button, its label and the timer go together; a timer left over would still try
    // to write to a label that is gone.
    EXPECT_FALSE(hud->showsOffer());
    EXPECT_FALSE(hud->labelNumber);
    EXPECT_FALSE(hud->countDownTimer);
}

TEST_F(HubWindows, TheCharacterInfoGoesOutOncePerInstallation)
{
    testing_support::FakeHostScope host;
    // Both overlays open with the bridge on, so the saved flag is what has to stop the second
    // call.
    gHaveSdk = true;
    for (int i = 0; i < 2; ++i) {
        auto hud = openHud();
        ASSERT_TRUE(hud);
        hud->dispose();
    }
    int calls = 0;
    // Adds one for each matching command, so other traffic to the host does not count.
    for (const auto& sent : host.host().sent())
        calls += sent.cmd == "/c/setCharInfo";
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(gfGetDataCustom()->get("setCharInfo").truthy());
}

TEST_F(HubWindows, WithoutAPlatformBridgeTheCharacterInfoFlagIsStillWritten)
{
    gHaveSdk = false;
    auto hud = openHud();
    ASSERT_TRUE(hud);
    // The flag is written even though nothing could be sent.
    EXPECT_TRUE(gfGetDataCustom()->get("setCharInfo").truthy());
}

TEST_F(HubWindows, BrokenTablesGiveTheRowsBeforeTheFaultAndNothingStuck)
{
    // Makes a complete menu row, or one without its pos. The picture it names does not exist,
    // which adds a logged fault on purpose.
    auto row = [](const char* name, bool withPos) {
        auto r = Table::record({{"msgName", Value(name)},
                                {"size", Value(Table::list({Value(90), Value(90)}))},
                                {"texture", Value("games/r/ui/skins/default/ico_menu_missing.png")},
                                {"textSrc", Value("")},
                                {"animId", Value(0)}});
        if (withPos)
            r->set("pos", Value(Table::list({Value(300), Value(300)})));
        return Value(r);
    };
    // Row 2 lacks its pos and is passed over, while the missing key 3 ends the walk. Row 4 is
    // complete but is not reached.
    auto menuRows = Table::make();
    menuRows->set(Value(1), row("upgrade", true));
    menuRows->set(Value(2), row("mail", false));
    menuRows->set(Value(4), row("welfare", true));
    ASSERT_TRUE(gfInitOneDataTable(Value(DATA_KEY_MAIN_MENU), Value(menuRows)));
    // The same two faults for the bases: 1 has no pos, 3 is missing, and so 2 is the one that gets
    // built.
    auto baseRows = Table::make();
    baseRows->set(Value(1), Value(Table::make()));
    baseRows->set(Value(2), Value(Table::record({{"pos", Value(Table::list({Value(300), Value(300)}))}})));
    baseRows->set(Value(4), Value(Table::record({{"pos", Value(Table::list({Value(500), Value(300)}))}})));
    ASSERT_TRUE(gfInitOneDataTable(Value(DATA_KEY_TOWER_BASE), Value(baseRows)));
    giveRoster(1);
    // Two kinds of entry that cannot be seated: an owned hero on a base that was not built, and an
    // unknown hero on one that was.
    gfGetDataBattleTower()->set(Value(1), Value("h1"));
    gfGetDataBattleTower()->set(Value(2), Value("nobody"));

    auto menu = openMenu();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->mainMenuButtons.size(), 1u);
    EXPECT_EQ(menu->mainMenuButtons.count("upgrade"), 1u);
    EXPECT_FALSE(logLinesWith("menu row 2 has no pos or size").empty());
    EXPECT_FALSE(logLinesWith("stops at the missing key 3").empty());
    EXPECT_FALSE(logLinesWith("base row 1 has no pos").empty());
    ASSERT_EQ(menu->towerBase.size(), 1u) << "base 2 only: 1 has no pos, 3 is missing";
    // A base keeps its number from the table, so number and position in towerBase differ here.
    EXPECT_EQ(menu->towerBase[0].number, 2);
    frames(70); // the welfare mark without a "welfare" button
    EXPECT_EQ(formationText(), (std::vector<std::string>{"1=h1"}))
        << "the base this hub lacks is left alone; the hero not owned went with the roster's refresh";
    EXPECT_TRUE(hero(1)->baseLoc.isNil()) << "base 1 does not exist";

    // Placing still works and ends; a hero dropped on no base stays in the roster.
    menu->showTower = true;
    // 400 away from the one base, far out of its reach of 50.
    cardDrag(*menu, hero(1), {700, 300});
    EXPECT_TRUE(hero(1)->baseLoc.isNil());
    cardDrag(*menu, hero(1), {300, 300});
    // The drop is at the base's own point, and the hero is seated under number 2 although the base
    // stands first in the list.
    EXPECT_EQ(hero(1)->baseLoc, Value(2));
    EXPECT_FALSE(menu->isCarrying());
    // Above the tap line at 510, so placing ends even in a hub built from broken tables.
    menu->onTap(480, 100);
    frames(10);
    EXPECT_FALSE(menu->showTower);
    log.clear(); // the missing picture and the table faults are logged on purpose
}

// The roster hands a card over with "createTower" while the same touch goes on: the touch went
// down on a newer layer's widget that lets it through, and the hub's recogniser follows it.
TEST_F(HubWindows, TheHubCarriesAHeroHandedOverByATouchThatWentDownOnANewerLayer)
{
    giveRoster(1);
    auto menu = openMenu();
    ASSERT_TRUE(menu);
    menu->showTower = true;
    // A card of the newer layer: a panel that detects no click, so it does not stop the touch.
    auto card = norva::Panel::create(
        Table::record({{"themeName", Value("PanelEmpty")}, {"layer", Value(componentLayer())}}));
    card->setNeedClick(false);
    // The card covers x from 380 to 580 and y from 520 to 640, so the press at (480, 580) lands in
    // its middle.
    card->setSize(200, 120);
    card->setPos(380, 520);
    const auto& target = menu->towerBase[1];
    plat::Input& in = plat::Input::get();
    in.injectPointerMove(480, 580);
    in.injectPointerButton(true);
    frames(1);
    // The roster's drag line is crossed: the card is handed over, the same touch goes on.
    norva::MsgManager::get().sendMsg(MSG_CREATE_TOWER, Value(hero(1)), Value(480), Value(500));
    // The hero is carried by a touch the hub did not see begin on its own ground.
    ASSERT_TRUE(menu->isCarrying());
    // The moves start at the point of the press and end exactly on base 2, with the button held
    // throughout.
    for (int i = 1; i <= 10; ++i) {
        in.injectPointerMove(480 + (target.x - 480) * i / 10, 580 + (target.y - 580) * i / 10);
        frames(1);
    }
    const auto loc = menu->selectTower->getRealPlayer()->getLoc();
    EXPECT_EQ(loc[0], target.x) << "the figure stands on the drop point in reach";
    EXPECT_EQ(loc[1], target.y);
    capture("hub_carried_hero.png");
    // The release arrives through the input as well, so the whole drop runs by way of the hub's
    // recogniser.
    in.injectPointerButton(false);
    frames(2);
    EXPECT_FALSE(menu->isCarrying());
    EXPECT_EQ(seated(*menu)[1], "h1");
    EXPECT_EQ(formationText(), (std::vector<std::string>{"2=h1"}));
    card->dispose();
}

// The hero cards on the real boot's data and skin: their figures from the driver pool (every
// take given back, never two holders), the star row, the roster card's empty cell, battle tint,
// lift and gestures, the hub base, the material cards and list, and a sheet of them drawn.

#include "games/globals/GameConst.h"
#include "games/globals/GameMessages.h"
#include "games/globals/TowerItem.h"
#include "games/globals/_GVar.h"
#include "games/ui/component/CellPicture.h"
#include "games/ui/component/ComponentClasses.h"
#include "games/ui/component/HeroFigure.h"
#include "games/ui/component/cItem.h"
#include "games/ui/component/cLotteryTower.h"
#include "games/ui/component/cMaterial.h"
#include "games/ui/component/cMaterialList.h"
#include "games/ui/component/cNewTower.h"
#include "games/ui/component/cTower.h"
#include "games/ui/component/cTowerBase.h"
#include "games/ui/component/cTowerBattle.h"
#include "games/ui/component/cTowerInfo.h"
#include "games/ui/component/cBrand.h"
#include "support/UiHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace velkin;
using norva::Table;
using norva::Value;

namespace {

// Both ids must have a row in the tower data and a view row, or no figure appears and most tests
// here stop at their first assertion. The third id stands for the opposite: it must stay without a
// row, since the item and lottery cards are bound to it to reach their figureless state.
constexpr double HERO_A = 1051001;
constexpr double HERO_B = 1082001;
constexpr double NO_HERO = 999999;

// Shared helpers for tests that bind records to cards and then read back what the card shows.
// Records are made in memory, while the expected levels, stars and professions are mostly looked
// up in the loaded tower data, so a change of that data moves both sides of a comparison together.
// Figures are counted through heroFigure::held(), as a difference from a count taken before the
// first bind.
class HeroCards : public testing_support::UiHarness {
protected:
    // Exp is fixed at 0, so two records of one hero start out alike. Tests that compare records by
    // identity keep the pointer they got here instead of calling this twice.
    static TowerItemPtr hero(double id, const char* index = "1")
    {
        return TowerItem::create(Value(Table::record({{"DBId", Value(id)}, {"Exp", Value(0)}, {"Index", Value(index)}})));
    }
    // A record without a DBId, which is not the same as a null record: the roster cards get this
    // one for an empty place, while cTowerBase is cleared with nullptr.
    static TowerItemPtr emptyCell() { return TowerItem::create(Value(Table::record({{"Index", Value("9")}}))); }
    // Later tests dereference the result without a check; the first test is where both rows are
    // asserted to exist.
    static norva::TablePtr heroRow(double id) { return gfGetTower(Value(id)).asTable(); }
    // Only sprites among the row's children count, in child order, and visibility is not looked
    // at. A star that was hidden instead of removed would therefore still be counted, which makes
    // the size of the result a strict count of the stars left in the row.
    static std::vector<std::string> starPictures(const norva::Group& row)
    {
        std::vector<std::string> out;
        for (const auto& c : row.getChildren())
            if (auto s = std::dynamic_pointer_cast<norva::Sprite>(c))
                out.push_back(cellPicture::of(*s));
        return out;
    }
    static std::string picture(const norva::Sprite& s) { return cellPicture::of(s); }
    // Matches on the pool's log text, spelling included, so the string has to stay in step with
    // the message that it looks for. It searches the log collected so far, hence the call after
    // the whole loop and not inside it.
    void expectNoDoublePut() { EXPECT_TRUE(logLinesWith("PoolManager:Puting").empty()); }
};

// Eight card classes go through one script: hero A, hero B, nothing, hero A again, then two
// disposals. The held count must run base + 1, base + 1, base, base + 1, base. A card that took
// its new figure without returning the old one would show base + 2 at the second step.
TEST_F(HeroCards, EveryCardGivesItsFigureBackOnRebindAndDisposeAndNeverHoldsOneTwice)
{
    ASSERT_TRUE(heroRow(HERO_A) && heroRow(HERO_B)) << "the data set has the heroes";
    // Counting from here keeps the checks independent of figures that were already out before the
    // first card was made.
    const std::size_t base = heroFigure::held();
    // The cards share only norva::Component as a common type here, so each entry carries closures
    // that cast back to the concrete class. The casts are static and unchecked: the name given to
    // place, the class in bind and the class in figure must agree within one entry.
    struct Case {
        const char* name;
        std::function<std::shared_ptr<norva::Component>(HeroCards&)> make;
        std::function<void(norva::Component&, int)> bind; // 0: A, 1: B, 2: empty or missing
        std::function<std::shared_ptr<AniDriver>(norva::Component&)> figure;
    };
    // Builds the bind step for the three classes that take records through setTowerInfo. The
    // argument is a null pointer used for its type alone; decltype strips it to the class and
    // nothing dereferences it.
    const auto roster = [](auto* tag) {
        using C = std::remove_pointer_t<decltype(tag)>;
        return std::function<void(norva::Component&, int)>([](norva::Component& c, int step) {
            static_cast<C&>(c).setTowerInfo(step == 0 ? hero(HERO_A) : step == 1 ? hero(HERO_B) : emptyCell());
        });
    };
    // What counts as empty differs by entry, because the setters take different things: a record
    // without an id, a null record, a table or bare id that names no hero, or a null tower row.
    const std::vector<Case> cases = {
        {"cTowerBattle", [this](HeroCards&) { return place("cTowerBattle", nullptr, 20, 20); },
         roster(static_cast<cTowerBattle*>(nullptr)),
         [](norva::Component& c) { return static_cast<cTowerBattle&>(c).player; }},
        {"cTower", [this](HeroCards&) { return place("cTower", nullptr, 150, 20); },
         roster(static_cast<cTower*>(nullptr)), [](norva::Component& c) { return static_cast<cTower&>(c).player; }},
        {"cMaterial", [this](HeroCards&) { return place("cMaterial", nullptr, 280, 20); },
         roster(static_cast<cMaterial*>(nullptr)),
         [](norva::Component& c) { return static_cast<cMaterial&>(c).player; }},
        {"cTowerBase", [this](HeroCards&) { return place("cTowerBase", nullptr, 20, 200); },
         [](norva::Component& c, int step) {
             // The hub base takes a record like the roster cards, but its vacant state is a null
             // pointer.
             static_cast<cTowerBase&>(c).setTower(step == 0 ? hero(HERO_A) : step == 1 ? hero(HERO_B) : nullptr);
         },
         [](norva::Component& c) { return static_cast<cTowerBase&>(c).player; }},
        {"cItem", [this](HeroCards&) { return place("cItem", nullptr, 180, 200); },
         [](norva::Component& c, int step) {
             // The item card receives a plain table and looks the hero up by DBId, so its
             // figureless case is an id without a row and not a missing table.
             static_cast<cItem&>(c).setInfo(Table::record({{"DBId", Value(step == 0 ? HERO_A : step == 1 ? HERO_B : NO_HERO)}}));
         },
         [](norva::Component& c) { return static_cast<cItem&>(c).player; }},
        {"cCombinedItem", [this](HeroCards&) { return place("cCombinedItem", nullptr, 300, 200); },
         [](norva::Component& c, int step) {
             // Here the tower row itself is passed, not a record built from it; a null row stands
             // for a missing hero.
             static_cast<cCombinedItem&>(c).setInfo(step == 2 ? nullptr : heroRow(step == 0 ? HERO_A : HERO_B));
         },
         [](norva::Component& c) { return static_cast<cCombinedItem&>(c).player; }},
        {"cNewTower", [this](HeroCards&) { return place("cNewTower", nullptr, 420, 200); },
         [](norva::Component& c, int step) {
             static_cast<cNewTower&>(c).setTower(step == 2 ? nullptr : heroRow(step == 0 ? HERO_A : HERO_B));
         },
         [](norva::Component& c) { return static_cast<cNewTower&>(c).player; }},
        {"cLotteryTower", [this](HeroCards&) { return place("cLotteryTower", nullptr, 660, 200); },
         [](norva::Component& c, int step) {
             // The bare id is the whole input, so the lookup happens inside the card and the
             // unknown id tests its failing branch.
             static_cast<cLotteryTower&>(c).setTower(Value(step == 0 ? HERO_A : step == 1 ? HERO_B : NO_HERO));
         },
         [](norva::Component& c) { return static_cast<cLotteryTower&>(c).player; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto card = c.make(*this);
        ASSERT_TRUE(card);
        c.bind(*card, 0);
        // Holding a shared pointer to the driver keeps it alive after the card drops it, so its
        // pool state can still be asked below.
        auto first = c.figure(*card);
        ASSERT_TRUE(first) << "a hero with a view row shows a figure";
        EXPECT_EQ(heroFigure::held(), base + 1);
        c.bind(*card, 1);
        auto second = c.figure(*card);
        ASSERT_TRUE(second);
        EXPECT_FALSE(heroFigure::isHeld(first.get())) << "the first figure is back";
        EXPECT_TRUE(first->hasRecycle()) << "and put into the pool";
        EXPECT_EQ(heroFigure::held(), base + 1) << "never two figures";
        ASSERT_TRUE(second->getRealPlayer());
        EXPECT_FALSE(second->getRealPlayer()->getParent() == nullptr) << "attached to its anchor";
        // The step that must leave the card without a figure. The driver from step 1 is checked
        // for both halves of the return: it is marked as recycled, and its real player has no
        // parent left. A player still attached would go on being drawn in this card after another
        // one took it from the pool.
        c.bind(*card, 2);
        EXPECT_FALSE(c.figure(*card)) << "an empty or missing record shows no figure";
        EXPECT_EQ(heroFigure::held(), base);
        EXPECT_TRUE(second->hasRecycle());
        EXPECT_TRUE(second->getRealPlayer()->getParent() == nullptr) << "detached before the put";
        // Binding hero A once more gives the disposal something to return; after step 2 the card
        // holds nothing and the check would pass without doing any work.
        c.bind(*card, 0);
        card->dispose();
        EXPECT_EQ(heroFigure::held(), base) << "disposal gives the figure back";
        // A second disposal must not return the same figure again. Nothing is asserted on the
        // spot; a repeated put would show in the log that is searched after the loop.
        card->dispose();
    }
    expectNoDoublePut();
}

// One card is bound to a full record and then to an empty one. Each part is first checked in its
// filled state, so the later checks prove that it was cleared and not that it was never set.
TEST_F(HeroCards, TheRosterCardShowsNothingOfAnEarlierHeroOnceEmpty)
{
    auto card = placeAs<cTowerBattle>("cTowerBattle", nullptr, 100, 100);
    auto rec = hero(HERO_B);
    // The label expected below shows 3, so a place held as text has to give the same result as a
    // number would.
    rec->baseLoc = Value("3"); // read back from a file as a text
    card->setTowerInfo(rec);
    frames(2);
    ASSERT_TRUE(card->player);
    EXPECT_EQ(picture(*card->spriteShadow), "img_shadow.png");
    EXPECT_EQ(picture(*card->spriteLv), "t_lv.png");
    // Level, profession and star count are compared with the hero's own row, not with fixed
    // figures.
    EXPECT_EQ(card->labelLevel->getText(), norva::toText(heroRow(HERO_B)->get("level")));
    EXPECT_EQ(card->labelBaseLoc->getText(), "<baseloc>3号位</>");
    EXPECT_EQ(picture(*card->spriteBaseLoc), "ico_baseloc.png");
    EXPECT_EQ(picture(*card->spritePro),
              heroFigure::professionPicture(heroRow(HERO_B)->get("profession").asNumber()));
    EXPECT_EQ(starPictures(*card->componentStar).size(),
              static_cast<std::size_t>(heroRow(HERO_B)->get("star").asNumber()));

    // It has to be the same card: a new one would have no earlier hero to leave traces of.
    card->setTowerInfo(emptyCell());
    EXPECT_FALSE(card->player);
    EXPECT_EQ(card->labelLevel->getText(), "");
    EXPECT_EQ(card->labelBaseLoc->getText(), "");
    EXPECT_TRUE(starPictures(*card->componentStar).empty());
    // Emptying swaps the picture for the blank frame; it is the picture that is tested, not
    // whether the sprite is visible.
    for (auto* s : {card->spriteShadow.get(), card->spriteLv.get(), card->spriteBaseLoc.get(), card->spritePro.get()})
        EXPECT_EQ(picture(*s), "frm_empty.png");
    // Nothing to touch, lift or release.
    card->touch(0, 300);
    // The touch has started a gesture on a card that has no figure, so this drag, and the calls
    // after it, would dereference a null player if they did not check for one.
    card->drag(0, 200);
    card->release();
    card->stopAnim();
    card->startAnim();
    card->setBattle();
    EXPECT_TRUE(emptyCell()->battle == false);
}

// One card is rebound through the whole table, so a lower count after a higher one also proves
// that old stars are removed: going from 5 to the text 3 must leave three sprites, not five or
// eight.
TEST_F(HeroCards, StarsFollowTheCountClampedAndAllShowTheSuperPicture)
{
    auto card = placeAs<cTowerBattle>("cTowerBattle", nullptr, 100, 100);
    struct Case {
        Value star;
        std::size_t shown;
    };
    // Fractions are cut down (2.7 gives 2), negative counts give 0, 40 stops at MAX_STARS, numeric
    // text is read as a number, and both a missing value and text that is no number give 0.
    const Case cases[] = {{Value(0), 0}, {Value(5), 5}, {Value("3"), 3}, {Value(-2), 0}, {Value(2.7), 2},
                          {Value(40), heroFigure::MAX_STARS}, {Value(), 0}, {Value("x"), 0}};
    for (const Case& c : cases) {
        auto rec = hero(HERO_A);
        // The count is overwritten on the record before the bind, so the star value in the hero's
        // row plays no part.
        rec->star = c.star;
        card->setTowerInfo(rec);
        const auto pictures = starPictures(*card->componentStar);
        EXPECT_EQ(pictures.size(), c.shown) << norva::toText(c.star);
        for (const auto& p : pictures)
            EXPECT_EQ(p, "ico_star1.png");
    }
    // The plain star is reached here by a direct call with 0, because the cards above show the
    // other picture for each of their stars, even when there are just two.
    EXPECT_EQ(heroFigure::starPicture(0), "ico_star.png") << "below the threshold only";
}

// Covers two things that change a pooled figure: the tint of a hero marked for battle and the
// offset of a drag. Both have to be undone before the figure is used elsewhere, or the next holder
// would start out black or out of place.
TEST_F(HeroCards, BattleTintRoundTripsAndTheFigureLiftsUpwardOnly)
{
    auto card = placeAs<cTowerBattle>("cTowerBattle", nullptr, 100, 100);
    auto marked = hero(HERO_A);
    // The mark is set before the bind, so setTowerInfo itself has to apply the tint and stop the
    // animation; setBattle is not called until later.
    marked->battle = true;
    card->setTowerInfo(marked);
    ASSERT_TRUE(card->player);
    auto real = card->player->player();
    ASSERT_TRUE(real);
    EXPECT_EQ(card->player->getRealPlayer()->getColor()[0], 0) << "black";
    EXPECT_FALSE(real->isBusy()) << "still";
    // The pool may hand the same driver back or a different one. The checks on this pointer and on
    // card->player hold in either case, since both figures must be white by then.
    auto first = card->player;
    card->setTowerInfo(hero(HERO_A));
    ASSERT_TRUE(card->player);
    EXPECT_EQ(card->player->getRealPlayer()->getColor()[0], 1) << "the pool hands out white figures";
    EXPECT_TRUE(card->player->player()->isBusy());
    EXPECT_EQ(first->getRealPlayer()->getColor()[0], 1) << "given back white";
    // The mark is written through to the bound record, and setNormal clears it again with the
    // figure animating afterwards.
    card->setBattle();
    EXPECT_TRUE(card->data->battle);
    card->setNormal();
    EXPECT_FALSE(card->data->battle);
    EXPECT_TRUE(card->player->player()->isBusy());

    struct Lift {
        double downY, moveY, lifted;
    };
    // The lift is the distance moved up from the touch point, with downward moves held at 0. From
    // 300 to 270 gives 30, and as y grows downwards the figure's y becomes -30; from 300 to 330
    // would be a lift of -30 and stays at 0.
    for (const Lift& l : {Lift{300, 330, 0}, Lift{300, 270, 30}, Lift{300, 300, 0}}) {
        card->touch(0, l.downY);
        EXPECT_FALSE(card->player->player()->isBusy()) << "a touch stops the figure";
        // The touch was at x 0 and this point is at x 40, so a figure that followed the pointer
        // sideways would show it in the next check.
        card->drag(40, l.moveY);
        EXPECT_EQ(card->player->getRealPlayer()->getLoc()[0], 0) << "never sideways";
        EXPECT_EQ(card->player->getRealPlayer()->getLoc()[1], -l.lifted);
        // Release has to put the figure back at 0 and start its animation again, because the touch
        // stopped it; the next pass of the loop relies on both.
        card->release();
        EXPECT_EQ(card->player->getRealPlayer()->getLoc()[1], 0);
        EXPECT_TRUE(card->player->player()->isBusy());
    }
    // The last touch was at 300. If release had left that start point in force, this drag to 100
    // would lift the figure by 200.
    card->drag(0, 100);
    EXPECT_EQ(card->player->getRealPlayer()->getLoc()[1], 0) << "a drag without a touch does nothing";
    card->touch(0, 300);
    card->drag(0, 250);
    // The rebind comes while the figure is 50 up. The new figure must start at 0, and the drag to
    // 200 that follows must not lift it by 100 from the old touch point.
    card->setTowerInfo(hero(HERO_B));
    card->drag(0, 200);
    EXPECT_EQ(card->player->getRealPlayer()->getLoc()[1], 0) << "a rebind mid-drag ends the lift";
}

// Two recognisers are in play, one on a lower layer and one on the card. The card must report its
// gestures once each without keeping the touch from the layer below, and must fall silent after
// offHammer.
TEST_F(HeroCards, OffHammerEndsEveryGestureAndATouchStillReachesTheRecogniserBelow)
{
    // The hub's recogniser on a lower layer, as while a hero is handed over.
    auto hubLayer = norva::Layer::create(Table::record({{"scene", Value(scene)}, {"touchEnabled", true}}));
    auto hubHammer = norva::hammer::Hammer::create(std::static_pointer_cast<norva::EventDispatcher>(hubLayer));
    int hubTouches = 0;
    norva::EventCallback hubHandler = [&](norva::Event&) { ++hubTouches; };
    hubHammer->on("touch", hubHandler);

    auto card = placeAs<cTowerBattle>("cTowerBattle", nullptr, 400, 300);
    card->setTowerInfo(hero(HERO_A));
    std::vector<std::string> seen;
    card->onHammer("touch tap drag release", [&](norva::Event& e) { seen.push_back(e.type); });
    // The same gestures are registered a second time, which must replace the first registration or
    // share its recogniser: with two at work, one stroke would record the touch twice and break
    // the count of 1 below.
    card->onHammer("touch tap drag release", [&](norva::Event& e) { seen.push_back(e.type); });
    frames(2);
    // The card stands at (400, 300), so the stroke begins at (60, 100) inside it and moves up by
    // 60 in two steps, enough to be seen as a drag.
    stroke({{460, 400}, {460, 380}, {460, 340}});
    EXPECT_NE(std::find(seen.begin(), seen.end(), "touch"), seen.end());
    EXPECT_NE(std::find(seen.begin(), seen.end(), "drag"), seen.end());
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "touch"), 1) << "one recogniser";
    EXPECT_GE(hubTouches, 1) << "the card's panel does not stop the touch";

    seen.clear();
    // Naming just one gesture still ends the whole set, and the repeated call finds no recogniser
    // left and has to do nothing.
    card->offHammer("tap");
    card->offHammer("tap");
    EXPECT_FALSE(card->hammer);
    stroke({{460, 400}, {460, 340}});
    tap(460, 400);
    EXPECT_TRUE(seen.empty()) << "off ends all four gestures";
    // The handler refers to the local hubTouches, so its recogniser is ended before that counter
    // goes out of scope.
    hubHammer->dispose();
}

// The number comes from the creation parameters and belongs to the place, while plate, level,
// figure and data belong to the hero. Clearing the hero must therefore leave the number as it was.
TEST_F(HeroCards, AHubBaseKeepsItsNumberAndShowsItsPlateOnlyWhileBound)
{
    auto base = placeAs<cTowerBase>("cTowerBase", Table::record({{"number", Value(3)}}), 100, 100);
    EXPECT_EQ(base->labelNumber->getText(), "3");
    EXPECT_FALSE(base->panelName->getVisible());
    base->setTower(hero(HERO_B));
    EXPECT_TRUE(base->panelName->getVisible());
    EXPECT_TRUE(base->player);
    EXPECT_EQ(base->labelLevel->getText(), norva::toText(heroRow(HERO_B)->get("level")));
    base->setTower(nullptr);
    EXPECT_FALSE(base->panelName->getVisible());
    EXPECT_FALSE(base->player);
    EXPECT_FALSE(base->data);
    EXPECT_EQ(base->labelNumber->getText(), "3");
    EXPECT_TRUE(base->isNeedClick()) << "the hub listens to its click";
}

// Box and card surface must behave alike: an enabled card gets checked and posts once from either
// spot, a greyed one does neither.
TEST_F(HeroCards, MaterialTapsPostTheBoxStateOnlyWhenEnabled)
{
    struct Case {
        bool enabled, onBox;
        bool checkedAfter;
        bool posts;
    };
    const Case cases[] = {
        {true, true, true, true}, {true, false, true, true}, {false, true, false, false}, {false, false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.enabled ? "enabled" : "greyed") + (c.onBox ? " box" : " card"));
        // Each case gets its own card at the same spot and disposes of it at the end, so that no
        // earlier card lies there to take the next case's tap.
        auto card = placeAs<cMaterial>(
            "cMaterial", Table::record({{"checkBox", Value(true)}, {"upgradeType", Value(UPGRADE_TYPE_LEVEL)}}), 100, 100);
        auto rec = hero(HERO_A);
        card->setTowerInfo(rec);
        card->setEnabled(c.enabled);
        // Greying is the card's own state. It dims the colour to 0.5 and blocks selection, while
        // the widget's enabled flag stays true.
        EXPECT_TRUE(card->isEnabled()) << "the widget stays enabled";
        EXPECT_EQ(card->getColor()[0], c.enabled ? 1 : 0.5);
        frames(2);
        // Posts made while the card was set up are dropped, so the count below belongs to the tap.
        clearPosts();
        if (c.onBox)
            tapCentre(*card->checkBox->getBox());
        else
            tap(100 + 60, 100 + 60);
        frames(8);
        EXPECT_EQ(card->isChecked(), c.checkedAfter);
        const auto ids = busIds();
        EXPECT_EQ(std::count(ids.begin(), ids.end(), std::string(MSG_SELECT_ITEM)), c.posts ? 1 : 0);
        if (c.posts) {
            const auto& post = busPosts().back();
            // Compared as a pointer: the post carries the very record that was bound, followed by
            // the new state of the box.
            EXPECT_EQ(post.args.at(0).asObjectOf<TowerItem>(), rec);
            EXPECT_EQ(post.args.at(1), Value(true));
        }
        EXPECT_FALSE(rec->material) << "the card never marks the record";
        clearPosts();
        // In the two enabled cases this really unchecks the box. Eight frames pass before the bus
        // is read, as after the tap, so a post that came a few frames late would be caught too.
        card->setSelect(false);
        frames(8);
        EXPECT_FALSE(card->isChecked());
        EXPECT_TRUE(busIds().empty()) << "setSelect is silent";
        card->dispose();
    }
}

TEST_F(HeroCards, MaterialTextsFollowTheUpgradeType)
{
    auto level = placeAs<cMaterial>("cMaterial", Table::record({{"upgradeType", Value(UPGRADE_TYPE_LEVEL)}}), 0, 0);
    auto skill = placeAs<cMaterial>("cMaterial", Table::record({{"upgradeType", Value(UPGRADE_TYPE_SKILL)}}), 0, 130);
    auto other = placeAs<cMaterial>("cMaterial", Table::record({{"upgradeType", Value(7)}}), 0, 260);
    auto rec = hero(HERO_A);
    // The two amounts differ so that a card reading the wrong field would show the wrong number:
    // 55 belongs to the level upgrade and 77 to the skill upgrade.
    rec->skill_carryExp = Value(77);
    rec->carryExp = Value(55);
    for (auto& c : {level, skill, other})
        c->setTowerInfo(rec);
    EXPECT_NE(level->labelExp->getText().find("55"), std::string::npos);
    EXPECT_NE(skill->labelExp->getText().find("77"), std::string::npos);
    EXPECT_EQ(other->labelExp->getText(), "") << "another type keeps its text";
    EXPECT_NE(level->labelLevel->getText().find(norva::toText(rec->level)), std::string::npos);
    EXPECT_NE(level->labelName->getText().find(norva::toText(rec->name)), std::string::npos);
}

// Cards are stacked 125 apart, so three give a height of 375 and two give 250. Removal has to
// dispose of the card, return its figure and close the gap.
TEST_F(HeroCards, TheMaterialListRestacksAndDisposesWhatItTakesOut)
{
    const std::size_t base = heroFigure::held();
    auto list = placeAs<cMaterialList>("cMaterialList", nullptr, 600, 0);
    // The first and third record name the same hero but are separate objects, so the identity
    // check on removal tells them apart.
    auto a = hero(HERO_A, "1"), b = hero(HERO_B, "2"), c = hero(HERO_A, "3");
    list->setDatas({a, b, c});
    EXPECT_EQ(list->lenght(), 3);
    EXPECT_EQ(list->getStoredHeight(), 375);
    EXPECT_EQ(heroFigure::held(), base + 3);
    // The card is held on to because the list drops it; without this pointer its disposal could
    // not be checked.
    auto taken = list->cards()[0];
    // Positions count from 1 here, while cards() counts from 0: removeData(1) takes out
    // cards()[0]. That is why both 0 and 5 are out of range below, and each returns null.
    EXPECT_EQ(list->removeData(1), a);
    EXPECT_TRUE(taken->isDisposed());
    EXPECT_EQ(heroFigure::held(), base + 2) << "its figure is back";
    EXPECT_EQ(list->cards()[0]->getPos().second, 0) << "the rest move up";
    EXPECT_EQ(list->cards()[1]->getPos().second, 125);
    EXPECT_EQ(list->getStoredHeight(), 250);
    EXPECT_FALSE(list->removeData(5));
    EXPECT_FALSE(list->removeData(0));
    list->addData(a);
    EXPECT_EQ(list->lenght(), 3);
    frames(2);
    clearPosts();
    tapCentre(*list->cards()[1]);
    frames(2);
    ASSERT_FALSE(busPosts().empty());
    EXPECT_EQ(busPosts().back().msgId, MSG_DELETE_MATERIAL);
    // The tapped card is cards()[1] and posts 2, the same count from 1 that removeData uses. The
    // number is its present position, after the removal and the addition above.
    EXPECT_EQ(busPosts().back().args.at(0), Value(2));
    list->removeAllData();
    EXPECT_EQ(list->lenght(), 0);
    EXPECT_EQ(list->getStoredHeight(), 0);
    EXPECT_EQ(heroFigure::held(), base);
}

// Builds the cards side by side, draws them into one picture and then checks a few places and
// pixels of it. The pixel checks repeat the cards' positions as sums, so moving a card means
// changing its sum as well.
TEST_F(HeroCards, ASheetOfCardsInTheirMainStates)
{
    auto empty = placeAs<cTowerBattle>("cTowerBattle", nullptr, 10, 10);
    empty->setTowerInfo(emptyCell());
    auto bound = placeAs<cTowerBattle>("cTowerBattle", nullptr, 140, 10);
    auto rec = hero(HERO_B);
    rec->baseLoc = Value(2);
    bound->setTowerInfo(rec);
    auto marked = placeAs<cTowerBattle>("cTowerBattle", nullptr, 270, 10);
    auto battle = hero(HERO_A);
    battle->battle = true;
    marked->setTowerInfo(battle);
    auto lifted = placeAs<cTowerBattle>("cTowerBattle", nullptr, 400, 10);
    lifted->setTowerInfo(hero(HERO_A));
    lifted->touch(0, 300);
    // No release follows, so the figure stays raised by 300 - 260 = 40 while the sheet is drawn.
    lifted->drag(0, 260);
    auto baseEmpty = placeAs<cTowerBase>("cTowerBase", Table::record({{"number", Value(1)}}), 540, 10);
    auto baseTaken = placeAs<cTowerBase>("cTowerBase", Table::record({{"number", Value(2)}}), 690, 10);
    baseTaken->setTower(hero(HERO_B));
    auto enabled = placeAs<cMaterial>("cMaterial", Table::record({{"checkBox", Value(true)}, {"upgradeType", Value(1)}}), 10, 190);
    enabled->setTowerInfo(hero(HERO_A));
    enabled->setSelect(true);
    auto greyed = placeAs<cMaterial>("cMaterial", Table::record({{"checkBox", Value(true)}, {"upgradeType", Value(1)}}), 350, 190);
    greyed->setTowerInfo(hero(HERO_B));
    greyed->setEnabled(false);
    auto item = placeAs<cItem>("cItem", nullptr, 10, 330);
    item->setInfo(Table::record({{"DBId", Value(HERO_A)}}));
    auto combined = placeAs<cCombinedItem>("cCombinedItem", nullptr, 120, 330);
    combined->setInfo(heroRow(HERO_B));
    auto fresh = placeAs<cNewTower>("cNewTower", nullptr, 240, 330);
    fresh->setTower(heroRow(HERO_B));
    auto lottery = placeAs<cLotteryTower>("cLotteryTower", nullptr, 470, 330);
    lottery->setTower(Value(HERO_A));
    auto plain = placeAs<cTower>("cTower", nullptr, 830, 10);
    plain->setTowerInfo(hero(HERO_B));
    auto list = placeAs<cMaterialList>("cMaterialList", Table::record({{"upgradeType", Value(2)}}), 620, 470);
    list->setDatas({hero(HERO_A)});
    auto brand = placeAs<cBrand>("cBrand", nullptr, 690, 200);
    brand->setBrand(1);
    brand->setText(Value(3));
    frames(3);
    capture("components_hero_cards.png");

    // Bound to the same hero as the filled roster card, the plain card keeps its profession sprite
    // hidden.
    EXPECT_FALSE(plain->spritePro->getVisible()) << "no profession on the plain card";
    // The list was created with type 2, and the cards it makes must take that over from it.
    EXPECT_EQ(list->cards()[0]->upgradeType, 2);
    // The lifted figure stands 40 points above its place; the black one is still.
    EXPECT_EQ(lifted->player->getRealPlayer()->getLoc()[1], -40);
    // The hub base's picture under the empty slot: its grey stone.
    const auto stone = pixel(540 + 20, 10 + 96);
    // A grey has red and blue close together: the first check rules out a dark or missing picture,
    // this pair as a whole a coloured one.
    EXPECT_GT(stone.r, 90);
    EXPECT_LT(std::abs(stone.r - stone.b), 40);
    // The greyed card is darker than the enabled one at the same place of the card.
    const auto lit = pixel(10 + 300, 190 + 110), grey = pixel(350 + 300, 190 + 110);
    // Both points lie at (300, 110) inside their cards, which stand at x 10 and x 350 on the same
    // row, so the difference comes from the greying and the hero rather than from the place.
    EXPECT_GT(lit.r + lit.g + lit.b, grey.r + grey.g + grey.b);
    EXPECT_EQ(picture(*brand->spriteBrand), "t_single.png");
    // Done after the capture, so the sheet keeps the brand for 1; no value blanks the picture, and
    // 4 selects the one for several.
    brand->setBrand(std::nullopt);
    EXPECT_EQ(picture(*brand->spriteBrand), "frm_empty.png");
    brand->setBrand(4);
    EXPECT_EQ(picture(*brand->spriteBrand), "t_multi.png");
}

// The panel has placeholder texts from creation on, which setTowerUI replaces with the texts of
// its table, markup included.
TEST_F(HeroCards, TheInformationPanelShowsItsPlaceholdersThenItsRecord)
{
    auto info = placeAs<cTowerInfo>("cTowerInfo", nullptr, 100, 100);
    EXPECT_NE(info->labelState->getText().find("攻击力：100"), std::string::npos);
    info->setTowerUI(Table::record({{"info", Value("<black>锤手</>")}, {"state", Value("<black>攻击力：22</>")},
                                    {"skillInfo", Value("<black>重击</>")}}));
    EXPECT_EQ(info->labelTower->getText(), "<black>锤手</>");
    EXPECT_EQ(info->labelSkill->getText(), "<black>重击</>");
    frames(2);
    clearPosts();
    tapCentre(*info->buttonLevel);
    tapCentre(*info->buttonSkill);
    frames(4);
    EXPECT_TRUE(busIds().empty()) << "the buttons do nothing";
    // The display inside takes two fifths of the panel's width, and the figure's anchor lies 100
    // above the middle of its height.
    EXPECT_EQ(info->display->getStoredWidth(), cTowerInfo::W * 2 / 5);
    EXPECT_EQ(info->display->componentAnim->getPos().second, cTowerInfo::H / 2 - 100);
    capture("components_tower_info.png");
    // The display alone, by its registered name: its figure anchor follows its size.
    auto display = placeAs<cTowerDisplay>("cTowerDisplay", nullptr, 700, 100);
    ASSERT_TRUE(display);
    display->setSize(200, 300);
    frames(2);
    // The anchor is worked out again on setSize: 200 by 300 gives x 200 / 2 = 100 and y 300 / 2 -
    // 100 = 50.
    EXPECT_EQ(display->componentAnim->getPos().first, 100);
    EXPECT_EQ(display->componentAnim->getPos().second, 150 - 100) << "the same anchor rule as inside the panel";
}

} // namespace

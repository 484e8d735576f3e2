/*
 * Exercises the location list without a world: the fixture is itself the Host, lending two layers
 * and a recording scene and collecting the towers it is told to dismiss. Lists go in as JSON, and
 * towers are then seated by location number and read back through the same numbers. The seating
 * test is one running story in which a step starts from the seats the step before left, so its
 * steps cannot be reordered.
 */
#include "games/system/battle/WorldBuildLocs.h"

#include "games/system/battle/Tower.h"
#include "norva/core/Json.h"
#include "norva/display/Layer.h"
#include "norva/gui/Component.h"
#include "support/DisplayFixture.h"
#include "support/StandInWorldScene.h"

#include <gtest/gtest.h>

using namespace velkin;
using norva::Value;

namespace {

// The part on its own: a host with two layers and a recording scene, no world.
class WorldBuildLocsTest : public testing_support::DisplayFixture, public WorldBuildLocs::Host {
protected:
    std::shared_ptr<norva::Layer> buildLayer(int index) const override { return index == 1 ? badges : markers; }
    std::shared_ptr<WorldScene> buildScene() const override { return scene; }
    void dismissTower(const std::shared_ptr<Tower>& tower) override { dismissed.push_back(tower); }

    // The parse result is dereferenced unchecked, so the text has to be valid JSON.
    static Value json(const char* text) { return *norva::parseJson(text); }
    static std::shared_ptr<Tower> hero(double index)
    {
        auto tower = std::make_shared<Tower>();
        tower->init();
        tower->Index = Value(index);
        return tower;
    }
    // Null stands both for a number without a location and for an empty location.
    std::shared_ptr<Tower> unitAt(int number) { return locs.at(number) ? locs.at(number)->unit : nullptr; }

    std::shared_ptr<norva::Layer> markers = norva::Layer::create();
    std::shared_ptr<norva::Layer> badges = norva::Layer::create();
    std::shared_ptr<testing_support::StandInWorldScene> scene = std::make_shared<testing_support::StandInWorldScene>();
    std::vector<std::shared_ptr<Tower>> dismissed;
    // Declared after the layers and the scene, so they exist before it is built and are still
    // there when it is destroyed.
    WorldBuildLocs locs{*this};
};

} // namespace

TEST_F(WorldBuildLocsTest, LocationsAreNumberedTriplesWithBadgesFoundWithinTheReach)
{
    // Skipped entries leave no gap in the numbering: the third entry, at 300, becomes number 2.
    locs.create(json(R"([[100, 100, 0], "far", [300, 100, 0], [1, 2], [500, 100, 0, 9]])"));
    ASSERT_EQ(locs.list().size(), 2u) << "entries that are not three numbers are skipped";
    EXPECT_TRUE(log.contains("is not three numbers"));
    for (const BuildLoc& loc : locs.list()) {
        ASSERT_TRUE(loc.buildNum) << "the scene's badge";
        EXPECT_EQ(loc.buildNum->getLayer(), badges);
        EXPECT_EQ(loc.buildNum->getLoc()[0], loc.x - 20);
        EXPECT_EQ(loc.buildNum->getLoc()[1], loc.y + 10);
    }
    struct Case {
        double x, y;
        int number; // 0: none
    };
    // The reach is a circle of 80, edge included: 180 is exactly 80 from 100 and hits, 181 misses.
    // The point 156.6, 156.6 is only 56.6 off on either axis but about 80.04 away, so it misses
    // too.
    const Case cases[] = {{100, 100, 1}, {180, 100, 1}, {100, 20, 1},  {156.6, 156.6, 0},
                          {181, 100, 0}, {220, 100, 2}, {300, 181, 0}, {700, 100, 0}};
    for (const Case& c : cases) {
        const auto hit = locs.find(c.x, c.y);
        EXPECT_EQ(hit ? hit->number : 0, c.number) << c.x << ", " << c.y;
    }
    EXPECT_FALSE(locs.at(0));
    EXPECT_FALSE(locs.at(3));
    EXPECT_FALSE(locs.at(std::nullopt));

    auto badge = locs.list()[0].buildNum;
    locs.hideBadges();
    EXPECT_FALSE(badge->getLayer());
    locs.create(json("[[1, 2, 3]]"));
    ASSERT_EQ(locs.list().size(), 1u) << "a new list replaces the old";
    locs.create(Value("nothing"));
    EXPECT_TRUE(log.contains("buildLoc is not a list"));
    EXPECT_TRUE(locs.list().empty());
}

TEST_F(WorldBuildLocsTest, SeatingSwapsMovesAndSendsTheDisplacedHeroBackToTheRoster)
{
    locs.create(json("[[100, 100, 0], [300, 100, 0], [500, 100, 0]]"));
    auto a = hero(11), b = hero(12), c = hero(13);
    // The first number is the seat the tower comes from, nullopt when it had none; the second is
    // the seat it goes to.
    locs.use(std::nullopt, 1, a, true);
    locs.use(std::nullopt, 2, b, true);
    EXPECT_EQ(unitAt(1), a);
    EXPECT_EQ(a->x(), 100);

    // Dragged from 1 onto 2, which holds b: the two change places.
    locs.use(1, 2, a, true);
    EXPECT_EQ(unitAt(2), a);
    EXPECT_EQ(unitAt(1), b);
    EXPECT_EQ(b->x(), 100);
    EXPECT_EQ(a->x(), 300);
    EXPECT_TRUE(scene->resets.empty());
    EXPECT_TRUE(dismissed.empty());

    // A new hero from nowhere onto 1: b goes back to the roster and leaves the field.
    locs.use(std::nullopt, 1, c, true);
    EXPECT_EQ(unitAt(1), c);
    ASSERT_EQ(scene->resets.size(), 1u);
    // The scene gets 12 although b's Index is nil afterwards, so the value has to be handed over
    // before it is cleared.
    EXPECT_EQ(scene->resets[0], Value(12));
    EXPECT_TRUE(b->Index.isNil());
    ASSERT_EQ(dismissed.size(), 1u);
    EXPECT_EQ(dismissed[0], b);

    // Moved from 2 to the empty 3: 2 is emptied; the same hero again changes nothing.
    locs.use(2, 3, a, true);
    EXPECT_EQ(unitAt(3), a);
    EXPECT_FALSE(unitAt(2));
    locs.use(3, 3, a, true);
    EXPECT_TRUE(log.contains("oldUnit == unit"));
    EXPECT_EQ(unitAt(3), a);
    EXPECT_EQ(dismissed.size(), 1u);

    // Emptied without a source; a number without a location does nothing.
    locs.use(std::nullopt, 3, nullptr, true);
    // A null unit empties the seat, and its occupant is dismissed like a displaced one: the count
    // goes from 1 to 2.
    EXPECT_FALSE(unitAt(3));
    EXPECT_EQ(dismissed.size(), 2u);
    locs.use(std::nullopt, 9, c, true);
    locs.use(std::nullopt, 0, c, true);
    // Neither 9 nor 0 is a location, since numbers start at 1, so c keeps the seat it had.
    EXPECT_EQ(unitAt(1), c);
    EXPECT_EQ(dismissed.size(), 2u);

    locs.clean();
    EXPECT_TRUE(locs.list().empty());
}

/*
 * Runs ViewHandler inside the fixture's world, with frames counted by hand, to settle when a view
 * change reports completion and when it has to stay silent. The earlier tests call a handler
 * directly; the later ones go through a pooled TestUnit, whose way out of creation hangs on the
 * handler's callback. Several warnings are logged once per key, so the log is cleared between
 * steps and the order of those steps matters.
 */
#include "BattleFixture.h"
#include "games/system/battle/TimedViewDriver.h"
#include "games/system/battle/ViewHandler.h"

#include <gtest/gtest.h>

using namespace velkin;
using battle_test::TestUnit;

namespace {

constexpr long long VIEW = 510001;
constexpr long long CREATE_ANIM = 1;
constexpr long long STAND_ANIM = 2;

class ViewHandlerTest : public battle_test::BattleFixture {
protected:
    ViewHandlerTest()
    {
        giveAnim(CREATE_ANIM, 30, 0.5);
        giveAnim(STAND_ANIM, 24, 1);
        giveViews(VIEW, {{"Create", CREATE_ANIM}, {"StandF", STAND_ANIM}});
    }
    // Frames until the flag is set, at most n.
    int framesUntil(const bool& flag, int n = 200)
    {
        // The flag is read after the frame has run, so a callback in the very first frame gives 1,
        // and -1 means it did not come within n frames.
        for (int i = 1; i <= n; ++i) {
            frames(1);
            if (flag)
                return i;
        }
        return -1;
    }
    std::shared_ptr<TestUnit> unit(long long viewId)
    {
        auto u = std::dynamic_pointer_cast<TestUnit>(world->addPhysicsObject(TYPE_ENEMY, 200101));
        EXPECT_TRUE(u);
        u->load(world->layers(), world.get(),
                norva::Value(norva::Table::record({{"viewID", viewId}, {"hp", 10}})));
        return u;
    }
};

TEST_F(ViewHandlerTest, ViewsThatCannotCompleteCallBackTwoFramesLater)
{
    auto vh = ViewHandler::create(norva::Value(VIEW), world->layers());
    struct Case {
        std::optional<std::string> name;
        plat::Timer::Mode mode;
    };
    // None of the three has an end to wait for: a name the row lacks, a loop, and no view at all.
    // The handler has to call back by itself, or a caller waiting for completion would hang.
    const Case cases[] = {{std::string("Missing"), ANIM_MODE_NORMAL},
                          {std::string("StandF"), ANIM_MODE_LOOP},
                          {std::nullopt, ANIM_MODE_NORMAL}};
    for (const Case& c : cases) {
        bool done = false;
        vh->changeView(c.name, c.mode, [&] { done = true; });
        // callLaterFrame(2): two frames after its first step, the third frame from now.
        EXPECT_EQ(framesUntil(done), 3) << c.name.value_or("(none)");
    }
    EXPECT_FALSE(vh->isEnabled());
    EXPECT_TRUE(log.contains("changeView: the view row lacks the name;"));
    // "Missing" was already asked for in the first case, so after this clear a second warning
    // would show up as a new line.
    log.clear();
    vh->changeView(std::string("Missing"));
    EXPECT_FALSE(log.contains("changeView")) << "once per view id and name";
    vh->changeView(std::string("StandF"));
    EXPECT_TRUE(vh->isEnabled());
    EXPECT_EQ(vh->curViewName(), "StandF");
}

TEST_F(ViewHandlerTest, APlayOnceViewCompletesOnceThroughItsMainAnimation)
{
    auto vh = ViewHandler::create(norva::Value(VIEW), world->layers());
    int completions = 0;
    bool done = false;
    vh->changeView(std::string("Create"), ANIM_MODE_NORMAL, [&] {
        ++completions;
        done = true;
    });
    const int n = framesUntil(done);
    // From 30 to 35 frames: room for a few start-up frames, yet far above the 3 frames of the
    // fallback, so a fallback cannot pass for the animation's own end.
    EXPECT_GT(n, 29);
    EXPECT_LT(n, 36);
    frames(60);
    EXPECT_EQ(completions, 1);
    // Switching away stops the view without its completion.
    done = false;
    vh->changeView(std::string("Create"), ANIM_MODE_NORMAL, [&] { done = true; });
    // Five frames are well short of the 30 the view needs, so the switch interrupts it; the 60
    // that follow would be enough for a stale completion to arrive.
    frames(5);
    vh->changeView(std::string("StandF"));
    frames(60);
    EXPECT_FALSE(done);
    EXPECT_TRUE(vh->preView() != nullptr);
}

TEST_F(ViewHandlerTest, BadViewRowsAreLoggedOnceAndShowNothing)
{
    auto none = ViewHandler::create(norva::Value(999), world->layers());
    EXPECT_TRUE(log.contains("createViews err, viewID is invalid:"));
    EXPECT_TRUE(none->views().empty());
    log.clear();
    auto again = ViewHandler::create(norva::Value(999), world->layers());
    EXPECT_FALSE(log.contains("createViews err")) << "once per view id";
    EXPECT_EQ(again->getCurPlayer(), nullptr);
    EXPECT_TRUE(log.contains("getCurPlayer warning: curView is nil"));

    auto rows = norva::Table::make();
    auto byName = norva::Table::make();
    // The effAnims list is read in pairs of layer index and animation: -1 with STAND_ANIM makes
    // the one effect, and the trailing 1 has no partner and is left out.
    byName->set("StandF",
                norva::Value(norva::Table::record(
                    {{"viewAnimID", STAND_ANIM}, {"effAnims", norva::Table::list({-1, STAND_ANIM, 1})}})));
    rows->set(norva::Value(777), norva::Value(byName));
    gfInitOneDataTable(DATA_KEY_VIEW, norva::Value(rows));
    auto odd = ViewHandler::create(norva::Value(777), world->layers());
    EXPECT_TRUE(log.contains("effAnims of odd length"));
    ASSERT_EQ(odd->views().count("StandF"), 1u);
    EXPECT_EQ(odd->views().at("StandF").eff.size(), 1u);
    EXPECT_EQ(odd->views().at("StandF").eff[0]->layerIndex, -1);
}

TEST_F(ViewHandlerTest, AnOldLifesFallbackDoesNotTouchTheNextLife)
{
    auto u = unit(999); // no view row: the creation view falls back two frames later
    u->setNextState(ST_CREATE);
    frames(1);
    // Taken before the removal, because the same object carries a new id in its next life.
    const auto firstLife = u->objID();
    u->removeFromWorld();
    // The tick carries out the removal and the pool's update then resets the object; without both
    // steps the next request would not meet the recycled unit.
    tick(0);
    norva::PoolManager::get().update();
    auto next = unit(999);
    ASSERT_EQ(next, u) << "the pool hands the same object out again";
    EXPECT_NE(next->objID(), firstLife);
    next->setNextState(ST_CREATE);
    // The old life used one of its three frames, so these two bring its callback due, while the
    // new life has had only two of its own three.
    frames(2); // the old life's fallback is due now
    EXPECT_EQ(next->getState(), ST_CREATE);
    frames(1);
    EXPECT_EQ(next->getState(), ST_STANDBY);
}

TEST_F(ViewHandlerTest, AUnitWithoutViewsStaysInCreation)
{
    auto u = std::dynamic_pointer_cast<TestUnit>(world->addPhysicsObject(TYPE_ENEMY, 1));
    // The row has no viewID, so the unit gets no handler and nothing calls back to end its
    // creation.
    u->load(world->layers(), world.get(), norva::Value(norva::Table::record({{"hp", 5}})));
    u->setNextState(ST_CREATE);
    EXPECT_TRUE(log.contains("unit viewHandler is nil, type:"));
    frames(10);
    tick(1);
    EXPECT_EQ(u->getState(), ST_CREATE);
    u->hurt(10);
    EXPECT_EQ(u->hp(), 5) << "no damage in creation";
}

TEST_F(ViewHandlerTest, HandlersArePooledPerViewIdAndKeepTheirViews)
{
    auto u = unit(VIEW);
    auto vh = u->viewHandler();
    ASSERT_TRUE(vh);
    // The address is kept, not the content: finding the same address after recycling shows that
    // the map entry was never rebuilt.
    const auto* createView = &vh->views().at("Create");
    u->setNextState(ST_CREATE);
    u->removeFromWorld();
    tick(0);
    EXPECT_TRUE(vh->hasRecycle());
    EXPECT_FALSE(vh->isEnabled());
    norva::PoolManager::get().update();
    EXPECT_FALSE(vh->hasRecycle()) << "the pool's reset";
    auto v = unit(VIEW);
    EXPECT_EQ(v->viewHandler(), vh);
    EXPECT_EQ(&vh->views().at("Create"), createView);
}

} // namespace

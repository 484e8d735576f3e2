/*
 * Walks three pooled enemy units round a closed path in a live battle world and checks by sampled
 * pixels that the figures and one life bar are drawn where the units' state says. The fixture
 * swaps in its own unit class for the enemy pool type, so the world's own creation call hands out
 * the units under test. Each unit is loaded, given its path and shadow, and only then told to
 * enter its creation state. The frame pump advances the world, and each shot draws a frame and
 * reads the window back before any pixel is looked at.
 */
#include "battlekit/FramePump.h"
#include "games/data/GamePoolConfig.h"
#include "games/factory/AnimationWiring.h"
#include "games/globals/GameConst.h"
#include "games/globals/GlobalVars.h"
#include "games/globals/_GVar.h"
#include "games/system/battle/Unit.h"
#include "games/system/battle/ViewHandler.h"
#include "games/system/battle/World.h"
#include "games/ui/component/cLifeBar.h"
#include "norva/core/Table.h"
#include "norva/display/Scene.h"
#include "norva/factory/AniHelper.h"
#include "norva/manager/PoolManager.h"
#include "norva/manager/TextureManager.h"
#include "norva/manager/ThemeManager.h"
#include "platform/Image.h"
#include "platform/Window.h"
#include "support/GamePools.h"
#include "support/BattleRender.h"
#include "support/GalleryRun.h"
#include "support/TempDir.h"
#include "support/WidgetFixtures.h"
#include "support/Services.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace velkin;

namespace {

// An enemy as the enemy class will be: its row's views, its own height for the bar.
class WalkingUnit : public Unit {
public:
    std::string className() const override { return "WalkingUnit"; }
    void init() override
    {
        Unit::init();
        setType(TYPE_ENEMY);
        setInsertToDistribution(true);
    }
    void load(const BattleLayersPtr& layers, World* w, const norva::Value& row) override
    {
        Unit::load(layers, w, row);
        // The bar check in the test counts on this height: it expects the bar at y - 70 - 14.
        setH(70);
        createEnemyHpBar();
    }
};

// The shadow picture comes with the content families; a soft grey disc stands in.
plat::Image shadowDisc()
{
    plat::Image shadow;
    shadow.width = shadow.height = 32;
    shadow.pixels.assign(32 * 32 * 4, 0);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if ((x - 16) * (x - 16) + (y - 16) * (y - 16) * 4 < 15 * 15) {
                // The factor 4 on the vertical term flattens the disc to an ellipse: the limit is
                // 225, so it reaches 14 columns from the centre (196) but only 7 rows (4 * 49 =
                // 196).
                std::uint8_t* p = &shadow.pixels[(static_cast<std::size_t>(y) * 32 + x) * 4];
                p[0] = p[1] = p[2] = 90;
                p[3] = 255;
            }
    return shadow;
}

class BattleUnitsRender : public testing_support::BattleRenderFixture {
protected:
    void SetUp() override
    {
        setUpBattle({{SRC_SHADOW, shadowDisc()}});
        // A fatal failure inside setUpBattle leaves only that helper, so it has to be looked for
        // here before the world is used.
        if (HasFatalFailure())
            return;
        // The test casts what addPhysicsObject returns to WalkingUnit, which holds only while this
        // registration is the one in force for TYPE_ENEMY.
        norva::PoolManager::get().register_(
            TYPE_ENEMY, [](const norva::Value&, norva::Args) { return std::make_shared<WalkingUnit>(); },
            [](const norva::ObjectPtr& o, norva::Args) {
                if (auto u = std::dynamic_pointer_cast<WalkingUnit>(o))
                    u->init();
            });
        world->state().startGame = true;
    }
};

TEST_F(BattleUnitsRender, ThreeEnemiesWalkALoopedPathWithShadowsAndOneShowsItsBar)
{
    battlekit::FramePump pump;
    pump.driveWorld(world);
    const long long rows[] = {200101, 200102, 200103};
    std::vector<std::shared_ptr<WalkingUnit>> units;
    for (int i = 0; i < 3; ++i) {
        auto u = std::dynamic_pointer_cast<WalkingUnit>(world->addPhysicsObject(TYPE_ENEMY, rows[i]));
        ASSERT_TRUE(u);
        u->load(world->layers(), world.get(), gfGetEnemyData(rows[i]));
        ASSERT_TRUE(u->viewHandler()) << rows[i];
        BattlePath path;
        // Starts are 200 apart and each circuit is 120 wide, so the three stay in their own
        // columns: 200 to 320, 400 to 520, 600 to 720.
        path.startX = 200 + 200 * i;
        path.startY = 200;
        path.points = {{path.startX + 120, 200, 0}, {path.startX + 120, 420, 0}, {path.startX, 420, 0}};
        // The end is the start point again, which closes the rectangle for the loop.
        path.end = std::array<double, 3>{path.startX, 200, 0};
        path.loopCount = 1;
        u->setPath(path);
        u->addShadow();
        u->setNextState(ST_CREATE);
        units.push_back(u);
    }
    pump.step(60); // creation views, then walking
    for (auto& u : units)
        EXPECT_EQ(u->getState(), ST_NORMAL);
    units[0]->hurt(20);
    // Later shots check the bar only while it shows, so this is the one place that demands it
    // appears at all.
    ASSERT_TRUE(units[0]->hpBarShow());

    plat::Window& w = plat::Window::get();
    for (int shot = 0; shot < 3; ++shot) {
        pump.step(20);
        const std::string file = drawFrame("battle_units_" + std::to_string(shot) + ".png");
        ASSERT_TRUE(w.capture(file));
        ASSERT_TRUE(w.readPixels(m_pixels));
        for (auto& u : units) {
            // The figure stands on its position: something is drawn just above its feet.
            const int x = static_cast<int>(u->x()), y = static_cast<int>(u->y());
            // The grid has 11 rows by 7 columns, 77 samples; more than 10 must be brighter than
            // the ground, which leaves room for gaps between limbs.
            int lit = 0;
            for (int dy = -30; dy <= 0; dy += 3)
                for (int dx = -9; dx <= 9; dx += 3) {
                    const auto p = pixel(std::clamp(x + dx, 0, W - 1), std::clamp(y + dy, 0, H - 1));
                    lit += p.r + p.g + p.b > 60;
                }
            EXPECT_GT(lit, 10) << "unit " << u->id() << " at " << x << "," << y << " shot " << shot;
        }
        // The hurt one's bar above its head, filled to 40 of 60 from the left while shown.
        auto& hurt = units[0];
        // The bar may have gone again by a later shot, and then there is nothing to measure.
        if (hurt->hpBarShow()) {
            const auto [bx, by] = hurt->hpBar()->widget()->getPos();
            // It follows the unit in the unit's update, before the unit's move of that update.
            EXPECT_NEAR(bx, hurt->x() - 35, 2);
            EXPECT_NEAR(by, hurt->y() - 70 - 14, 2);
            // Green only in the filled two thirds (the value text and the cursor sit on top).
            auto green = [&](int x0, int x1) {
                int n = 0;
                for (int x = x0; x < x1; ++x)
                    for (int y = static_cast<int>(by) + 2; y < static_cast<int>(by) + 12; ++y) {
                        const auto p = pixel(x, y);
                        n += p.g > 120 && p.g > p.r + 20 && p.g > p.b + 40;
                    }
                return n;
            };
            // Two thirds of a bar 70 wide end near 46.7, so columns 45 to 47 are left out of both
            // counts and rounding at the edge cannot tip either.
            const int left = static_cast<int>(bx);
            EXPECT_GT(green(left + 2, left + 45), 40) << "shot " << shot;
            EXPECT_EQ(green(left + 48, left + 69), 0) << "shot " << shot;
        }
    }
}

} // namespace

#include "battlekit/FramePump.h"
#include "games/data/GamePoolConfig.h"
#include "games/globals/GameConst.h"
#include "games/globals/GlobalVars.h"
#include "games/globals/_GVar.h"
#include "games/system/battle/BattleObserver.h"
#include "games/system/battle/Bullet.h"
#include "games/system/battle/Enemy.h"
#include "games/system/battle/Item.h"
#include "games/system/battle/Tower.h"
#include "games/system/battle/ViewHandler.h"
#include "games/system/battle/World.h"
#include "norva/display/Scene.h"
#include "norva/display/Sprite.h"
#include "norva/manager/TextureManager.h"
#include "norva/manager/ThemeManager.h"
#include "platform/Image.h"
#include "platform/Window.h"
#include "support/BattleRender.h"
#include "support/GalleryRun.h"
#include "support/GamePools.h"
#include "support/Services.h"
#include "support/TempDir.h"
#include "support/WidgetFixtures.h"

#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>

using namespace velkin;

namespace {

// Rows of the game's placeholder data set: a one-star swordsman, a green slime, a gold coin.
constexpr long long TOWER_ID = 1011001;
constexpr long long ENEMY_ID = 200101;
constexpr long long GOLD_ITEM = 10001;

// The range picture is a ring (radius 200 to 218 of the picture's 220), pure red, so the drawn
// circle can be told from the figures and measured.
plat::Image rangeRing()
{
    plat::Image img;
    img.width = img.height = 440;
    img.pixels.assign(440 * 440 * 4, 0);
    for (int y = 0; y < 440; ++y)
        for (int x = 0; x < 440; ++x) {
            const double r = std::hypot(x + 0.5 - 220, y + 0.5 - 220);
            if (r >= 200 && r <= 218) {
                std::uint8_t* p = &img.pixels[(static_cast<std::size_t>(y) * 440 + x) * 4];
                p[0] = 255;
                p[3] = 255;
            }
        }
    return img;
}

struct BulletWatch : BattleObserver {
    BulletWatch() : previous(battleObserver()) { battleObserver() = this; }
    ~BulletWatch() override { battleObserver() = previous; }
    void fire(const PhysicsObject&, const PhysicsObject& bullet) override
    {
        fired.push_back(const_cast<PhysicsObject*>(&bullet));
    }
    std::vector<PhysicsObject*> fired;
    BattleObserver* previous;
};

class BattleSkirmishRender : public testing_support::BattleRenderFixture {
protected:
    void SetUp() override
    {
        setUpBattle({{Tower::RANGE_PICTURE, rangeRing()}});
        if (HasFatalFailure())
            return;
        world->state().missionHP = world->state().missionMaxHP = 10;
    }
    std::string shoot(const std::string& name)
    {
        const std::string file = drawFrame(name);
        EXPECT_TRUE(plat::Window::get().capture(file));
        EXPECT_TRUE(plat::Window::get().readPixels(m_pixels));
        return file;
    }
    // Pixels drawn (not the black ground) in a box around a point.
    int litAround(double cx, double cy, int half)
    {
        int lit = 0;
        for (int dy = -half; dy <= half; ++dy)
            for (int dx = -half; dx <= half; ++dx) {
                const auto p = pixel(std::clamp(static_cast<int>(cx) + dx, 0, W - 1),
                                     std::clamp(static_cast<int>(cy) + dy, 0, H - 1));
                lit += p.r + p.g + p.b > 60;
            }
        return lit;
    }
    bool ringRed(double x, double y)
    {
        const auto p = pixel(static_cast<int>(x), static_cast<int>(y));
        return p.r > 200 && p.g < 60 && p.b < 60;
    }
};

TEST_F(BattleSkirmishRender, ABulletFliesTheRangeShowsAndALootItemLands)
{
    battlekit::FramePump pump;
    pump.driveWorld(world);
    auto end = world->createEndObject(80, 330);
    auto tower = world->createTower(TOWER_ID, 300, 330);
    ASSERT_TRUE(end && tower);
    pump.step(20);
    world->state().startGame = true;
    BulletWatch watch;
    BattlePath path;
    path.startX = 560;
    path.startY = 330;
    path.points = {{560, 330, 0}, {80, 330, 0}};
    path.end = std::array<double, 3>{80, 330, 0};
    auto enemy = world->createEnemy(ENEMY_ID, path);
    ASSERT_TRUE(enemy);
    enemy->setLoc(560, 330);

    // A bullet in flight, well clear of both the tower and its target.
    Bullet* flying = nullptr;
    const int ran = pump.runUntil(
        [&] {
            // Drawn every frame as the game is, so a new view's pictures are loaded when shown.
            plat::Window::get().renderFrame();
            for (auto* b : watch.fired) {
                auto* bullet = dynamic_cast<Bullet*>(b);
                if (bullet && bullet->getState() == ST_NORMAL && bullet->x() > tower->x() + 50 &&
                    bullet->x() < enemy->x() - 40) {
                    flying = bullet;
                    return true;
                }
            }
            return false;
        },
        900);
    ASSERT_TRUE(flying) << "no bullet in flight after " << ran << " frames";
    EXPECT_EQ(flying->dir(), DIR_F) << "steered, it still shows its front views";
    shoot("battle_skirmish_bullet.png");
    // The placeholder bullet is a cyan streak, its head ahead of its point: cyan along the line
    // from the tower to the enemy around the bullet, none beyond the enemy.
    const double bx = flying->x(), by = flying->y();
    auto cyan = [&](double x0, double x1) {
        int n = 0;
        for (int x = static_cast<int>(x0); x < static_cast<int>(x1); ++x)
            for (int y = static_cast<int>(by) - 6; y <= static_cast<int>(by) + 6; ++y) {
                const auto p = pixel(std::clamp(x, 0, W - 1), std::clamp(y, 0, H - 1));
                n += p.b > 150 && p.g > 150 && p.r < 150;
            }
        return n;
    };
    EXPECT_GT(cyan(bx - 40, bx + 60), 20) << "the bullet at " << bx << "," << by;
    EXPECT_EQ(cyan(tower->x() - 100, tower->x()), 0);
    EXPECT_EQ(cyan(enemy->x() + 60, enemy->x() + 200), 0);

    // The tower under a point on it shows its range circle, scaled to its skill's range.
    auto found = world->searchTower(tower->x(), tower->y() - 20);
    ASSERT_TRUE(found);
    ASSERT_EQ(found->first, tower);
    found->first->showRange();
    ASSERT_TRUE(tower->rangeSprite());
    const double range = 170;
    EXPECT_DOUBLE_EQ(tower->rangeSprite()->getScl()[0], range / Tower::RANGE_PICTURE_RADIUS);
    pump.step(2);
    shoot("battle_skirmish_range.png");
    const auto c = tower->getCenterLoc();
    const double scale = range / Tower::RANGE_PICTURE_RADIUS;
    int onRing = 0, outside = 0, inside = 0;
    for (int deg = 0; deg < 360; deg += 15) {
        const double a = deg * 3.14159265358979 / 180;
        onRing += ringRed(c[0] + std::cos(a) * 209 * scale, c[1] + std::sin(a) * 209 * scale);
        outside += ringRed(c[0] + std::cos(a) * 228 * scale, c[1] + std::sin(a) * 228 * scale);
        inside += ringRed(c[0] + std::cos(a) * 190 * scale, c[1] + std::sin(a) * 190 * scale);
    }
    EXPECT_GE(onRing, 22) << "of 24 points on the circle";
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(inside, 0);
    tower->hideRange();

    // A coin dropped on the field hops and lies where its hop ended.
    auto item = world->addItem(GOLD_ITEM, 640, 480, 0, ITEM_TYPE_GOLD, 5);
    ASSERT_TRUE(item);
    pump.runUntil([&] { return item->getState() == ST_STAND; }, 600);
    ASSERT_EQ(item->getState(), ST_STAND);
    EXPECT_LE(std::abs(item->x() - 640), 50);
    EXPECT_LE(std::abs(item->y() - 480), 40);
    // The coin spins, edge-on in some frames: over a turn it covers its own point, never a
    // point beside it.
    int most = 0, beside = 0;
    for (int f = 0; f < 12; ++f) {
        pump.step(2);
        shoot("battle_skirmish_item.png");
        most = std::max(most, litAround(item->x(), item->y(), 10));
        beside += litAround(item->x() + 90, item->y(), 5);
    }
    EXPECT_GT(most, 300) << "the item at " << item->x() << "," << item->y();
    EXPECT_EQ(beside, 0) << "nothing beside it";
}

} // namespace

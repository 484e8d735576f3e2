#pragma once

#include "games/data/GamePoolConfig.h"
#include "games/factory/AnimationWiring.h"
#include "games/globals/GameConst.h"
#include "games/globals/GlobalVars.h"
#include "games/globals/_GVar.h"
#include "games/system/battle/PhysicsObject.h"
#include "games/system/battle/Unit.h"
#include "games/system/battle/ViewDriver.h"
#include "games/system/battle/World.h"
#include "norva/core/Table.h"
#include "norva/factory/AniHelper.h"
#include "norva/manager/PoolManager.h"
#include "norva/util/MsgManager.h"
#include "support/GamePools.h"
#include "support/DisplayFixture.h"
#include "support/Services.h"
#include "support/SeamRecorder.h"
#include "support/StandInWorldScene.h"

#include <memory>

namespace battle_test {

// A plain grid member of a type at a point.
inline std::shared_ptr<velkin::PhysicsObject> member(const std::string& type, double x, double y,
                                                     double radius = 0)
{
    auto obj = std::make_shared<velkin::PhysicsObject>();
    obj->init();
    obj->setType(type);
    obj->setInsertToDistribution(true);
    obj->setLoc(x, y);
    obj->setRadius(radius);
    return obj;
}

// A unit of the enemy type, as the enemy class will be.
class TestUnit : public velkin::Unit {
public:
    std::string className() const override { return "TestUnit"; }
    void init() override
    {
        Unit::init();
        setType(velkin::TYPE_ENEMY);
        setInsertToDistribution(true);
    }
    int drops = 0;
    void drop() override { ++drops; }
};

// A fresh display world with the game's pools (the enemy context makes TestUnits), data tables
// given in code, the timed view driver and a world with its root, grid and layers.
class BattleFixture : public testing_support::DisplayFixture {
protected:
    BattleFixture()
    {
        testing_support::installGamePools();
        norva::PoolManager::get().register_(
            velkin::TYPE_ENEMY, [](const norva::Value&, norva::Args) { return std::make_shared<TestUnit>(); },
            [](const norva::ObjectPtr& o, norva::Args) {
                if (auto u = std::dynamic_pointer_cast<TestUnit>(o))
                    u->init();
            });
        velkin::viewDriverKind() = velkin::ViewDriverKind::Timed;
        velkin::timedAnimTable().clear();
        velkin::VIEW_W = 960;
        velkin::VIEW_H = 640;
        world = velkin::World::create();
        world->setScene(standInScene);
        world->createWorldObjects();
        world->createMapLayers(nullptr);
    }
    ~BattleFixture() override
    {
        world->dispose();
        world.reset();
        velkin::viewDriverKind() = velkin::ViewDriverKind::Real;
        velkin::timedAnimTable().clear();
        testing_support::releaseGamePools();
    }

    // Views of one view id: name → main animation id.
    void giveViews(long long viewId, std::initializer_list<std::pair<const char*, long long>> views)
    {
        auto rows = norva::Table::make();
        auto byName = norva::Table::make();
        for (auto& [name, anim] : views)
            byName->set(name, norva::Value(norva::Table::record(
                                  {{"viewAnimID", anim}, {"effAnims", norva::Table::make()}})));
        rows->set(norva::Value(viewId), norva::Value(byName));
        m_views = rows;
        velkin::gfInitOneDataTable(velkin::DATA_KEY_VIEW, norva::Value(rows));
    }
    void giveAnim(long long animId, double fps, double length, double w = 40, double h = 60)
    {
        velkin::timedAnimTable()[animId] = velkin::TimedAnim{fps, length, w, h};
    }
    // Steps the world once as the tick's steps 3 and 4 with that step.
    void tick(double step)
    {
        world->state().worldTime += step;
        world->state().lastFrameDT = step;
        world->updateObjects();
    }

    // The scene the world asks for its windows and widgets until a test loads a mission.
    std::shared_ptr<testing_support::StandInWorldScene> standInScene =
        std::make_shared<testing_support::StandInWorldScene>();
    std::shared_ptr<velkin::World> world;
    norva::TablePtr m_views;
    // The world's drops, rewards and game overs, whatever observer a test adds.
    testing_support::SeamRecorder seams;
};

} // namespace battle_test

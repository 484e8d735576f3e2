#pragma once

#include "games/_SceneBase.h"
#include "games/scenes/BattleViews.h"
#include "games/system/guide/WorldPausing.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace norva::hammer {
class Hammer;
}

namespace velkin {

class Tower;
class World;

// The scene of one battle: 100 loading frames (the world made at the 60th), then the world
// driven on every second frame, heroes moved between build bases by hold, drag and release, the
// saved or an automatic formation placed when the battle starts, and the battle windows' scene
// messages. It owns its world and gives it up when it goes.
class ScenePlay : public SceneBase_, public BattleViews, public WorldPausing {
public:
    // A drop this close to a build base lands on it.
    static constexpr double BUILD_LOC_RANGE = 80;
    // Released below VIEW_H minus this, a lifted hero goes back to the roster.
    static constexpr double ROSTER_LINE_FROM_BOTTOM = 160;
    static constexpr double LIFT_SECONDS = 0.3;
    static constexpr double LIFT_SCALE = 1.5;
    static constexpr int MAX_KEY_SPEED = 4;

    std::string className() const override { return "ScenePlay"; }

    void onCreate(const norva::Params& params) override;
    void onLoading() override;
    void onResume() override;
    void onPause() override;
    void onEnterFrame() override;
    void onKeyDown(norva::Event& e) override;
    void onTouchDown(norva::Event& e) override;
    void onTouchMove(norva::Event& e) override;
    void onTouchUp(norva::Event& e) override;
    void onDestroy() override;

    // What the world calls.
    void buildSaveBattleTower() override;
    void gameWin(const norva::Value& star, const norva::Value& awards, const norva::Value& firstAwards) override;
    void gameLose() override;
    void postMsg(SceneMessage message) override { static_cast<void>(SceneBase_::postMsg(std::move(message))); }
    void resetTower(const norva::Value& index) override;
    std::shared_ptr<norva::Scene> renderScene() override;

    // The tutorial's hold and release of the battle.
    void pauseWorld() override;
    void resumeWorld() override;

    // Fills every empty base with the first free roster heroes; the record is not saved.
    void autoSetTower();

    // The gesture steps, with the gesture's centre in window coordinates.
    void holdAt(double windowX, double windowY);
    void dragAt(double windowX, double windowY);
    void releaseAt(double windowX, double windowY);

    long long levelId = 0;
    std::optional<int> gameMode;
    int loadingStep = 0;
    std::shared_ptr<World> world;
    std::shared_ptr<norva::hammer::Hammer> layerHammer;
    std::shared_ptr<Tower> selectTower;
    // The 1-based number of the base selectTower was lifted from.
    std::optional<int> fromLoc;
    // The world drive as it happened: how often, and the wall time the
    // world's updates took (the benchmark's share of a frame).
    struct DriveStats {
        std::uint64_t updates = 0;
        double worldSeconds = 0;
    };
    DriveStats drive;

    // Shared by every battle scene of the run: the frame toggle (1 at start, flipped on every
    // frame step of a battle scene, never reset in the game) and the key speed (1..4).
    static int frameToggle();
    static int keySpeed();
    // Back to their start values; the process's services do it, so each test starts from 1.
    static void resetShared();

private:
    // The first frame that found the battle over has logged it (the simulator's cross-check).
    bool m_overLogged = false;

    void registerPlayMessages();
    void bindGestures();
    void onBattle();
    void onCreateTower(const SceneMessage& message);
    void reloadMission(long long missionId);
    void liftAnimation(const std::shared_ptr<Tower>& tower);
    std::weak_ptr<WorldScene> selfAsWorldScene();
    norva::ScenePtr selfAsScene();
};

// `velkin --battle ID [--fire]`: test tooling that opens the battle instead of the title. Set from
// the command line before the entry (like the host's launch values, it is no service: the entry's
// start of the services would put it back).
struct BattleLaunch {
    std::optional<long long> levelId;
    bool fire = false;
    // Under --seed: applied again whenever a battle scene loads its mission, so the game and
    // the simulator draw the same numbers from the load on.
    std::optional<std::uint64_t> seed;
};
BattleLaunch& battleLaunch();
// Called where the title would open: opens the battle scene of the launch and sends, on the
// next frame, the roster and base info requests the placement needs (never the mission list,
// whose reply opens the hub). A launch without a mission row ends the run with code 2. False
// when no battle launch was asked for.
bool openBattleLaunch();

} // namespace velkin

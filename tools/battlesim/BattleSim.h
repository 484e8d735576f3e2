#pragma once

// A headless, seeded battle of one mission: the data tables, pools and a record store in a
// temporary folder, the client's requests answered by the in-process local server (or canned
// replies), a world with the simulator's own stand-in for the battle scene, the opening story
// read to its end, heroes placed, and the battle run to its result. Test and benchmark tooling.

#include "battlekit/BattleEventLog.h"
#include "battlekit/FramePump.h"
#include "norva/core/Value.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velkin {
class World;
}

namespace battlesim {

struct SkillUse {
    std::uint64_t frame = 0;
    std::string name;
    double x = 0, y = 0;
};

struct Options {
    long long mission = 70001;
    bool fire = false;
    std::uint64_t seed = 1;
    double speed = 1;
    bool realViews = false;
    bool cannedServer = false;
    bool pickItems = false;
    std::vector<SkillUse> skills;
    // Base number → hero data id; empty: the automatic placement.
    std::vector<std::pair<int, long long>> formation;
    std::string logFile;
    double enemyScale = 1;
    std::uint64_t maxFrames = 60 * 60 * 30;
    // Rows laid over the data tables after they load ({table key: {row id: row}}): the tests'
    // fixture pack.
    std::string packFile;
    // Runs once the data tables are loaded and before the mission is, for benchmarks that tune
    // rows (denser waves, sturdier enemies).
    std::function<void()> tuneTables;
    // Whether the event log is kept (a benchmark's run keeps none).
    bool events = true;
    // The record store's folder; a fresh temporary folder (removed afterwards) when empty.
    std::string storeDir;
    // The calendar clock of the run (whole Unix seconds): the server's power, days and dates.
    std::int64_t now = 1767225600; // 2026-01-01 00:00 UTC
};

// The options of the command line (without the program name); nothing, with the reason, for
// a malformed one.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error);
std::string usage();

class BattleSim {
public:
    explicit BattleSim(Options options);
    ~BattleSim();
    BattleSim(const BattleSim&) = delete;
    BattleSim& operator=(const BattleSim&) = delete;

    // Boots and loads the mission; false (logged) when it cannot be played.
    [[nodiscard]] bool start();
    void stepFrame();
    // A user skill thrown now, as the HUD's button and a touch of the field do.
    void useSkill(const SkillUse& use);
    // A result was reached (win, loss, or the end of a run that no reply follows).
    bool finished() const;
    // start, then frames until finished or the frame cap; false when the start failed.
    [[nodiscard]] bool run();

    std::string summaryJson() const;
    const battlekit::BattleEventLog& events() const { return *m_events; }
    std::string eventText() const { return m_events ? m_events->text() : std::string(); }
    const std::shared_ptr<velkin::World>& world() const { return m_world; }
    std::uint64_t frame() const { return m_pump ? m_pump->frame() : 0; }
    const Options& options() const { return m_options; }
    // Wall-clock cost of the world updates so far, in seconds, and their number (for benches).
    double updateSeconds() const { return m_updateSeconds; }
    std::uint64_t updates() const { return m_updates; }

    struct Scene;

private:
    void bootServices();
    bool overlayPack();
    void scaleGroups();
    void worldStep(double engineTime);
    void afterUpdate(int stateBefore, double seenT);
    void pickItems();
    // A line for every change of the world's state, whoever made it.
    void noteState();
    void note(const char* kind, const std::string& fields);
    void useSkills();

    Options m_options;
    std::string m_tempDir;
    std::unique_ptr<battlekit::FramePump> m_pump;
    std::unique_ptr<battlekit::BattleEventLog> m_events;
    struct Net;
    std::unique_ptr<Net> m_net;
    std::shared_ptr<Scene> m_scene;
    std::shared_ptr<velkin::World> m_world;
    std::shared_ptr<void> m_storyReader;
    std::size_t m_nextSkill = 0;
    bool m_started = false;
    // Wave bookkeeping for the log: the pending groups (group id, start time) before an update,
    // the world time the last running tick saw.
    std::vector<std::pair<long long, double>> m_pendingBefore;
    std::optional<double> m_lastRunningSeen;
    bool m_gameOverSeen = false;
    int m_lastState = -1;
    std::int64_t m_lastEnemyId = 0;
    double m_lastHP = 0;
    long long m_groupsStarted = 0;
    double m_updateSeconds = 0;
    std::uint64_t m_updates = 0;
};

} // namespace battlesim

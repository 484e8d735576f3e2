#pragma once

#include "games/system/battle/BattleObserver.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace velkin {
class World;
}

namespace battlekit {

// The battle's observer, written as JSON lines: frame, world time (in the shortest form that
// reads back the same double, so a check recomputes the code's own comparisons), kind and the
// object ids. Installed while it lives.
class BattleEventLog : public velkin::BattleObserver {
public:
    BattleEventLog(std::function<std::uint64_t()> frame, const velkin::World* world);
    ~BattleEventLog() override;
    BattleEventLog(const BattleEventLog&) = delete;
    BattleEventLog& operator=(const BattleEventLog&) = delete;

    const std::vector<std::string>& lines() const { return m_lines; }
    std::string text() const;

    void spawn(const velkin::PhysicsObject& obj) override;
    void state(const velkin::PhysicsObject& obj, int state) override;
    void search(const velkin::PhysicsObject& skill, int found) override;
    void fire(const velkin::PhysicsObject& from, const velkin::PhysicsObject& bullet) override;
    void hit(const velkin::PhysicsObject* from, const velkin::PhysicsObject& to, double dmg) override;
    void death(const velkin::PhysicsObject& obj) override;
    void buff(const velkin::PhysicsObject& buff, const velkin::PhysicsObject& target, bool added) override;
    void drop(const velkin::PhysicsObject& from, std::string_view itemType, double amount) override;
    void pick(const velkin::PhysicsObject& item) override;
    void request(std::string_view name) override;
    void hudMessage(std::string_view msgId) override;

    // A line of the log's own kind with fields given as JSON members (",\"a\":1"), for what a
    // driver of the world observes itself (wave starts, the mission's life, the world's state).
    void note(const char* kind, const std::string& fields) { add(head(kind) + fields + "}"); }

    // The shortest text that reads back as the same double.
    static std::string roundTrip(double v);

private:
    std::string head(const char* kind) const;
    void add(std::string line) { m_lines.push_back(std::move(line)); }

    std::function<std::uint64_t()> m_frame;
    const velkin::World* m_world;
    std::vector<std::string> m_lines;
    velkin::BattleObserver* m_previous = nullptr;
};

} // namespace battlekit

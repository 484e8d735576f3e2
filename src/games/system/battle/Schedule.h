#pragma once

#include "games/model/FSMObject.h"
#include "norva/core/Value.h"

#include <functional>
#include <limits>
#include <map>
#include <vector>

namespace velkin {

class World;

// Tasks that run when world time reaches their time: bullet burst ticks, skill magazines. Made
// by World::createSchedule, kept in the world's object root, not pooled. Due tasks run in the
// order they were added; a task due exactly at the world time runs in that update.
class Schedule : public FSMObject {
public:
    using Func = std::function<void(norva::Args)>;
    struct Task {
        double exAtTime = 0;
        Func exFunc;
        std::vector<norva::Value> params;
    };

    explicit Schedule(World* world = nullptr) : m_world(world) {}

    void initSchedule();
    // The task's id.
    int addTask(double time, Func fn, std::vector<norva::Value> params = {});
    // Root update: arguments (world time, step).
    void update(norva::Args args = {}) override;
    void updateAt(double worldTime);
    void cleanTask() { clearTasks(); }
    void removeFromWorld();
    void recycle() override;

    int nextID() const { return m_nextID; }
    const std::map<int, Task>& scheduledTasks() const { return m_scheduledTasks; }
    World* world() const { return m_world; }

private:
    // A task's place in the due-time heap: earliest time first, then the earlier id.
    struct Due {
        double time;
        int id;
    };
    static bool laterThan(const Due& a, const Due& b)
    {
        return a.time > b.time || (a.time == b.time && a.id > b.id);
    }
    void clearTasks();

    int m_nextID = 0;
    std::map<int, Task> m_scheduledTasks;
    // One entry per task held (a time that is not a number is kept as due at once), so an update
    // touches only what is due, however many tasks wait.
    std::vector<Due> m_dueHeap;
    // The ids an update runs, in adding order; kept for its capacity.
    std::vector<int> m_running;
    World* m_world = nullptr;
};

} // namespace velkin

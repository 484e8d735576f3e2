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
    void cleanTask() { m_scheduledTasks.clear(); }
    void removeFromWorld();
    void recycle() override;

    int nextID() const { return m_nextID; }
    const std::map<int, Task>& scheduledTasks() const { return m_scheduledTasks; }
    World* world() const { return m_world; }

private:
    int m_nextID = 0;
    std::map<int, Task> m_scheduledTasks;
    // No task is due before this time (a bound: a cleaned or removed task may leave it early),
    // so an update with nothing due skips the walk.
    double m_nextDue = std::numeric_limits<double>::infinity();
    World* m_world = nullptr;
};

} // namespace velkin

#include "games/system/battle/Schedule.h"

#include "games/system/battle/World.h"

namespace velkin {

void Schedule::initSchedule()
{
    m_nextID = 0;
    m_scheduledTasks.clear();
}

int Schedule::addTask(double time, Func fn, std::vector<norva::Value> params)
{
    const int id = m_nextID++;
    m_scheduledTasks.emplace(id, Task{time, std::move(fn), std::move(params)});
    return id;
}

void Schedule::update(norva::Args args)
{
    updateAt(args.size() > 0 ? args[0].asNumber() : 0);
}

void Schedule::updateAt(double worldTime)
{
    // Ids ascend in adding order; a task added by a running one waits for a later update.
    const int end = m_nextID;
    auto it = m_scheduledTasks.begin();
    while (it != m_scheduledTasks.end() && it->first < end) {
        if (it->second.exAtTime > worldTime) {
            ++it;
            continue;
        }
        const int id = it->first;
        Task task = std::move(it->second);
        m_scheduledTasks.erase(it);
        if (task.exFunc)
            task.exFunc(norva::Args(task.params.data(), task.params.size()));
        // A task may have cleaned the schedule: go on from what is left after this id.
        it = m_scheduledTasks.upper_bound(id);
    }
}

void Schedule::removeFromWorld()
{
    if (m_world)
        m_world->removeObject(*this);
    m_scheduledTasks.clear();
}

void Schedule::recycle()
{
    m_scheduledTasks.clear();
    m_world = nullptr;
}

} // namespace velkin

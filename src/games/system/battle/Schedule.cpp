#include "games/system/battle/Schedule.h"

#include "games/system/battle/World.h"

#include <algorithm>

namespace velkin {

void Schedule::initSchedule()
{
    m_nextID = 0;
    m_scheduledTasks.clear();
}

int Schedule::addTask(double time, Func fn, std::vector<norva::Value> params)
{
    const int id = m_nextID++;
    // Written so that a time that is not a number makes every update walk, as it is due at once.
    if (!(time >= m_nextDue))
        m_nextDue = time;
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
    if (worldTime < m_nextDue)
        return;
    const int end = m_nextID;
    // Tasks added by the running ones lower m_nextDue themselves.
    m_nextDue = std::numeric_limits<double>::infinity();
    double waiting = std::numeric_limits<double>::infinity();
    auto it = m_scheduledTasks.begin();
    while (it != m_scheduledTasks.end() && it->first < end) {
        if (it->second.exAtTime > worldTime) {
            waiting = std::min(waiting, it->second.exAtTime);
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
    // Tasks past the end of the walk were added by it and lowered m_nextDue already.
    m_nextDue = std::min(m_nextDue, waiting);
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

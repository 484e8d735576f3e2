#include "games/system/battle/Schedule.h"

#include "games/system/battle/World.h"

#include <algorithm>

namespace velkin {

void Schedule::initSchedule()
{
    m_nextID = 0;
    clearTasks();
}

void Schedule::clearTasks()
{
    m_scheduledTasks.clear();
    m_dueHeap.clear();
}

int Schedule::addTask(double time, Func fn, std::vector<norva::Value> params)
{
    const int id = m_nextID++;
    // A time that is not a number is due at once.
    const double due = time == time ? time : -std::numeric_limits<double>::infinity();
    m_dueHeap.push_back(Due{due, id});
    std::push_heap(m_dueHeap.begin(), m_dueHeap.end(), laterThan);
    m_scheduledTasks.emplace(id, Task{time, std::move(fn), std::move(params)});
    return id;
}

void Schedule::update(norva::Args args)
{
    updateAt(args.size() > 0 ? args[0].asNumber() : 0);
}

void Schedule::updateAt(double worldTime)
{
    // A world time that is not a number finds every task due.
    const bool all = !(worldTime == worldTime);
    if (m_dueHeap.empty() || (!all && m_dueHeap.front().time > worldTime))
        return;
    // What is due now, taken before any of it runs: a task added by a running one waits for a
    // later update, whatever its time.
    // Taken out while it runs, so an update called from a task cannot overwrite it.
    std::vector<int> running;
    running.swap(m_running);
    running.clear();
    while (!m_dueHeap.empty() && (all || m_dueHeap.front().time <= worldTime)) {
        running.push_back(m_dueHeap.front().id);
        std::pop_heap(m_dueHeap.begin(), m_dueHeap.end(), laterThan);
        m_dueHeap.pop_back();
    }
    // Due tasks run in the order they were added, whatever their times.
    std::sort(running.begin(), running.end());
    for (const int id : running) {
        auto it = m_scheduledTasks.find(id);
        // A task may have cleaned the schedule: what it removed does not run.
        if (it == m_scheduledTasks.end())
            continue;
        Task task = std::move(it->second);
        m_scheduledTasks.erase(it);
        if (task.exFunc)
            task.exFunc(norva::Args(task.params.data(), task.params.size()));
    }
    m_running.swap(running);
}

void Schedule::removeFromWorld()
{
    if (m_world)
        m_world->removeObject(*this);
    clearTasks();
}

void Schedule::recycle()
{
    clearTasks();
    m_world = nullptr;
}

} // namespace velkin

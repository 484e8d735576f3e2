#include "norva/gui/LayoutManager.h"

#include "norva/core/Services.h"
#include "norva/gui/Component.h"
#include "norva/util/Executors.h"
#include "norva/core/Guard.h"
#include "norva/util/Logger.h"

#include <algorithm>
#include <exception>

namespace norva {

namespace {

std::uint64_t g_generations = 0;


} // namespace

// Each manager has a generation of its own: the pass of a manager that the services replaced
// ends on its next step.
LayoutManager::LayoutManager() : m_generation(++g_generations) {}

LayoutManager& LayoutManager::get()
{
    return Services::get<LayoutManager>();
}


void LayoutManager::start()
{
    if (m_started)
        return;
    m_started = true;
    const std::uint64_t generation = m_generation;
    Executors::callLoop([generation] {
        LayoutManager& m = get();
        if (m.m_generation != generation)
            return true;
        m.step();
        return false;
    });
}

void LayoutManager::enqueue(int q, const std::shared_ptr<Component>& component)
{
    if (!component)
        return;
    Queue& queue = m_queues[q];
    // Moved to the end: the widget registered last is validated first.
    if (component->m_pending[q])
        ++queue.stale;
    queue.pending.push_back(Entry{component, ++m_seq});
    component->m_pending[q] = true;
    component->m_pendingSeq[q] = m_seq;
    queue.mark = true;
}

void LayoutManager::invalidateDisplay(const std::shared_ptr<Component>& component)
{
    enqueue(DISPLAY, component);
}

void LayoutManager::invalidateLayout(const std::shared_ptr<Component>& component)
{
    enqueue(LAYOUT, component);
}

void LayoutManager::remove(Component& component)
{
    for (int q : {DISPLAY, LAYOUT}) {
        if (!component.m_pending[q])
            continue;
        Queue& queue = m_queues[q];
        // Its entry goes stale where it stands (no entry holds number 0), so a teardown of many
        // widgets costs each the same however long the queue is; the pass drops stale entries.
        component.m_pending[q] = false;
        component.m_pendingSeq[q] = 0;
        ++queue.stale;
        if (queue.pendingCount() == 0) {
            queue.pending.clear();
            queue.stale = 0;
        }
    }
}

void LayoutManager::run(int q)
{
    Queue& queue = m_queues[q];
    if (!queue.mark)
        return;
    queue.mark = false;
    // Swapped, not copied: registrations made during the pass collect in a fresh list.
    queue.working.swap(queue.pending);
    queue.pending.clear();
    queue.stale = 0;
    // Stale entries are dropped before the pass: a widget registered again by a validation has a
    // new number, but its entry of this pass still runs.
    std::erase_if(queue.working, [q](const Entry& e) {
        auto c = e.component.lock();
        if (!c)
            return true;
        c->m_pending[q] = false;
        return c->m_pendingSeq[q] != e.seq;
    });
    for (auto it = queue.working.rbegin(); it != queue.working.rend(); ++it) {
        auto c = it->component.lock();
        if (!c || c->isDisposed())
            continue;
        // A widget whose update fails is logged; the rest of the pass goes on.
        guard(
            [&] {
                return std::string("LayoutManager ") + (q == DISPLAY ? "validateDisplay() " : "validateLayout() ") +
                       c->className();
            },
            [&] {
                if (q == DISPLAY)
                    c->validateDisplay();
                else
                    c->validateLayout();
            });
    }
    queue.working.clear();
}

void LayoutManager::step()
{
    run(DISPLAY);
    run(LAYOUT);
}

} // namespace norva

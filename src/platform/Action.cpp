#include "platform/Action.h"

#include "platform/Guard.h"
#include "platform/Log.h"

#include <exception>
#include <string>

namespace plat {

namespace {
ActionRoot* g_current = nullptr;

} // namespace

Action::~Action()
{
    // Children still running under a parent that goes away would never be stepped again.
    for (Entry& e : m_children.entries)
        if (entryLive(e))
            e.action->stop();
}

Action& Action::start()
{
    return start(nullptr);
}

Action& Action::start(const std::shared_ptr<Action>& parent)
{
    for (std::shared_ptr<Action> up = parent; up; up = up->m_hasParent ? up->m_parent.lock() : nullptr) {
        if (up.get() == this) {
            logError(className() + " cannot be started under itself or one of its own children");
            return *this;
        }
    }
    auto self = std::static_pointer_cast<Action>(weak_from_this().lock());
    if (!self) {
        logError(className() + " must be made by create() before it is started");
        return *this;
    }
    ActionRoot* root = parent && parent->m_root ? parent->m_root : &ActionRoot::current();
    const bool wasBusy = m_busy;
    if (wasBusy) {
        const bool sameParent = parent ? m_hasParent && m_parent.lock() == parent : !m_hasParent && m_root == root;
        if (sameParent)
            return *this;
        markContainerDirty();
    }
    m_parent = parent;
    m_hasParent = parent != nullptr;
    m_root = root;
    ++m_generation;
    m_startedAt = root->m_steps;
    m_busy = true;
    if (!wasBusy)
        onStart();
    EntryList& list = parent ? parent->m_children : root->m_actions;
    list.entries.push_back(Entry{std::move(self), m_generation});
    return *this;
}

void Action::stop()
{
    if (!m_busy)
        return;
    // The stop listener may drop the last outside reference; stay alive until it returns.
    auto keepAlive = weak_from_this().lock();
    m_busy = false;
    markContainerDirty();
    m_root = nullptr;
    ++m_children.walking;
    for (std::size_t i = 0; i < m_children.entries.size(); ++i)
        if (entryLive(m_children.entries[i]))
            m_children.entries[i].action->stop();
    --m_children.walking;
    reap(m_children);
    guard([this] { return className() + " while stopping"; }, [this] { onStop(); });
    fireStopListener();
}

void Action::fireStopListener()
{
    if (!m_stopListener)
        return;
    // Moved out while it runs, so that a listener replacing itself does not destroy the
    // function being executed.
    StopListener fn = std::move(m_stopListener);
    m_stopListener = nullptr;
    guard([this] { return className() + " stop listener"; }, [&] { fn(*this); });
    if (!m_stopListener)
        m_stopListener = std::move(fn);
}

void Action::pause(bool paused)
{
    m_paused = paused;
}

std::vector<std::shared_ptr<Action>> Action::children() const
{
    std::vector<std::shared_ptr<Action>> out;
    for (const Entry& e : m_children.entries)
        if (entryLive(e))
            out.push_back(e.action);
    return out;
}

bool Action::hasChildren() const
{
    for (const Entry& e : m_children.entries)
        if (entryLive(e))
            return true;
    return false;
}

void Action::markContainerDirty()
{
    if (m_hasParent) {
        if (auto p = m_parent.lock())
            p->m_children.dirty = true;
    } else if (m_root) {
        m_root->m_actions.dirty = true;
    }
}

void Action::step(double dt, std::uint64_t stepNumber)
{
    if (m_paused || m_stepping || stepNumber <= m_startedAt)
        return;
    ScopedFlag stepping(m_stepping);
    const std::uint64_t generation = m_generation;
    const double scaled = dt * m_throttle;
    const bool stepped = guard([this] { return className() + " in a step"; }, [&] {
        onUpdate(scaled);
        if (m_busy && m_generation == generation && !m_paused && !m_children.entries.empty())
            stepList(m_children, scaled, stepNumber);
        if (m_busy && m_generation == generation && isDone())
            stop();
        return true;
    });
    if (!stepped)
        stop();
}

void Action::stepList(EntryList& list, double dt, std::uint64_t stepNumber)
{
    ++list.walking;
    // Entries appended during the pass are not reached: they belong to the next step.
    const std::size_t count = list.entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Entry& e = list.entries[i];
        if (entryLive(e))
            e.action->step(dt, stepNumber);
    }
    --list.walking;
    reap(list);
}

void Action::reap(EntryList& list)
{
    if (list.walking > 0 || !list.dirty)
        return;
    list.dirty = false;
    ++list.walking;
    std::vector<Entry>& v = list.entries;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (entryLive(v[i])) {
            if (i != kept)
                std::swap(v[i], v[kept]);
            ++kept;
        }
    }
    // Dropping an entry may destroy its action, whose destructor may start or stop others:
    // the references leave the list in small batches first, so the list is whole whenever
    // such code runs, and entries appended meanwhile stay behind the ones being dropped.
    std::size_t end = v.size();
    std::shared_ptr<Action> batch[16];
    while (end > kept) {
        const std::size_t n = std::min<std::size_t>(16, end - kept);
        for (std::size_t k = 0; k < n; ++k)
            batch[k] = std::move(v[end - n + k].action);
        v.erase(v.begin() + static_cast<std::ptrdiff_t>(end - n), v.begin() + static_cast<std::ptrdiff_t>(end));
        end -= n;
        for (std::size_t k = 0; k < n; ++k)
            batch[k].reset();
    }
    --list.walking;
}

ActionRoot::ActionRoot() = default;

ActionRoot::~ActionRoot()
{
    clear();
    for (Action::Entry& e : m_actions.entries)
        if (e.action && e.action->m_root == this)
            e.action->m_root = nullptr;
    if (g_current == this)
        g_current = nullptr;
}

ActionRoot& ActionRoot::current()
{
    if (g_current)
        return *g_current;
    // Never destroyed: actions still running at exit must not fire listeners into
    // half-destroyed singletons.
    static ActionRoot* process = new ActionRoot();
    return *process;
}

void ActionRoot::setCurrent(ActionRoot* root)
{
    g_current = root;
}

void ActionRoot::step(double dt)
{
    if (m_stepping) {
        logError("ActionRoot::step called from inside a step; ignored");
        return;
    }
    ScopedFlag stepping(m_stepping);
    Action::stepList(m_actions, dt, ++m_steps);
}

void ActionRoot::clear()
{
    // Stop listeners may start new actions; a few passes catch those, and one that keeps
    // restarting itself is left running rather than looping forever.
    for (int pass = 0; pass < 8; ++pass) {
        bool any = false;
        ++m_actions.walking;
        for (std::size_t i = 0; i < m_actions.entries.size(); ++i) {
            if (Action::entryLive(m_actions.entries[i])) {
                any = true;
                m_actions.entries[i].action->stop();
            }
        }
        --m_actions.walking;
        if (!any)
            break;
    }
    m_actions.dirty = true;
    Action::reap(m_actions);
}

std::size_t ActionRoot::size() const
{
    std::size_t n = 0;
    for (const Action::Entry& e : m_actions.entries)
        if (Action::entryLive(e))
            ++n;
    return n;
}

std::shared_ptr<StepAction> StepAction::create(Fn fn)
{
    auto a = std::shared_ptr<StepAction>(new StepAction());
    a->m_fn = std::move(fn);
    return a;
}

void StepAction::onUpdate(double dt)
{
    if (!m_fn || m_fn(dt))
        m_done = true;
}

std::shared_ptr<ActionGroup> ActionGroup::create()
{
    return std::shared_ptr<ActionGroup>(new ActionGroup());
}

} // namespace plat

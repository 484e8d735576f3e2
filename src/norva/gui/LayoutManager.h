#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace norva {

class Component;

// The widgets' deferred validation: two queues, display and layout. Once a frame the display
// queue is run, then the layout queue, each from the widget registered last to the first; a
// widget registers its container chain before itself, so a widget is laid out before its
// containers. A registration made during a pass lands in the next pass (so layout requests made
// during the display pass are met in the same frame's layout pass). The queues hold their
// widgets weakly, and a disposed widget leaves both.
class LayoutManager {
public:
    LayoutManager();
    static LayoutManager& get();

    // Starts the per-frame pass on the current action root, for the rest of the run (once).
    void start();
    bool isStarted() const { return m_started; }

    void invalidateDisplay(const std::shared_ptr<Component>& component);
    void invalidateLayout(const std::shared_ptr<Component>& component);
    // Takes a widget out of both queues.
    void remove(Component& component);
    // One pass: the display queue, then the layout queue.
    void step();

    std::size_t pendingDisplayCount() const { return m_queues[DISPLAY].pendingCount(); }
    std::size_t pendingLayoutCount() const { return m_queues[LAYOUT].pendingCount(); }

private:
    enum { DISPLAY = 0, LAYOUT = 1 };
    // A widget registered again moves to the end: its new entry is appended and the earlier one
    // goes stale (its number is no longer the widget's), so a registration costs the same however
    // long the queue is.
    struct Entry {
        std::weak_ptr<Component> component;
        std::uint64_t seq = 0;
    };
    struct Queue {
        std::vector<Entry> pending;
        std::vector<Entry> working;
        std::size_t stale = 0;
        bool mark = false;
        std::size_t pendingCount() const { return pending.size() > stale ? pending.size() - stale : 0; }
    };
    void enqueue(int q, const std::shared_ptr<Component>& component);
    void run(int q);

    Queue m_queues[2];
    bool m_started = false;
    std::uint64_t m_generation = 0;
    std::uint64_t m_seq = 0;
};

} // namespace norva

/*
 * Runs jobs on a small worker pool and hands their completions to the thread that calls drain. A
 * job goes from runInBackground into the pool's deque; a worker runs it, then posts its completion
 * to a separate global queue with its own mutex. The job still counts as outstanding while it
 * posts, so once waitIdle returns, the completions of finished jobs are already queued; flush and
 * deterministic drains rely on that order.
 */
#include "platform/MainQueue.h"

#include "platform/Guard.h"
#include "platform/Log.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace plat::mainQueue {

namespace {

class Pool {
public:
    ~Pool() { stop(); }

    void submit(std::function<void()> job)
    {
        {
            std::lock_guard lock(m_mutex);
            ensureThreads();
            m_jobs.push_back(std::move(job));
            ++m_outstanding;
        }
        m_wake.notify_one();
    }

    // Must not be called from a job: that job is itself outstanding, so the count could not reach
    // zero.
    void waitIdle()
    {
        std::unique_lock lock(m_mutex);
        m_idle.wait(lock, [&] { return m_outstanding == 0; });
    }

    std::size_t outstanding()
    {
        std::lock_guard lock(m_mutex);
        return m_outstanding;
    }

    void stop()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        for (auto& t : m_threads)
            if (t.joinable())
                t.join();
        m_threads.clear();
    }

private:
    void ensureThreads()
    {
        if (!m_threads.empty())
            return;
        // hardware_concurrency may return 0, which the clamp turns into one worker; 6 gives 3 and
        // 16 gives 4.
        unsigned n = std::clamp(std::thread::hardware_concurrency() / 2, 1u, 4u);
        for (unsigned i = 0; i < n; ++i)
            m_threads.emplace_back([this] { work(); });
    }

    void work()
    {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lock(m_mutex);
                m_wake.wait(lock, [&] { return m_stopping || !m_jobs.empty(); });
                // Awake with no jobs means stopping, so jobs still queued at stop are run before
                // the workers leave.
                if (m_jobs.empty())
                    return;
                job = std::move(m_jobs.front());
                m_jobs.pop_front();
            }
            guard("background job", job);
            {
                std::lock_guard lock(m_mutex);
                --m_outstanding;
            }
            m_idle.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<std::function<void()>> m_jobs;
    std::vector<std::thread> m_threads;
    std::size_t m_outstanding = 0;
    bool m_stopping = false;
};

Pool& pool()
{
    static Pool p;
    return p;
}

std::mutex g_queueMutex;
std::vector<std::function<void()>> g_queue;
bool g_deterministic = false;

} // namespace

void post(std::function<void()> fn)
{
    std::lock_guard lock(g_queueMutex);
    g_queue.push_back(std::move(fn));
}

void drain()
{
    if (g_deterministic)
        pool().waitIdle();
    // Swapped out so that the lock is free while completions run: one that calls post does not
    // deadlock, and what it posts waits for the next drain.
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(g_queueMutex);
        batch.swap(g_queue);
    }
    for (auto& fn : batch) {
        guard("completion", fn);
    }
}

void setDeterministic(bool on)
{
    g_deterministic = on;
}

bool deterministic()
{
    return g_deterministic;
}

void runInBackground(std::function<void()> job, std::function<void()> completion)
{
    pool().submit([job = std::move(job), completion = std::move(completion)]() mutable {
        // If this throws, the completion is not posted.
        job();
        if (completion)
            post(std::move(completion));
    });
}

std::size_t pendingJobs()
{
    return pool().outstanding();
}

void flush()
{
    pool().waitIdle();
    drain();
}

} // namespace plat::mainQueue

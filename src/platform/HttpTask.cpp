/*
 * Keeps a request's settings and response, and ends it through complete(). create() takes a task
 * from the installed factory, or else one that fails by way of the main queue, so callers always
 * get a task and see failure through the same completion path. The busy flag decides whether a
 * completion still runs: performAsync() raises it, while cancel() and complete() lower it.
 */
#include "platform/HttpTask.h"

#include "platform/Guard.h"
#include "platform/MainQueue.h"

#include <algorithm>
#include <cctype>

namespace plat {

namespace {

// Until a transport is installed every request fails, on the next frame, as a transport failure.
class NoTransportTask : public HttpTask {
public:
    void performAsync() override
    {
        m_busy = true;
        m_error = "no HTTP transport";
        // A weak reference, so the queued call doesn't keep a dropped task alive; if it was
        // cancelled meanwhile, complete() does nothing.
        std::weak_ptr<Object> weak = weak_from_this();
        mainQueue::post([weak] {
            if (auto self = std::static_pointer_cast<NoTransportTask>(weak.lock()))
                self->complete(0);
        });
    }
};

HttpTask::Factory& factory()
{
    static HttpTask::Factory f;
    return f;
}

} // namespace

std::shared_ptr<HttpTask> HttpTask::create()
{
    if (factory())
        if (auto t = factory()())
            return t;
    return std::make_shared<NoTransportTask>();
}

void HttpTask::setFactory(Factory f)
{
    factory() = std::move(f);
}

void HttpTask::setHeader(const std::string& name, std::string value)
{
    // The map compares names exactly, so "accept" and "Accept" would otherwise be sent as two
    // entries.
    std::erase_if(m_headers, [&](const auto& h) {
        return h.first.size() == name.size() &&
               std::equal(h.first.begin(), h.first.end(), name.begin(), [](unsigned char a, unsigned char b) {
                   return std::tolower(a) == std::tolower(b);
               });
    });
    m_headers[name] = std::move(value);
}

void HttpTask::setRange(std::uint64_t first, std::optional<std::uint64_t> last)
{
    m_range = std::make_pair(first, last);
}

void HttpTask::setTimeouts(double connectSeconds, double totalSeconds)
{
    m_connectTimeout = connectSeconds;
    m_totalTimeout = totalSeconds;
}

std::optional<std::string> HttpTask::responseHeader(const std::string& name) const
{
    std::string key = name;
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
    auto it = m_responseHeaders.find(key);
    if (it == m_responseHeaders.end())
        return std::nullopt;
    return it->second;
}

double HttpTask::getProgress() const
{
    // An announced size of 0 also gives -1, which avoids dividing by zero.
    if (!m_expected || *m_expected == 0)
        return -1;
    return std::min(1.0, static_cast<double>(m_received) / static_cast<double>(*m_expected));
}

void HttpTask::complete(int code)
{
    if (!m_busy)
        return;
    // Lowered before the callback, so a second complete() is ignored and the callback may start
    // the task again.
    m_busy = false;
    m_code = code;
    // Held: the completion may drop the last reference to the task.
    auto self = shared_from_this();
    if (m_completion) {
        // A copy, because the callback may replace m_completion while it runs.
        auto fn = m_completion;
        guard([this] { return "HttpTask completion " + m_url; }, [&] { fn(*this, code); });
    }
}

} // namespace plat

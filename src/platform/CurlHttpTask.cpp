/*
 * Runs HTTP requests on one libcurl multi handle, driven from whichever thread calls pump().
 * performAsync() configures an easy handle and registers the task; libcurl's callbacks then only
 * store bytes, headers and flags in it. pump() moves the transfers on, and once libcurl has
 * returned it reports progress and completes finished tasks, so user callbacks may start or cancel
 * requests. The transport holds each running task strongly, and giveBack() detaches a handle
 * before the memory it points to is freed.
 */
#include "platform/CurlHttpTask.h"

#include "platform/Clock.h"
#include "platform/Guard.h"
#include "platform/Log.h"
#include "platform/MainQueue.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <climits>
#include <cmath>
#include <curl/curl.h>
#include <string_view>
#include <utility>
#include <vector>

namespace plat {

// The part of a task that exists only while a request is in flight. It lives on the heap at a
// fixed address because libcurl keeps pointers to the error buffer and to the struct itself.
struct CurlTransfer {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    char error[CURL_ERROR_SIZE] = {};
    // The simulation frame in which the request began; frame() uses it to decide which transfers
    // to wait for.
    std::uint64_t startFrame = 0;
    bool overLimit = false;
    // Set by write() and cleared by reportProgress(), so several chunks in one pump give a single
    // report.
    bool progressDirty = false;
    // The idle limit: the last time a byte arrived (real time, as the network's), and whether
    // the limit ended the transfer.
    double idleLimit = 0;
    std::chrono::steady_clock::time_point lastByte{};
    bool idleExpired = false;
    // A request that could not be set up fails at the next pump, never inside performAsync.
    std::string setupError;

    // Called from libcurl's C frames: nothing may leave them, so a failure answers 0 (libcurl then
    // ends the transfer with a write error).
    static std::size_t onWrite(char* data, std::size_t size, std::size_t count, void* user) noexcept;
    static std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user) noexcept;
    static std::size_t write(char* data, std::size_t n, CurlHttpTask& task);
    static std::size_t header(std::string_view line, CurlHttpTask& task);
    static int onTransferInfo(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) noexcept;
};

namespace {

constexpr double DEFAULT_CONNECT_TIMEOUT = 10;
constexpr double DEFAULT_TOTAL_TIMEOUT = 30;
// Finished easy handles are kept for later requests up to this number; those beyond it are freed.
constexpr std::size_t MAX_SPARE_HANDLES = 64;
// A body's announced size is trusted only this far when reserving memory for it.
constexpr std::uint64_t MAX_RESERVE = 16ull << 20;

std::string lower(std::string_view s)
{
    std::string out(s);
    // The unsigned char parameter matters: tolower() is undefined for negative char values.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

std::string_view trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

long millis(double seconds, double fallback)
{
    // libcurl reads 0 as "no time-out": a time-out is always set.
    if (!(seconds > 0) || !std::isfinite(seconds))
        seconds = fallback;
    // The lower bound keeps a tiny value from becoming 0: 0.0002 s gives 1 ms. The upper bound of
    // 24 hours is 86,400,000 ms, which fits a 32-bit long.
    return static_cast<long>(std::clamp(seconds * 1000.0, 1.0, 24.0 * 3600 * 1000));
}

bool headerSafe(std::string_view text)
{
    // A line break would end the header early and begin another one, and a zero byte would cut the
    // C string handed to libcurl.
    return text.find_first_of("\r\n") == std::string_view::npos && text.find('\0') == std::string_view::npos;
}

} // namespace

// The one multi handle and the tasks it carries. It holds every running task strongly.
class CurlTransport {
public:
    static CurlTransport& get()
    {
        static CurlTransport t;
        return t;
    }
    ~CurlTransport() { shutdown(); }

    // Sets libcurl up on first need. A failed attempt is tried again by the next request, and
    // after shutdown() the same path builds everything anew.
    bool ensure()
    {
        if (m_multi)
            return true;
        if (!m_global) {
            if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
                logError("HttpTask: libcurl could not be initialised");
                return false;
            }
            m_global = true;
        }
        m_multi = curl_multi_init();
        if (!m_multi)
            logError("HttpTask: no libcurl multi handle");
        return m_multi != nullptr;
    }

    CURL* takeHandle()
    {
        if (!m_spare.empty()) {
            CURL* e = m_spare.back();
            m_spare.pop_back();
            return e;
        }
        return curl_easy_init();
    }

    // The handle leaves the multi handle before it is reset or freed, and the header list goes
    // last because libcurl uses the caller's list without copying it. Both pointers are nulled, so
    // a second call does nothing.
    void giveBack(CurlTransfer& tr)
    {
        if (tr.easy) {
            if (m_multi)
                curl_multi_remove_handle(m_multi, tr.easy);
            if (m_spare.size() < MAX_SPARE_HANDLES) {
                curl_easy_reset(tr.easy);
                m_spare.push_back(tr.easy);
            } else {
                curl_easy_cleanup(tr.easy);
            }
            tr.easy = nullptr;
        }
        if (tr.headers) {
            curl_slist_free_all(tr.headers);
            tr.headers = nullptr;
        }
    }

    void add(std::shared_ptr<CurlHttpTask> task) { m_active.push_back(std::move(task)); }

    // Compares addresses only, so the caller must know that the task is still alive.
    bool holds(const CurlHttpTask* task) const
    {
        return std::any_of(m_active.begin(), m_active.end(), [&](const auto& t) { return t.get() == task; });
    }

    // Returns the transport's reference instead of releasing it, so the caller decides when the
    // task may be destroyed.
    std::shared_ptr<CurlHttpTask> drop(const CurlHttpTask* task)
    {
        auto it =
            std::find_if(m_active.begin(), m_active.end(), [&](const auto& t) { return t.get() == task; });
        if (it == m_active.end())
            return nullptr;
        auto held = std::move(*it);
        m_active.erase(it);
        return held;
    }

    CURLM* multi() const { return m_multi; }
    std::size_t activeCount() const { return m_active.size(); }

    // Returns whether tasks remain. A call made from inside one of its own callbacks does no work
    // and just answers that question.
    bool pump()
    {
        if (m_active.empty() || m_pumping)
            return !m_active.empty();
        ScopedFlag pumping(m_pumping);
        // Results are collected before any is acted on, since a message from libcurl does not
        // survive the removal of its handle. The shared pointers also keep the tasks alive through
        // the callbacks.
        std::vector<std::pair<std::shared_ptr<CurlHttpTask>, CURLcode>> done;
        if (m_multi) {
            int running = 0;
            curl_multi_perform(m_multi, &running);
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(m_multi, &left)) {
                if (msg->msg != CURLMSG_DONE)
                    continue;
                for (const auto& a : m_active)
                    if (a->m_transfer && a->m_transfer->easy == msg->easy_handle)
                        done.emplace_back(a, msg->data.result);
            }
        }
        // Callbacks may start, cancel or drop tasks: walk a snapshot and re-check each one.
        auto snapshot = m_active;
        // Progress comes before completion, so the last bytes of a finished transfer are still
        // reported first.
        for (const auto& task : snapshot)
            if (holds(task.get()))
                reportProgress(*task);
        // A request that failed in performAsync() gets no message from libcurl and is queued here.
        // The result code is only a filler: finish() looks at setupError first.
        for (const auto& task : snapshot)
            if (holds(task.get()) && task->m_transfer && !task->m_transfer->setupError.empty())
                done.emplace_back(task, CURLE_FAILED_INIT);
        // A task no longer held when its turn comes gets no completion call.
        for (auto& [task, result] : done)
            if (holds(task.get()))
                finish(task, result);
        return !m_active.empty();
    }

    bool poll(int maxWaitMs)
    {
        if (m_active.empty())
            return false;
        // Sleeps until a socket has activity or the time is up; a negative wait counts as 0.
        if (m_multi)
            curl_multi_poll(m_multi, nullptr, 0, std::max(0, maxWaitMs), nullptr);
        return pump();
    }

    // The comparison is strict, so a request begun in the given frame itself does not count.
    bool waitingBefore(std::uint64_t frame) const
    {
        return std::any_of(m_active.begin(), m_active.end(),
                           [&](const auto& t) { return t->m_transfer && t->m_transfer->startFrame < frame; });
    }

    void shutdown()
    {
        // The tasks move to a local list first, so cancel() does not alter the list being walked
        // and each task stays alive until its transfer is released.
        auto tasks = std::move(m_active);
        m_active.clear();
        for (auto& t : tasks)
            t->cancel();
        tasks.clear();
        // Cancelling has just put handles on the spare list, so it is emptied afterwards. The
        // multi handle follows, and libcurl's global state goes last.
        for (CURL* e : m_spare)
            curl_easy_cleanup(e);
        m_spare.clear();
        if (m_multi) {
            curl_multi_cleanup(m_multi);
            m_multi = nullptr;
        }
        if (m_global) {
            curl_global_cleanup();
            m_global = false;
        }
    }

private:
    CurlTransport() = default;

    static void reportProgress(CurlHttpTask& task)
    {
        CurlTransfer* tr = task.m_transfer.get();
        if (!tr || !tr->progressDirty)
            return;
        // Cleared before the callback runs.
        tr->progressDirty = false;
        if (!task.m_progress)
            return;
        // A copy, so a callback that replaces the task's progress function does not destroy the
        // one being executed.
        auto fn = task.m_progress;
        guard([&task] { return "HttpTask progress " + task.m_url; },
              [&] { fn(task, task.m_received, task.m_expected.value_or(0)); });
    }

    // Works out the final code and error text, then ends the task. A failed transfer completes
    // with code 0 even if a status line had arrived: a 200 answer that times out midway keeps 200
    // in m_httpStatus but reports 0.
    void finish(const std::shared_ptr<CurlHttpTask>& task, CURLcode result)
    {
        CurlTransfer& tr = *task->m_transfer;
        long status = 0;
        if (tr.easy)
            curl_easy_getinfo(tr.easy, CURLINFO_RESPONSE_CODE, &status);
        int code = static_cast<int>(status);
        task->m_httpStatus = code;
        if (!tr.setupError.empty()) {
            code = 0;
            task->m_error = tr.setupError;
        } else if (result != CURLE_OK) {
            code = 0;
            // The error buffer has the more exact text but can be empty, in which case the generic
            // text for the code is used.
            std::string detail =
                tr.error[0] ? std::string(tr.error) : std::string(curl_easy_strerror(result));
            // The two flags are tested before the general cases because libcurl reports these
            // endings only as a write error or an abort by callback, which would hide the real
            // reason.
            if (tr.overLimit || result == CURLE_FILESIZE_EXCEEDED)
                task->m_error = "response body larger than " + std::to_string(task->m_maxBody) + " bytes";
            else if (tr.idleExpired)
                task->m_error = "timeout: no bytes for " + std::to_string(tr.idleLimit) + " s";
            else if (result == CURLE_OPERATION_TIMEDOUT)
                task->m_error = "timeout: " + detail;
            else
                task->m_error = detail;
        }
        // The task is out of the list and its handle given back before complete() runs. The
        // caller's shared pointer keeps it alive meanwhile.
        drop(task.get());
        task->releaseTransfer();
        task->complete(code);
    }

    CURLM* m_multi = nullptr;
    bool m_global = false;
    // Guards against pumping again from inside a callback.
    bool m_pumping = false;
    std::vector<std::shared_ptr<CurlHttpTask>> m_active;
    std::vector<CURL*> m_spare;
};

std::size_t CurlTransfer::onWrite(char* data, std::size_t size, std::size_t count, void* user) noexcept
{
    auto* task = static_cast<CurlHttpTask*>(user);
    return guard([task] { return "HttpTask body " + task->m_url; },
                 [&] { return write(data, size * count, *task); });
}

std::size_t CurlTransfer::onHeader(char* data, std::size_t size, std::size_t count, void* user) noexcept
{
    auto* task = static_cast<CurlHttpTask*>(user);
    return guard([task] { return "HttpTask header " + task->m_url; },
                 [&] { return header(std::string_view(data, size * count), *task); });
}

// Ends a silent transfer: with a limit of 5 s and the last byte 5.2 s ago it returns 1, which
// makes libcurl abort. While it returns 0 the transfer goes on.
int CurlTransfer::onTransferInfo(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) noexcept
{
    auto* tr = static_cast<CurlTransfer*>(user);
    if (tr->idleLimit <= 0)
        return 0;
    // The steady clock is used so that a change of the system time cannot expire a transfer or
    // keep it alive.
    const std::chrono::duration<double> idle = std::chrono::steady_clock::now() - tr->lastByte;
    if (idle.count() < tr->idleLimit)
        return 0;
    tr->idleExpired = true;
    return 1;
}

std::size_t CurlTransfer::write(char* data, std::size_t n, CurlHttpTask& t)
{
    CurlHttpTask* task = &t;
    task->m_transfer->lastByte = std::chrono::steady_clock::now();
    // Checked before appending, so the stored body never exceeds the limit. With a limit of 100
    // and 90 bytes held, a chunk of 20 is refused whole, and answering 0 makes libcurl stop.
    if (task->m_response.size() + n > task->m_maxBody) {
        task->m_transfer->overLimit = true;
        return 0;
    }
    task->m_response.append(data, n);
    task->m_received = task->m_response.size();
    task->m_transfer->progressDirty = true;
    return n;
}

// Receives one header line per call. Each path returns the full length, since any other number
// would make libcurl end the transfer.
std::size_t CurlTransfer::header(std::string_view line, CurlHttpTask& t)
{
    CurlHttpTask* task = &t;
    task->m_transfer->lastByte = std::chrono::steady_clock::now();
    const std::size_t n = line.size();
    if (line.starts_with("HTTP/")) {
        // A new response (after a 100 Continue or a redirect) replaces the headers seen so far.
        task->m_responseHeaders.clear();
        task->m_expected.reset();
        return n;
    }
    auto colon = line.find(':');
    // This also passes over the blank line that closes the headers.
    if (colon == std::string_view::npos || colon == 0)
        return n;
    std::string name = lower(trim(line.substr(0, colon)));
    std::string_view value = trim(line.substr(colon + 1));
    if (name == "content-length") {
        std::uint64_t len = 0;
        auto res = std::from_chars(value.data(), value.data() + value.size(), len);
        // The whole value must be a number: "120" is taken, while "12x" leaves the expected size
        // unset.
        if (res.ec == std::errc() && res.ptr == value.data() + value.size()) {
            task->m_expected = len;
            // Reserving only saves reallocations. A larger announced size is still recorded for
            // progress reports.
            if (len <= task->m_maxBody)
                task->m_response.reserve(static_cast<std::size_t>(std::min(len, MAX_RESERVE)));
        }
    }
    // Names are stored in lower case, and a header that occurs twice keeps its last value.
    task->m_responseHeaders[name] = std::string(value);
    return n;
}

CurlHttpTask::CurlHttpTask() = default;

CurlHttpTask::~CurlHttpTask()
{
    releaseTransfer();
}

// The handle goes back before the transfer is freed, because its options point into that memory.
// Without a transfer this does nothing, so cancel() and the destructor can both call it.
void CurlHttpTask::releaseTransfer()
{
    if (!m_transfer)
        return;
    CurlTransport::get().giveBack(*m_transfer);
    m_transfer.reset();
}

// Starts the request without blocking and clears the results of the previous one. The task must be
// owned by a shared_ptr, since shared_from_this() supplies the transport's reference.
void CurlHttpTask::performAsync()
{
    if (m_busy) {
        logError("HttpTask: performAsync() while the request is running: " + m_url);
        return;
    }
    CurlTransport& t = CurlTransport::get();
    releaseTransfer();
    m_code = 0;
    m_httpStatus = 0;
    m_received = 0;
    m_expected.reset();
    m_response.clear();
    m_responseHeaders.clear();
    m_error.clear();

    m_transfer = std::make_unique<CurlTransfer>();
    CurlTransfer& tr = *m_transfer;
    tr.startFrame = Clock::frame();
    m_busy = true;
    // Registered before anything can fail, so that the next pump finds a request with a set-up
    // error and completes it.
    t.add(std::static_pointer_cast<CurlHttpTask>(shared_from_this()));

    if (!t.ensure() || !(tr.easy = t.takeHandle())) {
        tr.setupError = "libcurl is not available";
        return;
    }
    CURL* e = tr.easy;
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, tr.error);
    curl_easy_setopt(e, CURLOPT_URL, m_url.c_str());
    // Limits requests to web addresses; libcurl may otherwise support further schemes such as
    // file.
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // Keeps libcurl from using signals for its time-outs, which would affect the whole process.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, millis(m_connectTimeout, DEFAULT_CONNECT_TIMEOUT));
    if (m_idleTimeout > 0 && std::isfinite(m_idleTimeout)) {
        // A limit on silence, not on the whole transfer: a slow answer that keeps coming is
        // never cut. The connection's own time-out still bounds an unreachable server.
        tr.idleLimit = m_idleTimeout;
        // The silence is counted from the start, so a server that never sends a byte is caught
        // too.
        tr.lastByte = std::chrono::steady_clock::now();
        // Here 0 is passed deliberately and means no total limit, which is acceptable only because
        // the idle limit is active.
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, m_totalTimeout > 0 ? millis(m_totalTimeout, DEFAULT_TOTAL_TIMEOUT) : 0L);
        curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &CurlTransfer::onTransferInfo);
        curl_easy_setopt(e, CURLOPT_XFERINFODATA, &tr);
        // libcurl calls the transfer-info function only when progress is switched on this way.
        curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    } else {
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, millis(m_totalTimeout, DEFAULT_TOTAL_TIMEOUT));
    }
    // Lets libcurl refuse a body whose announced size is too large; one without an announced size
    // is stopped in write(). The min keeps a huge limit from turning negative in the signed type.
    curl_easy_setopt(
        e, CURLOPT_MAXFILESIZE_LARGE,
        static_cast<curl_off_t>(std::min<std::uint64_t>(m_maxBody, static_cast<std::uint64_t>(LLONG_MAX))));
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &CurlTransfer::onWrite);
    // A raw pointer is enough: the transport holds the task while the request runs, and the handle
    // is detached before the task goes.
    curl_easy_setopt(e, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &CurlTransfer::onHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(e, CURLOPT_VERBOSE, m_verbose ? 1L : 0L);

    if (m_verb == "GET") {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    } else if (m_verb == "HEAD") {
        curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
    } else {
        // The custom verb replaces only the method word. PUT with a body is sent in the manner of
        // a POST, and DELETE without one in the manner of a GET.
        if (m_verb != "POST")
            curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, m_verb.c_str());
        if (m_verb == "POST" || !m_body.empty()) {
            // The size has to be set before the copy, as COPYPOSTFIELDS uses it to know how much
            // to take. That also lets a body contain zero bytes.
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(m_body.size()));
            curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, m_body.c_str());
        }
    }

    bool expectSet = false;
    for (const auto& [name, value] : m_headers) {
        // A refused header is left out and the request still goes ahead without it.
        if (name.empty() || !headerSafe(name) || !headerSafe(value) || name.find(':') != std::string::npos) {
            logError("HttpTask: header refused (a line break or a bad name): " + name);
            continue;
        }
        if (lower(name) == "expect")
            expectSet = true;
        // libcurl's notation for a header with an empty value is the name and a semicolon; a name
        // with a bare colon would remove the header instead.
        std::string line = value.empty() ? name + ";" : name + ": " + value;
        tr.headers = curl_slist_append(tr.headers, line.c_str());
    }
    // A body goes out at once rather than after a 100 Continue round trip.
    if (!expectSet)
        tr.headers = curl_slist_append(tr.headers, "Expect:");
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, tr.headers);

    if (m_range) {
        // A first byte of 100 gives "100-", which asks for the rest; with a last byte of 199 it
        // becomes "100-199".
        std::string r = std::to_string(m_range->first) + "-";
        if (m_range->second)
            r += std::to_string(*m_range->second);
        curl_easy_setopt(e, CURLOPT_RANGE, r.c_str());
    }

    if (curl_multi_add_handle(t.multi(), e) != CURLM_OK)
        tr.setupError = "the request could not be started";
}

// Ends the request without calling complete(). On a task that is not running it has no effect
// beyond releasing what is left.
void CurlHttpTask::cancel()
{
    m_busy = false;
    // Held until the transfer is released: the transport may own the last reference.
    auto held = CurlTransport::get().drop(this);
    releaseTransfer();
}

namespace curlHttp {

void install()
{
    HttpTask::setFactory([] { return std::make_shared<CurlHttpTask>(); });
}

bool pump()
{
    return CurlTransport::get().pump();
}

bool poll(int maxWaitMs)
{
    return CurlTransport::get().poll(maxWaitMs);
}

// Does the network work of one simulation frame. In deterministic mode it also blocks until the
// transfers from earlier frames are over: one begun in frame 10 may stay open during frame 10, but
// the call in frame 11 waits for it. Results then arrive by frame number and not by network speed.
void frame()
{
    CurlTransport& t = CurlTransport::get();
    t.pump();
    if (!mainQueue::deterministic())
        return;
    const std::uint64_t now = Clock::frame();
    // The frame number is fixed before the loop, so requests begun by callbacks during the wait do
    // not prolong it.
    while (t.waitingBefore(now))
        t.poll(50);
}

std::size_t activeTransfers()
{
    return CurlTransport::get().activeCount();
}

void shutdown()
{
    CurlTransport::get().shutdown();
}

} // namespace curlHttp
} // namespace plat

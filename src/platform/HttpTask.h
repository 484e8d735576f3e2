#pragma once

#include "platform/Object.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace plat {

// One HTTP request of the platform: verb, address, headers, body, an optional byte range and
// time-outs; it runs in the background and completes on the game thread (from the main queue),
// once, with the response code (0 for a transport failure or a time-out).
//
// The base class holds the request and the response; a transport implements performAsync().
// create() asks the installed factory, so tests can hand out fake tasks.
class HttpTask : public Object {
public:
    using Completion = std::function<void(HttpTask& task, int responseCode)>;
    using Progress = std::function<void(HttpTask& task, std::uint64_t received, std::uint64_t expected)>;
    using Factory = std::function<std::shared_ptr<HttpTask>()>;

    static std::shared_ptr<HttpTask> create();
    static void setFactory(Factory factory);
    std::string className() const override { return "HttpTask"; }

    void setVerb(std::string verb) { m_verb = std::move(verb); }
    void setUrl(std::string url) { m_url = std::move(url); }
    // Header names are case-insensitive: a name set again in any spelling replaces the first.
    void setHeader(const std::string& name, std::string value);
    void setBody(std::string bytes) { m_body = std::move(bytes); }
    // Bytes from `first` to `last` inclusive (open-ended without `last`).
    void setRange(std::uint64_t first, std::optional<std::uint64_t> last = std::nullopt);
    void setTimeouts(double connectSeconds, double totalSeconds);
    // Fails the request when no byte (head or body) arrives for that long; 0: no such limit.
    // With an idle limit, a total of 0 or less sets no cap on the whole transfer.
    void setIdleTimeout(double seconds) { m_idleTimeout = seconds; }
    void setVerbose(bool on) { m_verbose = on; }
    void setCompletion(Completion fn) { m_completion = std::move(fn); }
    void setProgress(Progress fn) { m_progress = std::move(fn); }
    // The cap on the response body; a larger body fails the task.
    void setMaxBodyBytes(std::uint64_t n) { m_maxBody = n; }

    const std::string& verb() const { return m_verb; }
    const std::string& url() const { return m_url; }
    const std::map<std::string, std::string>& headers() const { return m_headers; }
    const std::string& requestBody() const { return m_body; }
    std::optional<std::pair<std::uint64_t, std::optional<std::uint64_t>>> range() const { return m_range; }
    double connectTimeout() const { return m_connectTimeout; }
    double totalTimeout() const { return m_totalTimeout; }
    double idleTimeout() const { return m_idleTimeout; }
    std::uint64_t maxBodyBytes() const { return m_maxBody; }

    // Starts the transfer; the completion comes later on the game thread, never inside this call.
    virtual void performAsync() = 0;
    // Drops the transfer; no completion follows.
    virtual void cancel() { m_busy = false; }

    int responseCode() const { return m_code; }
    const std::string& getString() const { return m_response; }
    // Moves the body out (for a completion that is the body's last reader).
    std::string takeString() { return std::move(m_response); }
    // A response header by case-insensitive name.
    [[nodiscard]] std::optional<std::string> responseHeader(const std::string& name) const;
    const std::string& errorText() const { return m_error; }
    bool isBusy() const { return m_busy; }
    // The status line's code as received, also when the transfer failed afterwards (0 when no
    // status line came): a ranged download that broke off still shows its 206 here.
    int httpStatus() const { return m_httpStatus; }
    // Body bytes received so far, and the size announced for the body (when known).
    std::uint64_t bytesReceived() const { return m_received; }
    std::optional<std::uint64_t> bytesExpected() const { return m_expected; }
    // bytesReceived() / bytesExpected() in 0..1, or -1 while the size is unknown.
    double getProgress() const;

protected:
    // Transports fill the response and then call complete() on the game thread.
    void complete(int code);

    std::string m_verb = "GET";
    std::string m_url;
    std::map<std::string, std::string> m_headers;
    std::string m_body;
    std::optional<std::pair<std::uint64_t, std::optional<std::uint64_t>>> m_range;
    double m_connectTimeout = 10;
    double m_totalTimeout = 30;
    double m_idleTimeout = 0;
    std::uint64_t m_maxBody = 64ull << 20;
    bool m_verbose = false;
    bool m_busy = false;
    Completion m_completion;
    Progress m_progress;

    int m_code = 0;
    int m_httpStatus = 0;
    std::uint64_t m_received = 0;
    std::optional<std::uint64_t> m_expected;
    std::string m_response;
    std::map<std::string, std::string> m_responseHeaders; // names in lower case
    std::string m_error;
};

} // namespace plat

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
    void setHeader(const std::string& name, std::string value) { m_headers[name] = std::move(value); }
    void setBody(std::string bytes) { m_body = std::move(bytes); }
    // Bytes from `first` to `last` inclusive (open-ended without `last`).
    void setRange(std::uint64_t first, std::optional<std::uint64_t> last = std::nullopt);
    void setTimeouts(double connectSeconds, double totalSeconds);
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
    std::uint64_t maxBodyBytes() const { return m_maxBody; }

    // Starts the transfer; the completion comes later on the game thread, never inside this call.
    virtual void performAsync() = 0;
    // Drops the transfer; no completion follows.
    virtual void cancel() {}

    int responseCode() const { return m_code; }
    const std::string& getString() const { return m_response; }
    // A response header by case-insensitive name.
    std::optional<std::string> responseHeader(const std::string& name) const;
    const std::string& errorText() const { return m_error; }
    bool isBusy() const { return m_busy; }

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
    std::uint64_t m_maxBody = 64ull << 20;
    bool m_verbose = false;
    bool m_busy = false;
    Completion m_completion;
    Progress m_progress;

    int m_code = 0;
    std::string m_response;
    std::map<std::string, std::string> m_responseHeaders; // names in lower case
    std::string m_error;
};

} // namespace plat

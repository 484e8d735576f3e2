#pragma once

// A session with the local game server as an outside client sees it: frames in, frames out,
// the record store in a folder, the calendar clock and the random generator fixed. Test and
// benchmark tooling; the probe binary reads scripts into it.

#include "network/ConnInfoHandler.h"
#include "norva/core/Value.h"
#include "platform/Action.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velkin {

class ProbeSession {
public:
    struct Options {
        std::string storeDir;
        std::int64_t now = 1767225600; // 2026-01-01 00:00 UTC
        std::uint64_t seed = 1;
        // Loads the data tables from the working directory (the run-time root) when set.
        bool loadTables = true;
    };
    struct Frame {
        int cmd = 0;
        norva::Value data;
        std::string json;
    };

    explicit ProbeSession(Options options);
    ~ProbeSession();
    ProbeSession(const ProbeSession&) = delete;
    ProbeSession& operator=(const ProbeSession&) = delete;

    // Queues a request on the client end.
    void send(int cmd, const norva::Value& data = norva::Value());
    bool sendJson(int cmd, const std::string& json);
    // Hands raw bytes to the server end as one transfer from the client.
    void raw(const std::string& bytes);
    // One global tick (both handlers pumped) and its six frames.
    void tick(int n = 1);
    // Ticks until every queued request has been answered (three ticks of the loopback).
    void settle() { tick(3); }
    // The calendar clock.
    void setNow(std::int64_t now);
    void advance(std::int64_t seconds) { setNow(m_now + seconds); }
    std::int64_t now() const { return m_now; }
    // Saves what is pending, drops the server and its record, and starts again from the file.
    void restart();

    // Frames the client received, in arrival order, and the unread ones.
    const std::vector<Frame>& received() const { return m_received; }
    std::vector<Frame> takeNew();
    static std::string frameLine(const Frame& f);
    // The player record as the store holds it ("RMS_data"), or nil.
    norva::Value storedRecord() const;

private:
    void start();
    void stepFrames(int n);

    Options m_options;
    std::int64_t m_now;
    std::shared_ptr<ConnInfoHandler> m_client;
    std::vector<Frame> m_received;
    std::size_t m_read = 0;
    plat::ActionRoot m_root;
    plat::ActionRoot* m_previousRoot = nullptr;
};

} // namespace velkin

#pragma once

// A loopback file server for patch downloads: files by request path, served with byte
// ranges, each with an optional fault (ignore the range, a 206 cut short, a wrong length,
// 404, 500, 416, a stall, a slow body, a body throttled to a rate) for its next N requests or for
// all of them. Faults added under "*" apply to every file that has none of its own.

#include "support/LoopbackHttpServer.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace testing_support {

class PatchFileServer {
public:
    enum class Fault { None, IgnoreRange, CutShort, WrongLength, NotFound, ServerError, NotSatisfiable, Stall, Slow, Throttle };

    PatchFileServer()
    {
        m_server.setHandler([this](const LoopbackHttpServer::Request& req) { return answer(req); });
    }

    void addFile(const std::string& path, std::string bytes)
    {
        std::lock_guard lock(m_mutex);
        m_files[path] = std::move(bytes);
    }
    // The fault for the file's next `times` requests (all of them when negative); `n` is the
    // byte count of CutShort (and of an IgnoreRange cut short, when not 0), the extra bytes
    // announced by WrongLength and the bytes a second of Throttle. Faults added for one file apply one after another, each for its count.
    void addFault(const std::string& path, Fault fault, std::size_t n = 0, int times = -1)
    {
        std::lock_guard lock(m_mutex);
        m_faults[path].push_back({fault, n, times});
    }
    int requestsFor(const std::string& path) const
    {
        std::lock_guard lock(m_mutex);
        auto it = m_counts.find(path);
        return it == m_counts.end() ? 0 : it->second;
    }

    LoopbackHttpServer& server() { return m_server; }
    int port() const { return m_server.port(); }
    std::string hostPort() const { return "127.0.0.1:" + std::to_string(m_server.port()); }

private:
    struct FaultStep {
        Fault fault = Fault::None;
        std::size_t n = 0;
        int times = -1;
    };

    LoopbackHttpServer::Reply answer(const LoopbackHttpServer::Request& req)
    {
        std::string path = req.target.substr(0, req.target.find('?'));
        std::string bytes;
        FaultStep fault;
        {
            std::lock_guard lock(m_mutex);
            ++m_counts[path];
            auto f = m_files.find(path);
            if (f == m_files.end()) {
                LoopbackHttpServer::Reply r;
                r.status = 404;
                r.body = "not found";
                return r;
            }
            bytes = f->second;
            auto it = m_faults.find(path);
            if (it == m_faults.end())
                it = m_faults.find("*");
            if (it != m_faults.end()) {
                for (FaultStep& step : it->second) {
                    if (step.times == 0)
                        continue;
                    fault = step;
                    if (step.times > 0)
                        --step.times;
                    break;
                }
            }
        }
        LoopbackHttpServer::Reply r;
        switch (fault.fault) {
        case Fault::IgnoreRange:
            r.status = 200;
            r.body = bytes;
            if (fault.n > 0)
                r.cutAfter = fault.n;
            return r;
        case Fault::NotFound:
            r.status = 404;
            r.body = "not found";
            return r;
        case Fault::ServerError:
            r.status = 500;
            r.body = "server error";
            return r;
        case Fault::NotSatisfiable:
            r.status = 416;
            r.headers.push_back({"Content-Range", "bytes */" + std::to_string(bytes.size())});
            return r;
        case Fault::Stall:
            r.stall = true;
            return r;
        default:
            break;
        }
        r = LoopbackHttpServer::fileReply(req, bytes);
        if (fault.fault == Fault::CutShort)
            r.cutAfter = fault.n;
        else if (fault.fault == Fault::WrongLength)
            r.contentLength = std::to_string(r.body.size() + fault.n);
        else if (fault.fault == Fault::Slow) {
            r.chunkBytes = 16 * 1024;
            r.chunkPauseMs = 2;
        } else if (fault.fault == Fault::Throttle) {
            // Ten pieces a second.
            r.chunkBytes = std::max<std::size_t>(1, fault.n / 10);
            r.chunkPauseMs = 100;
        }
        return r;
    }

    LoopbackHttpServer m_server;
    mutable std::mutex m_mutex;
    std::map<std::string, std::string> m_files;
    std::map<std::string, std::vector<FaultStep>> m_faults;
    std::map<std::string, int> m_counts;
};

} // namespace testing_support

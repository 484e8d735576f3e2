#pragma once

#include "norva/core/Value.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace velkin {
class ConnInfoHandler;
}

namespace battlekit {

// Every request the client's game handler sends, read back from the transfers it hands to its
// peer: the frame it left on, the command id, the request function's name and the data. The
// transfer still goes where it went.
class RequestTap {
public:
    struct Request {
        std::uint64_t frame = 0;
        int cmd = 0;
        std::string name;
        norva::Value data;
    };

    // Taps the handler's send; frame tells the current frame (0 when not given).
    explicit RequestTap(const std::shared_ptr<velkin::ConnInfoHandler>& handler,
                        std::function<std::uint64_t()> frame = {});
    ~RequestTap();
    RequestTap(const RequestTap&) = delete;
    RequestTap& operator=(const RequestTap&) = delete;

    const std::vector<Request>& requests() const { return *m_requests; }
    std::vector<Request> of(int cmd) const;
    void clear() { m_requests->clear(); }

    // "missionStory" for CMD_MISSION_STORY …; the hexadecimal id for a command no battle or
    // boot step sends.
    static std::string requestName(int cmd);

private:
    std::shared_ptr<std::vector<Request>> m_requests = std::make_shared<std::vector<Request>>();
};

} // namespace battlekit

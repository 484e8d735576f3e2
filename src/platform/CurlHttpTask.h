#pragma once

#include "platform/HttpTask.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace plat {

// An HTTP task carried by libcurl's multi interface on the game thread. Nothing runs in the
// background: the transfers advance when the transport is pumped (once a frame, or in a tight
// loop with curlHttp::poll), and finished tasks complete inside that pump.
//
// The transport holds a running task, so a caller may drop its reference and still get the
// completion; cancel() removes the transfer and no completion follows.
class CurlHttpTask : public HttpTask {
public:
    CurlHttpTask();
    ~CurlHttpTask() override;
    std::string className() const override { return "CurlHttpTask"; }

    void performAsync() override;
    void cancel() override;

private:
    friend class CurlTransport;
    friend struct CurlTransfer;
    // Takes the transfer out of libcurl and gives its handle back.
    void releaseTransfer();

    std::unique_ptr<struct CurlTransfer> m_transfer;
};

namespace curlHttp {

// From now on HttpTask::create() makes libcurl tasks.
void install();
// Advances every transfer without waiting, reports progress and completes the finished tasks.
// Gives whether transfers are still running.
bool pump();
// Waits up to maxWaitMs for network activity on the running transfers, then pumps.
bool poll(int maxWaitMs);
// The frame's pump. In deterministic runs the frame first waits for every transfer started in
// an earlier frame (each is bounded by its own time-outs), so a request made in frame N
// completes at the start of frame N+1 whatever the network's speed.
void frame();
std::size_t activeTransfers();
// Drops every running transfer without a completion and releases libcurl.
void shutdown();

} // namespace curlHttp
} // namespace plat

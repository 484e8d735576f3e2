#pragma once

#include <functional>
#include <memory>
#include <string>

namespace velkin {

// The gift-code window's picture: one capture at a time of the next drawn frame, written a
// second later as "photo/velkin-CDKEY-<local date and time of the capture>.png" under the work
// root. A capture that cannot be made (the folder, no frame drawn within two seconds, the
// write) ends with `ok` false and a logged reason; nothing is left half done.
class CDKeyCapture {
public:
    using Done = std::function<void(bool ok, const std::string& path)>;
    static constexpr int FRAME_WAIT = 120;
    static constexpr double WRITE_DELAY = 1.0;

    // False (nothing started, `done` not called) while a capture is under way.
    bool start(Done done);
    bool busy() const { return *m_busy; }
    // The folder the pictures go to.
    static std::string folder();

private:
    std::shared_ptr<bool> m_busy = std::make_shared<bool>(false);
};

} // namespace velkin

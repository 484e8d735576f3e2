#pragma once

#include <cstdint>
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

    // Who logs the failures, the file name under the folder for a local time, and how many frames
    // a capture may take before it counts as failed. The endless result's share picture is made
    // the same way under its own name.
    struct Options {
        std::string tag = "wCDKey";
        std::function<std::string(std::int64_t unixSeconds)> name;
        int frameWait = FRAME_WAIT;
    };
    CDKeyCapture() = default;
    explicit CDKeyCapture(Options options) : m_options(std::move(options)) {}

    // False (nothing started, `done` not called) while a capture is under way. `captured` runs
    // when the frame has been read back, before the write.
    bool start(Done done, std::function<void()> captured = {});
    bool busy() const { return *m_busy; }
    // The folder the pictures go to.
    static std::string folder();

private:
    Options m_options;
    std::shared_ptr<bool> m_busy = std::make_shared<bool>(false);
};

} // namespace velkin

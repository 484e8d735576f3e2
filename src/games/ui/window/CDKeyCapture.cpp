/*
 * Turns the next drawn frame into a PNG through a chain of scheduled callbacks: one asks for the
 * readback, a loop polls until the frame is there, and a delayed one writes the file. Each step
 * carries what it needs by value. Once a capture has started, its ends all run through one closure
 * that clears the busy flag and then reports.
 */
#include "games/ui/window/CDKeyCapture.h"

#include "config.h"
#include "games/ui/window/ShopWindowRules.h"
#include "norva/util/Executors.h"
#include "norvaExt/norvaExtenders.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/Image.h"
#include "platform/Window.h"

namespace velkin {

std::string CDKeyCapture::folder()
{
    const std::string& root = config::get().WORK_ROOT;
    return (root.empty() ? std::string(".") : root) + "/photo";
}

bool CDKeyCapture::start(Done done, std::function<void()> captured)
{
    if (*m_busy)
        return false;
    // The callbacks hold the shared flag and not `this`, so a capture under way can still finish
    // after its CDKeyCapture is gone.
    auto busy = m_busy;
    // The flag drops before `done` runs, so `done` may start the next capture itself.
    auto finish = [busy, done](bool ok, const std::string& path) {
        *busy = false;
        if (done)
            done(ok, path);
    };
    *busy = true;
    const std::string dir = folder();
    const std::string tag = m_options.tag + ":";
    const int frameWait = m_options.frameWait;
    auto name = m_options.name ? m_options.name : [](std::int64_t t) { return shopWindows::cdkeyCaptureName(t); };
    if (!plat::fs::makePath(dir)) {
        norva::Log::e(tag, "the picture folder cannot be made:", dir);
        // Answered on the next frame, as every other end of a capture is.
        norva::Executors::callLater([finish] { finish(false, ""); });
        // True although it failed: the capture counts as started, and `done` brings the failure.
        return true;
    }
    // The next frame asks for the one after it to be read back.
    norva::Executors::callLaterFrame(1, [finish, dir, tag, frameWait, name, captured] {
        plat::Window& window = plat::Window::get();
        window.requestCapture();
        // Counted after the request, so only a frame drawn later can end the wait.
        const auto drawnBefore = window.framesDrawn();
        auto waited = std::make_shared<int>(0);
        norva::Executors::callLoop([finish, dir, drawnBefore, waited, tag, frameWait, name, captured] {
            plat::Window& w = plat::Window::get();
            // A new frame must be counted and the request taken. With a frameWait of 120, 119
            // fruitless polls go on waiting and the 120th gives up.
            if (w.framesDrawn() == drawnBefore || w.captureRequested()) {
                if (++*waited < frameWait)
                    return false;
                norva::Log::e(tag, "no frame was drawn to capture");
                finish(false, "");
                return true;
            }
            auto image = std::make_shared<plat::Image>();
            auto [width, height] = w.capturedSize();
            image->width = width;
            image->height = height;
            if (!w.readPixels(image->pixels) || image->empty()) {
                norva::Log::e(tag, "the frame could not be read back");
                finish(false, "");
                return true;
            }
            // The picture is opaque, as the screen showed it.
            for (std::size_t i = 3; i < image->pixels.size(); i += 4)
                image->pixels[i] = 255;
            // The folder has no slash at its end, so the name must bring its own.
            const std::string path = dir + name(plat::calendarTime());
            if (captured)
                captured();
            norva::Executors::callLaterTime(WRITE_DELAY, [finish, image, path, tag] {
                if (!plat::writePng(*image, path)) {
                    norva::Log::e(tag, "the picture could not be written:", path);
                    finish(false, "");
                    return;
                }
                finish(true, path);
            });
            return true;
        });
    });
    return true;
}

} // namespace velkin

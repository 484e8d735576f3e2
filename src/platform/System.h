#pragma once

#include <functional>
#include <optional>
#include <string>

namespace plat {

// The back button: one replaceable handler that answers whether it handled the press. On the
// desktop, Escape and the keyboard's back key are the back button.
namespace backButton {
bool available();
void setHandler(std::function<bool()> handler);
bool hasHandler();
// A press, as the input layer reports it; gives the handler's answer (false without one).
bool press();
} // namespace backButton

// A native dialog: non-blocking, its result delivered on the game thread between frames.
struct DialogRequest {
    std::string title;
    std::string message;
    std::string positive;
    std::optional<std::string> neutral;
    std::string negative;
    bool cancelable = true;
};

enum class DialogResult { Positive, Neutral, Negative, Cancel };

namespace dialog {
// Whether the platform can show a native dialog here (not under the offscreen video driver,
// unless a script answers dialogs).
bool available();
void show(const DialogRequest& request, std::function<void(DialogResult)> onResult);
// Tests and scripted runs answer dialogs themselves: the answerer is asked at the next frame
// start instead of showing anything.
void setAnswerer(std::function<DialogResult(const DialogRequest&)> answerer);
// Dialogs shown and not yet answered.
std::size_t pendingCount();
// Answers pending dialogs (called at the start of a frame).
void process();
} // namespace dialog

// Opening a link outside the game: with the platform's URL opener (an app store or package
// link) or in the system browser. The desktop has neither and only logs; tests install a
// recorder.
enum class UrlTarget { Opener, Browser };

namespace urlOpener {
void open(const std::string& url, UrlTarget target = UrlTarget::Opener);
void setHandler(std::function<void(const std::string& url, UrlTarget target)> handler);
} // namespace urlOpener

} // namespace plat

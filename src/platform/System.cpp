#include "platform/System.h"

#include "platform/Log.h"
#include "platform/MainQueue.h"

#include <SDL.h>
#include <deque>
#include <string>

namespace plat {

namespace backButton {

namespace {
std::function<bool()>& handler()
{
    static std::function<bool()> h;
    return h;
}
} // namespace

bool available()
{
    return true;
}

void setHandler(std::function<bool()> h)
{
    handler() = std::move(h);
}

bool hasHandler()
{
    return static_cast<bool>(handler());
}

bool press()
{
    if (!handler())
        return false;
    // Copied: the handler may replace itself.
    auto h = handler();
    return h();
}

} // namespace backButton

namespace dialog {

namespace {
struct Pending {
    DialogRequest request;
    std::function<void(DialogResult)> onResult;
};
std::deque<Pending>& pending()
{
    static std::deque<Pending> p;
    return p;
}
std::function<DialogResult(const DialogRequest&)>& answerer()
{
    static std::function<DialogResult(const DialogRequest&)> a;
    return a;
}

bool nativeVideo()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver)
        return false;
    std::string d(driver);
    return d != "offscreen" && d != "dummy";
}

DialogResult showNative(const DialogRequest& request)
{
    std::vector<SDL_MessageBoxButtonData> buttons;
    buttons.push_back({SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, request.positive.c_str()});
    if (request.neutral)
        buttons.push_back({0, 2, request.neutral->c_str()});
    buttons.push_back({request.cancelable ? static_cast<Uint32>(SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT) : 0u, 3, request.negative.c_str()});
    SDL_MessageBoxData data{};
    data.flags = SDL_MESSAGEBOX_INFORMATION;
    data.title = request.title.c_str();
    data.message = request.message.c_str();
    data.numbuttons = static_cast<int>(buttons.size());
    data.buttons = buttons.data();
    int id = 0;
    if (SDL_ShowMessageBox(&data, &id) != 0) {
        logError(std::string("cannot show the dialog: ") + SDL_GetError());
        return DialogResult::Cancel;
    }
    switch (id) {
    case 1:
        return DialogResult::Positive;
    case 2:
        return DialogResult::Neutral;
    case 3:
        return DialogResult::Negative;
    default:
        return DialogResult::Cancel;
    }
}
} // namespace

bool available()
{
    return static_cast<bool>(answerer()) || nativeVideo();
}

void show(const DialogRequest& request, std::function<void(DialogResult)> onResult)
{
    pending().push_back({request, std::move(onResult)});
}

void setAnswerer(std::function<DialogResult(const DialogRequest&)> a)
{
    answerer() = std::move(a);
}

std::size_t pendingCount()
{
    return pending().size();
}

void process()
{
    while (!pending().empty()) {
        Pending p = std::move(pending().front());
        pending().pop_front();
        DialogResult r = answerer() ? answerer()(p.request) : showNative(p.request);
        if (p.onResult)
            p.onResult(r);
    }
}

} // namespace dialog

namespace urlOpener {

namespace {
std::function<void(const std::string&, UrlTarget)>& handler()
{
    static std::function<void(const std::string&, UrlTarget)> h;
    return h;
}
} // namespace

void open(const std::string& url, UrlTarget target)
{
    if (handler()) {
        handler()(url, target);
        return;
    }
    logInfo(std::string(target == UrlTarget::Browser ? "no system browser here: " : "no URL opener here: ") + url);
}

void setHandler(std::function<void(const std::string& url, UrlTarget target)> h)
{
    handler() = std::move(h);
}

} // namespace urlOpener

} // namespace plat

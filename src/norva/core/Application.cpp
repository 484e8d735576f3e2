/*
 * Brings the program up and takes it down. start() works out window and view sizes, opens the
 * window, runs the registered manager initializers and then binds the back button. The window
 * opener and the initializers live outside the Application object, so they are set through static
 * calls before start() reads them. The back-button paths end in exit(), which runs the hooks once
 * and then asks the platform to stop.
 */
#include "norva/core/Application.h"

#include "norva/core/Services.h"
#include "norva/core/Guard.h"
#include "norva/util/Logger.h"
#include "platform/App.h"
#include "platform/Env.h"
#include "platform/System.h"
#include "platform/Window.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

namespace norva {

namespace {


// A function-local static is built on first use, so a module may register from its own static
// initialisation, whatever the order.
std::map<std::string, std::function<void()>>& managerInits()
{
    static std::map<std::string, std::function<void()>> m;
    return m;
}

Application::WindowOpener& windowOpener()
{
    static Application::WindowOpener o;
    return o;
}

int toPixels(double v)
{
    // Infinite and NaN sizes become 0; others are rounded and kept within 0 to 16384: 719.5 gives
    // 720, -5 gives 0, 20000 gives 16384.
    if (!std::isfinite(v))
        return 0;
    return static_cast<int>(std::clamp(std::lround(v), 0L, 16384L));
}

} // namespace

Application& Application::get()
{
    return Services::get<Application>();
}


void Application::setWindowOpener(WindowOpener opener)
{
    windowOpener() = std::move(opener);
}

void Application::setManagerInitializer(const std::string& name, std::function<void()> init)
{
    // A second initializer under the same name replaces the first. One whose name is not in
    // MANAGER_ORDER is stored but start() does not run it.
    managerInits()[name] = std::move(init);
}

bool Application::start(const StartParams& params)
{
    const plat::EnvInfo& env = plat::Env::info();
    const bool hasH = env.horizontalResolution.has_value();
    const bool hasV = env.verticalResolution.has_value();
    const double hres = hasH ? *env.horizontalResolution : 0;
    const double vres = hasV ? *env.verticalResolution : 0;
    const double paramW = params.screenWidth.value_or(0);
    const double paramH = params.screenHeight.value_or(0);

    double winW = hasH ? hres : paramW;
    double winH = hasV ? vres : paramH;
    // Width and height trade places here: a reported 750 by 1334 opens as 1334 by 750. With no
    // window open yet, isLandscape() judges by the device view size.
    if (env.osBrand && *env.osBrand == "iOS" && isLandscape()) {
        winW = hasV ? vres : paramH;
        winH = hasH ? hres : paramW;
    }
    viewWidth = params.screenWidth ? paramW : hres;
    viewHeight = params.screenHeight ? paramH : vres;
    // Window units per view unit: a 1920 wide window over a 960 wide view gives 2. A zero view
    // width falls back to 1, avoiding the division.
    viewScale = viewWidth != 0 ? winW / viewWidth : 1;
    title = params.title;
    screenWidth = winW;
    screenHeight = winH;

    bool windowOk = windowOpener() ? windowOpener()(title, toPixels(winW), toPixels(winH))
                                   : plat::Window::get().open(title, toPixels(winW), toPixels(winH));
    if (!windowOk)
        Logger::error("Application", "start()", "the window could not be opened");

    // Runs even if the window failed to open, and after the size fields are set, so initializers
    // can read them.
    for (const char* name : MANAGER_ORDER) {
        auto it = managerInits().find(name);
        if (it != managerInits().end() && it->second)
            it->second();
    }
    registerSystemEvents();
    m_started = true;
    return windowOk;
}

bool Application::exit(int code)
{
    if (m_exited)
        return true;
    // Set before the hooks run, so a hook that calls exit() returns at once instead of starting
    // them again.
    m_exited = true;
    // Copied: a hook may add hooks.
    auto hooks = m_exitHooks;
    for (const ExitHook& hook : hooks) {
        guard("Application exit() exit hook", [&] { hook(code); });
    }
    plat::App::get().requestExit(code);
    return true;
}

void Application::addAtExit(const ExitHook& hook)
{
    if (!hook)
        return;
    // The same object and method count as one hook, as does a copy of a stored callback; a lambda
    // wrapped twice has two keys and is added twice.
    for (const ExitHook& h : m_exitHooks)
        if (h.sameAs(hook))
            return;
    m_exitHooks.push_back(hook);
}

void Application::registerBackButtonEvent(std::function<bool()> handler)
{
    if (!plat::backButton::available())
        return;
    if (!handler) {
        std::weak_ptr<Application> weak = std::static_pointer_cast<Application>(shared_from_this());
        handler = [weak] {
            if (auto app = weak.lock())
                app->exit(0);
            return true;
        };
    }
    plat::backButton::setHandler(std::move(handler));
}

void Application::registerBackButtonEventCommon()
{
    std::weak_ptr<Application> weak = std::static_pointer_cast<Application>(shared_from_this());
    registerBackButtonEvent([weak] {
        auto app = weak.lock();
        if (!app)
            return false;
        if (!plat::dialog::available()) {
            app->exit(0);
            return false;
        }
        plat::DialogRequest request;
        request.title = "退出";
        request.message = "确认退出？";
        request.positive = "退出";
        request.negative = "返回";
        request.cancelable = false;
        // The application is held weakly here too, so a waiting dialog does not keep it alive.
        plat::dialog::show(request, [weak](plat::DialogResult r) {
            if (r != plat::DialogResult::Positive)
                return;
            if (auto a = weak.lock())
                a->exit(0);
        });
        return true;
    });
}

void Application::registerSystemEvents()
{
    registerBackButtonEvent(nullptr);
}

bool Application::isMobile() const
{
    // A forced flag wins in both directions; a forced false reports desktop even on a phone.
    if (m_forceMobile)
        return *m_forceMobile;
    const auto& brand = plat::Env::info().osBrand;
    return brand && (*brand == "Android" || *brand == "iOS");
}

bool Application::isLandscape() const
{
    if (plat::Window::get().isOpen()) {
        auto [w, h] = plat::Window::get().viewSize();
        return w > h;
    }
    const plat::EnvInfo& env = plat::Env::info();
    if (env.deviceViewWidth && env.deviceViewHeight)
        return *env.deviceViewWidth > *env.deviceViewHeight;
    return false;
}

void Application::setClearColor(double r, double g, double b, double a)
{
    plat::Window::get().setClearColor(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b),
                                      static_cast<float>(a));
}

} // namespace norva

#pragma once

#include "norva/core/Callback.h"
#include "norva/core/Value.h"
#include "norva/event/EventDispatcher.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace norva {

// The application: the window, the logical view and the managers. It is an EventDispatcher but
// dispatches nothing of its own.
class Application : public EventDispatcher {
public:
    struct StartParams {
        std::string title;
        std::optional<double> screenWidth;
        std::optional<double> screenHeight;
    };

    using ExitHook = Callback<void(int code)>;

    static Application& get();
    std::string className() const override { return "Application"; }

    // Opens the window and initialises the managers in their fixed order.
    bool start(const StartParams& params);
    bool isStarted() const { return m_started; }
    // Runs every exit hook with the code, in the order added, then ends the application. The
    // application ends once: a later call (a second press before the frame loop stops) runs no
    // hook again.
    bool exit(int code = 0);
    bool hasExited() const { return m_exited; }
    void addAtExit(const ExitHook& hook);
    // The one back-button handler; none binds exit(0).
    void registerBackButtonEvent(std::function<bool()> handler);
    // Binds the exit confirmation dialog.
    void registerBackButtonEventCommon();
    // Binds the back button to exit(0).
    void registerSystemEvents();

    bool isMobile() const;
    void setForceMobile(std::optional<bool> flag) { m_forceMobile = flag; }
    std::optional<bool> forceMobile() const { return m_forceMobile; }
    bool isDesktop() const { return !isMobile(); }
    bool isLandscape() const;
    void setClearColor(double r, double g, double b, double a);
    double getViewScale() const { return viewScale; }

    // The managers that start() initialises, in this order; each module sets its step.
    static constexpr const char* MANAGER_ORDER[] = {"InputManager",   "SceneManager",        "ResourceManager",
                                                    "TextureManager", "ImageTextureManager", "SoundManager",
                                                    "MsgManager"};
    static void setManagerInitializer(const std::string& name, std::function<void()> init);
    // How the window is opened (title, width, height); tests replace it so no window opens.
    using WindowOpener = std::function<bool(const std::string&, int, int)>;
    static void setWindowOpener(WindowOpener opener);

    std::string title;
    double screenWidth = 0;
    double screenHeight = 0;
    double viewWidth = 0;
    double viewHeight = 0;
    double viewScale = 1;

private:
    bool m_started = false;
    bool m_exited = false;
    std::optional<bool> m_forceMobile;
    std::vector<ExitHook> m_exitHooks;
};

} // namespace norva

#pragma once

#include <functional>
#include <memory>
#include <string>

namespace norva {
class Component;
class Scene;
class TextLabel;
class View;
} // namespace norva

namespace velkin {

class cPatchBar;

// The patcher's one screen, handed from scene to scene: the background picture, the tip line
// at the bottom, the download information above it, the progress bar with its running figure
// above that and the installed version in the bottom right corner. Until `initialize` builds
// it, the tips and the exception state only log (the patcher's files talk to it either way);
// observers (tests) hear every tip and exception as plain text.
//
// The exception state ends the patcher: the tip turns red with " (点击屏幕退出)" and the next
// touch or press ends the application; touches no longer reach the scene.
class PatchUI {
public:
    static PatchUI& get();

    static constexpr const char* BACKGROUND = "patcher/res/bg_1.jpg";
    static constexpr const char* EXIT_PROMPT = " (点击屏幕退出)";
    static constexpr double BAR_WIDTH = 564;
    static constexpr double BAR_HEIGHT = 68;

    // Builds the view (no scene yet), registers the text styles and builds the children.
    void initialize();
    // Moves the view into the scene; it is disposed with that scene unless moved on first.
    void setScene(const std::shared_ptr<norva::Scene>& scene);
    void setTip(const std::string& text);
    void setDownloadInfo(const std::string& text);
    // A fraction 0..1: the bar shows 100 × fraction of 100.
    void setProgress(double fraction);
    void hide();
    void show();
    void onException(const std::string& text = std::string());
    bool inException() const { return m_inException; }
    // The screen shows no transfer speed or time left; the chain's calls are kept.
    void setSpeed(double) {}
    void setTimeLeft(double) {}
    void setNetworkStatus(const std::string&) {}
    void showSpeed() {}
    void hideSpeed() {}
    void destroy() {}

    const std::shared_ptr<norva::View>& view() const { return m_view; }
    const std::shared_ptr<norva::TextLabel>& labelTip() const { return m_labelTip; }
    const std::shared_ptr<norva::TextLabel>& labelDownloadInfo() const { return m_labelDownloadInfo; }
    const std::shared_ptr<cPatchBar>& progBar() const { return m_progBar; }
    const std::shared_ptr<norva::Component>& container() const { return m_container; }
    const std::string& lastTip() const { return m_lastTip; }

    void setTipObserver(std::function<void(const std::string&)> fn) { m_tipObserver = std::move(fn); }
    void setExceptionObserver(std::function<void(const std::string&)> fn) { m_exceptionObserver = std::move(fn); }

    // The named text styles of the screen, in the system font.
    static void registerTextStyles();

private:
    void dropScreen();
    void takeOverInput();

    bool m_inException = false;
    std::string m_lastTip;
    std::shared_ptr<norva::View> m_view;
    std::shared_ptr<norva::Component> m_container;
    std::shared_ptr<norva::TextLabel> m_labelTip;
    std::shared_ptr<norva::TextLabel> m_labelDownloadInfo;
    std::shared_ptr<cPatchBar> m_progBar;
    std::function<void(const std::string&)> m_tipObserver;
    std::function<void(const std::string&)> m_exceptionObserver;
};

} // namespace velkin

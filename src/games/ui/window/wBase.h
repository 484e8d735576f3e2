#pragma once

#include "games/manager/mgrUI.h"
#include "games/model/FSMObject.h"
#include "games/ui/component/TutorialIdentity.h"
#include "norva/display/Animation.h"
#include "norva/gui/View.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velkin {

// The base of every game window: a view (one render layer in one scene) that is also a state
// machine in gUIFSMRoot while it lives. Openers make it with {scene}, may set its layer
// priority and then call the class's `buildUI(const Args&)` with its argument struct
// (games/manager/WindowArgs.h), which runs the base step `wBase::buildUI()` first. A window
// with a UID raises the tutorial keys UID + "_open" in that base step and UID + "_close" when
// it closes. It is disposed by its closing path or with its scene; a second dispose does
// nothing.
class wBase : public norva::View, public FSMObject, public GameWindow, public TutorialIdentity {
public:
    using Done = std::function<void()>;

    using Args = wBaseArgs;
    std::string className() const override { return "wBase"; }
    static std::shared_ptr<wBase> create(const norva::Params& params = nullptr) { return make<wBase>(params); }
    // The base built as a window of its own: an empty one.
    void buildUI(const Args&) { buildUI(); }

    // The base step of every class's buildUI: raises the open trigger before the content
    // exists. A class that must store its arguments first (the message boxes' size) does so,
    // then calls it.
    void buildUI();
    void setPriority(double priority) override { setLayerPriority(priority); }
    using norva::View::setPriority;
    void hide() override { norva::View::hide(); }

    virtual void closeView();
    void dispose() override;

    std::optional<std::string> getUID() const override { return m_UID; }

    // The twelve state hooks are empty here and in every window.
    void createEnter(norva::Args) {}
    void createExecute(norva::Args) {}
    void createLeave(norva::Args) {}
    void buildEnter(norva::Args) {}
    void buildExecute(norva::Args) {}
    void buildLeave(norva::Args) {}
    void standByEnter(norva::Args) {}
    void standByExecute(norva::Args) {}
    void standByLeave(norva::Args) {}
    void leaveEnter(norva::Args) {}
    void leaveExecute(norva::Args) {}
    void leaveLeave(norva::Args) {}

    // The window's open and close animations; each answers the running animation. The closing
    // ones dispose the window at their end (setWindowComponentClosing the whole window, not
    // only the component).
    std::shared_ptr<norva::Animation> setWindowOpenningAnimation(Done onComplete = {});
    std::shared_ptr<norva::Animation> setWindowOpenningUpAnim(Done onComplete = {});
    std::shared_ptr<norva::Animation> setWindowOpenningDownAnim(Done onComplete = {});
    std::shared_ptr<norva::Animation> setWindowClosingUpAnim();
    std::shared_ptr<norva::Animation> setWindowClosingDownAnim();
    std::shared_ptr<norva::Animation> setWindowComponentOpenning(const norva::DisplayObjectPtr& component,
                                                                 Done onComplete = {});
    std::shared_ptr<norva::Animation> setWindowComponentClosing(const norva::DisplayObjectPtr& component);
    std::shared_ptr<norva::Animation> setWindowOpenning(Done onComplete = {});
    std::shared_ptr<norva::Animation> setWindowClosing();
    // "t_noopen.png" over the widget, rising 100 points in 1 s, then gone.
    void showNoOpenTip(const norva::DisplayObjectPtr& widget);

    // The size of the window's framed area.
    double windowW = 0;
    double windowH = 0;

protected:
    void init(const norva::Params& params) override;
    // Raises UID + "_" + suffix through the tutorial manager.
    void raiseTrigger(const char* suffix) const;
    // Plays the animation; its completion calls fn on the window while it is not disposed.
    std::shared_ptr<norva::Animation> playOn(const std::shared_ptr<norva::Animation>& anim,
                                             std::function<void(wBase&)> fn);
    std::shared_ptr<wBase> selfWindow();

    std::optional<std::string> m_UID;

private:
    std::shared_ptr<norva::Animation> slideIn(double fromY, double seconds, plat::Ease ease, Done onComplete);
    std::shared_ptr<norva::Animation> slideOut(double toY);
    bool m_disposing = false;
};

} // namespace velkin

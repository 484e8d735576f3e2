#pragma once

#include "games/ui/window/wBase.h"
#include "norva/gui/Panel.h"
#include "norva/util/MsgHandler.h"

#include <array>
#include <memory>
#include <string>

namespace velkin {

// The framed window: a panel over the whole view that takes every touch (so a frame window is
// modal) and, centred on it, the frame panel "panelBg" with a top, a centre and a bottom area.
// The fields are defaults set in initInternal; a subclass calls its base's initInternal first and
// then overwrites what it needs, and buildUI reads them. The areas are placed by the frame's own
// geometry (the panel's padding and gaps), not by a layout pass, so they are where they belong on
// the frame the window is built in.
class wFrame : public wBase, public norva::MsgHandler {
public:
    using Args = wFrameArgs;
    std::string className() const override { return "wFrame"; }
    static std::shared_ptr<wFrame> create(const norva::Params& params = nullptr)
    {
        return make<wFrame>(params);
    }

    void buildUI(const Args&) { buildUI(); }
    // The base step, then: every child removed (a second build builds from nothing), the bus
    // joined, the full-view container, the touch-taking background and the frame with its areas.
    void buildUI();

    // The frame grows in (0.5 s); the close shrinks it out (0.35 s) and disposes the window. Once
    // the close has started the window counts as closing: its buttons do nothing more.
    std::shared_ptr<norva::Animation> openningWindow(Done onComplete = {});
    std::shared_ptr<norva::Animation> closingWindow();
    bool isClosing() const { return m_closing; }
    // The base's close trigger only: no animation.
    void closeView() override { wBase::closeView(); }
    void dispose() override;

    std::string bgThemeName;
    double windowX = 0;
    double windowY = 0;
    std::string panelBgThemeName;
    double topHeight = 0;
    double bottomHeight = 0;
    std::array<double, 4> panelBgPadding{};
    std::array<double, 2> panelBgGap{};

    std::shared_ptr<norva::Component> componentFull;
    std::shared_ptr<norva::Panel> panel;
    std::shared_ptr<norva::Panel> panelBg;
    std::shared_ptr<norva::Component> componentTop;
    std::shared_ptr<norva::Component> componentCenter;
    std::shared_ptr<norva::Component> componentBottom;

protected:
    void initInternal() override;
    // The click handler of a button of the window: runs fn on the window while it is open and not
    // closing.
    norva::EventCallback onWindowClick(std::function<void(wFrame&, norva::Event&)> fn);
    void setClosing() { m_closing = true; }
    // The battle's end closes a result window once: it leaves the bus and slides up and away;
    // a second call while it closes does nothing.
    void closeUpOnce();

private:
    bool m_closing = false;
};

} // namespace velkin

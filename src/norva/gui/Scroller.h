#pragma once

#include "norva/gui/Component.h"
#include "norva/gui/ParentResizeWatch.h"
#include "platform/Ease.h"

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace norva {

class Animation;

// The drag-scrolling container: it holds the scrolled content as its children and moves itself
// inside its parent, which is the viewport. Its location is the scroll offset (the pivot stays
// at the top-left corner), and the bounds are measured against the parent: x from parent width −
// own width up to 0, y likewise. A drag moves it with the finger (a rubber band past the edges),
// a release lets it coast on a force that friction wears down, and a scroller left outside its
// bounds slides back in.
//
// From construction until disposal it steps once per frame (updateScroll, then
// "updateScroll"); the step holds the scroller weakly. It announces "beginScrolling" once per
// holding touch when it has moved more than 20 points since the touch went down. It produces no
// "click", and it stops the touches that land on its own hit area (empty content), so that they
// do not reach the layer.
class Scroller : public Component {
public:
    static constexpr const char* EVENT_BEGIN_SCROLLING = "beginScrolling";
    static constexpr const char* EVENT_UPDATE_SCROLL = "updateScroll";
    // Movement since touch down (|dx| + |dy|) that starts scrolling; strictly more is needed.
    static constexpr double BEGIN_SCROLLING_DISTANCE = 20;
    static constexpr double RUBBER_EXPONENT = 0.667;
    // The rubber factor 1 / d^0.667 grows without end as d goes to 0; d is taken as at least this.
    static constexpr double RUBBER_MIN_DISTANCE = 0.25;
    static constexpr double OUT_OF_BOUNDS_DAMPING = 0.35;
    static constexpr double SNAP_BACK_SECONDS = 0.5;

    std::string className() const override { return "Scroller"; }
    static std::shared_ptr<Scroller> create(const Params& params = nullptr) { return make<Scroller>(params); }

    // Keys: those of every widget ("parent" is needed) and "hScrollEnabled", "vScrollEnabled",
    // "hBounceEnabled", "vBounceEnabled", "autoResizing", "autoFitEnabled", "friction".
    static const PropertyTable& properties();
    const PropertyTable& propertyTable() const override { return properties(); }

    void setAutoResizing(bool on);
    bool isAutoResizing() const { return m_autoResizing; }
    // The axis switch and the owner's set value of that axis (auto fit acts only on an axis set on).
    void setHScrollEnabled(bool on);
    void setVScrollEnabled(bool on);
    bool isHScrollEnabled() const { return m_hScrollEnabled; }
    bool isVScrollEnabled() const { return m_vScrollEnabled; }
    void setHBounceEnabled(bool on) { m_hBounceEnabled = on; }
    void setVBounceEnabled(bool on) { m_vBounceEnabled = on; }
    bool isHBouncelEnabled() const { return m_hBounceEnabled; }
    bool isVBounceEnabled() const { return m_vBounceEnabled; }
    // A friction that is not a finite number is refused with a log.
    void setFriction(double friction);
    double getFriction() const { return m_friction; }

    // A disabled axis gets 0, a value strictly inside ±minimum becomes 0, the rest is limited to
    // ±maximum.
    virtual void setScrollingForce(double x, double y);
    std::pair<double, double> getScrollingForce() const { return {m_forceX, m_forceY}; }
    void setMaxScrollingForce(double x, double y);
    std::pair<double, double> getMaxScrollingForce() const { return {m_maxForceX, m_maxForceY}; }
    void setMinScrollingForce(double x, double y);
    std::pair<double, double> getMinScrollingForce() const { return {m_minForceX, m_minForceY}; }
    bool isScrolling() const { return m_forceX != 0 || m_forceY != 0; }
    bool isTouching() const { return touchDownFlag_; }

    // Called at the end of a scroll animation with the animation and its run context, or, when
    // the scroller is placed at once, with neither.
    using ScrollCallback = std::function<void(Animation* animation, const Params& context)>;
    // Moves to the clipped point: at once when seconds is given and not above 0, else over the
    // seconds (1 when not given) with the ease (sharp ease-in when not given). The callback is
    // held with the scroller weakly: nothing runs once the scroller is disposed.
    void scrollTo(double x, double y, std::optional<double> seconds = std::nullopt,
                  std::optional<plat::Ease> ease = std::nullopt, ScrollCallback onComplete = nullptr);
    bool isAnimating() const;
    void stopAnimation();

    // minX, minY, maxX, maxY.
    std::array<double, 4> scrollBoundaries() const;
    bool isPositionOutOfBounds(double x, double y) const;
    std::pair<double, double> clipScrollPosition(double x, double y) const;
    // Clips the position on each axis whose rubber band is off.
    void ajustScrollPosition();
    // Sizes the scroller to its content, never smaller than its parent (auto resizing only).
    void ajustScrollSize();
    void setAutoFitEnabled(bool on);
    bool isAutoFitEnabled() const { return m_autoFitEnabled; }
    // Switches scrolling on an axis set on exactly when the parent is smaller there than the
    // scroller; owed until the scroller has a parent.
    void fitEnable();

    // The scroll step of one frame.
    virtual void updateScroll();
    // The per-frame step: true (the end of the loop) once disposed.
    bool enterFrame();
    std::pair<double, double> getScrollPos() const;

    void setParent(const std::shared_ptr<DisplayObject>& parent) override;
    void onParentResize(Event& e);
    void updateLayout() override;

    void touchDownHandler(Event& e) override;
    void touchMoveHandler(Event& e) override;
    void touchUpHandler(Event& e) override;
    void touchCancelHandler(Event& e) override;

    void dispose() override;

    // Part of the interface: an owner clears both to make the scroller let go of the finger in
    // the middle of a drag; it then coasts as after a touch up.
    bool touchDownFlag_ = false;
    std::optional<double> touchDownIndex_;

protected:
    void initInternal() override;
    void initComponent(const Params& params) override;
    // The parent's size (0 × 0 without a parent).
    std::pair<double, double> parentSize() const;
    // Marks the frame as moved (touch moves beyond the first in a frame are dropped).
    bool m_touchMoved = false;
    double m_forceX = 0;
    double m_forceY = 0;

private:
    static void stopTouch(Event& e) { e.stop(); }

    bool m_autoResizing = true;
    double m_friction = 0.1;
    bool m_hScrollEnabled = true;
    bool m_vScrollEnabled = true;
    bool m_setHScrollEnabled = true;
    bool m_setVScrollEnabled = true;
    double m_maxForceX = 100;
    double m_maxForceY = 100;
    double m_minForceX = 0.1;
    double m_minForceY = 0.1;
    bool m_hBounceEnabled = true;
    bool m_vBounceEnabled = true;
    double m_touchDownX = 0;
    double m_touchDownY = 0;
    bool m_beginScrolling = false;
    std::shared_ptr<Animation> m_scrollToAnimation;
    bool m_autoFitEnabled = false;
    bool m_needFitEnable = false;
    bool m_disposed = false;
    ParentResizeWatch m_parentWatch;
};

using ScrollerPtr = std::shared_ptr<Scroller>;

} // namespace norva

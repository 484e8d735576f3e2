/*
 * Scrolls content by moving the container itself inside its parent. While touchDownFlag_ is set
 * the touch handlers place it and leave the last movement behind as a force; otherwise
 * updateScroll applies that force frame by frame, wears it down, and, once it is 0, has scrollTo
 * slide an outlying position back. A new touch clears the force and stops the animation. The
 * bounds come from the sizes of scroller and parent, so layout passes, a new parent and parent
 * resizes lead to a new measurement. m_disposed ends the frame loop and silences pending scroll
 * callbacks.
 */
#include "norva/gui/Scroller.h"

#include "norva/display/Animation.h"
#include "norva/layout/BoxLayout.h"
#include "norva/util/Executors.h"
#include "norva/util/Logger.h"

#include <algorithm>
#include <cmath>

namespace norva {

namespace {

// With limits 0.1 and 100, 0.05 becomes 0, 0.1 stays and -150 becomes -100. The dead zone is what
// brings coasting to a real stop, since damping alone would merely shrink the force.
double forceRule(double v, bool enabled, double minimum, double maximum)
{
    if (!enabled)
        return 0;
    if (v > -minimum && v < minimum)
        return 0;
    return std::clamp(v, -maximum, maximum);
}

// The further past the edge, the less a drag moves: at a distance of 8 the factor is about 0.25.
// The lower limit on d caps it at about 2.5.
double rubberFactor(double d)
{
    if (d <= 0)
        return 1;
    return 1 / std::pow(std::max(d, Scroller::RUBBER_MIN_DISTANCE), Scroller::RUBBER_EXPONENT);
}

} // namespace

const PropertyTable& Scroller::properties()
{
    static const PropertyTable table = [] {
        PropertyTable t(&Component::properties());
        using S = Scroller;
        t.on<S>("setHScrollEnabled", [](S& s, const SetterArgs& a) { s.setHScrollEnabled(a.flag(0)); })
            .on<S>("setVScrollEnabled", [](S& s, const SetterArgs& a) { s.setVScrollEnabled(a.flag(0)); })
            .on<S>("setHBounceEnabled", [](S& s, const SetterArgs& a) { s.setHBounceEnabled(a.flag(0)); })
            .on<S>("setVBounceEnabled", [](S& s, const SetterArgs& a) { s.setVBounceEnabled(a.flag(0)); })
            .on<S>("setAutoResizing", [](S& s, const SetterArgs& a) { s.setAutoResizing(a.flag(0)); })
            .on<S>("setAutoFitEnabled", [](S& s, const SetterArgs& a) { s.setAutoFitEnabled(a.flag(0)); })
            .on<S>("setFriction", [](S& s, const SetterArgs& a) {
                if (auto f = a.optNumber(0))
                    s.setFriction(*f);
                else
                    Logger::warn("Scroller:setFriction, the friction is not a number");
            });
        return t;
    }();
    return table;
}

void Scroller::initInternal()
{
    Component::initInternal();
    setThemeName("Scroller");
    m_autoResizing = true;
    m_friction = 0.1;
    m_hScrollEnabled = m_vScrollEnabled = true;
    // The m_set fields hold the owner's choice; the other pair is what applies now and may be
    // changed by fitEnable.
    m_setHScrollEnabled = m_setVScrollEnabled = true;
    m_forceX = m_forceY = 0;
    m_maxForceX = m_maxForceY = 100;
    m_minForceX = m_minForceY = 0.1;
    m_hBounceEnabled = m_vBounceEnabled = true;
    touchDownFlag_ = false;
    touchDownIndex_.reset();
    m_touchMoved = false;
    m_autoFitEnabled = false;
    m_needFitEnable = false;
    m_disposed = false;
    auto me = std::static_pointer_cast<Scroller>(shared_from_this());
    // Touches on empty parts of the content end here instead of reaching the layer.
    const auto stopper = EventCallback::bind(me, [](Scroller&, Event& e) { e.stop(); });
    for (const char* type : {EVENT_TOUCH_DOWN, EVENT_TOUCH_MOVE, EVENT_TOUCH_UP})
        getHitArea()->addEventListener(type, stopper);
}

void Scroller::initComponent(const Params& params)
{
    Component::initComponent(params);
    // Construction goes on without a parent; the parent size then counts as 0 by 0.
    if (!getParent())
        Logger::error("Scroller: a scroller needs its parent (the key parent)");
    // The weak pointer lets the scroller be destroyed while the loop is registered; the loop ends
    // when the lock fails.
    std::weak_ptr<Scroller> weak = std::static_pointer_cast<Scroller>(shared_from_this());
    Executors::callLoop([weak] {
        auto s = weak.lock();
        return !s || s->enterFrame();
    });
}

// ---- switches ----

void Scroller::setAutoResizing(bool on)
{
    m_autoResizing = on;
    invalidateLayout();
}

void Scroller::setHScrollEnabled(bool on)
{
    // Overrides what auto fit last decided. With auto fit on, the next layout pass decides again
    // for an axis that is set on.
    m_hScrollEnabled = m_setHScrollEnabled = on;
}

void Scroller::setVScrollEnabled(bool on)
{
    m_vScrollEnabled = m_setVScrollEnabled = on;
}

void Scroller::setFriction(double friction)
{
    if (!std::isfinite(friction)) {
        Logger::warn("Scroller:setFriction, the friction is not finite");
        return;
    }
    m_friction = friction;
}

// ---- forces ----

void Scroller::setScrollingForce(double x, double y)
{
    m_forceX = forceRule(x, m_hScrollEnabled, m_minForceX, m_maxForceX);
    m_forceY = forceRule(y, m_vScrollEnabled, m_minForceY, m_maxForceY);
}

void Scroller::setMaxScrollingForce(double x, double y)
{
    // A force already running is not limited again until the next setScrollingForce. The maximum
    // must not be negative, because std::clamp needs its lower limit not above its upper one.
    m_maxForceX = x;
    m_maxForceY = y;
}

void Scroller::setMinScrollingForce(double x, double y)
{
    m_minForceX = x;
    m_minForceY = y;
}

// ---- position and bounds ----

std::pair<double, double> Scroller::getScrollPos() const
{
    const auto loc = propNode().getLoc();
    return {loc[0], loc[1]};
}

std::pair<double, double> Scroller::parentSize() const
{
    auto p = getParent();
    if (!p)
        return {0, 0};
    // The check makes the cast to Group valid.
    if (p->isGroup())
        return {static_cast<const Group&>(*p).getStoredWidth(),
                static_cast<const Group&>(*p).getStoredHeight()};
    return {p->getWidth(), p->getHeight()};
}

std::array<double, 4> Scroller::scrollBoundaries() const
{
    const auto [pw, ph] = parentSize();
    // A scroller 1000 high in a parent 400 high may have y from -600 to 0. The ranges make sense
    // when the scroller is at least as large as its parent, which ajustScrollSize ensures while
    // auto resizing is on.
    return {pw - getStoredWidth(), ph - getStoredHeight(), 0, 0};
}

bool Scroller::isPositionOutOfBounds(double x, double y) const
{
    const auto b = scrollBoundaries();
    return x < b[0] || x > b[2] || y < b[1] || y > b[3];
}

std::pair<double, double> Scroller::clipScrollPosition(double x, double y) const
{
    const auto b = scrollBoundaries();
    if (x < b[0])
        x = b[0];
    if (x > b[2])
        x = b[2];
    if (y < b[1])
        y = b[1];
    if (y > b[3])
        y = b[3];
    return {x, y};
}

void Scroller::ajustScrollPosition()
{
    auto [x, y] = getScrollPos();
    const auto [cx, cy] = clipScrollPosition(x, y);
    // An axis with its bounce on keeps its overshoot, which updateScroll later slides back.
    if (!m_hBounceEnabled)
        x = cx;
    if (!m_vBounceEnabled)
        y = cy;
    setLoc(x, y);
}

// ---- animation ----

void Scroller::scrollTo(double x, double y, std::optional<double> seconds, std::optional<plat::Ease> ease,
                        ScrollCallback onComplete)
{
    const auto [cx, cy] = clipScrollPosition(x, y);
    const plat::Ease curve = ease.value_or(plat::Ease::SharpIn);
    // Stopped before either branch, so that an earlier animation does not go on pulling towards
    // its old target.
    stopAnimation();
    // Missing seconds do not count as 0; they lead to the animated branch.
    if (seconds && *seconds <= 0) {
        setLoc(cx, cy);
        if (onComplete)
            onComplete(nullptr, nullptr);
        return;
    }
    auto me = std::static_pointer_cast<DisplayObject>(shared_from_this());
    m_scrollToAnimation = Animation::create(me, seconds, curve);
    m_scrollToAnimation->seekLoc(cx, cy, 0);
    Params context = Table::make();
    std::weak_ptr<Scroller> weak = std::static_pointer_cast<Scroller>(shared_from_this());
    context->set("onComplete", Value(makeFunction([weak, onComplete](Args a) -> Value {
                     // The callback does not keep the scroller alive. The flag covers a scroller
                     // that is disposed but still referenced elsewhere.
                     auto s = weak.lock();
                     if (!s || s->m_disposed || !onComplete)
                         return Value();
                     auto* animation = a.size() > 0 ? a[0].asObjectOf<Animation>().get() : nullptr;
                     onComplete(animation, a.size() > 1 ? a[1].asTable() : nullptr);
                     return Value();
                 })));
    m_scrollToAnimation->play(context);
}

bool Scroller::isAnimating() const
{
    // A finished animation may still be held here, so the pointer alone does not tell.
    return m_scrollToAnimation && m_scrollToAnimation->isRunning();
}

void Scroller::stopAnimation()
{
    // The member is emptied before the stop, so code that runs during it finds no current
    // animation.
    if (auto a = std::move(m_scrollToAnimation))
        a->stop();
}

// ---- size and fit ----

void Scroller::ajustScrollSize()
{
    if (!m_autoResizing)
        return;
    const auto& hit = getHitArea();
    // The hit area still has the size of the last pass; it is emptied so that the old size cannot
    // count as content.
    hit->setSize(0, 0);
    double w = 0, h = 0;
    if (auto* box = dynamic_cast<BoxLayout*>(getLayout().get())) {
        std::tie(w, h) = box->getLayoutSize(getChildren());
    } else {
        // Without a box layout the content reaches to the farthest right and bottom edge of the
        // visible children: a child at x 50 and 100 wide needs 150.
        for (const auto& child : getChildren()) {
            if (child == hit || !child->getVisible())
                continue;
            w = std::max(w, child->getRight());
            h = std::max(h, child->getBottom());
        }
    }
    const auto [pw, ph] = parentSize();
    // Content 200 high in a parent 400 high gives 400, so the lower bound is 0 and there is
    // nothing to scroll.
    w = std::max(w, pw);
    h = std::max(h, ph);
    setSize(w, h);
    hit->setSize(w, h);
}

void Scroller::setAutoFitEnabled(bool on)
{
    m_autoFitEnabled = on;
    invalidateLayout();
}

void Scroller::fitEnable()
{
    // Marked as owed before the parent check, so that setParent can make up for it.
    m_needFitEnable = true;
    if (!getParent())
        return;
    const auto [pw, ph] = parentSize();
    // Equal sizes switch the axis off. Content that fits ends up exactly as large as the parent
    // under auto resizing, so the comparison must be strict.
    if (m_setHScrollEnabled)
        m_hScrollEnabled = pw < getStoredWidth();
    if (m_setVScrollEnabled)
        m_vScrollEnabled = ph < getStoredHeight();
    m_needFitEnable = false;
}

void Scroller::updateLayout()
{
    // Measured before the layout so that it works with a current size, and again afterwards
    // because the layout may have moved or resized children. The fit comes last, as it compares
    // the final size.
    ajustScrollSize();
    Component::updateLayout();
    ajustScrollSize();
    if (m_autoFitEnabled)
        fitEnable();
}

// ---- parent ----

void Scroller::setParent(const std::shared_ptr<DisplayObject>& parent)
{
    // The old parent is let go before the change, so its resizes no longer reach this scroller.
    m_parentWatch.stop();
    Component::setParent(parent);
    // The minimum size depends on the parent, so it is measured again before an owed fit compares
    // the two.
    ajustScrollSize();
    if (m_needFitEnable)
        fitEnable();
    m_parentWatch.follow(parent, EventCallback::member(std::static_pointer_cast<Scroller>(shared_from_this()),
                                                       &Scroller::onParentResize));
}

void Scroller::onParentResize(Event&)
{
    // Size and fit are left to the layout pass, so nothing is measured inside the event.
    invalidateLayout();
}

// ---- the frame ----

bool Scroller::enterFrame()
{
    if (m_disposed)
        return true;
    // Held: an "updateScroll" listener may dispose the scroller.
    auto keep = shared_from_this();
    updateScroll();
    // Checked again because the step, which a subclass may override, can lead to disposal; no
    // event follows then.
    if (m_disposed)
        return true;
    dispatchEvent(std::string_view(EVENT_UPDATE_SCROLL));
    return m_disposed;
}

void Scroller::updateScroll()
{
    // Cleared even while a finger holds the scroller, which lets the next frame accept one more
    // touch move.
    m_touchMoved = false;
    if (touchDownFlag_)
        return;
    const auto [x, y] = getScrollPos();
    if (m_forceX == 0 && m_forceY == 0) {
        // Without the animation check a new slide would start on every frame and cut off the one
        // before.
        if (!isAnimating() && isPositionOutOfBounds(x, y)) {
            const auto [cx, cy] = clipScrollPosition(x, y);
            scrollTo(cx, cy, SNAP_BACK_SECONDS, plat::Ease::SoftIn);
        }
        return;
    }
    // A friction of 0.1 keeps 0.9 of the force per frame, so 10 becomes 9, then 8.1. Outside the
    // bounds it keeps 0.9 times 0.35, so 10 becomes 3.15.
    double damping = 1 - m_friction;
    if (isPositionOutOfBounds(x, y))
        damping *= OUT_OF_BOUNDS_DAMPING;
    // Moves by the undamped force first; the damped one is for the next frame. Passing it through
    // setScrollingForce turns a tiny rest into 0 and drops a disabled axis.
    setLoc(x + m_forceX, y + m_forceY);
    setScrollingForce(m_forceX * damping, m_forceY * damping);
    ajustScrollPosition();
}

// ---- touches ----

void Scroller::touchDownHandler(Event& e)
{
    // The first finger owns the drag; further ones are ignored until it is released.
    if (touchDownFlag_)
        return;
    std::tie(m_touchDownX, m_touchDownY) = getScrollPos();
    m_beginScrolling = false;
    m_forceX = m_forceY = 0;
    touchDownFlag_ = true;
    touchDownIndex_ = e.idx;
    stopAnimation();
}

void Scroller::touchMoveHandler(Event& e)
{
    if (!touchDownFlag_ || touchDownIndex_ != e.idx || m_touchMoved)
        return;
    // The movement goes through the force rules, so a disabled axis stays put and one step is
    // limited to the maximum. The stored force also drives the coasting after release, without the
    // rubber factor below.
    setScrollingForce(e.moveX.value_or(0), e.moveY.value_or(0));
    double mx = m_forceX, my = m_forceY;
    const auto [x, y] = getScrollPos();
    const double tx = x + mx, ty = y + my;
    const auto [cx, cy] = clipScrollPosition(tx, ty);
    // From x -2 with a movement of 10 and an upper bound of 0, the target 8 lies 8 outside. The
    // factor of about 0.25 cuts the step to 2.5, which puts x near 0.5.
    const double d = std::hypot(tx - cx, ty - cy);
    const auto b = scrollBoundaries();
    if (tx < b[0] || tx > b[2])
        mx = m_hBounceEnabled ? mx * rubberFactor(d) : 0;
    if (ty < b[1] || ty > b[3])
        my = m_vBounceEnabled ? my * rubberFactor(d) : 0;
    setLoc(x + mx, y + my);
    m_touchMoved = true;
    if (m_beginScrolling)
        return;
    // Measures how far the scroller itself has gone since touch down, not the finger's path: 12
    // across and 9 down make 21, which is enough.
    const auto [nx, ny] = getScrollPos();
    if (std::fabs(nx - m_touchDownX) + std::fabs(ny - m_touchDownY) > BEGIN_SCROLLING_DISTANCE) {
        // Set before the event so that the same touch does not announce it twice; the extra
        // reference keeps the scroller alive if a listener drops it.
        m_beginScrolling = true;
        auto keep = shared_from_this();
        dispatchEvent(std::string_view(EVENT_BEGIN_SCROLLING));
    }
}

void Scroller::touchUpHandler(Event& e)
{
    // The force is left as it is, so the next frame starts coasting. Releases of other fingers
    // change nothing.
    if (touchDownFlag_ && touchDownIndex_ == e.idx)
        touchDownFlag_ = false;
}

void Scroller::touchCancelHandler(Event& e)
{
    if (touchDownFlag_ && touchDownIndex_ == e.idx) {
        // The force stays here too, so a cancelled touch coasts like a released one.
        touchDownFlag_ = false;
        touchDownIndex_.reset();
    }
}

void Scroller::dispose()
{
    if (m_disposed)
        return;
    // Holds the object until the end, as the steps below may give up the last other reference.
    auto keep = shared_from_this();
    stopAnimation();
    m_parentWatch.stop();
    Component::dispose();
    m_disposed = true;
}

} // namespace norva

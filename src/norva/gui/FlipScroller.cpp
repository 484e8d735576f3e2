/*
 * Turns the movement of a drag into a flip to a page edge. setScrollingForce keeps the last
 * non-zero force of each axis as pending. Once no finger is down and no animation runs,
 * updateScroll has flipTarget pick the target, announces the page and starts the scroll, then
 * clears the pending forces so that the next step does not flip again.
 */
#include "norva/gui/FlipScroller.h"

#include "norva/util/Logger.h"

#include <cmath>

namespace norva {

namespace {

// The remainder with the sign of the divisor.
double floorMod(double a, double b)
{
    // floorMod(-130, 100) is 70, where std::fmod would give -30.
    return a - std::floor(a / b) * b;
}

} // namespace

const PropertyTable& FlipScroller::properties()
{
    static const PropertyTable table = [] {
        PropertyTable t(&Scroller::properties());
        using F = FlipScroller;
        t.on<F>("setFlipSize", [](F& f, const SetterArgs& a) {
             f.setFlipSize(a.number(0), a.number(1));
         }).on<F>("setMinFlipForce", [](F& f, const SetterArgs& a) {
            if (auto v = a.optNumber(0))
                f.setMinFlipForce(*v);
        });
        return t;
    }();
    return table;
}

void FlipScroller::initInternal()
{
    Scroller::initInternal();
    setThemeName("Scroller");
    m_minFlipForce = 1;
    m_flipWidth = m_flipHeight = 100;
    m_flipForceX.reset();
    m_flipForceY.reset();
}

void FlipScroller::setFlipSize(double width, double height)
{
    if (!(std::isfinite(width) && width > 0 && std::isfinite(height) && height > 0)) {
        Logger::error("FlipScroller:setFlipSize, a page needs a positive size:", width, height);
        return;
    }
    m_flipWidth = width;
    m_flipHeight = height;
}

void FlipScroller::setFlipFoce(std::optional<double> x, std::optional<double> y)
{
    m_flipForceX = x;
    m_flipForceY = y;
}

void FlipScroller::setScrollingForce(double x, double y)
{
    // Goes first because m_forceX and m_forceY are read after it; a zero leaves the earlier
    // pending force in place.
    Scroller::setScrollingForce(x, y);
    if (m_forceX != 0)
        m_flipForceX = m_forceX;
    if (m_forceY != 0)
        m_flipForceY = m_forceY;
}

// With p = -130 and s = 100, a force above the minimum gives -100 and one below its negative gives
// -200. A weaker force rounds: -130 goes to -100, -170 (remainder 30, sum -140) to -200.
std::pair<double, bool> FlipScroller::flipTarget(double p, double s, double f) const
{
    if (std::fabs(f) > m_minFlipForce) {
        if (f > 0)
            return {std::floor((p + s) / s) * s, false};
        return {std::floor(p / s) * s, false};
    }
    return {std::floor((p + floorMod(p, s)) / s) * s, true};
}

void FlipScroller::onFlipChanged(double x, double y)
{
    // Positions run from 0 downwards as the pages advance: with a page width of 100, cx = -200
    // gives hPage 3.
    const auto [cx, cy] = clipScrollPosition(x, y);
    auto e = Event::create(EVENT_FLIP_PAGE_CHANGED);
    e->setField("hPage", -std::floor(cx / m_flipWidth) + 1);
    e->setField("vPage", -std::floor(cy / m_flipHeight) + 1);
    auto keep = shared_from_this();
    dispatchEvent(e);
}

void FlipScroller::updateFlipStep()
{
    m_touchMoved = false;
    if (touchDownFlag_)
        return;
    if (!isAnimating() && hasFlipForce()) {
        const auto [x, y] = getScrollPos();
        const auto [fx, fy] = getFlipForce();
        const auto [tx, resetX] = flipTarget(x, m_flipWidth, fx);
        const auto [ty, resetY] = flipTarget(y, m_flipHeight, fy);
        const bool reset = (resetX && resetY) || isPositionOutOfBounds(tx, ty);
        onFlipChanged(tx, ty);
        // A listener may have disposed of the scroller during the dispatch.
        if (isDisposed())
            return;
        scrollTo(tx, ty, FLIP_SECONDS, reset ? plat::Ease::SoftIn : plat::Ease::EaseIn);
        m_flipForceX.reset();
        m_flipForceY.reset();
    }
    // Zeroed on each step without a finger, so no leftover force makes it coast.
    if (m_forceX != 0 || m_forceY != 0)
        m_forceX = m_forceY = 0;
}

void FlipScroller::updateScroll()
{
    updateFlipStep();
    if (fOnUpdateScrollCallback && !isDisposed())
        fOnUpdateScrollCallback(*this);
}

} // namespace norva

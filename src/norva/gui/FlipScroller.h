#pragma once

#include "norva/gui/Scroller.h"

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace norva {

// A scroller that moves by whole pages of a fixed size: after a drag it animates to the
// neighbouring page in the direction of the last movement, or back to the nearest page when that
// movement was too slow, and announces the page ("flipPageChanged" with hPage and vPage, counted
// from 1). It never coasts and never slides back by itself: only flips bring it into its bounds.
class FlipScroller : public Scroller {
public:
    static constexpr const char* EVENT_FLIP_PAGE_CHANGED = "flipPageChanged";
    static constexpr double FLIP_SECONDS = 0.5;

    std::string className() const override { return "FlipScroller"; }
    static std::shared_ptr<FlipScroller> create(const Params& params = nullptr)
    {
        return make<FlipScroller>(params);
    }

    // Keys: those of the scroller and "flipSize" {width, height}, "minFlipForce".
    static const PropertyTable& properties();
    const PropertyTable& propertyTable() const override { return properties(); }

    // A page size that is not a positive finite number on either axis is refused with a log.
    void setFlipSize(double width, double height);
    std::pair<double, double> getFlipSize() const { return {m_flipWidth, m_flipHeight}; }
    void setMinFlipForce(double force) { m_minFlipForce = force; }
    double getMinFlipForce() const { return m_minFlipForce; }
    void setFlipFoce(std::optional<double> x, std::optional<double> y);
    // 0 where none is pending.
    std::pair<double, double> getFlipForce() const
    {
        return {m_flipForceX.value_or(0), m_flipForceY.value_or(0)};
    }
    bool hasFlipForce() const { return m_flipForceX.has_value() || m_flipForceY.has_value(); }
    // Clips the point into the bounds and dispatches "flipPageChanged" with its page numbers.
    void onFlipChanged(double x, double y);

    // The target of one axis for a position, a page size and a pending force (0: none), and
    // whether that axis goes back to its nearest page.
    std::pair<double, bool> flipTarget(double position, double pageSize, double force) const;

    // The force rules, then each axis whose force is not 0 becomes that axis's pending flip force.
    void setScrollingForce(double x, double y) override;
    void updateScroll() override;

    // Called with the scroller after each flip step.
    std::function<void(FlipScroller&)> fOnUpdateScrollCallback;

protected:
    void initInternal() override;

private:
    void updateFlipStep();

    double m_minFlipForce = 1;
    double m_flipWidth = 100;
    double m_flipHeight = 100;
    std::optional<double> m_flipForceX;
    std::optional<double> m_flipForceY;
};

using FlipScrollerPtr = std::shared_ptr<FlipScroller>;

} // namespace norva

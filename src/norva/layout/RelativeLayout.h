#pragma once

#include "norva/layout/BaseLayout.h"

#include <array>
#include <optional>
#include <utility>

namespace norva {

// The layout of nearly every window: each child is sized from its configuration (fixed,
// filling the padded container by a weight, or copying a sibling's size) and then placed at one
// of nine anchor points of the container or next to a named sibling, plus an offset. A child
// whose sibling is not done yet waits at the end of the list; a child that waits more than ten
// times in one pass is taken for a circular reference ("dead loop"), even in a long chain that
// has no circle. The container's own size never changes.
class RelativeLayout : public BaseLayout {
public:
    static constexpr int MAX_DEFERRALS = 10;

    std::string className() const override { return "RelativeLayout"; }
    static std::shared_ptr<RelativeLayout> create(const Params& params = nullptr)
    {
        return make<RelativeLayout>(params);
    }

    static const PropertyTable& properties();
    const PropertyTable& propertyTable() const override { return properties(); }

    // A missing left takes the current top padding; a missing top, right or bottom keeps its
    // value.
    void setPadding(std::optional<double> left, std::optional<double> top = std::nullopt,
                    std::optional<double> right = std::nullopt, std::optional<double> bottom = std::nullopt);
    // Left, top, right, bottom.
    std::array<double, 4> getPadding() const
    {
        return {m_paddingLeft, m_paddingTop, m_paddingRight, m_paddingBottom};
    }
    // A missing gap counts as 0.
    void setGap(std::optional<double> horizontal, std::optional<double> vertical = std::nullopt);
    std::pair<double, double> getGap() const { return {m_horizotalGap, m_verticalGap}; }

    // The size pass, then the position pass.
    void update(Component& container) override;

private:
    bool sizePass(Component& container);
    bool positionPass(Component& container);

    double m_horizotalGap = 0;
    double m_verticalGap = 0;
    double m_paddingTop = 0;
    double m_paddingBottom = 0;
    double m_paddingLeft = 0;
    double m_paddingRight = 0;
};

} // namespace norva

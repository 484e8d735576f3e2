#pragma once

#include "norva/layout/BaseLayout.h"

#include <array>
#include <optional>
#include <utility>

namespace norva {

// Up to five cells (top, bottom, left, right, center), each given to the first child that takes
// part and names that cell in its configuration; the layout sets both the place and the size of
// those children. In vertical mode the top and bottom cells span the container's width and the
// left, center and right cells share the band between them; in horizon mode the left and right
// cells span its height. The center cell takes what is left.
class BoardLayout : public BaseLayout {
public:
    static constexpr double MODE_HORIZON = 1;
    static constexpr double MODE_VERTICAL = 2;

    std::string className() const override { return "BoardLayout"; }
    static std::shared_ptr<BoardLayout> create(const Params& params = nullptr)
    {
        return make<BoardLayout>(params);
    }

    static const PropertyTable& properties();
    const PropertyTable& propertyTable() const override { return properties(); }

    // "vertical" or "horizon", or a number stored as it is; any other text fails with
    // "BoardLayout: wrong mode: " (logged) and keeps the mode.
    bool setMode(const Value& mode);
    double getMode() const { return m_mode; }
    // A missing left takes the current top padding; a missing top, right or bottom takes the
    // new left, so one value sets all four.
    void setPadding(std::optional<double> left, std::optional<double> top = std::nullopt,
                    std::optional<double> right = std::nullopt, std::optional<double> bottom = std::nullopt);
    std::array<double, 4> getPadding() const
    {
        return {m_paddingLeft, m_paddingTop, m_paddingRight, m_paddingBottom};
    }
    // The vertical gap defaults to the horizontal one; a missing horizontal gap counts as 0.
    void setGap(std::optional<double> horizontal, std::optional<double> vertical = std::nullopt);
    std::pair<double, double> getGap() const { return {m_horizotalGap, m_verticalGap}; }

    void update(Component& container) override;

protected:
    void initInternal(const Params& params) override;

private:
    double m_mode = MODE_VERTICAL;
    double m_horizotalGap = 0;
    double m_verticalGap = 0;
    double m_paddingTop = 0;
    double m_paddingBottom = 0;
    double m_paddingLeft = 0;
    double m_paddingRight = 0;
};

} // namespace norva

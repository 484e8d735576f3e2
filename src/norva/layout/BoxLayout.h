#pragma once

#include "norva/layout/BaseLayout.h"

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace norva {

// Stacks the children that take part in one column or one row, in child order, with a gap
// between neighbours, paddings round the block and an alignment on each axis. "fill-parent"
// children share the inner length by their weights. When the block needs more room than the
// container has, the container grows to fit (unless it may not); it never shrinks.
class BoxLayout : public BaseLayout {
public:
    static constexpr const char* HORIZOTAL_LEFT = "left";
    static constexpr const char* HORIZOTAL_CENTER = "center";
    static constexpr const char* HORIZOTAL_RIGHT = "right";
    static constexpr const char* VERTICAL_TOP = "top";
    static constexpr const char* VERTICAL_CENTER = "center";
    static constexpr const char* VERTICAL_BOTTOM = "bottom";
    static constexpr const char* DIRECTION_VERTICAL = "vertical";
    static constexpr const char* DIRECTION_HORIZOTAL = "horizotal";

    std::string className() const override { return "BoxLayout"; }
    static std::shared_ptr<BoxLayout> create(const Params& params = nullptr)
    {
        return make<BoxLayout>(params);
    }

    static const PropertyTable& properties();
    const PropertyTable& propertyTable() const override { return properties(); }

    // A missing left takes the current top padding; a missing top, right or bottom keeps its
    // value.
    void setPadding(std::optional<double> left, std::optional<double> top = std::nullopt,
                    std::optional<double> right = std::nullopt, std::optional<double> bottom = std::nullopt);
    std::array<double, 4> getPadding() const
    {
        return {m_paddingLeft, m_paddingTop, m_paddingRight, m_paddingBottom};
    }
    // A missing gap counts as 0.
    void setGap(std::optional<double> horizontal, std::optional<double> vertical = std::nullopt);
    std::pair<double, double> getGap() const { return {m_horizotalGap, m_verticalGap}; }
    // Stored as given; a name outside the three of its axis fails at the next update.
    void setAlign(std::optional<std::string> horizontal, std::optional<std::string> vertical = std::nullopt);
    std::pair<std::optional<std::string>, std::optional<std::string>> getAlign() const
    {
        return {m_horizotalAlign, m_verticalAlign};
    }
    void setDirection(std::optional<std::string> direction) { m_direction = std::move(direction); }
    const std::optional<std::string>& getDirection() const { return m_direction; }
    void setParentResizable(bool resizable) { m_parentResizable = resizable; }
    bool isParentResizable() const { return m_parentResizable; }

    // The block's size with the paddings: a column's when the direction is "vertical", a row's
    // otherwise. Only children that take part count.
    std::pair<double, double> getLayoutSize(const std::vector<DisplayObjectPtr>& children) const;

    // Sizes, then places the children (any direction other than the two: sized only).
    void update(Component& container) override;

protected:
    void initInternal(const Params& params) override;
    bool isRow() const { return m_direction == DIRECTION_HORIZOTAL; }

private:
    static std::vector<DisplayObjectPtr> participants(const std::vector<DisplayObjectPtr>& children);
    bool sizeChildren(Component& container, const std::vector<DisplayObjectPtr>& children);
    bool place(Component& container, const std::vector<DisplayObjectPtr>& children, bool row);
    std::pair<double, double> columnSize(const std::vector<DisplayObjectPtr>& children) const;
    std::pair<double, double> rowSize(const std::vector<DisplayObjectPtr>& children) const;
    std::optional<double> childX(double w, double width) const;
    std::optional<double> childY(double h, double height) const;

    std::optional<std::string> m_horizotalAlign = HORIZOTAL_LEFT;
    double m_horizotalGap = 0;
    std::optional<std::string> m_verticalAlign = VERTICAL_TOP;
    double m_verticalGap = 0;
    double m_paddingTop = 0;
    double m_paddingBottom = 0;
    double m_paddingLeft = 0;
    double m_paddingRight = 0;
    std::optional<std::string> m_direction = DIRECTION_VERTICAL;
    bool m_parentResizable = true;
};

} // namespace norva

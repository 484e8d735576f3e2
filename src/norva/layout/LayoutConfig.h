#pragma once

#include "norva/core/Table.h"
#include "norva/core/Value.h"
#include "norva/util/PropertyUtil.h"
#include "platform/Object.h"

#include <memory>
#include <optional>
#include <string>

namespace norva {

// What one child wants of its container's layout: offsets, a size or one of the four size
// codes, deltas, weights, a sibling to be placed next to, an anchor and a board cell. It is
// attached to the child with setLayoutConfig, which accepts nothing else (it is recognised by
// its class name). Bad parameters fail with fixed texts, logged; a configuration whose
// parameters failed is not made.
class LayoutConfig : public plat::Object, public PropertyHost {
public:
    static constexpr double SIZE_FILL_PARENT = 40000000001;
    static constexpr double SIZE_WARP_CONTENT = 40000000002;
    static constexpr double SIZE_RELATIVE = 40000000003;
    static constexpr double SIZE_IGNORE = 40000000004;
    static constexpr const char* CLASS_TYPE = "LayoutConfig";

    std::string className() const override { return CLASS_TYPE; }
    // The fields' start values, then the parameters; nothing (logged) when the table gives
    // `width` or `height` together with `size`, or when a parameter fails.
    static std::shared_ptr<LayoutConfig> create(const Params& params = nullptr);

    static const PropertyTable& properties();
    const PropertyTable& propertyTable() const override { return properties(); }
    // The mutex check, then every key through its setter; false when something failed.
    bool copyParams(const Params& params);

    // The size value of a parameter: a text gives its code (any other text fails with
    // "wrong size value: "); a number or nothing passes unchanged.
    struct SizeValue {
        bool ok = true;
        std::optional<double> value;
    };
    static SizeValue sizeValue(const Value& v);
    // Whether a value is a configuration.
    static bool isInstance(const Value& v);

    // Each setter is false (and changes nothing) when its argument is refused.
    void setPos(std::optional<double> px, std::optional<double> py);
    // The other size, when absent, becomes "fill-parent".
    bool setWidth(const Value& w);
    bool setHeight(const Value& h);
    // No height: a square of the width.
    bool setSize(const Value& w, const Value& h = Value());
    // The weight, then that size "fill-parent".
    void setWidthWeight(double weight);
    void setHeightWeight(double weight);
    // Both weights (a missing one keeps its value); the sizes stay.
    void setSizeWeight(std::optional<double> w, std::optional<double> h);
    // Not a number counts as 0 for the width; the height takes the new width delta.
    void setSizeDelta(const Value& dw, const Value& dh = Value());
    bool setRelative(const Value& target, const Value& direction = Value(), const Value& align = Value());
    bool setAnchor(const Value& a);
    bool setCell(const Value& c);
    // The misspelt key, caught: it always fails.
    bool setReltaive();

    bool isFillParentWidth() const { return width == SIZE_FILL_PARENT; }
    bool isFillParentHeight() const { return height == SIZE_FILL_PARENT; }
    bool isWarpContentWidth() const { return width == SIZE_WARP_CONTENT; }
    bool isWarpContentHeight() const { return height == SIZE_WARP_CONTENT; }
    bool isRelativeWidth() const { return width == SIZE_RELATIVE; }
    bool isRelativeHeight() const { return height == SIZE_RELATIVE; }
    bool isRelativeSize() const { return isRelativeWidth() || isRelativeHeight(); }
    bool isIgnorWidth() const { return width == SIZE_IGNORE; }
    bool isIgnorHeight() const { return height == SIZE_IGNORE; }
    // A number below the codes; absent is not fixed.
    bool isFixedWidth() const { return width && *width < SIZE_FILL_PARENT; }
    bool isFixedHeight() const { return height && *height < SIZE_FILL_PARENT; }
    bool isFillWeightWidth() const { return !isFixedWidth() && widthWeight != 1; }
    bool isFillWeightHeight() const { return !isFixedHeight() && heightWeight != 1; }

    double x = 0;
    double y = 0;
    std::optional<double> width;
    std::optional<double> height;
    double widthDelta = 0;
    double heightDelta = 0;
    double widthWeight = 1;
    double heightWeight = 1;
    std::optional<std::string> relativeTarget;
    std::optional<double> relativeDirection;
    std::optional<double> relativeAlign;
    std::optional<double> anchor;
    std::optional<double> cell;

private:
    bool failed(bool ok)
    {
        if (!ok)
            m_failed = true;
        return ok;
    }
    bool m_failed = false;
};

using LayoutConfigPtr = std::shared_ptr<LayoutConfig>;

} // namespace norva

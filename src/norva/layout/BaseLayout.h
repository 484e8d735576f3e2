#pragma once

#include "norva/core/Table.h"
#include "norva/display/DisplayObject.h"
#include "norva/gui/Component.h"
#include "norva/layout/LayoutConfig.h"
#include "norva/util/PropertyUtil.h"
#include "platform/Object.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace norva {

// The base of the layouts: made from a parameter table (the subclass's defaults in
// initInternal, then each key through its setter), and updated with a container whose children
// it places. A layout error logs its fixed text and ends that update; the children handled
// before it keep their new sizes and places.
//
// Every layout writes a child's size or position only when it differs from the current one:
// a child whose setSize asks its container for a new layout (a text label does) would otherwise
// be laid out again on every frame.
class BaseLayout : public plat::Object, public PropertyHost, public LayoutUpdater {
public:
    std::string className() const override { return "BaseLayout"; }
    static std::shared_ptr<BaseLayout> create(const Params& params = nullptr)
    {
        return make<BaseLayout>(params);
    }
    template <class T> static std::shared_ptr<T> make(const Params& params = nullptr)
    {
        auto layout = std::make_shared<T>();
        static_cast<BaseLayout&>(*layout).initInternal(params);
        static_cast<BaseLayout&>(*layout).copyParams(params);
        return layout;
    }

    static const PropertyTable& properties();
    const PropertyTable& propertyTable() const override { return properties(); }
    void copyParams(const Params& params);

    void update(Component& container) override { (void)container; }

    // Whether a child takes part in layouts: one without isIncludeLayout, or whose flag is true.
    static bool takesPart(const DisplayObject& child) { return child.isIncludeLayout(); }
    static LayoutConfigPtr configOf(const DisplayObject& child);
    // Sets the size or the top-left corner when it differs from the current one.
    static void sizeChild(DisplayObject& child, double width, double height);
    static void placeChild(DisplayObject& child, double x, double y);
    static std::string nameOf(const DisplayObject* child);

protected:
    // The subclass's defaults, before the parameters are applied.
    virtual void initInternal(const Params& params) { (void)params; }
    // Logs the error text; always false, so that `return fail(...)` ends a pass.
    static bool fail(const std::string& text);
};

} // namespace norva

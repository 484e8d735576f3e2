#pragma once

#include "norva/core/Table.h"
#include "norva/core/Value.h"
#include "norva/display/ClipRect.h"
#include "norva/display/TimedChanges.h"
#include "norva/event/EventDispatcher.h"
#include "norva/util/MsgManager.h"
#include "norva/util/PropUtil.h"
#include "norva/util/PropertyUtil.h"
#include "platform/Ease.h"
#include "platform/Prop.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace plat {
class Action;
}

namespace norva {

class DisplayObject;
class Group;
class Layer;

// The prop a display object is made of: it knows its display object, so that a touch query on
// the layer finds the object under the finger.
class DisplayProp : public plat::Prop {
public:
    std::string className() const override { return "DisplayProp"; }
    std::weak_ptr<DisplayObject> owner;
};

// The display object behind a platform node, or none for a plain platform node.
std::shared_ptr<DisplayObject> displayObjectOf(const plat::Node* node);

// The base of everything the scene graph shows or groups: one node of the platform's scene
// graph (a prop, unless the class names another node kind) with the system's own operations:
// construction from one parameter table, the parent link and the render layer, a visibility and
// a touch flag, hit tests, clip rectangles, shaders, a name, layout parameters, the bridge from
// its events to the message bus, and disposal.
//
// Making one: T::create(params) makes the object, then its node, then runs init. Every display
// class's init calls its base's init without the parameters, builds its own members and applies
// the parameters with copyParams as its last step ("texture" first, then the other keys in the
// table's order; the caller's table is left as it was).
class DisplayObject : public EventDispatcher, public PropUtil, public PropertyHost {
public:
    DisplayObject() = default;
    ~DisplayObject() override;
    std::string className() const override { return "DisplayObject"; }

    static std::shared_ptr<DisplayObject> create(const Params& params = nullptr)
    {
        return make<DisplayObject>(params);
    }
    template <class T> static std::shared_ptr<T> make(const Params& params = nullptr)
    {
        auto object = std::make_shared<T>();
        static_cast<DisplayObject&>(*object).construct(params);
        return object;
    }

    // ---- the node ----
    plat::Node& propNode() const override { return *m_node; }
    const std::shared_ptr<plat::Node>& node() const { return m_node; }
    // The prop, or none when the node is another kind (a render layer).
    plat::Prop* prop() const { return m_prop; }
    std::shared_ptr<plat::Prop> propPtr() const;
    std::optional<plat::Bounds> getBounds() const override;

    // ---- parameters ----
    static const PropertyTable& properties();
    const PropertyTable& propertyTable() const override { return properties(); }
    // The keys applied before all others.
    virtual std::span<const std::string_view> priorityProperties() const;
    void copyParams(const Params& params);

    // ---- visibility, shader, name ----
    virtual void setVisible(bool visible);
    bool getVisible() const override { return m_visible; }
    virtual void show() { setVisible(true); }
    virtual void hide() { setVisible(false); }
    // None restores the default drawing; with reserveAttributes, makes room for the prop's own
    // value of each of the shader's uniforms. backgroundOnly matters to groups only.
    virtual void setShader(const ObjectPtr& shader, bool reserveAttributes = false,
                           bool backgroundOnly = false);
    virtual void setShaderAttr(std::size_t index, double value, bool backgroundOnly = false);
    virtual void setName(std::optional<std::string> name) { m_name = std::move(name); }
    virtual std::optional<std::string> getName() const { return m_name; }

    // ---- parent and layer ----
    std::shared_ptr<DisplayObject> getParent() const { return m_parent.lock(); }
    virtual void setParent(const std::shared_ptr<DisplayObject>& parent);
    virtual void setLayer(const std::shared_ptr<Layer>& layer);
    virtual std::shared_ptr<Layer> getLayer() const { return m_layer.lock(); }
    int getNestLevel() const;

    // ---- touch ----
    virtual void setTouchEnabled(bool enabled) { m_touchEnabled = enabled; }
    virtual bool isTouchEnabled() const { return m_touchEnabled; }

    // ---- hit tests ----
    // Whether one corner of the other object lies inside this one.
    bool hitTestObject(const DisplayObject& other) const;
    // A window point, converted by the object's layer (required).
    virtual bool hitTestScreen(double x, double y, double z = 0) const;
    // A point of the layer's world.
    virtual bool hitTestWorld(double x, double y, double z = 0) const;

    // The top-left corner in the space of the topmost ancestor, summed without scale or
    // rotation, and the centre of that rectangle.
    std::pair<double, double> getFullPos() const;
    std::pair<double, double> getFullLoc() const;

    // ---- clipping ----
    // Ignored while the object keeps a clip of its own; otherwise the clip of this object and
    // its subtree (none removes it).
    virtual void setClipRect(const std::shared_ptr<ClipRect>& rect);
    const std::shared_ptr<ClipRect>& getClipRect() const { return m_clipRect; }
    bool isKeepClipRect() const { return m_keepClipRect; }
    // A point in the space of getFullPos: true without a clip.
    bool isInClipRect(double x, double y) const;
    // Corners relative to the top-left corner; missing ones are 0, 0, width, height.
    void setClip(std::optional<double> x0 = std::nullopt, std::optional<double> y0 = std::nullopt,
                 std::optional<double> x1 = std::nullopt, std::optional<double> y1 = std::nullopt);
    // A missing left is 0; a missing top, right or bottom takes the left.
    void setClipPadding(std::optional<double> left, std::optional<double> top = std::nullopt,
                        std::optional<double> right = std::nullopt,
                        std::optional<double> bottom = std::nullopt);
    const std::optional<std::array<double, 4>>& getClipPadding() const { return m_clipPadding; }

    // ---- layout parameters and the layout flag ----
    // Anything but a layout configuration is refused with the logged assertion text.
    bool setLayoutConfig(const Value& config);
    const ObjectPtr& getLayoutConfig() const { return m_layoutConfig; }
    // Whether a container's layout places this object; widgets and text labels manage it,
    // skins and hit areas answer false.
    virtual bool isIncludeLayout() const { return m_includeLayout; }
    virtual void setIncludeLayout(bool include) { m_includeLayout = include; }

    // ---- the child a subclass marks as its background (exempt from the object's own clip) ----
    const std::shared_ptr<DisplayObject>& getBackground() const { return m_background; }
    void setBackground(std::shared_ptr<DisplayObject> background) { m_background = std::move(background); }

    // ---- kinds, asked while walking the tree ----
    virtual bool isGroup() const { return false; }
    virtual bool isComponent() const { return false; }
    virtual bool isView() const { return false; }
    // The children of an object that has them, in order.
    virtual const std::vector<std::shared_ptr<DisplayObject>>* childList() const { return nullptr; }
    // Widgets queue their layout for the next validation pass; others have nothing to lay out.
    virtual void invalidateLayout() {}

    // ---- the message bus bridge ----
    // What one event type of an object turns into: a bus message with the arguments (a copy of
    // the event, data), sent at once or posted, to the target handler alone when one is given.
    // Feeds one event type to the message bus (sent or posted, to one handler or all). One
    // event type feeds at most one message: a new registration replaces the earlier one.
    void registerMsg(const Value& msgId, std::string_view eventType, const Value& data = Value(),
                     const std::weak_ptr<plat::Object>& targetHandler = {}, bool isSend = false);
    const MsgRegistration* msgRegistration(std::string_view eventType) const;

    // Leaves the parent and joins it again as its last child, then invalidates the layout of
    // the nearest ancestor view, whose next layout pass renumbers the draw priorities.
    void moveToFront();

    // Leaves the group parent and the layer, drops every listener. Not used again afterwards.
    virtual void dispose();
    bool isDisposed() const { return m_disposed; }

    // ---- the node's own operations ----
    std::array<double, 3> getLoc() const { return m_node->getLoc(); }
    void setLoc(double x, double y, double z = 0) { m_node->setLoc(x, y, z); }
    void addLoc(double dx, double dy, double dz = 0);
    std::array<double, 3> getPiv() const { return m_node->getPiv(); }
    void setPiv(double x, double y, double z = 0) { m_node->setPiv(x, y, z); }
    virtual std::array<double, 3> getScl() const { return m_node->getScl(); }
    virtual void setScl(double x, double y, double z = 1) { m_node->setScl(x, y, z); }
    std::array<double, 3> getRot() const { return m_node->getRot(); }
    void setRot(double x, double y, double z) { m_node->setRot(x, y, z); }
    virtual void setPriority(std::optional<double> priority);
    virtual std::optional<double> getPriority() const;
    void setIndex(int index);
    int getIndex() const { return m_prop ? m_prop->getIndex() : 0; }
    std::pair<double, double> getWorldLoc() const;
    std::pair<double, double> worldToModel(double x, double y) const;
    std::pair<double, double> modelToWorld(double x, double y) const;

    // ---- timed changes ----
    // Each starts a platform action on the node over the seconds (no ease: the platform's
    // default) and returns it; stopping it leaves the values where they are. Seeks go from the
    // values at the start to the given ones, moves add their offsets. The command animation
    // calls these on its targets, so a class that changes one is animated its own way.
    // One method per row of the table; the values are the attributes in the row's order.
#define NORVA_DECLARE_XYZ(name, kind, prefix, zDefault, offered)                                             \
    virtual std::shared_ptr<plat::Action> name(double x, double y, double z, double seconds,                 \
                                               std::optional<plat::Ease> ease = std::nullopt);
#define NORVA_DECLARE_RGBA(name, kind, prefix, offered)                                                      \
    virtual std::shared_ptr<plat::Action> name(double r, double g, double b, double a, double seconds,       \
                                               std::optional<plat::Ease> ease = std::nullopt);
#define NORVA_DECLARE_ONE(name, kind, offered)                                                               \
    virtual std::shared_ptr<plat::Action> name(plat::Attr attr, double value, double seconds,                \
                                               std::optional<plat::Ease> ease = std::nullopt);
    NORVA_TIMED_CHANGES(NORVA_DECLARE_XYZ, NORVA_DECLARE_RGBA, NORVA_DECLARE_ONE)
#undef NORVA_DECLARE_XYZ
#undef NORVA_DECLARE_RGBA
#undef NORVA_DECLARE_ONE

    // Whether a value is a layout configuration (the layout module's class).
    static bool isLayoutConfig(const Value& v);

protected:
    // The node of the class's kind; a prop unless a class names another.
    virtual std::shared_ptr<plat::Node> createNode();
    // Sets the touch and visible flags; every display class's init calls its base's first.
    virtual void init(const Params& params);
    // copyParams with keys that the class has taken itself.
    void copyParams(const Params& params, std::initializer_list<std::string_view> skip);
    // Visibility of this object only (groups pass it on after).
    void setOwnVisible(bool visible);
    void setKeepClipRect(bool keep) { m_keepClipRect = keep; }
    // Stores the layer without putting the node into it (groups are never drawn themselves).
    void storeLayer(const std::shared_ptr<Layer>& layer) { m_layer = layer; }

private:
    void construct(const Params& params);

    std::shared_ptr<plat::Node> m_node;
    plat::Prop* m_prop = nullptr;
    std::optional<std::string> m_name;
    std::weak_ptr<DisplayObject> m_parent;
    std::weak_ptr<Layer> m_layer;
    std::shared_ptr<ClipRect> m_clipRect;
    std::optional<std::array<double, 4>> m_clipPadding;
    ObjectPtr m_layoutConfig;
    std::shared_ptr<DisplayObject> m_background;
    std::map<std::string, std::shared_ptr<MsgRegistration>, std::less<>> m_msgBindings;
    bool m_visible = true;
    bool m_touchEnabled = true;
    bool m_keepClipRect = false;
    bool m_includeLayout = true;
    bool m_disposed = false;
};

using DisplayObjectPtr = std::shared_ptr<DisplayObject>;

} // namespace norva

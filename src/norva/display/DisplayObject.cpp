/*
 * Ties one platform node to the object that owns it, and works on that node through parameter
 * setters, parent and layer links, clips, hit tests and tweens. construct makes the node first and
 * then runs init, whose copyParams sends the parameters through the property table to the setters.
 * When the node is not a prop, m_prop stays null and the prop-only operations do nothing or report
 * nothing. The object holds its node strongly, while its parent, its layer and the node's way back
 * to the object are weak links. A change of parent updates the group's child list and hands down
 * the new parent's clip.
 */
#include "norva/display/DisplayObject.h"

#include "platform/Shader.h"
#include "platform/Tween.h"

#include "norva/display/Group.h"
#include "norva/display/Layer.h"
#include "norva/util/Logger.h"

#include <algorithm>
#include <cmath>

namespace norva {

namespace {

// Static storage matters here: priorityProperties returns a span over this array, which must
// outlive the call.
constexpr std::string_view PRIORITY_KEYS[] = {"texture"};

Value pairValue(std::pair<double, double> p)
{
    return Value(Table::list({p.first, p.second}));
}

template <std::size_t N> Value arrayValue(const std::array<double, N>& a)
{
    auto t = Table::make();
    for (double v : a)
        t->push(v);
    return Value(t);
}

} // namespace

// Tries the two node kinds that carry an owner. The owner is a weak link, so a node that has
// outlived its display object also gives none.
std::shared_ptr<DisplayObject> displayObjectOf(const plat::Node* node)
{
    if (auto* p = dynamic_cast<const DisplayProp*>(node))
        return p->owner.lock();
    if (auto* l = dynamic_cast<const LayerNode*>(node))
        return l->owner.lock();
    return nullptr;
}

// The body runs before the members are destroyed, so m_node still keeps the prop behind the raw
// m_prop alive.
DisplayObject::~DisplayObject()
{
    // A layer holds its props strongly: an object dropped without dispose must not stay drawn.
    if (m_prop && m_prop->layer())
        m_prop->layer()->removeProp(m_prop);
}

// The node must exist before init, because the setters that init reaches use m_node without a
// check. m_prop is only a typed view of that node, null for another node kind, and must never be
// deleted through.
void DisplayObject::construct(const Params& params)
{
    m_node = createNode();
    m_prop = dynamic_cast<plat::Prop*>(m_node.get());
    init(params);
}

std::shared_ptr<plat::Node> DisplayObject::createNode()
{
    auto p = std::make_shared<DisplayProp>();
    // The owner link is weak because the object already owns the node; a strong one would form a
    // cycle and neither would be freed. shared_from_this works here because make puts the object
    // in a shared_ptr before it calls construct.
    p->owner = std::static_pointer_cast<DisplayObject>(shared_from_this());
    return p;
}

// The flags are set before the parameters are applied, so a visible or touch key in the table has
// the last word.
void DisplayObject::init(const Params& params)
{
    m_touchEnabled = true;
    m_visible = true;
    copyParams(params);
}

std::shared_ptr<plat::Prop> DisplayObject::propPtr() const
{
    // m_prop came from a cast of this same node, so the static cast is valid, and the result
    // shares ownership with m_node.
    return m_prop ? std::static_pointer_cast<plat::Prop>(m_node) : nullptr;
}

std::optional<plat::Bounds> DisplayObject::getBounds() const
{
    return m_prop ? m_prop->getBounds() : std::nullopt;
}

// ---- parameters ----

const PropertyTable& DisplayObject::properties()
{
    // Built once, on first use, and shared by all objects. Setters that take several numbers
    // mostly pass the current value as the fallback, so a partial argument list changes only the
    // parts it names.
    static const PropertyTable table = [] {
        PropertyTable t;
        using D = DisplayObject;
        t.on<D>("setParent", [](D& o, const SetterArgs& a) { o.setParent(a.object<DisplayObject>(0)); })
            .on<D>("setLayoutConfig", [](D& o, const SetterArgs& a) { o.setLayoutConfig(a.value(0)); })
            .on<D>("setPos",
                   [](D& o, const SetterArgs& a) {
                       o.setPos(a.number(0, o.getLeft()), a.number(1, o.getTop()));
                   })
            .on<D>("setName", [](D& o, const SetterArgs& a) { o.setName(a.optText(0)); })
            .on<D>("setColor",
                   [](D& o, const SetterArgs& a) {
                       o.setColor(a.number(0), a.number(1), a.number(2), a.number(3, 1));
                   })
            .on<D>("setTouchEnabled", [](D& o, const SetterArgs& a) { o.setTouchEnabled(a.flag(0)); })
            .on<D>("setLoc",
                   [](D& o, const SetterArgs& a) {
                       auto l = o.getLoc();
                       // Here z falls back to 0 and not to the current z, unlike setScl, setPiv
                       // and setRot below: two values put the object at depth 0.
                       o.setLoc(a.number(0, l[0]), a.number(1, l[1]), a.number(2, 0));
                   })
            .on<D>("setLayer", [](D& o, const SetterArgs& a) { o.setLayer(a.object<Layer>(0)); })
            .on<D>("setLeft", [](D& o, const SetterArgs& a) { o.setLeft(a.number(0)); })
            .on<D>("setTop", [](D& o, const SetterArgs& a) { o.setTop(a.number(0)); })
            .on<D>("setRight", [](D& o, const SetterArgs& a) { o.setRight(a.number(0)); })
            .on<D>("setBottom", [](D& o, const SetterArgs& a) { o.setBottom(a.number(0)); })
            .on<D>("setScl",
                   [](D& o, const SetterArgs& a) {
                       auto s = o.getScl();
                       o.setScl(a.number(0, s[0]), a.number(1, s[1]), a.number(2, s[2]));
                   })
            .on<D>("setPiv",
                   [](D& o, const SetterArgs& a) {
                       auto p = o.getPiv();
                       o.setPiv(a.number(0, p[0]), a.number(1, p[1]), a.number(2, p[2]));
                   })
            .on<D>("setRot",
                   [](D& o, const SetterArgs& a) {
                       auto r = o.getRot();
                       o.setRot(a.number(0, r[0]), a.number(1, r[1]), a.number(2, r[2]));
                   })
            .on<D>("setVisible", [](D& o, const SetterArgs& a) { o.setVisible(a.flag(0)); })
            .on<D>("setClipPadding",
                   [](D& o, const SetterArgs& a) {
                       o.setClipPadding(a.optNumber(0), a.optNumber(1), a.optNumber(2), a.optNumber(3));
                   })
            .on<D>("setClip",
                   [](D& o, const SetterArgs& a) {
                       o.setClip(a.optNumber(0), a.optNumber(1), a.optNumber(2), a.optNumber(3));
                   })
            .on<D>("setCenterPos",
                   [](D& o, const SetterArgs& a) {
                       auto c = o.getCenterPos();
                       o.setCenterPos(a.number(0, c.first), a.number(1, c.second));
                   })
            .on<D>("setPriority", [](D& o, const SetterArgs& a) { o.setPriority(a.optNumber(0)); })
            .on<D>("setIndex", [](D& o, const SetterArgs& a) { o.setIndex(a.integer(0, 1)); })
            .on<D>("setRGB",
                   [](D& o, const SetterArgs& a) { o.setRGB(a.number(0), a.number(1), a.number(2)); })
            .on<D>("setRGBA",
                   [](D& o, const SetterArgs& a) {
                       o.setRGBA(a.number(0), a.number(1), a.number(2), a.optNumber(3));
                   })
            .on<D>("setRed", [](D& o, const SetterArgs& a) { o.setRed(a.number(0)); })
            .on<D>("setGreen", [](D& o, const SetterArgs& a) { o.setGreen(a.number(0)); })
            .on<D>("setBlue", [](D& o, const SetterArgs& a) { o.setBlue(a.number(0)); })
            .on<D>("setAlpha", [](D& o, const SetterArgs& a) { o.setAlpha(a.number(0)); })
            .on<D>("setShader",
                   [](D& o, const SetterArgs& a) {
                       o.setShader(a.value(0).isObject() ? a.value(0).asObject() : nullptr, a.flag(1),
                                   a.flag(2));
                   })
            .on<D>("setIncludeLayout", [](D& o, const SetterArgs& a) { o.setIncludeLayout(a.flag(0)); })
            .on<D>("getName",
                   [](D& o, const SetterArgs&) { return o.getName() ? Value(*o.getName()) : Value(); })
            .on<D>("getPos", [](D& o, const SetterArgs&) { return pairValue(o.getPos()); })
            .on<D>("getSize", [](D& o, const SetterArgs&) { return pairValue(o.getSize()); })
            .on<D>("getWidth", [](D& o, const SetterArgs&) { return o.getWidth(); })
            .on<D>("getHeight", [](D& o, const SetterArgs&) { return o.getHeight(); })
            .on<D>("getLoc", [](D& o, const SetterArgs&) { return arrayValue(o.getLoc()); })
            .on<D>("getScl", [](D& o, const SetterArgs&) { return arrayValue(o.getScl()); })
            .on<D>("getColor", [](D& o, const SetterArgs&) { return arrayValue(o.getColor()); })
            .on<D>("getVisible", [](D& o, const SetterArgs&) { return o.getVisible(); })
            .on<D>("getPriority", [](D& o, const SetterArgs&) {
                // An unset priority is returned as an empty Value, which keeps it distinct from a
                // priority of 0.
                return o.getPriority() ? Value(*o.getPriority()) : Value();
            });
        return t;
    }();
    return table;
}

std::span<const std::string_view> DisplayObject::priorityProperties() const
{
    return PRIORITY_KEYS;
}

void DisplayObject::copyParams(const Params& params)
{
    copyParams(params, {});
}

// Works in two passes: the priority keys in their own order, then everything else in the table's
// order. For a table with left, texture and alpha, texture is set first, then left, then alpha.
// Keys in skip are left to the caller in both passes.
void DisplayObject::copyParams(const Params& params, std::initializer_list<std::string_view> skip)
{
    if (!params)
        return;
    auto skipped = [&](std::string_view key) {
        return std::find(skip.begin(), skip.end(), key) != skip.end();
    };
    const auto first = priorityProperties();
    for (std::string_view key : first) {
        if (skipped(key))
            continue;
        const Value& v = params->get(key);
        // A priority key that is missing is passed over. The value is copied because a setter may
        // write into the table while it is being used.
        if (!v.isNil())
            PropertyUtil::setProperty(*this, key, Value(v), true);
    }
    // Taken first: a setter may write into the table it came from.
    std::vector<std::pair<Value, Value>> rest;
    params->forEach([&](const Value& k, const Value& v) {
        // Priority keys are left out here so that they are not applied twice. Keys that are not
        // strings cannot match either list and go on to setProperty.
        if (k.isString() && (skipped(k.asStringView()) ||
                             std::find(first.begin(), first.end(), k.asStringView()) != first.end()))
            return;
        rest.emplace_back(k, v);
    });
    for (const auto& [k, v] : rest)
        PropertyUtil::setProperty(*this, k, v, true);
}

// ---- visibility, shader ----

void DisplayObject::setOwnVisible(bool visible)
{
    m_visible = visible;
    m_node->setVisible(visible);
}

void DisplayObject::setVisible(bool visible)
{
    setOwnVisible(visible);
}

void DisplayObject::setShader(const ObjectPtr& shader, bool reserveAttributes, bool)
{
    if (!m_prop)
        return;
    m_prop->setShader(shader);
    if (shader && reserveAttributes)
    {
        // As many attribute slots as the shader declares uniforms.
        auto* programmed = dynamic_cast<const plat::Shader*>(shader.get());
        // A shader object of another type cannot tell its uniform count, so it gets the platform's
        // fixed number of slots. With no shader, the reserved slots are left as they are.
        m_prop->reserveAttrs(programmed ? programmed->uniformCount() : plat::SHADER_ATTR_SLOTS);
    }
}

void DisplayObject::setShaderAttr(std::size_t index, double value, bool)
{
    if (m_prop)
        m_prop->setShaderAttr(index, value);
}

// ---- parent and layer ----

void DisplayObject::setParent(const std::shared_ptr<DisplayObject>& parent)
{
    // A parent that has been destroyed counts as none, since the weak link then locks to null.
    auto current = m_parent.lock();
    if (current == parent)
        return;
    auto self = std::static_pointer_cast<DisplayObject>(shared_from_this());
    // Walks up from the new parent before anything is changed, so a refused call leaves the old
    // link whole. A cycle would make the upward walks in getNestLevel and getFullPos endless.
    for (auto p = parent; p; p = p->getParent()) {
        if (p == self) {
            Logger::error("DisplayObject:setParent, an object cannot be its own ancestor");
            return;
        }
    }
    // self holds a strong reference, so the object survives even if the old group's list held the
    // last one.
    if (current && current->isGroup())
        static_cast<Group&>(*current).removeChild(self);
    // A render layer draws its props in its own space already: they are not linked to it.
    plat::Node* link = nullptr;
    if (parent && !dynamic_cast<plat::Layer*>(parent->node().get()))
        link = parent->node().get();
    m_node->setParent(link);
    // Set before addChild, so that a call back into setParent with this same parent finds nothing
    // to do and returns at once.
    m_parent = parent;
    if (parent && parent->isGroup())
        static_cast<Group&>(*parent).addChild(self);
    // The object takes on the new parent's clip, or loses the inherited one when it has no parent.
    // An object with a clip of its own ignores this call.
    setClipRect(parent ? parent->getClipRect() : nullptr);
}

void DisplayObject::setLayer(const std::shared_ptr<Layer>& layer)
{
    auto current = m_layer.lock();
    // The same layer again does nothing, unless the prop outlived a layer that went away.
    if (current == layer && (layer || !m_prop || !m_prop->layer()))
        return;
    // The removal goes through the layer the prop itself reports, not through m_layer, so it works
    // even when the Layer object is already gone and m_layer locks to null.
    if (m_prop && m_prop->layer())
        m_prop->layer()->removeProp(m_prop);
    m_layer = layer;
    // A node that is not a prop only remembers its layer; there is nothing to insert.
    if (layer && m_prop)
        layer->platLayer().insertProp(propPtr());
}

// Counts the object itself: a root is at level 1, its child at 2 and its grandchild at 3.
int DisplayObject::getNestLevel() const
{
    auto p = getParent();
    return p ? p->getNestLevel() + 1 : 1;
}

// ---- hit tests ----

bool DisplayObject::hitTestObject(const DisplayObject& other) const
{
    // The edges of the other object are in its parent's space, so they are shifted by the gap
    // between its world and local positions. With loc x 50, world x 150 and left 40, the left edge
    // is tested at 140. The shift carries no scale or rotation, and an overlap with no corner
    // inside gives false.
    auto loc = other.getLoc();
    auto world = other.getWorldLoc();
    double ox = world.first - loc[0], oy = world.second - loc[1];
    double l = other.getLeft() + ox, t = other.getTop() + oy, r = other.getRight() + ox,
           b = other.getBottom() + oy;
    return hitTestWorld(l, t) || hitTestWorld(r, t) || hitTestWorld(l, b) || hitTestWorld(r, b);
}

bool DisplayObject::hitTestScreen(double x, double y, double z) const
{
    auto layer = getLayer();
    if (!layer) {
        Logger::error("DisplayObject:hitTestScreen, the object is not in a layer!");
        return false;
    }
    double wx, wy;
    // A window point that the layer cannot convert is a miss, not an error.
    if (!layer->platLayer().wndToWorld(x, y, wx, wy))
        return false;
    return hitTestWorld(wx, wy, z);
}

bool DisplayObject::hitTestWorld(double x, double y, double z) const
{
    // An object without a prop has no shape to test, so it is never hit here.
    return m_prop && m_prop->inside(x, y, z);
}

// Adds up the positions along the parent chain: x of 10 in a parent at 100, itself in a root at 5,
// gives 115.
std::pair<double, double> DisplayObject::getFullPos() const
{
    auto pos = getPos();
    if (auto p = getParent()) {
        auto pp = p->getFullPos();
        pos.first += pp.first;
        pos.second += pp.second;
    }
    return pos;
}

std::pair<double, double> DisplayObject::getFullLoc() const
{
    auto pos = getFullPos();
    return {pos.first + getWidth() / 2, pos.second + getHeight() / 2};
}

// ---- clipping ----

void DisplayObject::setClipRect(const std::shared_ptr<ClipRect>& rect)
{
    // The flag stops the walk as well: a descendant with its own clip keeps it, and so does the
    // subtree below it.
    if (m_keepClipRect)
        return;
    m_clipRect = rect;
    if (const auto* kids = childList()) {
        // The list is copied because setClipRect is virtual, and an override that changed the
        // children would break a loop over the live list.
        auto copy = *kids;
        for (const auto& child : copy)
            child->setClipRect(rect);
    }
    if (m_prop)
        m_prop->setScissorRect(rect);
}

bool DisplayObject::isInClipRect(double x, double y) const
{
    // Without a clip, or once the object that made it is gone, nothing is cut off and every point
    // counts as inside.
    if (!m_clipRect)
        return true;
    auto owner = m_clipRect->clipParent.lock();
    if (!owner)
        return true;
    auto [fx, fy] = owner->getFullPos();
    // The edges belong to the clip. An owner at full x 100 with offset 10 and width 50 accepts x
    // from 110 to 160, both included.
    double x0 = fx + m_clipRect->offsetX, y0 = fy + m_clipRect->offsetY;
    return x >= x0 && x <= x0 + m_clipRect->width && y >= y0 && y <= y0 + m_clipRect->height;
}

void DisplayObject::setClip(std::optional<double> x0, std::optional<double> y0, std::optional<double> x1,
                            std::optional<double> y1)
{
    const double a0 = x0.value_or(0), b0 = y0.value_or(0);
    const double a1 = x1.value_or(getWidth()), b1 = y1.value_or(getHeight());
    // The top-left corner in the object's own space.
    double mx = 0, my = 0;
    // The smaller of the two values is taken on each axis, so bounds stored in reverse order still
    // give the near corner. Without bounds the corner is the origin.
    if (auto b = getBounds()) {
        mx = std::min(b->xMin, b->xMax);
        my = std::min(b->yMin, b->yMax);
    }
    auto rect = ClipRect::create();
    // The rectangle follows the node, whose scale may carry the object's size (a nine-patch
    // holds its size as the scale of a deck of its texture's size): size space to node space.
    double sx = 1, sy = 1;
    // getBounds is virtual and may report the object's size, while the prop reports its unscaled
    // deck; their ratio is the factor. A 32-wide deck shown 96 wide gives sx 3, so a clip edge at
    // 96 becomes 32 in node space.
    if (auto own = getBounds(); own && m_prop)
        if (auto local = m_prop->getBounds()) {
            const double lw = local->xMax - local->xMin, lh = local->yMax - local->yMin;
            const double ow = own->xMax - own->xMin, oh = own->yMax - own->yMin;
            // An empty width on either side keeps the factor at 1, which avoids a division by zero
            // here and in setRect below.
            if (lw > 0 && ow > 0)
                sx = ow / lw;
            if (lh > 0 && oh > 0)
                sy = oh / lh;
        }
    rect->setRect((mx + a0) / sx, (my + b0) / sy, (mx + a1) / sx, (my + b1) / sy);
    // These fields stay in size space, undivided, because isInClipRect compares them with
    // positions that carry no scale.
    rect->srcX = mx + a0;
    rect->srcY = my + b0;
    rect->width = a1 - a0;
    rect->height = b1 - b0;
    rect->offsetX = a0;
    rect->offsetY = b0;
    // A weak link, since this object holds the rectangle in m_clipRect and a strong one back would
    // keep both alive.
    rect->clipParent = std::static_pointer_cast<DisplayObject>(shared_from_this());
    // The flag is dropped for one call, or setClipRect would ignore the new rectangle when an
    // earlier clip is being replaced. Raised again, it shields this clip from those of later
    // parents.
    m_keepClipRect = false;
    setClipRect(rect);
    m_keepClipRect = true;
    // Must follow setClipRect(rect), which has just given the clip to all children, the background
    // among them.
    if (m_background)
        m_background->setClipRect(nullptr);
    // With the node as its parent the rectangle follows the node's transform, which is why its
    // corners were converted to node space.
    rect->setParent(m_node.get());
}

void DisplayObject::setClipPadding(std::optional<double> left, std::optional<double> top,
                                   std::optional<double> right, std::optional<double> bottom)
{
    const double l = left.value_or(0);
    std::array<double, 4> p{l, top.value_or(l), right.value_or(l), bottom.value_or(l)};
    m_clipPadding = p;
    // Padding is turned into corners using the size at the time of this call. On a 200 by 100
    // object, left 10 and top 20 with the rest missing give the corners 10, 20 and 190, 90.
    setClip(p[0], p[1], getWidth() - p[2], getHeight() - p[3]);
}

// ---- layout parameters ----

bool DisplayObject::isLayoutConfig(const Value& v)
{
    // The class is compared by name, so this code needs no layout header. The null check comes
    // first because a Value can be an object kind and still hold no object.
    return v.isObject() && v.asObject() && v.asObject()->className() == "LayoutConfig";
}

bool DisplayObject::setLayoutConfig(const Value& config)
{
    // A refused value leaves the earlier configuration in place.
    if (!isLayoutConfig(config)) {
        Logger::error("DisplayObject:setLayoutConfig, value must a LayoutConfig instance!    value: " +
                      toText(config) + " " + typeName(config));
        return false;
    }
    m_layoutConfig = config.asObject();
    return true;
}

// ---- the message bus bridge ----

void DisplayObject::registerMsg(const Value& msgId, std::string_view eventType, const Value& data,
                                const std::weak_ptr<plat::Object>& targetHandler, bool isSend)
{
    if (eventType.empty()) {
        Logger::error("DisplayObject:registerMsg, event type is nil!");
        return;
    }
    auto record = std::make_shared<MsgRegistration>();
    record->msgId = msgId;
    record->data = data;
    record->targetHandler = targetHandler;
    record->isSend = isSend;
    // The bridge and m_msgBindings are given the same record. Storing it under the event type
    // drops this object's hold on any earlier record for that type.
    MsgManager::bridge(*this, eventType, record);
    m_msgBindings.insert_or_assign(std::string(eventType), std::move(record));
}

const MsgRegistration* DisplayObject::msgRegistration(std::string_view eventType) const
{
    // The map's transparent comparison lets a string_view be looked up without building a string.
    // The returned pointer is not owning: do not keep it past a new registration for the same type
    // or past dispose.
    auto it = m_msgBindings.find(eventType);
    return it == m_msgBindings.end() ? nullptr : it->second.get();
}

// ---- order and disposal ----

void DisplayObject::moveToFront()
{
    auto parent = getParent();
    if (!parent)
        return;
    if (parent->isGroup()) {
        // Between removeChild and addChild the group may hold no reference to the object, so self
        // keeps it alive.
        auto self = std::static_pointer_cast<DisplayObject>(shared_from_this());
        auto& group = static_cast<Group&>(*parent);
        group.removeChild(self);
        group.addChild(self);
    }
    // The parent is read again after the object has rejoined its group. The walk stops at the
    // first view; with none above, no layout is queued.
    for (auto p = getParent(); p; p = p->getParent()) {
        if (p->isView()) {
            p->invalidateLayout();
            return;
        }
    }
}

void DisplayObject::dispose()
{
    if (m_disposed)
        return;
    // Set before any other step, so a second dispose, even one called from within this one,
    // returns at once.
    m_disposed = true;
    // Leaving the group can drop the last outside reference; self keeps the object alive until the
    // method ends.
    auto self = std::static_pointer_cast<DisplayObject>(shared_from_this());
    if (auto p = getParent(); p && p->isGroup())
        static_cast<Group&>(*p).removeChild(self);
    // Takes the prop out of the layer, which would otherwise go on holding and drawing it. The
    // node itself stays with the object until that is destroyed.
    setLayer(nullptr);
    clearEventListeners();
    m_msgBindings.clear();
}

// ---- node operations ----

void DisplayObject::addLoc(double dx, double dy, double dz)
{
    auto l = getLoc();
    setLoc(l[0] + dx, l[1] + dy, l[2] + dz);
}

void DisplayObject::setPriority(std::optional<double> priority)
{
    if (!m_prop)
        return;
    // No value, a NaN or an infinity clears the priority, because none of them can be turned into
    // an integer.
    if (!priority || !std::isfinite(*priority)) {
        m_prop->setPriority(std::nullopt);
        return;
    }
    // The clamp comes before the rounding so that the result fits a 32-bit int: 5e9 becomes
    // 2000000000. Halves round away from zero, so 2.5 becomes 3 and -2.5 becomes -3.
    m_prop->setPriority(static_cast<int>(std::lround(std::clamp(*priority, -2e9, 2e9))));
}

std::optional<double> DisplayObject::getPriority() const
{
    if (!m_prop || !m_prop->getPriority())
        return std::nullopt;
    // Gives back the stored integer, so a priority set as 2.5 is read as 3.
    return static_cast<double>(*m_prop->getPriority());
}

void DisplayObject::setIndex(int index)
{
    if (m_prop)
        m_prop->setIndex(index);
}

std::pair<double, double> DisplayObject::getWorldLoc() const
{
    double x, y;
    m_node->getWorldLoc(x, y);
    return {x, y};
}

std::pair<double, double> DisplayObject::worldToModel(double x, double y) const
{
    double mx, my;
    m_node->worldToModel(x, y, mx, my);
    return {mx, my};
}

std::pair<double, double> DisplayObject::modelToWorld(double x, double y) const
{
    // The node's world matrix covers its ancestors too, so scale and rotation count here, unlike
    // in getFullPos.
    double wx, wy;
    m_node->worldMatrix().apply(x, y, wx, wy);
    return {wx, wy};
}

// ---- timed changes ----

namespace {

using Kind = plat::AttrTween::Kind;
using plat::Attr;

// Shared by all the timed methods: builds one action for all channels, so they run over the same
// seconds and ease, and starts it before returning it. The caller needs the result only to follow
// or stop the change.
std::shared_ptr<plat::Action> tween(const DisplayObject& o, Kind kind,
                                    std::initializer_list<std::pair<Attr, double>> channels, double seconds,
                                    std::optional<plat::Ease> ease)
{
    auto t = plat::AttrTween::create(o.node(), kind, channels, seconds, ease);
    t->start();
    return t;
}

} // namespace

// These macros turn each row of the table into a method body. The prefix is pasted onto the axis
// letter, so a prefix P gives the attributes PX, PY and PZ. zDefault and offered play no part in
// the body but must be accepted, since the table passes them.
#define NORVA_DEFINE_XYZ(name, kind, prefix, zDefault, offered)                                              \
    std::shared_ptr<plat::Action> DisplayObject::name(double x, double y, double z, double seconds,          \
                                                      std::optional<plat::Ease> ease)                        \
    {                                                                                                        \
        return tween(*this, Kind::kind, {{Attr::prefix##X, x}, {Attr::prefix##Y, y}, {Attr::prefix##Z, z}},  \
                     seconds, ease);                                                                         \
    }
#define NORVA_DEFINE_RGBA(name, kind, prefix, offered)                                                       \
    std::shared_ptr<plat::Action> DisplayObject::name(double r, double g, double b, double a,                \
                                                      double seconds, std::optional<plat::Ease> ease)        \
    {                                                                                                        \
        return tween(                                                                                        \
            *this, Kind::kind,                                                                               \
            {{Attr::prefix##R, r}, {Attr::prefix##G, g}, {Attr::prefix##B, b}, {Attr::prefix##A, a}},        \
            seconds, ease);                                                                                  \
    }
// The single-channel form pastes no names: the caller chooses the attribute at run time.
#define NORVA_DEFINE_ONE(name, kind, offered)                                                                \
    std::shared_ptr<plat::Action> DisplayObject::name(plat::Attr attr, double value, double seconds,         \
                                                      std::optional<plat::Ease> ease)                        \
    {                                                                                                        \
        return tween(*this, Kind::kind, {{attr, value}}, seconds, ease);                                     \
    }
// The header expands the same table into declarations, so a new row adds both the declaration and
// the body, and the two argument lists must be kept in step.
NORVA_TIMED_CHANGES(NORVA_DEFINE_XYZ, NORVA_DEFINE_RGBA, NORVA_DEFINE_ONE)
#undef NORVA_DEFINE_XYZ
#undef NORVA_DEFINE_RGBA
#undef NORVA_DEFINE_ONE

} // namespace norva

/*
 * Carries a widget from construction to disposal: default fields and hit area, theme and styles,
 * children, then parameters. Later changes mostly store a value, send an event and set an invalid
 * flag that validateDisplay or validateLayout turns into one update call. The touch handlers share
 * m_touching, m_touchIndex and the down position, and turn a press and release into click events.
 * Much of this goes through self(), so the object must already be owned by a shared_ptr when init
 * runs.
 */
#include "norva/gui/Component.h"

#include "norva/display/TouchProcessor.h"
#include "norva/gui/FocusManager.h"
#include "norva/gui/LayoutManager.h"
#include "norva/manager/ThemeManager.h"
#include "norva/util/Executors.h"
#include "norva/util/Logger.h"

#include <algorithm>
#include <cmath>

namespace norva {

namespace {

// The hit area always answers that it takes no part in a layout.
class HitArea : public Graphics {
public:
    std::string className() const override { return "Graphics"; }
    bool isIncludeLayout() const override { return false; }
};

// Accepts a plain string or a list whose item 1 is a string: "Button" and {"Button", "Component"}
// both give "Button". Anything else gives nullopt, so callers keep the name they have.
std::optional<std::string> firstText(const Value& v)
{
    if (v.isString())
        return v.asString();
    if (v.isTable() && v.asTable()->at(1).isString())
        return v.asTable()->at(1).asString();
    return std::nullopt;
}

// Argument order is message id, data, target, send flag. A target that is not an object leaves the
// weak pointer empty, and a live one is passed on weakly, so this function adds no owner to it.
void bindClick(Component& c, const char* type, const SetterArgs& a)
{
    std::weak_ptr<plat::Object> target;
    if (a.value(2).isObject())
        target = a.value(2).asObject();
    c.registerMsg(a.value(0), type, a.value(1), target, a.flag(3));
}

} // namespace

EventCallback eventCallbackOf(const Value& fn)
{
    if (!fn.isFunction())
        return {};
    return EventCallback([fn](Event& e) {
        // The function gets a shared handle to the event. An event that no shared_ptr owns cannot
        // supply one, and the function is then called with an empty value.
        auto event = e.weak_from_this().lock();
        fn(event ? Value(event) : Value());
    });
}

const PropertyTable& Component::properties()
{
    // Built on the first call and shared by all instances. It is constructed on the group's table,
    // and subclasses build theirs on this one in the same way.
    static const PropertyTable table = [] {
        PropertyTable t(&Group::properties());
        using C = Component;
        t.on<C>("setThemeName",
                [](C& c, const SetterArgs& a) {
                    // A list of names was spread: its first name is the first argument.
                    if (auto n = firstText(a.value(0)))
                        c.setThemeName(*n);
                })
            .on<C>("setStyles", [](C& c, const SetterArgs& a) { c.setStyles(a.table(0)); })
            .on<C>("setLayout",
                   [](C& c, const SetterArgs& a) {
                       // An argument that is not an object clears the layout.
                       c.setLayout(a.value(0).isObject() ? a.value(0).asObject() : nullptr);
                   })
            .on<C>("setEnabled", [](C& c, const SetterArgs& a) { c.setEnabled(a.flag(0)); })
            .on<C>("setIncludeLayout", [](C& c, const SetterArgs& a) { c.setIncludeLayout(a.flag(0)); })
            .on<C>("setIncludeLayoutAndVisible",
                   [](C& c, const SetterArgs& a) { c.setIncludeLayoutAndVisible(a.flag(0)); })
            .on<C>("setNeedClick", [](C& c, const SetterArgs& a) { c.setNeedClick(a.flag(0)); })
            .on<C>("setNoMoveDistance",
                   [](C& c, const SetterArgs& a) { c.setNoMoveDistance(a.optNumber(0)); })
            .on<C>("setClickMsg", [](C& c, const SetterArgs& a) { bindClick(c, EVENT_CLICK, a); })
            .on<C>("setClickNoMoveMsg",
                   [](C& c, const SetterArgs& a) { bindClick(c, EVENT_CLICK_NO_MOVE, a); })
            .on<C>("setFocusEnabled", [](C& c, const SetterArgs& a) { c.setFocusEnabled(a.flag(0)); })
            .on<C>("setCurrentState", [](C& c, const SetterArgs& a) {
                if (auto s = a.optText(0))
                    c.setCurrentState(*s);
            });
        return t;
    }();
    return table;
}

std::shared_ptr<Component> Component::self()
{
    return std::static_pointer_cast<Component>(shared_from_this());
}

// ---- construction ----

void Component::init(const Params& params)
{
    // The group gets no parameters because their setters may need children that do not exist yet;
    // initComponent applies them once the children are built.
    Group::init(nullptr);
    initInternal();
    initEventListeners();
    initComponent(params);
}

void Component::initInternal()
{
    m_enabled = true;
    m_theme = Table::make();
    m_themeName = "Component";
    m_styles = Table::make();
    m_layout.reset();
    m_includeInLayout = true;
    m_initialized = false;
    m_displayInvalid = m_layoutInvalid = false;
    m_currentState = STATE_NORMAL;
    m_touching = false;
    m_needClick = false;
    m_noMoveDistance.reset();
    m_focusEnabled = false;
    // Needs self(), which throws bad_weak_ptr if no shared_ptr owns the widget, so this cannot run
    // from a constructor.
    m_hitArea = make<HitArea>(Table::record({{"drawDisabled", true}}));
    m_hitArea->setParent(self());
}

void Component::initEventListeners()
{
    auto me = self();
    // The handlers are virtual, so a pointer to the base member still reaches a subclass override;
    // a subclass overrides the handler and need not register it again.
    addEventListener(EVENT_TOUCH_DOWN, EventCallback::member(me, &Component::touchDownHandler));
    addEventListener(EVENT_TOUCH_MOVE, EventCallback::member(me, &Component::touchMoveHandler));
    addEventListener(EVENT_TOUCH_CANCEL, EventCallback::member(me, &Component::touchCancelHandler));
    addEventListener(EVENT_TOUCH_UP, EventCallback::member(me, &Component::touchUpHandler));
    addEventListener(EVENT_RESIZE, EventCallback::member(me, &Component::resizeHandler));
    addEventListener(EVENT_STATE_CHANGED, EventCallback::member(me, &Component::stateChangedHandler));
    addEventListener(EVENT_ENABLED_CHANGED, EventCallback::member(me, &Component::enabledChangedHandler));
}

void Component::initComponent(const Params& params)
{
    if (m_initialized)
        return;
    // The order matters. Theme and styles come first so that createChildren can read them, and
    // parameters follow the children because setters such as DialogBox::setTitle write straight
    // into a child. The flag is set last, so isInitialized is still false while those setters run.
    initTheme(params);
    initStyles(params);
    createChildren();
    copyParams(params);
    invalidateAll();
    m_initialized = true;
}

void Component::initTheme(const Params& params)
{
    // The theme table is looked up only here. setThemeName on a finished widget changes the name
    // but not m_theme, so a name must arrive in the parameters or be set in initInternal.
    if (params)
        if (auto name = firstText(params->get("themeName")))
            m_themeName = *name;
    auto entry = ThemeManager::get().getComponentTheme(m_themeName);
    // A name without a theme entry gets an empty table, so style lookups find nothing instead of
    // meeting a null theme.
    setTheme(entry ? entry : Table::make());
}

void Component::initStyles(const Params& params)
{
    if (!params)
        return;
    // Expects the state table wrapped as item 1 of a list. With any other shape m_styles stays as
    // initInternal left it.
    const Value& styles = params->get("styles");
    if (styles.isTable() && styles.asTable()->at(1).isTable())
        m_styles = styles.asTable()->at(1).asTable();
}

// ---- validation ----

void Component::invalidateAll()
{
    invalidateDisplay();
    invalidateLayout();
}

void Component::invalidateDisplay()
{
    // dispose takes the widget out of the queues; without this check a late setter would put a
    // disposed widget back.
    if (isDisposed())
        return;
    m_displayInvalid = true;
    LayoutManager::get().invalidateDisplay(self());
}

void Component::invalidateLayout()
{
    if (isDisposed())
        return;
    // The call climbs through containers as long as each parent is a component, since a child's
    // change can alter the placement in those above it.
    if (auto p = getParent(); p && p->isComponent())
        p->invalidateLayout();
    LayoutManager::get().invalidateLayout(self());
    m_layoutInvalid = true;
}

void Component::validateAll()
{
    validateDisplay();
    validateLayout();
}

void Component::validateDisplay(bool withChildren)
{
    if (withChildren) {
        // A copy of the list, so an update that adds or removes children does not disturb the
        // loop. The nested call uses the default argument, so this reaches direct children and not
        // grandchildren.
        auto kids = getChildren();
        for (const auto& child : kids)
            if (child->isComponent())
                static_cast<Component&>(*child).validateDisplay();
    }
    if (m_displayInvalid) {
        // Cleared first: an update may ask for another pass.
        m_displayInvalid = false;
        updateDisplay();
    }
}

void Component::validateLayout(bool withChildren)
{
    if (withChildren) {
        auto kids = getChildren();
        for (const auto& child : kids)
            if (child->isComponent())
                static_cast<Component&>(*child).validateLayout();
    }
    if (m_layoutInvalid) {
        // As for the display, the flag is cleared before the update so that an invalidation made
        // during it is not lost.
        m_layoutInvalid = false;
        updateLayout();
    }
}

void Component::updateComponent()
{
    updateDisplay();
    updateLayout();
}

void Component::updateLayout()
{
    // The cast gives null both for no layout and for an object that does not implement
    // LayoutUpdater; either way the children keep their positions.
    if (auto* layout = dynamic_cast<LayoutUpdater*>(m_layout.get()))
        layout->update(*this);
}

// ---- children ----

bool Component::addChild(const std::shared_ptr<DisplayObject>& child)
{
    // A null or already present child is refused before any event goes out, so adding twice
    // reports "added" once.
    if (!child || hasChild(*child))
        return false;
    if (!Group::addChild(child))
        return false;
    // Sent after the group has accepted the child, so listeners find it in place. The child hears
    // first, then the container.
    child->dispatchEvent(std::string_view(EVENT_ADDED), Value(shared_from_this()));
    dispatchEvent(std::string_view(EVENT_CHILD_ADDED), Value(child));
    invalidateLayout();
    return true;
}

bool Component::removeChild(const std::shared_ptr<DisplayObject>& child)
{
    if (!child || child == m_hitArea || !hasChild(*child))
        return false;
    Group::removeChild(child);
    child->dispatchEvent(std::string_view(EVENT_REMOVED), Value(shared_from_this()));
    dispatchEvent(std::string_view(EVENT_CHILD_REMOVED), Value(child));
    invalidateLayout();
    return true;
}

// ---- state ----

void Component::setCurrentState(const std::string& state)
{
    if (state == m_currentState)
        return;
    // Stored before the event, so a listener that reads getCurrentState sees the new state, and
    // one that sets the same state again ends at the check above.
    m_currentState = state;
    auto e = Event::create(EVENT_STATE_CHANGED);
    e->setField("state", state);
    dispatchEvent(e);
    invalidateDisplay();
}

void Component::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    // Goes out before the state changes: listeners see the new enabled flag but still the old
    // visual state. "stateChanged" follows.
    dispatchEvent(std::string_view(EVENT_ENABLED_CHANGED));
    setCurrentState(enabled ? STATE_NORMAL : STATE_DISABLED);
    // Not covered by setCurrentState, which returns early when the widget already shows the target
    // state, for instance after "disabled" was set by hand.
    invalidateDisplay();
}

bool Component::isTouchEnabled() const
{
    return Group::isTouchEnabled() && m_enabled;
}

// ---- layout ----

void Component::setLayout(const ObjectPtr& layout)
{
    m_layout = layout;
    invalidateLayout();
}

void Component::setIncludeLayout(bool include)
{
    m_includeInLayout = include;
    invalidateLayout();
}

void Component::setIncludeLayoutAndVisible(bool flag)
{
    setIncludeLayout(flag);
    setVisible(flag);
}

void Component::setSize(std::optional<double> width, std::optional<double> height)
{
    const double oldW = getStoredWidth(), oldH = getStoredHeight();
    // A missing dimension keeps its stored value and a negative one becomes 0: on a 100 × 40
    // widget, a width of -5 with no height gives 0 × 40.
    const double w = std::max(0.0, width.value_or(oldW)), h = std::max(0.0, height.value_or(oldH));
    if (w == oldW && h == oldH)
        return;
    // Stored before the event so that resize handlers read the new size from the widget; the old
    // one travels in the event.
    storeSize(w, h);
    auto e = Event::create(EVENT_RESIZE);
    e->setField("oldWidth", oldW);
    e->setField("oldHeight", oldH);
    e->setField("newWidth", w);
    e->setField("newHeight", h);
    dispatchEvent(e);
    invalidateDisplay();
    invalidateLayout();
    if (m_hitArea)
        m_hitArea->setSize(w, h);
    if (const auto& p = getClipPadding())
        setClipPadding((*p)[0], (*p)[1], (*p)[2], (*p)[3]);
}

// ---- theme and styles ----

void Component::setTheme(const TablePtr& theme)
{
    // Compares identity, not content. Editing the current table in place and passing it again
    // triggers no redraw.
    if (theme == m_theme)
        return;
    m_theme = theme;
    invalidateDisplay();
}

void Component::setStyles(const TablePtr& styles)
{
    if (!styles) {
        Logger::error("Component:setStyles, styles must be a table of states!");
        return;
    }
    if (styles == m_styles)
        return;
    m_styles = styles;
    invalidateDisplay();
}

Value Component::getStyle(std::string_view key, std::optional<std::string_view> state) const
{
    // Example: in state "disabled", a key set only in the own "normal" styles is not found there,
    // and the search moves on to the theme's "disabled" and then its "normal" table. Own styles
    // have no such fallback.
    const std::string_view s = state.value_or(m_currentState);
    if (m_styles)
        if (const TablePtr& own = m_styles->get(s).asTable())
            if (const Value& v = own->get(key); !v.isNil())
                return v;
    if (m_theme) {
        if (const TablePtr& t = m_theme->get(s).asTable())
            if (const Value& v = t->get(key); !v.isNil())
                return v;
        if (const TablePtr& normal = m_theme->get(STATE_NORMAL).asTable())
            if (const Value& v = normal->get(key); !v.isNil())
                return v;
    }
    return Value();
}

void Component::setStyle(std::string_view state, std::string_view key, const Value& value)
{
    if (!m_styles)
        m_styles = Table::make();
    // Writes into the table in use. If it came from setStyles, the caller's table changes too,
    // along with that of any widget sharing it, but only this widget is invalidated.
    TablePtr s = m_styles->get(state).asTable();
    if (!s) {
        s = Table::make();
        m_styles->set(state, Value(s));
    }
    s->set(key, value);
    invalidateDisplay();
}

// ---- events and clicks ----

void Component::setEventListener(std::string_view type, const EventCallback& listener)
{
    auto it = m_setListeners.find(type);
    if (it != m_setListeners.end()) {
        // Setting the same listener again changes nothing, so it keeps its registration. A
        // different one is removed by the stored copy before the new one is added.
        if (listener && it->second.sameAs(listener))
            return;
        removeEventListener(type, it->second);
        m_setListeners.erase(it);
    }
    if (!listener)
        return;
    addEventListener(type, listener);
    m_setListeners.emplace(std::string(type), listener);
}

void Component::setClickMsg(const Value& msgId, const Value& data, const std::weak_ptr<plat::Object>& target,
                            bool isSend)
{
    registerMsg(msgId, EVENT_CLICK, data, target, isSend);
}

void Component::setClickNoMoveMsg(const Value& msgId, const Value& data,
                                  const std::weak_ptr<plat::Object>& target, bool isSend)
{
    registerMsg(msgId, EVENT_CLICK_NO_MOVE, data, target, isSend);
}

void Component::callLater(std::function<void()> fn)
{
    Executors::callLater(std::move(fn));
}

const TablePtr& Component::getConfig()
{
    if (!m_config) {
        // Assigned before the hook runs, so a getConfig call from inside onBuildConfig returns the
        // table being filled instead of recursing.
        m_config = Table::make();
        onBuildConfig(m_config);
    }
    return m_config;
}

void Component::touchDownHandler(Event& e)
{
    // While one touch is held, a second finger is ignored and its event is not stopped here.
    if (!m_needClick || m_touching)
        return;
    if (auto* te = dynamic_cast<TouchEvent*>(&e); te && te->componentStoped)
        return;
    e.stop();
    m_touchIndex = e.idx;
    m_hasTouchIndex = true;
    m_touching = true;
    m_downX = e.x;
    m_downY = e.y;
}

void Component::touchMoveHandler(Event& e)
{
    if (!m_needClick || !m_hasTouchIndex || e.idx != m_touchIndex)
        return;
    e.stop();
    // Sliding off the widget cancels the click for good: moving back in does not set m_touching
    // again. The index stays, so later events of that touch are still stopped.
    if (m_touching && !hitTestWorld(e.x, e.y))
        m_touching = false;
}

void Component::touchUpHandler(Event& e)
{
    if (!m_needClick || !m_hasTouchIndex || e.idx != m_touchIndex)
        return;
    e.stop();
    if (!m_touching)
        return;
    m_touching = false;
    // Distance is the sum of both axes. With the default of 10, a release 4 across and 3 down
    // gives 7, so both events are sent; 6 and 4 give exactly 10, so only "click" is.
    const double dx = e.x - m_downX, dy = e.y - m_downY;
    // Held: a click listener may dispose the widget.
    auto keep = self();
    auto click = Event::create(EVENT_CLICK);
    click->setField("deltaX", dx);
    click->setField("deltaY", dy);
    dispatchEvent(click);
    if (std::fabs(dx) + std::fabs(dy) < m_noMoveDistance.value_or(DEFAULT_NO_MOVE_DISTANCE))
        dispatchEvent(Event::create(EVENT_CLICK_NO_MOVE));
}

void Component::touchCancelHandler(Event&)
{
    if (!m_needClick)
        return;
    m_touching = false;
}

// ---- focus ----

void Component::setFocus(bool focus)
{
    if (focus)
        FocusManager::get().setFocus(self());
    else if (isFocus())
        FocusManager::get().setFocus(nullptr);
}

bool Component::isFocus() const
{
    return FocusManager::get().getFocus().get() == this;
}

FocusManager& Component::getFocusManager() const
{
    return FocusManager::get();
}

void Component::setFocusEnabled(bool enabled)
{
    m_focusEnabled = enabled;
    if (!enabled && isFocus())
        FocusManager::get().setFocus(nullptr);
}

// ---- disposal ----

void Component::dispose()
{
    if (isDisposed())
        return;
    // Keeps the object alive if a "dispose" listener drops the last outside reference. The event
    // precedes Group::dispose, so listeners run before the group is torn down.
    auto keep = self();
    dispatchEvent(std::string_view(EVENT_DISPOSE));
    LayoutManager::get().remove(*this);
    Group::dispose();
}

} // namespace norva

#pragma once

#include "norva/display/Graphics.h"
#include "norva/display/Group.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace norva {

class Component;
class FocusManager;

// What a layout object does for the widget that holds it: place the widget's children. The
// layout classes implement it.
class LayoutUpdater {
public:
    virtual ~LayoutUpdater() = default;
    virtual void update(Component& container) = 0;
};

// The base of every widget, game component, tab page and window: a group with a theme entry and
// per-state styles of its own, an enabled flag and a visual state, deferred validation (changes
// mark the display or the layout invalid, and the layout manager runs updateDisplay and
// updateLayout once a frame), click detection and the binding of clicks to bus messages.
//
// Its first child is a hit area: a graphics object with drawing switched off, of the widget's
// size, left out of layouts and never removable, through which a touch anywhere inside the
// widget's rectangle reaches the widget. Setters never redraw: they store and invalidate.
class Component : public Group {
public:
    static constexpr const char* EVENT_TOUCH_DOWN = "touchDown";
    static constexpr const char* EVENT_TOUCH_MOVE = "touchMove";
    static constexpr const char* EVENT_TOUCH_CANCEL = "touchCancel";
    static constexpr const char* EVENT_TOUCH_UP = "touchUp";
    static constexpr const char* EVENT_RESIZE = "resize";
    static constexpr const char* EVENT_FOCUS_IN = "focusIn";
    static constexpr const char* EVENT_FOCUS_OUT = "focusOut";
    static constexpr const char* EVENT_ENABLED_CHANGED = "enabledChanged";
    static constexpr const char* EVENT_STATE_CHANGED = "stateChanged";
    static constexpr const char* EVENT_ADDED = "added";
    static constexpr const char* EVENT_REMOVED = "removed";
    static constexpr const char* EVENT_CHILD_ADDED = "childAdded";
    static constexpr const char* EVENT_CHILD_REMOVED = "childRemoved";
    static constexpr const char* EVENT_CLICK = "click";
    static constexpr const char* EVENT_CLICK_NO_MOVE = "clickNoMove";
    static constexpr const char* EVENT_DISPOSE = "dispose";
    static constexpr const char* STATE_NORMAL = "normal";
    static constexpr const char* STATE_DISABLED = "disabled";
    static constexpr double DEFAULT_NO_MOVE_DISTANCE = 10;

    std::string className() const override { return "Component"; }
    static std::shared_ptr<Component> create(const Params& params = nullptr)
    {
        return make<Component>(params);
    }

    static const PropertyTable& properties();
    const PropertyTable& propertyTable() const override { return properties(); }

    // ---- validation ----
    virtual void invalidateAll();
    virtual void invalidateDisplay();
    // The container chain first, then this widget.
    void invalidateLayout() override;
    virtual void validateAll();
    virtual void validateDisplay(bool withChildren = false);
    virtual void validateLayout(bool withChildren = false);
    // updateDisplay then updateLayout, at once; the flags stay as they are.
    virtual void updateComponent();
    // Applies styles and state to the children.
    virtual void updateDisplay() {}
    // The layout's update with this widget, when it has a layout.
    virtual void updateLayout();
    bool isDisplayInvalid() const { return m_displayInvalid; }
    bool isLayoutInvalid() const { return m_layoutInvalid; }
    bool isInitialized() const { return m_initialized; }

    // ---- children ----
    // The group's operation, then "added" on the child, "childAdded" here and a layout
    // invalidation.
    bool addChild(const std::shared_ptr<DisplayObject>& child) override;
    // Refuses the hit area; otherwise as addChild, with "removed" and "childRemoved".
    bool removeChild(const std::shared_ptr<DisplayObject>& child) override;
    const std::shared_ptr<Graphics>& getHitArea() const { return m_hitArea; }

    // ---- state ----
    virtual void setCurrentState(const std::string& state);
    const std::string& getCurrentState() const { return m_currentState; }
    // Enabling always returns to "normal", disabling goes to "disabled".
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    // The touch flag and the enabled flag together.
    bool isTouchEnabled() const override;

    // ---- layout ----
    void setLayout(const ObjectPtr& layout);
    const ObjectPtr& getLayout() const { return m_layout; }
    bool isIncludeLayout() const override { return m_includeInLayout; }
    void setIncludeLayout(bool include) override;
    void setIncludeLayoutAndVisible(bool flag);
    // A negative size becomes 0; an unchanged size does nothing; otherwise "resize", the
    // invalidations, the hit area's size and the clip padding applied again.
    void setSize(std::optional<double> width, std::optional<double> height) override;

    // ---- theme and styles ----
    const TablePtr& getTheme() const { return m_theme; }
    void setTheme(const TablePtr& theme);
    const std::string& getThemeName() const { return m_themeName; }
    void setThemeName(const std::string& name) { m_themeName = name; }
    // State → key → value; required.
    void setStyles(const TablePtr& styles);
    const TablePtr& getStyles() const { return m_styles; }
    // The first value found that is not absent: the own styles of that state, the theme's
    // table of that state, the theme's "normal" table.
    virtual Value getStyle(std::string_view key, std::optional<std::string_view> state = std::nullopt) const;
    void setStyle(std::string_view state, std::string_view key, const Value& value);

    // ---- events and clicks ----
    // One replaceable listener per type; none only removes.
    void setEventListener(std::string_view type, const EventCallback& listener);
    bool isComponent() const override { return true; }
    void setNeedClick(bool on) { m_needClick = on; }
    bool isNeedClick() const { return m_needClick; }
    void setNoMoveDistance(std::optional<double> distance) { m_noMoveDistance = distance; }
    void setClickMsg(const Value& msgId, const Value& data = Value(),
                     const std::weak_ptr<plat::Object>& target = {}, bool isSend = false);
    void setClickNoMoveMsg(const Value& msgId, const Value& data = Value(),
                           const std::weak_ptr<plat::Object>& target = {}, bool isSend = false);
    // The function on the next frame.
    void callLater(std::function<void()> fn);
    // The per-instance table, built once by onBuildConfig.
    const TablePtr& getConfig();

    // ---- focus ----
    void setFocus(bool focus);
    bool isFocus() const;
    FocusManager& getFocusManager() const;
    bool isFocusEnabled() const { return m_focusEnabled; }
    void setFocusEnabled(bool enabled);

    // ---- handlers (the four touch handlers detect clicks) ----
    virtual void touchDownHandler(Event& e);
    virtual void touchUpHandler(Event& e);
    virtual void touchMoveHandler(Event& e);
    virtual void touchCancelHandler(Event& e);
    virtual void resizeHandler(Event& e) { (void)e; }
    virtual void stateChangedHandler(Event& e) { (void)e; }
    virtual void enabledChangedHandler(Event& e) { (void)e; }

    // "dispose", then the group's disposal; the widget leaves both validation queues.
    void dispose() override;

protected:
    // Construction: the group without parameters, initInternal, initEventListeners, then
    // initComponent with the parameters.
    void init(const Params& params) override;
    // The fields' defaults and the hit area; subclasses set their theme name here.
    virtual void initInternal();
    virtual void initEventListeners();
    // Theme, styles, children, parameters, invalidation; once.
    virtual void initComponent(const Params& params);
    virtual void initTheme(const Params& params);
    virtual void initStyles(const Params& params);
    // The subclass builds its children here (size 0 × 0, no parameter applied yet).
    virtual void createChildren() {}
    virtual void onBuildConfig(const TablePtr& config) { (void)config; }

private:
    friend class LayoutManager;
    std::shared_ptr<Component> self();

    std::shared_ptr<Graphics> m_hitArea;
    TablePtr m_theme = Table::make();
    std::string m_themeName = "Component";
    TablePtr m_styles = Table::make();
    ObjectPtr m_layout;
    TablePtr m_config;
    std::string m_currentState = STATE_NORMAL;
    std::map<std::string, EventCallback, std::less<>> m_setListeners;
    std::optional<double> m_noMoveDistance;
    double m_touchIndex = 0;
    double m_downX = 0;
    double m_downY = 0;
    bool m_hasTouchIndex = false;
    bool m_enabled = true;
    bool m_includeInLayout = true;
    bool m_initialized = false;
    bool m_displayInvalid = false;
    bool m_layoutInvalid = false;
    bool m_touching = false;
    bool m_needClick = false;
    bool m_focusEnabled = false;
    // Whether it stands in the display and layout queues' pending lists.
    bool m_pending[2] = {false, false};
    // The number of its latest entry in each queue: an earlier entry of it is stale.
    std::uint64_t m_pendingSeq[2] = {0, 0};
};

using ComponentPtr = std::shared_ptr<Component>;

// An event listener made from a function value of a parameter table ("onClick" and the like):
// the function is called with the event. Anything but a function gives no listener.
EventCallback eventCallbackOf(const Value& fn);

} // namespace norva

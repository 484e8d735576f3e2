/*
 * Fills one view with sample widgets at fixed places and turns the events they send into short
 * text records. onCreate() makes the view first and then calls the virtual build(), which creates
 * the widgets on it and afterwards subscribes to them through record(). The listeners append to
 * one shared `events` list, so that list holds the order in which events were heard across
 * widgets. centreOf() gives the point at which a test can touch a widget.
 */
#include "support/WidgetGallery.h"

namespace testing_support {

using namespace norva;

namespace {

Value size(double w, double h)
{
    return Value(Table::list({w, h}));
}

Value pos(double x, double y)
{
    return Value(Table::list({x, y}));
}

// The detail that an event's record shows after its type.
std::string detail(const Event& e)
{
    // The first of these fields that is not nil wins, in this order, and the rest are not looked
    // at. A false or zero value is not nil, so unchecking a box still gets a detail. An event with
    // none of them, such as a plain click, is recorded as label and type alone.
    for (const char* key : {"text", "checked", "value", "selectedId"}) {
        const Value& v = e.field(key);
        if (!v.isNil())
            return ":" + toText(v);
    }
    if (e.type == Joystick::EVENT_STICK_CHANGED)
        return ":" + toText(e.field("direction")) + ":" + toText(e.field("down"));
    return "";
}

} // namespace

std::shared_ptr<WidgetGallery> WidgetGallery::create()
{
    return make<WidgetGallery>();
}

void WidgetGallery::record(const std::shared_ptr<EventDispatcher>& widget, const std::string& label,
                           std::initializer_list<const char*> types)
{
    // shared_from_this() needs an object that a shared_ptr already owns, so record() cannot be
    // called from a constructor.
    auto self = std::static_pointer_cast<WidgetGallery>(shared_from_this());
    // Each type gets a listener of its own. The label is captured by value because the listeners
    // outlive this call, and the detail is read from the event at the moment it is heard.
    for (const char* type : types)
        widget->addEventListener(type, EventCallback::bind(self, [label](WidgetGallery& g, Event& e) {
                                     g.events.push_back(label + "." + e.type + detail(e));
                                 }));
}

std::pair<double, double> WidgetGallery::centreOf(const DisplayObject& o)
{
    // Takes the full position as the top-left corner and adds half the size: an object at (30, 30)
    // of 180 × 60 gives (120, 60).
    auto [x, y] = o.getFullPos();
    return {x + o.getWidth() / 2, y + o.getHeight() / 2};
}

void WidgetGallery::onCreate(const Params&)
{
    // The view must exist before build() runs, as build() passes it as the parent of the widgets.
    view = View::create(Table::record({{"scene", Value(shared_from_this())}}));
    build();
}

void WidgetGallery::build()
{
    const Value parent(view);
    button = Button::create(Table::record(
        {{"parent", parent}, {"size", size(180, 60)}, {"pos", pos(30, 30)}, {"text", "Press"}}));
    buttonEx = ButtonEx::create(Table::record(
        {{"parent", parent},
         {"size", size(180, 80)},
         {"pos", pos(240, 20)},
         {"text", "Go"},
         {"styles", Table::list({Table::record(
                        {{"normal", Table::record({{"textAlign", Table::list({"left", "center"})}})}})})},
         {"contentTexture", "skins/info.png"}}));
    editBox =
        EditBox::create(Table::record({{"parent", parent}, {"size", size(240, 60)}, {"pos", pos(450, 30)}}));
    checkBox = CheckBox::create(Table::record(
        {{"parent", parent}, {"size", size(220, 60)}, {"pos", pos(30, 130)}, {"text", "Check me"}}));
    radioPanel =
        Panel::create(Table::record({{"parent", parent}, {"size", size(420, 80)}, {"pos", pos(270, 120)}}));
    const char* radioTexts[3] = {"One", "Two", "Three"};
    // Positions are relative to the panel: the buttons start at x = 10, 150 and 290, so the last
    // one ends at 410, inside the panel's width of 420.
    for (int i = 0; i < 3; ++i)
        radios[i] = RadioButton::create(Table::record({{"parent", Value(radioPanel)},
                                                       {"size", size(120, 60)},
                                                       {"pos", pos(10 + 140 * i, 10)},
                                                       {"text", radioTexts[i]}}));
    bar = ProgressBar::create(Table::record({{"parent", parent},
                                             {"size", size(300, 30)},
                                             {"pos", pos(30, 230)},
                                             {"value", Table::list({3, 10})}}));
    maskBar = ProgressBar::create(Table::record({{"parent", parent},
                                                 {"themeName", "ProgressBarMask"},
                                                 {"size", size(160, 30)},
                                                 {"pos", pos(350, 230)},
                                                 {"value", Table::list({1, 4})}}));
    clipBar = ProgressBar::create(Table::record({{"parent", parent},
                                                 {"themeName", "ProgressBarClip"},
                                                 {"size", size(160, 30)},
                                                 {"pos", pos(530, 230)},
                                                 {"value", Table::list({1, 2})}}));
    slider =
        Slider::create(Table::record({{"parent", parent}, {"pos", pos(30, 300)}, {"size", size(300, 24)}}));
    pageMark = PageMark::create(
        Table::record({{"parent", parent}, {"pos", pos(350, 304)}, {"maxPage", 5}, {"page", 2}}));
    // Unlike the radio buttons above, these come from the group itself, out of `texts`. Three
    // buttons of 100 with two gaps of 10 take 320 of the 400 points, and the left alignment leaves
    // the rest free on the right.
    group = RadioButtonGroup::create(Table::record({{"parent", parent},
                                                    {"size", size(400, 60)},
                                                    {"pos", pos(30, 360)},
                                                    {"buttonSize", size(100, 50)},
                                                    {"buttonGap", 10},
                                                    {"horizonAlign", "left"},
                                                    {"texts", Table::list({"A", "B", "C"})}}));
    joystick = Joystick::create(Table::record({{"parent", parent}, {"pos", pos(480, 340)}}));

    // `auto` with braces makes a named initializer_list whose array lives until the end of
    // build(), so both buttons can share it.
    const auto buttonEvents = {Button::EVENT_BUTTON_DOWN, Button::EVENT_BUTTON_UP, Button::EVENT_CLICK,
                               Button::EVENT_CANCEL};
    // Subscribing comes after all the widgets are created, so what they send while being set up
    // does not land in `events`.
    record(button, "button", buttonEvents);
    record(buttonEx, "buttonEx", buttonEvents);
    record(editBox, "edit", {EditBox::EVENT_TEXT_CHANGED});
    record(checkBox, "check", {CheckBox::EVENT_CHECK_CHANGED, Component::EVENT_CLICK});
    // Labels count from 1 while the array counts from 0: radios[0] is recorded as "radio1".
    for (int i = 0; i < 3; ++i)
        record(radios[i], "radio" + std::to_string(i + 1),
               {RadioButton::EVENT_ACTIVE_CHANGED, Button::EVENT_CLICK});
    record(group, "group", {RadioButtonGroup::EVNET_SELECTED, RadioButtonGroup::EVENT_CLICK});
    record(slider, "slider",
           {Slider::EVENT_SLIDER_BEGIN, Slider::EVENT_SLIDER_CHANGED, Slider::EVENT_SLIDER_END});
    record(joystick, "stick", {Joystick::EVENT_STICK_CHANGED});
}

} // namespace testing_support

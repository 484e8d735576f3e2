/*
 * Checks the base widget in three areas: its children, size, styles and state; the deferred
 * display and layout updates; and the clicks made from touches. Probe widgets write their updates
 * into one log while the layout manager is stepped by hand or through whole frames, which shows
 * order and repetition. Click tests send touches through the scene manager into an open scene, so
 * a widget must be in its layer to be reached. Both rely on shared managers, whose queues a test
 * empties with a pass before it records.
 */
#include "norva/display/Layer.h"
#include "norva/display/Scene.h"
#include "norva/display/TouchProcessor.h"
#include "norva/gui/Component.h"
#include "norva/gui/FocusManager.h"
#include "norva/gui/LayoutManager.h"
#include "norva/manager/SceneManager.h"
#include "norva/manager/ThemeManager.h"
#include "norva/util/MsgHandler.h"
#include "norva/util/MsgManager.h"
#include "support/DisplayFixture.h"
#include "support/Services.h"

#include <gtest/gtest.h>

using namespace norva;

namespace {

// A widget that records its updates into a shared log and can be told to invalidate from
// inside them.
class Probe : public Component {
public:
    // The tag is written into the parameter table as the name, so a table passed in is changed.
    // The log is attached only after the widget is built, so an update run during construction
    // would not be recorded.
    static std::shared_ptr<Probe> create(std::string tag, std::vector<std::string>* log,
                                         const Params& p = nullptr)
    {
        auto params = p ? p : Table::make();
        params->set("name", tag);
        auto c = make<Probe>(params);
        c->log = log;
        return c;
    }
    // Replaces the widget's own display work, so a pass leaves nothing but the log entry and the
    // hook's effects. The entry comes first, so an update is recorded even if its hook throws.
    void updateDisplay() override
    {
        if (log)
            log->push_back(*getName() + ".display");
        if (onDisplay)
            onDisplay();
    }
    void updateLayout() override
    {
        if (log)
            log->push_back(*getName() + ".layout");
        if (onLayout)
            onLayout();
    }
    std::vector<std::string>* log = nullptr;
    // Hooks run inside the update itself, which lets a test invalidate, dispose or throw in the
    // middle of a pass.
    std::function<void()> onDisplay, onLayout;
};

// A button takes its touch down and marks it, so that a clicking panel under it stays quiet.
class MarkingButton : public Component {
public:
    void touchDownHandler(Event& e) override
    {
        // The base handler runs before the mark is set, so the button can begin its own click on
        // an unmarked touch. Only widgets that receive the touch later find the mark.
        Component::touchDownHandler(e);
        if (auto* te = dynamic_cast<TouchEvent*>(&e))
            te->componentStoped = true;
    }
};

class ComponentTest : public testing_support::DisplayFixture {
protected:
    // One validation pass without the rest of the frame.
    void pass() { LayoutManager::get().step(); }
    std::vector<std::string> updates;
};

class ClickTest : public ComponentTest {
protected:
    ClickTest()
    {
        // The scene has to be opened because touches go to the manager and not straight to a
        // widget, and the layer has to accept touches to pass them on.
        scene = Scene::create();
        SceneManager::get().openScene("clicks", scene);
        layer = Layer::create(Table::record({{"scene", Value(scene)}, {"touchEnabled", true}}));
    }
    // The widget is left without a layer, so that a test can add children to it first. Until
    // setLayer() is called, no touch reaches it.
    std::shared_ptr<Component> widget(double x, double y, double w, double h, bool needClick = true)
    {
        auto c = Component::create(Table::record(
            {{"pos", Table::list({x, y})}, {"size", Table::list({w, h})}, {"needClick", needClick}}));
        return c;
    }
    // Records both click events under the tag, with the distance moved added to the plain click
    // only. A release 6 right and 3 down of the press on w gives w.click(6,3) and then
    // w.clickNoMove.
    void listen(const std::shared_ptr<Component>& c, const std::string& tag)
    {
        for (const char* type : {Component::EVENT_CLICK, Component::EVENT_CLICK_NO_MOVE})
            c->addEventListener(type, EventCallback([this, tag](Event& e) {
                                    std::string s = tag + "." + e.type;
                                    if (e.type == Component::EVENT_CLICK)
                                        s += "(" + toText(e.field("deltaX")) + "," +
                                             toText(e.field("deltaY")) + ")";
                                    clicks.push_back(s);
                                }));
    }
    // Sends one touch the way real input goes and returns whether some handler stopped it.
    bool touch(const char* type, double id, double x, double y)
    {
        Event e(type);
        e.idx = id;
        e.x = x;
        e.y = y;
        SceneManager::get().routeInput(e);
        return e.stoped;
    }
    std::shared_ptr<Scene> scene;
    std::shared_ptr<Layer> layer;
    std::vector<std::string> clicks;
};

} // namespace

TEST_F(ComponentTest, TheHitAreaIsTheFirstChildOfTheWidgetsSizeAndCannotBeRemoved)
{
    auto c = Component::create(Table::record({{"size", Table::list({120, 40})}}));
    // A new widget is not empty: its hit area already counts as a child, so the widget's own
    // children start at position 2.
    ASSERT_EQ(c->getNumChildren(), 1u);
    auto hit = c->getHitArea();
    EXPECT_EQ(c->getChildAt(1), hit);
    EXPECT_TRUE(hit->isDrawDisabled());
    EXPECT_FALSE(hit->isIncludeLayout());
    hit->setIncludeLayout(true);
    EXPECT_FALSE(hit->isIncludeLayout()) << "it always answers that it takes no part";
    EXPECT_EQ(hit->getSize(), (std::pair<double, double>{120, 40}));
    // The hit area is 120 x 40, so this point lies just inside its far corner.
    EXPECT_TRUE(c->hitTestWorld(119, 39));
    int removed = 0;
    c->addEventListener(Component::EVENT_CHILD_REMOVED, EventCallback([&](Event&) { ++removed; }));
    // Two refusals in a row: the hit area, which is protected, and an object that is not a child
    // at all. Neither may announce a removal.
    EXPECT_FALSE(c->removeChild(hit));
    EXPECT_FALSE(c->removeChild(DisplayObject::create()));
    EXPECT_EQ(removed, 0);
    EXPECT_EQ(c->getNumChildren(), 1u);
}

TEST_F(ComponentTest, ClearingTheChildrenKeepsTheHitAreaAsTheFirstChild)
{
    auto c = Component::create(Table::record({{"size", Table::list({120, 40})}}));
    auto hit = c->getHitArea();
    c->addChild(DisplayObject::create());
    c->addChild(DisplayObject::create());
    c->removeChildren();
    ASSERT_EQ(c->getNumChildren(), 1u);
    EXPECT_EQ(c->getChildAt(1), hit);
    EXPECT_TRUE(c->hitTestWorld(60, 20));

    auto a = DisplayObject::create();
    // Setting the children replaces the widget's own ones but not the hit area, so a list of one
    // gives a count of two.
    c->setChildren({a});
    ASSERT_EQ(c->getNumChildren(), 2u);
    EXPECT_EQ(c->getChildAt(1), hit);
    EXPECT_EQ(c->getChildAt(2), a);

    c->dispose();
    EXPECT_TRUE(hit->isDisposed()) << "the hit area goes with its widget";
}

TEST_F(ComponentTest, SizeChangesAnnounceThemselvesOnce)
{
    auto c = Component::create();
    std::vector<std::string> resizes;
    c->addEventListener(Component::EVENT_RESIZE, EventCallback([&](Event& e) {
                            resizes.push_back(
                                toText(e.field("oldWidth")) + "x" + toText(e.field("oldHeight")) + "->" +
                                toText(e.field("newWidth")) + "x" + toText(e.field("newHeight")));
                        }));
    // A negative width counts as 0, so only the height changes and the event reads 0x0->0x10. The
    // next call asks for the size the widget already has and stays silent, which leaves two events
    // in all.
    c->setSize(-5, 10);
    c->setSize(0, 10);
    c->setWidth(30);
    EXPECT_EQ(resizes, (std::vector<std::string>{"0x0->0x10", "0x10->30x10"}));
    c->setClipPadding(5);
    c->setSize(100, 50);
    // The rectangle is given by its edges, not by width and height: 5 and 5, then 100 - 5 = 95 and
    // 50 - 5 = 45.
    EXPECT_EQ(c->getClipRect()->getRect(), (std::array<double, 4>{5, 5, 95, 45}))
        << "the padding follows the size";
}

TEST_F(ComponentTest, TheStyleLookupTakesOwnStateThenThemeStateThenThemeNormal)
{
    auto theme = Table::record({{"normal", Table::record({{"skin", "theme-normal"}, {"shown", true}})},
                                {"selected", Table::record({{"skin", "theme-selected"}})}});
    ThemeManager::get().addUserSkin("Probe", theme);
    // The widget has styles of its own for the normal state only, so every other state must be
    // answered by the theme.
    auto own = Table::record({{"normal", Table::record({{"skin", "own-normal"}, {"shown", false}})}});
    auto c = Component::create(Table::record({{"themeName", "Probe"}, {"styles", Table::list({own})}}));
    EXPECT_EQ(c->getStyles(), own);
    EXPECT_EQ(c->getStyle("skin"), Value("own-normal"));
    // The lookup must test whether a value is there, not whether it is true, or a stored false
    // would be passed over.
    EXPECT_EQ(c->getStyle("shown"), Value(false)) << "a stored false hides the theme's true";
    EXPECT_EQ(c->getStyle("skin", "selected"), Value("theme-selected"));
    // The theme has no disabled state, so its normal one answers. The widget's own normal style is
    // skipped, since own styles count only for the state asked for.
    EXPECT_EQ(c->getStyle("skin", "disabled"), Value("theme-normal"))
        << "never the own normal for another state";
    EXPECT_TRUE(c->getStyle("nothing").isNil());
    // Writing a style for a state that the widget has no table for works too; the state is added.
    c->setStyle("disabled", "skin", "own-disabled");
    EXPECT_EQ(c->getStyle("skin", "disabled"), Value("own-disabled"));

    auto named = Component::create(Table::record({{"themeName", Table::list({"Probe", "Other"})}}));
    EXPECT_EQ(named->getThemeName(), "Probe") << "a list selects its first name";
    EXPECT_EQ(named->getTheme(), ThemeManager::get().getComponentTheme("Probe"));
    auto plain = Component::create();
    EXPECT_EQ(plain->getThemeName(), "Component");
    EXPECT_TRUE(plain->getTheme()->empty()) << "no entry: the empty theme";
    // A null table is refused with a message in the log.
    plain->setStyles(nullptr);
    EXPECT_TRUE(log.contains("Component:setStyles, styles must be a table of states!"));
}

TEST_F(ComponentTest, EnablingReturnsToTheNormalState)
{
    auto c = Component::create();
    std::vector<std::string> events;
    for (const char* type : {Component::EVENT_STATE_CHANGED, Component::EVENT_ENABLED_CHANGED})
        c->addEventListener(type, EventCallback([&](Event& e) {
                                events.push_back(e.type + ":" + toText(e.field("state")));
                            }));
    // Starting from selected shows that enabling does not bring back the state held before: the
    // widget ends in normal.
    c->setCurrentState("selected");
    c->setEnabled(false);
    EXPECT_EQ(c->getCurrentState(), "disabled");
    EXPECT_FALSE(c->isTouchEnabled());
    c->setEnabled(true);
    EXPECT_EQ(c->getCurrentState(), "normal");
    EXPECT_TRUE(c->isTouchEnabled());
    // Each change of enabling is announced before the change of state that it causes. The
    // enabledChanged event has no state field, which the text conversion writes as nil.
    EXPECT_EQ(events, (std::vector<std::string>{"stateChanged:selected", "enabledChanged:nil",
                                                "stateChanged:disabled", "enabledChanged:nil",
                                                "stateChanged:normal"}));
}

TEST_F(ComponentTest, AWidgetIsLaidOutBeforeItsContainersAndOncePerPass)
{
    auto outer = Probe::create("outer", &updates), middle = Probe::create("middle", &updates),
         inner = Probe::create("inner", &updates);
    outer->addChild(middle);
    middle->addChild(inner);
    // Building and nesting the widgets has queued updates already; this pass runs them so that
    // only the requests below are counted.
    pass();
    updates.clear();
    for (int i = 0; i < 5; ++i)
        inner->invalidateLayout();
    // A layout request climbs to the ancestors, because their layout may depend on this one's
    // size. Five requests still leave inner, middle and outer once each.
    EXPECT_EQ(LayoutManager::get().pendingLayoutCount(), 3u) << "the chain of ancestors, each once";
    pass();
    // The innermost widget goes first, so each container is laid out when its contents have
    // settled.
    EXPECT_EQ(updates, (std::vector<std::string>{"inner.layout", "middle.layout", "outer.layout"}));
    updates.clear();
    pass();
    EXPECT_TRUE(updates.empty());

    // Display first, then layout, in the same frame through the per-frame loop.
    inner->invalidateAll();
    frames(1);
    EXPECT_EQ(updates.front(), "inner.display");
    EXPECT_EQ(updates[1], "inner.layout");
}

TEST_F(ComponentTest, AWidgetRegisteredAgainMovesToTheEndAndIsCountedOnce)
{
    auto a = Probe::create("a", &updates), b = Probe::create("b", &updates), c = Probe::create("c", &updates);
    pass();
    updates.clear();
    // Each repeated request moves a widget to the end of the queue. The six requests a, b, c, a,
    // b, a leave c, b, a, and the pass works from the end, so a comes first. With b disposed
    // below, a and c remain.
    for (auto* w : {a.get(), b.get(), c.get(), a.get(), b.get(), a.get()})
        w->invalidateDisplay();
    EXPECT_EQ(LayoutManager::get().pendingDisplayCount(), 3u);
    b->dispose();
    EXPECT_EQ(LayoutManager::get().pendingDisplayCount(), 2u);
    pass();
    EXPECT_EQ(updates, (std::vector<std::string>{"a.display", "c.display"})) << "the last registered first";
    EXPECT_EQ(LayoutManager::get().pendingDisplayCount(), 0u);
}

TEST_F(ComponentTest, RequestsMadeDuringAPassWaitExceptLayoutsAskedForByTheDisplayPass)
{
    auto a = Probe::create("a", &updates), b = Probe::create("b", &updates);
    pass();
    updates.clear();
    a->onDisplay = [&] {
        a->onDisplay = nullptr;
        a->invalidateLayout();
    };
    b->onLayout = [&] {
        b->onLayout = nullptr;
        b->invalidateDisplay();
    };
    a->invalidateDisplay();
    b->invalidateLayout();
    pass();
    // The display pass is done before layouts begin, so the layout that a asked for joins the
    // queue behind b's. The last registered runs first, which puts a before b. When b asks for its
    // display, that pass is already over.
    EXPECT_EQ(updates, (std::vector<std::string>{"a.display", "a.layout", "b.layout"}))
        << "a's layout in the same frame; b's display waits";
    updates.clear();
    pass();
    EXPECT_EQ(updates, std::vector<std::string>{"b.display"});
}

TEST_F(ComponentTest, ADisposedWidgetLeavesBothQueuesAndADroppedOneIsSkipped)
{
    auto a = Probe::create("a", &updates);
    auto b = Probe::create("b", &updates);
    std::vector<std::string>* seen = &updates;
    // New widgets are queued for display and layout at once, without any call from the test.
    EXPECT_EQ(LayoutManager::get().pendingDisplayCount(), 2u);
    a->dispose();
    EXPECT_EQ(LayoutManager::get().pendingDisplayCount(), 1u);
    EXPECT_EQ(LayoutManager::get().pendingLayoutCount(), 1u);
    // Drops the last reference without dispose(). The queues do not keep a widget alive, so the
    // pass must cope with an entry whose widget is gone.
    b.reset();
    pass();
    EXPECT_TRUE(seen->empty()) << "a is gone from the queues and b no longer exists";

    // A widget disposed while it waits in the running pass is skipped.
    auto c = Probe::create("c", &updates), d = Probe::create("d", &updates);
    pass();
    updates.clear();
    // The request of d comes last, so d runs first and disposes c while c still waits in the same
    // pass.
    d->onDisplay = [&] { c->dispose(); };
    c->invalidateDisplay();
    d->invalidateDisplay();
    pass();
    EXPECT_EQ(updates, std::vector<std::string>{"d.display"});
    c->invalidateAll();
    EXPECT_EQ(LayoutManager::get().pendingDisplayCount(), 0u) << "a disposed widget never registers again";
}

TEST_F(ComponentTest, ChildrenEventsAndOneReplaceableListenerPerType)
{
    auto c = Component::create(), child = Component::create();
    std::vector<std::string> events;
    for (const char* type : {Component::EVENT_CHILD_ADDED, Component::EVENT_CHILD_REMOVED})
        c->addEventListener(type, EventCallback([&](Event& e) { events.push_back(e.type); }));
    for (const char* type : {Component::EVENT_ADDED, Component::EVENT_REMOVED})
        child->addEventListener(type, EventCallback([&](Event& e) { events.push_back(e.type); }));
    EXPECT_TRUE(c->addChild(child));
    // Adding a child that is already there is refused and announces nothing, so the list below
    // holds one added pair only.
    EXPECT_FALSE(c->addChild(child));
    EXPECT_TRUE(c->removeChild(child));
    // The child hears of each change before its parent does.
    EXPECT_EQ(events, (std::vector<std::string>{"added", "childAdded", "removed", "childRemoved"}));

    int first = 0, second = 0;
    EventCallback one([&](Event&) { ++first; }), two([&](Event&) { ++second; });
    c->setEventListener("ping", one);
    // Setting the same listener twice must not make it run twice.
    c->setEventListener("ping", one);
    c->dispatchEvent("ping");
    c->setEventListener("ping", two);
    c->dispatchEvent("ping");
    // An empty callback takes the listener away. Of the three pings, the first reaches one, the
    // second reaches two and the last reaches nobody.
    c->setEventListener("ping", {});
    c->dispatchEvent("ping");
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);

    int disposed = 0;
    c->addEventListener(Component::EVENT_DISPOSE, EventCallback([&](Event&) { ++disposed; }));
    c->dispose();
    // The second call must do nothing, so the event is counted once.
    c->dispose();
    EXPECT_EQ(disposed, 1);
}

TEST_F(ComponentTest, FocusGoesOnlyToWidgetsThatEnableIt)
{
    auto a = Component::create(), b = Component::create(Table::record({{"focusEnabled", true}}));
    std::vector<std::string> events;
    for (auto& c : {a, b}) {
        // Captured by value below, because the tag ends with each turn of the loop while the
        // listeners live on.
        const std::string tag = c == a ? "a." : "b.";
        for (const char* type : {Component::EVENT_FOCUS_IN, Component::EVENT_FOCUS_OUT})
            c->addEventListener(type,
                                EventCallback([&events, tag](Event& e) { events.push_back(tag + e.type); }));
    }
    // Focus is not enabled on this widget yet, so the request is ignored and leaves no event.
    a->setFocus(true);
    EXPECT_FALSE(a->isFocus());
    b->setFocus(true);
    EXPECT_TRUE(b->isFocus());
    a->setFocusEnabled(true);
    // Focus moves straight from b to a, and b is told that it lost the focus before a is told that
    // it got it.
    a->setFocus(true);
    a->setFocus(false);
    EXPECT_EQ(FocusManager::get().getFocus(), nullptr);
    EXPECT_EQ(events, (std::vector<std::string>{"b.focusIn", "b.focusOut", "a.focusIn", "a.focusOut"}));
}

TEST_F(ClickTest, AShortPressClicksWithoutMovingAndALongerOneOnlyClicks)
{
    struct Case {
        double dx, dy;
        std::vector<std::string> expected;
    };
    // One unit separates the first two cases: a release at (6, 3) still counts as not moved, one
    // at (6, 4) does not. The third shows that distances to the left and up keep their sign.
    const Case cases[] = {
        {6, 3, {"w.click(6,3)", "w.clickNoMove"}},
        {6, 4, {"w.click(6,4)"}},
        {-3, -2, {"w.click(-3,-2)", "w.clickNoMove"}},
    };
    auto w = widget(100, 100, 200, 100);
    w->setLayer(layer);
    listen(w, "w");
    double id = 1;
    for (const Case& c : cases) {
        clicks.clear();
        EXPECT_TRUE(touch("touchDown", id, 150, 150)) << "a clicking widget stops the touch";
        touch("touchMove", id, 150 + c.dx, 150 + c.dy);
        touch("touchUp", id, 150 + c.dx, 150 + c.dy);
        EXPECT_EQ(clicks, c.expected);
        ++id;
    }
}

TEST_F(ClickTest, LeavingTheWidgetCancelsTheClickAndASecondFingerIsIgnored)
{
    auto w = widget(100, 100, 200, 100);
    w->setLayer(layer);
    listen(w, "w");
    touch("touchDown", 1, 150, 150);
    // The widget covers (100, 100) to (300, 200), so this move leaves it, and the press is given
    // up for good.
    touch("touchMove", 1, 50, 50);
    touch("touchMove", 1, 150, 150);
    touch("touchUp", 1, 150, 150);
    EXPECT_TRUE(clicks.empty()) << "a finger that left and came back gives no click";

    touch("touchDown", 1, 150, 150);
    touch("touchDown", 2, 160, 160);
    // The second finger's release neither clicks nor ends the first finger's press. The first one
    // still clicks afterwards, with its distance measured from its own touch down: 152 - 150 = 2.
    touch("touchUp", 2, 160, 160);
    EXPECT_TRUE(clicks.empty());
    touch("touchUp", 1, 152, 150);
    EXPECT_EQ(clicks, (std::vector<std::string>{"w.click(2,0)", "w.clickNoMove"}));

    clicks.clear();
    touch("touchDown", 1, 150, 150);
    // After a cancel the release finds no press to complete.
    touch("touchCancel", 1, 150, 150);
    touch("touchUp", 1, 150, 150);
    EXPECT_TRUE(clicks.empty());
}

TEST_F(ClickTest, NestedClickingWidgetsClickInnerFirstAndAButtonMarkKeepsTheOuterQuiet)
{
    auto outer = widget(0, 0, 400, 400), inner = widget(50, 50, 100, 100);
    // The inner widget's position counts from the outer one's corner, which is at (0, 0), so the
    // touch at (60, 60) lies in both.
    outer->addChild(inner);
    outer->setLayer(layer);
    listen(outer, "outer");
    listen(inner, "inner");
    touch("touchDown", 1, 60, 60);
    touch("touchUp", 1, 60, 60);
    EXPECT_EQ(clicks, (std::vector<std::string>{"inner.click(0,0)", "inner.clickNoMove", "outer.click(0,0)",
                                                "outer.clickNoMove"}));

    // A button marks the touch down it takes.
    clicks.clear();
    auto button = DisplayObject::make<MarkingButton>(Table::record(
        {{"pos", Table::list({200, 200})}, {"size", Table::list({50, 50})}, {"needClick", true}}));
    // The button lies at (200, 200) to (250, 250), clear of the inner widget, so the touch at
    // (210, 210) concerns only the button and the outer panel.
    outer->addChild(button);
    listen(button, "button");
    touch("touchDown", 2, 210, 210);
    touch("touchUp", 2, 210, 210);
    EXPECT_EQ(clicks, (std::vector<std::string>{"button.click(0,0)", "button.clickNoMove"}));
}

TEST_F(ClickTest, ADisabledPanelGetsNoTouchesWhileAnEnabledChildInsideStillClicks)
{
    auto outer = widget(0, 0, 400, 400), inner = widget(50, 50, 100, 100);
    outer->addChild(inner);
    outer->setLayer(layer);
    listen(outer, "outer");
    listen(inner, "inner");
    // Disabling the panel does not disable what it contains: the inner widget keeps taking touches
    // of its own.
    outer->setEnabled(false);
    touch("touchDown", 1, 60, 60);
    touch("touchUp", 1, 60, 60);
    EXPECT_EQ(clicks, (std::vector<std::string>{"inner.click(0,0)", "inner.clickNoMove"}));
    clicks.clear();
    // This point lies in the panel but outside the inner widget, so no enabled widget is there to
    // click.
    touch("touchDown", 2, 300, 300);
    touch("touchUp", 2, 300, 300);
    EXPECT_TRUE(clicks.empty());
}

TEST_F(ClickTest, ClicksBecomeBusMessages)
{
    // The message bus is shared by all tests, so it is renewed at both ends: earlier handlers do
    // not hear this click, and this handler is not left behind for later tests.
    testing_support::renewService("MsgManager");
    std::vector<std::string> got;
    auto handler = MsgHandler::newAssembledHandler();
    handler->addListeners({{"open", Function([&got](Args a) {
                                got.push_back("open:" + toText(a.size() > 1 ? a[1] : Value()));
                                return Value(true);
                            })}});
    handler->startProcMsg();
    // The message is given as a list of its name and its argument; the handler finds the argument,
    // 7, at index 1.
    auto w = Component::create(Table::record({{"size", Table::list({50, 50})},
                                              {"needClick", true},
                                              {"clickMsg", Table::list({"open", 7})},
                                              {"layer", Value(layer)}}));
    touch("touchDown", 1, 10, 10);
    touch("touchUp", 1, 10, 10);
    // No frame runs in this test, so the bus is stepped by hand to deliver the message.
    MsgManager::get().enterFrame();
    EXPECT_EQ(got, std::vector<std::string>{"open:7"});
    handler->stopProcMsg();
    testing_support::renewService("MsgManager");
}

TEST_F(ComponentTest, AFailingUpdateIsLoggedAndThePassGoesOn)
{
    // The order matters: bad is made last and so runs first, which means the exception is thrown
    // while good still waits in the same pass.
    auto good = Probe::create("good", &updates), bad = Probe::create("bad", &updates);
    bad->onDisplay = [] { throw std::runtime_error("broken skin"); };
    frames(1);
    EXPECT_TRUE(log.contains("broken skin"));
    EXPECT_NE(std::find(updates.begin(), updates.end(), "good.display"), updates.end());
    updates.clear();
    good->invalidateDisplay();
    frames(1);
    // The list holds good alone, so the widget that failed is not tried again unless it is
    // invalidated.
    EXPECT_EQ(updates, std::vector<std::string>{"good.display"}) << "the per-frame pass still runs";
}

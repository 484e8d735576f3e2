/*
 * Sends touches in window pixels through the scene manager and records which objects hear them,
 * and in what order. A touch visits the layers by priority; within a layer it goes to the object
 * under the finger, up through its parents and then to the layer itself, and at the end to the
 * scene's hooks. A touch down captures its object, so later moves and the up reach that object
 * first, wherever the finger is. Listeners write to got and last, and the object named in stopAt
 * stops the event.
 */
#include "norva/display/Group.h"
#include "norva/display/Layer.h"
#include "norva/display/Scene.h"
#include "norva/display/TouchProcessor.h"
#include "norva/manager/SceneManager.h"
#include "platform/RenderTable.h"
#include "support/DisplayFixture.h"

#include <gtest/gtest.h>

using namespace norva;

namespace {

// A scene that records its own touch hooks.
class HookScene : public Scene {
public:
    static std::shared_ptr<HookScene> create() { return make<HookScene>(); }
    void onTouchDown(Event&) override { hooks.push_back("down"); }
    void onTouchUp(Event&) override { hooks.push_back("up"); }
    void onTouchMove(Event&) override { hooks.push_back("move"); }
    std::vector<std::string> hooks;
};

class TouchRoutingTest : public testing_support::DisplayFixture {
protected:
    // At this window size one pixel is one view point, so touches and positions can use the same
    // numbers.
    TouchRoutingTest() : TouchRoutingTest(960, 640) {}
    TouchRoutingTest(double w, double h) : DisplayFixture(w, h)
    {
        scene = HookScene::create();
        // The scene has to be open in the scene manager, because touch() sends its events through
        // it.
        SceneManager::get().openScene("test", scene);
    }

    // Without a priority the layer counts as 20000. A smaller number is asked first and drawn in
    // front, so layer(10) stands before layer().
    std::shared_ptr<Layer> layer(std::optional<double> priority = std::nullopt)
    {
        auto params = Table::record({{"scene", Value(scene)}, {"touchEnabled", true}});
        if (priority)
            params->set("priority", *priority);
        return Layer::create(params);
    }
    // A w × h box with its top-left corner at (x, y), recording what reaches it.
    std::shared_ptr<DisplayObject> box(const std::string& name, double x, double y, double w, double h)
    {
        auto o = DisplayObject::create(Table::record({{"name", name}}));
        auto deck = plat::QuadDeck::create();
        // The rectangle is centred on the origin while setPos takes the top-left corner, so a box
        // at 100, 100 with a size of 50 covers 100 to 150 both ways.
        deck->setRect(-w / 2, -h / 2, w / 2, h / 2);
        o->prop()->setDeck(deck);
        o->setPos(x, y);
        record(o, name);
        return o;
    }
    void record(const std::shared_ptr<DisplayObject>& o, const std::string& name)
    {
        for (const char* type : {Scene::EVENT_TOUCH_DOWN, Scene::EVENT_TOUCH_UP, Scene::EVENT_TOUCH_MOVE,
                                 Scene::EVENT_TOUCH_CANCEL})
            o->addEventListener(type, EventCallback([this, name](Event& e) {
                                    // Drops the first five letters, so touchDown is logged as
                                    // Down.
                                    std::string t = e.type.substr(5);
                                    got.push_back(name + "." + t);
                                    // Relies on these four types being dispatched with a
                                    // TouchEvent. A missing movement is stored as 0.
                                    auto& te = static_cast<TouchEvent&>(e);
                                    last = {te.x, te.y, te.moveX.value_or(0), te.moveY.value_or(0)};
                                    // The name is logged before the stop, so the object that stops
                                    // a touch still appears in got.
                                    if (stopAt == name)
                                        e.stop();
                                }));
    }
    // A touch of the input manager in window pixels, routed by the scene manager.
    bool touch(const char* type, double id, double x, double y)
    {
        Event e(type);
        e.idx = id;
        e.x = x;
        e.y = y;
        e.tapCount = 1;
        SceneManager::get().routeInput(e);
        return e.stoped;
    }

    std::shared_ptr<HookScene> scene;
    std::vector<std::string> got;
    std::array<double, 4> last{};
    std::string stopAt;
};

class ScaledTouchTest : public TouchRoutingTest {
protected:
    // Half of 960 by 640 in both directions, which gives the view scale of 0.5.
    ScaledTouchTest() : TouchRoutingTest(480, 320) {}
};

} // namespace

TEST_F(TouchRoutingTest, AStopAtThePropStillReachesItsParentsButNotTheLayerOrTheScene)
{
    auto l = layer();
    record(l, "layer");
    auto g = Group::create(Table::record({{"name", "group"}}));
    record(g, "group");
    auto a = box("a", 100, 100, 50, 50);
    g->addChild(a);
    g->setLayer(l);
    stopAt = "a";
    EXPECT_TRUE(touch("touchDown", 1, 110, 110));
    EXPECT_EQ(got, (std::vector<std::string>{"a.Down", "group.Down"}));
    EXPECT_TRUE(scene->hooks.empty());

    stopAt.clear();
    got.clear();
    EXPECT_FALSE(touch("touchUp", 1, 110, 110));
    // The captured prop, then (the same prop under the finger is not asked twice) the layer.
    EXPECT_EQ(got, (std::vector<std::string>{"a.Up", "group.Up", "layer.Up"}));
    EXPECT_EQ(scene->hooks, std::vector<std::string>{"up"});
}

TEST_F(TouchRoutingTest, EmptySpaceOfAFrontLayerPassesTheTouchToTheLayersBehindThenTheScene)
{
    auto back = layer(), front = layer(10);
    record(back, "back");
    record(front, "front");
    auto behind = box("behind", 0, 0, 200, 200);
    behind->setLayer(back);
    // Lies well away from 50, 50, so the front layer has an object but no hit. The layer still
    // hears the touch before the layer behind does.
    auto ahead = box("ahead", 500, 500, 10, 10);
    ahead->setLayer(front);
    touch("touchDown", 1, 50, 50);
    EXPECT_EQ(got, (std::vector<std::string>{"front.Down", "behind.Down", "back.Down"}));
    EXPECT_EQ(scene->hooks, std::vector<std::string>{"down"});

    // The front layer stopping its own touch keeps it from the layers behind.
    got.clear();
    scene->hooks.clear();
    stopAt = "front";
    touch("touchDown", 2, 50, 50);
    EXPECT_EQ(got, std::vector<std::string>{"front.Down"});
    EXPECT_TRUE(scene->hooks.empty());
}

TEST_F(TouchRoutingTest, PrioritiesOrderTheListenersAndTheRenderTableInAnyParameterOrder)
{
    // The same keys in three orders: every layer listens at its priority.
    std::vector<std::shared_ptr<Layer>> layers;
    const std::vector<std::vector<std::string>> orders = {{"priority", "scene", "touchEnabled"},
                                                          {"touchEnabled", "priority", "scene"},
                                                          {"scene", "touchEnabled", "priority"}};
    // By index, L1 gets 10, L2 gets 20 and L0 gets 30, which is the order in which they are asked.
    const double priorities[] = {30, 10, 20};
    for (std::size_t i = 0; i < orders.size(); ++i) {
        auto params = Table::make();
        for (const auto& key : orders[i]) {
            if (key == "priority")
                params->set(key, priorities[i]);
            else if (key == "scene")
                params->set(key, Value(scene));
            else
                params->set(key, true);
        }
        layers.push_back(Layer::create(params));
        record(layers.back(), "L" + std::to_string(i));
    }
    auto unprioritised = layer();
    record(unprioritised, "none");
    touch("touchDown", 1, 5, 5);
    EXPECT_EQ(got, (std::vector<std::string>{"L1.Down", "L2.Down", "L0.Down", "none.Down"}));

    SceneManager::get().forceUpdateRender();
    auto table = plat::renderManager::renderTable();
    // Flattens the nested entries of table. It captures table by reference, so after the later
    // assignment it reads the new contents; table itself is a copy and has to be fetched again
    // after an update.
    auto drawn = [&] {
        std::vector<const plat::Object*> out;
        for (const auto& e : table)
            if (e.nested)
                for (const auto& n : *e.nested)
                    out.push_back(n.layer.get());
        return out;
    };
    EXPECT_EQ(drawn(), (std::vector<const plat::Object*>{&unprioritised->platLayer(), &layers[0]->platLayer(),
                                                         &layers[2]->platLayer(), &layers[1]->platLayer()}))
        << "a smaller number is drawn later, in front; none counts as 20000";

    // 5 is below the 10 of L1, so L0 is asked first from the next touch on. The render table is
    // only marked here and follows with the forced update.
    layers[0]->setPriority(5);
    got.clear();
    touch("touchUp", 1, 5, 5);
    EXPECT_EQ(got.front(), "L0.Up") << "a new priority re-registers the processor";
    EXPECT_TRUE(SceneManager::get().renderMarked());
    SceneManager::get().forceUpdateRender();
    table = plat::renderManager::renderTable();
    EXPECT_EQ(drawn().back(), &layers[0]->platLayer());
}

TEST_F(TouchRoutingTest, DraggingFromOnePropOntoAnother)
{
    auto l = layer();
    auto a = box("a", 0, 0, 100, 100), b = box("b", 200, 0, 100, 100);
    a->setLayer(l);
    b->setLayer(l);
    touch("touchDown", 1, 50, 50);
    // 150 lies between the boxes, so only the captured a hears this move. At 250 a still comes
    // first, followed by b under the finger.
    touch("touchMove", 1, 150, 50);
    touch("touchMove", 1, 250, 50);
    touch("touchUp", 1, 250, 50);
    EXPECT_EQ(got, (std::vector<std::string>{"a.Down", "a.Move", "a.Move", "b.Move", "a.Up", "b.Up"}));
    // The up comes at the same point as the move before it, so both movements are 0.
    EXPECT_EQ(last, (std::array<double, 4>{250, 50, 0, 0}));
}

TEST_F(TouchRoutingTest, DisabledObjectsAreNeverHitAndSkippedOnTheWayUp)
{
    auto l = layer();
    auto top = Group::create(), middle = Group::create();
    record(top, "top");
    record(middle, "middle");
    top->addChild(middle);
    auto front = box("front", 0, 0, 100, 100), back = box("back", 0, 0, 100, 100);
    back->setPriority(1);
    front->setPriority(2);
    middle->addChildren({back, front});
    top->setLayer(l);
    // front covers the same area as back, but while it is disabled the touch goes to back. middle
    // is disabled too and is passed over on the way up, while top above it still hears the touch.
    front->setTouchEnabled(false);
    middle->setTouchEnabled(false);
    touch("touchDown", 1, 10, 10);
    EXPECT_EQ(got, (std::vector<std::string>{"back.Down", "top.Down"}));

    // Hidden objects and objects outside their clip are not hit either.
    got.clear();
    back->setVisible(false);
    // Each press in this test has its own id, so no object captured by an earlier press takes
    // part.
    touch("touchDown", 2, 10, 10);
    EXPECT_TRUE(got.empty());
    back->setVisible(true);
    top->setSize(100, 100);
    // The clip leaves only the first 5 by 5 of the group open: 10, 10 misses although back covers
    // it, and 3, 3 hits.
    top->setClip(0, 0, 5, 5);
    touch("touchDown", 3, 10, 10);
    EXPECT_TRUE(got.empty());
    touch("touchDown", 4, 3, 3);
    EXPECT_EQ(got.front(), "back.Down");
}

TEST_F(TouchRoutingTest, ADisabledProcessorIgnoresTouchesAndMovesResumeFromTheLastPositionSeen)
{
    auto l = layer();
    auto a = box("a", 0, 0, 500, 500);
    a->setLayer(l);
    touch("touchDown", 1, 10, 10);
    l->setTouchEnabled(false);
    EXPECT_FALSE(touch("touchMove", 1, 40, 40));
    l->setTouchEnabled(true);
    // The move to 40, 40 was ignored and did not update the point, so the movement counts from 10,
    // 10: 60 - 10 = 50 and 70 - 10 = 60.
    touch("touchMove", 1, 60, 70);
    EXPECT_EQ(last, (std::array<double, 4>{60, 70, 50, 60}));
    EXPECT_EQ(l->getTouchProcessor()->points().size(), 1u);
}

TEST_F(TouchRoutingTest, ATouchDownStartsItsPointAfreshEvenWhenAnEarlierUpNeverReachedTheLayer)
{
    auto back = layer(), front = layer(1);
    auto b = box("b", 0, 0, 900, 600);
    b->setLayer(back);
    auto blocker = box("blocker", 0, 0, 900, 600);
    touch("touchDown", 1, 100, 100);
    // Placed in front in the middle of the touch. It stops the up there, so the back layer keeps
    // its point for id 1 at 100, 100.
    blocker->setLayer(front);
    stopAt = "blocker";
    touch("touchUp", 1, 400, 400);
    EXPECT_EQ(back->getTouchProcessor()->points().size(), 1u) << "the back layer never saw the up";
    blocker->setLayer(nullptr);
    stopAt.clear();
    got.clear();
    // The same id goes down again. Measured from the point left at 100, 100, the movement would be
    // 600 and 400.
    touch("touchDown", 1, 700, 500);
    ASSERT_EQ(got, std::vector<std::string>{"b.Down"});
    EXPECT_EQ(last, (std::array<double, 4>{700, 500, 0, 0})) << "no jump from the stale point";
    touch("touchMove", 1, 710, 505);
    EXPECT_EQ(last, (std::array<double, 4>{710, 505, 10, 5}));
}

TEST_F(TouchRoutingTest, ATouchTheProcessorNeverSawGoDownGetsAFreshPoint)
{
    auto l = layer();
    auto a = box("a", 0, 0, 100, 100);
    a->setLayer(l);
    // No down came before this move, so a point is made on the spot with no movement. The up then
    // removes it, as with any other touch.
    touch("touchMove", 7, 20, 20);
    EXPECT_EQ(got, std::vector<std::string>{"a.Move"});
    EXPECT_EQ(last, (std::array<double, 4>{20, 20, 0, 0}));
    touch("touchUp", 7, 30, 30);
    EXPECT_TRUE(l->getTouchProcessor()->points().empty());
}

TEST_F(TouchRoutingTest, AListenerMayDisposeTheTouchedObjectOrItsLayer)
{
    auto l = layer();
    auto a = box("a", 0, 0, 100, 100);
    a->setLayer(l);
    // The object is disposed while its own touch down is being dispatched, and the up then arrives
    // for a captured object that is already disposed.
    a->addEventListener(Scene::EVENT_TOUCH_DOWN, EventCallback([&](Event&) { a->dispose(); }));
    touch("touchDown", 1, 10, 10);
    touch("touchUp", 1, 10, 10);
    auto b = box("b", 0, 0, 100, 100);
    b->setLayer(l);
    // The layer is disposed from within the routing of its own touch. The up that follows has to
    // pass without it, and nothing of it may stay in the scene's render table.
    b->addEventListener(Scene::EVENT_TOUCH_DOWN, EventCallback([&](Event&) { l->dispose(); }));
    touch("touchDown", 2, 10, 10);
    touch("touchUp", 2, 10, 10);
    EXPECT_TRUE(scene->getRenderTable().empty());
}

TEST_F(ScaledTouchTest, WindowPixelsBecomeViewPoints)
{
    auto l = layer();
    auto a = box("a", 400, 300, 100, 100);
    a->setLayer(l);
    // At a scale of 0.5 the touch lands at 240 / 0.5 = 480 and 160 / 0.5 = 320, inside the box
    // from 400, 300 to 500, 400. Taken as raw pixels it would miss.
    touch("touchDown", 1, 240, 160);
    EXPECT_EQ(got, std::vector<std::string>{"a.Down"});
    EXPECT_EQ(last, (std::array<double, 4>{480, 320, 0, 0}));
    EXPECT_DOUBLE_EQ(l->getViewScale(), 0.5);
}

TEST_F(TouchRoutingTest, TheTouchDownCarriesTheActivePointsAndAClearedButtonMark)
{
    auto l = layer();
    auto a = box("a", 0, 0, 500, 500);
    a->setLayer(l);
    std::vector<std::size_t> counts;
    std::vector<bool> marks;
    a->addEventListener(Scene::EVENT_TOUCH_DOWN, EventCallback([&](Event& e) {
                            auto& te = static_cast<TouchEvent&>(e);
                            counts.push_back(te.points ? te.points->size() : 0);
                            marks.push_back(te.componentStoped);
                            // Sets the mark on the event of the first press. The second press has
                            // to arrive with false again, so the mark must not carry over from one
                            // touch to the next.
                            te.componentStoped = true;
                        }));
    touch("touchDown", 1, 10, 10);
    touch("touchDown", 2, 20, 20);
    EXPECT_EQ(counts, (std::vector<std::size_t>{1, 2}));
    EXPECT_EQ(marks, (std::vector<bool>{false, false}));
    // Neither finger has gone up, so both points are held and the second press is at index 1.
    EXPECT_EQ(l->getTouchProcessor()->points()[1].screenX, 20);
}

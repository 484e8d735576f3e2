/*
 * Checks panels and views against a real scene: which background a theme gives a panel, how a view
 * numbers the draw priorities of its subtree, how it follows its scene and layer, and which
 * touches get through. The fixture opens one scene, and tests attach views to it or open their
 * own. Layout and renumbering happen in the layout manager's step, so a test changes something,
 * calls pass() and then reads the result. Touches go through the scene manager, as real input
 * would, and report whether something stopped them.
 */
#include "norva/display/Layer.h"
#include "norva/display/NinePatch.h"
#include "norva/display/Scene.h"
#include "norva/display/Sprite.h"
#include "norva/gui/LayoutManager.h"
#include "norva/gui/Panel.h"
#include "norva/gui/View.h"
#include "norva/manager/SceneManager.h"
#include "norva/manager/ThemeManager.h"
#include "platform/RenderTable.h"
#include "support/DisplayFixture.h"

#include <gtest/gtest.h>

using namespace norva;

namespace {

class PanelViewTest : public testing_support::DisplayFixture {
protected:
    PanelViewTest()
    {
        // Registers the image before any panel exists, because the skins used here refer to it by
        // this path.
        addImage("skins/panel.png", 30, 30);
        scene = Scene::create();
        SceneManager::get().openScene("panels", scene);
    }
    // Routes one touch through the open scene and returns whether a receiver stopped it. False
    // means it passed through everything under the finger.
    bool touch(const char* type, double id, double x, double y)
    {
        Event e(type);
        e.idx = id;
        e.x = x;
        e.y = y;
        SceneManager::get().routeInput(e);
        return e.stoped;
    }
    void pass() { LayoutManager::get().step(); }
    std::shared_ptr<Scene> scene;
};

// A scene that records its touch hook.
class HookScene : public Scene {
public:
    void onTouchDown(Event&) override { ++downs; }
    int downs = 0;
};

// A view that sets its layer priority before its layer exists.
class EarlyPriorityView : public View {
protected:
    // The priority is set during initialisation, when there is no layer to take it yet. The view
    // has to keep the number and hand it over when the layer is made.
    void initInternal() override
    {
        View::initInternal();
        setLayerPriority(999);
    }
};

} // namespace

TEST_F(PanelViewTest, APanelHasItsThemedBackgroundBehindItsContent)
{
    auto p = Panel::create(Table::record({{"size", Table::list({200, 100})}}));
    EXPECT_EQ(p->getThemeName(), "Panel");
    EXPECT_TRUE(p->isNeedClick());
    ASSERT_EQ(p->getNumChildren(), 2u);
    // Children count from 1. The first is the panel's hit area and the second the background, so
    // the background lies directly over the hit area and behind whatever is added later.
    auto bg = std::dynamic_pointer_cast<NinePatch>(p->getChildAt(2));
    ASSERT_TRUE(bg);
    EXPECT_EQ(p->getBackground(), bg);
    // Leaving the background out of the layout keeps it from influencing the size of the panel it
    // is stretched to.
    EXPECT_FALSE(bg->isIncludeLayout());
    EXPECT_EQ(bg->getSize(), (std::pair<double, double>{200, 100}));
    EXPECT_EQ(bg->getPos(), (std::pair<double, double>{0, 0}));
    p->setEnabled(false);
    pass();
    EXPECT_EQ(bg->getColor(), (std::array<double, 4>{0.5, 0.5, 0.5, 1})) << "the theme's disabled colour";
    p->setEnabled(true);
    pass();
    EXPECT_EQ(bg->getColor(), (std::array<double, 4>{1, 1, 1, 1}));
}

TEST_F(PanelViewTest, PanelGroupIdsComeFromTheSharedCounter)
{
    auto a = Panel::create(), b = Panel::create();
    EXPECT_EQ(a->getPanelGroupId(), 10001);
    // Asking again must give the same number, since radio buttons are grouped by it. Only another
    // panel draws the next one.
    EXPECT_EQ(a->getPanelGroupId(), 10001);
    EXPECT_EQ(b->getPanelGroupId(), 10002);
}

TEST_F(PanelViewTest, AThemeWithoutABackgroundClassBuildsNoBackground)
{
    ThemeManager::get().addUserSkin("Bare", Table::record({{"normal", Table::make()}}));
    auto p = Panel::create(Table::record({{"themeName", "Bare"}}));
    EXPECT_EQ(p->getBackground(), nullptr);
    // The one child left is the hit area, so the panel can still be touched without a background.
    EXPECT_EQ(p->getNumChildren(), 1u);
    EXPECT_TRUE(log.contains("names no backgroundSkinClass"));

    // A skin that names the sprite class gets a sprite.
    ThemeManager::get().addUserTheme(Value(Table::record(
        {{"Flat", Table::record({{"normal", Table::record({{"backgroundSkinClass", "Sprite"},
                                                           {"backgroundSkin", "skins/panel.png"}})}})}})));
    auto flat = Panel::create(Table::record({{"themeName", "Flat"}}));
    EXPECT_TRUE(std::dynamic_pointer_cast<Sprite>(flat->getBackground()));
}

TEST_F(PanelViewTest, AViewRenumbersItsSubtreeDepthFirstAndMoveToFrontPutsAChildInFront)
{
    auto v = View::create(Table::record({{"scene", Value(scene)}}));
    auto first = Component::create(), second = Component::create(), third = Component::create();
    auto a = Sprite::create(), b = Sprite::create();
    second->addChildren({a, b});
    v->addChildren({first, second, third});
    pass();
    // Numbers are given parent first, then children in order. A component uses two, for itself and
    // its hit area, and a sprite one: the view takes 1 and 2, first 3 and 4, second 5 and 6, its
    // sprites 7 and 8, third 9 and 10.
    EXPECT_EQ(v->getPriority(), 1);
    EXPECT_EQ(v->getHitArea()->getPriority(), 2);
    EXPECT_EQ(first->getPriority(), 3);
    EXPECT_EQ(first->getHitArea()->getPriority(), 4);
    EXPECT_EQ(second->getPriority(), 5);
    EXPECT_EQ(second->getHitArea()->getPriority(), 6);
    EXPECT_EQ(a->getPriority(), 7);
    EXPECT_EQ(b->getPriority(), 8);
    EXPECT_EQ(third->getPriority(), 9);
    EXPECT_EQ(third->getHitArea()->getPriority(), 10);

    first->moveToFront();
    pass();
    EXPECT_EQ(v->getChildAt(v->getNumChildren()), first);
    // The order is now second, third, first. Second with its sprites takes 3 to 6 and third 7 and
    // 8, which leaves 9 and 10 for first.
    EXPECT_EQ(first->getPriority(), 9);
    EXPECT_EQ(first->getHitArea()->getPriority(), 10);
    EXPECT_EQ(second->getPriority(), 3);

    v->setPriorityUpdateEnabled(false);
    first->moveToFront();
    pass();
    EXPECT_EQ(first->getPriority(), 9) << "renumbering switched off";
}

TEST_F(PanelViewTest, AViewIsDrawnInItsSceneAndDisposedOnceWhenTheSceneIsDestroyed)
{
    auto v = View::create(Table::record({{"scene", Value(scene)}}));
    EXPECT_EQ(v->getSize(), (std::pair<double, double>{960, 640})) << "the layer's view size";
    EXPECT_EQ(v->getScene(), scene);
    auto layer = v->getViewLayer();
    EXPECT_TRUE(layer->isTouchEnabled());
    EXPECT_TRUE(layer->platLayer().flushAfterDraw());
    SceneManager::get().forceUpdateRender();
    bool found = false;
    // The layer is looked for in the nested lists, because a scene's layers are drawn inside the
    // scene's own entry and not at the top level.
    for (const auto& e : plat::renderManager::renderTable())
        if (e.nested)
            for (const auto& n : *e.nested)
                found = found || n.layer.get() == &layer->platLayer();
    EXPECT_TRUE(found);

    std::vector<std::string> events;
    for (const char* type : {View::EVENT_DESTROY, Component::EVENT_DISPOSE})
        v->addEventListener(type, EventCallback([&](Event& e) { events.push_back(e.type); }));
    SceneManager::get().openNextScene("next", Scene::create());
    // The view hears of the destruction before it is disposed, so a listener can still use it in
    // onDestroy.
    EXPECT_EQ(events, (std::vector<std::string>{"onDestroy", "dispose"}));
    EXPECT_TRUE(v->isDisposed());
    EXPECT_EQ(layer->getScene(), nullptr);
    // A second dispose must be harmless: the event count checked next stays at 2.
    v->dispose();
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(PanelViewTest, LayerPrioritiesAndVisibility)
{
    auto early = DisplayObject::make<EarlyPriorityView>(Table::record({{"scene", Value(scene)}}));
    EXPECT_EQ(early->getViewLayer()->getPriority(), 999) << "stored before the layer existed";
    auto late = View::create(Table::record({{"scene", Value(scene)}}));
    late->setLayerPriority(990);
    EXPECT_EQ(late->getViewLayer()->getPriority(), 990);
    late->hide();
    EXPECT_FALSE(late->getVisible());
    EXPECT_FALSE(late->getViewLayer()->isTouchEnabled());
    late->show();
    EXPECT_TRUE(late->getViewLayer()->isTouchEnabled());
    late->setLayerTouchEnabled(false);
    // This switch acts on the layer alone and leaves the view's own touch flag as it was, unlike
    // hide(), which also makes the view invisible.
    EXPECT_TRUE(late->isTouchEnabled());
    EXPECT_FALSE(late->getViewLayer()->isTouchEnabled());
}

TEST_F(PanelViewTest, TouchesPassThroughHiddenViewsAndThroughAViewsBareHitArea)
{
    auto hooks = DisplayObject::make<HookScene>();
    SceneManager::get().openScene("hooks", hooks);
    auto back = View::create(Table::record({{"scene", Value(hooks)}}));
    auto panel = Panel::create(Table::record({{"size", Table::list({100, 100})}}));
    back->addChild(panel);
    int clicks = 0;
    panel->addEventListener(Component::EVENT_CLICK, EventCallback([&](Event&) { ++clicks; }));
    auto front = View::create(Table::record({{"scene", Value(hooks)}}));
    auto cover = Panel::create(Table::record({{"size", Table::list({960, 640})}}));
    front->addChild(cover);
    front->hide();
    touch("touchDown", 1, 50, 50);
    touch("touchUp", 1, 50, 50);
    EXPECT_EQ(clicks, 1) << "the hidden view in front takes nothing";

    // Only the front view's hit area under the finger: nothing stops the touch.
    cover->dispose();
    front->show();
    EXPECT_FALSE(touch("touchDown", 2, 500, 500));
    // The count of 1 also proves that the first touch never got to the scene, because the panel in
    // the back view stopped it.
    EXPECT_EQ(hooks->downs, 1);

    // A panel that does not click lets touches through to the scene's hook.
    auto quiet = Panel::create(Table::record({{"size", Table::list({960, 640})}, {"needClick", false}}));
    front->addChild(quiet);
    // This touch lands on the quiet panel and on the hit areas of both views, none of which may
    // stop it. Each touch has its own id, so no state of an earlier finger is involved.
    EXPECT_FALSE(touch("touchDown", 3, 500, 500));
    EXPECT_EQ(hooks->downs, 2);
}

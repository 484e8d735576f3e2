/*
 * Follows a Layer from its creation through its scene to the render table that the platform draws.
 * A scene must be opened with the SceneManager, and a frame step or forced update must run, before
 * its layers show up in a draw. Position, scale and colour of the scene are then inherited at draw
 * time, while the layer's touch processor follows whichever scene the layer is in.
 */
#include "norva/display/Layer.h"
#include "norva/display/Scene.h"
#include "norva/display/Sprite.h"
#include "norva/display/TouchProcessor.h"
#include "norva/globals/Globals.h"
#include "norva/manager/SceneManager.h"
#include "platform/DrawListBuilder.h"
#include "support/DisplayFixture.h"

#include <gtest/gtest.h>

using namespace norva;

namespace {

class LayerTest : public testing_support::DisplayFixture {
protected:
    void SetUp() override { addImage("w.png", 10, 10); }
    void TearDown() override
    {
        // The offsets are globals that outlive the test; left at 12 they would shift the layers of
        // later tests.
        OFFSET_X = 0;
        OFFSET_Y = 0;
    }
    static plat::DrawList draw()
    {
        // Built from the global render table and not from one layer, so it shows just what the
        // SceneManager has put up for rendering.
        plat::DrawList list;
        plat::DrawListBuilder().build(plat::renderManager::renderTable(), list, 960, 640);
        return list;
    }
};

} // namespace

TEST_F(LayerTest, MadeOverTheApplicationsViewAtTheLetterboxOffset)
{
    OFFSET_X = 12;
    OFFSET_Y = 0;
    auto l = Layer::create();
    EXPECT_EQ(l->getLoc(), (std::array<double, 3>{12, 0, 0}));
    EXPECT_FALSE(l->isTouchEnabled());
    EXPECT_EQ(l->getTouchProcessor(), nullptr) << "no processor until touch is first enabled";
    EXPECT_EQ(l->getViewSize(), (std::pair<std::optional<double>, std::optional<double>>{960, 640}));
    EXPECT_EQ(l->getOffset(), (std::array<double, 2>{-1, 1}));
    EXPECT_EQ(l->getLayer(), l);
    // The offset moves what the layer draws.
    auto [wx, wy] = l->worldToWnd(0, 0);
    EXPECT_DOUBLE_EQ(wx, 12);
    EXPECT_DOUBLE_EQ(wy, 0);
}

TEST_F(LayerTest, ScreenAndViewSizesSetTheViewportWhenBothArePresent)
{
    auto l = Layer::create();
    l->setScreenHeight(320);
    // Only the height was set, so the width is still the 960 the layer started with.
    EXPECT_EQ(l->getScreenWidth(), 960);
    EXPECT_EQ(l->platLayer().getViewport()->getRect(), (std::array<double, 4>{0, 0, 960, 320}));
    l->setViewSize(480, 320);
    // The view height reaches the viewport negated, which makes y grow downwards.
    EXPECT_EQ(l->platLayer().getViewport()->getScale(), (std::array<double, 2>{480, -320}));
    l->setScreenSize(std::nullopt, 100);
    EXPECT_EQ(l->platLayer().getViewport()->getRect(), (std::array<double, 4>{0, 0, 960, 320}))
        << "one size missing leaves the viewport";
    // setSize writes the screen size and the view size together, which also brings back the width
    // cleared above.
    l->setSize(200, 100);
    EXPECT_EQ(l->getScreenSize(), l->getViewSize());
    EXPECT_EQ(l->platLayer().getViewport()->getRect(), (std::array<double, 4>{0, 0, 200, 100}));
}

TEST_F(LayerTest, TheScenesTransformAndColourReachEverythingItsLayersDraw)
{
    auto scene = Scene::create();
    SceneManager::get().openScene("s", scene);
    EXPECT_EQ(scene->getSize(), (std::pair<double, double>{960, 640}));
    EXPECT_EQ(scene->getPos(), (std::pair<double, double>{0, 0}));
    EXPECT_EQ(scene->getPiv(), (std::array<double, 3>{480, 320, 0}));
    auto l = Layer::create(Table::record({{"scene", Value(scene)}}));
    auto s = Sprite::create(Table::record({{"texture", "w.png"}, {"layer", Value(l)}}));
    s->setPos(100, 100);
    // Fills the render table at once; otherwise the new layer would have to wait for a frame step
    // before draw could see it.
    SceneManager::get().forceUpdateRender();
    auto list = draw();
    ASSERT_EQ(list.items.size(), 1u);
    // Vertices are reached through the index list. The first one is the sprite's left edge, where
    // setPos put it.
    EXPECT_FLOAT_EQ(list.vertices[list.indices[list.items[0].firstIndex]].x, 100);

    // The scene's pivot is its centre, so 480, 320 is its resting place and this moves it right by
    // 50: the sprite goes from 100 to 150.
    scene->setLoc(480 + 50, 320);
    scene->setColor(1, 1, 1, 0.5);
    list = draw();
    EXPECT_FLOAT_EQ(list.vertices[list.indices[list.items[0].firstIndex]].x, 150);
    EXPECT_FLOAT_EQ(list.items[0].color[3], 0.5f);
    // The shift by 50 still holds, so the left edge lands at 530 + (100 − 480) × 2 = −230.
    scene->setScl(2, 2, 1);
    list = draw();
    // Scaled about the scene's centre: 480 + (100 − 480) × 2.
    EXPECT_FLOAT_EQ(list.vertices[list.indices[list.items[0].firstIndex]].x, 530 - 760);
}

TEST_F(LayerTest, AHiddenSceneLeavesTheRenderTableAtTheNextFrameAndItsPropsKeepTheirFlags)
{
    auto scene = Scene::create();
    SceneManager::get().openScene("s", scene);
    auto l = Layer::create(Table::record({{"scene", Value(scene)}}));
    auto s = Sprite::create(Table::record({{"texture", "w.png"}, {"layer", Value(l)}}));
    SceneManager::get().frameStep();
    EXPECT_EQ(draw().items.size(), 1u);
    scene->setVisible(false);
    EXPECT_EQ(draw().items.size(), 1u) << "not before the next frame";
    SceneManager::get().frameStep();
    EXPECT_TRUE(draw().items.empty());
    // Unlike a group, a hidden scene doesn't write its flag into what it holds, so showing it
    // again can't reveal something that was hidden on its own.
    EXPECT_TRUE(s->getVisible());
    EXPECT_TRUE(l->getVisible());
}

TEST_F(LayerTest, JoiningAndLeavingScenes)
{
    auto a = Scene::create(), b = Scene::create();
    auto l = Layer::create(Table::record({{"touchEnabled", true}, {"scene", Value(a)}}));
    EXPECT_EQ(l->getScene(), a);
    EXPECT_EQ(l->getParent(), a);
    EXPECT_EQ(l->getTouchProcessor()->getEventSource(), a);
    l->setScene(b);
    EXPECT_EQ(a->getNumChildren(), 0u);
    EXPECT_EQ(b->getChildAt(1), l);
    EXPECT_EQ(l->getTouchProcessor()->getEventSource(), b);
    // The processor has to take its listeners off the old scene, or touches there would still
    // reach this layer.
    EXPECT_FALSE(a->hasEventListener(Scene::EVENT_TOUCH_DOWN));
    EXPECT_EQ(l->node()->getParent(), b->node().get());

    // A layer added as a child joins the scene the same way.
    a->addChild(l);
    EXPECT_EQ(l->getScene(), a);
    EXPECT_EQ(l->getTouchProcessor()->getEventSource(), a);

    auto s = Sprite::create(Table::record({{"texture", "w.png"}, {"layer", Value(l)}}));
    auto plain = plat::Prop::create();
    // Accepts display objects and bare platform props alike. s is in the layer already and must
    // not be counted twice, hence 2 below.
    l->setProps({Value(s), Value(plain)});
    EXPECT_EQ(l->platLayer().propCount(), 2u);
    EXPECT_EQ(s->getLayer(), l);

    // Disposal runs from the scene to the layer, which then lets go of its props and its touch
    // processor. The local shared pointers keep the objects alive, so their state can still be
    // read.
    a->dispose();
    EXPECT_TRUE(l->isDisposed()) << "a scene disposes its layers";
    EXPECT_EQ(l->getScene(), nullptr);
    EXPECT_EQ(l->platLayer().propCount(), 0u);
    EXPECT_EQ(s->getLayer(), nullptr);
    EXPECT_EQ(l->getTouchProcessor(), nullptr);
}

TEST_F(LayerTest, CamerasAndSortModesAreThePlatformLayers)
{
    auto l = Layer::create();
    auto cam = l->createCamera();
    EXPECT_EQ(l->platLayer().getCamera(), cam);
    cam->setLoc(100, 0);
    // Moving the camera right by 100 makes the window's left edge show world x 100.
    EXPECT_EQ(l->wndToWorld(0, 0).first, 100);
    l->setSortMode(plat::SortMode::Vector, {0, 1, 0, 0.01});
    EXPECT_EQ(l->platLayer().sortMode(), plat::SortMode::Vector);
    EXPECT_TRUE(l->setFlushAfterDraw(true));
    EXPECT_TRUE(l->platLayer().flushAfterDraw());
}

/*
 * Opens the demo scene through the scene manager and checks it from two sides: the order in which
 * its objects hear a touch, and the draw list its render table gives. The fixture opens the scene
 * and runs one frame before each test body. Taps then go in through routeInput and are read back
 * as names from demo->got, while draw() builds a new list from the shared table on each call.
 */
#include "norva/core/Application.h"
#include "norva/manager/SceneManager.h"
#include "platform/DrawListBuilder.h"
#include "platform/RenderTable.h"
#include "support/DisplayDemo.h"
#include "support/DisplayFixture.h"

#include <gtest/gtest.h>

using namespace norva;
using testing_support::DisplayDemo;

namespace {

// The demo scene opened by the scene manager over a 320 × 240 window (two pixels per view
// point), with the frame loop running on the test's action root.
class DisplaySceneRun : public testing_support::DisplayFixture {
protected:
    DisplaySceneRun() : DisplayFixture(320, 240)
    {
        Application& app = Application::get();
        app.viewWidth = DisplayDemo::VIEW_W;
        app.viewHeight = DisplayDemo::VIEW_H;
        SceneManager::get().initialize();
        demo = DisplayDemo::create();
        SceneManager::get().openNextScene("demo", demo);
        frames(1);
    }
    // A touch as the input manager hands it over: window pixels.
    void tap(double id, double viewX, double viewY)
    {
        // Down and up carry the same id and place, which makes them one finger's tap. Doubling
        // turns view points into window pixels: view (50, 65) becomes (100, 130), inside the clip
        // of 40 to 160 across, while view (100, 65) becomes (200, 130), outside it.
        for (const char* type : {Scene::EVENT_TOUCH_DOWN, Scene::EVENT_TOUCH_UP}) {
            Event e(type);
            e.idx = id;
            e.x = viewX * 2;
            e.y = viewY * 2;
            e.tapCount = 1;
            SceneManager::get().routeInput(e);
        }
    }
    plat::DrawList draw() const
    {
        plat::DrawList list;
        plat::DrawListBuilder().build(plat::renderManager::renderTable(), list, 320, 240);
        return list;
    }
    std::shared_ptr<DisplayDemo> demo;
};

} // namespace

TEST_F(DisplaySceneRun, TouchesReachTheFrontMostObjectUnderTheFingerWithinItsClip)
{
    struct Case {
        const char* what;
        double x, y;
        std::string stopAt;
        std::vector<std::string> got;
    };
    // Each expected list holds the whole path of the down, front object first, and then that of
    // the up. Where stopAt is set, it is the last name in both halves.
    const Case cases[] = {
        {"the nine-patch, through the empty front layer",
         60,
         25,
         "",
         {"front.Down", "patch.Down", "back.Down", "scene.Down", "front.Up", "patch.Up", "back.Up",
          "scene.Up"}},
        {"the red sprite inside the clip", 50, 65, "red", {"red.Down", "red.Up"}},
        {"the red sprite outside the clip is not hit",
         100,
         65,
         "background",
         {"front.Down", "background.Down", "front.Up", "background.Up"}},
        {"the white sprite in front of the red one", 55, 75, "white", {"white.Down", "white.Up"}},
        {"a stop at the front layer keeps the touch from the back",
         150,
         110,
         "front",
         {"front.Down", "front.Up"}},
    };
    double id = 1;
    for (const Case& c : cases) {
        // The cases share one scene, so the names of the tap before must go, and stopAt must be in
        // place before the touch is routed.
        demo->got.clear();
        demo->stopAt = c.stopAt;
        tap(id++, c.x, c.y);
        EXPECT_EQ(demo->got, c.got) << c.what;
    }
}

TEST_F(DisplaySceneRun, TheFrameDrawsBothLayersBackToFrontWithTheClipAndTheStretchedSkin)
{
    auto list = draw();
    // An assertion that ends the test, since the lines below index items 0 to 3.
    ASSERT_EQ(list.items.size(), 4u);
    EXPECT_EQ(list.items[0].prop, demo->background->prop());
    EXPECT_EQ(list.items[1].prop, demo->patch->prop());
    EXPECT_EQ(list.items[2].prop, demo->red->prop());
    EXPECT_EQ(list.items[3].prop, demo->white->prop());
    const plat::PixelRect clip{40, 120, 160, 200};
    EXPECT_EQ(list.items[2].scissor, clip) << "the group's rectangle in window pixels";
    EXPECT_EQ(list.items[3].scissor, clip);
    EXPECT_FALSE(list.items[1].scissor);
    // Each piece is a quad of two triangles, six indices, which makes 54.
    EXPECT_EQ(list.items[1].indexCount, 9u * 6) << "nine pieces of the skin";

    // The scene fades and moves everything it draws.
    demo->setColor(1, 1, 1, 0.5);
    // Ten view points are twenty window pixels. The scissor holds edges, not sizes, so left and
    // right both move, 40 to 60 and 160 to 180, and top and bottom stay.
    demo->setLeft(10);
    list = draw();
    EXPECT_FLOAT_EQ(list.items[0].color[3], 0.5f);
    EXPECT_EQ(list.items[2].scissor, (plat::PixelRect{60, 120, 180, 200}));

    // Hiding the scene takes its layers out of the next frame.
    demo->setVisible(false);
    // The new colour and position were drawn without another frame; the hiding is looked at after
    // one has run.
    frames(1);
    EXPECT_TRUE(draw().items.empty());
}

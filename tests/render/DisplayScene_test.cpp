// The demo scene drawn by the GL back end on the offscreen driver, checked by sampled pixels.

#include "norva/core/Application.h"
#include "norva/manager/SceneManager.h"
#include "norva/manager/TextureManager.h"
#include "platform/Window.h"
#include "support/ActionRootScope.h"
#include "support/DisplayDemo.h"
#include "support/RenderFixture.h"

#include <gtest/gtest.h>

using namespace render_test;
using testing_support::DisplayDemo;

namespace {

// The scene is opened anew for the test body, with screen and view both W by H, so a sampled pixel
// has the same coordinates as a view point of the demo.
class DisplaySceneRender : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        static_assert(W == DisplayDemo::VIEW_W && H == DisplayDemo::VIEW_H, "one view point per pixel");
        norva::Application& app = norva::Application::get();
        app.screenWidth = app.viewWidth = W;
        app.screenHeight = app.viewHeight = H;
        demo = DisplayDemo::create();
        // The scene has to be open before the forced update, and both come before the first
        // draw().
        norva::SceneManager::get().openNextScene("demo", demo);
        norva::SceneManager::get().forceUpdateRender();
    }
    void TearDown() override
    {
        // The fixture lets go of its demo while the base fixture is still set up.
        demo.reset();
        RenderTest::TearDown();
    }
    // The capture is requested ahead of the frame because readPixels() returns what that frame
    // kept. A failed ASSERT_TRUE leaves only this helper; the calling test goes on.
    void draw()
    {
        plat::Window::get().requestCapture();
        plat::Window::get().renderFrame();
        ASSERT_TRUE(plat::Window::get().readPixels(m_pixels));
    }

    // Declared before demo, so it is constructed first and destroyed last.
    testing_support::ActionRootScope root;
    std::shared_ptr<DisplayDemo> demo;
};

const Pixel GREY{40, 40, 40, 255};
const Pixel GREEN{0, 255, 0, 255};
const Pixel BLUE{0, 0, 255, 255};
const Pixel RED{255, 0, 0, 255};
const Pixel WHITE{255, 255, 255, 255};

} // namespace

TEST_F(DisplaySceneRender, SpritesANinePatchAndAClippedGroup)
{
    draw();
    EXPECT_TRUE(near(at(5, 5), GREY)) << "the background";
    EXPECT_TRUE(near(at(12, 25), GREEN)) << "the nine-patch's left border keeps its width";
    EXPECT_TRUE(near(at(107, 25), GREEN)) << "and its right border";
    EXPECT_TRUE(near(at(60, 25), BLUE)) << "the thin middle band stretched over the rest";
    EXPECT_TRUE(near(at(60, 12), GREEN)) << "the top border";
    EXPECT_TRUE(near(at(30, 65), RED)) << "the red sprite inside the clip";
    EXPECT_TRUE(near(at(79, 65), RED));
    EXPECT_TRUE(near(at(85, 65), GREY)) << "the red sprite beyond the clip is cut";
    EXPECT_TRUE(near(at(60, 75), WHITE)) << "the white sprite in front of the red one";
    EXPECT_TRUE(near(at(60, 95), GREY)) << "nothing below the sprites inside the group";
    EXPECT_TRUE(near(at(60, 105), GREY)) << "outside the group";

    // The scene's colour reaches everything it draws.
    demo->setColor(1, 1, 1, 0.5);
    draw();
    // The grey 40 at half alpha over black gives 20. Red at half alpha over that gives 127.5 + 10,
    // about 138, and 10 in green and blue.
    EXPECT_TRUE(near(at(30, 65), Pixel{138, 10, 10, 255})) << "half red over the half-faded background";
}


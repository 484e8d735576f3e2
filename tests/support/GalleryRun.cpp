/*
 * Drives the whole application frame by frame against an offscreen window and injects pointer
 * input, so widget tests can check events and pixels. The window is opened when the suite starts
 * and kept between tests, while setUpWorld and tearDownWorld reset the managers around each one.
 * setUpWorld must come before openScene, which uses the scene manager it initializes. drawFrame
 * draws a frame, and pixel reads from m_pixels, which the caller has to fill in between.
 */
#include "support/GalleryRun.h"

#include "norva/core/Application.h"
#include "norva/gui/LayoutManager.h"
#include "norva/manager/InputManager.h"
#include "norva/manager/SceneManager.h"
#include "platform/App.h"
#include "platform/Clock.h"
#include "platform/GLRenderer.h"
#include "platform/Input.h"
#include "platform/RenderTable.h"
#include "platform/Window.h"
#include "support/DisplayFixture.h"
#include "support/WidgetFixtures.h"
#include "support/WidgetGallery.h"

#include <cstdlib>
#include <filesystem>

namespace testing_support {

namespace {

void resetWorld()
{
    resetDisplayWorld();
}

} // namespace

::testing::AssertionResult near(const Pixel& got, const Pixel& want, int tolerance)
{
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b << "), want ("
                                         << want.r << ", " << want.g << ", " << want.b << ")";
}

void GalleryRunBase::SetUpTestSuite()
{
    // The 0 keeps a driver already set in the environment; the variable has to be set before the
    // window opens to have an effect.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    plat::GLRenderer::get().install();
    plat::Window& w = plat::Window::get();
    // Checked below, with the renderer's own account of what failed.
    if (!w.isOpen())
        static_cast<void>(w.open("widget gallery", W, H));
}

void GalleryRunBase::setUpWorld()
{
    plat::Window& w = plat::Window::get();
    // A fatal assertion returns only from this function, so a fixture's SetUp has to test
    // HasFatalFailure before it opens a scene.
    ASSERT_TRUE(w.isOpen() && w.hasGL33()) << "no offscreen OpenGL 3.3 context: " << w.rendererInfo();
    ASSERT_EQ(w.width(), W);
    w.setClearColor(0, 0, 0, 1);
    plat::Clock::reset();
    resetWorld();
    norva::Application& app = norva::Application::get();
    app.screenWidth = app.viewWidth = W;
    app.screenHeight = app.viewHeight = H;
    app.viewScale = 1;
    norva::LayoutManager::get().start();
    norva::SceneManager::get().initialize();
    norva::InputManager::get().initialize();
    addGalleryTheme();
    registerFixtureTextStyles();
}

void GalleryRunBase::openScene(const std::string& name, const std::shared_ptr<norva::Scene>& scene)
{
    norva::SceneManager::get().openNextScene(name, scene);
    frames(2);
}

void GalleryRunBase::tearDownWorld()
{
    resetWorld();
    plat::renderManager::setRenderTable({});
}

void GalleryRunBase::frames(int n)
{
    for (int i = 0; i < n; ++i)
        plat::App::get().step();
}

void GalleryRunBase::stroke(std::initializer_list<std::pair<double, double>> points)
{
    plat::Input& in = plat::Input::get();
    bool first = true;
    // A tap is one point: move, press, frame, release, frame. Three points take four frames, and
    // the press comes after the first move so that it lands on that point.
    for (const auto& [x, y] : points) {
        in.injectPointerMove(x, y);
        if (first)
            in.injectPointerButton(true);
        first = false;
        frames(1);
    }
    in.injectPointerButton(false);
    frames(1);
}

void GalleryRunBase::tapCentre(const norva::DisplayObject& o)
{
    const auto [x, y] = WidgetGallery::centreOf(o);
    tap(x, y);
}

std::string GalleryRunBase::drawFrame(const std::string& fileName)
{
    plat::Window::get().requestCapture();
    plat::Window::get().renderFrame();
    const auto out = std::filesystem::path(VELKIN_BINARY).parent_path() / "test-output";
    std::filesystem::create_directories(out);
    return (out / fileName).string();
}

Pixel GalleryRunBase::pixel(int x, int y) const
{
    // Rows of W pixels, four bytes each: (2, 1) starts at byte (960 + 2) × 4 = 3848. m_pixels must
    // already hold a frame and the point must lie inside it.
    const std::uint8_t* p = &m_pixels[(static_cast<std::size_t>(y) * W + x) * 4];
    return {p[0], p[1], p[2]};
}

} // namespace testing_support

// One of each widget on one view, opened by the scene manager over an offscreen 960 × 640 window,
// driven by pointer input injected where the device's own enters (platform input → input
// manager → scene → touch routing) and by text typed into the desktop's soft keyboard; checked
// by the event sequences the widgets give and by sampled pixels of the drawn frame, which is
// kept as build/test-output/widget_gallery.png. Only the default theme and the gallery theme
// are in use, so the pixels do not depend on the game's own skin.
#include "norva/core/Application.h"
#include "norva/gui/LayoutManager.h"
#include "norva/manager/InputManager.h"
#include "norva/manager/SceneManager.h"
#include "norva/manager/TextureManager.h"
#include "norva/util/MsgManager.h"
#include "platform/App.h"
#include "platform/Clock.h"
#include "platform/GLRenderer.h"
#include "platform/Input.h"
#include "platform/MainQueue.h"
#include "platform/RenderTable.h"
#include "platform/SoftKeyboard.h"
#include "platform/Window.h"
#include "support/ActionRootScope.h"
#include "support/RunBinary.h"
#include "support/WidgetFixtures.h"
#include "support/WidgetGallery.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

using namespace norva;
using testing_support::WidgetGallery;

namespace {

constexpr int W = 960;
constexpr int H = 640;

struct Pixel {
    int r = 0, g = 0, b = 0;
};

void resetWorld()
{
    plat::mainQueue::flush();
    SceneManager::resetForTests();
    TextureManager::resetForTests();
    Application::resetForTests();
    LayoutManager::resetForTests();
    MsgManager::resetForTests();
    InputManager::resetForTests();
    plat::Input::resetForTests();
    testing_support::resetWidgetState();
}

class WidgetGalleryRun : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        plat::GLRenderer::get().install();
        plat::Window& w = plat::Window::get();
        if (!w.isOpen())
            w.open("widget gallery", W, H);
    }

    void SetUp() override
    {
        plat::Window& w = plat::Window::get();
        ASSERT_TRUE(w.isOpen() && w.hasGL33()) << "no offscreen OpenGL 3.3 context: " << w.rendererInfo();
        ASSERT_EQ(w.width(), W);
        w.setClearColor(0, 0, 0, 1);
        plat::Clock::reset();
        resetWorld();
        Application& app = Application::get();
        app.screenWidth = app.viewWidth = W;
        app.screenHeight = app.viewHeight = H;
        app.viewScale = 1;
        LayoutManager::get().start();
        SceneManager::get().initialize();
        InputManager::get().initialize();
        testing_support::addGalleryTheme();
        testing_support::registerFixtureTextStyles();
        gallery = WidgetGallery::create();
        SceneManager::get().openNextScene("gallery", gallery);
        frames(2);
    }

    void TearDown() override
    {
        gallery.reset();
        resetWorld();
        plat::renderManager::setRenderTable({});
    }

    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            plat::App::get().step();
    }
    // The pointer goes down at a point, through the points, and up at the last one; a frame
    // runs after each step.
    void stroke(std::initializer_list<std::pair<double, double>> points)
    {
        plat::Input& in = plat::Input::get();
        bool first = true;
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
    void tap(double x, double y) { stroke({{x, y}}); }
    // The events since the last call.
    std::vector<std::string> take()
    {
        auto out = std::move(gallery->events);
        gallery->events.clear();
        return out;
    }
    Pixel at(int x, int y) const
    {
        const std::uint8_t* p = &m_pixels[(static_cast<std::size_t>(y) * W + x) * 4];
        return {p[0], p[1], p[2]};
    }

    testing_support::ActionRootScope root;
    testing_support::TextScope text;
    std::shared_ptr<WidgetGallery> gallery;
    std::vector<std::uint8_t> m_pixels;
};

::testing::AssertionResult near(const Pixel& got, const Pixel& want, int tolerance = 6)
{
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b << "), want ("
                                         << want.r << ", " << want.g << ", " << want.b << ")";
}

using Events = std::vector<std::string>;

} // namespace

TEST_F(WidgetGalleryRun, InjectedTouchesAndTextDriveEveryWidgetAndTheFrameShowsThemSkinned)
{
    // Press a button.
    tap(120, 60);
    EXPECT_EQ(take(), (Events{"button.buttonDown", "button.buttonUp", "button.click"}));
    // Press the animated button and slide off it.
    stroke({{330, 60}, {330, 200}, {330, 260}});
    EXPECT_EQ(take(), (Events{"buttonEx.buttonDown", "buttonEx.buttonUp", "buttonEx.cancel"}));
    // Toggle the check box through its label.
    tap(200, 160);
    EXPECT_EQ(take(), (Events{"check.checkChanged:true", "check.click"}));
    // Pick a radio button, then another of the same panel.
    tap(480, 160);
    tap(620, 160);
    EXPECT_EQ(take(),
              (Events{"radio2.onActiveChanged", "radio2.click", "radio3.onActiveChanged", "radio3.click"}));
    EXPECT_FALSE(gallery->radios[1]->isActived());
    EXPECT_TRUE(gallery->radios[2]->isActived());
    // Select B of the radio button group.
    tap(190, 390);
    EXPECT_EQ(take(), (Events{"group.buttonSelected:2", "group.click:2"}));
    // Drag the slider's thumb right to the end and back.
    stroke({{42, 312}, {180, 312}, {330, 312}, {100, 312}});
    EXPECT_EQ(take(),
              (Events{"slider.sliderBeginChange:0", "slider.sliderChanged:0.5", "slider.sliderChanged:1",
                      "slider.sliderChanged:0.2", "slider.sliderEndChange:0.2"}));
    // Push the stick right, past the edge of its base, and let go.
    stroke({{544, 404}, {600, 404}, {700, 404}});
    EXPECT_EQ(take(), (Events{"stick.stickChanged:right:true", "stick.stickChanged:right:true",
                              "stick.stickChanged:center:false"}));
    // Type into the edit box.
    tap(570, 60);
    auto keyboard = plat::softKeyboards().desktop;
    ASSERT_TRUE(keyboard && keyboard->isShowing());
    keyboard->typeText("hello");
    keyboard->pressReturn();
    frames(2);
    EXPECT_EQ(take(), (Events{"edit.textChanged:hello"}));
    EXPECT_FALSE(keyboard->isShowing());
    EXPECT_EQ(gallery->editBox->getLabel()->getText(), "hello");

    plat::Window& w = plat::Window::get();
    w.renderFrame();
    const auto out = std::filesystem::path(VELKIN_BINARY).parent_path() / "test-output";
    std::filesystem::create_directories(out);
    const std::string shot = (out / "widget_gallery.png").string();
    ASSERT_TRUE(w.capture(shot));
    EXPECT_EQ(testing_support::pngSize(shot), (std::pair<int, int>{W, H}));
    ASSERT_TRUE(w.readPixels(m_pixels));

    const Pixel buttonFill{217, 225, 236};
    const Pixel activeOverFill{226, 195, 162};
    struct Sample {
        const char* what;
        int x, y;
        Pixel want;
    };
    const Sample samples[] = {
        {"the button's normal skin", 45, 80, buttonFill},
        {"the button's border", 31, 60, {62, 74, 96}},
        {"the edit box's skin", 460, 80, buttonFill},
        {"the checked box: the active skin over the normal skin", 60, 160, activeOverFill},
        {"the checked box's active frame", 32, 160, {242, 140, 24}},
        {"an inactive radio button, greyed by the theme", 290, 180, {109, 113, 118}},
        {"the active radio button in white under its active skin", 570, 180, activeOverFill},
        {"the selected button of the group", 150, 405, activeOverFill},
        {"the panel's skin around the radio buttons", 275, 195, {239, 227, 200}},
        {"the progress bar's filled part", 50, 245, {57, 181, 74}},
        {"the progress bar's background beyond it", 250, 258, {32, 36, 40}},
        {"the stick's base", 500, 404, {45, 52, 66}},
        {"the knob, back in the centre", 544, 404, {229, 72, 77}},
        {"a disabled page mark", 358, 312, {180, 180, 180}},
        {"nothing drawn outside the widgets", 850, 600, {0, 0, 0}},
    };
    for (const Sample& s : samples)
        EXPECT_TRUE(near(at(s.x, s.y), s.want)) << s.what << " at (" << s.x << ", " << s.y << ")";
}

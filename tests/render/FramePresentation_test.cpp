#include "platform/Action.h"
#include "platform/App.h"
#include "platform/Image.h"
#include "platform/Prop.h"
#include "platform/Shader.h"
#include "platform/TextBox.h"
#include "platform/Window.h"
#include "support/ActionRootScope.h"
#include "support/RenderFixture.h"
#include "support/TextFixtures.h"

#include <functional>
#include <gtest/gtest.h>

using namespace plat;
using namespace render_test;
using namespace render_test::colour;

namespace {

// The frame loop's drawing: a pass presents a frame only when the picture changed. Each check
// draws one pass and reads the picture the screen shows back (a capture draws, so it is only
// taken after the pass under test).
class FramePresentationTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        m_layer = pixelLayer();
        m_prop = quad(10, 10, 50, 50, solid(WHITE));
        m_layer->insertProp(m_prop);
        plat::renderManager::setRenderTable({{m_layer, nullptr}});
    }

    // One pass of the frame loop; whether it drew.
    static bool pass() { return Window::get().renderChangedFrame(); }
    // What the screen shows now (a capture of the same scene).
    void look()
    {
        Window::get().requestCapture();
        ASSERT_TRUE(pass()) << "a requested capture always draws";
        ASSERT_TRUE(Window::get().readPixels(m_pixels));
    }
    // Draws what is pending, and checks that the next pass on an unchanged scene draws nothing.
    void settle()
    {
        pass();
        ASSERT_FALSE(pass()) << "an unchanged scene draws no frame";
    }

    std::shared_ptr<Layer> m_layer;
    std::shared_ptr<Prop> m_prop;
    testing_support::TextScope m_text;
};

} // namespace

TEST_F(FramePresentationTest, AnUnchangedSceneDrawsNoFrameAndEveryKindOfChangeDrawsOne)
{
    auto texture = solid(GREEN);
    auto other = quad(60, 10, 90, 40, solid(BLUE));
    auto text = TextBox::create();
    text->setFont(testing_support::blockFont("AB ", 8, 10));
    text->setRect(0, 0, 60, 20);
    text->setString("A");
    auto label = Prop::create();
    label->setDeck(text);
    label->setLoc(20, 80);
    m_layer->insertProp(label);
    auto viewport = Viewport::create();
    viewport->setSize(W, H);
    viewport->setScale(W, -H);
    viewport->setOffset(-1, 1);
    m_layer->setViewport(viewport);

    struct Case {
        const char* what;
        std::function<void()> change;
        // A pixel the change repaints, and its colour afterwards.
        int x, y;
        Pixel want;
    };
    const Case cases[] = {
        {"a prop moved", [&] { m_prop->setLoc(5, 0); }, 52, 30, WHITE},
        {"a prop added", [&] { m_layer->insertProp(other); }, 75, 25, BLUE},
        {"a prop removed", [&] { m_layer->removeProp(other.get()); }, 75, 25, BLACK},
        {"a prop recoloured", [&] { m_prop->setColor(0, 0, 1, 1); }, 30, 30, BLUE},
        {"a prop hidden", [&] { m_prop->setVisible(false); }, 30, 30, BLACK},
        {"a prop shown", [&] { m_prop->setVisible(true); }, 30, 30, BLUE},
        {"a prop's texture", [&] {
             m_prop->setColor(1, 1, 1, 1);
             std::static_pointer_cast<QuadDeck>(m_prop->getDeck())->setTexture(texture);
         }, 30, 30, GREEN},
        {"the texture's image", [&] {
             Image img;
             img.width = img.height = 1;
             img.pixels = {0, 0, 255, 255};
             texture->load(std::move(img), FORMAT_8888);
         }, 30, 30, BLUE},
        {"a deck's look", [&] { std::static_pointer_cast<QuadDeck>(m_prop->getDeck())->setRect(10, 10, 70, 50); },
         65, 30, BLUE},
        {"a deck index past the deck", [&] { m_prop->setIndex(0); }, 30, 30, BLACK},
        {"a text", [&] { text->setString("AB"); }, 31, 85, WHITE},
        {"a layer's viewport", [&] { viewport->setOffset(-1 + 2.0 * 40 / W, 1); }, 65, 85, WHITE},
        {"the render table", [&] { plat::renderManager::setRenderTable({}); }, 65, 85, BLACK},
        {"the clear colour", [&] { Window::get().setClearColor(0, 1, 0, 1); }, 5, 5, GREEN},
    };
    settle();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        EXPECT_TRUE(pass()) << "the change is drawn in the pass that follows it";
        EXPECT_FALSE(pass()) << "and only once";
        look();
        EXPECT_TRUE(near(at(c.x, c.y), c.want)) << "at " << c.x << ", " << c.y;
        settle();
    }
}

TEST_F(FramePresentationTest, TheWindowAndShadersChangeThePictureToo)
{
    // A shader whose float uniform tints everything it draws.
    auto shader = Shader::create();
    shader->reserveUniforms(1);
    shader->declareUniformFloat(1, "tint", 0);
    ASSERT_TRUE(shader->load(R"(
attribute vec4 position;
void main() { gl_Position = position; }
)",
                             R"(
uniform float tint;
void main() { gl_FragColor = vec4(tint, 0.0, 1.0 - tint, 1.0); }
)"));
    m_prop->setShader(shader);
    settle();
    look();
    EXPECT_TRUE(near(at(30, 30), BLUE));

    shader->setUniform(1, 1);
    EXPECT_TRUE(pass()) << "a shader value";
    look();
    EXPECT_TRUE(near(at(30, 30), RED));
    settle();

    // Lost contents (exposed, restored, resized) are drawn again whatever the scene did.
    Window::get().invalidate();
    EXPECT_TRUE(pass());
    settle();

    Window::get().requestCapture();
    EXPECT_TRUE(pass()) << "a capture of an unchanged scene";
    EXPECT_TRUE(Window::get().readPixels(m_pixels));
    EXPECT_FALSE(pass());
    EXPECT_FALSE(Window::get().readPixels(m_pixels)) << "an undrawn pass captured nothing";
}

TEST_F(FramePresentationTest, TheFrameLoopStepsEveryFrameButDrawsOnlyChangedOnes)
{
    testing_support::ActionRootScope actions;
    App& app = App::get();
    app.clearExit();
    // The window's own first events (shown, exposed) ask for a frame.
    app.run(3, false);
    settle();
    const std::uint64_t drawn = Window::get().framesDrawn();
    const std::uint64_t ran = app.framesRun();
    app.clearExit();
    app.run(30, false);
    EXPECT_EQ(app.framesRun() - ran, 30u) << "every frame steps";
    EXPECT_EQ(Window::get().framesDrawn(), drawn) << "an idle scene draws nothing";

    // A prop moved on 10 of the next 30 frames: exactly those are drawn.
    int steps = 0;
    auto mover = StepAction::create([&](double) {
        if (++steps % 3 == 0)
            m_prop->setLoc(steps, 0);
        return false;
    });
    mover->start();
    app.run(30, false);
    EXPECT_EQ(Window::get().framesDrawn() - drawn, 10u);
    mover->stop();

    app.setCaptureLastFrame(true);
    app.run(5, false);
    app.setCaptureLastFrame(false);
    EXPECT_EQ(Window::get().framesDrawn() - drawn, 11u) << "the run's last frame is drawn for its capture";
    ASSERT_TRUE(Window::get().readPixels(m_pixels));
    EXPECT_TRUE(near(at(45, 30), WHITE)) << "the prop where the last move left it";
    EXPECT_TRUE(near(at(35, 30), BLACK));
}

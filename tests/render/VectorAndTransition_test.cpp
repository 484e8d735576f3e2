// Vector drawings, meshes and a scene transition drawn by the GL back end, checked by sampled
// pixels.
#include "norva/core/Application.h"
#include "norva/display/Graphics.h"
#include "norva/display/Layer.h"
#include "norva/display/Mesh.h"
#include "norva/display/Scene.h"
#include "norva/display/SceneAnimation.h"
#include "norva/manager/SceneManager.h"
#include "norva/manager/ShaderManager.h"
#include "platform/Window.h"
#include "support/ActionRootScope.h"
#include "support/RenderFixture.h"

#include <gtest/gtest.h>

using namespace render_test;
using namespace norva;

namespace {

const Pixel BLACK{0, 0, 0, 255};
const Pixel RED{255, 0, 0, 255};
const Pixel BLUE{0, 0, 255, 255};

class VectorRender : public RenderTest {};

} // namespace

// The shape covers x 30 to 130 and y 30 to 90. The samples at (31, 31) and (38, 38) lie 1 and 8
// pixels in along the same diagonal, so the corner's arc has to pass between them.
TEST_F(VectorRender, AFilledRoundRectangle)
{
    auto layer = pixelLayer();
    auto g = Graphics::create(Table::record({{"size", Table::list({100, 60})}}));
    g->setPos(30, 30);
    g->setPenColor(1, 0, 0, 1).fillRoundRect(0, 0, 100, 60, 20, 20);
    layer->insertProp(g->propPtr());
    frame({layer});
    EXPECT_TRUE(near(at(80, 60), RED)) << "the middle";
    EXPECT_TRUE(near(at(32, 60), RED)) << "the left band";
    EXPECT_TRUE(near(at(80, 31), RED)) << "the top of the middle band";
    EXPECT_TRUE(near(at(38, 38), RED)) << "inside the top-left corner's arc";
    EXPECT_TRUE(near(at(31, 31), BLACK)) << "the corner itself is cut away";
    EXPECT_TRUE(near(at(128, 88), BLACK)) << "and the bottom-right one";
    EXPECT_TRUE(near(at(10, 10), BLACK)) << "outside";

    // A thick outline keeps its corners.
    auto o = Graphics::create(Table::record({{"size", Table::list({40, 40})}}));
    // The pen is centred on the edge, so 6 pixels reach 3 outwards from (100, 10). The sample at
    // (98, 8) is 2 pixels out on both axes and is covered only if the two sides are joined by a
    // full corner.
    o->setPos(100, 10);
    o->setPenColor(0, 0, 1, 1).setPenWidth(6).drawRect();
    auto outline = pixelLayer();
    outline->insertProp(o->propPtr());
    frame({outline});
    EXPECT_TRUE(near(at(98, 8), BLUE)) << "the outer corner of a 6-pixel outline";
    EXPECT_TRUE(near(at(120, 30), BLACK)) << "the inside";
}

TEST_F(VectorRender, AGradientMeshWithThePlainColourShader)
{
    // Asserted first because the mesh is drawn with this shader; without it the colour checks
    // would fail for a less obvious reason.
    ASSERT_TRUE(ShaderManager::get().getShader(ShaderManager::BASIC_COLOR_SHADER));
    auto mesh = Mesh::newRect(20, 20, 100, 80, Mesh::newGradient("#000000", "#FFFFFF"));
    ASSERT_TRUE(mesh->deck());
    EXPECT_TRUE(mesh->prop()->getShader()) << "drawn with the plain colour shader";
    auto layer = pixelLayer();
    layer->insertProp(mesh->propPtr());
    frame({layer});
    // The rectangle runs from y 20 to 100, so the grey at a row is about (y + 0.5 - 20) / 80 of
    // 255: near 5 at row 21, 250 at row 98 and 129 at row 60. The limits leave a little room
    // around these values.
    EXPECT_LT(at(70, 21).r, 8) << "black along the top";
    EXPECT_GT(at(70, 98).r, 247) << "white along the bottom";
    EXPECT_NEAR(at(70, 60).r, 128, 4) << "grey halfway";
    EXPECT_EQ(at(70, 60).r, at(70, 60).b) << "grey";

    // The last character is not a hexadecimal digit. The bad colour must still give a drawable
    // mesh, in a shade that is easy to notice.
    auto bad = Mesh::newCircle(130, 10, 10, std::string("#12345G"));
    auto other = pixelLayer();
    other->insertProp(bad->propPtr());
    frame({other});
    EXPECT_TRUE(near(at(140, 20), Pixel{255, 0, 255, 255})) << "a malformed colour draws magenta";
}

namespace {

// A scene of one layer filled with one colour.
class Filled : public Scene {
public:
    // The scene is made first because the layer is bound to it on creation, and the fill is
    // attached to that layer last.
    static std::shared_ptr<Filled> create(double r, double g, double b)
    {
        auto s = make<Filled>();
        auto layer = Layer::create(Table::record({{"scene", Value(std::static_pointer_cast<Scene>(s))}}));
        s->fill = Graphics::create(Table::record({{"size", Table::list({W, H})}}));
        s->fill->setPenColor(r, g, b, 1).fillRect();
        s->fill->setLayer(layer);
        return s;
    }
    // Held here because layers keep their props weakly; as a local in create, the fill would be
    // gone before the first draw.
    std::shared_ptr<Graphics> fill;
};

class TransitionRender : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        // The transition registry is shared, so it is emptied before registering and again in
        // TearDown, giving each test the same set.
        SceneManager::clearTransitions();
        SceneAnimation::registerTransitions();
        Application& app = Application::get();
        // Screen and view get the frame's own size, so scene units and sampled pixels match one to
        // one.
        app.screenWidth = app.viewWidth = W;
        app.screenHeight = app.viewHeight = H;
    }
    void TearDown() override
    {
        SceneManager::clearTransitions();
        RenderTest::TearDown();
    }
    void draw()
    {
        // The render list is refreshed after the actions have moved, then the capture is requested
        // ahead of the frame it is meant for. Reading the pixels comes last.
        SceneManager::get().forceUpdateRender();
        plat::Window::get().requestCapture();
        plat::Window::get().renderFrame();
        ASSERT_TRUE(plat::Window::get().readPixels(m_pixels));
    }

    // Steps the actions by hand, at 60 frames to the second, so a transition can be stopped at an
    // exact point.
    testing_support::ActionRootScope root;
};

} // namespace

TEST_F(TransitionRender, ASlideCapturedAtItsMidpoint)
{
    auto a = Filled::create(1, 0, 0);
    auto b = Filled::create(0, 0, 1);
    SceneManager::get().openScene("a", a);
    SceneManager::get().openNextScene("b", b, Table::record({{"animation", "slideToLeft"}, {"sec", 1}}));
    // One frame for the run, one for its parts to start their actions, then half the second.
    root.frames(2 + 30);
    draw();
    EXPECT_TRUE(near(at(W / 4, H / 2), RED)) << "the left half still shows the outgoing scene";
    EXPECT_TRUE(near(at(3 * W / 4, H / 2), BLUE)) << "the right half the incoming one";
    // Three pixels either side of the middle pin the seam down to W / 2, which the wide quarter
    // samples above would not.
    EXPECT_TRUE(near(at(W / 2 - 3, 10), RED));
    EXPECT_TRUE(near(at(W / 2 + 3, 10), BLUE));
    // That makes 72 frames in all, past the 62 that the one-second slide needs.
    root.frames(40);
    draw();
    EXPECT_TRUE(near(at(W / 4, H / 2), BLUE)) << "done: only the incoming scene";
}

TEST_F(TransitionRender, ACrossFadeCapturedAtItsMidpoint)
{
    auto a = Filled::create(1, 0, 0);
    auto b = Filled::create(0, 0, 1);
    SceneManager::get().openScene("a", a);
    SceneManager::get().openNextScene("b", b, Table::record({{"animation", "crossFade"}, {"sec", 1}}));
    root.frames(2 + 30);
    draw();
    // Both scenes at (0.5, 0.5, 0.5, 0.5): straight colours premultiplied give a quarter of red
    // at half coverage over black, then a quarter of blue at half coverage over that.
    EXPECT_TRUE(near(at(W / 2, H / 2), Pixel{32, 0, 64, 255}, 4));
    root.frames(40);
    draw();
    EXPECT_TRUE(near(at(W / 2, H / 2), BLUE));
}

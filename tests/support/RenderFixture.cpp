/*
 * Draws real OpenGL frames in a test window and hands the pixels back for comparison. The suite
 * set-up opens the window once; each test's set-up then checks it and empties the render table. A
 * test builds textures, quads and a layer, passes its layers to frame(), which fills m_pixels, and
 * reads single pixels with at(). W and H serve as the window size, the pixel layer's units and the
 * row length of m_pixels, so all of these have to stay equal.
 */
#include "support/RenderFixture.h"

#include "norva/core/Application.h"
#include "norva/factory/ShaderFactory.h"
#include "norva/manager/ShaderManager.h"
#include "platform/Image.h"
#include "platform/Window.h"
#include "support/Services.h"

#include <cstdlib>

namespace render_test {

::testing::AssertionResult near(const Pixel& got, const Pixel& want, int tolerance)
{
    // The limit is inclusive: with a tolerance of 2, a channel of 253 matches 255 and 252 does
    // not.
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << got << ", want " << want;
}

void RenderTest::SetUpTestSuite()
{
    // The last argument 0 keeps a driver the caller has already chosen. SDL reads the variable
    // when its video starts, so it is set before the window opens.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    plat::GLRenderer::get().install();
    plat::Window& w = plat::Window::get();
    // Checked below, with the renderer's own account of what failed.
    if (!w.isOpen())
        static_cast<void>(w.open("render tests", W, H));
}

void ViewRenderTest::SetUp()
{
    // A failed ASSERT in the base set-up returns only from the base, so the lines below run even
    // then.
    RenderTest::SetUp();
    norva::Application& app = norva::Application::get();
    app.screenWidth = app.viewWidth = W;
    app.screenHeight = app.viewHeight = H;
}

void RenderTest::SetUp()
{
    plat::Window& w = plat::Window::get();
    ASSERT_TRUE(w.isOpen() && w.hasGL33()) << "no offscreen OpenGL 3.3 context: " << w.rendererInfo();
    // at() takes W as the row length, so a window of another width would make it read the wrong
    // pixels.
    ASSERT_EQ(w.width(), W);
    w.setClearColor(0, 0, 0, 1);
    plat::renderManager::setRenderTable({});
    norva::resetShaderSeams();
}

void RenderTest::TearDown()
{
    // The table refers to the test's layers; emptying it first means no entry is left when the
    // shader services are renewed.
    plat::renderManager::setRenderTable({});
    // The shaders are GL objects: they go while the context is current.
    testing_support::renewService("ShaderManager");
    testing_support::renewService("ShaderFactory");
}

std::shared_ptr<plat::Layer> RenderTest::pixelLayer()
{
    auto layer = plat::Layer::create();
    auto vp = plat::Viewport::create();
    vp->setSize(W, H);
    // The negative height turns the y axis down, and the offset moves the origin from the centre
    // to the top left corner. A quad from (0, 0) to (80, 60) so covers the top left quarter of the
    // 160 × 120 window.
    vp->setScale(W, -H);
    vp->setOffset(-1, 1);
    layer->setViewport(vp);
    return layer;
}

std::shared_ptr<plat::Texture> RenderTest::texture(int w, int h, const std::function<Pixel(int, int)>& px,
                                                   unsigned transforms, plat::TextureFilter filter)
{
    plat::Image img;
    img.width = w;
    img.height = h;
    img.pixels.resize(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Pixel p = px(x, y);
            // Rows follow each other without padding, four bytes to the pixel: in a texture 4
            // wide, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
            std::uint8_t* d = &img.pixels[(static_cast<std::size_t>(y) * w + x) * 4];
            // The casts keep only the low eight bits, so `px` has to give channels from 0 to 255;
            // 256 would become 0.
            d[0] = static_cast<std::uint8_t>(p.r);
            d[1] = static_cast<std::uint8_t>(p.g);
            d[2] = static_cast<std::uint8_t>(p.b);
            d[3] = static_cast<std::uint8_t>(p.a);
        }
    auto t = plat::Texture::create();
    t->setFilter(filter, filter);
    t->load(std::move(img), transforms);
    return t;
}

std::shared_ptr<plat::Texture> RenderTest::solid(Pixel p, unsigned transforms)
{
    // One texel is enough, since stretching it over a quad of whatever size gives the same colour
    // throughout.
    return texture(
        1, 1, [p](int, int) { return p; }, transforms);
}

std::shared_ptr<plat::Prop> RenderTest::quad(double x0, double y0, double x1, double y1,
                                             std::shared_ptr<plat::Texture> tex)
{
    auto deck = plat::QuadDeck::create();
    deck->setRect(x0, y0, x1, y1);
    deck->setTexture(std::move(tex));
    auto p = plat::Prop::create();
    p->setDeck(deck);
    return p;
}

void RenderTest::frame(std::initializer_list<std::shared_ptr<plat::Layer>> layers)
{
    plat::RenderTable table;
    for (const auto& l : layers)
        table.push_back({l, nullptr});
    plat::renderManager::setRenderTable(std::move(table));
    // The capture is requested before the frame is rendered, and the pixels are read after it.
    plat::Window::get().requestCapture();
    plat::Window::get().renderFrame();
    // A failure here returns from frame() only; the test body goes on unless it checks for a fatal
    // failure itself.
    ASSERT_TRUE(plat::Window::get().readPixels(m_pixels));
}

Pixel RenderTest::at(int x, int y) const
{
    // A point outside the window, or a call before a frame has been read, gives -1 in each
    // channel, which no byte of the buffer can hold.
    if (x < 0 || y < 0 || x >= W || y >= H || m_pixels.size() < static_cast<std::size_t>(W) * H * 4)
        return {-1, -1, -1, -1};
    const std::uint8_t* p = &m_pixels[(static_cast<std::size_t>(y) * W + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

} // namespace render_test

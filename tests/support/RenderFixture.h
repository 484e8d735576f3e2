#pragma once

#include "platform/GLRenderer.h"
#include "platform/Layer.h"
#include "platform/RenderTable.h"
#include "platform/Texture.h"
#include "support/ActionRootScope.h"

#include <array>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <vector>

namespace render_test {

constexpr int W = 160;
constexpr int H = 120;

struct Pixel {
    int r = 0, g = 0, b = 0, a = 0;
    friend bool operator==(const Pixel&, const Pixel&) = default;
    friend std::ostream& operator<<(std::ostream& os, const Pixel& p)
    {
        return os << "(" << p.r << ", " << p.g << ", " << p.b << ", " << p.a << ")";
    }
};

// Opaque colours the pixel tests compare with.
namespace colour {
inline constexpr Pixel RED{255, 0, 0, 255};
inline constexpr Pixel GREEN{0, 255, 0, 255};
inline constexpr Pixel BLUE{0, 0, 255, 255};
inline constexpr Pixel WHITE{255, 255, 255, 255};
inline constexpr Pixel BLACK{0, 0, 0, 255};
} // namespace colour

// Whether every channel is within `tolerance` of the expected one (alpha is not compared).
::testing::AssertionResult near(const Pixel& got, const Pixel& want, int tolerance = 2);

// The offscreen window (opened once per process) with the GL back end installed; each test
// draws frames of its own layers and reads the frame buffer back.
class RenderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // A layer whose world units are the window's pixels (origin top left, y down).
    static std::shared_ptr<plat::Layer> pixelLayer();
    // A w × h texture of straight RGBA pixels given by `px(x, y)`, in the transforms' format.
    static std::shared_ptr<plat::Texture> texture(int w, int h, const std::function<Pixel(int, int)>& px,
                                                  unsigned transforms = FORMAT_8888,
                                                  plat::TextureFilter filter = plat::TextureFilter::Nearest);
    static std::shared_ptr<plat::Texture> solid(Pixel p, unsigned transforms = FORMAT_8888);
    // A prop drawing a quad deck over the rectangle with the texture.
    static std::shared_ptr<plat::Prop> quad(double x0, double y0, double x1, double y1,
                                            std::shared_ptr<plat::Texture> tex);

    // Draws one frame of the layers (clear colour first) and reads it back.
    void frame(std::initializer_list<std::shared_ptr<plat::Layer>> layers);
    Pixel at(int x, int y) const;
    const plat::GLRenderer::FrameStats& stats() const { return plat::GLRenderer::get().lastFrame(); }

    static constexpr unsigned FORMAT_8888 = plat::TRUECOLOR | plat::PREMULTIPLY_ALPHA;
    static constexpr unsigned FORMAT_565 = plat::TRUECOLOR | plat::QUANTIZE;

    std::vector<std::uint8_t> m_pixels;
};

// A render test of the display layer: the application's view is the window, one view point per
// pixel, and a fresh action root is current.
class ViewRenderTest : public RenderTest {
protected:
    void SetUp() override;
    testing_support::ActionRootScope root;
};

} // namespace render_test

/*
 * Draws one textured quad through a mask on the GL back end and samples the frame to check that
 * the texture appears only where the mask is opaque, with the blue clear colour showing everywhere
 * else.
 */
#include "norva/util/cTools.h"
#include "platform/Prop.h"
#include "platform/Window.h"
#include "support/RenderFixture.h"

#include <gtest/gtest.h>

using namespace render_test;

namespace {

class MaskTest : public RenderTest {
protected:
    void TearDown() override
    {
        RenderTest::TearDown();
    }
};

} // namespace

TEST_F(MaskTest, TextureShowsThroughTheOpaquePartOfItsMask)
{
    auto tex = solid({255, 128, 0, 255});
    // Two pixels stretched over the 40-pixel quad: x 10 to 30 is opaque and 30 to 50 clear, so the
    // samples at 20 and 40 sit mid-half.
    auto mask = texture(2, 1, [](int x, int) {
        return x == 0 ? Pixel{255, 255, 255, 255} : Pixel{0, 0, 0, 0};
    });
    auto prop = plat::Prop::create();
    norva::T::mfSetTextureWithMask(prop, tex, mask, 40, 40);
    ASSERT_TRUE(prop->getShader()) << "the mask shader builds on the GL back end";
    // The quad lies above the prop's location: (0, -height) .. (width, 0).
    prop->setLoc(10, 60);
    auto layer = pixelLayer();
    layer->insertProp(prop);
    plat::Window::get().setClearColor(0, 0, 1, 1);
    frame({layer});
    EXPECT_TRUE(near(at(20, 40), {255, 128, 0})) << "under the opaque half of the mask";
    EXPECT_TRUE(near(at(40, 40), {0, 0, 255})) << "under the clear half";
    EXPECT_TRUE(near(at(20, 70), {0, 0, 255})) << "nothing below the location";
}

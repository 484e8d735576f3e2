/*
 * Collects the pool contexts that registration hands to its callback and tries out their creators
 * and resetter. The order matters, since the contexts are read by index: sprites first, without a
 * resetter, then display objects, whose resetter must drop the texture before an object is used
 * again.
 */
#include "norva/display/DisplayPools.h"
#include "norva/display/Sprite.h"
#include "platform/Texture.h"
#include "support/DisplayFixture.h"

#include <gtest/gtest.h>

using namespace norva;

class DisplayPoolsTest : public testing_support::DisplayFixture {};

TEST_F(DisplayPoolsTest, TheSpriteAndDisplayObjectContexts)
{
    std::vector<DisplayPoolContext> contexts;
    registerDisplayPoolContexts([&](const DisplayPoolContext& c) { contexts.push_back(c); });
    ASSERT_EQ(contexts.size(), 2u);
    EXPECT_EQ(contexts[0].name, "cSprite");
    EXPECT_TRUE(std::dynamic_pointer_cast<Sprite>(contexts[0].creator()));
    EXPECT_FALSE(contexts[0].resetter);
    EXPECT_EQ(contexts[1].name, "cDispObj");
    auto o = std::dynamic_pointer_cast<DisplayObject>(contexts[1].creator());
    ASSERT_TRUE(o);
    o->prop()->setTexture(plat::Texture::create());
    contexts[1].resetter(o);
    EXPECT_EQ(o->prop()->texture(), nullptr) << "a returned object loses its texture";
}

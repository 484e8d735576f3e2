// The widget gallery drawn after the game's skin is merged, as the extension step merges it: the
// plain button shows the skin's button picture, stretched over it as a plain image. The frame is
// kept as build/test-output/widget_gallery_skin.png.
#include "norva/manager/ThemeManager.h"
#include "norvaExt/norvaExtenders.h"
#include "platform/FileSystem.h"
#include "platform/Image.h"
#include "platform/Window.h"
#include "support/GalleryRun.h"
#include "support/WidgetGallery.h"

#include <gtest/gtest.h>

using namespace norva;
using testing_support::Pixel;
using testing_support::WidgetGallery;

namespace {

class SkinnedGallery : public testing_support::GalleryRunBase {
protected:
    void SetUp() override
    {
        setUpWorld();
        if (HasFatalFailure())
            return;
        ThemeManager::setFileReader(nullptr);
        auto skin = ThemeManager::readThemeFile(SKIN_THEME_PATH);
        ASSERT_TRUE(skin);
        ThemeManager::get().addUserTheme(*skin);
        gallery = WidgetGallery::create();
        openScene("gallery", gallery);
    }
    void TearDown() override
    {
        gallery.reset();
        tearDownWorld();
    }
    std::shared_ptr<WidgetGallery> gallery;
};

} // namespace

TEST_F(SkinnedGallery, TheButtonShowsTheSkinsButtonPicture)
{
    auto bytes = plat::fs::readFile("games/r/ui/skins/default/btn_bg1.png");
    ASSERT_TRUE(bytes);
    auto picture = plat::decodeImage(*bytes, "btn_bg1.png");
    ASSERT_TRUE(picture);
    plat::Window& w = plat::Window::get();
    ASSERT_TRUE(w.capture(drawFrame("widget_gallery_skin.png")));
    ASSERT_TRUE(w.readPixels(m_pixels));
    // The gallery's button: 180 x 60 at (30, 30); points clear of its label and of the picture's
    // rim, mapped onto the picture stretched over the button.
    for (const auto& [bx, by] : {std::pair{16, 32}, std::pair{164, 32}, std::pair{20, 44}}) {
        const int tx = bx * picture->width / 180, ty = by * picture->height / 60;
        const std::uint8_t* p = &picture->pixels[(static_cast<std::size_t>(ty) * picture->width + tx) * 4];
        EXPECT_TRUE(near(pixel(30 + bx, 30 + by), Pixel{p[0], p[1], p[2]}, 12)) << bx << ", " << by;
    }
}

// One of each widget on one view, opened by the scene manager over an offscreen 960 × 640 window,
// driven by pointer input injected where the device's own enters (platform input → input
// manager → scene → touch routing) and by text typed into the desktop's soft keyboard; checked
// by the event sequences the widgets give and by sampled pixels of the drawn frame, which is
// kept as build/test-output/widget_gallery.png. Only the default theme and the gallery theme
// are in use, so the pixels do not depend on the game's own skin.
#include "platform/SoftKeyboard.h"
#include "platform/Window.h"
#include "support/GalleryRun.h"
#include "support/RunBinary.h"
#include "support/WidgetGallery.h"

#include <gtest/gtest.h>

using namespace norva;
using testing_support::Pixel;
using testing_support::WidgetGallery;

namespace {

constexpr int TOLERANCE = 6;

class WidgetGalleryRun : public testing_support::GalleryRun<WidgetGallery> {
protected:
    WidgetGalleryRun() : GalleryRun("gallery") {}
};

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
    const std::string shot = drawFrame("widget_gallery.png");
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
        EXPECT_TRUE(near(pixel(s.x, s.y), s.want, TOLERANCE))
            << s.what << " at (" << s.x << ", " << s.y << ")";
}

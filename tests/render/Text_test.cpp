/*
 * Draws text boxes directly through props, without the label classes, and checks ink by counting
 * coloured pixels around each placed character. One test mixes an outlined font with a bitmap
 * digit strip in a single batch. The other follows the glyph page over three frames by its upload
 * count. Box coordinates become screen coordinates by adding the prop's location, so the offsets
 * in the checks must change together with those given to textProp.
 */
#include "games/globals/GameConst.h"
#include "norva/core/Value.h"
#include "norva/manager/FontManager.h"
#include "norva/manager/ResourceManager.h"
#include "platform/Prop.h"
#include "platform/TextBox.h"
#include "platform/Window.h"
#include "support/RenderFixture.h"
#include "support/TextFixtures.h"

#include <filesystem>
#include <functional>

using namespace render_test;
using namespace plat;

namespace {

// Screenshots of these tests stay in build/test-output/render for a look by eye.
std::string outputFile(const std::string& name)
{
    // Goes from the resource folder to its sibling test-output, so the result depends on
    // VELKIN_RES_DIR having no trailing slash.
    auto dir = std::filesystem::path(VELKIN_RES_DIR).parent_path() / "test-output" / "render";
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

class TextRenderTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        // Stored as (64, 64, 128), which is neither white nor black by the tests below, so empty
        // areas never count as ink or outline.
        Window::get().setClearColor(0.25f, 0.25f, 0.5f, 1);
        norva::ResourceManager::get().initialize();
    }
    void TearDown() override
    {
        RenderTest::TearDown();
    }

    // The box itself is the prop's deck, so moving the prop shifts all its characters by the same
    // amount while placedChars keeps reporting positions local to the box.
    static std::shared_ptr<Prop> textProp(const std::shared_ptr<TextBox>& box, double x, double y)
    {
        auto p = Prop::create();
        p->setDeck(box);
        p->setLoc(x, y);
        return p;
    }

    // Pixels of the rectangle [x0, x1) × [y0, y1) that pass the test.
    int count(int x0, int y0, int x1, int y1, const std::function<bool(const Pixel&)>& test) const
    {
        // Each pixel is visited once and the far edges are left out, so neighbouring rectangles
        // that share an edge never count a pixel twice.
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += test(at(x, y)) ? 1 : 0;
        return n;
    }

    // The limits leave a wide gap between white and black. Grey pixels from smoothed edges fall in
    // between and count as neither.
    static bool white(const Pixel& p) { return p.r > 230 && p.g > 230 && p.b > 230; }
    static bool black(const Pixel& p) { return p.r < 30 && p.g < 30 && p.b < 30; }
    static bool background(const Pixel& p) { return near(p, {64, 64, 128}, 2); }

    // A fixture member, so it is in place before SetUp runs and is released only after TearDown.
    testing_support::TextScope scope;
};

} // namespace

TEST_F(TextRenderTest, StyledChineseAndBitmapDigitsDraw)
{
    auto confirm = TextStyle::create();
    confirm->setColor(1, 1, 1, 1);
    confirm->setSecondColor(0, 0, 0, 1);
    confirm->setSize(24);
    auto chinese = TextBox::create();
    // With the prop at (8, 8) this box covers x 8 to 148 and y 8 to 48, the rows scanned for each
    // character below.
    chinese->setRect(0, 0, 140, 40);
    chinese->setStyle(confirm);
    chinese->setString("确认退出？");

    auto digits = TextBox::create();
    digits->setFont(norva::FontManager::get().request(velkin::NUM3_PNG, 1, std::string(velkin::NUM3_CODES),
                                                      std::nullopt, norva::Value(false), norva::Value(true)));
    // Stops here if the request gave another kind of font, since the colour checks on the digits
    // hold only for the strip's own pixels.
    ASSERT_EQ(digits->getFont()->kind(), Font::Kind::GlyphStrip);
    digits->setTextSize(1);
    digits->setCharSpacing(-2);
    digits->setRect(0, 0, 150, 40);
    digits->setString("90817");

    auto layer = pixelLayer();
    layer->insertProp(textProp(chinese, 8, 8));
    layer->insertProp(textProp(digits, 8, 64));
    frame({layer});
    ASSERT_TRUE(Window::get().capture(outputFile("text_chinese_and_digits.png")));
    EXPECT_EQ(stats().batches, 1u) << "both texts draw from the one glyph atlas list";

    // Every one of the five characters has white ink and a black outline around it.
    const auto& placed = chinese->placedChars();
    ASSERT_EQ(placed.size(), 5u);
    for (const auto& c : placed) {
        // Only the columns come from the cell; the rows are the full height of the box. A
        // character drawn too high or too low within the box would still pass.
        const int x0 = 8 + static_cast<int>(c.cellX0), x1 = 8 + static_cast<int>(c.cellX1);
        EXPECT_GT(count(x0, 8, x1, 48, white), 8) << "character " << c.index;
        EXPECT_GT(count(x0, 8, x1, 48, black), 8) << "character " << c.index;
    }
    // Nothing outside the texts.
    EXPECT_EQ(count(0, 50, 160, 62, [](const Pixel& p) { return !background(p); }), 0);
    // Seven pixels right of the box's edge at 148, so text running past its rectangle would show
    // here.
    EXPECT_TRUE(background(at(155, 20)));

    // The digits in the strip's red over its dark outline; the separator columns never show.
    const int red =
        count(0, 60, 160, 120, [](const Pixel& p) { return p.r > 180 && p.g < 120 && p.b < 110; });
    // A total for all digits together. One missing digit could hide in it, so the loop below also
    // asks each digit for more than ten red pixels.
    EXPECT_GT(red, 100);
    EXPECT_EQ(count(0, 0, W, H, [](const Pixel& p) { return p.r > 200 && p.g < 60 && p.b > 200; }), 0);
    for (const auto& c : digits->placedChars())
        EXPECT_GT(count(8 + static_cast<int>(c.x0), 64, 8 + static_cast<int>(c.x1), 104,
                        [](const Pixel& p) { return p.r > 180 && p.g < 120; }),
                  10)
            << "digit " << c.index;
    // Five digits must fit the width of 150 without wrapping. A second line would move some of
    // them out of the rows scanned above.
    EXPECT_EQ(digits->lines().size(), 1u);
}

TEST_F(TextRenderTest, GlyphsAddedLaterReachTheUploadedPage)
{
    auto box = TextBox::create();
    box->setRect(0, 0, 150, 40);
    // A single glyph first, so the page is already uploaded when the next string asks for more.
    box->setString("确");
    auto layer = pixelLayer();
    layer->insertProp(textProp(box, 4, 4));
    frame({layer});
    EXPECT_GT(count(0, 0, 40, 40, white), 10);

    // The first character is on the page already and only the other two are new, so this frame has
    // something to send but not a whole new text.
    box->setString("确认退");
    frame({layer});
    EXPECT_EQ(stats().uploads, 1u) << "the page sends the rows of the new glyphs";
    const auto& placed = box->placedChars();
    // All three are checked, the old glyph too, because an upload that wrote the wrong rows could
    // damage what was already there.
    ASSERT_EQ(placed.size(), 3u);
    for (const auto& c : placed)
        EXPECT_GT(count(4 + static_cast<int>(c.cellX0), 4, 4 + static_cast<int>(c.cellX1), 44, white), 10)
            << "character " << c.index;
    ASSERT_TRUE(Window::get().capture(outputFile("text_added_glyphs.png")));

    // The text is unchanged, so a page that stayed marked as changed after its upload would show
    // up here as a second one.
    frame({layer});
    EXPECT_EQ(stats().uploads, 0u) << "nothing new, nothing sent";
}

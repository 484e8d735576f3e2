/*
 * Draws a styled TextLabel and a TextLabelBmp on one layer and judges the frame by counting pixels
 * of given colours inside each character's cell. The fixture sets a bluish clear colour that none
 * of the ink colours match, so ink, outline and background can be told apart. Styles are set up
 * before the labels, the labels before the frame, and pixels are read only after it. The frame is
 * also saved as a picture.
 */
#include "games/globals/GameConst.h"
#include "norva/core/Application.h"
#include "norva/display/Layer.h"
#include "norva/display/TextLabel.h"
#include "norva/display/TextLabelBmp.h"
#include "norva/manager/FontManager.h"
#include "norva/manager/ResourceManager.h"
#include "platform/TextStyle.h"
#include "platform/Window.h"
#include "support/ActionRootScope.h"
#include "support/RenderFixture.h"
#include "support/TextFixtures.h"

#include <filesystem>
#include <functional>

using namespace render_test;

namespace {

// The screenshot stays in build/test-output/render for a look by eye.
std::string outputFile(const std::string& name)
{
    // parent_path drops the last component, so a resource folder build/res leads to
    // build/test-output/render. A trailing slash in VELKIN_RES_DIR would make it drop only the
    // slash and put the output inside the resource folder.
    auto dir = std::filesystem::path(VELKIN_RES_DIR).parent_path() / "test-output" / "render";
    // Does nothing when the folders are there already, and throws when they can't be made, which
    // fails the test at this point.
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

// The two scope members are built before SetUp and destroyed after TearDown, in reverse order, so
// they outlast everything the test body creates locally.
class TextLabelRender : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        // Set after the base set-up, so this is the last clear colour chosen before the test body.
        // 0.25 * 255 gives 64 and 0.5 * 255 gives 128, the values background() compares with.
        plat::Window::get().setClearColor(0.25f, 0.25f, 0.5f, 1);
        norva::ResourceManager::get().initialize();
    }
    void TearDown() override
    {
        RenderTest::TearDown();
    }

    // The bounds are cut to whole pixels and the far edge is left out: x from 8.6 to 20.4 scans
    // columns 8 to 19. An empty or reversed rectangle counts 0.
    int count(double x0, double y0, double x1, double y1, const std::function<bool(const Pixel&)>& test) const
    {
        int n = 0;
        for (int y = static_cast<int>(y0); y < static_cast<int>(y1); ++y)
            for (int x = static_cast<int>(x0); x < static_cast<int>(x1); ++x)
                n += test(at(x, y)) ? 1 : 0;
        return n;
    }

    static bool white(const Pixel& p) { return p.r > 230 && p.g > 230 && p.b > 230; }
    static bool black(const Pixel& p) { return p.r < 30 && p.g < 30 && p.b < 30; }
    // The markup style's (1, 0.8, 0) is drawn as about (255, 204, 0). The limit on blue keeps
    // white out, and blended edge pixels mostly match none of these tests.
    static bool yellow(const Pixel& p) { return p.r > 230 && p.g > 180 && p.g < 230 && p.b < 30; }
    static bool background(const Pixel& p) { return near(p, {64, 64, 128}, 2); }

    testing_support::ActionRootScope root;
    testing_support::TextScope scope;
};

} // namespace

TEST_F(TextLabelRender, StyledChineseAndBitmapDigitLabelsDraw)
{
    // The game's default style pairing (white over a black outline) and a yellow markup style.
    auto def = plat::TextStyle::create();
    def->setColor(1, 1, 1, 1);
    def->setSecondColor(0, 0, 0, 1);
    def->setSize(24);
    // The label below names no style in its table, so its unmarked characters depend on this
    // default being in place.
    norva::TextLabel::DEFAULT_TEXT_STYLE = def;
    auto tip = plat::TextStyle::create();
    tip->setColor(1, 0.8, 0, 1);
    // The registry name must equal the tag in the label's markup. This style sets no second
    // colour, which is why the marked characters are expected to have no outline.
    plat::StyleRegistry::get().set("tipRender", tip);

    auto layer = norva::Layer::create(norva::Table::record({{"size", norva::Table::list({W, H})}}));
    auto chinese = norva::TextLabel::create(norva::Table::record({
        {"autoFitSize", true},
        {"text", "确认<tipRender>退出</>？"},
        {"pos", norva::Table::list({8, 8})},
        {"layer", norva::Value(layer)},
    }));
    auto digits = norva::TextLabelBmp::create(norva::Table::record({
        {"bitmapFont", norva::Table::list({velkin::NUM3_PNG, 1, velkin::NUM3_CODES, false, true})},
        {"charSpacing", -2},
        {"autoFitSize", true},
        {"layer", norva::Value(layer)},
    }));
    // Passed as a number and shown as five digits, the count checked at the end.
    digits->setText(90817);
    digits->setPos(8, 64);
    ASSERT_EQ(digits->textBox()->getFont()->kind(), plat::Font::Kind::GlyphStrip);

    frame({layer->platLayerPtr()});
    ASSERT_TRUE(plat::Window::get().capture(outputFile("text_labels.png")));
    EXPECT_EQ(stats().batches, 1u) << "both labels draw from the one glyph atlas list";

    // The fitted label's rectangle holds the five characters: white ink with the default style's
    // black outline, the marked two in yellow without one; nothing draws outside the labels.
    EXPECT_EQ(chinese->getPos(), (std::pair<double, double>{8, 8}));
    const auto& placed = chinese->textBox()->placedChars();
    // The tags take up no characters: two before the markup, two inside it and the question mark
    // after it. Indices start at 1, so the marked ones are 3 and 4.
    ASSERT_EQ(placed.size(), 5u);
    const auto [left, top] = chinese->getPos();
    const auto rect = chinese->textBox()->getRect();
    for (const auto& c : placed) {
        // Cells are measured in the box's own space, whose origin need not be its left edge. With
        // a label at 8, a rectangle starting at -20 and a cell at -20, the cell lands on screen at
        // 8.
        const double x0 = left + c.cellX0 - rect[0], x1 = left + c.cellX1 - rect[0];
        const double y0 = top + c.cellY0 - rect[1], y1 = top + c.cellY1 - rect[1];
        const bool marked = c.index == 3 || c.index == 4;
        EXPECT_GT(count(x0, y0, x1, y1, marked ? yellow : white), 8) << "character " << c.index;
        // The other style's colour must be wholly absent, which catches a style run that starts or
        // ends one character off.
        EXPECT_EQ(count(x0, y0, x1, y1, marked ? white : yellow), 0) << "character " << c.index;
        if (marked) {
            EXPECT_EQ(count(x0, y0, x1, y1, black), 0) << "the yellow style has no second colour";
        } else {
            EXPECT_GT(count(x0, y0, x1, y1, black), 8) << "character " << c.index;
        }
    }
    EXPECT_LE(chinese->getRight(), W);
    EXPECT_EQ(count(0, chinese->getBottom() + 1, W, digits->getTop() - 1,
                    [](const Pixel& p) { return !background(p); }),
              0);
    EXPECT_TRUE(background(at(W - 3, 20)));

    // The digits in the strip's own red, drawn white-tinted, with no magenta separator showing.
    EXPECT_EQ(digits->getColor(), (std::array<double, 4>{1, 1, 1, 1}));
    int drawn = 0;
    for (const auto& c : digits->textBox()->placedChars()) {
        const double dx = digits->getLeft() - digits->textBox()->getRect()[0];
        const double dy = digits->getTop() - digits->textBox()->getRect()[1];
        // The comparison is made before the addition, so each digit adds 1 when it has more than
        // ten red pixels and 0 otherwise.
        drawn += count(dx + c.x0, dy + c.y0, dx + c.x1, dy + c.y1,
                       [](const Pixel& p) { return p.r > 180 && p.g < 120 && p.b < 110; }) > 10;
    }
    EXPECT_EQ(drawn, 5) << "every digit shows";
    EXPECT_EQ(count(0, 0, W, H, [](const Pixel& p) { return p.r > 200 && p.g < 60 && p.b > 200; }), 0);
}

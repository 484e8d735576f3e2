/*
 * Checks how a text label turns values, fonts, styles and parameters into placed characters and a
 * size. Many tests use a strip font with blocks 10 wide and 20 tall, so a fitted box can be worked
 * out by hand: the blocks plus a padding of 2, made even. Font files come from an in-memory map
 * filled by the test, and the log is searched for the messages about bad input. Counting parents
 * and a layout that rewrites its children on each pass show that a label asks for layout only when
 * something has changed.
 */
#include "norva/display/Group.h"
#include "norva/display/TextLabel.h"
#include "norva/display/TextLabelBmp.h"
#include "norva/gui/Component.h"
#include "norva/gui/LayoutManager.h"
#include "norva/manager/FontManager.h"
#include "platform/FileSystem.h"
#include "platform/Shader.h"
#include "platform/TextStyle.h"
#include "platform/Utf8.h"
#include "support/DisplayFixture.h"
#include "support/TextFixtures.h"

#include <gtest/gtest.h>
#include <map>

using namespace norva;
using plat::Font;
using plat::StyleRegistry;
using plat::TextStyle;
using testing_support::blockFont;

namespace {

using Size = std::pair<double, double>;

// Solid blocks 10 wide and 20 tall for every character the tests lay out (a space is blank).
const char* const CODES = "abcdefghijklmnopqrstuvwxyz 0123456789确认退出游戏任务奖励，。？";

// A parent that counts the layout invalidations it is asked for, as a widget would.
class LayoutProbe : public Group {
public:
    static std::shared_ptr<LayoutProbe> create() { return make<LayoutProbe>(); }
    // Presents the probe as a component, the kind of parent whose layout a label invalidates.
    bool isComponent() const override { return true; }
    void invalidateLayout() override { ++invalidations; }
    int invalidations = 0;
};

class TextLabelTest : public testing_support::DisplayFixture {
protected:
    void SetUp() override
    {
        // Both readers answer from the files map, so a test has to fill in a path before a label
        // asks for it. A path that is not there is reported as unreadable.
        FontManager::setReaders({[this](const std::string& path) { return file(path); },
                                 [this](const std::string& path) { return file(path); }});
    }
    void TearDown() override {}

    std::optional<std::string> file(const std::string& path) const
    {
        auto it = files.find(path);
        return it == files.end() ? std::nullopt : std::optional<std::string>(it->second);
    }

    // A label in the block font at its one-to-one size.
    std::shared_ptr<TextLabel> label(const std::string& text = "")
    {
        auto l = TextLabel::create();
        // No size is given, so the label stays at its default of 24, the size at which the strip
        // is drawn unscaled.
        l->setFont(blocks);
        l->setText(text);
        return l;
    }

    // Reads the text back from the placed characters and not from getText, so markup tags are gone
    // and only what was laid out remains.
    static std::string shown(TextLabel& l)
    {
        std::string out;
        for (const auto& c : l.textBox()->placedChars())
            plat::appendUtf8(out, c.code);
        return out;
    }

    // Builds an opaque style. Without a size argument the size stays unset, and text in this style
    // keeps the size of the label around it.
    static std::shared_ptr<TextStyle> style(float r, float g, float b,
                                            std::optional<double> size = std::nullopt)
    {
        auto s = TextStyle::create();
        s->setColor(r, g, b, 1);
        if (size)
            s->setSize(*size);
        return s;
    }

    // Declared first, so it is built before the map and the font below and destroyed after them.
    // The tests set the shared default style and register named styles without undoing either
    // themselves.
    testing_support::TextScope scope;
    std::map<std::string, std::string> files;
    // Has glyphs only for CODES, so any other character, such as a capital letter, goes to a
    // fallback font.
    std::shared_ptr<Font> blocks = blockFont(CODES, 10, 20);
};

} // namespace

TEST_F(TextLabelTest, StartsInTheSystemFontUntilTheSharedDefaultStyleIsSet)
{
    // Created while no default style is set and looked at again further down, to show that a style
    // set later does not reach existing labels.
    auto before = TextLabel::create("确认");
    EXPECT_EQ(before->getText(), "确认");
    EXPECT_EQ(before->textBox()->getFont(), Font::systemFont());
    // The label reports only what it remembers, so the second value is empty, while its text box
    // reports 72 for the same thing.
    EXPECT_EQ(before->getTextSize(),
              (std::pair<std::optional<double>, std::optional<double>>{24, std::nullopt}));
    EXPECT_EQ(before->textBox()->getTextSize(), (std::pair<double, double>{24, 72}));
    EXPECT_EQ(before->getColor(), (std::array<double, 4>{1, 1, 1, 1}));
    EXPECT_FALSE(before->getStyle());
    EXPECT_EQ(before->textBox(), before->prop()->getDeck()) << "the text box is the label's deck";

    auto shared = style(1, 1, 0, 30);
    shared->setFont(blocks);
    // A label picks this up when it is created, so it has to be set before a and b are made.
    TextLabel::DEFAULT_TEXT_STYLE = shared;
    auto a = TextLabel::create(), b = TextLabel::create();
    EXPECT_EQ(a->getStyle(), shared);
    EXPECT_EQ(b->getStyle(), shared);
    EXPECT_EQ(a->textBox()->getFont(), blocks);
    // The 30 comes from the style and shows at the text box. The label keeps a separate record of
    // a size given to it directly, and a style does not fill that record.
    EXPECT_EQ(a->textBox()->getTextSize().first, 30);
    EXPECT_EQ(a->getTextSize().first, std::nullopt) << "no size was given to the label";
    EXPECT_FALSE(before->getStyle()) << "a label made before keeps what it had";

    auto bmp = TextLabelBmp::create();
    EXPECT_EQ(bmp->getStyle(), shared);
}

TEST_F(TextLabelTest, SetTextShowsTheTextFormOfTheValue)
{
    // A whole double loses its fraction, so -3.0 becomes -3. At 1e15 the exponent form is used,
    // while 123456789.125 keeps all its digits.
    const std::vector<std::pair<Value, std::string>> cases = {
        {12, "12"},       {0.1, "0.1"},     {0.5, "0.5"},
        {-3.0, "-3"},     {1e15, "1e+15"},  {true, "true"},
        {false, "false"}, {"确认", "确认"}, {123456789.125, "123456789.125"},
    };
    auto l = label();
    for (const auto& [value, text] : cases) {
        l->setText(value);
        EXPECT_EQ(l->getText(), text) << toText(value);
    }
    l->setText("ab");
    EXPECT_EQ(shown(*l), "ab");
}

TEST_F(TextLabelTest, FitSizeAddsThePaddingAndMakesEachValueEven)
{
    // The width is odd so that the sum with the default padding of 2 is odd as well and the step
    // to an even value shows.
    auto wide = blockFont("a", 37, 20);
    auto l = TextLabel::create();
    l->setFont(wide);
    l->setText("a");
    // Characters are counted from one, and the result is read as left, top, right, bottom.
    auto b = l->getStringBounds(1, 1);
    ASSERT_TRUE(b);
    EXPECT_EQ((*b)[2] - (*b)[0], 37);
    EXPECT_EQ((*b)[3] - (*b)[1], 20);
    l->fitSize();
    EXPECT_EQ(l->getSize(), (Size{40, 22})) << "37 + 2 = 39 made 40; 20 + 2 = 22";
    EXPECT_FALSE(l->isAutoFitting());

    l->setFitPadding(4, 1);
    l->fitSize();
    EXPECT_EQ(l->getSize(), (Size{42, 22})) << "41 made 42, 21 made 22";

    // The padding of 4 and 1 is still set, but an empty text gets no padding at all, so the size
    // is 0 by 0 and not 4 by 2.
    l->setText("");
    l->fitSize();
    EXPECT_EQ(l->getSize(), (Size{0, 0})) << "no text";

    auto blocksLabel = label("abcd");
    // The argument limits how many characters are measured: 2 * 10 + 2 = 22. The text itself stays
    // whole, as the next fit shows with 42.
    blocksLabel->fitSize(2);
    EXPECT_EQ(blocksLabel->getSize(), (Size{22, 22})) << "the first two characters";
    blocksLabel->fitSize();
    EXPECT_EQ(blocksLabel->getSize(), (Size{42, 22}));
}

TEST_F(TextLabelTest, ADirectFitLeavesTheTopLeftCornerAtTheLocationMinusThePivot)
{
    auto l = label("abc");
    l->setSize(100, 60);
    l->setLoc(50, 10);
    // A fit called directly puts the corner at the location minus the pivot, and with no pivot set
    // that is 50, 10 itself. An automatic fit keeps the corner where it was instead.
    l->fitSize();
    EXPECT_EQ(l->getSize(), (Size{32, 22}));
    EXPECT_EQ(l->getPos(), (std::pair<double, double>{50, 10}));

    // The location is set again after the pivot so that the sums start from 50, 10: 50 - 5 = 45
    // and 10 - 4 = 6.
    l->setPiv(5, 4);
    l->setLoc(50, 10);
    l->fitSize();
    EXPECT_EQ(l->getPos(), (std::pair<double, double>{45, 6}));
}

TEST_F(TextLabelTest, AutoFitSizeRefitsOnEveryTextAndSizeKeepingTheTopLeftCorner)
{
    auto l = label();
    l->setAutoFitSize(true);
    l->setPos(100, 50);
    l->setText("abcd");
    EXPECT_EQ(l->getSize(), (Size{42, 22}));
    EXPECT_EQ(l->getPos(), (std::pair<double, double>{100, 50}));
    // The fit has ended by the time setText returns, so this reads false although auto-fit is
    // still switched on.
    EXPECT_FALSE(l->isAutoFitting());

    l->setText("ab");
    EXPECT_EQ(l->getSize(), (Size{22, 22}));
    EXPECT_EQ(l->getPos(), (std::pair<double, double>{100, 50}));

    l->setPos(10, 20);
    // The 300 by 200 does not last: the call fits again before it returns, and two blocks give 2 *
    // 10 + 2 = 22.
    l->setSize(300, 200);
    EXPECT_EQ(l->getSize(), (Size{22, 22})) << "a new size is fitted again";
    EXPECT_EQ(l->getPos(), (std::pair<double, double>{10, 20})) << "at the corner the size was given for";
    EXPECT_FALSE(l->isAutoFitting());

    l->setText("");
    EXPECT_EQ(l->getSize(), (Size{0, 0}));
}

TEST_F(TextLabelTest, AutoFitHeightWrapsALongChineseLineAtTheWidth)
{
    auto l = label();
    l->setAutoFitHeight(true);
    l->setPos(30, 40);
    l->setSize(45, 10);
    EXPECT_EQ(l->getSize(), (Size{45, 0})) << "no text: no height";
    // At a width of 45 four blocks of 10 fit and a fifth would need 50, so ten characters fall
    // into lines of 4, 4 and 2. Three lines of 20 plus the padding of 2 make 62.
    l->setText("确认退出游戏任务奖励");
    EXPECT_EQ(l->getSize(), (Size{45, 62})) << "four characters a line, three lines, plus the padding";
    EXPECT_EQ(l->getPos(), (std::pair<double, double>{30, 40}));
    const auto& lines = l->textBox()->lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].count, 4);
    EXPECT_EQ(lines[1].count, 4);
    EXPECT_EQ(lines[2].count, 2);
    for (const auto& line : lines)
        EXPECT_LE(line.width, 45);

    // Closing punctuation never starts a line: it takes the last character along.
    l->setText("确认退出。游戏");
    ASSERT_EQ(l->textBox()->lines().size(), 2u);
    // Lines count their first character from one. A plain break after four characters would start
    // this line with the full stop at 5; the break moves back by one, so it starts at 4.
    EXPECT_EQ(l->textBox()->lines()[1].first, 4);

    // The system font wraps the same way at the width, every line within it.
    auto sys = TextLabel::create();
    sys->setAutoFitHeight(true);
    // The 0 is only a start value, since the height follows from the text while the width of 120
    // is kept.
    sys->setSize(120, 0);
    sys->setText("确认退出游戏吗这是一段很长的中文文本需要在标签的宽度处换行显示");
    EXPECT_EQ(sys->getWidth(), 120);
    const auto& sysLines = sys->textBox()->lines();
    ASSERT_GT(sysLines.size(), 3u);
    for (const auto& line : sysLines)
        EXPECT_LE(line.width, 120);
    double block = 0;
    for (const auto& line : sysLines)
        block += line.ascent + line.descent;
    // The line heights of this font are not known in advance, so the height is checked as a range:
    // 2 for the padding, and up to 1 more for the step to an even value.
    EXPECT_GE(sys->getHeight(), block + 2);
    EXPECT_LE(sys->getHeight(), block + 3);
}

TEST_F(TextLabelTest, MarkupSwitchesStylesMidLine)
{
    // The markup below refers to these entries by name. The second one carries 48, twice the
    // strip's unscaled 24, so its block becomes 20 wide and 40 tall.
    StyleRegistry::get().set("tipLabel", style(1, 0, 0));
    StyleRegistry::get().set("bigLabel", style(0, 0, 1, 48));
    auto l = label("ab<tipLabel>cd</>e<bigLabel>f</>");
    const auto& placed = l->textBox()->placedChars();
    // Tags are not placed, so six characters remain. The closing tag ends the red run, which is
    // why e is white again. Stopping here on a wrong count keeps the indexed reads below within
    // range.
    ASSERT_EQ(placed.size(), 6u);
    const std::array<float, 4> white{1, 1, 1, 1}, red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    const std::array<float, 4> want[] = {white, white, red, red, white, blue};
    for (std::size_t i = 0; i < placed.size(); ++i) {
        EXPECT_EQ(placed[i].color, want[i]) << i;
        EXPECT_EQ(placed[i].line, 1) << i;
    }
    EXPECT_EQ(placed[5].x1 - placed[5].x0, 20) << "the big style doubles the strip";
    l->fitSize();
    EXPECT_EQ(l->getSize(), (Size{72, 42})) << "five blocks of 10, one of 20, the line 40 tall";
}

TEST_F(TextLabelTest, AlignmentPlacesTheTextInTheRectangle)
{
    struct Case {
        std::optional<std::string> h, v;
        double x0, y0;
    };
    // The rectangle is centred on the origin and the text is 40 by 20. Centred, it starts at -20,
    // -10; at the right, 100 - 40 = 60; at the bottom, 50 - 20 = 30. An unknown horizontal name
    // falls back to left, and missing values fall back to left and top, whatever the row before
    // had set.
    const Case cases[] = {
        {"left", "top", -100, -50},  {"center", "center", -20, -10},  {"right", "bottom", 60, 30},
        {"center", "top", -20, -50}, {"nowhere", "bottom", -100, 30}, {std::nullopt, std::nullopt, -100, -50},
    };
    auto l = label("abcd");
    l->setSize(200, 100);
    for (const Case& c : cases) {
        l->setAlign(c.h, c.v);
        auto b = l->getStringBounds(1, 4);
        ASSERT_TRUE(b);
        EXPECT_EQ((*b)[0], c.x0) << c.h.value_or("-") << " " << c.v.value_or("-");
        EXPECT_EQ((*b)[1], c.y0) << c.h.value_or("-") << " " << c.v.value_or("-");
    }
}

TEST_F(TextLabelTest, FontsAndSizesOfOneLabelLeaveTheSharedStyleAlone)
{
    auto shared = style(1, 1, 1, 30);
    shared->setFont(Font::systemFont());
    shared->setSecondColor(0, 0, 0, 1);
    TextLabel::DEFAULT_TEXT_STYLE = shared;
    auto a = TextLabel::create(), b = TextLabel::create();

    // Sets the size on one of two labels that share a style, so a write that went through to the
    // style would show up at b.
    a->setTextSize(40);
    EXPECT_EQ(shared->getSize(), 30.0);
    EXPECT_EQ(b->textBox()->getTextSize().first, 30) << "the size is a's alone";
    EXPECT_EQ(a->textBox()->getTextSize().first, 40);
    EXPECT_EQ(a->getStyle(), shared) << "a size alone makes no style";

    a->setFont(std::string_view("SYSTEM"));
    EXPECT_EQ(a->getStyle(), shared) << "the same font file keeps the shared style";

    a->setFont(blocks);
    EXPECT_NE(a->getStyle(), shared) << "a font from another file: a style of its own";
    ASSERT_TRUE(a->getStyle());
    // The style made for a has no font of its own; the font sits in the text box.
    EXPECT_FALSE(a->getStyle()->getFont());
    EXPECT_EQ(a->textBox()->getFont(), blocks);
    EXPECT_EQ(a->textBox()->getTextSize().first, 40) << "the remembered size again";
    EXPECT_EQ(shared->getFont(), Font::systemFont());
    EXPECT_EQ(shared->getSize(), 30.0);
    EXPECT_TRUE(shared->getSecondColor());
    EXPECT_EQ(b->getStyle(), shared);
    EXPECT_EQ(b->textBox()->getFont(), Font::systemFont());

    // Unlike a, this label has no remembered size. After the font change it has to keep the 30
    // taken from the shared style and not drop to the default of 24.
    auto c = TextLabel::create();
    c->setFont(blocks);
    EXPECT_EQ(c->textBox()->getTextSize().first, 30) << "no size given: the one it showed stays";
}

TEST_F(TextLabelTest, FontNamesGoThroughTheFontManagerWithTheRememberedSize)
{
    // Needs this font installed on the machine. Its bytes are offered under a short path, so the
    // path and cache checks work with the requested name.
    files["fonts/latin.ttf"] = *plat::fs::readFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    auto l = TextLabel::create();
    // The size comes before the font name, because the request to the font manager uses what the
    // label remembers at that moment.
    l->setTextSize(30, 96);
    l->setFont(std::string_view("fonts/latin.ttf"));
    auto font = l->textBox()->getFont();
    EXPECT_EQ(font->kind(), Font::Kind::TrueType);
    EXPECT_EQ(font->path(), "fonts/latin.ttf");
    // The same pointer comes back only if the path, the size 30, the codes and the 96 all match
    // the request that the label made.
    EXPECT_EQ(
        FontManager::get().request("fonts/latin.ttf", 30, std::string(TextLabel::DEFAULT_CHARCODES), 96),
        font)
        << "cached under the label's size, the default codes and the dpi";

    auto plain = TextLabel::create();
    plain->setFont(std::string_view("fonts/latin.ttf"));
    EXPECT_EQ(plain->textBox()->getFont(),
              FontManager::get().request("fonts/latin.ttf", 24, std::string(TextLabel::DEFAULT_CHARCODES)));
    // Two labels and two direct requests end in two fonts, one for size 30 at 96 and one for size
    // 24 without a dpi.
    EXPECT_EQ(FontManager::get().madeCount(), 2);
}

TEST_F(TextLabelTest, FormatTextTurnsValuesIntoTextAndShowsAMismatchedFormatAsItIs)
{
    auto l = label();
    // Markup passes through the formatting untouched, and the text "10" is accepted where the
    // format wants a whole number.
    l->setFormatText("<tipFmt>%d/%d</>", {3, "10"});
    EXPECT_EQ(l->getText(), "<tipFmt>3/10</>");
    // The text is read as the number 0.26 and rounded to 0.3, and the doubled percent sign prints
    // one.
    l->setFormatText("%.1f%%", {"0.26"});
    EXPECT_EQ(l->getText(), "0.3%");
    l->setFormatText("%.2f", {2});
    EXPECT_EQ(l->getText(), "2.00");
    l->setFormatText("%s", {0.1});
    EXPECT_EQ(l->getText(), "0.1") << "the value's text form first";
    EXPECT_TRUE(log.lines().empty());

    // A value that cannot be converted leaves the whole format string as the text. The messages
    // name both the value and the method.
    l->setFormatText("gold %d", {"lots"});
    EXPECT_EQ(l->getText(), "gold %d");
    EXPECT_TRUE(log.contains("cannot take \"lots\""));
    EXPECT_TRUE(log.contains("TextLabel setFormatText()"));
    log.clear();
    // Conversions are counted from one. The first has its value, but the text still stays the
    // plain format and is not filled in halfway to "1 of %d".
    l->setFormatText("%d of %d", {1});
    EXPECT_EQ(l->getText(), "%d of %d");
    EXPECT_TRUE(log.contains("no value for conversion 2"));

    l->setAutoFitSize(true);
    l->setFormatText("%d", {1234});
    EXPECT_EQ(l->getSize(), (Size{42, 22})) << "through setText, so it fits";
}

TEST_F(TextLabelTest, BadInputIsLoggedAndShownWithAFallback)
{
    // The capital Z is not in CODES. Each placed character records the font that draws it, so the
    // fallback applies to that character alone and a stays in the strip font.
    auto l = label("aZ");
    const auto& placed = l->textBox()->placedChars();
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[0].font, blocks.get());
    EXPECT_EQ(placed[1].font, Font::systemFont().get()) << "the strip lacks Z";
    EXPECT_TRUE(placed[1].drawn);
    EXPECT_TRUE(log.contains("no glyph for U+005A"));

    log.clear();
    // Two closing tags stand against one opening tag. The unknown style costs only its colouring,
    // and the tag that closes nothing is dropped as well.
    l->setText("<noSuchLabelStyle>ab</>c</>");
    EXPECT_EQ(shown(*l), "abc");
    EXPECT_TRUE(log.contains("no text style named \"noSuchLabelStyle\""));

    log.clear();
    auto missing = TextLabel::create();
    missing->setFont(std::string_view("fonts/none.ttf"));
    EXPECT_EQ(missing->textBox()->getFont(), Font::systemFont());
    EXPECT_TRUE(log.contains("cannot read \"fonts/none.ttf\""));
    missing->setText("确认");
    EXPECT_TRUE(missing->textBox()->placedChars()[0].drawn);

    log.clear();
    // An empty pointer is not stored as the font: the label shows the system font and logs the
    // mistake.
    missing->setFont(std::shared_ptr<Font>());
    EXPECT_EQ(missing->textBox()->getFont(), Font::systemFont());
    EXPECT_TRUE(log.contains("no font given"));

    log.clear();
    // The two bad keys fail in different ways: textSize has a setter that refuses the word,
    // leaving the size at 24, while bogus leads to a setter name that does not exist.
    auto params = TextLabel::create(Table::record({{"textSize", "big"}, {"bogus", 1}, {"text", "ok"}}));
    EXPECT_EQ(params->getText(), "ok") << "the other keys still apply";
    EXPECT_EQ(params->getTextSize().first, 24);
    EXPECT_TRUE(log.contains("calling invalid setter: setBogus"));
    EXPECT_TRUE(log.contains("must be a number"));
}

TEST_F(TextLabelTest, ParameterKeysReachTheirSetters)
{
    auto s = style(0, 1, 0);
    // A list is spread over the parameters of its setter, so textSize with 48 and 96 acts like
    // setTextSize(48, 96). A single value is passed as it is.
    auto l = TextLabel::create(Table::record({
        {"font", Value(blocks)},
        {"textSize", Table::list({48, 96})},
        {"align", Table::list({"center", "bottom"})},
        {"wordBreak", true},
        {"lineSpacing", 4},
        {"charSpacing", -2},
        {"fitPadding", Table::list({4, 6})},
        {"autoFitHeight", true},
        {"size", Table::list({100, 50})},
        {"text", "abc"},
        {"name", "caption"},
    }));
    auto& box = *l->textBox();
    EXPECT_EQ(box.getFont(), blocks);
    EXPECT_EQ(l->getTextSize(), (std::pair<std::optional<double>, std::optional<double>>{48, 96}));
    // The vertical name bottom is stored as Max.
    EXPECT_EQ(box.getHorizontalAlign(), plat::TextAlign::Center);
    EXPECT_EQ(box.getVerticalAlign(), plat::TextAlign::Max);
    EXPECT_EQ(box.getWordBreak(), plat::WordBreak::Char);
    EXPECT_EQ(box.getLineSpacing(), 4);
    EXPECT_EQ(box.getCharSpacing(), -2);
    EXPECT_EQ(l->getFitPadding(), (Size{4, 6}));
    EXPECT_TRUE(l->isAutoFitHeight());
    EXPECT_FALSE(l->isAutoFitSize());
    EXPECT_EQ(l->getText(), "abc");
    EXPECT_EQ(l->getName(), "caption");
    EXPECT_EQ(l->getWidth(), 100);
    // 20 * 64 / 24 is 53.3, which becomes 54, and the padding of 6 makes 60, already even. The
    // height of 50 in the size key gives way to the automatic fit, while the width of 100 stays.
    EXPECT_EQ(l->getHeight(), 54 + 6)
        << "48 points at 96 dpi are 64 pixels: the 20-pixel strip at 64 / 24, rounded up";

    // In formatText the first list entry is the format and the rest are its values. The number 0
    // for wordBreak ends in Word, where true gave Char above.
    auto styled = TextLabel::create(Table::record({{"style", Value(s)},
                                                   {"formatText", Table::list({"%d+%d", 1, 2})},
                                                   {"autoFitSize", true},
                                                   {"wordBreak", 0}}));
    EXPECT_EQ(styled->getStyle(), s);
    EXPECT_EQ(styled->getText(), "1+2");
    EXPECT_TRUE(styled->isAutoFitSize());
    EXPECT_EQ(styled->textBox()->getWordBreak(), plat::WordBreak::Word);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(TextLabelTest, SizeAndIncludeLayoutChangesInvalidateTheParentsLayoutOnlyWhenTheyChange)
{
    auto parent = LayoutProbe::create();
    auto l = label("abcd");
    parent->addChild(l);
    l->setSize(100, 40);
    EXPECT_EQ(parent->invalidations, 1);
    // Three ways to ask for the size the label already has; a missing width or height keeps the
    // present one.
    l->setSize(100, 40);
    l->setWidth(100);
    l->setSize(std::nullopt, std::nullopt);
    EXPECT_EQ(parent->invalidations, 1) << "the same size again";
    l->setHeight(30);
    EXPECT_EQ(parent->invalidations, 2);

    // Switching auto-fit on and setting the same text cost one invalidation between them, because
    // the size changes once.
    l->setAutoFitSize(true);
    l->setText("abcd");
    EXPECT_EQ(parent->invalidations, 3) << "fitted from 100 × 30 to 42 × 22";
    l->setText("abcd");
    l->setText("dcba");
    // The call ends at 42 by 22 again, and the 300 by 300 in between must not be reported to the
    // parent.
    l->setSize(300, 300);
    l->fitSize();
    EXPECT_EQ(parent->invalidations, 3) << "every one of them ends at 42 × 22";
    l->setText("ab");
    EXPECT_EQ(parent->invalidations, 4);

    EXPECT_TRUE(l->isIncludeLayout());
    l->setIncludeLayout(true);
    EXPECT_EQ(parent->invalidations, 4) << "already included";
    // Leaving the layout is a change for the parent as well, so it counts although the label's
    // size stays the same.
    l->setIncludeLayout(false);
    EXPECT_FALSE(l->isIncludeLayout());
    EXPECT_EQ(parent->invalidations, 5);

    auto alone = label("ab");
    alone->setIncludeLayout(false);
    EXPECT_FALSE(alone->isIncludeLayout()) << "without a parent the flag is only stored";
    auto group = Group::create();
    group->addChild(alone);
    alone->setSize(10, 10);
    alone->setIncludeLayout(true);
    EXPECT_TRUE(alone->isIncludeLayout()) << "a plain group has no layout to invalidate";
}

namespace {

// Sets the position and the size of every child that takes part, on every pass, whether they
// changed or not, as the board layout does with its cells.
class CellLayout : public plat::Object, public LayoutUpdater {
public:
    // Writes a size that an auto-fit label at once replaces with its own. If the label reported
    // that brief 120 by 40 as a change, each pass would ask for the next one and the count would
    // grow with every frame.
    void update(Component& container) override
    {
        ++updates;
        for (const auto& child : container.getChildren()) {
            if (!child->isIncludeLayout())
                continue;
            child->setPos(10, 20);
            // A child that cannot be resized gets the position only.
            if (auto* r = dynamic_cast<Resizable*>(child.get()))
                r->setSize(120, 40);
        }
    }
    int updates = 0;
};

} // namespace

TEST_F(TextLabelTest, LabelsInALayoutCellSettleInsteadOfLayingOutEveryFrame)
{
    struct Case {
        const char* name;
        bool fitSize, fitHeight;
        Size settled;
    };
    // The plain label takes the 120 by 40 of the layout. With auto-fit size, four blocks give 42
    // by 22. With auto-fit height the width of 120 stays and one line gives 20 + 2 = 22.
    const Case cases[] = {
        {"plain", false, false, {120, 40}},
        {"auto-fit size", true, false, {42, 22}},
        {"auto-fit height", false, true, {120, 22}},
    };
    for (const Case& c : cases) {
        auto cell = Component::create(Table::record({{"size", Table::list({300, 200})}}));
        auto layout = std::make_shared<CellLayout>();
        cell->setLayout(layout);
        auto l = label("abcd");
        l->setAutoFitSize(c.fitSize);
        l->setAutoFitHeight(c.fitHeight);
        cell->addChild(l);
        frames(3);
        EXPECT_EQ(l->getSize(), c.settled) << c.name;
        EXPECT_EQ(l->getPos(), (std::pair<double, double>{10, 20})) << c.name;
        const int settled = layout->updates;
        // Allows for one pass after the first, since that pass moves and resizes the label.
        EXPECT_LE(settled, 2) << c.name;
        frames(10);
        EXPECT_EQ(layout->updates, settled) << c.name << ": nothing changed, nothing laid out";
        EXPECT_EQ(LayoutManager::get().pendingLayoutCount(), 0u) << c.name;

        l->setText("abcdef");
        frames(2);
        // Six blocks make the auto-fit label 62 wide, which is a new size. In the other two cases
        // 60 still fits on one line within 120, so their sizes stay and no pass is asked for.
        EXPECT_EQ(layout->updates, settled + (c.fitSize ? 1 : 0)) << c.name << ": only a new size asks again";
        frames(10);
        EXPECT_EQ(layout->updates, settled + (c.fitSize ? 1 : 0)) << c.name;
        // The layout manager is shared by the three cases, so the cell goes before the next case
        // counts pending layouts.
        cell->dispose();
    }
}

TEST_F(TextLabelTest, BitmapLabelsDrawTheStripInItsOwnColours)
{
    // Twelve cells 8 wide and 16 tall, one for each of the ten digits and the two signs named in
    // the bitmapFont key below.
    files["digits.png"] = testing_support::stripPng(std::vector<int>(12, 8), 16, true, {255, 0, 0, 255});
    auto l = TextLabelBmp::create(Table::record({
        {"color", Table::list({0, 0, 1, 0.5})},
        {"bitmapFont", Table::list({"digits.png", 1, "0123456789-+", false, true})},
        {"charSpacing", -2},
        {"text", 90817},
    }));
    auto font = l->textBox()->getFont();
    EXPECT_EQ(font->kind(), Font::Kind::GlyphStrip);
    EXPECT_EQ(font, FontManager::get().request("digits.png", 1, std::string("0123456789-+"), std::nullopt,
                                               Value(false), Value(true)));
    // At size 1 the cells keep their own pixels: 5 * 8 - 4 * 2 + 2 = 34 wide and 16 + 2 = 18 tall.
    EXPECT_EQ(l->getTextSize().first, 1);
    EXPECT_EQ(l->getColor(), (std::array<double, 4>{1, 1, 1, 1})) << "white over whatever it had";
    EXPECT_FALSE(l->prop()->getShader()) << "the standard textured-quad drawing";
    EXPECT_EQ(l->getText(), "90817");
    l->fitSize();
    EXPECT_EQ(l->getSize(), (Size{34, 18})) << "five cells of 8 less four spacings of 2, plus the padding";

    l->setShader(std::make_shared<plat::Shader>());
    l->setColor(1, 0, 0, 1);
    // Setting a font is what resets the label: the red turns back to white and the shader is
    // removed, even when the new font is not a strip.
    l->setFont(std::string_view("SYSTEM"));
    EXPECT_EQ(l->getColor(), (std::array<double, 4>{1, 1, 1, 1}));
    EXPECT_FALSE(l->prop()->getShader());

    auto first = TextLabelBmp::create();
    EXPECT_EQ(first->textBox()->getFont(), Font::systemFont()) << "made before the default style";
    EXPECT_EQ(first->getColor(), (std::array<double, 4>{1, 1, 1, 1}));
}

TEST_F(TextLabelTest, ABitmapLabelWithoutItsStripShowsTheDigitsReadably)
{
    auto l = TextLabelBmp::create();
    // The path is not in the files map, so the strip cannot be made. The size of 1 meant for it is
    // dropped along with it, because system font digits at that size could not be read.
    l->setBitmapFont("games/r/ui/skins/default/num_9.png", 1, "0123456789", false, true);
    EXPECT_EQ(l->textBox()->getFont(), Font::systemFont());
    EXPECT_EQ(l->getTextSize().first, TextLabel::DEFAULT_TEXT_SIZE);
    EXPECT_TRUE(log.contains("cannot read \"games/r/ui/skins/default/num_9.png\""));
    EXPECT_TRUE(log.contains("no bitmap font in games/r/ui/skins/default/num_9.png"));
    l->setText(42);
    l->fitSize();
    EXPECT_GT(l->getHeight(), 20) << "digits at 24 points, not one";

    // Bytes that are there but do not decode as an image also bring the label back to the default
    // text size.
    files["broken.png"] = "not an image";
    auto broken = TextLabelBmp::create();
    broken->setBitmapFont("broken.png", 1, "0123456789", false, true);
    EXPECT_EQ(broken->getTextSize().first, TextLabel::DEFAULT_TEXT_SIZE);
    broken->setText(7);
    EXPECT_TRUE(broken->textBox()->placedChars()[0].drawn) << "drawn by a fallback font";
}

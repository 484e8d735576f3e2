/*
 * Lays out short texts, mostly in a font of 10 by 20 blocks, so that expected positions, widths
 * and page breaks can be worked out by hand. Setters on a TextBox feed its layout, which the tests
 * read back as lines, placed characters and bounds; emit turns the same layout into quads, which
 * quadCount counts. Character numbers start at 1 and run through the whole text, newlines included
 * and markup left out.
 */
#include "platform/Action.h"
#include "platform/Clock.h"
#include "platform/DrawListBuilder.h"
#include "platform/Layer.h"
#include "platform/Prop.h"
#include "platform/TextBox.h"
#include "platform/Utf8.h"
#include "support/ActionRootScope.h"
#include "support/TextFixtures.h"

#include <gtest/gtest.h>

using namespace plat;
using testing_support::blockFont;

namespace {

// Solid 10 × 20 blocks for every character the tests lay out (a space is blank).
const char* const CODES = "abcdefghijklmnopqrstuvwxyz 0123456789一二三四五六七八九十，。！（）<>";

std::string utf8(const std::u32string& s)
{
    std::string out;
    for (char32_t c : s)
        appendUtf8(out, c);
    return out;
}

class TextBoxTest : public ::testing::Test {
protected:
    std::shared_ptr<TextBox> box(const std::string& text, double w = 200, double h = 100)
    {
        auto b = TextBox::create();
        b->setFont(font);
        b->setRect(0, 0, w, h);
        b->setString(text);
        return b;
    }

    // The text of each line, markup removed.
    static std::vector<std::string> lineTexts(TextBox& b)
    {
        // Collects the characters of every page first, because each line's first counts from the
        // start of the text, not of the page. The box is left on its last page.
        std::u32string all;
        for (int p = 1; p <= b.pageCount(); ++p) {
            if (p > 1)
                b.nextPage();
            for (const auto& c : b.placedChars())
                all.push_back(c.code);
        }
        std::vector<std::string> out;
        for (const auto& l : b.lines())
            out.push_back(
                utf8(all.substr(static_cast<std::size_t>(l.first - 1), static_cast<std::size_t>(l.count))));
        return out;
    }

    // Looks a character up by its number in the whole text, but on the current page only. A miss
    // records a failure and returns a blank, so the caller still has something to read.
    static const TextBox::PlacedChar& at(TextBox& b, int index)
    {
        for (const auto& c : b.placedChars())
            if (c.index == index)
                return c;
        static TextBox::PlacedChar none;
        ADD_FAILURE() << "no character " << index << " on the page";
        return none;
    }

    static int quadCount(const TextBox& b)
    {
        DrawList list;
        EmitContext ctx;
        ctx.list = &list;
        b.emit(ctx, 1);
        // Each quad is two triangles, hence six indices.
        return static_cast<int>(list.indices.size() / 6);
    }

    // A second colour gives the characters an outline; without one they are only filled.
    static std::shared_ptr<TextStyle> style(std::array<float, 4> colour,
                                            std::optional<std::array<float, 4>> second = std::nullopt)
    {
        auto s = TextStyle::create();
        s->setColor(colour[0], colour[1], colour[2], colour[3]);
        if (second)
            s->setSecondColor((*second)[0], (*second)[1], (*second)[2], (*second)[3]);
        return s;
    }

    // Declared before the font, so it is set up first and torn down last.
    testing_support::TextScope scope;
    std::shared_ptr<Font> font = blockFont(CODES, 10, 20);
};

} // namespace

TEST_F(TextBoxTest, AlignmentPlacesTheTextInTheRectangle)
{
    struct Case {
        TextAlign h, v;
        double x, y;
    } cases[] = {
        {TextAlign::Min, TextAlign::Min, 0, 0},   {TextAlign::Center, TextAlign::Center, 35, 15},
        {TextAlign::Max, TextAlign::Max, 70, 30}, {TextAlign::Center, TextAlign::Min, 35, 0},
        {TextAlign::Min, TextAlign::Max, 0, 30},  {TextAlign::Max, TextAlign::Center, 70, 15},
    };
    for (const Case& c : cases) {
        // "abc" measures 30 by 20, so a 100 by 50 box leaves 70 and 30 to spare: centring takes
        // half, 35 and 15, and Max takes all.
        auto b = box("abc", 100, 50);
        b->setAlignment(c.h, c.v);
        auto bounds = b->getStringBounds(1, 3);
        ASSERT_TRUE(bounds);
        EXPECT_EQ(*bounds, (std::array<double, 4>{c.x, c.y, c.x + 30, c.y + 20}))
            << int(c.h) << "," << int(c.v);
        EXPECT_EQ(at(*b, 1).x0, c.x);
    }
}

TEST_F(TextBoxTest, LinesBreakByWordsCharactersAndChineseRules)
{
    struct Case {
        const char* text;
        WordBreak mode;
        double width;
        std::vector<std::string> lines;
    } cases[] = {
        {"abc def ghi", WordBreak::Word, 75, {"abc def ", "ghi"}},
        {"abc def ghi", WordBreak::Word, 65, {"abc ", "def ", "ghi"}},
        // A word longer than the line breaks where it must.
        {"abcdefgh", WordBreak::Word, 35, {"abc", "def", "gh"}},
        {"abc def", WordBreak::Char, 55, {"abc d", "ef"}},
        // Chinese breaks between any two characters, in either mode.
        {"一二三四五六七八九十", WordBreak::Word, 45, {"一二三四", "五六七八", "九十"}},
        // Closing punctuation never starts a line; opening punctuation never ends one.
        {"一二三，四", WordBreak::Word, 30, {"一二", "三，四"}},
        {"ab（cd", WordBreak::Char, 30, {"ab", "（cd"}},
        {"ab\n\ncd", WordBreak::Word, 100, {"ab\n", "\n", "cd"}},
        // No width: no breaking.
        {"abc def ghi", WordBreak::Word, 0, {"abc def ghi"}},
    };
    for (const Case& c : cases) {
        // Trailing spaces do not count towards the width: "abc def " is 80 wide with its last
        // space but fits 75 as 70, while 65 pushes "def" down. In "一二三，四" three characters would
        // fit in 30, but the comma would then start a line, so 三 moves down with it, and that line
        // still measures 30.
        auto b = box(c.text, c.width, 0);
        b->setWordBreak(c.mode);
        EXPECT_EQ(lineTexts(*b), c.lines) << c.text << " at " << c.width;
        for (const auto& l : b->lines())
            EXPECT_LE(l.width, c.width > 0 ? c.width : 1e9) << c.text;
    }
}

TEST_F(TextBoxTest, LongChineseLineWrapsAtTheWidthInTheSystemFont)
{
    const std::string text = "确认退出游戏吗这是一段很长的中文文本需要在标签的宽度处换行显示";
    auto b = TextBox::create();
    b->setRect(0, 0, 120, 0);
    b->setTextSize(24);
    b->setString(text);
    const auto& lines = b->lines();
    ASSERT_GT(lines.size(), 3u);
    int total = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_LE(lines[i].width, 120);
        if (i + 1 < lines.size()) {
            // The text has no punctuation, so no break rule may shorten a line; each line but the
            // last has to be full to within one 24-pixel character.
            EXPECT_GT(lines[i].width + 24, 120) << "line " << i << " could have held one more character";
        }
        total += lines[i].count;
    }
    EXPECT_EQ(total, static_cast<int>(decodeUtf8(text).size()));
    for (const auto& c : b->placedChars()) {
        EXPECT_TRUE(c.drawn) << c.index;
        EXPECT_EQ(c.font, Font::systemFont().get());
    }
}

TEST_F(TextBoxTest, MarkupSwitchesStylesMidLineAndNests)
{
    StyleRegistry::get().set("tipA", style({1, 0, 0, 1}, std::array<float, 4>{0, 0, 0, 1}));
    StyleRegistry::get().set("blueA", style({0, 0, 1, 1}));
    // "</>" closes the innermost open style: after g the text goes back to blue, and after h to
    // the box's own white.
    auto b = box("ab<tipA>cd</>e<blueA>f<tipA>g</>h</>i");
    ASSERT_EQ(b->charCount(), 9);
    const std::array<float, 4> white{1, 1, 1, 1}, red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    const std::array<float, 4> want[] = {white, white, red, red, white, blue, red, blue, white};
    for (int i = 1; i <= 9; ++i) {
        const auto& c = at(*b, i);
        EXPECT_EQ(c.color, want[i - 1]) << i;
        EXPECT_EQ(c.line, 1);
        EXPECT_EQ(c.x0, (i - 1) * 10.0) << "markup takes no room";
        EXPECT_EQ(c.outlined, want[i - 1] == red) << i;
    }
    // Fills for 9 characters, outlines for the three red ones.
    EXPECT_EQ(quadCount(*b), 12);
}

TEST_F(TextBoxTest, StyleOfAnotherSizeSharesTheBaseline)
{
    auto big = style({1, 1, 1, 1});
    big->setSize(48);
    StyleRegistry::get().set("bigA", big);
    auto b = box("a<bigA>b</>c");
    ASSERT_EQ(b->lines().size(), 1u);
    EXPECT_EQ(b->lines()[0].ascent, 40);
    const auto &a = at(*b, 1), &bb = at(*b, 2), &c = at(*b, 3);
    // Size 48 doubles the block to 20 by 40, which sets the line's ascent. The small blocks stand
    // on the same baseline at 40, so they run from 20 to 40, and c starts at 10 + 20 = 30.
    EXPECT_EQ(bb.x1 - bb.x0, 20);
    EXPECT_EQ(a.y1, 40);
    EXPECT_EQ(bb.y1, 40);
    EXPECT_EQ(bb.y0, 0);
    EXPECT_EQ(c.x0, 30);
}

TEST_F(TextBoxTest, MalformedMarkupIsLoggedAndTheTextStillShows)
{
    StyleRegistry::get().set("okA", style({0, 1, 0, 1}));
    struct Case {
        const char* text;
        const char* plain;
        const char* log;
    } cases[] = {
        {"<nosuchA>ab</>", "ab", "no text style named \"nosuchA\""},
        {"ab</>cd", "abcd", "\"</>\" with no style open"},
        {"<okA>abc", "abc", "a style is still open at the end"},
        {"a < b <3 <> c>", "a < b <3 <> c>", nullptr},
    };
    // A null log means that nothing may be logged: "<", "<3" and "<>" are plain text here, not
    // markup. For the unknown style one message covers both tags, so its "</>" must not add a
    // second.
    for (const Case& c : cases) {
        testing_support::PlatLogCapture log;
        auto b = box(c.text, 400);
        std::u32string shown;
        for (const auto& p : b->placedChars())
            shown.push_back(p.code);
        EXPECT_EQ(utf8(shown), c.plain);
        if (c.log) {
            ASSERT_EQ(log.lines().size(), 1u) << c.text;
            EXPECT_NE(log.lines()[0].find(c.log), std::string::npos) << log.lines()[0];
        } else {
            // The message is built only if the check fails, and then there is a first line to
            // show.
            EXPECT_TRUE(log.lines().empty()) << log.lines()[0];
        }
    }
}

TEST_F(TextBoxTest, OwnFontAndSizeLeaveASharedStyleAlone)
{
    auto shared = style({1, 1, 1, 1});
    shared->setFont(font);
    shared->setSize(24);
    auto one = TextBox::create(), two = TextBox::create();
    for (auto& b : {one, two}) {
        b->setRect(0, 0, 300, 100);
        b->setStyle(shared);
        b->setString("ab");
    }
    one->setTextSize(48);
    one->setFont(blockFont(CODES, 6, 20));
    // The style must not take on the size and font set on the box, or the other box sharing it
    // would change as well.
    EXPECT_EQ(shared->getSize(), 24.0);
    EXPECT_EQ(shared->getFont(), font);
    EXPECT_EQ(at(*two, 1).x1 - at(*two, 1).x0, 10);
    EXPECT_EQ(at(*one, 1).x1 - at(*one, 1).x0, 12) << "the 6-pixel font at twice the size";
    one->setStyle(shared);
    EXPECT_EQ(at(*one, 1).x1 - at(*one, 1).x0, 10) << "a new style drops the box's own font and size";
}

TEST_F(TextBoxTest, LetterAndLineSpacing)
{
    auto b = box("abc\nd");
    b->setCharSpacing(-2);
    b->setLineSpacing(5);
    // Each advance is 10 - 2 = 8, but the last character keeps its full 10, so the line is 16 + 10
    // = 26 wide. The newline is character 4, so d is 5; it starts at 20 + 5 = 25 and ends at 45.
    EXPECT_EQ(at(*b, 2).x0, 8);
    EXPECT_EQ(at(*b, 3).x0, 16);
    EXPECT_EQ(at(*b, 5).y0, 25);
    EXPECT_EQ(b->lines()[0].width, 26);
    EXPECT_EQ(*b->getStringBounds(1, 5), (std::array<double, 4>{0, 0, 26, 45}));
}

TEST_F(TextBoxTest, StringBoundsAreWholePixelsOfTheCharactersAsked)
{
    auto b = box("abc");
    b->setRect(-15.5, -10.5, 15.5, 10.5);
    // The text covers -15.5 to 14.5 across and -10.5 to 9.5 down. Left and top are rounded down,
    // right and bottom up, so no part falls outside. The huge end of the range is cut to the text.
    EXPECT_EQ(*b->getStringBounds(1, 1000000), (std::array<double, 4>{-16, -11, 15, 10}));
    b->setRect(0, 0, 100, 100);
    EXPECT_EQ(*b->getStringBounds(2, 2), (std::array<double, 4>{10, 0, 20, 20}));
    EXPECT_FALSE(b->getStringBounds(5, 9));
    b->setString("ab  ");
    EXPECT_EQ(*b->getStringBounds(1, 100), (std::array<double, 4>{0, 0, 20, 20})) << "trailing spaces hang";
    for (const char* empty : {"", "   ", "\n"}) {
        b->setString(empty);
        EXPECT_FALSE(b->getStringBounds(1, 100)) << '"' << empty << '"';
    }
}

TEST_F(TextBoxTest, PagesHoldTheLinesThatFitTheHeight)
{
    // Two 20-pixel lines fit in 45 and a third would need 60, so five lines make pages of two, two
    // and one.
    auto b = box("a\nb\nc\nd\ne", 100, 45);
    EXPECT_EQ(b->pageCount(), 3);
    EXPECT_EQ(b->getPage(), 1);
    EXPECT_EQ(b->placedChars().front().code, U'a');
    EXPECT_TRUE(b->more());
    EXPECT_TRUE(b->nextPage());
    EXPECT_EQ(b->placedChars().front().code, U'c');
    EXPECT_EQ(b->placedChars().front().y0, 0) << "each page starts at the top";
    EXPECT_TRUE(b->nextPage());
    EXPECT_EQ(b->placedChars().size(), 1u);
    EXPECT_FALSE(b->more());
    EXPECT_FALSE(b->nextPage());
    b->setString("x\ny\nz");
    EXPECT_EQ(b->getPage(), 1) << "a new text starts on its first page";
    // x, y and z are characters 1, 3 and 5; z is on the second page.
    EXPECT_FALSE(b->getStringBounds(5, 5)) << "characters of later pages have no bounds";
}

TEST_F(TextBoxTest, SpoolRevealsCharactersFrameByFrame)
{
    testing_support::ActionRootScope root;
    auto b = box("abcd", 100, 100);
    // 60 characters a second at 60 frames a second reveals one a frame.
    b->setSpeed(60);
    auto action = b->spool();
    ASSERT_TRUE(action);
    EXPECT_TRUE(b->isBusy());
    EXPECT_EQ(b->getReveal(), 0);
    EXPECT_EQ(quadCount(*b), 0);
    root.frames(1);
    EXPECT_EQ(b->getReveal(), 1);
    EXPECT_EQ(quadCount(*b), 1);
    root.frames(3);
    EXPECT_EQ(b->getReveal(), 4);
    EXPECT_FALSE(b->isBusy());

    b->spool();
    root.frames(2);
    b->revealAll();
    EXPECT_FALSE(b->isBusy());
    EXPECT_EQ(quadCount(*b), 4);
    b->setReveal(2);
    EXPECT_EQ(quadCount(*b), 2);

    // A page turned without revealing waits for the next spool.
    auto paged = box("ab\ncd", 100, 25);
    // One 20-pixel line fits in 25, so "cd" is on page two. The reveal count starts from the
    // page's first character: at 120 a second one frame shows both.
    EXPECT_TRUE(paged->nextPage(false));
    EXPECT_EQ(quadCount(*paged), 0);
    paged->setSpeed(120);
    paged->spool();
    root.frames(1);
    EXPECT_EQ(paged->getReveal(), 2);
    b.reset();
    root.frames(2);
}

TEST_F(TextBoxTest, DrawsThroughAPropWithTheAtlasListAndTheColours)
{
    StyleRegistry::get().set("outA", style({1, 1, 0, 1}, std::array<float, 4>{0, 0, 1, 1}));
    auto b = box("a<outA>b</>", 100, 50);
    auto prop = Prop::create();
    prop->setDeck(b);
    // Half alpha scales the colour channels too: 0.5 * 255 is rounded up to 128, and full yellow
    // becomes 128, 128, 0, 128.
    prop->setColor(1, 1, 1, 0.5);
    auto layer = Layer::create();
    layer->insertProp(prop);
    DrawList list;
    DrawListBuilder().buildLayer(*layer, list, 960, 640);
    ASSERT_EQ(list.items.size(), 1u);
    const DrawItem& item = list.items[0];
    EXPECT_EQ(item.textureList, GlyphAtlas::get().textureList().get());
    ASSERT_EQ(item.indexCount, 3u * 6u);
    auto colourOf = [&](int quad) {
        const DrawVertex& v = list.vertices[list.indices[item.firstIndex + quad * 6]];
        return std::array<int, 4>{v.r, v.g, v.b, v.a};
    };
    // The outline first (blue at half alpha), then the white and the yellow fills.
    EXPECT_EQ(colourOf(0), (std::array<int, 4>{0, 0, 128, 128}));
    EXPECT_EQ(colourOf(1), (std::array<int, 4>{128, 128, 128, 128}));
    EXPECT_EQ(colourOf(2), (std::array<int, 4>{128, 128, 0, 128}));
    const DrawVertex& first = list.vertices[list.indices[item.firstIndex + 6]];
    EXPECT_EQ(first.slot, static_cast<float>(at(*b, 1).slot));
    auto bounds = prop->getBounds();
    ASSERT_TRUE(bounds);
    // The prop's bounds are the box's rectangle, not the 20 by 20 that the text covers.
    EXPECT_EQ(bounds->xMax, 100);
    EXPECT_EQ(bounds->yMax, 50);
}

TEST_F(TextBoxTest, GlyphsTheFontLacksComeFromFallbacks)
{
    testing_support::PlatLogCapture log;
    // The string is split after \x01 because a hex escape runs on as long as hex digits follow,
    // and the b would be read as part of it. It decodes to six characters: a, Q, the control
    // character, b, one for the invalid byte and U+10FFFD.
    auto b = box("aQ\x01"
                 "b\xff"
                 "\xF4\x8F\xBF\xBD");
    const auto& placed = b->placedChars();
    ASSERT_EQ(placed.size(), 6u);
    EXPECT_EQ(placed[0].font, font.get());
    EXPECT_EQ(placed[1].font, Font::systemFont().get()) << "Q is not in the strip";
    EXPECT_FALSE(placed[2].drawn) << "a control character draws nothing";
    EXPECT_EQ(placed[4].code, 0xFFFDu) << "invalid UTF-8 shows the replacement character";
    EXPECT_EQ(placed[5].font->kind(), Font::Kind::MissingBox) << "no font has U+10FFFD";
    for (const auto& p : placed) {
        if (p.code != 1) {
            EXPECT_TRUE(p.drawn) << p.index;
        }
    }
    bool loggedQ = false, loggedBox = false;
    for (const auto& line : log.lines()) {
        loggedQ = loggedQ || line.find("no glyph for U+0051") != std::string::npos;
        loggedBox = loggedBox || line.find("no font has a glyph for U+10FFFD") != std::string::npos;
    }
    EXPECT_TRUE(loggedQ);
    EXPECT_TRUE(loggedBox);
    const std::size_t lines = log.lines().size();
    b->setString("QQ");
    // Makes sure the new text is laid out before the log is counted again.
    b->placedChars();
    EXPECT_EQ(log.lines().size(), lines) << "each missing glyph is logged once per font";
}

TEST_F(TextBoxTest, AtlasOverflowStillDrawsEveryGlyphAndEvictsLater)
{
    // A tiny atlas capped at one page, which 60 glyphs overflow.
    GlyphAtlas::get().reset({128, 1});
    testing_support::PlatLogCapture log;
    std::string first, second;
    for (char32_t c = 0x4E00; c < 0x4E00 + 60; ++c)
        appendUtf8(first, c);
    // The two runs of 60 characters do not overlap, so the second text finds none of its glyphs in
    // the atlas.
    for (char32_t c = 0x5000; c < 0x5000 + 60; ++c)
        appendUtf8(second, c);
    auto b = TextBox::create();
    b->setRect(0, 0, 2000, 0);
    b->setString(first);
    for (const auto& p : b->placedChars())
        EXPECT_TRUE(p.drawn);
    EXPECT_GT(GlyphAtlas::get().pageCount(), 1u) << "pages beyond the cap within one frame";
    EXPECT_FALSE(log.lines().empty());

    // A new frame has to begin before the second text: glyphs in use in the current frame are not
    // thrown out, and the atlas grows instead.
    Clock::advance();
    b->setString(second);
    for (const auto& p : b->placedChars())
        EXPECT_TRUE(p.drawn);
    EXPECT_GT(GlyphAtlas::get().evictionCount(), 0u);
    EXPECT_EQ(quadCount(*b), 60);
}

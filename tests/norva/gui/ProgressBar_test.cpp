/*
 * Checks progress bars and page marks by setting values and reading back the geometry, visibility
 * and texture of their parts. The three bar themes show the same value in different ways: by
 * resizing the bar, by covering the unfilled part with a mask, or by clipping the bar. Cursor and
 * text follow the same value. A bar needs one display pass before its geometry counts, which
 * make() runs, while later calls of setValue take effect at once. Page marks are rebuilt when the
 * maximum changes, and setting a page only switches their textures.
 */
#include "norva/display/Sprite.h"
#include "norva/gui/PageMark.h"
#include "norva/gui/ProgressBar.h"
#include "norva/manager/TextureManager.h"
#include "norva/manager/ThemeManager.h"
#include "support/WidgetFixtures.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace norva;

namespace {

using Pair = std::pair<double, double>;

class ProgressBarTest : public testing_support::WidgetFixture {
protected:
    // A bar of the theme whose bar is `barWidth` wide (the default entries inset it by 1 on
    // each side) and 16 high.
    std::shared_ptr<ProgressBar> make(const char* theme, double barWidth)
    {
        // The widget is 2 wider than the bar asked for, to make up for the insets left and right.
        // Its height of 20 leaves 16 for the bar, with 2 above and 2 below.
        auto bar = ProgressBar::create(Table::record(
            {{"themeName", theme}, {"layer", Value(layer)}, {"size", Table::list({barWidth + 2, 20})}}));
        pass();
        return bar;
    }
};

} // namespace

TEST_F(ProgressBarTest, FillModeSizesTheBarToTheFilledPart)
{
    auto bar = make("ProgressBar", 100);
    EXPECT_EQ(bar->getBarRect(), (std::array<double, 4>{1, 2, 100, 16}));
    struct Case {
        double value, max;
        bool shown;
        double width;
    };
    // One third of 100 gives a whole 33. A value over the maximum is held at the full width, while
    // zero, a negative value or a maximum of 0 hides the bar instead of giving it a width of 0.
    const Case cases[] = {
        {0, 3, false, 0}, {1, 3, true, 33}, {5, 3, true, 100}, {2, 0, false, 0}, {-1, 3, false, 0}};
    for (const Case& c : cases) {
        bar->setValue(c.value, c.max);
        EXPECT_EQ(bar->getBar()->getVisible(), c.shown) << c.value << " of " << c.max;
        if (c.shown) {
            EXPECT_EQ(bar->getBar()->getSize(), (Pair{c.width, 16})) << c.value << " of " << c.max;
            EXPECT_EQ(bar->getBar()->getPos(), (Pair{1, 2}));
        }
    }
}

TEST_F(ProgressBarTest, MaskModeCoversTheUnfilledRightPart)
{
    auto bar = make("ProgressBarMask", 100);
    ASSERT_TRUE(bar->getMask());
    EXPECT_EQ(bar->getMask()->getColor()[3], 0.8);
    // A quarter of 100 is 25 filled, so the mask covers the other 75 and begins at 1 + 25 = 26.
    bar->setValue(1, 4);
    EXPECT_TRUE(bar->getMask()->getVisible());
    EXPECT_EQ(bar->getMask()->getSize(), (Pair{75, 16}));
    EXPECT_EQ(bar->getMask()->getPos(), (Pair{26, 2})) << "bar x + 25";
    EXPECT_EQ(bar->getBar()->getSize(), (Pair{100, 16})) << "the bar stays whole";
    bar->setValue(4, 4);
    EXPECT_FALSE(bar->getMask()->getVisible());
    // With a maximum of 0 there is no ratio to take, so the bar counts as empty and the mask
    // covers all of it.
    bar->setValue(1, 0);
    EXPECT_TRUE(bar->getMask()->getVisible());
    EXPECT_EQ(bar->getMask()->getSize(), (Pair{100, 16})) << "no maximum: the whole bar";
}

TEST_F(ProgressBarTest, ClipModeClipsTheWholeBar)
{
    auto bar = make("ProgressBarClip", 100);
    EXPECT_TRUE(std::dynamic_pointer_cast<Sprite>(bar->getBar()));
    bar->setValue(1, 4);
    // The bar keeps its full size and only the clip rectangle shrinks, so the image is cut off and
    // not squeezed.
    EXPECT_EQ(bar->getBar()->getSize(), (Pair{100, 16}));
    const auto& clip = bar->getBar()->getClipRect();
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->width, 25);
    EXPECT_EQ(clip->height, 16);
    EXPECT_EQ(bar->getCursor()->getScl()[0], -1) << "the clip bar's cursor is mirrored";
}

TEST_F(ProgressBarTest, TheCursorMarksTheFilledEndAndIsCutAtTheLeftEdge)
{
    auto bar = make("ProgressBar", 200);
    const auto& cursor = bar->getCursor();
    ASSERT_TRUE(cursor);
    // The cursor is 50 wide and ends where the filled part ends. Here 29 of it would lie left of
    // the widget, so it is moved to 0 and keeps 50 - 29 = 21.
    bar->setValue(10, 100);
    EXPECT_TRUE(cursor->getVisible());
    EXPECT_EQ(cursor->getSize(), (Pair{21, 50})) << "filled 20, x = 1 + 20 - 50 = -29";
    EXPECT_EQ(cursor->getPos(), (Pair{0, -15})) << "y = 2 + floor((16 - 50) / 2)";
    // Filled 100 gives x = 1 + 100 - 50 = 51, which is inside, so nothing is cut.
    bar->setValue(50, 100);
    EXPECT_EQ(cursor->getSize(), (Pair{50, 50}));
    EXPECT_EQ(cursor->getPos(), (Pair{51, -15}));
    bar->setValue(0, 100);
    EXPECT_FALSE(cursor->getVisible());
}

TEST_F(ProgressBarTest, AHiddenPartStaysHiddenWhenTheBarIsShownAgain)
{
    auto bar = make("ProgressBar", 100);
    // An empty bar hides its bar part and cursor for its own reason. Showing the widget again must
    // not override that, though the background does come back.
    bar->setValue(0, 10);
    bar->setVisible(false);
    bar->setVisible(true);
    EXPECT_FALSE(bar->getBar()->getVisible());
    EXPECT_FALSE(bar->getCursor()->getVisible());
    EXPECT_TRUE(bar->getBackgroundSkin()->getVisible());
    bar->setVisible(false);
    // The value is stored while the widget is hidden, and its parts appear only when the widget
    // itself is shown.
    bar->setValue(5, 10);
    EXPECT_FALSE(bar->getBar()->getVisible()) << "a hidden bar's value shows nothing";
    EXPECT_FALSE(bar->getCursor()->getVisible());
    bar->setVisible(true);
    EXPECT_TRUE(bar->getBar()->getVisible());
    EXPECT_TRUE(bar->getCursor()->getVisible());
}

TEST_F(ProgressBarTest, TheValueTextFollowsTheFormatOrTheCallback)
{
    auto bar = make("ProgressBar", 100);
    bar->setValue(3, 10);
    EXPECT_EQ(bar->getTextLabel()->getText(), "<number12>3/10</>") << "the default theme's format";
    ThemeManager::get().addUserSkin(
        "Plain", Table::record({{"normal", Table::record({{"barSkin", "skins/progressbar_bar.png"},
                                                          {"barSkinClass", "NinePatch"},
                                                          {"textEnabled", true}})}}));
    // This bar never gets a display pass, so its text still has the initial 0/0.
    EXPECT_EQ(ProgressBar::create(Table::record({{"themeName", "Plain"}}))->getTextLabel()->getText(), "0/0")
        << "before the first display pass";
    auto plain = make("Plain", 100);
    EXPECT_EQ(plain->getTextLabel()->getText(), "0/1") << "the pass shows the stored value and maximum";
    struct Case {
        double value, max;
        const char* text;
    };
    // Numbers are rounded down and not towards zero, which shows only below zero: -2.5 becomes -3.
    // NaN and infinity are replaced by 0 before the text is built.
    const Case cases[] = {{3, 10, "3/10"},
                          {2.7, 10, "2/10"},
                          {-2.5, 10, "-3/10"},
                          {std::nan(""), 10, "0/10"},
                          {5, std::numeric_limits<double>::infinity(), "5/0"}};
    for (const Case& c : cases) {
        plain->setValue(c.value, c.max);
        EXPECT_EQ(plain->getTextLabel()->getText(), c.text) << c.value << " " << c.max;
    }
    EXPECT_TRUE(log.contains("a value that is not a finite number counts as 0"));
    // The callback replaces the format and gets value and maximum as plain numbers: 1 * 100 / 4 =
    // 25.
    plain->setTextFormatCallback([](double v, double m) { return toText(Value(v * 100 / m)) + "%"; });
    plain->setValue(1, 4);
    EXPECT_EQ(plain->getTextLabel()->getText(), "25%");
    EXPECT_EQ(plain->getTextLabel()->getSize(), (Pair{102, 24})) << "at least 24 high";
    // The label is 24 high on a widget of 20, so it is centred by starting at (20 - 24) / 2 = -2.
    EXPECT_EQ(plain->getTextLabel()->getPos(), (Pair{0, -2}));
    EXPECT_FALSE(plain->getCursor()) << "no cursor class, no cursor";
    EXPECT_EQ(formatValueText("%d%%", {42.9}), "42%");
    // Precision follows the usual printf rules, so 2.25 gives 2.2, while %d drops the fraction of
    // 7.5.
    EXPECT_EQ(formatValueText("%.1f of %d", {2.25, 7.5}), "2.2 of 7");
}

namespace {

class PageMarkTest : public testing_support::WidgetFixture {
protected:
    PageMarkTest()
    {
        ThemeManager::get().addUserSkin(
            "Marks20",
            Table::record({{"normal", Table::record({{"markSize", Table::list({20, 20})},
                                                     {"markGap", 10},
                                                     {"activeSkin", "skins/button-active.png"},
                                                     {"disableSkin", "skins/button-disabled.png"}})}}));
    }
    // Writes the row as text, A for the active texture and a dash for any other. The comparison
    // relies on the texture manager giving the same texture for the same path.
    static std::string marks(const PageMark& p)
    {
        const auto active = TextureManager::request("skins/button-active.png");
        std::string out;
        for (const auto& m : p.getMarks())
            out += m->getTexture() == active ? "A" : "-";
        return out;
    }
};

} // namespace

TEST_F(PageMarkTest, MarksAreLaidOutInARowAndTheCurrentOneIsActive)
{
    auto p = PageMark::create(Table::record({{"themeName", "Marks20"}}));
    p->setMaxPage(3);
    // Three marks of 20 and two gaps of 10 make 80. The marks start 20 + 10 = 30 apart.
    EXPECT_EQ(p->getSize(), (Pair{80, 20}));
    ASSERT_EQ(p->getMarks().size(), 3u);
    EXPECT_EQ(p->getMarks()[1]->getPos(), (Pair{30, 0}));
    EXPECT_EQ(p->getMarks()[2]->getPos(), (Pair{60, 0}));
    EXPECT_EQ(p->getMarks()[2]->getSize(), (Pair{20, 20}));
    EXPECT_EQ(marks(*p), "A--") << "the first maximum shows page 1";
    auto first = p->getMarks()[0];
    p->setMaxPage(3);
    EXPECT_EQ(p->getMarks()[0], first) << "the same maximum changes nothing";
    p->setPage(2);
    EXPECT_EQ(marks(*p), "-A-");
    // A rebuild disposes the old marks and makes new ones, so a mark kept from before, such as
    // first, must not be used afterwards.
    p->setMaxPage(4);
    EXPECT_EQ(marks(*p), "----") << "a rebuild shows every mark disabled until the next page";
    EXPECT_TRUE(first->isDisposed());
    // Page 5 of 4 has no mark, so none becomes active. Page 4, set next, is the last valid one.
    p->setPage(5);
    EXPECT_EQ(marks(*p), "----");
    p->setPage(4);
    EXPECT_EQ(marks(*p), "---A");
    p->setMaxPage(0);
    // Without marks the width falls to 0, but the height stays that of a mark.
    EXPECT_EQ(p->getSize(), (Pair{0, 20}));
}

TEST_F(PageMarkTest, APageSetBeforeAnyMaximumIsOnlyStored)
{
    auto p = PageMark::create(Table::record({{"themeName", "Marks20"}, {"page", 2}}));
    EXPECT_TRUE(p->getMarks().empty());
    p->setMaxPage(3);
    EXPECT_EQ(marks(*p), "---") << "a page was set before: the rebuild leaves all disabled";
    // A negative maximum is logged and treated like 0, so the old marks go away.
    p->setMaxPage(-4);
    EXPECT_TRUE(p->getMarks().empty());
    EXPECT_TRUE(log.contains("no page count"));
}

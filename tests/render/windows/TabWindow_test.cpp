// The tab window and its page protocol on the real boot's skin: which pages are made and when,
// the calls each page sees (a tap during a slide included), the slides' directions, the close,
// and frames mid-slide and settled (build/test-output/window_tab_*.png).

#include "games/globals/GlobalVars.h"
#include "games/manager/mgrUI.h"
#include "games/ui/window/WindowParts.h"
#include "games/ui/window/wTab.h"
#include "support/UiHarness.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace velkin;
using norva::Table;
using norva::Value;

namespace {

// One log shared by the pages, held in a function so that it exists on first use. It outlives the
// windows, so calls made during a close can still be read afterwards.
std::vector<std::string>& calls()
{
    static std::vector<std::string> log;
    return log;
}

// A page that logs the protocol's calls and draws a flat panel of its own theme.
class LoggingPage : public TabPage {
public:
    // Makes the factory a tab entry needs. Name and theme are captured by value, as the factory
    // runs long after this returns, and they are set before the window calls onCreate, which uses
    // both.
    static TabPageClass classOf(std::string name, std::string theme)
    {
        return [name, theme](const norva::Params& params) {
            auto page = make<LoggingPage>(params);
            page->m_name = name;
            page->m_theme = theme;
            calls().push_back(name + ":new");
            return page;
        };
    }
    void onCreate() override
    {
        calls().push_back(m_name + ":create");
        setSize(PAGE_W, PAGE_H);
        windowParts::addPanel(*this, m_theme, 60, 80, PAGE_W - 120, PAGE_H - 160);
    }
    void onStart() override { calls().push_back(m_name + ":start"); }
    void onDestroy() override { calls().push_back(m_name + ":destroy"); }

private:
    std::string m_name;
    std::string m_theme;
};

// The probe window's arguments. An unset page stays empty here and becomes page 1 in buildUI.
struct wTabProbeArgs {
    static constexpr const char* windowClass = "wTabProbe";
    std::optional<double> page;
    template <class F> void forEachField(F&& f) const { f("page", page); }
};

class wTabProbe : public wTab {
public:
    using Args = wTabProbeArgs;
    std::string className() const override { return "wTabProbe"; }
    static std::shared_ptr<wTabProbe> create(const norva::Params& p) { return make<wTabProbe>(p); }
    void buildUI(const Args& args) { wTab::buildUI(args.page.value_or(1)); }

protected:
    // The list is filled after the base's own initialising. Its entries are tabs 1 to 4 in this
    // order, so p3 is the page of tab 3.
    void initInternal() override
    {
        wTab::initInternal();
        pages = {{"one", "rdo_tab_on.png", LoggingPage::classOf("p1", "PanelMsgBox")},
                 {"two", "", LoggingPage::classOf("p2", "PanelInner1")},
                 {"three", "", LoggingPage::classOf("p3", "PanelFrame2")},
                 {"four", "", LoggingPage::classOf("p4", "PanelBlack")}};
    }
};

class TabWindow : public testing_support::UiHarness {
protected:
    void SetUp() override
    {
        UiHarness::SetUp();
        calls().clear();
        // The probe exists only in this test, so its class has to be registered before open() can
        // make it from its arguments.
        registerWindowClass<wTabProbe>();
    }
    std::shared_ptr<wTabProbe> openOn(std::optional<double> page)
    {
        return std::dynamic_pointer_cast<wTabProbe>(open(wTabProbeArgs{page}));
    }
    // Hands out the calls since the last take and empties the log, so each check sees only its own
    // step. A bare take() throws earlier calls away.
    std::vector<std::string> take()
    {
        auto out = calls();
        calls().clear();
        return out;
    }
    void tapTab(wTab& w, int index) { tapCentre(*w.radioTabs.at(index)); }
};

using Calls = std::vector<std::string>;

// Opens on tab 3 to show that the other pages are not made in advance. The page is created with
// the window, but its onStart comes between frame 20 and frame 40.
TEST_F(TabWindow, OnlyTheStartPageIsMadeAndItStartsAfterTheOpening)
{
    auto w = openOn(3);
    ASSERT_TRUE(w);
    EXPECT_EQ(take(), (Calls{"p3:new", "p3:create"}));
    frames(20);
    EXPECT_TRUE(take().empty()) << "not on the bus before the opening animation ends";
    frames(20);
    EXPECT_EQ(take(), (Calls{"p3:start"}));
    EXPECT_EQ(w->pageClass.size(), 1u);
    EXPECT_TRUE(w->radioTabs.at(3)->isActived());
}

TEST_F(TabWindow, TabsSlideTheirPagesInFromTheirSideAndReuseThem)
{
    auto w = openOn(1);
    frames(40);
    take();
    tapTab(*w, 3);
    // Three frames leave the slide under way, so both pages are caught off their resting place.
    // Twelve more end it.
    frames(3);
    auto p1 = w->pageClass.at(1), p3 = w->pageClass.at(3);
    EXPECT_GT(p3->getLoc()[0], 0) << "page 3 comes in from the right";
    EXPECT_LT(p1->getLoc()[0], 0) << "page 1 leaves to the left";
    EXPECT_EQ(take(), (Calls{"p3:new", "p3:create"}));
    frames(12);
    // The slide's end calls onDestroy on the page that left, then onStart on the one that came.
    // The first page is only hidden and stays in pageClass for its return.
    EXPECT_EQ(take(), (Calls{"p1:destroy", "p3:start"}));
    EXPECT_FALSE(p1->getVisible());
    tapTab(*w, 1);
    frames(3);
    EXPECT_LT(p1->getLoc()[0], 0) << "page 1 comes back from the left";
    EXPECT_GT(p3->getLoc()[0], 0);
    frames(12);
    EXPECT_EQ(take(), (Calls{"p3:destroy", "p1:start"})) << "no second onCreate";
    EXPECT_EQ(p1->getLoc()[0], 0);

    // The current tab, by a tap or from outside, changes nothing.
    tapTab(*w, 1);
    w->selectPage(1);
    frames(15);
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(w->curIndex, 1);
}

TEST_F(TabWindow, ATapDuringASlideEndsItFirst)
{
    auto w = openOn(1);
    frames(40);
    take();
    tapTab(*w, 2);
    frames(3);
    ASSERT_TRUE(w->isSliding());
    tapTab(*w, 4);
    // Read before any frames() call: the second tap finishes the running slide itself, so page 1
    // is left and page 2 started before page 4 is made.
    EXPECT_EQ(take(), (Calls{"p2:new", "p2:create", "p1:destroy", "p2:start", "p4:new", "p4:create"}));
    frames(15);
    EXPECT_EQ(take(), (Calls{"p2:destroy", "p4:start"}));
    EXPECT_FALSE(w->pageClass.at(1)->getVisible());
    EXPECT_FALSE(w->pageClass.at(2)->getVisible());
    EXPECT_TRUE(w->pageClass.at(4)->getVisible());
    EXPECT_EQ(w->pageClass.at(4)->getLoc()[0], 0);
    EXPECT_EQ(w->curIndex, 4);
}

TEST_F(TabWindow, AStartOutsideThePagesOpensPageOneAndTheCloseDisposesEveryPage)
{
    auto w = openOn(9);
    // There are four pages, so 9 is logged and page 1 opens in its place.
    EXPECT_FALSE(logLinesWith("wTabProbe: no page 9").empty());
    frames(40);
    tapTab(*w, 2);
    frames(15);
    // Drops the calls up to here, including the onDestroy page 1 got when its tab was left. What
    // follows is the close alone.
    take();
    tapCentre(*w->buttonClose);
    frames(30);
    EXPECT_TRUE(w->isDisposed());
    auto seen = take();
    // Sorted because the order in which a close disposes of its pages is not part of the check.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (Calls{"p1:destroy", "p2:destroy"})) << "each made page gets its final onDestroy";
}

TEST_F(TabWindow, TheTabRowAndThePagesAreDrawnMidSlideAndSettled)
{
    auto w = openOn(1);
    frames(40);
    capture("window_tab_settled.png");
    // The same spot in each tab's own coordinates, so the two pixels can differ only through how
    // the tabs are drawn.
    const auto [tx, ty] = w->radioTabs.at(1)->modelToWorld(85, 40);
    const auto [ux, uy] = w->radioTabs.at(2)->modelToWorld(85, 40);
    EXPECT_NE(pixel(int(tx), int(ty)).g, pixel(int(ux), int(uy)).g) << "the active tab looks different";
    const auto inPage = pixel(480, 360);
    tapTab(*w, 2);
    frames(5);
    capture("window_tab_sliding.png");
    frames(15);
    capture("window_tab_second.png");
    const auto after = pixel(480, 360);
    // The centre of the page lies inside both panels, which have different themes, so a changed
    // sum of the channels means that another page is on top.
    EXPECT_NE(inPage.r + inPage.g + inPage.b, after.r + after.g + after.b) << "the second page is shown";
}

} // namespace

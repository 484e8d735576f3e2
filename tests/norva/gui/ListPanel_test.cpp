/*
 * Runs real list panels inside a 960 × 640 holder and checks that a small pool of slots shows the
 * right records while the list scrolls, jumps, flips pages or gets new data. make() builds a list
 * whose creator and setter callbacks count their calls in created and bound; a test then calls
 * setDatas, lets frames run and compares slots, widgets and events. expectConsistent() is the
 * shared check that slots and records agree. Created and bound counts add up over all lists of a
 * test, so some tests reset them midway.
 */
#include "norva/gui/Button.h"
#include "norva/gui/ListPanel.h"
#include "norva/gui/ext/RadioButton.h"
#include "support/LogCapture.h"
#include "support/WidgetFixtures.h"

#include <gtest/gtest.h>

using namespace norva;

namespace {

using Pair = std::pair<double, double>;
using IntPair = std::pair<int, int>;

// Builds n records with consecutive ids starting at from; records(3, 500) has the ids 500, 501 and
// 502. With the default start, a record's id equals its index, which the mapping tests rely on.
TablePtr records(int n, int from = 1)
{
    auto t = Table::make();
    for (int i = from; i < from + n; ++i)
        t->push(Value(Table::record({{"id", i}})));
    return t;
}

class ListPanelTest : public testing_support::WidgetFixture {
protected:
    ListPanelTest()
    {
        holder = Panel::create(Table::record({{"layer", Value(layer)}}));
        holder->setSize(960, 640);
    }

    // A list in `holder` with widgets of the item size; the setter writes the record's id into
    // `shown` under the widget's slot id.
    ListPanelPtr make(int cols, int rows, const Value& mode, double w = 100, double h = 50,
                      std::initializer_list<std::pair<std::string_view, Value>> extra = {})
    {
        auto p = Table::record({{"parent", Value(std::static_pointer_cast<DisplayObject>(holder))},
                                {"itemMode", Value(Table::list({cols, rows, mode}))},
                                {"itemConfig", Value(Table::list({w, h, 0, 0}))},
                                {"itemCallback", Value(Table::list({creator(), setter()}))}});
        // Later entries replace the defaults above: a test that passes its own itemConfig
        // overrides w, h and the zero gaps.
        for (const auto& [k, v] : extra)
            p->set(k, v);
        auto list = ListPanel::create(p);
        listen(list, {ListPanel::EVENT_FLIP_PAGE_CHANGED, ListPanel::EVENT_FLIP_MAXPAGE_CHANGED});
        return list;
    }
    Value creator()
    {
        // makeWidget is looked up at each call, so a test may set it after make(), as long as it
        // does so before the first records arrive. Without it the slots get plain components.
        return Value(makeFunction([this](Args a) -> Value {
            ++created;
            auto c = makeWidget ? makeWidget() : Component::create();
            (void)a;
            return Value(std::static_pointer_cast<DisplayObject>(c));
        }));
    }
    Value setter()
    {
        // The second argument is the record. Its id is kept in lastBound, or nil when the argument
        // is no table.
        return Value(makeFunction([this](Args a) -> Value {
            ++bound;
            lastBound = a[1].asTable() ? a[1].asTable()->get("id") : Value();
            return Value();
        }));
    }
    // Every slot shows the record of its grid place; the widgets of empty places are hidden.
    static void expectConsistent(const ListPanel& list)
    {
        for (const auto& slot : list.getItems()) {
            const Value want = list.getData(slot->col, slot->row);
            EXPECT_TRUE(want.isNil() ? slot->data.isNil() : slot->data.asTable() == want.asTable())
                << "slot " << slot->id << " at " << slot->col << "," << slot->row;
            if (slot->ui) {
                EXPECT_EQ(slot->ui->getVisible(), !want.isNil()) << "slot " << slot->id;
                EXPECT_EQ(slot->ui->getPos(), list.getItemPos(slot->col, slot->row));
            }
        }
    }
    // Relies on the first slot of the pool being the one for the topmost row, also after rows were
    // recycled.
    static int firstRow(const ListPanel& l) { return l.getItems().front()->row; }
    static int firstCol(const ListPanel& l) { return l.getItems().front()->col; }

    std::shared_ptr<Panel> holder;
    std::function<ComponentPtr()> makeWidget;
    int created = 0;
    int bound = 0;
    Value lastBound;
};

} // namespace

TEST_F(ListPanelTest, SlotPoolHasOneSpareRowOrColumnAndFirstShowsMakeWidgets)
{
    // 2 columns by 4 visible rows plus one spare row give 10 slots; the spare row covers the
    // moment when two rows are partly in view.
    auto v = make(2, 4, Value(1));
    EXPECT_EQ(v->getItems().size(), 10u);
    EXPECT_EQ(v->getItemGrid(), (IntPair{2, 5}));
    EXPECT_EQ(v->getActiveSize(), (Pair{200, 200}));
    EXPECT_EQ(v->getSize(), (Pair{200, 200}));
    // (960 - 200) / 2 = 380 and (640 - 200) / 2 = 220.
    EXPECT_EQ(v->getPos(), (Pair{380, 220})) << "centred in its parent";
    EXPECT_EQ(created, 0) << "no widget before a record";
    v->setDatas(records(9));
    EXPECT_EQ(v->getItemMaxGrid(), (IntPair{2, 5}));
    EXPECT_EQ(created, 9) << "the tenth place is empty: its slot makes no widget";
    EXPECT_EQ(v->getWidgetCount(), 9u);
    expectConsistent(*v);
    // Fewer records hide widgets instead of destroying them: getWidgetCount() counts those made,
    // getWidgets() returns the visible ones.
    v->setDatas(records(3));
    EXPECT_EQ(created, 9);
    EXPECT_EQ(v->getWidgets().size(), 3u) << "the others are hidden";
    expectConsistent(*v);

    auto h = make(5, 3, Value("horizon"));
    EXPECT_EQ(h->getItems().size(), 18u);
    EXPECT_EQ(h->getItemGrid(), (IntPair{6, 3}));
    EXPECT_FALSE(h->getScroller()->isVScrollEnabled());
    EXPECT_TRUE(h->getScroller()->isHScrollEnabled());
    h->setDatas(records(40));
    EXPECT_EQ(h->getCoordByIndex(2), (IntPair{1, 2})) << "unpaged: columns fill top to bottom";
    // Giving a flipConfig is what turns paging on, even with both page gaps at 0. It also changes
    // the fill order, so the same index 2 lands in another place than in the unpaged list.
    auto paged = make(5, 3, Value(2), 100, 50, {{"flipConfig", Value(Table::list({0, 0}))}});
    paged->setDatas(records(40));
    EXPECT_EQ(paged->getCoordByIndex(2), (IntPair{2, 1})) << "paged: each page fills row by row";
}

TEST_F(ListPanelTest, TheThreeIndexMappingsRoundTrip)
{
    struct Case {
        const char* name;
        int cols, rows, mode;
        bool paged;
        int count;
    };
    // The counts leave the last line or page partly filled where they can: 73 records at 5 × 2 a
    // page need 8 pages, the last with 3 records. Pages of one place are the smallest case.
    const Case cases[] = {
        {"vertical", 3, 4, 1, false, 50},           {"vertical paged", 3, 2, 1, true, 50},
        {"horizontal", 4, 3, 2, false, 50},         {"horizontal paged", 5, 2, 2, true, 73},
        {"horizontal paged 1x1", 1, 1, 2, true, 7},
    };
    for (const Case& c : cases) {
        auto l = c.paged ? make(c.cols, c.rows, Value(c.mode), 10, 10,
                                {{"flipConfig", Value(Table::list({5, 5}))}})
                         : make(c.cols, c.rows, Value(c.mode), 10, 10);
        l->setDatas(records(c.count));
        const auto [maxC, maxR] = l->getItemMaxGrid();
        for (int i = 1; i <= c.count; ++i) {
            const auto [col, row] = l->getCoordByIndex(i);
            EXPECT_GE(col, 1) << c.name;
            EXPECT_LE(col, maxC) << c.name << " index " << i << ": every record is reachable";
            EXPECT_LE(row, maxR) << c.name << " index " << i;
            EXPECT_EQ(l->getDataIndex(col, row), i) << c.name;
            EXPECT_EQ(l->getData(col, row).asTable()->number("id"), i) << c.name;
        }
        // Each list is disposed before the next case puts its own into the same holder.
        l->dispose();
    }
}

TEST_F(ListPanelTest, ThePagedExampleAndItsPartialLastPage)
{
    auto l = make(5, 2, Value(2), 136, 168,
                  {{"itemConfig", Value(Table::list({136, 168, 30, 15}))},
                   {"flipConfig", Value(Table::list({50, 0}))}});
    // Drops what building the list may have sent, so that the events below come from setDatas
    // alone.
    events.clear();
    l->setDatas(records(70));
    EXPECT_EQ(l->getItemMaxGrid(), (IntPair{35, 2}));
    EXPECT_EQ(l->getFlipMaxPage(), (IntPair{7, 1}));
    EXPECT_EQ(events, (std::vector<std::string>{"flipMaxPageChanged"}));
    // Five items of 136 with four gaps of 30 make 800; two of 168 with one gap of 15 make 351. A
    // page step adds one more item gap and the page gap: 800 + 30 + 50 = 880 and 351 + 15 + 0 =
    // 366.
    EXPECT_EQ(l->getActiveSize(), (Pair{800, 351}));
    EXPECT_EQ(l->getFlipSize(), (Pair{880, 366}));
    // Across a page border the item gap and the page gap add up: 30 + 50 = 80.
    EXPECT_EQ(l->getItemPos(6, 1).first - (l->getItemPos(5, 1).first + 136), 80);
    EXPECT_EQ(l->getItemPos(6, 1).first, 880) << "the first place of page 2 lies at one page width";

    // 75 records: the half page is a page of its own, and its records have places.
    l->setDatas(records(75));
    EXPECT_EQ(l->getFlipMaxPage(), (IntPair{8, 1}));
    EXPECT_EQ(l->getItemMaxGrid(), (IntPair{40, 2}));
    EXPECT_EQ(l->getCoordByIndex(75), (IntPair{40, 1})) << "the fifth place of the eighth page";
    EXPECT_EQ(l->getData(40, 1).asTable()->number("id"), 75);
    // Page 8 starts at column 36 with record 71. Its first row takes 71 to 75, so the second row
    // would begin with 76, which does not exist.
    EXPECT_TRUE(l->getData(36, 2).isNil());

    // With no record there is no widget, 0 horizontal pages and 1 vertical page.
    auto empty = make(5, 2, Value(2), 136, 168, {{"flipConfig", Value(Table::list({50, 0}))}});
    created = 0;
    empty->setDatas(Table::make());
    EXPECT_EQ(empty->getFlipMaxPage(), (IntPair{0, 1}));
    EXPECT_EQ(created, 0);
}

TEST_F(ListPanelTest, FocusItemByIndexGoesToThePageStartAndAnnouncesIt)
{
    auto l = make(5, 2, Value(2), 136, 168,
                  {{"itemConfig", Value(Table::list({136, 168, 30, 15}))},
                   {"flipConfig", Value(Table::list({50, 0}))}});
    l->setDatas(records(30));
    pass();
    std::vector<double> pages;
    l->addEventListener(ListPanel::EVENT_FLIP_PAGE_CHANGED,
                        EventCallback([&](Event& e) { pages.push_back(e.field("hPage").asNumber()); }));
    // Record 23 is on page 3, which holds 21 to 30. The list goes to the start of that page, two
    // page steps of 880 along, and the event is sent before any frame has run.
    l->focusItemByIndex(23);
    EXPECT_EQ(pages, (std::vector<double>{3}));
    frames(62);
    EXPECT_EQ(l->getScroller()->getScrollPos(), (Pair{-1760, 0})) << "the place of record 21";
    expectConsistent(*l);
    bool shown = false;
    for (const auto& slot : l->getItems())
        if (slot->col == 11 && slot->row == 1)
            shown = slot->data.asTable() && slot->data.asTable()->number("id") == 21;
    EXPECT_TRUE(shown) << "a slot shows record 21 at the list's left edge";
}

TEST_F(ListPanelTest, DraggingRecyclesOneRowPerFrameAndKeepsThePool)
{
    auto l = make(1, 4, Value(1));
    l->setDatas(records(100));
    pass();
    // One column with 4 visible rows and the spare one: 5 widgets serve all 100 records.
    EXPECT_EQ(created, 5);
    auto s = l->getScroller();
    EXPECT_EQ(s->getSize(), (Pair{100, 5000}));
    // A fling of 100 points a frame (two rows) recycles one row a frame.
    s->setScrollingForce(0, -100);
    std::vector<int> rows;
    for (int i = 0; i < 6; ++i) {
        frames(1);
        rows.push_back(firstRow(*l));
    }
    EXPECT_EQ(rows, (std::vector<int>{2, 3, 4, 5, 6, 7}));
    frames(120);
    EXPECT_FALSE(s->isScrolling());
    // The row at the top edge: at a scroll position of -430, 430 / 50 is cut to 8, and rows count
    // from 1, which gives 9.
    const int want = static_cast<int>(-s->getScrollPos().second / 50) + 1;
    EXPECT_EQ(firstRow(*l), want) << "caught up once the fling ends";
    expectConsistent(*l);
    EXPECT_EQ(created, 5) << "nothing created while recycling";
    EXPECT_EQ(l->getWidgetCount(), 5u);

    // Back up, slowly.
    for (int i = 0; i < 10; ++i) {
        const auto [x, y] = s->getScrollPos();
        // 30 points a frame is less than a row of 50, so recycling one row a frame keeps up and
        // the slots agree with the records right after the loop.
        s->setLoc(x, y + 30);
        frames(1);
    }
    expectConsistent(*l);
}

TEST_F(ListPanelTest, AProgrammaticJumpRebindsThePoolAtOnce)
{
    auto l = make(1, 4, Value(1));
    l->setDatas(records(100000));
    pass();
    // The 0.0 asks for the jump without an animation. Recycling row by row would take some 90,000
    // frames to get there, so a jump has to rebind the whole pool at once.
    l->focusItemByIndex(90001, 0.0);
    frames(1);
    EXPECT_EQ(firstRow(*l), 90001) << "all slots rebound in one frame";
    expectConsistent(*l);
    l->resetPos(0.0);
    frames(1);
    EXPECT_EQ(firstRow(*l), 1);
    expectConsistent(*l);
    // Called with the list already at its start; it must not make further widgets.
    l->resetPos();
    EXPECT_EQ(created, 5);
}

TEST_F(ListPanelTest, AShrunkListScrollsBackAndShowsOnlyItsRecords)
{
    auto l = make(1, 4, Value(1));
    l->setDatas(records(100));
    pass();
    // 2000 points are 40 rows of 50, so row 41 is on top.
    l->getScroller()->setLoc(0, -2000);
    frames(2);
    EXPECT_EQ(firstRow(*l), 41);
    // Three records are 150 points high, less than the 200 in view, so the old position now lies
    // far past the end. The list returns by animation, and the slots have to agree with the new
    // records on the way too.
    l->setDatas(records(3, 500));
    pass();
    EXPECT_TRUE(l->getScroller()->isAnimating());
    expectConsistent(*l);
    frames(60 + 35);
    EXPECT_EQ(l->getScroller()->getScrollPos(), (Pair{0, 0}));
    EXPECT_EQ(firstRow(*l), 1);
    EXPECT_EQ(l->getWidgets().size(), 3u);
    expectConsistent(*l);
}

TEST_F(ListPanelTest, SetDataRebindsEverySlotShowingTheOldRecord)
{
    auto l = make(2, 2, Value(1));
    auto data = records(4);
    data->set(Value(3), data->at(1)); // the same record at places 1 and 3
    l->setDatas(data);
    // Drops the calls made by setDatas, so that the count below belongs to setData.
    bound = 0;
    auto fresh = Table::record({{"id", 99}});
    l->setData(1, Value(fresh));
    EXPECT_EQ(bound, 2) << "both places show the old object";
    EXPECT_EQ(l->getData(1, 1).asTable(), fresh);
    l->setData(50, Value(fresh));
    EXPECT_EQ(bound, 2) << "no record at 50: nothing";

    auto other = Table::record({{"id", 77}});
    // Finds the record by a field's value instead of its index: id 4 is the fourth record, at
    // column 2 of row 2.
    l->setDataByField(Value(other), "id", Value(4));
    EXPECT_EQ(l->getData(2, 2).asTable(), other);
    EXPECT_EQ(lastBound, Value(77));
    // The new value is nil, and no record has the id 4 any more since the call above; the record
    // at (2, 2) must stay as it is.
    l->setDataByField(Value(), "id", Value(4));
    EXPECT_EQ(l->getData(2, 2).asTable(), other);

    // Four records made four widgets, and half of their slot ids are odd.
    std::vector<DisplayObjectPtr> odd =
        l->getWidgets([&](const DisplayObjectPtr& w) { return l->getSlotId(*w) % 2 == 1; });
    EXPECT_EQ(odd.size(), 2u);
}

TEST_F(ListPanelTest, NotLoadedRecordsAreAnnouncedAfterTheSetter)
{
    auto l = make(1, 2, Value(1));
    std::vector<std::string> order;
    l->setItemCallback(creator(), Value(makeFunction([&](Args) -> Value {
                           order.push_back("setter");
                           return Value();
                       })));
    l->addEventListener(ListPanel::EVENT_SET_UNLOAD_DATA, EventCallback([&](Event& e) {
                            order.push_back("unload " + toText(e.field("data")));
                        }));
    auto data = records(3);
    // The __index of 12 differs from the record's place, 2, which shows that the event carries the
    // value from the record. The event follows the setter of its own slot, before the next slot is
    // bound.
    data->set(Value(2), Value(Table::record({{"__unload", true}, {"__index", 12}})));
    l->setDatas(data);
    EXPECT_EQ(order, (std::vector<std::string>{"setter", "setter", "unload 12", "setter"}));
    order.clear();
    l->refreshButton();
    EXPECT_EQ(order, (std::vector<std::string>{"setter", "setter", "unload 12", "setter"})) << "every time";
}

TEST_F(ListPanelTest, ADragCancelsThePressesOfTheSlotWidgets)
{
    makeWidget = [] { return Button::create(); };
    auto l = make(1, 4, Value(1));
    l->setDatas(records(20));
    pass();
    auto first = l->getWidgets().front();
    std::vector<std::string> seen;
    for (const char* type : {Button::EVENT_CANCEL, Button::EVENT_CLICK})
        first->addEventListener(type, EventCallback([&](Event& e) { seen.push_back(e.type); }));
    const auto [lx, ly] = l->getPos();
    down(1, lx + 50, ly + 25);
    frames(1);
    // The finger is now 10 points from where it went down, which is still a press. The next move
    // makes it 35 points, enough to count as a drag, and the button under the finger gets its
    // cancel.
    move(1, lx + 50, ly + 15);
    frames(1);
    EXPECT_TRUE(seen.empty()) << "10 points: not yet";
    move(1, lx + 50, ly - 10);
    frames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"cancel"}));
    up(1, lx + 50, ly - 10);
    EXPECT_EQ(seen, (std::vector<std::string>{"cancel"})) << "no click after the drag";
}

TEST_F(ListPanelTest, LazyBindingTakesOneSlotPerFrameAndIsCancelled)
{
    auto l = make(1, 4, Value(1));
    // With true as the second argument setDatas returns before any slot is bound; the slots then
    // follow one a frame, so the list is not consistent until the run is over.
    l->setDatas(records(20), true);
    EXPECT_EQ(created, 0);
    EXPECT_TRUE(l->isLazyBinding());
    frames(2);
    EXPECT_EQ(created, 2);
    // Replaces the data while the first run is still going. Two slots were bound before; one more
    // frame must give 3, where two runs side by side would give 4.
    l->setDatas(records(20, 100), true);
    frames(1);
    EXPECT_EQ(bound, 3) << "the old run ended: one slot a frame in all";
    frames(10);
    EXPECT_FALSE(l->isLazyBinding());
    EXPECT_EQ(created, 5);
    expectConsistent(*l);

    l->setDatas(records(20), true);
    frames(1);
    const int before = bound;
    // A run that went on after this would call the setter for a list that is gone, so the count
    // must stand still.
    l->dispose();
    frames(5);
    EXPECT_EQ(bound, before) << "dispose ends the run";
}

TEST_F(ListPanelTest, BadInputIsLoggedAndTheListStaysConsistent)
{
    testing_support::LogCapture logs;
    auto noParent = ListPanel::create(Table::record({{"itemMode", Value(Table::list({1, 2, 1}))}}));
    EXPECT_TRUE(logs.contains("needs its parent"));
    // Calls made before the first setDatas, and setDatas with null, are answered with a log line;
    // the list has to survive each of them.
    noParent->refreshButton();
    noParent->setData(1, Value(Table::make()));
    EXPECT_TRUE(logs.contains("setDatas first"));
    noParent->setDatas(nullptr);
    EXPECT_TRUE(logs.contains("must be a table"));

    // Cleared before each section, so that a message from an earlier one cannot satisfy the next
    // check.
    logs.clear();
    auto zero = make(0, 3, Value(1));
    EXPECT_TRUE(logs.contains("whole numbers from 1"));
    // One place plus the spare row make the 2 slots.
    EXPECT_EQ(zero->getItems().size(), 2u) << "the fallback: one column, one row";
    zero->setItemMode(3, 3, Value(1));
    EXPECT_TRUE(logs.contains("construction setting"));

    logs.clear();
    auto noCreator = make(1, 2, Value(1));
    noCreator->setItemCallback(Value("not a function"), Value());
    noCreator->setDatas(records(5));
    EXPECT_TRUE(logs.contains("creator is not a function"));
    EXPECT_EQ(noCreator->getWidgetCount(), 0u);

    logs.clear();
    auto gives = make(1, 2, Value(1));
    gives->setItemCallback(Value(makeFunction([](Args) -> Value { return Value(); })), Value());
    gives->setDatas(records(5));
    EXPECT_TRUE(logs.contains("gave no display object"));
    // Scrolling two rows on makes the slots ask for their records again; a creator that returns
    // nil must be tolerated there as well as in setDatas.
    gives->getScroller()->setLoc(0, -100);
    frames(3);
    EXPECT_EQ(gives->getWidgetCount(), 0u);

    // A record removed from the array while its widget is on screen.
    auto l = make(1, 4, Value(1));
    auto data = records(5);
    l->setDatas(data);
    // The list reads the caller's table, so the removals show on a refresh without another
    // setDatas: 5 records less 2 leave 3 visible widgets.
    data->removeAt(1);
    data->removeAt(1);
    l->refreshButton();
    EXPECT_EQ(l->getWidgets().size(), 3u);
    l->setDatas(data);
    expectConsistent(*l);
}

TEST_F(ListPanelTest, OffersNoRadioGroupIdSoRadioButtonsUseTheOuterPanel)
{
    const auto outer = holder->getPanelGroupId();
    // Stops the test if there is no id, because outer is dereferenced below.
    ASSERT_TRUE(outer);
    auto l = make(1, 2, Value(1));
    EXPECT_FALSE(l->getPanelGroupId());
    std::vector<RadioButtonPtr> radios;
    makeWidget = [&] {
        // The button sits in the list's scroller, so its search for a group passes the list. As
        // the list offers no id, the button ends up in the group of the holder.
        auto r = RadioButton::create(
            Table::record({{"parent", Value(std::static_pointer_cast<DisplayObject>(l->getScroller()))}}));
        radios.push_back(r);
        return r;
    };
    l->setDatas(records(3));
    ASSERT_EQ(radios.size(), 3u);
    for (const auto& r : radios)
        EXPECT_EQ(r->getGroupId(), *outer);
    // The list has no group of its own, yet cancelActived() called on it must reach the button in
    // the outer panel's group.
    radios[0]->setActived(true);
    l->cancelActived();
    EXPECT_FALSE(radios[0]->isActived());
}

// The widget gallery with the scrolling and message widgets added in its free places, opened by the
// scene manager over an offscreen 960 × 640 window and driven by injected pointer input: a list of
// 1,000 records dragged, a flip scroller swiped, a message box tapped through to its end, a dialog
// answered by a button, a tree collapsed and expanded. Checked by the event sequences and by
// sampled pixels of the frame, kept as build/test-output/widget_gallery2.png.
#include "norva/gui/DialogBox.h"
#include "norva/gui/FlipScroller.h"
#include "norva/gui/ListPanel.h"
#include "norva/gui/MessageBox.h"
#include "norva/gui/ext/TreeList.h"
#include "platform/Window.h"
#include "support/GalleryRun.h"
#include "support/WidgetGallery.h"

#include <gtest/gtest.h>

using namespace norva;
using testing_support::Pixel;

namespace {

// Slack passed to near() for each sampled pixel, so that small differences in blending or
// filtering do not fail the run.
constexpr int TOLERANCE = 8;
// Has to fill more than one page of a 370 × 140 box: the test expects more() to be true once the
// first page is up, and at least three taps before the end.
const char* STORY = "A long message that needs several pages in its box: the first page, then the "
                    "second page, then a third page of text, and at last the end of the message.";

// Wraps a position as the two-number list that the "pos" field of the create() records takes.
Value at(double x, double y)
{
    return Value(Table::list({x, y}));
}

// The gallery plus, in its free column and strip: a list of 1,000 records (730, 10), a dialog
// (730, 270), a tree (730, 430), a flip scroller of three pages (20, 490) and a message box (340, 490).
class Gallery2 : public testing_support::WidgetGallery {
public:
    // build() calls shared_from_this(), which works only on an object already owned by a
    // shared_ptr, so a gallery has to be made here and not on the stack.
    static std::shared_ptr<Gallery2> create() { return make<Gallery2>(); }

    // Clipping frames around the two scrolling widgets. Their contents are longer than the space
    // they get, and the black samples beyond the list and beside the flip page rely on this
    // clipping.
    std::shared_ptr<Component> listHolder, flipHolder;
    ListPanelPtr list;
    FlipScrollerPtr flip;
    MessageBoxPtr message;
    DialogBoxPtr dialog;
    TreeListPtr tree;

protected:
    void build() override
    {
        // Runs first because view, the parent of everything added below, is read straight after
        // it.
        WidgetGallery::build();
        const Value parent(view);
        auto self = std::static_pointer_cast<Gallery2>(shared_from_this());
        // Every listener writes one line to the same events vector, so the test can compare the
        // order of events across different widgets as well as within one.
        auto log = [self](const std::string& line) { self->events.push_back(line); };

        listHolder = Component::create(Table::record({{"parent", parent}, {"pos", at(730, 10)}}));
        // Starting at y = 10, the list ends at 246. The pixel sampled at y = 255 lies just below
        // that edge and must stay black.
        listHolder->setSize(200, 236);
        listHolder->setClip();
        // The list gets its widgets from this callback and fills them through the setter. A button
        // is therefore made without any text, since the record it shows changes as rows are
        // recycled.
        const Value creator(makeFunction(
            [](Args) -> Value { return Value(std::static_pointer_cast<DisplayObject>(Button::create())); }));
        // Receives the widget and the record to show in it. It must set everything that depends on
        // the record, because the button may still carry the text of the row it showed before.
        const Value setter(makeFunction([](Args a) -> Value {
            if (auto b = a[0].asObjectOf<Button>())
                b->setText(Value("Record " + toText(a[1].asTable()->get("id"))));
            return Value();
        }));
        list = ListPanel::create(
            Table::record({{"parent", Value(std::static_pointer_cast<DisplayObject>(listHolder))},
                           {"itemMode", Value(Table::list({1, 4, 1}))},
                           {"itemConfig", Value(Table::list({200, 56, 0, 4}))},
                           {"itemCallback", Value(Table::list({creator, setter}))}}));
        // The ids run from 1 to 1,000 in row order, so a record's id equals its row. The test uses
        // this to prove that a recycled slot carries the right record.
        auto records = Table::make();
        for (int i = 1; i <= 1000; ++i)
            records->push(Value(Table::record({{"id", i}})));
        list->setDatas(records);
        list->getScroller()->addEventListener(Scroller::EVENT_BEGIN_SCROLLING,
                                              EventCallback([log](Event&) { log("list.beginScrolling"); }));
        // The listeners go on the pooled buttons and not on records: a button that moves to
        // another row keeps its listener, so attaching once is enough.
        for (const auto& w : list->getWidgets())
            w->addEventListener(Button::EVENT_CLICK, EventCallback([log](Event&) { log("list.click"); }));

        flipHolder = Component::create(Table::record({{"parent", parent}, {"pos", at(20, 490)}}));
        flipHolder->setSize(300, 140);
        flipHolder->setClip();
        flip = FlipScroller::create(
            Table::record({{"parent", Value(std::static_pointer_cast<DisplayObject>(flipHolder))}}));
        // Leaves only the horizontal direction, so a swipe can do nothing but change the page.
        flip->setVScrollEnabled(false);
        // One flip is as wide as the holder, so page i starts at x = i × 300 and the second page
        // rests at a scroll position of -300.
        flip->setFlipSize(300, 140);
        // The middle page wears a different skin from its neighbours, so one sampled pixel tells
        // whether the flip really ended on it.
        const char* themes[] = {"Panel", "DialogBox", "Panel"};
        for (int i = 0; i < 3; ++i) {
            auto page =
                Panel::create(Table::record({{"themeName", themes[i]},
                                             {"parent", Value(std::static_pointer_cast<DisplayObject>(flip))},
                                             {"pos", at(i * 300 + 10, 10)}}));
            // With the offset of 10 this leaves a margin of 10 on each side of a 300 × 140 page.
            // Once the second page is in place it covers x 30 to 310 of the window, which holds
            // the sample at (60, 600).
            page->setSize(280, 120);
            // A press that lands on a page is left to the scroller and not taken by the panel.
            page->setTouchEnabled(false);
        }
        // hPage counts from 1: arriving at the second page logs "flip.flipPageChanged:2".
        flip->addEventListener(FlipScroller::EVENT_FLIP_PAGE_CHANGED, EventCallback([log](Event& e) {
                                   log("flip.flipPageChanged:" + toText(e.field("hPage")));
                               }));

        message =
            MessageBox::create(Table::record({{"parent", parent}, {"pos", at(340, 490)}, {"text", STORY}}));
        message->setSize(370, 140);
        // The listener takes its name from the event itself, so one closure serves the three types
        // and logs, for example, "message.messageShow".
        for (const char* type :
             {MessageBox::EVENT_MESSAGE_SHOW, MessageBox::EVENT_MESSAGE_END, MessageBox::EVENT_MESSAGE_HIDE})
            message->addEventListener(type, EventCallback([log](Event& e) { log("message." + e.type); }));

        dialog = DialogBox::create(Table::record({{"parent", parent}, {"pos", at(730, 270)}}));
        dialog->setSize(220, 150);
        dialog->setTitle("Quit?");
        dialog->setText("Leave the gallery now?");
        dialog->setType(DialogBox::TYPE_CONFIRM);
        dialog->setButtons({"Yes", "No"});
        for (const char* type : {DialogBox::EVENT_MESSAGE_SHOW, DialogBox::EVENT_MESSAGE_HIDE})
            dialog->addEventListener(type, EventCallback([log](Event& e) { log("dialog." + e.type); }));
        // Logs the text of the chosen button and its place counted from 1, so the second button
        // gives "No:2".
        dialog->setOnMessageResult(EventCallback([log](Event& e) {
            log("dialog.messageResult:" + toText(e.field("result")) + ":" + toText(e.field("resultIndex")));
        }));

        tree = TreeList::create(Table::record({{"parent", parent}, {"pos", at(730, 430)}}));
        tree->setSize(220, 200);
        tree->setClip();
        std::weak_ptr<TreeList> weakTree = tree;
        // The first callback gets a node and its record and builds the node's content. The second
        // has nothing to do, as the button text is set at creation and the node keeps it.
        tree->setItemCallback(
            Value(makeFunction([log](Args a) -> Value {
                auto node = a[0].asObjectOf<TreeNode>();
                // Each visible node takes 30 in height, which gives the positions the test
                // expects: node 2 stands at 90 below three nodes and at 30 below one.
                node->setContentHeight(30);
                node->leftPadding = 20;
                const std::string id = toText(a[1].asTable()->get("id"));
                auto b = Button::create(Table::record(
                    {{"parent", Value(std::static_pointer_cast<DisplayObject>(node->getContent()))},
                     {"text", "Node " + id}}));
                b->setSize(150, 28);
                // The button lives inside the node's content, so a shared pointer captured here
                // would make the node keep itself alive through its own button.
                std::weak_ptr<TreeNode> weak = node;
                b->setOnClick(EventCallback([weak, id, log](Event&) {
                    auto n = weak.lock();
                    if (!n)
                        return;
                    // Logged before the state changes, since bExpand is read to name what the
                    // click is about to do.
                    log(std::string("tree.") + (n->bExpand ? "collapse:" : "expand:") + id);
                    if (n->bExpand)
                        n->collapse();
                    else
                        n->expand();
                }));
                return Value();
            })),
            Value(makeFunction([](Args) -> Value { return Value(); })));
        // A flat list in which pid names the parent's id: 1 and 2 are roots, 11 and 12 go under 1,
        // and 21 goes under 2.
        auto flat = Table::make();
        for (double id : {1.0, 2.0})
            flat->push(Value(Table::record({{"id", id}})));
        for (double id : {11.0, 12.0})
            flat->push(Value(Table::record({{"id", id}, {"pid", 1}})));
        flat->push(Value(Table::record({{"id", 21}, {"pid", 2}})));
        tree->setArrayDatas(flat);
    }
};

// Supplies the fixture with the extended gallery under the name "gallery2".
class WidgetGallery2Run : public testing_support::GalleryRun<Gallery2> {
protected:
    WidgetGallery2Run() : GalleryRun("gallery2") {}
};

using Events = std::vector<std::string>;

} // namespace

// All steps act on one gallery, and each take() is expected to hold just the events since the one
// before, so the steps cannot be reordered freely. The final frame shows what they leave behind: a
// scrolled list, the second flip page, no message or dialog, and an expanded tree.
TEST_F(WidgetGallery2Run, ScrollingAndMessageWidgetsFollowInjectedTouches)
{
    // Drag the list of 1,000 records up: the press on the record under the finger is cancelled.
    stroke({{830, 200}, {830, 170}, {830, 120}, {830, 70}, {830, 20}});
    // Long enough for the coasting after the release to move the rows on before they are examined.
    frames(90);
    EXPECT_EQ(take(), (Events{"list.beginScrolling"})) << "no click after a drag";
    const auto& items = gallery->list->getItems();
    EXPECT_GT(items.front()->row, 3) << "the drag and the coasting recycled the rows";
    EXPECT_EQ(gallery->list->getWidgetCount(), 5u) << "the pool's size, whatever the record count";
    // Recycling must change row and record together; a slot moved without new data would show an
    // old id here.
    for (const auto& slot : items)
        EXPECT_EQ(slot->data.asTable()->number("id"), slot->row);

    // Swipe the flip scroller left: the second page.
    stroke({{250, 560}, {220, 560}, {180, 560}});
    // The finger travels only 70 of the page's 300, so the rest of the way is the scroller's own
    // movement and needs these frames.
    frames(40);
    EXPECT_EQ(take(), (Events{"flip.flipPageChanged:2"}));
    EXPECT_EQ(gallery->flip->getScrollPos().first, -300);

    // Show the message box and tap it through to its end.
    gallery->message->show();
    frames(40);
    EXPECT_EQ(take(), (Events{"message.messageShow"}));
    EXPECT_TRUE(gallery->message->more()) << "the story takes more than one page";
    int taps = 0;
    // Stops at the first event of any kind. The limit of 20 turns a message that never ends into a
    // failed check instead of an endless loop.
    while (taps < 20 && gallery->events.empty()) {
        // The centre of the box: 340 + 370 / 2 and 490 + 140 / 2.
        tap(525, 560);
        ++taps;
    }
    EXPECT_EQ(take(), (Events{"message.messageEnd"}));
    EXPECT_GE(taps, 3) << "reveal, turn the page, reveal, …, end";
    // Hiding is reported separately from the end of the message and only after more frames, hence
    // the second take().
    frames(40);
    EXPECT_EQ(take(), (Events{"message.messageHide"}));
    EXPECT_FALSE(gallery->message->getVisible());

    // Answer the dialog with its second button.
    gallery->dialog->show();
    frames(20);
    EXPECT_EQ(take(), (Events{"dialog.messageShow"}));
    // A fatal check, because the next line indexes the second button.
    ASSERT_EQ(gallery->dialog->getExistingButtons().size(), 2u);
    tapCentre(*gallery->dialog->getExistingButtons()[1]);
    frames(20);
    EXPECT_EQ(take(), (Events{"dialog.messageResult:No:2", "dialog.messageHide"}));

    // Collapse the first tree node and expand it again.
    auto one = gallery->tree->getNodesByField("id", Value(1)).front();
    auto twelve = gallery->tree->getNodesByField("id", Value(12)).front();
    auto two = gallery->tree->getNodesByField("id", Value(2)).front();
    EXPECT_EQ(two->getPos().second, 90) << "below node 1 and its two children";
    // The item callback puts the button into the node's content, where it is the last child.
    tapCentre(*one->getContent()->getChildren().back());
    frames(30);
    EXPECT_EQ(take(), (Events{"tree.collapse:1"}));
    EXPECT_EQ(two->getPos().second, 30);
    // Collapsing hides the container that holds the children, so visibility is asked of the
    // child's parent and not of the child.
    EXPECT_FALSE(twelve->getParent()->getVisible());
    tapCentre(*one->getContent()->getChildren().back());
    frames(30);
    EXPECT_EQ(take(), (Events{"tree.expand:1"}));
    EXPECT_EQ(two->getPos().second, 90);

    plat::Window& w = plat::Window::get();
    // The order matters: the frame is drawn first, then saved and read back into m_pixels, which
    // the samples below are compared against.
    const std::string shot = drawFrame("widget_gallery2.png");
    ASSERT_TRUE(w.capture(shot));
    ASSERT_TRUE(w.readPixels(m_pixels));
    struct Sample {
        const char* what;
        int x, y;
        Pixel want;
    };
    // The tree samples check the indent. The tree starts at x = 730 and children are shifted by
    // 20, so at y = 470 the point 745 is empty and 760 is on the button, while node 1, not
    // shifted, already shows its button at 740.
    const Sample samples[] = {
        {"a recycled list button", 745, 150, {217, 225, 236}},
        {"the list clipped at its holder", 830, 255, {0, 0, 0}},
        {"the flip scroller's second page (the dialog skin)", 60, 600, {37, 50, 74}},
        {"the first page scrolled out of view", 25, 495, {0, 0, 0}},
        {"a tree node's button", 740, 440, {217, 225, 236}},
        {"a child node, indented: nothing left of it", 745, 470, {0, 0, 0}},
        {"the child node's button", 760, 470, {217, 225, 236}},
        {"the message box, gone", 525, 560, {0, 0, 0}},
        {"the dialog, gone", 840, 340, {0, 0, 0}},
    };
    for (const Sample& s : samples)
        EXPECT_TRUE(near(pixel(s.x, s.y), s.want, TOLERANCE))
            << s.what << " at (" << s.x << ", " << s.y << ")";
}

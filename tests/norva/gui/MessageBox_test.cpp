/*
 * Checks message and dialog boxes from the outside: a test builds a box on the fixture's layer,
 * shows it, steps frames and taps, then compares the recorded events with the box's state. The
 * expected life of a message box is pop-in, spooling page by page, message end, pop-out, hide. A
 * dialog shares the first steps but stays open after its message ends, and closes when a button
 * gives a result. Frames must be stepped between the phases, since the pops and the spooling
 * advance with them.
 */
#include "norva/gui/DialogBox.h"
#include "norva/gui/MessageBox.h"
#include "norva/gui/ext/RadioButton.h"
#include "support/WidgetFixtures.h"

#include <gtest/gtest.h>

using namespace norva;

namespace {

using Pair = std::pair<double, double>;

const char* LONG_TEXT = "one two three four five six seven eight nine ten eleven twelve thirteen fourteen "
                        "fifteen sixteen seventeen eighteen nineteen twenty twenty-one twenty-two";

class BoxTest : public testing_support::WidgetFixture {
protected:
    // Builds a box with its top left corner at (100, 100), so a tap has to add 100 to a point
    // inside the box. The listeners are attached after the first display pass, so events holds
    // nothing that creation or layout may have sent. Tests can therefore compare the whole list
    // and not just its tail.
    template <class B> std::shared_ptr<B> make(double w, double h, const std::string& body)
    {
        auto box = B::create(Table::record({{"layer", Value(layer)}, {"text", body}}));
        box->setSize(w, h);
        box->setPos(100, 100);
        pass();
        listen(box, {MessageBox::EVENT_MESSAGE_SHOW, MessageBox::EVENT_MESSAGE_END,
                     MessageBox::EVENT_MESSAGE_HIDE});
        return box;
    }
};

} // namespace

TEST_F(BoxTest, AMessageBoxIsTappedThroughItsPagesAndPopsOut)
{
    auto box = make<MessageBox>(160, 70, LONG_TEXT);
    EXPECT_EQ(box->getColor(), (std::array<double, 4>{0, 0, 0, 0})) << "clear until shown";
    box->show();
    EXPECT_EQ(box->getPos(), (Pair{100, 100})) << "the pivot moved to the centre, the corner stayed";
    EXPECT_TRUE(box->isPoppingIn());
    box->hide();
    // Stops at the first recorded event instead of assuming how long the pop-in takes. The limit
    // of 60 makes a box that never reports fail the checks below rather than loop for good.
    for (int i = 0; i < 60 && events.empty(); ++i)
        frames(1);
    EXPECT_TRUE(box->getVisible()) << "hide during the pop-in does nothing";
    EXPECT_EQ(events, (std::vector<std::string>{"messageShow"}));
    EXPECT_EQ(box->getColor(), (std::array<double, 4>{1, 1, 1, 1}));
    ASSERT_TRUE(box->isBusy()) << "spooling after the pop-in";
    ASSERT_TRUE(box->more()) << "the text needs more than one page";

    // The box covers 100 to 260 across and 100 to 170 down, so (180, 135) is its centre.
    tap(1, 180, 135);
    EXPECT_FALSE(box->isBusy()) << "a touch during a spool reveals the page";
    int pages = 1;
    // A page takes two taps, one to turn to it and one to reveal it. The loop therefore ends with
    // the last page fully shown, and the next tap is the one that ends the message. The guard
    // bounds the loop if more() never turns false.
    for (int guard = 0; guard < 20 && box->more(); ++guard) {
        tap(1, 180, 135);
        EXPECT_TRUE(box->isBusy()) << "the next page spools";
        tap(1, 180, 135);
        ++pages;
    }
    EXPECT_GE(pages, 2);
    EXPECT_EQ(events.size(), 1u);
    tap(1, 180, 135);
    EXPECT_EQ(events, (std::vector<std::string>{"messageShow", "messageEnd"}));
    EXPECT_TRUE(box->isPoppingOut());
    frames(36);
    EXPECT_FALSE(box->getVisible());
    EXPECT_EQ(events, (std::vector<std::string>{"messageShow", "messageEnd", "messageHide"}));
}

TEST_F(BoxTest, SwitchingSpoolingOffRevealsTheWholePage)
{
    auto box = make<MessageBox>(300, 200, LONG_TEXT);
    box->show();
    for (int i = 0; i < 60 && events.empty(); ++i)
        frames(1);
    ASSERT_TRUE(box->isBusy());
    box->spoolingEnabled(false);
    EXPECT_FALSE(box->isBusy());
}

TEST_F(BoxTest, ADialogWithoutLabelsGetsOneOkButtonAndAnswersOnce)
{
    auto d = make<DialogBox>(300, 200, "Are you sure?");
    std::vector<std::string> results;
    // The index in the answer counts from 1, so the single button reports "OK 1".
    d->setOnMessageResult(EventCallback([&](Event& e) {
        results.push_back(toText(e.field("result")) + " " + toText(e.field("resultIndex")));
    }));
    ASSERT_EQ(d->getExistingButtons().size(), 1u);
    EXPECT_EQ(d->getButtons(), (std::vector<std::string>{"OK"}));
    d->show();
    frames(20);
    const auto ok = d->getExistingButtons().front();
    const auto [cx, cy] = ok->getCenterPos();
    // The button's centre is relative to the dialog, while tap expects world coordinates, so the
    // point is converted first.
    const auto [wx, wy] = d->modelToWorld(cx, cy);
    tap(1, wx, wy);
    EXPECT_EQ(results, (std::vector<std::string>{"OK 1"}));
    EXPECT_TRUE(d->isPoppingOut());
    tap(1, wx, wy);
    EXPECT_EQ(results.size(), 1u) << "a press during the pop-out sends nothing";
    frames(20);
    EXPECT_FALSE(d->getVisible());
    EXPECT_EQ(events, (std::vector<std::string>{"messageShow", "messageHide"}))
        << "the button's touch does not turn the dialog's page";
}

TEST_F(BoxTest, AResultDuringThePopInIsSentButTheDialogStays)
{
    auto d = make<DialogBox>(300, 200, "text");
    int results = 0;
    d->setOnMessageResult(EventCallback([&](Event&) { ++results; }));
    d->show();
    frames(1);
    // The click is sent straight to the button, so the result does not depend on how touches are
    // routed while the dialog is still growing.
    d->getExistingButtons().front()->dispatchEvent(std::string_view(Button::EVENT_CLICK));
    EXPECT_EQ(results, 1);
    frames(40);
    EXPECT_TRUE(d->getVisible());
}

TEST_F(BoxTest, TheButtonRowIsSqueezedToTheInnerWidth)
{
    auto d = make<DialogBox>(100, 200, "text");
    d->setButtons({"Yes", "No", "Maybe"});
    pass();
    const auto& buttons = d->getExistingButtons();
    ASSERT_EQ(buttons.size(), 3u);
    // buttonsPadding {5, 0, 5, 5}: inner width 90, each 90 / 3 − 10 = 20 wide.
    std::vector<double> xs;
    for (const auto& b : buttons) {
        EXPECT_EQ(b->getStoredWidth(), 20);
        xs.push_back(b->getLeft());
    }
    // The first button starts after the padding of the row and its own, 5 + 5 = 10. Each next one
    // is 20 + 10 = 30 further on.
    EXPECT_EQ(xs, (std::vector<double>{10, 40, 70}));
    EXPECT_EQ(buttons.back()->getRight() + 5 + 5, 100) << "with their paddings they fill the inner width";
    EXPECT_DOUBLE_EQ(buttons.front()->getBottom() + 5, 200) << "the row sits on the bottom padding";
}

TEST_F(BoxTest, ADialogEndsItsMessageButStaysOpenAndItsTextNeverGetsANegativeHeight)
{
    auto d = make<DialogBox>(300, 200, "text");
    d->setType(DialogBox::TYPE_WARNING);
    d->show();
    frames(20);
    // This point is 10 in from the dialog's top left corner, away from the button, so the tap
    // reaches the message and gives no result.
    tap(1, 110, 110);
    EXPECT_EQ(events, (std::vector<std::string>{"messageShow", "messageEnd"}));
    frames(20);
    EXPECT_TRUE(d->getVisible());
    EXPECT_EQ(d->getTypeIcon()->getSize(), (Pair{32, 32})) << "the 64 × 64 icon at the scale factor 0.5";

    // A height of 10 leaves no room for the text beside the button row, so the label has to stop
    // at 0.
    d->setSize(300, 10);
    pass();
    EXPECT_EQ(d->getTextLabel()->getHeight(), 0);
}

TEST_F(BoxTest, BoxesOfferNoRadioGroupId)
{
    auto outer = Panel::create(Table::record({{"layer", Value(layer)}}));
    auto d =
        DialogBox::create(Table::record({{"parent", Value(std::static_pointer_cast<DisplayObject>(outer))}}));
    auto m =
        MessageBox::create(Table::record({{"parent", Value(std::static_pointer_cast<DisplayObject>(d))}}));
    EXPECT_FALSE(d->getPanelGroupId());
    EXPECT_FALSE(m->getPanelGroupId());
    // The parents from the inside out are message box, dialog and outer panel. Since both boxes
    // return an empty id, the search for a group has to go on up to the panel.
    auto radio =
        RadioButton::create(Table::record({{"parent", Value(std::static_pointer_cast<DisplayObject>(m))}}));
    EXPECT_EQ(radio->getGroupId(), *outer->getPanelGroupId()) << "passes over both boxes";
}

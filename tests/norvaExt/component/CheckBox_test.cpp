#include "norvaExt/component/CheckBox.h"
#include "support/WidgetFixtures.h"

#include <gtest/gtest.h>

using namespace norva;

namespace {

using Pair = std::pair<double, double>;

class CheckBoxTest : public testing_support::WidgetFixture {
protected:
    // A check box at (100, 100) of 300 × 60: its box covers (100, 100) to (160, 160) and its
    // label the rest.
    std::shared_ptr<CheckBox> make()
    {
        auto c = CheckBox::create(Table::record({{"layer", Value(layer)},
                                                 {"pos", Table::list({100, 100})},
                                                 {"size", Table::list({300, 60})},
                                                 {"text", "Remember me"}}));
        c->addEventListener(CheckBox::EVENT_CHECK_CHANGED, EventCallback([this](Event& e) {
                                events.push_back("checkChanged:" + toText(e.field("checked")));
                            }));
        c->addEventListener(Component::EVENT_CLICK,
                            EventCallback([this, w = std::weak_ptr<CheckBox>(c)](Event& e) {
                                events.push_back(e.target.lock() == w.lock() ? "click" : "click of another");
                            }));
        return c;
    }
};

} // namespace

TEST_F(CheckBoxTest, ATapOnTheBoxOrTheLabelTogglesItOnce)
{
    auto c = make();
    EXPECT_FALSE(c->isChecked());
    EXPECT_EQ(c->getBox()->getThemeName(), "CheckBox");
    EXPECT_EQ(c->getBox()->getMode(), RadioButton::MODE_CHECK);
    struct Case {
        const char* what;
        double x, y;
        bool checked;
    };
    const Case cases[] = {
        {"the label", 300, 130, true},
        {"the box", 130, 130, false},
        {"the check box's own area beside the text", 390, 105, true},
    };
    for (const Case& k : cases) {
        events.clear();
        tap(1, k.x, k.y);
        EXPECT_EQ(c->isChecked(), k.checked) << k.what;
        EXPECT_EQ(events, (std::vector<std::string>{"checkChanged:" + toText(Value(k.checked)), "click"}))
            << k.what;
    }
}

TEST_F(CheckBoxTest, ATouchStoppedByACheckBoxListenerDoesNotReachTheBox)
{
    auto c = make();
    c->addEventListener(Component::EVENT_TOUCH_DOWN, EventCallback([](Event& e) { e.stop(); }));
    tap(1, 300, 130);
    EXPECT_FALSE(c->isChecked());
    EXPECT_TRUE(events.empty());
}

TEST_F(CheckBoxTest, TheBoxStaysCentredUpAndDownAndTheLabelTakesTheRest)
{
    auto c = make();
    c->setSize(62, 56);
    EXPECT_EQ(c->getBox()->getPos(), (Pair{0, -2}));
    EXPECT_EQ(c->getBox()->getSize(), (Pair{60, 60}));
    EXPECT_EQ(c->getLabel()->getPos(), (Pair{60, 0}));
    EXPECT_EQ(c->getLabel()->getSize(), (Pair{2, 56}));
    EXPECT_EQ(c->getLabel()->getText(), "Remember me");
}

TEST_F(CheckBoxTest, SetCheckedAnnouncesAChangeOnly)
{
    auto c = make();
    c->setChecked(true);
    c->setChecked(true);
    EXPECT_TRUE(c->isChecked());
    EXPECT_EQ(events, (std::vector<std::string>{"checkChanged:true"}));
}

#include "norvaExt/component/EditBox.h"
#include "platform/SoftKeyboard.h"
#include "support/FakeKeyboard.h"
#include "support/WidgetFixtures.h"

#include <gtest/gtest.h>

using namespace norva;
using testing_support::FakeKeyboard;

namespace {

class EditBoxTest : public testing_support::WidgetFixture {
protected:
    // An edit box at (x, 100) of 200 × 50 that records its text changes.
    std::shared_ptr<EditBox> make(Params extra = nullptr, double x = 100)
    {
        auto p = extra ? extra : Table::make();
        p->set("layer", Value(layer));
        p->set("pos", Table::list({x, 100}));
        p->set("size", Table::list({200, 50}));
        auto box = EditBox::create(p);
        box->addEventListener(EditBox::EVENT_TEXT_CHANGED,
                              EventCallback([this](Event& e) { events.push_back(toText(e.field("text"))); }));
        return box;
    }
    std::shared_ptr<FakeKeyboard> android()
    {
        auto k = FakeKeyboard::android();
        plat::softKeyboards().android = k;
        return k;
    }
    // A tap on the box opens the keyboard; the keyboard's own text becomes `entry`; Return.
    void enter(const std::shared_ptr<EditBox>& box, const std::shared_ptr<FakeKeyboard>& k,
               const std::string& entry)
    {
        tap(1, box->getLeft() + 10, box->getTop() + 10);
        k->setText(entry);
        k->pressReturn();
    }
    static std::string shown(const EditBox& box) { return box.getLabel()->getText(); }
};

} // namespace

TEST_F(EditBoxTest, ABoxWithoutTextShowsAnEmptyText)
{
    auto box = make();
    EXPECT_EQ(box->getText(), "");
    EXPECT_EQ(shown(*box), "");
    EXPECT_EQ(box->getThemeName(), "Button");
}

TEST_F(EditBoxTest, APasswordCharacterMasksEveryByteWhicheverKeyComesFirst)
{
    for (bool passwordFirst : {true, false}) {
        auto p = Table::make();
        if (passwordFirst)
            p->set("passwordChar", "*");
        p->set("text", "abc");
        if (!passwordFirst)
            p->set("passwordChar", "*");
        auto box = make(p);
        EXPECT_EQ(shown(*box), "***") << (passwordFirst ? "mask first" : "text first");
        EXPECT_EQ(box->getText(), "abc");
    }
    events.clear();
    auto box = make(Table::record({{"passwordChar", "*"}}));
    box->setText("中a");
    EXPECT_EQ(shown(*box), "****") << "three bytes and one";
    EXPECT_EQ(events, (std::vector<std::string>{"中a"})) << "the event carries the real text";
    box->setPasswordChar(std::nullopt);
    EXPECT_EQ(shown(*box), "中a");
}

TEST_F(EditBoxTest, CleanTextRemovesTagsTabsBackspacesAndLineBreaksUnlessMultiLine)
{
    struct Case {
        const char* in;
        bool multiLine;
        const char* out;
    };
    const Case cases[] = {
        {"<b>x</b>\ty\n", false, "xy"},        {"<b>x</b>\ty\n", true, "xy\n"}, {"a\r\nb\bc", false, "abc"},
        {"1 < 2 stays", false, "1 < 2 stays"}, {"<> stays", false, "<> stays"}, {"a < b > c", false, "a  c"},
        {"open <tag", false, "open <tag"},
    };
    auto box = make();
    for (const Case& c : cases) {
        box->setMultiLine(c.multiLine);
        EXPECT_EQ(box->cleanText(c.in), c.out) << c.in;
    }
}

TEST_F(EditBoxTest, AClickOpensTheKeyboardWithTheCleanedText)
{
    auto k = android();
    auto box = make(Table::record({{"text", "a\tb"}}));
    tap(1, 150, 120);
    EXPECT_EQ(k->calls, (std::vector<std::string>{"show:ab", "setText:ab"}));
    EXPECT_TRUE(k->isShowing());

    k->calls.clear();
    box->setAppend(true);
    tap(1, 150, 120);
    EXPECT_EQ(k->calls, (std::vector<std::string>{"show:ab"})) << "append mode gives the keyboard no text";
}

TEST_F(EditBoxTest, AnAndroidEntryReplacesOrAppendsAndAnEmptyOneClearsOnlyShortTexts)
{
    auto k = android();
    struct Case {
        const char* what;
        const char* text;
        bool append;
        const char* entry;
        const char* result;
    };
    const Case cases[] = {
        {"an entry replaces the text", "old", false, "new<i></i>", "new"},
        {"an empty entry leaves a two-character text", "中文", false, "", "中文"},
        {"an empty entry clears a one-character text", "x", false, "", ""},
        {"append mode adds the entry", "12", true, "34", "1234"},
    };
    for (const Case& c : cases) {
        auto box = make(Table::record({{"text", c.text}, {"append", c.append}}));
        enter(box, k, c.entry);
        EXPECT_EQ(box->getText(), c.result) << c.what;
        box->dispose();
    }
}

TEST_F(EditBoxTest, AnIOSEntryIsTheKeyboardsWholeText)
{
    auto k = FakeKeyboard::ios();
    plat::softKeyboards().ios = k;
    auto box = make(Table::record({{"text", "12"}, {"append", true}}));
    tap(1, 150, 120);
    EXPECT_EQ(k->calls, (std::vector<std::string>{"show:12"}));
    k->typeText("34");
    k->pressReturn();
    EXPECT_EQ(box->getText(), "1234");
}

TEST_F(EditBoxTest, TheLastBoxOpenedTakesTheEntry)
{
    auto k = android();
    auto a = make(nullptr, 100), b = make(nullptr, 400);
    tap(1, 150, 120);
    tap(1, 450, 120);
    k->setText("for b");
    k->pressReturn();
    EXPECT_EQ(a->getText(), "");
    EXPECT_EQ(b->getText(), "for b");

    // A box disposed after another opened the keyboard leaves that box its entry.
    tap(1, 150, 120);
    tap(1, 450, 120);
    a->dispose();
    k->setText("still b");
    k->pressReturn();
    EXPECT_EQ(b->getText(), "still b");

    // The box that owns the listener goes: a later entry is dropped.
    b->dispose();
    b.reset();
    events.clear();
    k->setText("nobody");
    k->pressReturn();
    EXPECT_TRUE(events.empty());
}

TEST_F(EditBoxTest, AKeyboardListenerOutlivingItsBoxDropsTheEntry)
{
    auto k = android();
    auto box = make();
    tap(1, 150, 120);
    std::weak_ptr<EditBox> weak = box;
    box.reset();
    EXPECT_TRUE(weak.expired()) << "the keyboard does not keep the box";
    k->setText("late");
    k->pressReturn();
    EXPECT_TRUE(events.empty());
}

TEST_F(EditBoxTest, TheFilterShapesEveryEntryAndAnEntryItRefusesIsDropped)
{
    auto k = android();
    auto box = make(Table::record({{"text", "keep"}, {"filter", Value(makeFunction([](Args a) {
                                                          const std::string in = a.size() ? toText(a[0]) : "";
                                                          if (in == "refuse")
                                                              return Value();
                                                          return Value("Code: " + in + ".");
                                                      }))}}));
    enter(box, k, "abc");
    EXPECT_EQ(box->getText(), "Code: abc.");
    enter(box, k, "refuse");
    EXPECT_EQ(box->getText(), "Code: abc.");
    EXPECT_TRUE(log.contains("the filter answered no text; the entry is dropped"));
}

TEST_F(EditBoxTest, AnEntryThatIsNotUtf8LosesItsBrokenBytes)
{
    auto k = android();
    auto box = make();
    enter(box, k, std::string("ok\xff\xc3") + "\xa9" + "\xe2\x82" + "!");
    EXPECT_EQ(box->getText(), "ok\xc3\xa9!");
    EXPECT_TRUE(log.contains("the entry is not UTF-8"));
}

TEST_F(EditBoxTest, TheDesktopKeyboardTakesTypedTextAndClosesOnReturn)
{
    auto box = make(Table::record({{"multiLine", false}}));
    auto k = plat::softKeyboards().desktop;
    ASSERT_TRUE(k);
    tap(1, 150, 120);
    EXPECT_TRUE(k->isShowing());
    k->typeText("hello\nworld");
    k->pressReturn();
    EXPECT_EQ(box->getText(), "helloworld");
    EXPECT_FALSE(k->isShowing());
    EXPECT_EQ(events, (std::vector<std::string>{"helloworld"}));
}

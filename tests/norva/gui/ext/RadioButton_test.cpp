/*
 * Checks radio buttons, the registry that keeps a group exclusive, and the RadioButtonGroup that
 * builds a row or column of them. Activating a button first runs its listeners and then turns off
 * the others still registered under its group id; check-mode buttons stay out of the registry. The
 * fixtures record events as text in `events`, so their order can be compared. Group ids that are
 * not given come from a counter, and tests that expect 10001 need it at its start. Places set by a
 * layout are read after pass().
 */
#include "norva/gui/Panel.h"
#include "norva/gui/ext/RadioButton.h"
#include "norva/gui/ext/RadioButtonGroup.h"
#include "norva/gui/ext/RadioButtonManager.h"
#include "norva/layout/HBoxLayout.h"
#include "norva/layout/LayoutConfig.h"
#include "norva/layout/VBoxLayout.h"
#include "norva/manager/ThemeManager.h"
#include "support/WidgetFixtures.h"

#include <gtest/gtest.h>

using namespace norva;

namespace {

using Pair = std::pair<double, double>;
using Colour = std::array<double, 4>;

class RadioTest : public testing_support::WidgetFixture {
protected:
    // A radio button of the group at (x, 100), 100 × 50, named "r<x>".
    RadioButtonPtr radio(double group, double x, Params extra = nullptr)
    {
        // A table passed as `extra` is filled in place, and the five keys below replace what it
        // holds under the same names.
        auto p = extra ? extra : Table::make();
        p->set("groupId", group);
        p->set("layer", Value(layer));
        p->set("pos", Table::list({x, 100}));
        p->set("size", Table::list({100, 50}));
        p->set("name", "r" + toText(Value(x)));
        auto b = RadioButton::create(p);
        // The listeners are added after creation, so nothing dispatched while building is
        // recorded. They capture a copy of the name and not the button, which would otherwise be
        // kept alive by its own listener.
        b->addEventListener(
            RadioButton::EVENT_ACTIVE_CHANGED,
            EventCallback([this, name = *b->getName()](Event&) { events.push_back(name + ".active"); }));
        b->addEventListener(Button::EVENT_CLICK, EventCallback([this, name = *b->getName()](Event&) {
                                events.push_back(name + ".click");
                            }));
        return b;
    }
    static std::vector<bool> actives(const std::vector<RadioButtonPtr>& buttons)
    {
        std::vector<bool> out;
        for (const auto& b : buttons)
            out.push_back(b->isActived());
        return out;
    }
};

} // namespace

TEST_F(RadioTest, ActivatingOneButtonOfAGroupDeactivatesTheOthers)
{
    std::vector<RadioButtonPtr> group = {radio(7, 0), radio(7, 200), radio(7, 400)};
    EXPECT_EQ(actives(group), (std::vector<bool>{false, false, false})) << "none at the start";
    group[0]->setActived(true);
    events.clear();
    // The listeners of the activation run while the others are still active.
    bool firstStillActive = false;
    group[1]->addEventListener(RadioButton::EVENT_ACTIVE_CHANGED,
                               EventCallback([&](Event&) { firstStillActive = group[0]->isActived(); }));
    tap(1, 250, 120);
    EXPECT_TRUE(firstStillActive);
    EXPECT_EQ(actives(group), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(events, (std::vector<std::string>{"r200.active", "r200.click"}))
        << "the deactivation is silent";
    events.clear();
    tap(1, 250, 120);
    EXPECT_EQ(events, (std::vector<std::string>{"r200.click"})) << "pressing it again only clicks";
    group[1]->setActived(true);
    EXPECT_EQ(events.size(), 1u) << "setActived(true) on an active button does nothing";
    EXPECT_EQ(RadioButtonManager::getActivedButton(7), (std::vector<RadioButtonPtr>{group[1]}));

    group[1]->setActived(false);
    EXPECT_EQ(actives(group), (std::vector<bool>{false, false, false})) << "none after a deactivation";
    // The buttons are activated one after another, and each activation turns off the one before,
    // so a single button stays active and not three.
    RadioButtonManager::setGroupActived(7, true);
    EXPECT_EQ(actives(group), (std::vector<bool>{false, false, true})) << "the one met last ends active";
}

TEST_F(RadioTest, AtMostOneButtonIsActiveAfterEveryActivation)
{
    std::vector<RadioButtonPtr> group = {radio(3, 0), radio(3, 200), radio(3, 400), radio(3, 600)};
    // A listener that activates another button of the group from inside an activation.
    group[2]->addEventListener(RadioButton::EVENT_ACTIVE_CHANGED,
                               EventCallback([&](Event&) { group[3]->setActived(true); }));
    // In the last step button 3 is already active when button 2's listener asks for it. The nested
    // call then does nothing, and the outer one has to turn button 3 off.
    const int order[] = {0, 1, 2, 3, 1, 2, 0, 3, 2};
    for (int i : order) {
        group[i]->setActived(true);
        // The check leaves open which button wins a nested activation; it asks for exactly one.
        int active = 0;
        for (const auto& b : group)
            active += b->isActived();
        EXPECT_EQ(active, 1) << "after activating " << i;
    }
}

TEST_F(RadioTest, ACheckModeButtonTogglesOnEachRelease)
{
    auto b = radio(0, 0, Table::record({{"mode", RadioButton::MODE_CHECK}}));
    EXPECT_EQ(b->getMode(), RadioButton::MODE_CHECK);
    EXPECT_TRUE(RadioButtonManager::getGroup(0).empty()) << "a check-mode button is in no group";
    tap(1, 50, 120);
    EXPECT_TRUE(b->isActived());
    tap(1, 50, 120);
    EXPECT_FALSE(b->isActived());
    // In check mode switching off is announced too, unlike the silent deactivation within a group.
    EXPECT_EQ(events, (std::vector<std::string>{"r0.active", "r0.click", "r0.active", "r0.click"}));
}

TEST_F(RadioTest, ButtonsWithoutAGroupIdTakeTheirPanelsId)
{
    auto outer = Panel::create(Table::record({{"layer", Value(layer)}, {"size", Table::list({800, 400})}}));
    auto a = RadioButton::create(Table::record({{"parent", Value(outer)}}));
    auto b = RadioButton::create(Table::record({{"parent", Value(outer)}}));
    // Both buttons get the id of their panel. It is drawn from the counter once, which is why the
    // lone button below gets 10002 and not a later number.
    EXPECT_EQ(a->getGroupId(), 10001);
    EXPECT_EQ(b->getGroupId(), 10001);
    a->setActived(true);
    b->setActived(true);
    EXPECT_FALSE(a->isActived()) << "the two are exclusive";

    // A plain component between the button and the panel is passed over.
    auto inner = Component::create(Table::record({{"parent", Value(outer)}}));
    auto c = RadioButton::create(Table::record({{"parent", Value(inner)}}));
    EXPECT_EQ(c->getGroupId(), 10001);

    // Without any panel: logged, and a group of its own.
    auto lone = RadioButton::create();
    EXPECT_TRUE(log.contains("RadioButton groupId not found!"));
    EXPECT_EQ(lone->getGroupId(), 10002);
}

TEST_F(RadioTest, AButtonMovedToAnotherGroupLeavesTheOld)
{
    auto a = radio(5, 0), b = radio(5, 200);
    a->setActived(true);
    b->setGroupId(6);
    b->setActived(true);
    // Activating b in group 6 no longer reaches a in group 5.
    EXPECT_TRUE(a->isActived());
    EXPECT_EQ(RadioButtonManager::getGroup(5), (std::vector<RadioButtonPtr>{a}));
    EXPECT_EQ(RadioButtonManager::getGroup(6), (std::vector<RadioButtonPtr>{b}));
    // Check mode takes the button out of the registry although it was given a group id.
    b->setMode(RadioButton::MODE_CHECK);
    EXPECT_TRUE(RadioButtonManager::getGroup(6).empty());
}

TEST_F(RadioTest, ListenersMayDisposeOrRegroupButtonsDuringAnActivation)
{
    std::vector<RadioButtonPtr> group = {radio(9, 0), radio(9, 200), radio(9, 400)};
    // After the next line button 2 is the active one, so its state at the end shows whether the
    // activation of button 0 still reached it.
    group[1]->setActived(true);
    group[2]->setActived(true);
    group[0]->addEventListener(RadioButton::EVENT_ACTIVE_CHANGED, EventCallback([&](Event&) {
                                   // This runs when button 0 is active but the others have not yet
                                   // been turned off. The activation must then cope with one
                                   // member disposed and another moved to group 10.
                                   group[1]->dispose();
                                   group[2]->setGroupId(10);
                               }));
    group[0]->setActived(true);
    EXPECT_TRUE(group[0]->isActived());
    EXPECT_TRUE(group[2]->isActived()) << "it had left the group by its turn";
    EXPECT_EQ(RadioButtonManager::getGroup(9), (std::vector<RadioButtonPtr>{group[0]}));
    group[0]->dispose();
    EXPECT_TRUE(RadioButtonManager::getGroup(9).empty()) << "disposed buttons leave the registry";
    group.clear();
    // There is no result to check: the call has to get through after the test has let go of its
    // own references to the buttons.
    RadioButtonManager::printRadioButtons();
}

TEST_F(RadioTest, TheActiveSkinShowsWhileActiveAndColoursFollowTheState)
{
    auto b = radio(1, 0, Table::record({{"text", "Tab"}}));
    pass();
    EXPECT_FALSE(b->getActiveSkin()) << "made when first needed";
    EXPECT_EQ(b->getSkin()->getColor(), (Colour{0.5, 0.5, 0.5, 1})) << "the theme greys the normal skin";
    EXPECT_EQ(b->getSkinColor(), (std::optional<Colour>{Colour{0.5, 0.5, 0.5, 1}}));
    b->setActived(true);
    const auto& active = b->getActiveSkin();
    ASSERT_TRUE(active);
    EXPECT_TRUE(active->getVisible());
    EXPECT_EQ(active->getSize(), (Pair{100, 50}));
    EXPECT_EQ(b->getSkin()->getColor(), (Colour{1, 1, 1, 1}));
    EXPECT_EQ(b->getLabel()->getColor(), (Colour{1, 0, 0, 1}));
    EXPECT_EQ(b->getChildAt(3), active) << "between the background and the label";
    EXPECT_EQ(b->getChildAt(4), b->getLabel());
    // Showing the button again must restore its parts by state. If it simply showed every child,
    // the active skin would also appear on an inactive button, which is checked further down.
    b->setVisible(false);
    b->setVisible(true);
    EXPECT_TRUE(active->getVisible());
    b->setActived(false);
    EXPECT_FALSE(active->getVisible());
    EXPECT_EQ(b->getSkin()->getColor(), (Colour{0.5, 0.5, 0.5, 1})) << "the normal colours come back";
    EXPECT_EQ(b->getLabel()->getColor(), (Colour{0, 0, 0, 1}));
    b->setVisible(true);
    EXPECT_FALSE(active->getVisible()) << "showing the button keeps an inactive skin hidden";
    // The active skin is resized even while hidden, so it fits when it is next shown.
    b->setSize(140, 60);
    EXPECT_EQ(active->getSize(), (Pair{140, 60}));
}

TEST_F(RadioTest, AnActiveSkinOfItsTextureSizeIsCentredOnEvenPlaces)
{
    addImage("test/31.png", 31, 31);
    ThemeManager::get().addUserSkin(
        "Small", Table::record({{"normal", Table::record({{"skin", "skins/button-normal.png"},
                                                          {"skinClass", "NinePatch"},
                                                          {"activeInBase", true},
                                                          {"activeSkin", "test/31.png"},
                                                          {"activeSkinClass", "Sprite"},
                                                          {"activeUseTextureSize", true}})}}));
    auto b = radio(1, 0, Table::record({{"themeName", "Small"}}));
    // The skin exists before the first activation here, so it has to stay hidden until then.
    ASSERT_TRUE(b->getActiveSkin()) << "made at construction";
    EXPECT_FALSE(b->getActiveSkin()->getVisible());
    EXPECT_EQ(b->getActiveSkin()->getSize(), (Pair{31, 31}));
    // (100 - 31) / 2 is 34.5 and (50 - 31) / 2 is 9.5. Both go down to an even number, 34 and 8,
    // where a plain floor would give 9 for the second.
    EXPECT_EQ(b->getActiveSkin()->getPos(), (Pair{34, 8}));
}

TEST_F(RadioTest, AMissingActiveSkinIsLoggedOnceAndTheButtonStillWorks)
{
    ThemeManager::get().addUserSkin(
        "NoClass",
        Table::record(
            {{"normal", Table::record({{"skin", "skins/button-normal.png"}, {"skinClass", "NinePatch"}})}}));
    ThemeManager::get().addUserSkin(
        "NoSkin", Table::record({{"normal", Table::record({{"skin", "skins/button-normal.png"},
                                                           {"skinClass", "NinePatch"},
                                                           {"activeSkinClass", "NinePatch"}})}}));
    auto a = radio(2, 0, Table::record({{"themeName", "NoClass"}}));
    // Button a is activated twice without an active skin class, and the second time must not add
    // another log line.
    a->setActived(true);
    a->setActived(false);
    a->setActived(true);
    EXPECT_FALSE(a->getActiveSkin());
    int lines = 0;
    // The text has to match the widget's message letter for letter, or the count stays at 0.
    for (const auto& t : log.texts())
        lines += t.find("RadioButton acive skin class not found!") != std::string::npos;
    EXPECT_EQ(lines, 1);
    auto b = radio(2, 200, Table::record({{"themeName", "NoSkin"}}));
    b->setActived(true);
    EXPECT_TRUE(log.contains("RadioButton active skin not found!"));
    // Both buttons are in group 2, so b turns a off even though neither has an active skin.
    EXPECT_FALSE(a->isActived());
}

namespace {

class RadioGroupTest : public RadioTest {
protected:
    // A group of 400 × 100 whose buttons are 80 × 40 (set before the extra keys, since the size
    // applies to buttons built afterwards).
    std::shared_ptr<RadioButtonGroup> makeGroup(const Params& extra)
    {
        auto p = Table::record({{"layer", Value(layer)},
                                {"size", Table::list({400, 100})},
                                {"buttonSize", Table::list({80, 40})}});
        // Keys in `extra` win over those above, as the size of 401 × 101 does in a later test.
        extra->forEach([&](const Value& k, const Value& v) { p->set(k, v); });
        auto g = RadioButtonGroup::create(p);
        for (const char* type : {RadioButtonGroup::EVNET_SELECTED, RadioButtonGroup::EVENT_CLICK})
            g->addEventListener(type, EventCallback([this](Event& e) {
                                    events.push_back(e.type + ":" + toText(e.field("selectedId")));
                                }));
        return g;
    }
};

} // namespace

TEST_F(RadioGroupTest, ButtonsAreNumberedFromTheBeginIdAndSelectionIsAnnounced)
{
    auto g = makeGroup(Table::record({{"beginId", 5}, {"texts", Table::list({"a", "b", "c"})}}));
    ASSERT_EQ(g->getButtons().size(), 3u);
    EXPECT_EQ(g->getButtonGroupId(), 10001) << "a group id of its own from the counter";
    // The ids run 5, 6, 7, so 6 is the button at index 1, while 4 and 8 lie just outside and give
    // null.
    EXPECT_EQ(g->getButton(6), g->getButtons()[1]);
    EXPECT_FALSE(g->getButton(4));
    EXPECT_FALSE(g->getButton(8));
    g->select(6);
    EXPECT_TRUE(g->getButton(6)->isActived());
    // Selecting by code announces the selection alone; a tap adds the click after it.
    EXPECT_EQ(events, (std::vector<std::string>{"buttonSelected:6"}));
    events.clear();
    // The buttons get their places in this pass, and the tap below is aimed by them.
    pass();
    tap(1, g->getButton(7)->getLeft() + 10, g->getButton(7)->getTop() + 10);
    EXPECT_EQ(events, (std::vector<std::string>{"buttonSelected:7", "click:7"}));
    EXPECT_FALSE(g->getButton(6)->isActived());
    g->setButtonEnabled(5, false);
    EXPECT_FALSE(g->isButtonEnabled(5));
}

TEST_F(RadioGroupTest, ButtonsAreLaidOutInARowOrAColumnByTheAlignment)
{
    struct Case {
        const char* what;
        const char* mode;
        Value align;
        std::vector<Pair> places;
    };
    // Three buttons of 80 × 40 with a gap of 10 in a group of 400 × 100.
    const Case cases[] = {
        {"left: a row from the left edge, centred up and down",
         "horizonAlign",
         "left",
         {{0, 30}, {90, 30}, {180, 30}}},
        {"right bottom", "horizonAlign", "rightBottom", {{140, 60}, {230, 60}, {320, 60}}},
        {"centre", "horizonAlign", 3, {{70, 30}, {160, 30}, {250, 30}}},
        {"a column from the top", "verticalAlign", "leftTop", {{0, 0}, {0, 50}, {0, 100}}},
    };
    for (const Case& c : cases) {
        auto g = makeGroup(
            Table::record({{"buttonGap", 10}, {c.mode, c.align}, {"texts", Table::list({"a", "b", "c"})}}));
        pass();
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_EQ(g->getButtons()[i]->getPos(), c.places[i]) << c.what << " button " << i;
        g->dispose();
    }

    auto odd = makeGroup(Table::record({{"size", Table::list({401, 101})},
                                        {"buttonGap", 10},
                                        {"horizonAlign", "center"},
                                        {"texts", Table::list({"a", "b", "c"})}}));
    pass();
    // (401 - 260) / 2 is 70.5 and (101 - 40) / 2 is 30.5.
    EXPECT_EQ(odd->getButtons()[0]->getPos(), (Pair{70, 30})) << "the box layout's centring rounds down";
    odd->dispose();

    auto g = makeGroup(Table::record(
        {{"buttonGap", 10}, {"horizonAlign", "left"}, {"texts", Table::list({"a", "b", "c"})}}));
    // Ids start at 1 when no beginId is given, so this hides the middle button, and the third
    // moves up to 80 + 10 = 90.
    g->setButtonVisibled(2, false);
    pass();
    EXPECT_FALSE(g->getButton(2)->getVisible());
    EXPECT_EQ(g->getButton(3)->getPos(), (Pair{90, 30})) << "a hidden row takes no place";
    g->setVisible(false);
    g->setVisible(true);
    EXPECT_FALSE(g->getButton(2)->getVisible()) << "showing the group applies the rows again";
    EXPECT_TRUE(g->getButton(3)->getVisible());
}

TEST_F(RadioGroupTest, AWrongAlignmentIsLoggedAndCentres)
{
    auto g = makeGroup(Table::record({{"horizonAlign", "middle"}, {"texts", Table::list({"a"})}}));
    EXPECT_TRUE(log.contains("RadioButtonGroup: wrong align: middle"));
    pass();
    // (400 - 80) / 2 is 160 and (100 - 40) / 2 is 30: an unknown name centres the row both ways.
    EXPECT_EQ(g->getButtons()[0]->getPos(), (Pair{160, 30}));
}

TEST_F(RadioGroupTest, TheModeChoosesABoxLayoutThatNeverResizesTheGroup)
{
    auto g = makeGroup(Table::record({{"texts", Table::list({"a", "b", "c"})}}));
    ASSERT_TRUE(std::dynamic_pointer_cast<HBoxLayout>(g->getBoxLayout())) << "horizontal by default";
    EXPECT_EQ(g->getLayout(), g->getBoxLayout());
    pass();
    EXPECT_EQ(g->getButtons()[1]->getPos(), (Pair{80, 30})) << "left, centred up and down, no gap";

    g->setButtonGap(20);
    EXPECT_EQ(g->getBoxLayout()->getGap(), (Pair{20, 20})) << "the gap goes to the layout, both ways";
    // With the new gap the third button starts at 2 × (80 + 20) = 200.
    pass();
    EXPECT_EQ(g->getButtons()[2]->getPos(), (Pair{200, 30}));

    // This turns the row into a column and replaces the box layout, so the gap and the ban on
    // resizing the group must be given to the new layout as well.
    g->setVerticalAlign("rightBottom");
    ASSERT_TRUE(std::dynamic_pointer_cast<VBoxLayout>(g->getBoxLayout()));
    EXPECT_FALSE(g->getBoxLayout()->isParentResizable());
    EXPECT_EQ(g->getBoxLayout()->getGap(), (Pair{20, 20})) << "a new layout keeps the gap";
    pass();
    // The column needs 3 × 40 + 2 × 20 = 160 against a height of 100, so a layout allowed to
    // resize its parent could grow the group. The buttons stand at 0, 60 and 120, with 400 - 80 =
    // 320 as their left edge.
    EXPECT_EQ(g->getSize(), (Pair{400, 100})) << "a column taller than the group does not grow it";
    EXPECT_EQ(g->getButtons()[0]->getPos(), (Pair{320, 0}))
        << "a column taller than the group runs down from its top, whatever the alignment";
    EXPECT_EQ(g->getButtons()[2]->getPos(), (Pair{320, 120}));
}

TEST_F(RadioGroupTest, TheGroupFillsAParentThatLaysItOut)
{
    auto box = Component::create(Table::record({{"layer", Value(layer)},
                                                {"pos", Table::list({10, 20})},
                                                {"size", Table::list({500, 300})},
                                                {"layout", Value(VBoxLayout::create())}}));
    // Unlike makeGroup(), this gives the group no size, so the 500 × 300 expected below has to
    // come from the parent's layout.
    auto p = Table::record({{"parent", Value(box)},
                            {"buttonSize", Table::list({80, 40})},
                            {"horizonAlign", "rightBottom"},
                            {"texts", Table::list({"a", "b"})}});
    auto g = RadioButtonGroup::create(p);
    auto cfg = std::dynamic_pointer_cast<LayoutConfig>(g->getLayoutConfig());
    ASSERT_TRUE(cfg);
    EXPECT_TRUE(cfg->isFillParentWidth() && cfg->isFillParentHeight());
    pass();
    EXPECT_EQ(g->getSize(), (Pair{500, 300}));
    // The group's size is read after one pass and its buttons' places after a second, since they
    // depend on the size the first one set.
    pass();
    // Two buttons without a gap take 160, so they start at 500 - 160 = 340, and 300 - 40 = 260
    // puts them at the bottom.
    EXPECT_EQ(g->getButtons()[0]->getPos(), (Pair{340, 260}));
    EXPECT_EQ(g->getButtons()[1]->getPos(), (Pair{420, 260}));
    box->setSize(600, 200);
    pass();
    EXPECT_EQ(g->getSize(), (Pair{600, 200}));
    pass();
    EXPECT_EQ(g->getButtons()[1]->getPos(), (Pair{520, 160})) << "the buttons follow the new size";
}

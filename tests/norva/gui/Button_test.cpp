/*
 * Checks buttons from the outside: synthetic touches and setters go in, and the recorded events,
 * states, skins, label geometry, animations and log texts are compared. Most tests build a Button
 * or ButtonEx under a theme registered just before, since the theme supplies the picture, paddings
 * and state styles. A changed state shows in the skin after pass(), while animations move on with
 * frames(). The shader tests add a fake backend and a filled pool to the same fixture.
 */
#include "norva/display/Animation.h"
#include "norva/display/NinePatch.h"
#include "norva/display/Sprite.h"
#include "norva/factory/ShaderFactory.h"
#include "norva/globals/PoolConfig.h"
#include "norva/gui/Button.h"
#include "norva/gui/ext/ButtonEx.h"
#include "norva/manager/PoolManager.h"
#include "norva/manager/ShaderManager.h"
#include "norva/manager/TextureManager.h"
#include "norva/manager/ThemeManager.h"
#include "norva/util/cTools.h"
#include "platform/Texture.h"
#include "support/FakeShaderBackend.h"
#include "support/WidgetFixtures.h"

#include <functional>
#include <gtest/gtest.h>

using namespace norva;

namespace {

using Pair = std::pair<double, double>;

// Holds the pictures and the theme that the tests share. The pictures have known, partly odd
// sizes, so that the expected geometry can be worked out by hand and rounding becomes visible.
class ButtonTest : public testing_support::WidgetFixture {
protected:
    ButtonTest()
    {
        addImage("test/101x47.png", 101, 47);
        addImage("test/pressed.png", 101, 47);
        addImage("test/icon.png", 30, 20);
        // The paddings take 10 from the left and right, 5 from the top and 8 from the bottom. On
        // the 101 x 47 picture that leaves a label of 81 x 34 at (10, 5).
        ThemeManager::get().addUserSkin(
            "Button101",
            Table::record({{"normal", Table::record({{"skin", "test/101x47.png"},
                                                     {"skinClass", "NinePatch"},
                                                     {"textPadding", Table::list({10, 5, 10, 8})}})}}));
    }
    // Builds a button in the test layer and records its four press events. The theme name, layer
    // and position are written into the extra table itself, so values given there under those keys
    // are replaced. Listening starts after creation, so nothing dispatched while the button is
    // built reaches the events list.
    template <class B> std::shared_ptr<B> make(double x = 100, double y = 100, Params extra = nullptr)
    {
        auto p = extra ? extra : Table::make();
        p->set("themeName", "Button101");
        p->set("layer", Value(layer));
        p->set("pos", Table::list({x, y}));
        auto b = B::create(p);
        listen(b, {Button::EVENT_BUTTON_DOWN, Button::EVENT_BUTTON_UP, Button::EVENT_CLICK,
                   Button::EVENT_CANCEL});
        return b;
    }
    // The path of the background's texture, among the ones the test knows.
    static std::string skinPath(const Button& b)
    {
        // A background that draws no texture, or has none yet, gives the empty string, and a
        // texture outside the list gives a question mark. The match compares texture pointers, so
        // it relies on request() answering the same texture for a path that is already loaded.
        auto* d = dynamic_cast<TextureDrawable*>(b.getSkin().get());
        if (!d || !d->getTexture())
            return "";
        for (const char* path : {"skins/button-normal.png", "skins/button-selected.png",
                                 "skins/button-disabled.png", "test/pressed.png", "test/101x47.png"})
            if (TextureManager::request(path) == d->getTexture())
                return path;
        return "?";
    }
};

// A theme whose makers record every animation they make, by phase, in `made`. Each animation is
// one long scale step, so that only a stop ends it within a test.
struct RecordingTheme {
    // The shared pointers keep each animation alive after the button has dropped it, so phases()
    // can still ask whether it was stopped.
    std::vector<std::pair<std::string, AnimationPtr>> made;
    std::shared_ptr<ButtonAnimTheme> theme = std::make_shared<ButtonAnimTheme>();

    RecordingTheme()
    {
        // The makers capture this object, so it must stay where it was built for as long as a
        // button can still call them. The phase is captured as a plain pointer, which is enough
        // because the names passed below are string literals.
        auto maker = [this](const char* phase) {
            return [this, phase](ButtonEx& b) {
                auto a =
                    Animation::create(std::static_pointer_cast<DisplayObject>(b.shared_from_this()), 10.0);
                // The scale ends away from 1, so a running animation can be told from a button at
                // rest by its scale.
                a->seekScl(2, 2, 1);
                made.emplace_back(phase, a);
                return a;
            };
        };
        theme->down = maker("down");
        theme->up = maker("up");
        theme->cancel = maker("cancel");
    }
    // The phases made so far, each with whether its animation still runs.
    std::vector<std::string> phases() const
    {
        std::vector<std::string> out;
        for (const auto& [phase, a] : made)
            out.push_back(phase + (a->isRunning() ? " running" : " stopped"));
        return out;
    }
};

} // namespace

TEST_F(ButtonTest, ButtonExLabelGeometryIsRoundedToEvenNumbersAndThePivotIsTheCentre)
{
    auto plain = make<Button>();
    // No size is passed in, so the button takes that of its background picture.
    EXPECT_EQ(plain->getSize(), (Pair{101, 47})) << "the background's size";
    EXPECT_EQ(plain->getLabel()->getSize(), (Pair{81, 34}));
    EXPECT_EQ(plain->getLabel()->getPos(), (Pair{10, 5}));

    auto ex = make<ButtonEx>(200, 300);
    EXPECT_EQ(ex->getSize(), (Pair{101, 47}));
    // ButtonEx rounds the label's numbers down to even ones: the width 81 becomes 80 and the top 5
    // becomes 4, while 34 and 10 are even already and stay. The plain button above keeps the odd
    // values.
    EXPECT_EQ(ex->getLabel()->getSize(), (Pair{80, 34}));
    EXPECT_EQ(ex->getLabel()->getPos(), (Pair{10, 4}));
    const auto piv = ex->getPiv();
    // The pivot is half of the button's own size, 101 / 2 and 47 / 2, and is not rounded as the
    // label is.
    EXPECT_EQ(piv[0], 50.5);
    EXPECT_EQ(piv[1], 23.5);
    EXPECT_EQ(ex->getPos(), (Pair{200, 300})) << "the pivot moved with the position kept";
    EXPECT_EQ(ex->getSkin()->getSize(), (Pair{101, 47}));

    // A resize works everything out again. The label gets 121 - 20 = 101, rounded to 100, by 61 -
    // 13 = 48, and the pivot moves to 121 / 2 = 60.5 without shifting the position.
    ex->setSize(121, 61);
    EXPECT_EQ(ex->getLabel()->getSize(), (Pair{100, 48}));
    EXPECT_EQ(ex->getPiv()[0], 60.5);
    EXPECT_EQ(ex->getPos(), (Pair{200, 300}));
    EXPECT_EQ(ex->getSkin()->getSize(), (Pair{121, 61}));
}

TEST_F(ButtonTest, TouchesGiveTheWholeEventSequences)
{
    // Each script: the touch steps (type, id, x, y) and the events of a plain Button and of a
    // ButtonEx. The button covers (100, 100) to (201, 147).
    struct Step {
        const char* type;
        double id, x, y;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::vector<std::string> plain, ex;
    };
    // A press that ends reports buttonUp in both outcomes; only the event after it tells a click
    // from a cancel.
    const std::vector<std::string> clicked = {"buttonDown", "buttonUp", "click"};
    const std::vector<std::string> cancelled = {"buttonDown", "buttonUp", "cancel"};
    const Case cases[] = {
        {"press and release on the button",
         {{"touchDown", 1, 150, 120}, {"touchUp", 1, 160, 125}},
         clicked,
         clicked},
        {"a move inside changes nothing",
         {{"touchDown", 1, 150, 120}, {"touchMove", 1, 190, 140}, {"touchUp", 1, 190, 140}},
         clicked,
         clicked},
        {"leaving cancels at once, coming back and releasing gives nothing more",
         {{"touchDown", 1, 150, 120},
          {"touchMove", 1, 300, 120},
          {"touchMove", 1, 150, 120},
          {"touchUp", 1, 150, 120}},
         cancelled,
         cancelled},
        {"a release outside without a move cancels",
         {{"touchDown", 1, 150, 120}, {"touchUp", 1, 300, 300}},
         cancelled,
         cancelled},
        {"a second finger changes nothing",
         {{"touchDown", 1, 150, 120},
          {"touchDown", 2, 170, 130},
          {"touchUp", 2, 170, 130},
          {"touchUp", 1, 150, 120}},
         clicked,
         clicked},
        {"a cancel of a held press",
         {{"touchDown", 1, 150, 120}, {"touchCancel", 1, 150, 120}},
         cancelled,
         cancelled},
    };
    for (const Case& c : cases) {
        for (int kind = 0; kind < 2; ++kind) {
            // Both kinds run the same script from a fresh button, so no state is carried over from
            // one case to the next.
            ButtonPtr b = kind == 0 ? make<Button>() : std::static_pointer_cast<Button>(make<ButtonEx>());
            events.clear();
            std::vector<std::string> states;
            for (const Step& s : c.steps) {
                touch(s.type, s.id, s.x, s.y);
                // The state is noted after each step, so that the first entry shows the button
                // selected right after the touch down, before any move or release.
                states.push_back(b->getCurrentState());
            }
            EXPECT_EQ(events, kind == 0 ? c.plain : c.ex) << c.what << (kind ? " (ButtonEx)" : " (Button)");
            EXPECT_EQ(states.front(), Button::STATE_SELECTED) << c.what;
            EXPECT_EQ(b->getCurrentState(), Button::STATE_NORMAL) << c.what;
            EXPECT_FALSE(b->isSelected());
            // The next button is built at the same place in the same layer, so this one must be
            // gone before it or it could take the touches.
            b->dispose();
        }
    }
}

TEST_F(ButtonTest, ACancelOfAButtonNotHeldCancelsOnlyThePlainButton)
{
    auto plain = make<Button>();
    auto ex = make<ButtonEx>(300, 300);
    Event e(Event::TOUCH_CANCEL);
    // The handler is called directly with a plain event, because a routed touch would need a press
    // that the button had taken first. Button reports the cancel regardless, while ButtonEx stays
    // silent unless it is held.
    plain->touchCancelHandler(e);
    EXPECT_EQ(events, (std::vector<std::string>{"cancel"}));
    events.clear();
    ex->touchCancelHandler(e);
    EXPECT_TRUE(events.empty());
}

TEST_F(ButtonTest, ADisabledButtonNeitherChangesStateNorClicks)
{
    auto b = make<ButtonEx>();
    b->setEnabled(false);
    EXPECT_EQ(b->getCurrentState(), Button::STATE_DISABLED);
    tap(1, 150, 120);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(b->getCurrentState(), Button::STATE_DISABLED);

    // Disabled while held: the touch is let go and the button is no longer down.
    b->setEnabled(true);
    down(1, 150, 120);
    // The press animation needs frames to act; right after the touch down the scale has not yet
    // grown.
    frames(10);
    EXPECT_GT(b->getScl()[0], 1.1) << "pressed: scaled up";
    // Disabling in the middle of a press ends it silently: neither buttonUp nor cancel is
    // dispatched, and the release that follows finds no held touch. That is why buttonDown is the
    // only event expected.
    b->setEnabled(false);
    up(1, 150, 120);
    EXPECT_EQ(events, (std::vector<std::string>{"buttonDown"}));
    EXPECT_EQ(b->getCurrentState(), Button::STATE_DISABLED);
    // Enough frames for the shrinking animation to finish, so the scale can be compared with
    // exactly 1.
    frames(30);
    EXPECT_EQ(b->getScl()[0], 1) << "the press that disabling ended shrinks back";
    // A full click after enabling again shows that the interrupted press left no touch behind that
    // would block a new one.
    b->setEnabled(true);
    events.clear();
    tap(1, 150, 120);
    EXPECT_EQ(events, (std::vector<std::string>{"buttonDown", "buttonUp", "click"}));
    EXPECT_EQ(b->getCurrentState(), Button::STATE_NORMAL);
}

TEST_F(ButtonTest, TheStateChoosesTheSkinAndACustomSkinComesFirst)
{
    // No theme name is given, so the look comes from the default button theme and not from the
    // fixture's.
    auto b = ButtonEx::create(Table::record({{"layer", Value(layer)}, {"pos", Table::list({100, 100})}}));
    pass();
    EXPECT_EQ(skinPath(*b), "skins/button-normal.png");
    EXPECT_EQ(b->getLabel()->getColor(), (std::array<double, 4>{0, 0, 0, 1}));
    // The touch point is taken from the button's own edges, since its size is not set here and the
    // position alone does not tell where its corner lies.
    down(1, b->getLeft() + 5, b->getTop() + 5);
    pass();
    EXPECT_EQ(skinPath(*b), "skins/button-selected.png");
    up(1, b->getLeft() + 5, b->getTop() + 5);
    // The custom picture belongs to the selected state alone. It is set while the button is in the
    // normal state, so the next pass must leave the normal skin as it is.
    b->setSelectedTexture("test/pressed.png");
    pass();
    EXPECT_EQ(skinPath(*b), "skins/button-normal.png") << "the other states follow the theme";
    down(1, b->getLeft() + 5, b->getTop() + 5);
    pass();
    EXPECT_EQ(skinPath(*b), "test/pressed.png");
    up(1, b->getLeft() + 5, b->getTop() + 5);
    b->setEnabled(false);
    pass();
    EXPECT_EQ(skinPath(*b), "skins/button-disabled.png");
    EXPECT_EQ(b->getLabel()->getColor(), (std::array<double, 4>{0.5, 0.5, 0.5, 1}));
}

TEST_F(ButtonTest, AStateNamingAnotherSkinClassRebuildsTheBackgroundInItsPlace)
{
    // The disabled state names a class but no picture. The picture is then looked up in the normal
    // state, so the new Sprite shows the same image and the button keeps its 101 x 47.
    ThemeManager::get().addUserSkin(
        "Switch",
        Table::record({{"normal", Table::record({{"skin", "test/101x47.png"}, {"skinClass", "NinePatch"}})},
                       {"disabled", Table::record({{"skinClass", "Sprite"}})}}));
    auto b = ButtonEx::create(
        Table::record({{"themeName", "Switch"}, {"contentTexture", "test/icon.png"}, {"text", "Hi"}}));
    // Holding the old background keeps the object alive after the button lets go of it, so the
    // test can ask whether it was disposed, and the new one cannot turn up at the same address.
    auto oldSkin = b->getSkin();
    // Child positions count from 1, and the hit area takes the first, so the background is at 2,
    // the content at 3 and the label at 4.
    ASSERT_EQ(b->getChildAt(2), oldSkin);
    b->setEnabled(false);
    pass();
    ASSERT_NE(b->getSkin(), oldSkin);
    EXPECT_TRUE(std::dynamic_pointer_cast<Sprite>(b->getSkin()));
    EXPECT_TRUE(oldSkin->isDisposed());
    // The count must still be four: a rebuild that added the new background without taking out the
    // old one would give five.
    ASSERT_EQ(b->getNumChildren(), 4u);
    EXPECT_EQ(b->getChildAt(2), b->getSkin()) << "still right behind the hit area";
    EXPECT_EQ(b->getChildAt(3), b->getContentSprite()) << "the content stays in front of it";
    EXPECT_EQ(b->getChildAt(4), b->getLabel());
    EXPECT_EQ(b->getLabel()->getText(), "Hi");
    EXPECT_EQ(b->getSkin()->getSize(), (Pair{101, 47}));
}

TEST_F(ButtonTest, TheContentImageIsCentredAndTheLabelLiesInFrontOfIt)
{
    // The contentDisable parameter is what makes the image untouchable below, so presses on it go
    // to the button.
    auto b = make<ButtonEx>(100, 100,
                            Table::record({{"contentTexture", "test/icon.png"}, {"contentDisable", true}}));
    const auto& content = b->getContentSprite();
    ASSERT_TRUE(content);
    EXPECT_EQ(content->getSize(), (Pair{30, 20}));
    EXPECT_EQ(content->getPos(), (Pair{35, 13})) << "floor((101 - 30) / 2), floor((47 - 20) / 2)";
    EXPECT_FALSE(content->isTouchEnabled());
    // The child at the position equal to the count is the last one, and the last child is drawn in
    // front.
    EXPECT_EQ(b->getChildAt(b->getNumChildren()), b->getLabel());
    // Filling the parent gives up both the picture's own size and the centring: the image takes
    // the button's whole area from its corner.
    b->setContentFillParent(true);
    EXPECT_EQ(content->getSize(), (Pair{101, 47}));
    EXPECT_EQ(content->getPos(), (Pair{0, 0}));
}

TEST_F(ButtonTest, AButtonThatIsNotSkinResizableTakesItsTexturesSize)
{
    auto b = make<Button>();
    b->setSize(300, 80);
    // With resizing off, the size set on the line before does not last: the pass puts the
    // picture's size back.
    b->setSkinResizable(false);
    pass();
    EXPECT_EQ(b->getSize(), (Pair{101, 47}));
}

TEST_F(ButtonTest, AToggleButtonIsPressedAndReleasedByItsTouchDowns)
{
    auto b = make<Button>(100, 100, Table::record({{"toggle", true}}));
    tap(1, 150, 120);
    EXPECT_TRUE(b->isSelected());
    // With toggle on, the touch down flips the state and the release adds only the click. The
    // first tap therefore gives buttonDown and the second buttonUp, each followed by a click.
    EXPECT_EQ(events, (std::vector<std::string>{"buttonDown", "click"}));
    events.clear();
    tap(1, 150, 120);
    EXPECT_FALSE(b->isSelected());
    EXPECT_EQ(events, (std::vector<std::string>{"buttonUp", "click"}));
}

TEST_F(ButtonTest, PressAnimationsStopTheRunningOneFirst)
{
    using Phases = std::vector<std::string>;
    RecordingTheme rec;
    // The default is set before the button is made, which then answers it as its own theme.
    ButtonEx::setDefaultAnimTheme(rec.theme);
    auto b = make<ButtonEx>();
    EXPECT_EQ(b->getAnimTheme(), ButtonEx::getDefaultAnimTheme());
    down(1, 150, 120);
    EXPECT_EQ(rec.phases(), (Phases{"down running"}));
    // The button refers to the very animation that the maker returned, not to a copy.
    EXPECT_EQ(b->getRunningAnim(), rec.made.back().second);
    up(1, 150, 120);
    down(1, 150, 120);
    // Three animations were made: the release stopped the first one and the second press stopped
    // the one that the release had started.
    EXPECT_EQ(rec.phases(), (Phases{"down stopped", "up stopped", "down running"}))
        << "the second press stops the first's animation before starting its own";
    move(1, 400, 400);
    EXPECT_EQ(rec.phases(), (Phases{"down stopped", "up stopped", "down stopped", "cancel running"}))
        << "leaving the button cancels";
    frames(30);
    EXPECT_GT(b->getScl()[0], 1) << "the cancel animation is under way";
    // Resetting has to stop the animation as well as set the scale, or the next frame would write
    // the animated value again.
    b->resetScl();
    EXPECT_EQ(rec.phases().back(), "cancel stopped");
    EXPECT_EQ(b->getScl(), (std::array<double, 3>{1, 1, 1}));
    EXPECT_FALSE(b->getRunningAnim());
    frames(2);
    EXPECT_EQ(b->getScl()[0], 1) << "nothing runs on after resetScl";

    auto other = Animation::create(std::static_pointer_cast<DisplayObject>(b), 1.0);
    other->seekScl(3, 3, 1);
    // Handing the animation to the button makes it the running one, so the next press knows what
    // to stop.
    b->playAnim(other);
    EXPECT_TRUE(other->isRunning());
    down(1, 150, 120);
    EXPECT_FALSE(other->isRunning()) << "a press stops an animation played by hand too";
    up(1, 150, 120);

    b->setAnimTheme(nullptr);
    // Old entries are dropped, so the list shows only what is made from here on.
    rec.made.clear();
    tap(1, 150, 120);
    EXPECT_TRUE(rec.made.empty()) << "no theme, no animation";
    EXPECT_FALSE(b->getRunningAnim());
    b->setAnimTheme(rec.theme);
    down(1, 150, 120);
    // The button is still held at this point. Disposal stops the press animation and starts no
    // cancel animation, so the list keeps its single entry.
    b->dispose();
    EXPECT_EQ(rec.phases(), (Phases{"down stopped"})) << "disposal stops it";
}

TEST_F(ButtonTest, BadStylesAreLoggedAndFallBack)
{
    // Each entry has a value that its style cannot use, so one button shows all the fallbacks
    // together.
    ThemeManager::get().addUserSkin(
        "Broken", Table::record({{"normal", Table::record({{"skin", "missing/picture.png"},
                                                           {"skinClass", "Bitmap"},
                                                           {"skinColor", "red"},
                                                           {"textPadding", "wide"},
                                                           {"textSize", Table::list({1})}})}}));
    // The size is given because the missing picture cannot supply one. The unusable padding then
    // counts as none, and the label covers the full 80 x 40.
    auto b = ButtonEx::create(Table::record({{"themeName", "Broken"}, {"size", Table::list({80, 40})}}));
    pass();
    EXPECT_TRUE(log.contains("style skinClass is not a drawable class")) << "unknown class";
    EXPECT_TRUE(log.contains("style skinColor is not a colour"));
    EXPECT_TRUE(log.contains("style textPadding is not a list of four numbers"));
    EXPECT_TRUE(log.contains("style textSize is not a number"));
    EXPECT_TRUE(std::dynamic_pointer_cast<NinePatch>(b->getSkin())) << "the nine-patch class stands in";
    EXPECT_EQ(b->getSkin()->getColor(), (std::array<double, 4>{1, 1, 1, 1}));
    EXPECT_EQ(b->getLabel()->getSize(), (Pair{80, 40})) << "no paddings";

    // Cleared so that the messages checked next can only come from the buttons below.
    log.clear();
    // This theme has a normal state with nothing in it, unlike the unknown name further down,
    // which has no entry at all. Both cases must still give a background.
    ThemeManager::get().addUserSkin("Bare", Table::record({{"normal", Table::make()}}));
    auto bare = Button::create(Table::record({{"themeName", "Bare"}}));
    EXPECT_TRUE(log.contains("names no skinClass"));
    EXPECT_TRUE(log.contains("names no skin"));
    EXPECT_TRUE(bare->getSkin());
    auto unthemed = Button::create(Table::record({{"themeName", "NoSuchTheme"}}));
    EXPECT_TRUE(unthemed->getSkin()) << "a button without a theme entry still builds";
}

TEST_F(ButtonTest, ParameterFunctionsBecomeTheReplaceableListeners)
{
    int clicks = 0, downs = 0;
    auto b = make<Button>(100, 100,
                          Table::record({
                              {"onClick", Value(makeFunction([&](Args) {
                                   ++clicks;
                                   return Value();
                               }))},
                              {"onButtonDown", Value(makeFunction([&](Args a) {
                                   EXPECT_TRUE(a.size() && a[0].isObject()) << "called with the event";
                                   ++downs;
                                   return Value();
                               }))},
                          }));
    tap(1, 150, 120);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(downs, 1);
    // The total tells replacing from adding: 1 + 10 gives 11, while a first listener still in
    // place would make it 12.
    b->setOnClick(EventCallback([&](Event&) { clicks += 10; }));
    tap(1, 150, 120);
    EXPECT_EQ(clicks, 11) << "the new listener replaced the first";
}

TEST_F(ButtonTest, AClickSoundIsNamedInAWarningOnPressUnlessSoundIsOff)
{
    ThemeManager::get().addUserSkin(
        "Loud", Table::record({{"normal", Table::record({{"skin", "test/101x47.png"},
                                                         {"skinClass", "NinePatch"},
                                                         {"clickSound", "sound/tap.ogg"}})}}));
    ThemeManager::get().addUserSkin(
        "Muted", Table::record({{"normal", Table::record({{"skin", "test/101x47.png"},
                                                          {"skinClass", "NinePatch"},
                                                          {"soundEnabled", false},
                                                          {"clickSound", "sound/tap.ogg"}})}}));
    // Counts over the whole log, which this test never clears, so the numbers below add up across
    // both buttons.
    auto countWarnings = [&] {
        int n = 0;
        for (const auto& t : log.texts())
            n += t.find("sound/tap.ogg") != std::string::npos;
        return n;
    };
    auto loud = ButtonEx::create(
        Table::record({{"themeName", "Loud"}, {"layer", Value(layer)}, {"pos", Table::list({100, 100})}}));
    EXPECT_EQ(loud->getClickSound(), std::optional<std::string>("sound/tap.ogg")) << "read from the theme";
    tap(1, 150, 120);
    EXPECT_EQ(countWarnings(), 1) << "one warning per press, none on release";
    // The second button takes the same place, so the first must not be there to receive its taps.
    loud->dispose();

    auto muted = ButtonEx::create(
        Table::record({{"themeName", "Muted"}, {"layer", Value(layer)}, {"pos", Table::list({100, 100})}}));
    tap(1, 150, 120);
    EXPECT_EQ(countWarnings(), 1) << "the theme switched sound off";
    // The button's own setting wins over the theme's, which still says false.
    muted->setSoundEnabled(true);
    tap(1, 150, 120);
    EXPECT_EQ(countWarnings(), 2);
    // An empty value means no sound at all. It does not send the button back to the theme's entry,
    // which would have raised the count to 3.
    muted->setClickSound(std::nullopt);
    tap(1, 150, 120);
    EXPECT_EQ(countWarnings(), 2) << "no click sound, nothing to name";
}

namespace {

// Adds to the button fixture what a shader needs: source texts, a backend and the pools. The fake
// backend is a member, so it is in place before the constructor body runs and is still there when
// the destructor body resets the seams.
class ButtonShaderTest : public ButtonTest {
protected:
    ButtonShaderTest()
    {
        resetShaderSeams();
        // Only the two glow sources can be read; for any other path the reader answers that there
        // is no such file.
        shaderSeams().readFile = [](const std::string& path) -> std::optional<std::string> {
            if (path == "norva/shader/glow.v" || path == "norva/shader/glow.f")
                return std::string("void main() {}");
            return std::nullopt;
        };
        auto config = PoolConfig::create();
        PoolConfig::Config c = config->getConfig();
        // The pools must be set up before a button asks for a shader, since shaders are taken from
        // there.
        PoolManager::get().init(c.limits, c.registration);
    }
    ~ButtonShaderTest() override
    {
        resetShaderSeams();
    }
    testing_support::FakeShaderBackendScope fake;
};

} // namespace

TEST_F(ButtonShaderTest, AStateWithAShaderStyleDrawsThroughThePooledShader)
{
    ThemeManager::get().addUserSkin(
        "Glowing",
        Table::record(
            {{"normal", Table::record({{"skin", "test/101x47.png"}, {"skinClass", "NinePatch"}})},
             {"selected",
              Table::record(
                  {{"shader", Table::list({"glow", Table::list({Table::list({"amount", 0.5})})})}})}}));
    auto b = ButtonEx::create(Table::record({{"themeName", "Glowing"},
                                             {"layer", Value(layer)},
                                             {"pos", Table::list({100, 100})},
                                             {"text", "x"}}));
    pass();
    EXPECT_FALSE(b->getSkin()->prop()->getShader());
    down(1, 150, 120);
    pass();
    auto shader = b->getSkin()->prop()->getShader();
    ASSERT_TRUE(shader);
    // The same shader object is expected on the label, not a second one of the same kind.
    EXPECT_EQ(b->getLabel()->prop()->getShader(), shader) << "the children share it";
    up(1, 150, 120);
    pass();
    EXPECT_FALSE(b->getSkin()->prop()->getShader()) << "no shader for the state: the default drawing";
}

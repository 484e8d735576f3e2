#include "norva/factory/ShaderFactory.h"
#include "norva/globals/PoolConfig.h"
#include "norva/manager/PoolManager.h"
#include "norva/manager/ShaderManager.h"
#include "norva/util/cTools.h"
#include "platform/Deck.h"
#include "platform/Prop.h"
#include "platform/Shader.h"
#include "platform/SoftKeyboard.h"
#include "platform/Texture.h"
#include "support/ActionRootScope.h"
#include "support/FakeKeyboard.h"
#include "support/FakeShaderBackend.h"
#include "support/LogCapture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <map>

using namespace norva;
using testing_support::FakeKeyboard;

TEST(ToolkitText, NumberAndTextHelpers)
{
    EXPECT_EQ(T::mfGetIntPart(2.5), 2);
    EXPECT_EQ(T::mfGetIntPart(-2.5), -2);
    EXPECT_EQ(T::mfGetIntPart(3), 3);

    struct B64 {
        std::optional<std::string_view> in;
        const char* out;
    };
    for (const B64& c : {B64{std::nullopt, ""}, B64{"", ""}, B64{"a", "YQ00"}, B64{"ab", "YWI0"},
                         B64{"abc", "YWJj"}, B64{"\xff\xfe", "//40"}}) {
        EXPECT_EQ(T::mfGetUrlBase64String(c.in), c.out) << (c.in ? *c.in : "nothing");
    }

    EXPECT_EQ(T::mfTextFitToFixedWidth("a\nb\n"), "    a\n    b\n    ");
    EXPECT_EQ(T::mfTextFitToFixedWidth(""), "    ");

    struct Tag {
        const char* in;
        const char* out;
    };
    for (const Tag& c :
         {Tag{"gold <c:ff00ff>100", "gold 100"}, Tag{"<c::1a>x<c>y", "xy"}, Tag{"<cat>dog", "dog"},
          Tag{"<c:ff", "<c:ff"}, Tag{"a < b", "a < b"}, Tag{"<c:f f>", "<c:f f>"}}) {
        EXPECT_EQ(T::mfTextExColorTag(c.in), c.out) << c.in;
    }

    struct Strip {
        std::optional<std::string_view> in;
        const char* out;
    };
    for (const Strip& c :
         {Strip{std::nullopt, ""}, Strip{"", ""}, Strip{"<c:ff:00>gold</>", "gold"}, Strip{"<c:ff>ab", ""},
          Strip{"<c:ff>", ""}, Strip{"<c:zz>gold</>", "<c:zz>gold</>"},
          Strip{"plain<c:ff>x</>", "plain<c:ff>x</>"}}) {
        EXPECT_EQ(T::mfGetStringWithoutColor(c.in), c.out) << (c.in ? *c.in : "nothing");
    }

    EXPECT_FALSE(T::mfFormatShopName(std::nullopt));
    EXPECT_EQ(T::mfFormatShopName("shop"), "shop");
    EXPECT_FALSE(T::mfIsKeyBoardShowing());
    EXPECT_EQ(T::cleanEnteredText("a<b>c\n\r\td\be"), "acde");
    EXPECT_EQ(T::cleanEnteredText("1 < 2"), "1 < 2");
}

TEST(ToolkitDelay, CallsOnceWhenTheTimerEnds)
{
    testing_support::ActionRootScope actions;
    int calls = 0;
    T::mfCallOnDelay(0.1, [&] { ++calls; });
    T::mfCallOnDelay(0.1, nullptr);
    actions.frames(5);
    EXPECT_EQ(calls, 0);
    actions.frames(1);
    EXPECT_EQ(calls, 1);
    actions.frames(10);
    EXPECT_EQ(calls, 1);
}

namespace {

class ToolkitShaders : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetShaderSeams();
        shaderSeams().readFile = [this](const std::string& path) -> std::optional<std::string> {
            auto it = files.find(path);
            return it == files.end() ? std::nullopt : std::optional<std::string>(it->second);
        };
        auto config = PoolConfig::create();
        PoolConfig::Config c = config->getConfig();
        PoolManager::get().init(c.limits, c.registration);
    }
    void TearDown() override
    {
        resetShaderSeams();
    }
    static TablePtr uniforms(double a, double b)
    {
        return Table::list({Table::list({"amount", a}), Table::list({"phase", b})});
    }

    testing_support::FakeShaderBackendScope fake;
    std::map<std::string, std::string> files = {{"norva/shader/glow.v", "void main() {}"},
                                                {"norva/shader/glow.f", "void main() {}"}};
};

} // namespace

TEST_F(ToolkitShaders, SharedPerNameOrNewPerTake)
{
    auto a = T::mfGetShader("glow", uniforms(0.5, 1));
    auto b = T::mfGetShader("glow", uniforms(0.25, 2));
    ASSERT_TRUE(a);
    EXPECT_EQ(a, b) << "one shared shader per name";
    ASSERT_EQ(a->uniformCount(), 2u);
    EXPECT_EQ(a->uniform(1)->name, "amount");
    EXPECT_EQ(a->uniform(1)->value, 0.25) << "a later take sets the values";
    EXPECT_EQ(a->uniform(2)->value, 2);

    auto c = T::mfCreateShader("glow", uniforms(0.5, 1));
    auto d = T::mfGetShader("glow", uniforms(0.75, 1), true);
    ASSERT_TRUE(c);
    ASSERT_TRUE(d);
    EXPECT_NE(c, d);
    EXPECT_NE(c, a);
    EXPECT_EQ(c->uniform(1)->value, 0.5);
    EXPECT_EQ(d->uniform(1)->value, 0.75);

    T::mfPutShader(c);
    EXPECT_EQ(c->poolState(), PS_PENDING);
    PoolManager::get().update();
    EXPECT_EQ(T::mfCreateShader("glow", nullptr), c) << "a returned shader is taken again";
    T::mfPutShader(a);
    T::mfPutShader(b);
}

TEST_F(ToolkitShaders, MissingShaderGivesNothing)
{
    testing_support::LogCapture log;
    EXPECT_FALSE(T::mfGetShader("absent", nullptr));
    EXPECT_FALSE(T::mfCreateShader("../glow", nullptr));
    EXPECT_TRUE(log.contains("missing shader source"));
}

TEST_F(ToolkitShaders, TextureWithMask)
{
    auto texture = plat::Texture::create();
    plat::Image img{4, 2, std::vector<std::uint8_t>(4 * 2 * 4, 255)};
    texture->load(img, 0);
    auto mask = plat::Texture::create();
    mask->load(img, 0);
    auto prop = plat::Prop::create();

    T::mfSetTextureWithMask(prop, texture, mask);
    auto deck = std::dynamic_pointer_cast<plat::QuadDeck>(prop->getDeck());
    ASSERT_TRUE(deck);
    EXPECT_EQ(deck->getRect(), (std::array<double, 4>{0, -2, 4, 0}));
    EXPECT_EQ(deck->getUVRect(), (std::array<double, 4>{0, 1, 1, 0}));
    ASSERT_TRUE(deck->textureList());
    EXPECT_EQ(deck->textureList()->getTexture(1), texture);
    EXPECT_EQ(deck->textureList()->getTexture(2), mask);
    auto shader = std::dynamic_pointer_cast<plat::Shader>(prop->getShader());
    ASSERT_TRUE(shader);
    ASSERT_EQ(shader->uniformCount(), 2u);
    EXPECT_EQ(shader->uniform(1)->name, "sampler0");
    EXPECT_EQ(shader->uniform(1)->value, 1);
    EXPECT_EQ(shader->uniform(2)->name, "sampler1");
    EXPECT_EQ(shader->uniform(2)->value, 2);
    EXPECT_EQ(shader->vertexAttributes(), (std::array<std::string, 3>{"position", "uv", "color"}));

    auto other = plat::Prop::create();
    T::mfSetTextureWithMask(other, texture, mask, 10, 20);
    EXPECT_EQ(other->getShader(), shader) << "one mask shader";
    EXPECT_EQ(std::dynamic_pointer_cast<plat::QuadDeck>(other->getDeck())->getRect(),
              (std::array<double, 4>{0, -20, 10, 0}));

    auto untouched = plat::Prop::create();
    T::mfSetTextureWithMask(untouched, texture, nullptr);
    T::mfSetTextureWithMask(nullptr, texture, mask);
    EXPECT_FALSE(untouched->getDeck());
}

namespace {

class Box : public plat::Object, public KeyboardTextWidget, public KeyboardTextCursor {
public:
    std::string getText() const override { return text; }
    void setText(const std::string& t) override { text = t; }
    bool hasRootObject() const override { return rooted; }
    KeyboardTextCursor* getTextCursor() override { return withCursor ? this : nullptr; }
    std::optional<std::string> getInternalText() const override { return internal; }
    void setCursorPos(std::size_t bytes) override { cursor = bytes; }
    void redraw() override { ++redraws; }

    std::string text;
    bool rooted = true;
    bool withCursor = false;
    std::optional<std::string> internal;
    std::optional<std::size_t> cursor;
    int redraws = 0;
};

class ToolkitKeyboard : public ::testing::Test {
protected:
    void SetUp() override { plat::resetSoftKeyboards(); }
    void TearDown() override { plat::resetSoftKeyboards(); }

    static EventPtr focus(const std::shared_ptr<Box>& box)
    {
        auto e = Event::create("gainFocus");
        e->setField("widget", Value(box));
        return e;
    }

    std::shared_ptr<Box> box = std::make_shared<Box>();
};

} // namespace

TEST_F(ToolkitKeyboard, ShowKeyboardOnThePhone)
{
    auto android = FakeKeyboard::android();
    auto ios = FakeKeyboard::ios();
    plat::softKeyboards().android = android;
    plat::softKeyboards().ios = ios;
    std::vector<std::string> got;
    T::mfShowKeyboard([&](const std::string& t) { got.push_back(t); }, box);
    EXPECT_EQ(android->calls, (std::vector<std::string>{"show:", "setText:"})) << "the Android one first";
    EXPECT_TRUE(ios->calls.empty());
    android->typeText("<b>he</b>llo\n");
    android->pressReturn();
    EXPECT_EQ(got, (std::vector<std::string>{"hello"}));
    EXPECT_TRUE(android->isShowing()) << "only the desktop's is hidden again";
}

TEST_F(ToolkitKeyboard, ShowKeyboardFallsBackToTheEventText)
{
    auto ios = FakeKeyboard::ios(false);
    plat::softKeyboards().desktop = nullptr;
    plat::softKeyboards().ios = ios;
    std::vector<std::string> got;
    T::mfShowKeyboard([&](const std::string& t) { got.push_back(t); }, box);
    EXPECT_EQ(ios->calls, (std::vector<std::string>{"show:"})) << "the iOS one is not given a text";
    ios->typeText("abc");
    ios->pressReturn();
    EXPECT_EQ(got, (std::vector<std::string>{"abc"}));
}

TEST_F(ToolkitKeyboard, DesktopEntryGoesToTheWidgetThenTheKeyboardHides)
{
    auto& desktop = plat::softKeyboards().desktop;
    box->text = "old";
    box->withCursor = true;
    T::mfOnTextBoxGainFocus(*focus(box));
    ASSERT_TRUE(desktop->isShowing());
    EXPECT_EQ(desktop->getText(), "old");
    desktop->typeText("er\t");
    desktop->pressReturn();
    EXPECT_EQ(box->text, "older");
    EXPECT_EQ(box->cursor, 5u) << "after the entered text without internal text";
    EXPECT_EQ(box->redraws, 1);
    EXPECT_FALSE(desktop->isShowing());

    box->internal = "internal text";
    T::mfOnTextBoxGainFocus(*focus(box));
    desktop->pressReturn();
    EXPECT_EQ(box->cursor, 13u);
}

TEST_F(ToolkitKeyboard, EntriesTheWidgetRefuses)
{
    struct Case {
        const char* name;
        const char* before;
        const char* typed;
        bool check;
        bool rooted;
        const char* after;
    };
    const Case cases[] = {
        {"an empty entry keeps a longer text", "\xE4\xBD\xA0\xE5\xA5\xBD", "", true, true,
         "\xE4\xBD\xA0\xE5\xA5\xBD"},
        {"an empty entry replaces one character", "\xE4\xBD\xA0", "", true, true, ""},
        {"the check refuses", "ok", "<i>bad</i>", false, true, "ok"},
        {"the widget left the screen", "ok", "new", true, false, "ok"},
        {"an accepted entry", "ok", "new", true, true, "new"},
    };
    for (const bool onDesktop : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (onDesktop ? " (desktop)" : " (phone)"));
            std::shared_ptr<plat::SoftKeyboard> keyboard = plat::softKeyboards().desktop;
            plat::softKeyboards().android = nullptr;
            if (!onDesktop) {
                keyboard = FakeKeyboard::android();
                plat::softKeyboards().android = keyboard;
            }
            auto b = std::make_shared<Box>();
            b->text = c.before;
            b->rooted = c.rooted;
            std::vector<std::string> checked;
            auto options = Table::record({{"CHECK", makeFunction([&, c](Args a) -> Value {
                                               checked.push_back(a.empty() ? "" : toText(a[0]));
                                               return c.check;
                                           })}});
            T::mfOnTextBoxGainFocus(*focus(b), options);
            keyboard->setText("");
            keyboard->typeText(c.typed);
            keyboard->pressReturn();
            EXPECT_EQ(b->text, c.after);
            // An entry the widget does not take must not leave the desktop's keyboard taking the
            // game's keys; a phone's stays up, where the player sees it.
            EXPECT_EQ(keyboard->isShowing(), !onDesktop);
            if (!c.check) {
                EXPECT_EQ(checked, (std::vector<std::string>{"bad"})) << "the check sees the cleaned entry";
            }
        }
}

TEST_F(ToolkitKeyboard, GoneWidgetClosesTheDesktopKeyboard)
{
    auto& desktop = plat::softKeyboards().desktop;
    std::vector<std::string> got;
    T::mfShowKeyboard([&](const std::string& t) { got.push_back(t); }, box);
    box.reset();
    desktop->typeText("x");
    desktop->pressReturn();
    EXPECT_TRUE(got.empty());
    EXPECT_FALSE(desktop->isShowing());

    testing_support::LogCapture log;
    T::mfOnTextBoxGainFocus(*Event::create("gainFocus"));
    EXPECT_TRUE(log.contains("no text widget"));
}

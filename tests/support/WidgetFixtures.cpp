/*
 * Gives widget tests a known starting point: fresh shared services, a small theme with its skins
 * and text style, and an open scene with a touch-enabled layer. The scope object renews the
 * services on both sides of a test. The fixture loads images, theme and style first and then opens
 * the scene, after which a test puts widgets on the layer, sends touches, steps the layout and
 * reads the recorded events.
 */
#include "support/WidgetFixtures.h"

#include "norva/display/DisplayClass.h"
#include "norva/gui/FocusManager.h"
#include "norva/gui/LayoutManager.h"
#include "norva/gui/ext/ButtonEx.h"
#include "norva/gui/ext/EaseType.h"
#include "norva/gui/ext/RadioButtonManager.h"
#include "norva/manager/SceneManager.h"
#include "norva/manager/ThemeManager.h"
#include "norvaExt/component/EditBox.h"
#include "platform/Font.h"
#include "platform/SoftKeyboard.h"
#include "platform/TextStyle.h"
#include "support/Services.h"
#include "support/TempDir.h"

#include <filesystem>

namespace testing_support {

using namespace norva;

// The services are picked by name, so each string has to match the name its service is registered
// under. A widget service that keeps state between tests belongs in this list.
void resetWidgetState()
{
    for (const char* name : {"RadioButtonManager", "ButtonEx theme", "Ease table", "theme file reader", "ThemeManager",
                             "EditBox keyboard", "soft keyboards", "FocusManager"})
        renewService(name);
}

WidgetStateScope::WidgetStateScope()
{
    resetWidgetState();
}

WidgetStateScope::~WidgetStateScope()
{
    // Renewed again at the end, so that state left by this test does not reach one that uses no
    // scope.
    resetWidgetState();
}

TablePtr galleryTheme()
{
    // A function rather than one shared value: each call makes a new table, so changing one colour
    // entry does not change the other.
    auto white = [] { return Value(Table::list({1, 1, 1, 1})); };
    auto checkBox = Table::record({
        {"normal", Table::record({{"skin", "skins/button-normal.png"},
                                  {"skinClass", Value(DisplayClass::ninePatch())},
                                  {"skinColor", white()},
                                  {"activeInBase", false},
                                  {"activeSkin", "skins/button-active.png"},
                                  {"activeSkinClass", Value(DisplayClass::ninePatch())},
                                  {"activeSkinColor", white()},
                                  {"textPadding", Table::list({0, 0, 0, 0})}})},
        {"selected", Table::record({{"skin", "skins/button-selected.png"}})},
        {"disabled", Table::record({{"skin", "skins/button-disabled.png"}})},
    });
    auto pageMark = Table::record({
        {"normal", Table::record({{"markSize", Table::list({16, 16})},
                                  {"markGap", 8},
                                  {"activeSkin", "skins/button-active.png"},
                                  {"disableSkin", "skins/button-disabled.png"}})},
    });
    return Table::record({{"CheckBox", Value(checkBox)}, {"PageMark", Value(pageMark)}});
}

void addGalleryTheme()
{
    ThemeManager::get().addUserTheme(Value(galleryTheme()));
}

void registerFixtureTextStyles()
{
    auto number12 = plat::TextStyle::create();
    number12->setFont(plat::Font::systemFont());
    number12->setSize(12);
    number12->setColor(1, 1, 1, 1);
    plat::StyleRegistry::get().set("number12", number12);
}

std::map<std::string, std::string> generatedSkins()
{
    // The keys have the same "skins/name.png" form as the paths in galleryTheme(), which is how
    // the theme's pictures match these bytes. Subfolders are not searched, and a missing skins
    // folder throws.
    std::map<std::string, std::string> out;
    const std::filesystem::path root = std::filesystem::path(VELKIN_RES_DIR);
    for (const auto& entry : std::filesystem::directory_iterator(root / "skins"))
        if (entry.is_regular_file() && entry.path().extension() == ".png")
            out["skins/" + entry.path().filename().string()] = readFileBytes(entry.path().string());
    return out;
}

WidgetFixture::WidgetFixture()
{
    for (auto& [path, bytes] : generatedSkins())
        images[path] = bytes;
    addGalleryTheme();
    registerFixtureTextStyles();
    // The scene has to exist before the layer, whose parameters refer to it.
    scene = Scene::create();
    SceneManager::get().openScene("widgets", scene);
    layer = Layer::create(Table::record({{"scene", Value(scene)}, {"touchEnabled", true}}));
}

// Sends one event through the scene manager's routing and answers its stop flag as the routing
// left it. The event lives on the stack, so a listener must not keep a reference to it after the
// call.
bool WidgetFixture::touch(const char* type, double id, double x, double y)
{
    Event e(type);
    e.idx = id;
    e.x = x;
    e.y = y;
    e.tapCount = 1;
    SceneManager::get().routeInput(e);
    return e.stoped;
}

// Runs one layout step by hand; no frame is stepped here, so call it before checking positions
// that depend on layout.
void WidgetFixture::pass()
{
    LayoutManager::get().step();
}

// The prefix tells several sources apart in the one events list. The callback holds this fixture's
// address, so the dispatcher must not send these events after the fixture is gone.
void WidgetFixture::listen(const std::shared_ptr<EventDispatcher>& d,
                           std::initializer_list<const char*> types, const std::string& prefix)
{
    for (const char* type : types)
        d->addEventListener(type,
                            EventCallback([this, prefix](Event& e) { events.push_back(prefix + e.type); }));
}

WidgetFixture::~WidgetFixture() = default;

} // namespace testing_support

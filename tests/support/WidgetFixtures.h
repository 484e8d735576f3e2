#pragma once

#include "norva/core/Table.h"
#include "norva/display/Layer.h"
#include "norva/display/Scene.h"
#include "support/DisplayFixture.h"
#include "support/TextFixtures.h"

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace testing_support {

// Every piece of process-wide widget state back to its start: the radio group counter and
// registry, ButtonEx's default animation theme (bubble), the global ease table (the short
// names), the theme (the default one, read through the default file reader), the edit boxes'
// keyboard listener and the host's soft keyboards, the focus. Done at construction and again at
// the end.
class WidgetStateScope {
public:
    WidgetStateScope();
    ~WidgetStateScope();
    WidgetStateScope(const WidgetStateScope&) = delete;
    WidgetStateScope& operator=(const WidgetStateScope&) = delete;
};
void resetWidgetState();

// The gallery's theme entries for the widgets the default theme has none for (they come with
// the game's skin later): "CheckBox" (radio button styles) and "PageMark".
norva::TablePtr galleryTheme();
// galleryTheme() handed to the theme manager's addUserTheme.
void addGalleryTheme();
// The fixture text style "number12" of the progress bar's default format: the system font at
// 12 points in white (the texts manager registers the game's own later).
void registerFixtureTextStyles();

// The default theme's pictures as the content generator drew them into the run-time root.
std::map<std::string, std::string> generatedSkins();

// A display world (DisplayFixture) with fresh widget and text state, the default theme's
// generated pictures served from memory, the gallery theme and the fixture text styles.
//
// `scene` is open and `layer` (touch-enabled) lies in it; the touch helpers route a touch the
// way the input manager hands it over (window pixels, here one per view point) and answer
// whether anything stopped it.
class WidgetFixture : public DisplayFixture {
protected:
    WidgetFixture();
    ~WidgetFixture() override;

    bool down(double id, double x, double y) { return touch(norva::Event::TOUCH_DOWN, id, x, y); }
    bool move(double id, double x, double y) { return touch(norva::Event::TOUCH_MOVE, id, x, y); }
    bool up(double id, double x, double y) { return touch(norva::Event::TOUCH_UP, id, x, y); }
    bool cancel(double id, double x, double y) { return touch(norva::Event::TOUCH_CANCEL, id, x, y); }
    bool tap(double id, double x, double y)
    {
        down(id, x, y);
        return up(id, x, y);
    }
    bool touch(const char* type, double id, double x, double y);
    // One validation pass of the layout manager.
    void pass();
    // Records the events of the given types of a dispatcher into `events` as "<type>".
    void listen(const std::shared_ptr<norva::EventDispatcher>& d, std::initializer_list<const char*> types,
                const std::string& prefix = "");

    TextScope text;
    WidgetStateScope state;
    std::shared_ptr<norva::Scene> scene;
    std::shared_ptr<norva::Layer> layer;
    std::vector<std::string> events;
};

} // namespace testing_support

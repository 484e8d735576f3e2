#pragma once

// The harness the window tests share: on the real boot's services (the bootstrap's steps over
// the staged data set: pools, records in a temporary documents folder, data tables, text
// styles, managers, the skin, and the local server on the loopback), it builds any registered
// window class from its argument struct as the class's opener does ({scene}, priority,
// buildUI), steps frames, taps and drags at view points, captures PNG frames, and reads back
// what was posted on the bus, posted to its scene and sent to the server. A key without a
// setter fails the test unless it stands in the allowed list (InvalidSetters.h).

#include "battlekit/RequestTap.h"
#include "games/_SceneBase.h"
#include "games/fixture/UiFixture.h"
#include "games/manager/WindowClasses.h"
#include "norva/display/Layer.h"
#include "norva/gui/Component.h"
#include "support/GalleryRun.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "platform/Log.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

// The scene windows open on: a game scene that records the scene messages posted to it.
class HarnessScene : public velkin::SceneBase_ {
public:
    std::string className() const override { return "HarnessScene"; }
    void onEnterFrame() override;
    std::vector<velkin::SceneMessage> posted;
};

class UiHarness : public GalleryRunBase {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens the class of the struct on the harness's scene as its opener would; nothing (and a
    // failure) while the class is not registered. The harness keeps the window.
    template <class A>
    std::shared_ptr<velkin::GameWindow> open(const A& args, std::optional<double> priority = std::nullopt)
    {
        const velkin::WindowClassEntry* entry = velkin::findWindowClass(A::windowClass);
        if (!entry) {
            ADD_FAILURE() << "no window class is registered as " << A::windowClass;
            return nullptr;
        }
        auto window = velkin::buildWindow(*entry, scenePtr(), args, priority);
        if (window)
            m_windows.push_back(window);
        return window;
    }

    // Makes a registered component class (games/ui/component/ComponentClasses.h) from the
    // parameters on the harness's component layer, its top-left corner at (x, y); nothing (and
    // a failure) for a name not registered. The harness keeps it until the test ends.
    std::shared_ptr<norva::Component> place(const std::string& className, const norva::Params& params = nullptr,
                                            double x = 0, double y = 0);
    template <class C>
    std::shared_ptr<C> placeAs(const std::string& className, const norva::Params& params = nullptr, double x = 0,
                               double y = 0)
    {
        auto c = std::dynamic_pointer_cast<C>(place(className, params, x, y));
        if (!c)
            ADD_FAILURE() << className << " is not made as the class asked for";
        return c;
    }
    // Runs a UI fixture (games/fixture/UiFixture.h, the JSON `velkin --ui` takes) on the
    // harness's scene and component layer: first the base info and hero list requests, frames
    // stepped until both are answered; then its items built, each frame's steps run before the
    // frame, and its last frame kept as build/test-output/<png> (pixel() reads it). A fixture
    // that is malformed, names a host other than "bare", or names a class, operation, row,
    // field or item that does not exist fails the test and answers nothing.
    std::unique_ptr<velkin::UiFixtureRun> runFixture(const std::string& json, const std::string& png);
    // The base info and hero list asked of the server and answered (frames stepped, at most 300).
    void requestPlayer();

    // The touch-enabled layer over the scene that place() puts components on.
    const std::shared_ptr<norva::Layer>& componentLayer();
    // The framework log lines holding the text (a glyph miss, a missing picture, ...).
    std::vector<std::string> logLinesWith(const std::string& fragment) const;

    // Draws the next frame, keeps it as build/test-output/<fileName> and reads its pixels
    // (pixel()); answers the file's path.
    std::string capture(const std::string& fileName);

    struct BusPost {
        std::string msgId;
        std::vector<norva::Value> args;
    };
    // The bus messages delivered since the harness started (or the last clear), in order.
    const std::vector<BusPost>& busPosts() const { return *m_busPosts; }
    std::vector<std::string> busIds() const;
    const std::vector<velkin::SceneMessage>& scenePosts() const { return scene->posted; }
    // The requests sent to the server, with their command names.
    const std::vector<battlekit::RequestTap::Request>& requests() const { return m_tap->requests(); }
    void clearPosts();

    // The lines "calling invalid setter: ..." that the allowed list does not hold.
    std::vector<std::string> invalidSetterLines() const;
    // The widget trees of the windows the harness and gMgrUI() opened, as `velkin --dump-ui-at`
    // writes them.
    std::string windowTrees() const;

    LogCapture log;
    TempDir docs;
    std::shared_ptr<HarnessScene> scene;

private:
    norva::ScenePtr scenePtr() const;
    std::vector<std::shared_ptr<velkin::GameWindow>> m_windows;
    std::vector<std::shared_ptr<norva::Component>> m_components;
    std::shared_ptr<norva::Layer> m_componentLayer;
    std::shared_ptr<std::vector<BusPost>> m_busPosts = std::make_shared<std::vector<BusPost>>();
    std::unique_ptr<battlekit::RequestTap> m_tap;
    plat::LogLevel m_logFilter = plat::LogLevel::Debug;
    bool m_wasDeterministic = false;
};

} // namespace testing_support

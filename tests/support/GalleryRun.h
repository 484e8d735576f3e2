#pragma once

#include "norva/display/DisplayObject.h"
#include "norva/display/Scene.h"
#include "support/ActionRootScope.h"
#include "support/TextFixtures.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

struct Pixel {
    int r = 0, g = 0, b = 0;
};

// Every channel within the tolerance; a failure shows both colours.
::testing::AssertionResult near(const Pixel& got, const Pixel& want, int tolerance);

// What the gallery runs share: one offscreen 960 × 640 window with the renderer for the whole
// suite, a fresh world for each test (the managers reset, the application's view at 960 × 640,
// the gallery theme and the fixture text styles), pointer input injected where the device's own
// enters, and the pixels of the drawn frame.
class GalleryRunBase : public ::testing::Test {
public:
    static constexpr int W = 960;
    static constexpr int H = 640;

protected:
    static void SetUpTestSuite();

    // A fatal failure when the window has no OpenGL 3.3 context.
    void setUpWorld();
    // Opens the scene under the name and runs two frames.
    void openScene(const std::string& name, const std::shared_ptr<norva::Scene>& scene);
    void tearDownWorld();

    void frames(int n);
    // The pointer goes down at a point, through the points, and up at the last one; a frame
    // runs after each step.
    void stroke(std::initializer_list<std::pair<double, double>> points);
    void tap(double x, double y) { stroke({{x, y}}); }
    void tapCentre(const norva::DisplayObject& o);
    // Draws a captured frame and answers the path of the file name in build/test-output (the
    // folder made), for the window's capture.
    std::string drawFrame(const std::string& fileName);
    // A pixel of the frame last read into m_pixels.
    Pixel pixel(int x, int y) const;

    ActionRootScope root;
    TextScope text;
    std::vector<std::uint8_t> m_pixels;
};

// A gallery run over a gallery class G (WidgetGallery or a subclass), opened under the scene
// name given by the test's fixture.
template <class G> class GalleryRun : public GalleryRunBase {
protected:
    explicit GalleryRun(std::string sceneName) : m_sceneName(std::move(sceneName)) {}

    void SetUp() override
    {
        setUpWorld();
        if (HasFatalFailure())
            return;
        gallery = G::create();
        openScene(m_sceneName, gallery);
    }

    void TearDown() override
    {
        gallery.reset();
        tearDownWorld();
    }

    // The events since the last call.
    std::vector<std::string> take()
    {
        auto out = std::move(gallery->events);
        gallery->events.clear();
        return out;
    }

    std::shared_ptr<G> gallery;

private:
    std::string m_sceneName;
};

} // namespace testing_support

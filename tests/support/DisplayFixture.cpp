/*
 * Sets up and tears down the process-wide display services around a test, and serves images from a
 * map. addImage encodes a PNG through a temporary file and keeps its bytes in images, where the
 * loader installed by the constructor looks paths up. The reset comes first, so the application
 * sizes and the loader are set on the fresh world.
 */
#include "support/DisplayFixture.h"

#include "norva/core/Application.h"
#include "norva/display/Animation.h"
#include "norva/display/DisplayObject.h"
#include "norva/gui/LayoutManager.h"
#include "norva/manager/SceneManager.h"
#include "norva/manager/TextureManager.h"
#include "norva/util/MsgManager.h"
#include "platform/Image.h"
#include "platform/MainQueue.h"
#include "support/Services.h"
#include "support/WidgetFixtures.h"

namespace testing_support {

void resetDisplayWorld()
{
    freshServices();
}

DisplayFixture::DisplayFixture(double windowWidth, double windowHeight)
{
    resetDisplayWorld();
    norva::LayoutManager::get().start();
    // The world after the extension step, as every game object sees it.
    norva::Animation::installDispose();
    norva::Application& app = norva::Application::get();
    app.screenWidth = windowWidth;
    app.screenHeight = windowHeight;
    app.viewWidth = 960;
    app.viewHeight = 640;
    // Only the width sets the scale: a 1920 wide window gives 2, a 480 wide one 0.5.
    app.viewScale = windowWidth / 960;
    norva::TextureManager::setFileLoader(
        [this](const std::string& path, norva::TextureManager::BytesCallback done) {
            auto it = images.find(path);
            if (it == images.end())
                done(std::nullopt, true);
            else
                done(it->second, false);
        });
}

DisplayFixture::~DisplayFixture()
{
    resetDisplayWorld();
}

void DisplayFixture::addImage(const std::string& path, int width, int height,
                              std::array<std::uint8_t, 4> rgba)
{
    plat::Image img;
    img.width = width;
    img.height = height;
    img.pixels.resize(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < img.pixels.size(); i += 4)
        for (int c = 0; c < 4; ++c)
            img.pixels[i + c] = rgba[c];
    // The number is the map's size, so after a path is added twice a file name can be reused; the
    // earlier PNG's bytes are already in images by then.
    std::string file = dir.file("image" + std::to_string(images.size()) + ".png");
    ASSERT_TRUE(plat::writePng(img, file));
    images[path] = readFileBytes(file);
}

} // namespace testing_support

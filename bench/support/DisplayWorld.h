#pragma once

#include "norva/core/Application.h"
#include "platform/Image.h"
#include "platform/Texture.h"

#include <memory>

namespace bench {

// Sets the game's 960 × 640 screen and view, and gives the plain white 16 × 16 texture the
// display benchmarks put on their sprites.
inline std::shared_ptr<plat::Texture> gameViewAndWhiteTexture()
{
    norva::Application& app = norva::Application::get();
    app.screenWidth = app.viewWidth = 960;
    app.screenHeight = app.viewHeight = 640;
    auto texture = plat::Texture::create();
    plat::Image img;
    img.width = img.height = 16;
    img.pixels.assign(16 * 16 * 4, 255);
    texture->load(img, 0);
    return texture;
}

} // namespace bench

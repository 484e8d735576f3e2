#pragma once

#include "norva/display/Group.h"
#include "norva/display/Layer.h"
#include "norva/display/NinePatch.h"
#include "norva/display/Scene.h"
#include "norva/display/Sprite.h"
#include "platform/Texture.h"

#include <memory>
#include <string>
#include <vector>

namespace testing_support {

// A small scene over a 160 × 120 view (the application's view size must be set so before it is
// opened), the same for the touch routing test and the screenshot:
//
// - back layer (no priority): a dark grey background over the whole view, and a nine-patch at
//   (10, 10) sized 100 × 30 from a 30 × 30 skin (green border, blue centre);
// - front layer (priority 10): a group at (20, 60), 60 × 40, clipped to itself, holding a red
//   sprite 100 × 20 at its top-left corner (clipped at x = 80) and a white sprite 20 × 20 at
//   (30, 10) inside the group (the view's (50, 70) to (70, 90)), in front of the red one.
//
// Every object records the touches it gets into `got` ("name.Down"); `stopAt` names an object
// whose listener stops the touch.
class DisplayDemo : public norva::Scene {
public:
    static constexpr double VIEW_W = 160;
    static constexpr double VIEW_H = 120;

    static std::shared_ptr<DisplayDemo> create();
    void onTouchDown(norva::Event&) override { got.push_back("scene.Down"); }
    void onTouchUp(norva::Event&) override { got.push_back("scene.Up"); }

    // A texture of one straight colour, or the nine-patch's skin.
    static std::shared_ptr<plat::Texture> solid(std::uint8_t r, std::uint8_t g, std::uint8_t b, int w = 1,
                                                int h = 1);
    static std::shared_ptr<plat::Texture> skin();

    std::shared_ptr<norva::Layer> back, front;
    std::shared_ptr<norva::Sprite> background, red, white;
    std::shared_ptr<norva::NinePatch> patch;
    std::shared_ptr<norva::Group> clipped;
    std::vector<std::string> got;
    std::string stopAt;

protected:
    void onCreate(const norva::Params& params) override;

private:
    void record(const std::shared_ptr<norva::DisplayObject>& o, const std::string& label);
};

} // namespace testing_support

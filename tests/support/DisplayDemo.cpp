/*
 * Builds a fixed scene of coloured sprites, a nine-patch and a clipped group on two layers, and
 * logs the touches that reach them. onCreate makes the layers first because the other objects are
 * attached to them, gives the sprites and the patch generated textures, and ends by passing the
 * objects to record. The listeners added there append to got, the same list the scene's own touch
 * handlers write to, so a test reads one sequence in order of arrival.
 */
#include "support/DisplayDemo.h"

#include "platform/Image.h"

namespace testing_support {

using namespace norva;

std::shared_ptr<DisplayDemo> DisplayDemo::create()
{
    return make<DisplayDemo>();
}

std::shared_ptr<plat::Texture> DisplayDemo::solid(std::uint8_t r, std::uint8_t g, std::uint8_t b, int w,
                                                  int h)
{
    plat::Image img;
    img.width = w;
    img.height = h;
    for (int i = 0; i < w * h; ++i)
        img.pixels.insert(img.pixels.end(), {r, g, b, 255});
    auto t = plat::Texture::create();
    // Nearest filtering keeps the colour exact when a 1 × 1 texture is stretched over a sprite,
    // and with alpha 255 premultiplying leaves it alone: 40 × 255 / 255 is still 40.
    t->setFilter(plat::TextureFilter::Nearest, plat::TextureFilter::Nearest);
    t->load(std::move(img), plat::TRUECOLOR | plat::PREMULTIPLY_ALPHA);
    return t;
}

std::shared_ptr<plat::Texture> DisplayDemo::skin()
{
    plat::Image img;
    img.width = img.height = 30;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) {
            // Two blue pixels each way sit between green bands of 14, since 14 + 2 + 14 = 30.
            const bool centre = x >= 14 && x <= 15 && y >= 14 && y <= 15;
            img.pixels.insert(img.pixels.end(), {0, static_cast<std::uint8_t>(centre ? 0 : 255),
                                                 static_cast<std::uint8_t>(centre ? 255 : 0), 255});
        }
    auto t = plat::Texture::create();
    t->setFilter(plat::TextureFilter::Nearest, plat::TextureFilter::Nearest);
    t->load(std::move(img), plat::TRUECOLOR | plat::PREMULTIPLY_ALPHA);
    return t;
}

void DisplayDemo::record(const std::shared_ptr<DisplayObject>& o, const std::string& label)
{
    // A weak pointer, because the scene holds these objects and they hold the listeners: a strong
    // one would close a cycle and the scene would never be freed.
    std::weak_ptr<DisplayDemo> weak = std::static_pointer_cast<DisplayDemo>(shared_from_this());
    for (const char* type : {EVENT_TOUCH_DOWN, EVENT_TOUCH_UP})
        o->addEventListener(type, EventCallback([weak, label](Event& e) {
                                auto self = weak.lock();
                                if (!self)
                                    return;
                                // Logged before the stop check, so the object named in stopAt
                                // still shows in got. substr drops the event name's first five
                                // characters.
                                self->got.push_back(label + "." + e.type.substr(5));
                                if (self->stopAt == label)
                                    e.stop();
                            }));
}

void DisplayDemo::onCreate(const Params&)
{
    auto self = std::static_pointer_cast<Scene>(shared_from_this());
    back = Layer::create(Table::record({{"scene", Value(self)}, {"touchEnabled", true}}));
    front = Layer::create(Table::record({{"scene", Value(self)}, {"touchEnabled", true}, {"priority", 10}}));

    background = Sprite::create(Table::record({{"layer", Value(back)}}));
    background->setTexture(solid(40, 40, 40));
    background->setSize(VIEW_W, VIEW_H);
    background->setPos(0, 0);
    patch = NinePatch::create(Table::record({{"layer", Value(back)}}));
    patch->setTexture(skin());
    patch->setSize(100, 30);
    patch->setPos(10, 10);

    clipped = Group::create(Table::record({{"size", Table::list({60, 40})}, {"pos", Table::list({20, 60})}}));
    red = Sprite::create();
    red->setTexture(solid(255, 0, 0));
    red->setSize(100, 20);
    red->setPos(0, 0);
    white = Sprite::create();
    white->setTexture(solid(255, 255, 255));
    white->setSize(20, 20);
    white->setPos(30, 10);
    clipped->addChildren({red, white});
    clipped->setClip();
    clipped->setLayer(front);

    record(back, "back");
    record(front, "front");
    record(background, "background");
    record(patch, "patch");
    record(red, "red");
    record(white, "white");
}

} // namespace testing_support

#pragma once

#include "platform/Layer.h"
#include "platform/RenderTable.h"
#include "platform/Texture.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

// The sprite benchmark's scene, shared with the benchmarks that compare against it: N moving
// 32 × 32 quads from one 256 × 256 atlas of 64 tiles in one 960 × 640 layer.
namespace bench::spritescene {

inline constexpr int VIEW_W = 960;
inline constexpr int VIEW_H = 640;
inline constexpr int SIDE = 32;
inline constexpr int ATLAS = 256;
inline constexpr int TILES_PER_ROW = ATLAS / SIDE;

// Where quad i stands at frame f: every quad moves every frame, inside the view.
inline void position(int i, int frame, float& x, float& y)
{
    x = static_cast<float>(std::fmod(i * 37.0 + frame * 3.0, VIEW_W - SIDE));
    y = static_cast<float>(std::fmod(i * 53.0 + frame * 2.0, VIEW_H - SIDE));
}

inline std::vector<std::uint8_t> atlasPixels()
{
    std::vector<std::uint8_t> px(static_cast<std::size_t>(ATLAS) * ATLAS * 4);
    for (int y = 0; y < ATLAS; ++y)
        for (int x = 0; x < ATLAS; ++x) {
            int tile = (y / SIDE) * TILES_PER_ROW + x / SIDE;
            std::uint8_t* p = &px[(static_cast<std::size_t>(y) * ATLAS + x) * 4];
            p[0] = static_cast<std::uint8_t>(tile * 4);
            p[1] = static_cast<std::uint8_t>(255 - tile * 4);
            p[2] = static_cast<std::uint8_t>((x % SIDE) * 8);
            // A soft edge, so blending does real work.
            p[3] = (x % SIDE == 0 || y % SIDE == 0) ? 128 : 255;
        }
    return px;
}

// The scene graph side: one layer of N props over 64 quad decks sharing the atlas.
struct Scene {
    std::shared_ptr<plat::Layer> layer;
    std::vector<std::shared_ptr<plat::Prop>> props;
    std::vector<std::shared_ptr<plat::QuadDeck>> decks;
    std::shared_ptr<plat::Texture> atlas;
    plat::RenderTable table;

    explicit Scene(int n)
    {
        plat::Image img;
        img.width = img.height = ATLAS;
        img.pixels = atlasPixels();
        atlas = plat::Texture::create();
        atlas->load(std::move(img), plat::TRUECOLOR | plat::PREMULTIPLY_ALPHA);
        for (int t = 0; t < TILES_PER_ROW * TILES_PER_ROW; ++t) {
            auto d = plat::QuadDeck::create();
            d->setRect(0, 0, SIDE, SIDE);
            double u0 = (t % TILES_PER_ROW) * SIDE / double(ATLAS),
                   v0 = (t / TILES_PER_ROW) * SIDE / double(ATLAS);
            d->setUVRect(u0, v0, u0 + SIDE / double(ATLAS), v0 + SIDE / double(ATLAS));
            d->setTexture(atlas);
            decks.push_back(d);
        }
        layer = plat::Layer::create();
        auto vp = plat::Viewport::create();
        vp->setSize(VIEW_W, VIEW_H);
        vp->setScale(VIEW_W, -VIEW_H);
        vp->setOffset(-1, 1);
        layer->setViewport(vp);
        for (int i = 0; i < n; ++i) {
            auto p = plat::Prop::create();
            p->setDeck(decks[i % decks.size()]);
            layer->insertProp(p);
            props.push_back(p);
        }
        table.push_back({layer, nullptr});
    }

    void move(int frame)
    {
        for (std::size_t i = 0; i < props.size(); ++i) {
            float x, y;
            position(static_cast<int>(i), frame, x, y);
            props[i]->setLoc(x, y);
        }
    }
};

} // namespace bench::spritescene

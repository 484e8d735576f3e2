// A tile layer and tile objects of one tileset with spacing 2 and margin 1, drawn by the GL back
// end: every gid shows its own tile, the same in a cell and as an object.
#include "norva/tmx/TMXMapLoader.h"
#include "norva/tmx/TMXMapView.h"
#include "platform/Image.h"
#include "support/RenderFixture.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <utility>

using namespace render_test;
using namespace norva;

namespace {

constexpr int TILE = 16, COLUMNS = 4, ROWS = 2, SPACING = 2, MARGIN = 1;
const Pixel GAP{255, 0, 255, 255};

Pixel tileColour(int n)
{
    return {30 * n, 255 - 30 * n, (n * 70) % 256, 255};
}

class TMXMapViewRender : public ViewRenderTest {};

} // namespace

TEST_F(TMXMapViewRender, ATileObjectAndALayerCellOfOneGidDrawTheSamePicture)
{
    const int w = 2 * MARGIN + COLUMNS * TILE + (COLUMNS - 1) * SPACING;
    const int h = 2 * MARGIN + ROWS * TILE + (ROWS - 1) * SPACING;
    auto map = TMXMap::create();
    map->width = 9;
    map->height = 6;
    map->tilewidth = map->tileheight = TILE;
    auto tileset = TMXTileset::create(map);
    tileset->firstgid = 1;
    tileset->tilewidth = tileset->tileheight = TILE;
    tileset->spacing = SPACING;
    tileset->margin = MARGIN;
    tileset->texture = texture(w, h, [&](int x, int y) {
        int cx = x - MARGIN, cy = y - MARGIN;
        if (cx < 0 || cy < 0 || cx % (TILE + SPACING) >= TILE || cy % (TILE + SPACING) >= TILE)
            return GAP;
        int col = cx / (TILE + SPACING), row = cy / (TILE + SPACING);
        return col < COLUMNS && row < ROWS ? tileColour(row * COLUMNS + col + 1) : GAP;
    });
    map->addTileset(tileset);
    auto layer = TMXLayer::create(map);
    layer->width = 9;
    layer->height = 6;
    // Row 1: gids 1 to 8, then 9 (past the tileset's 8 tiles) and flip bits on gid 1.
    layer->tiles = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0x80000001u};
    map->addLayer(layer);
    auto group = TMXObjectGroup::create(map);
    for (int n = 1; n <= 8; ++n) {
        auto o = TMXObject::create();
        o->name = n;
        o->gid = static_cast<std::uint32_t>(n);
        o->x = (n - 1) * TILE;
        o->y = 4 * TILE; // the bottom edge: the tile covers row 4
        group->addObject(o);
    }
    map->addObjectGroup(group);

    auto view = TMXMapView::create();
    view->loadMap(map);
    ASSERT_EQ(view->mapLayers.size(), 2u);
    frame({view->mapLayers[0]->platLayerPtr(), view->mapLayers[1]->platLayerPtr()});
    EXPECT_LE(stats().batches, 2u) << "the grid and the objects in a call or two, never one per cell";

    struct Spot {
        int dx, dy;
    };
    for (int n = 1; n <= 8; ++n) {
        const int x0 = (n - 1) * TILE;
        for (Spot s :
             {Spot{TILE / 2, TILE / 2}, {1, 1}, {TILE - 2, TILE - 2}, {1, TILE - 2}, {TILE - 2, 1}}) {
            EXPECT_TRUE(near(at(x0 + s.dx, s.dy), tileColour(n)))
                << "cell of gid " << n << " at " << s.dx << "," << s.dy;
            EXPECT_TRUE(near(at(x0 + s.dx, 3 * TILE + s.dy), tileColour(n)))
                << "object of gid " << n << " at " << s.dx << "," << s.dy;
        }
    }
    const Pixel black{0, 0, 0, 255};
    EXPECT_TRUE(near(at(8 * TILE + TILE / 2, TILE / 2), black)) << "a gid past the tileset draws nothing";
    EXPECT_TRUE(near(at(8 * TILE + TILE / 2, TILE + TILE / 2), tileColour(1)))
        << "a gid with flip bits draws its tile (turned)";
}

namespace {

// One tile whose quarters differ, so every turn shows: red, green / yellow, blue.
const Pixel QUARTER[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 0, 255}};
Pixel quarter(int sx, int sy)
{
    return sy == 0 ? QUARTER[sx] : QUARTER[3 - sx];
}

} // namespace

TEST_F(TMXMapViewRender, FlippedCellsAndObjectsOfAnEditorMapDrawTurned)
{
    // A map as the editor writes one: CSV cells of one gid with every combination of the
    // horizontal (0x80000000), vertical (0x40000000) and diagonal (0x20000000) bits, then two
    // flipped tile objects.
    const char* tmx = R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.0" orientation="orthogonal" width="8" height="3" tilewidth="16" tileheight="16">
 <tileset firstgid="1" name="quarters" tilewidth="16" tileheight="16">
  <image source="quarters.png" width="16" height="16"/>
 </tileset>
 <layer name="ground" width="8" height="3">
  <data encoding="csv">
1,2147483649,1073741825,3221225473,536870913,2684354561,1610612737,3758096385,
0,0,0,0,0,0,0,0,
0,0,0,0,0,0,0,0
</data>
 </layer>
 <objectgroup name="things">
  <object id="1" gid="2147483649" x="0" y="48"/>
  <object id="2" gid="1073741825" x="16" y="48"/>
 </objectgroup>
</map>)";
    auto map = TMXMapLoader::create()->loadString(tmx);
    ASSERT_TRUE(map);
    ASSERT_EQ(map->tilesets.size(), 1u);
    EXPECT_EQ(*map->layers[0]->getGid(2, 1), 0x80000001u) << "the model keeps the gid as read";
    map->tilesets[0]->texture = texture(TILE, TILE, [](int x, int y) { return quarter(x / 8, y / 8); });

    auto view = TMXMapView::create();
    view->loadMap(map);
    ASSERT_EQ(view->mapLayers.size(), 2u);
    frame({view->mapLayers[0]->platLayerPtr(), view->mapLayers[1]->platLayerPtr()});

    // The quarter of the source tile each drawn quarter shows: undo the vertical, then the
    // horizontal flip, then the transpose.
    auto source = [](int sx, int sy, bool h, bool v, bool d) {
        if (v)
            sy = 1 - sy;
        if (h)
            sx = 1 - sx;
        if (d)
            std::swap(sx, sy);
        return quarter(sx, sy);
    };
    for (int n = 0; n < 8; ++n) {
        const bool h = n & 1, v = n & 2, d = n & 4;
        for (int sy = 0; sy < 2; ++sy)
            for (int sx = 0; sx < 2; ++sx)
                EXPECT_TRUE(near(at(n * TILE + 4 + 8 * sx, 4 + 8 * sy), source(sx, sy, h, v, d)))
                    << "cell " << n << " (h " << h << ", v " << v << ", d " << d << ") quarter " << sx << ","
                    << sy;
    }
    for (int n = 0; n < 2; ++n)
        for (int sy = 0; sy < 2; ++sy)
            for (int sx = 0; sx < 2; ++sx)
                EXPECT_TRUE(near(at(n * TILE + 4 + 8 * sx, 2 * TILE + 4 + 8 * sy),
                                 source(sx, sy, n == 0, n == 1, false)))
                    << "object " << n << " quarter " << sx << "," << sy;
    if (const char* out = std::getenv("VELKIN_RENDER_SHOTS")) {
        plat::Image shot{W, H, m_pixels};
        EXPECT_TRUE(plat::writePng(shot, std::string(out) + "/tmx_flips.png"));
    }
}

// A tile layer and tile objects of one tileset with spacing 2 and margin 1, drawn by the GL back
// end: every gid shows its own tile, the same in a cell and as an object.
#include "norva/core/Application.h"
#include "norva/tmx/TMXMapView.h"
#include "support/ActionRootScope.h"
#include "support/RenderFixture.h"

#include <gtest/gtest.h>

using namespace render_test;
using namespace norva;

namespace {

constexpr int TILE = 16, COLUMNS = 4, ROWS = 2, SPACING = 2, MARGIN = 1;
const Pixel GAP{255, 0, 255, 255};

Pixel tileColour(int n)
{
    return {30 * n, 255 - 30 * n, (n * 70) % 256, 255};
}

class TMXMapViewRender : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        Application& app = Application::get();
        app.screenWidth = app.viewWidth = W;
        app.screenHeight = app.viewHeight = H;
    }
    void TearDown() override
    {
        RenderTest::TearDown();
    }
    testing_support::ActionRootScope root;
};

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
    EXPECT_TRUE(near(at(8 * TILE + TILE / 2, TILE + TILE / 2), black))
        << "a gid with flip bits draws nothing";
}

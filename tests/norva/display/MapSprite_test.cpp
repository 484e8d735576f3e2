/*
 * Builds tile grids from property tables and checks the cells, the bounds and the drawn result.
 * The sheet size splits the texture into tiles, the map size gives columns, rows and cell size,
 * and the rows fill the cells with tile numbers. A value that doesn't fit is logged and leaves the
 * grid as it was.
 */
#include "norva/display/BackgroundSprite.h"
#include "norva/display/Layer.h"
#include "norva/manager/TextureManager.h"
#include "platform/DrawListBuilder.h"
#include "support/DisplayFixture.h"

#include <gtest/gtest.h>

using namespace norva;

namespace {

class MapSpriteTest : public testing_support::DisplayFixture {
protected:
    // 64 by 32 pixels hold exactly two tiles of 32 by 32, which is the tile count expected below.
    void SetUp() override { addImage("tiles.png", 64, 32); }
};

} // namespace

TEST_F(MapSpriteTest, TileImagesAndCellsMakeTheGrid)
{
    // The tile count depends on the texture's size, so the map needs its image at once even with
    // asynchronous loading on.
    TextureManager::get().setAsyncImageLoad(true);
    auto rows = Table::list({Table::list({1, 2, 0}), Table::list({2, 1, 1})});
    auto m = MapSprite::create(Table::record({{"texture", "tiles.png"},
                                              {"mapSheets", Table::list({32, 32})},
                                              {"mapSize", Table::list({3, 2, 16, 16})},
                                              {"rows", rows}}));
    EXPECT_EQ(m->getTexture()->width(), 64) << "loaded at once";
    EXPECT_EQ(m->grid()->tileCount(), 2u);
    // Column first, then row, both from 1: the second entry of the first row is 2. The 0 after it
    // is an empty cell.
    EXPECT_EQ(m->grid()->getTile(2, 1), 2);
    EXPECT_EQ(m->grid()->getTile(3, 1), 0);
    m->setTile(3, 1, 1);
    EXPECT_EQ(m->grid()->getTile(3, 1), 1);
    // Three columns and two rows of 16 by 16 cells make 48 by 32; the 32 pixel tiles don't count
    // here.
    EXPECT_EQ(*m->getBounds(), (plat::Bounds{0, 0, 0, 48, 32, 0})) << "the cells give the drawing size";
}

TEST_F(MapSpriteTest, ABackgroundRepeatsItsTextureAcrossTheView)
{
    auto b = BackgroundSprite::create("tiles.png");
    EXPECT_EQ(b->grid()->columns(), 1);
    EXPECT_EQ(b->grid()->getTile(1, 1), 1);
    auto layer = Layer::create();
    b->setLayer(layer);
    plat::DrawList list;
    // Each repeat takes four vertices, so a covered view needs at least 4 × 15 × 20 = 1200. Extra
    // repeats past the edges are allowed.
    plat::DrawListBuilder().buildLayer(layer->platLayer(), list, 960, 640);
    // 960 / 64 = 15 columns and 640 / 32 = 20 rows cover the view.
    EXPECT_GE(list.vertices.size(), 4u * 15 * 20);
}

TEST_F(MapSpriteTest, CountsBeyondAnyGridAreRefusedWithALog)
{
    struct Case {
        const char* key;
        Value value;
        const char* logged;
    };
    // Values such as 1e300 don't fit an integer, and converting them in C++ is undefined, so they
    // have to be refused while still doubles.
    const Case cases[] = {
        {"mapSize", Table::list({1e10, 2, 8, 8}), "setMapSize failed"},
        {"mapSize", Table::list({3, -1e300, 8, 8}), "setMapSize failed"},
        {"tile", Table::list({1e300, 1, 1}), "setTile failed"},
        {"row", Table::list({-1e12, 1, 1}), "setRow failed"},
        {"index", Table::list({1e300}), "setIndex failed"},
        {"mapSheets", Table::list({32, 32, 0, 1e300}), "too many tiles"},
    };
    for (const Case& c : cases) {
        log.clear();
        auto m = MapSprite::create(Table::record({{"texture", "tiles.png"},
                                                  {"mapSize", Table::list({3, 2, 16, 16})},
                                                  {"mapSheets", Table::list({32, 32})}}));
        // A marker cell: if a refused value had rebuilt or cleared the grid, this 2 would be gone.
        m->setTile(1, 1, 2);
        PropertyUtil::setProperty(*m, c.key, c.value, true);
        EXPECT_TRUE(log.contains(c.logged)) << c.key << " " << toText(c.value);
        EXPECT_EQ(m->grid()->columns(), 3) << c.key;
        EXPECT_EQ(m->grid()->getTile(1, 1), 2) << c.key;
        EXPECT_EQ(m->grid()->tileCount(), 2u) << c.key;
    }
}

/*
 * Exercises the view that turns a parsed TMX map into display layers. The fixture builds map text
 * in memory, loads it through TMXMapLoader and hands the model to TMXMapView, so the tests cover
 * loader and view together. They then compare the two sides that must agree: the model under
 * tmxMap, and the renderers, sprites and camera built from it. Textures come from images
 * registered under maps/, the directory passed to the view, and failures are read back from the
 * fixture's log, which some tests clear first so that an earlier message cannot satisfy a later
 * check.
 */
#include "norva/display/Scene.h"
#include "norva/tmx/TMXMapLoader.h"
#include "norva/tmx/TMXMapView.h"
#include "platform/Layer.h"
#include "platform/Texture.h"
#include "support/DisplayFixture.h"
#include "tilemapdemo/TmxWriter.h"

#include <gtest/gtest.h>

using namespace norva;
using tmxwriter::Encoding;

namespace {

// Two tilesets over 64 × 64 images of 32-px tiles (4 tiles each): gids 1-4 and 11-14.
class TMXMapViewTest : public testing_support::DisplayFixture {
protected:
    // The images are registered before a map is loaded, because a tileset whose image is missing
    // gets no renderer and its objects get no sprites.
    TMXMapViewTest()
    {
        addImage("maps/a.png", 64, 64, {255, 0, 0, 255});
        addImage("maps/b.png", 64, 64, {0, 0, 255, 255});
    }
    // Gids 5 to 10 belong to neither image, which leaves a gap to test with. The second source
    // climbs out of maps/ and back in, so it finds maps/b.png only when the path is normalised.
    static std::string tilesets()
    {
        return "<tileset firstgid=\"1\" name=\"a\" tilewidth=\"32\" tileheight=\"32\"><image "
               "source=\"a.png\"/>"
               "</tileset><tileset firstgid=\"11\" name=\"b\" tilewidth=\"32\" tileheight=\"32\">"
               "<image source=\"../maps/b.png\"/></tileset>";
    }
    // `extra` goes in raw just before the bracket that ends the start tag. It may hold an
    // attribute, or close the tag itself and add child elements, provided its last tag is left
    // open for the bracket added here. `gids` may list fewer than w * h cells, as several tests
    // do.
    static std::string layer(const std::string& name, int w, int h, const std::vector<std::uint32_t>& gids,
                             const std::string& extra = "")
    {
        return "<layer name=\"" + name + "\" width=\"" + std::to_string(w) + "\" height=\"" +
               std::to_string(h) + "\"" + extra + ">" + tmxwriter::dataElement(gids, Encoding::Csv) +
               "</layer>";
    }
    std::shared_ptr<TMXMapView> view(int w, int h, const std::string& inside)
    {
        auto map = TMXMapLoader::create()->loadString(tmxwriter::mapText(w, h, tilesets() + inside));
        // This is EXPECT because gtest's ASSERT macros need a function that returns void.
        EXPECT_TRUE(map);
        auto v = TMXMapView::create("maps/");
        v->loadMap(map);
        return v;
    }
    // Columns and rows count from 1. The result is the tile's number within the renderer's own
    // tileset, not a gid, and 0 means an empty cell.
    static int cell(const TMXMapView::Renderer& r, int x, int y) { return r.grid()->getTile(x, y); }
};

} // namespace

TEST_F(TMXMapViewTest, BuildsOneLayerPerShownTileLayerAndObjectGroupWithOneRendererPerTileset)
{
    // Two of the four tile layers are hidden, one by attribute and one by property, and both ways
    // must count. That leaves ground, the object group and over, in document order, which is why
    // the object group is expected at mapLayers[1].
    auto v =
        view(3, 2,
             layer("ground", 3, 2, {1, 2, 11, 4, 0, 5}) + "<objectgroup name=\"hidden\" visible=\"0\"/>" +
                 layer("off", 3, 2, {1}, " visible=\"0\"") +
                 layer("offByProperty", 3, 2, {1},
                       "><properties><property name=\"visible\" value=\"false\"/>"
                       "</properties") +
                 layer("over", 3, 2, {0, 0, 3}));
    ASSERT_EQ(v->mapLayers.size(), 3u) << "hidden tile layers get none, a hidden object group one";
    ASSERT_EQ(v->layers.size(), 2u);
    ASSERT_EQ(v->objectLayers.size(), 1u);
    EXPECT_EQ(v->mapLayers[1], v->objectLayers[0]);
    for (const auto& l : v->mapLayers)
        EXPECT_EQ(l->getCamera(), v->camera) << "one shared camera";
    EXPECT_EQ(v->tmxMap->layers.size(), 4u) << "the model keeps the hidden layers";

    const auto& ground = *v->layers[0];
    ASSERT_EQ(ground.tilesetRenderers.size(), 2u);
    EXPECT_TRUE(ground.platLayer().flushAfterDraw());
    // A gid becomes a tile number by subtracting its tileset's firstgid and adding 1, so gid 11 in
    // the top right cell is tile 1 of tileset b, while gid 4 is tile 4 of tileset a.
    auto ra = v->findLayerRendererByTileset(ground, *v->tmxMap->tilesets[0]);
    auto rb = v->findLayerRendererByTileset(ground, *v->tmxMap->tilesets[1]);
    ASSERT_TRUE(ra && rb);
    EXPECT_EQ(ra->grid()->columns(), 3);
    EXPECT_EQ(ra->grid()->rows(), 2);
    // Each cell is drawn by one renderer: 5 lies past tileset a's 4 tiles and draws nothing.
    const int wantA[2][3] = {{1, 2, 0}, {4, 0, 0}}, wantB[2][3] = {{0, 0, 1}, {0, 0, 0}};
    for (int y = 1; y <= 2; ++y)
        for (int x = 1; x <= 3; ++x) {
            EXPECT_EQ(cell(*ra, x, y), wantA[y - 1][x - 1]) << x << "," << y;
            EXPECT_EQ(cell(*rb, x, y), wantB[y - 1][x - 1]) << x << "," << y;
        }
    ASSERT_TRUE(v->tmxMap->tilesets[0]->texture) << "the tileset loaded its image";
    EXPECT_EQ(ra->getTexture(), v->tmxMap->tilesets[0]->texture) << "layer 0 draws with tileset 0's texture";
    EXPECT_EQ(rb->getTexture(), v->tmxMap->tilesets[1]->texture);
    EXPECT_NE(ra->getTexture(), rb->getTexture());
    // The layer over holds no gid of tileset b, so it gets a single renderer: renderers are made
    // for the tilesets a layer uses, not for each tileset of the map.
    EXPECT_EQ(v->layers[1]->tilesetRenderers.size(), 1u);
    EXPECT_EQ(v->layers[1]->tilesetRenderers[0]->getTexture(), v->tmxMap->tilesets[0]->texture)
        << "the layers share the tileset's texture";

    auto scene = DisplayObject::make<Scene>();
    v->setScene(scene);
    EXPECT_EQ(scene->getChildren().size(), 3u);
}

TEST_F(TMXMapViewTest, ScrollCameraKeepsTheViewInsideTheMap)
{
    auto v = view(10, 10, layer("ground", 10, 10, {1}));
    struct Case {
        double viewW, viewH, x, y, wantX, wantY;
    };
    // The map is 10 tiles of 32, so 320 a side, and a position is held between 0 and 320 minus the
    // view size: with a view of 160, a request for 500 ends at 160. When the view is larger than
    // the map the upper limit wins, so a view of 400 sits at 320 - 400 = -80 whatever was asked
    // for.
    const Case cases[] = {
        {160, 160, 500, -5, 160, 0},  {160, 160, 20, 30, 20, 30},    {160, 160, -1, 999, 0, 160},
        {400, 400, 0, 0, -80, -80},   {400, 400, 500, -5, -80, -80}, {400, 400, -300, 300, -80, -80},
        {320, 160, 1e9, 1e9, 0, 160},
    };
    for (const Case& c : cases) {
        // The view size is set before scrolling because the limits are worked out from it.
        v->setViewSize(c.viewW, c.viewH);
        v->scrollCamera(c.x, c.y);
        auto loc = v->camera->getLoc();
        EXPECT_EQ(loc[0], c.wantX) << c.viewW << " " << c.x;
        EXPECT_EQ(loc[1], c.wantY) << c.viewH << " " << c.y;
    }
    v->setViewSize(160, 160);
    // Centring takes half the view off the point: 100 - 160 / 2 = 20, which lies within the limits
    // and is kept.
    v->scrollCameraToCenter(100, 100);
    EXPECT_EQ(v->camera->getLoc()[0], 20);
    // The camera's position is the map pixel at the view's top-left corner.
    auto [wx, wy] = v->layers[0]->worldToWnd(20, 20);
    // With the camera at 20, the map's origin lies 20 * 6 = 120 window pixels to the left of the
    // window's edge, so wx is 0 and ox is -120.
    auto [ox, oy] = v->layers[0]->worldToWnd(0, 0);
    EXPECT_NEAR(wx - ox, 20 * 960.0 / 160, 1e-6) << "one view point is 6 window pixels";
    EXPECT_NEAR(wx, 0, 1e-6);
    EXPECT_NEAR(wy, 0, 1e-6);
    (void)oy;
}

TEST_F(TMXMapViewTest, WithoutAShownTileLayerScrollingLogsAndDoesNothing)
{
    // The only layer is hidden, so the view has no tile layer to take the scroll limits from,
    // although the model still holds one.
    auto v = view(4, 4, layer("c", 4, 4, {1}, " visible=\"0\""));
    v->scrollCamera(10, 10);
    v->scrollCameraToCenter(10, 10);
    EXPECT_EQ(v->camera->getLoc()[0], 0);
    EXPECT_TRUE(log.contains("the map shows no tile layer"));
    // A view that never loaded a map must also accept a scroll call.
    auto none = TMXMapView::create();
    none->scrollCamera(1, 1);
    EXPECT_EQ(none->getViewSize(), (std::pair<double, double>{0, 0}));
}

TEST_F(TMXMapViewTest, UpdateGidChangesTheModelAndTheRenderers)
{
    auto v = view(2, 2, layer("ground", 2, 2, {1, 2, 3, 4}));
    auto& ground = v->layers[0];
    ASSERT_EQ(ground->tilesetRenderers.size(), 1u);
    auto ra = ground->tilesetRenderers[0];

    EXPECT_TRUE(v->updateGid("ground", 1, 1, 0));
    EXPECT_EQ(ground->mapLayer->getGid(1, 1), 0u);
    EXPECT_EQ(cell(*ra, 1, 1), 0);
    EXPECT_EQ(ground->tilesetRenderers.size(), 1u) << "clearing a cell makes no renderer";

    // Gid 13 is tile 3 of tileset b (13 - 11 + 1). The cell must also be cleared in tileset a's
    // renderer, or both tiles would be drawn there.
    EXPECT_TRUE(v->updateGid(ground, 2, 1, 13));
    ASSERT_EQ(ground->tilesetRenderers.size(), 2u) << "a gid of a new tileset adds its renderer";
    auto rb = ground->tilesetRenderers[1];
    EXPECT_EQ(rb->tileset, v->tmxMap->tilesets[1]);
    EXPECT_EQ(cell(*rb, 2, 1), 3);
    EXPECT_EQ(cell(*ra, 2, 1), 0);
    EXPECT_EQ(cell(*rb, 1, 2), 0) << "the new renderer draws only its own gids";

    // Going back to tileset a tests the opposite move: the old renderer takes the cell again and
    // the newer one gives it up.
    EXPECT_TRUE(v->updateGid(ground, 2, 1, 2));
    EXPECT_EQ(cell(*ra, 2, 1), 2);
    EXPECT_EQ(cell(*rb, 2, 1), 0);

    log.clear();
    // The layer is 2 cells wide, so column 3 is the first one outside. The log was cleared so that
    // the message must come from this call.
    EXPECT_FALSE(v->updateGid(ground, 3, 1, 1));
    EXPECT_TRUE(log.contains("index out of bounds!"));
    EXPECT_FALSE(v->updateGid("nowhere", 1, 1, 1));
    EXPECT_TRUE(log.contains("no shown tile layer is named"));
    EXPECT_FALSE(v->updateGid(2, 1, 1, 1)) << "a numeric name finds no text name";
}

TEST_F(TMXMapViewTest, TileObjectsGetSpritesPlacedByTheirBottomLeftCorner)
{
    // An object's y is its bottom edge, so the chest at y 96 with a 32-pixel tile has its top at
    // 64. The four objects differ on purpose: one with an animation, one with a numeric name that
    // is also hidden, one without a gid sharing the chest's name, and one whose animation text
    // lacks a value.
    auto v = view(
        4, 4,
        layer("ground", 4, 4, {1}) +
            "<objectgroup name=\"things\">"
            "<object name=\"chest\" x=\"64\" y=\"96\" gid=\"12\">"
            "<properties><property name=\"sheetAnims\" value=\"{name='open', indexes={1, 2}, sec=0.5}\"/>"
            "<property name=\"playAnim\" value=\"open\"/></properties></object>"
            "<object name=\"12\" x=\"0\" y=\"32\" gid=\"1\"><properties>"
            "<property name=\"visible\" value=\"false\"/></properties></object>"
            "<object name=\"chest\" x=\"10\" y=\"10\" width=\"5\" height=\"5\"/>"
            "<object name=\"broken\" x=\"0\" y=\"32\" gid=\"2\"><properties>"
            "<property name=\"sheetAnims\" value=\"{name='x', indexes=}\"/></properties></object>"
            "</objectgroup>");
    ASSERT_EQ(v->objectLayers.size(), 1u);
    const auto& objects = v->objectLayers[0]->objects;
    ASSERT_EQ(objects.size(), 3u) << "the object without a gid has no sprite";
    auto chest = v->findObjectByName("chest");
    ASSERT_TRUE(chest);
    EXPECT_EQ(chest->getLeft(), 64);
    EXPECT_EQ(chest->getTop(), 64);
    EXPECT_EQ(chest->getWidth(), 32);
    EXPECT_EQ(chest->getTexture(), v->tmxMap->tilesets[1]->texture);
    EXPECT_TRUE(chest->getSheetAnim("open"));
    EXPECT_TRUE(chest->isCurrentAnim("open"));
    EXPECT_EQ(v->findObjectsByName("chest").size(), 1u);
    EXPECT_EQ(v->findDataObjectsByName("chest").size(), 2u) << "objects without a gid included";
    // A name that reads as a number is stored as a number, so the text "12" does not match it.
    EXPECT_TRUE(v->findObjectByName(12));
    EXPECT_FALSE(v->findObjectByName("12"));
    EXPECT_FALSE(v->findObjectByName(12)->getVisible());
    // A malformed animation costs the object only its animation; the sprite is still made and can
    // be found.
    EXPECT_FALSE(v->findObjectByName("broken")->getSheetAnim("x"));
    EXPECT_TRUE(log.contains("malformed sheetAnims"));

    auto extra = v->findObjectByName("broken");
    v->removeDisplayObject(*v->objectLayers[0], extra);
    EXPECT_FALSE(v->findObjectByName("broken"));
    // Adding is idempotent: removal leaves 2 objects, the first add brings back 3, and the second
    // add changes nothing.
    v->addDisplayObject(*v->objectLayers[0], extra);
    v->addDisplayObject(*v->objectLayers[0], extra);
    EXPECT_EQ(v->objectLayers[0]->objects.size(), 3u);
}

TEST_F(TMXMapViewTest, PartsThatCannotBeDrawnDrawNothing)
{
    struct Case {
        const char* what;
        std::string tileset;
        const char* logged;
    };
    // Each tileset is broken in a different way, yet the map itself must load. The layer is still
    // created, with no renderers, and the object gets no sprite, so one bad tileset does not stop
    // the rest of the view.
    const Case cases[] = {
        {"an image path above the root",
         "<tileset firstgid=\"1\" name=\"x\" tilewidth=\"32\" tileheight=\"32\"><image "
         "source=\"../../etc/x.png\"/>"
         "</tileset>",
         "outside the working root"},
        {"an absolute image path",
         "<tileset firstgid=\"1\" name=\"x\" tilewidth=\"32\" tileheight=\"32\"><image "
         "source=\"/etc/x.png\"/>"
         "</tileset>",
         "outside the working root"},
        {"a tile size of 0",
         "<tileset firstgid=\"1\" name=\"x\" tilewidth=\"0\" tileheight=\"32\"><image "
         "source=\"a.png\"/></tileset>",
         "gives no tile grid"},
        {"an external tileset", "<tileset firstgid=\"1\" source=\"x.tsx\"/>", "has no image"},
        {"a missing image",
         "<tileset firstgid=\"1\" name=\"x\" tilewidth=\"32\" tileheight=\"32\"><image source=\"none.png\"/>"
         "</tileset>",
         "gives no tile grid"},
    };
    for (const Case& c : cases) {
        log.clear();
        auto map = TMXMapLoader::create()->loadString(
            tmxwriter::mapText(2, 1,
                               c.tileset + layer("g", 2, 1, {1, 2}) +
                                   "<objectgroup><object name=\"o\" gid=\"1\"/></objectgroup>"));
        ASSERT_TRUE(map) << c.what;
        auto v = TMXMapView::create("maps/");
        v->loadMap(map);
        ASSERT_EQ(v->layers.size(), 1u) << c.what;
        EXPECT_TRUE(v->layers[0]->tilesetRenderers.empty()) << c.what;
        EXPECT_TRUE(v->objectLayers[0]->objects.empty()) << c.what;
        EXPECT_TRUE(log.contains(c.logged)) << c.what << testing::PrintToString(log.texts());
    }
    struct PathCase {
        std::string dir, source;
        std::optional<std::string> want;
    };
    // Parent steps are resolved against the directory: from maps/, one step up reaches img/a.png,
    // while two would leave the root and give nothing. An empty source and a directory with a
    // backslash are refused as well. The first entry spells out PathCase so that the element type
    // of the list can be deduced.
    for (const PathCase& c : {PathCase{"maps/", "../img/a.png", "img/a.png"},
                              {"", "a.png", "a.png"},
                              {"maps/", "./x/../b.png", "maps/b.png"},
                              {"maps/", "../../a.png", std::nullopt},
                              {"", "", std::nullopt},
                              {"maps\\", "a.png", std::nullopt}})
        EXPECT_EQ(tmxImagePath(c.dir, c.source), c.want) << c.dir << c.source;
}

TEST_F(TMXMapViewTest, ScaleAndViewSizeReachEveryMapLayer)
{
    // The empty object group adds a second map layer, so the loop checks both kinds of layer.
    auto v = view(2, 2, layer("g", 2, 2, {1}) + "<objectgroup/>");
    v->setScl(2, 3);
    v->setViewSize(320, 200);
    // The third scale factor stays 1, and the view size arrives as given, not divided by the
    // scale.
    for (const auto& l : v->mapLayers) {
        EXPECT_EQ(l->getScl(), (std::array<double, 3>{2, 3, 1}));
        EXPECT_EQ(l->getViewWidth(), 320);
        EXPECT_EQ(l->getViewHeight(), 200);
    }
}

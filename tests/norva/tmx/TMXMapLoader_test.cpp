/*
 * Feeds TMX text to TMXMapLoader and checks the model it builds, then works on TMXMap and TMXLayer
 * directly. Good input has to give the same cells in each encoding and keep the document's order;
 * bad input has to give a null map and a log line naming the cause. Cells, tile indices and
 * positions count from 1 throughout, and 0 stands for an empty cell or for not found.
 */
#include "norva/tmx/TMXMapLoader.h"
#include "support/LogCapture.h"
#include "tilemapdemo/TmxWriter.h"

#include <gtest/gtest.h>

using namespace norva;
using tmxwriter::Encoding;

namespace {

// The data goes in as it is, so a test can pass broken cell data or data that doesn't match the
// width and height.
std::string layerText(int w, int h, const std::string& data, const std::string& name = "Ground")
{
    return "<layer name=\"" + name + "\" width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) +
           "\">" + data + "</layer>";
}

// Tileset a starts at gid 1 and b at 101, and b has no image. Being a plain pointer, this has to
// be joined to a std::string before another literal can be added.
const char* TILESETS = "<tileset firstgid=\"1\" name=\"a\" tilewidth=\"32\" tileheight=\"32\">"
                       "<image source=\"a.png\" width=\"256\" height=\"128\"/></tileset>"
                       "<tileset firstgid=\"101\" name=\"b\" tilewidth=\"32\" tileheight=\"32\"/>";

} // namespace

TEST(TMXMapLoader, EveryEncodingGivesTheSameGids)
{
    // Covers an empty cell, both tilesets and the largest 32-bit value, which a signed or narrower
    // type would spoil on the way.
    const std::vector<std::uint32_t> gids{1, 2, 0, 5, 101, 4294967295u};
    for (Encoding e : {Encoding::Plain, Encoding::Csv, Encoding::Base64, Encoding::Zlib, Encoding::Gzip}) {
        auto loader = TMXMapLoader::create();
        auto map = loader->loadString(
            tmxwriter::mapText(3, 2, TILESETS + layerText(3, 2, tmxwriter::dataElement(gids, e))));
        ASSERT_TRUE(map) << static_cast<int>(e);
        EXPECT_EQ(loader->map, map);
        ASSERT_EQ(map->layers.size(), 1u);
        EXPECT_EQ(map->layers[0]->tiles, gids) << static_cast<int>(e);
        // Column 2 of row 2 in a layer 3 wide is index 1 * 3 + 1 = 4, which holds 101.
        EXPECT_EQ(map->layers[0]->getGid(2, 2), 101u);
    }
}

TEST(TMXMapLoader, CellDataShorterOrLongerThanTheLayer)
{
    struct Case {
        std::string data;
        std::vector<std::uint32_t> tiles;
    };
    // Data of the wrong length is not an error. Short data leaves tiles short instead of padding
    // it with zeros, and surplus values are kept in tiles, though no cell of the 2 × 2 layer reads
    // them.
    const Case cases[] = {
        // Seven bytes hold one whole gid; the three after it are ignored.
        {"<data encoding=\"base64\">" +
             tmxwriter::base64(tmxwriter::littleEndian({7}) + std::string("\1\2\3", 3)) + "</data>",
         {7}},
        {"<data/>", {}},
        {"", {}},
        {"<data encoding=\"csv\">1,2,3,4,5,6,7</data>", {1, 2, 3, 4, 5, 6, 7}},
    };
    for (const Case& c : cases) {
        auto map = TMXMapLoader::create()->loadString(tmxwriter::mapText(2, 2, layerText(2, 2, c.data)));
        ASSERT_TRUE(map) << c.data;
        const TMXLayer& l = *map->layers[0];
        EXPECT_EQ(l.tiles, c.tiles) << c.data;
        EXPECT_EQ(l.getGid(2, 2), c.tiles.size() >= 4 ? c.tiles[3] : 0u) << "a missing cell reads 0";
        // Checking the index alone would not do: (3, 1) works out as index 2, which is the first
        // cell of row 2. The column has to be compared with the width.
        EXPECT_FALSE(l.getGid(3, 1)) << "outside the layer";
    }
}

TEST(TMXMapLoader, ReadsAttributesPropertiesAndTheDocumentOrder)
{
    // Duplicates and nesting are put in on purpose: two properties k, two layers named 2, a layer
    // inside a group, and group properties that come after the objects.
    const std::string text = tmxwriter::mapText(
        2, 1,
        std::string(TILESETS) +
            "<properties><property name=\"k\" value=\"1\"/><property name=\"k\" value=\"2\"/></properties>"
            "<tileset firstgid=\"201\" name=\"c\" tilewidth=\"16\" tileheight=\"16\" spacing=\"2\" "
            "margin=\"1\" "
            "source=\"ext.tsx\"><tile id=\"0\"><properties><property name=\"kind\" "
            "value=\"wall\"/></properties>"
            "</tile></tileset>"
            "<objectgroup name=\"first\" visible=\"0\"><object id=\"1\" name=\"12\" x=\"4\" y=\"40\" "
            "gid=\"3\">"
            "<properties><property name=\"moveType\" value=\"randomMove\"/></properties></object>"
            "<object id=\"2\" name=\"area\" type=\"zone\" x=\"1.5\" y=\"2\" width=\"10\" height=\"20\"/>"
            "<properties><property name=\"g\" value=\"own\"/></properties></objectgroup>"
            "<layer name=\"2\" width=\"2\" height=\"1\" visible=\"0\" opacity=\"0.5\"><data "
            "encoding=\"csv\">1,2</data>"
            "</layer>"
            "<group><layer name=\"inner\" width=\"2\" height=\"1\"/></group>"
            "<imagelayer name=\"picture\"/>"
            "<layer name=\"2\" width=\"2\" height=\"1\" custom=\"x\"/>");
    auto map = TMXMapLoader::create()->loadString(text);
    ASSERT_TRUE(map);
    EXPECT_EQ(map->version, 1);
    EXPECT_EQ(map->orientation, "orthogonal");
    EXPECT_EQ(map->getProperty("k"), "2") << "the later property wins";
    // The three are the object group, then the two layers named 2. The layer inside the group
    // element is left out along with the group.
    ASSERT_EQ(map->allLayers.size(), 3u) << "no group and no image layer";
    EXPECT_TRUE(std::holds_alternative<std::shared_ptr<TMXObjectGroup>>(map->allLayers[0]));
    EXPECT_TRUE(std::holds_alternative<std::shared_ptr<TMXLayer>>(map->allLayers[1]));
    ASSERT_EQ(map->layers.size(), 2u);
    // The name attribute turned into a number on loading, so the text "2" doesn't match it. Of the
    // two layers with this name the first is returned.
    EXPECT_EQ(map->findLayerByName(2), map->layers[0]) << "a numeric name is found by the number";
    EXPECT_FALSE(map->findLayerByName("2"));
    EXPECT_EQ(map->layers[0]->visible, 0);
    EXPECT_EQ(map->layers[0]->opacity, 0.5);
    EXPECT_EQ(map->layers[1]->getAttribute("custom"), Value("x")) << "attributes the model does not list";

    const TMXTileset& a = *map->tilesets[0];
    EXPECT_EQ(a.image.width, "256") << "image attributes stay text";
    EXPECT_EQ(a.image.source, "a.png");
    const TMXTileset& c = *map->tilesets[2];
    EXPECT_EQ(c.spacing, 2);
    EXPECT_EQ(c.margin, 1);
    EXPECT_EQ(c.getAttribute("source"), Value("ext.tsx"));
    // The file counts tile ids from 0 within a tileset, so gid 201 with firstgid 201 is id 0.
    EXPECT_EQ(map->getTileProperty(201, "kind"), "wall") << "tile id 0 is local tile 1";
    // Cell (1, 1) holds gid 1 from tileset a, which has no tile properties; the answer is an empty
    // optional, not empty text.
    EXPECT_EQ(map->layers[0]->getTileProperty(1, 1, "kind"), std::nullopt);

    const TMXObjectGroup& g = *map->objectGroups[0];
    ASSERT_EQ(g.objects.size(), 2u);
    // These properties follow the last object in the text, yet belong to the group, because that
    // is the element still open around them.
    EXPECT_EQ(g.getProperty("g"), "own");
    EXPECT_EQ(g.objects[0]->name, Value(12));
    EXPECT_EQ(g.objects[0]->gid, 3u);
    EXPECT_EQ(g.objects[0]->getProperty("moveType"), "randomMove");
    EXPECT_EQ(g.objects[0]->getAttribute("id"), Value(1));
    // An object without a gid attribute has an empty optional, so a plain area can be told from a
    // tile object.
    EXPECT_FALSE(g.objects[1]->gid);
    EXPECT_EQ(g.objects[1]->type, Value("zone"));
    EXPECT_EQ(g.objects[1]->x, 1.5);
    EXPECT_EQ(g.objects[1]->height, 20);
}

TEST(TMXMapLoader, BadInputFailsTheWholeLoadWithAClearLog)
{
    // Five gids make 20 bytes, while a 2 × 2 layer has room for 4 * 4 = 16. Packed whole, they
    // trip the size limit; cut to 6 bytes, they make the truncated stream.
    const std::string big = tmxwriter::littleEndian(std::vector<std::uint32_t>(5, 1));
    struct Case {
        const char* what;
        std::string text;
        const char* logged;
    };
    // Each row pairs an input with part of the message it has to log. Several sit just past a
    // limit: 4294967296 is one more than a 32-bit gid can hold, and 4194305 is one more than 2048
    // * 2048. A map of 2048 × 2049 passes on each side and fails on the product.
    const Case cases[] = {
        {"malformed XML", "<map width=\"2\"><layer></map>", "not well-formed XML"},
        {"no map element", "<tileset firstgid=\"1\"/>", "outside a map"},
        {"empty text", "", "not well-formed XML"},
        {"a second map", tmxwriter::mapText(1, 1, "<tileset><map/></tileset>"), "a second map"},
        {"unknown encoding", tmxwriter::mapText(1, 1, layerText(1, 1, "<data encoding=\"xml\">1</data>")),
         "Not supported encoding!"},
        {"csv junk", tmxwriter::mapText(2, 1, layerText(2, 1, "<data encoding=\"csv\">1,x</data>")), "junk"},
        {"csv sign", tmxwriter::mapText(2, 1, layerText(2, 1, "<data encoding=\"csv\">1,-1</data>")), "junk"},
        {"csv fraction", tmxwriter::mapText(2, 1, layerText(2, 1, "<data encoding=\"csv\">1,2.5</data>")),
         "junk"},
        {"csv empty cell", tmxwriter::mapText(2, 1, layerText(2, 1, "<data encoding=\"csv\">1,,2</data>")),
         "junk"},
        {"csv past 2^32 - 1",
         tmxwriter::mapText(2, 1, layerText(2, 1, "<data encoding=\"csv\">1,4294967296</data>")), "junk"},
        {"plain gid junk", tmxwriter::mapText(1, 1, layerText(1, 1, "<data><tile gid=\"a\"/></data>")),
         "a tile gid outside"},
        {"base64 that does not decode",
         tmxwriter::mapText(1, 1, layerText(1, 1, "<data encoding=\"base64\">@@@@</data>")),
         "does not decode"},
        {"base64 cut short",
         tmxwriter::mapText(1, 1, layerText(1, 1, "<data encoding=\"base64\">AQAAA</data>")),
         "does not decode"},
        {"data that does not inflate",
         tmxwriter::mapText(1, 1,
                            layerText(1, 1,
                                      "<data encoding=\"base64\" compression=\"zlib\">" +
                                          tmxwriter::base64("not zlib at all") + "</data>")),
         "does not inflate"},
        {"truncated zlib",
         tmxwriter::mapText(1, 1,
                            layerText(1, 1,
                                      "<data encoding=\"base64\" compression=\"zlib\">" +
                                          tmxwriter::base64(tmxwriter::zlibBytes(big, false).substr(0, 6)) +
                                          "</data>")),
         "does not inflate"},
        {"a decompression bomb",
         tmxwriter::mapText(2, 2,
                            layerText(2, 2,
                                      "<data encoding=\"base64\" compression=\"gzip\">" +
                                          tmxwriter::base64(tmxwriter::zlibBytes(big, true)) + "</data>")),
         "inflates past 16 bytes"},
        {"a negative size", tmxwriter::mapText(-1, 1, ""), "not a whole number in range"},
        {"a size not whole", tmxwriter::mapText(1, 1, "<layer width=\"1.5\" height=\"1\"/>"),
         "not a whole number"},
        {"too many cells", tmxwriter::mapText(2048, 2049, ""), "more cells than"},
        {"a layer of too many cells", tmxwriter::mapText(1, 1, layerText(4194305, 1, "")),
         "not a whole number in range"},
        {"a negative spacing",
         tmxwriter::mapText(1, 1,
                            "<tileset firstgid=\"1\" tilewidth=\"32\" tileheight=\"32\" spacing=\"-32\"/>"),
         "spacing"},
        {"a firstgid past 2^32 - 1", tmxwriter::mapText(1, 1, "<tileset firstgid=\"4294967296\"/>"),
         "firstgid"},
        {"an object gid with junk",
         tmxwriter::mapText(1, 1, "<objectgroup><object gid=\"1x\"/></objectgroup>"),
         "an object gid outside"},
    };
    for (const Case& c : cases) {
        // A new log and a new loader for each case, so that neither a message nor a map from the
        // case before can decide the result.
        testing_support::LogCapture log;
        auto loader = TMXMapLoader::create();
        EXPECT_FALSE(loader->loadString(c.text)) << c.what;
        // The loader's own map member has to stay null too, so a half-built map can't be picked up
        // there.
        EXPECT_FALSE(loader->map) << c.what;
        EXPECT_TRUE(log.contains(c.logged)) << c.what << ": " << testing::PrintToString(log.texts());
    }
}

TEST(TMXMapLoader, LoadFileReadsThroughTheResourceManagerAndRefusesWhatItCannotRead)
{
    testing_support::LogCapture log;
    auto loader = TMXMapLoader::create();
    // A file that can't be read ends like bad text: a null result and a log line, no exception.
    EXPECT_FALSE(loader->loadFile("no/such/map.tmx"));
    EXPECT_TRUE(log.contains("cannot read"));
    EXPECT_FALSE(loader->loadFile("../outside.tmx"));
}

TEST(TMXMap, ModelOperations)
{
    auto map = TMXMap::create();
    auto a = TMXTileset::create(map), b = TMXTileset::create(map);
    a->firstgid = 1;
    b->firstgid = 101;
    map->addTileset(a);
    map->addTileset(b);
    struct GidCase {
        std::uint32_t gid;
        std::shared_ptr<TMXTileset> want;
    };
    // The owner is the tileset with the highest firstgid not above the gid: 100 still belongs to
    // a, 101 is the first of b, and 0 belongs to none. 0x80000001 has the top bit set and has to
    // compare as unsigned; as a signed number it would be negative and find nothing.
    for (const GidCase& c : {GidCase{100, a}, {101, b}, {1, a}, {0, nullptr}, {0x80000001u, b}})
        EXPECT_EQ(map->findTilesetByGid(c.gid), c.want) << c.gid;
    // 105 - 101 + 1 = 5.
    EXPECT_EQ(b->getTileIndexByGid(105), 5);

    auto l1 = TMXLayer::create(map), l2 = TMXLayer::create(map);
    auto g = TMXObjectGroup::create(map);
    map->addLayer(l1);
    map->addObjectGroup(g);
    map->addLayer(l2);
    EXPECT_EQ(map->allLayers.size(), 3u);
    // The result is the position among the tile layers, not in allLayers, where l2 stood third
    // behind l1 and g. Zero means it wasn't there.
    EXPECT_EQ(map->removeLayer(l2), 2u);
    EXPECT_EQ(map->removeLayer(l2), 0u);
    EXPECT_EQ(map->removeLayerAt(1), l1);
    // l1 was the last layer left, so position 1 is now out of range and gives null.
    EXPECT_FALSE(map->removeLayerAt(1));
    EXPECT_EQ(map->removeObjectGroupAt(1), g);
    // The map keeps each layer and group in two lists. Removing through the typed list has to take
    // it out of allLayers as well, or a removed one would remain there.
    EXPECT_TRUE(map->allLayers.empty());
    EXPECT_EQ(map->removeTileset(b), 2u);
    EXPECT_EQ(map->removeTilesetAt(1), a);

    auto o = TMXObject::create();
    EXPECT_TRUE(g->addObject(o));
    // An object can be in a group once; a second add is refused, so one removal is enough to take
    // it out.
    EXPECT_FALSE(g->addObject(o));
    EXPECT_EQ(g->removeObject(o), 1u);
    EXPECT_EQ(g->removeObject(o), 0u);
}

TEST(TMXLayer, SetGidOutsideTheLayerChangesNothing)
{
    testing_support::LogCapture log;
    auto l = TMXLayer::create(nullptr);
    l->width = 3;
    l->height = 2;
    // tiles starts empty. The first write brings it to the full 3 * 2 cells before storing at
    // index 1 * 3 + 2 = 5.
    EXPECT_TRUE(l->setGid(3, 2, 9));
    EXPECT_EQ(l->tiles.size(), 6u);
    // One step past each of the four edges. Unchecked, (4, 1) would land on index 3, the first
    // cell of row 2.
    for (auto [x, y] : {std::pair{0, 1}, {4, 1}, {1, 0}, {1, 3}}) {
        EXPECT_FALSE(l->setGid(x, y, 1));
        EXPECT_FALSE(l->checkBounds(x, y));
    }
    EXPECT_TRUE(log.contains("index out of bounds!"));
    EXPECT_EQ(l->getGid(3, 2), 9u);
    // The refused writes all used the value 1, so finding none shows that no neighbouring cell was
    // changed.
    EXPECT_EQ(std::count(l->tiles.begin(), l->tiles.end(), 1u), 0);
}

TEST(TMXMap, PrintDebugListsTheAttributeNames)
{
    testing_support::LogCapture log;
    auto map = TMXMapLoader::create()->loadString(tmxwriter::mapText(4, 3, ""));
    ASSERT_TRUE(map);
    // Drops what loading logged, so the checks below see the output of printDebug() alone.
    log.clear();
    // printDebug() writes through the logger, so the debug level has to be on before the call.
    Logger::setEnabled(Logger::LEVEL_DEBUG, true);
    map->printDebug();
    EXPECT_TRUE(log.contains("<TMXMap>"));
    EXPECT_TRUE(log.contains("width = 4"));
    EXPECT_TRUE(log.contains("orientation = orthogonal"));
    EXPECT_TRUE(log.contains("</TMXMap>"));
}

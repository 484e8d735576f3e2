/*
 * Draws the demo's images in code and writes them as PNG files, then writes one map per encoding
 * beside them. The layout constants set both the pictures and the map, so tile positions, gids and
 * image sizes stay in step. Within a run the maps differ only in how their layer data is encoded.
 * Any failure to make the directory or write a file ends the run at once, leaving earlier files in
 * place.
 */
#include "TmxWriter.h"
#include "games/demo/TilemapDemoLayout.h"
#include "platform/FileSystem.h"
#include "platform/Image.h"

#include <functional>
#include <iostream>
#include <string>
#include <vector>

namespace {

using namespace velkin::tilemapdemo;

// Asks the callback for each pixel, row by row from the top, and stores four bytes in r, g, b, a
// order. In a 64-wide image, pixel (1, 2) starts at byte (2 * 64 + 1) * 4 = 516.
plat::Image picture(int w, int h, const std::function<Rgba(int, int)>& colour)
{
    plat::Image img;
    img.width = w;
    img.height = h;
    img.pixels.resize(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Rgba c = colour(x, y);
            std::uint8_t* p = &img.pixels[(static_cast<std::size_t>(y) * w + x) * 4];
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    return img;
}

// Tileset A: tiles of one colour each, the gaps and the margin in the gap colour.
plat::Image tilesetA()
{
    // The margin counts on both sides, but spacing lies only between tiles, so there is one gap
    // fewer than there are columns.
    const int w = 2 * A_MARGIN + A_COLUMNS * CELL + (A_COLUMNS - 1) * A_SPACING;
    const int h = 2 * A_MARGIN + A_ROWS * CELL + (A_ROWS - 1) * A_SPACING;
    return picture(w, h, [](int x, int y) {
        int cx = x - A_MARGIN, cy = y - A_MARGIN;
        // The negative tests cover the left and top margins and must come before the remainders,
        // which would be negative there. A tile and the gap after it form one stride; a remainder
        // of CELL or more falls in the gap.
        if (cx < 0 || cy < 0 || cx % (CELL + A_SPACING) >= CELL || cy % (CELL + A_SPACING) >= CELL)
            return GAP_COLOUR;
        int col = cx / (CELL + A_SPACING), row = cy / (CELL + A_SPACING);
        // With a margin wider than the spacing, pixels at the right or bottom edge would count as
        // a further column or row. This keeps them from indexing past the colour table.
        if (col >= A_COLUMNS || row >= A_ROWS)
            return GAP_COLOUR;
        return A_COLOURS[static_cast<std::size_t>(row * A_COLUMNS + col)];
    });
}

plat::Image tilesetB()
{
    // Four tiles without margin or gaps, numbered row by row: the lower left one takes colour 2.
    return picture(2 * CELL, 2 * CELL, [](int x, int y) {
        return B_COLOURS[static_cast<std::size_t>((y / CELL) * 2 + x / CELL)];
    });
}

// A character sheet of 3 × 4 frames: one colour per facing row, a dark eye per column so that
// the walk's frames differ.
plat::Image characters()
{
    return picture(3 * CELL, 4 * CELL, [](int x, int y) {
        int col = x / CELL, lx = x % CELL, ly = y % CELL;
        // The eye is 4 px square and moves 6 px per column: it starts at x = 8, 14 and 20 within
        // its frame.
        if (ly >= 6 && ly < 10 && lx >= 8 + col * 6 && lx < 12 + col * 6)
            return Rgba{20, 20, 20, 255};
        return CHAR_ROW_COLOURS[static_cast<std::size_t>(y / CELL)];
    });
}

// Builds the same map for any encoding, which reaches only the layers' data elements.
std::string mapFile(tmxwriter::Encoding encoding)
{
    std::vector<std::uint32_t> ground, collision, events;
    // Cells count from 1 here, and the row-by-row order is the order in which the gids land in the
    // layer data.
    for (int y = 1; y <= MAP_H; ++y)
        for (int x = 1; x <= MAP_W; ++x) {
            ground.push_back(groundGid(x, y));
            // A 5 × 5 block less its inner 3 × 3 leaves a ring of 16 wall cells around the pen,
            // whose top left inner cell is (PEN_X, PEN_Y).
            const bool penWall = x >= PEN_X - 1 && x <= PEN_X + 3 && y >= PEN_Y - 1 && y <= PEN_Y + 3 &&
                                 !(x >= PEN_X && x <= PEN_X + 2 && y >= PEN_Y && y <= PEN_Y + 2);
            collision.push_back(penWall ? 1 : 0);
            events.push_back(x == PLAYER_X + 3 && y == PLAYER_Y ? 2 : 0);
        }
    auto layer = [&](const char* name, const std::vector<std::uint32_t>& gids, bool visible) {
        return std::string("<layer name=\"") + name + "\" width=\"" + std::to_string(MAP_W) + "\" height=\"" +
               std::to_string(MAP_H) + "\"" + (visible ? "" : " visible=\"0\"") + ">" +
               tmxwriter::dataElement(gids, encoding) + "</layer>\n";
    };
    // Tile objects in this format are placed by their bottom left corner, so x uses the cell's
    // left edge and y its lower edge: with 32-px cells, cell (3, 2) gives x = 64, y = 64. The gid
    // picks the second frame of the sheet's top row.
    auto object = [](const char* name, int x, int y, const char* props) {
        return std::string("<object name=\"") + name + "\" x=\"" + std::to_string((x - 1) * CELL) +
               "\" y=\"" + std::to_string(y * CELL) + "\" gid=\"" + std::to_string(CHAR_FIRSTGID + 1) +
               "\"><properties>" + props + "</properties></object>\n";
    };
    // The image sources are bare names, so they must match the PNG names main writes to the maps'
    // directory.
    std::string inside =
        "<tileset firstgid=\"" + std::to_string(A_FIRSTGID) +
        "\" name=\"ground\" tilewidth=\"32\" tileheight=\"32\" "
        "spacing=\"" +
        std::to_string(A_SPACING) + "\" margin=\"" + std::to_string(A_MARGIN) +
        "\"><image source=\"tiles_a.png\"/></tileset>\n"
        "<tileset firstgid=\"" +
        std::to_string(B_FIRSTGID) +
        "\" name=\"stone\" tilewidth=\"32\" tileheight=\"32\">"
        "<image source=\"tiles_b.png\"/></tileset>\n"
        "<tileset firstgid=\"" +
        std::to_string(CHAR_FIRSTGID) +
        "\" name=\"people\" tilewidth=\"32\" tileheight=\"32\">"
        "<image source=\"chars.png\"/></tileset>\n" +
        layer("Ground", ground, true) + layer("Collision", collision, false) + layer("Event", events, false) +
        "<objectgroup name=\"People\">\n" + object("Player", PLAYER_X, PLAYER_Y, "") +
        object("Walker", PEN_X + 1, PEN_Y + 1, "<property name=\"moveType\" value=\"randomMove\"/>") +
        "</objectgroup>";
    std::string text = tmxwriter::mapText(MAP_W, MAP_H, inside);
    return text;
}

} // namespace

// tilemapdemo ROOT: writes the tile-map demo's images and maps under ROOT/demo/.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: tilemapdemo ROOT\n";
        return 2;
    }
    const std::string dir = plat::fs::join(argv[1], DIRECTORY);
    if (!plat::fs::makePath(dir)) {
        std::cerr << "tilemapdemo: cannot make " << dir << "\n";
        return 1;
    }
    struct Png {
        const char* name;
        plat::Image image;
    };
    const Png pngs[] = {
        {"tiles_a.png", tilesetA()},
        {"tiles_b.png", tilesetB()},
        {"chars.png", characters()},
        {"box.png",
         picture(static_cast<int>(BOX), static_cast<int>(BOX), [](int, int) { return BOX_COLOUR; })},
        {"prop_box.png",
         picture(static_cast<int>(BOX), static_cast<int>(BOX), [](int, int) { return PROP_BOX_COLOUR; })},
        {"floor.png",
         picture(static_cast<int>(FLOOR_X1 - FLOOR_X0), 4, [](int, int) { return FLOOR_COLOUR; })},
    };
    for (const Png& p : pngs)
        if (!plat::writePng(p.image, plat::fs::join(dir, p.name))) {
            std::cerr << "tilemapdemo: cannot write " << p.name << "\n";
            return 1;
        }
    // The loop below pairs these with ENCODINGS by index, so both lists must keep the same order,
    // and this one needs an entry for each name.
    const tmxwriter::Encoding encodings[] = {tmxwriter::Encoding::Plain, tmxwriter::Encoding::Csv,
                                             tmxwriter::Encoding::Base64, tmxwriter::Encoding::Zlib,
                                             tmxwriter::Encoding::Gzip};
    for (std::size_t i = 0; i < ENCODINGS.size(); ++i) {
        const std::string path = plat::fs::join(dir, std::string("map_") + ENCODINGS[i] + ".tmx");
        if (!plat::fs::writeFileAtomic(path, mapFile(encodings[i]))) {
            std::cerr << "tilemapdemo: cannot write " << path << "\n";
            return 1;
        }
    }
    std::cout << "tilemapdemo: files under " << dir << "\n";
    return 0;
}

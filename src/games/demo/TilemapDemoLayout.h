#pragma once

#include <array>
#include <cstdint>

// What the tile-map demo's files hold and where its scene puts things: shared by the build tool
// that writes the files, the scene and the end-to-end test that samples its screenshot.
namespace velkin::tilemapdemo {

struct Rgba {
    std::uint8_t r, g, b, a;
};

inline constexpr const char* DIRECTORY = "demo/";
inline constexpr std::array<const char*, 5> ENCODINGS{"plain", "csv", "base64", "zlib", "gzip"};
// The map the scene shows, read in every encoding first.
inline constexpr const char* SHOWN_ENCODING = "zlib";

inline constexpr int MAP_W = 40, MAP_H = 30, CELL = 32;
// Tileset A: 4 × 2 tiles of 32 px with spacing 2 and margin 1 (gids 1-8); tileset B: 2 × 2
// tiles of 32 px (gids 9-12); the character sheet: 3 columns × 4 rows (gids 21-32).
inline constexpr int A_COLUMNS = 4, A_ROWS = 2, A_SPACING = 2, A_MARGIN = 1;
inline constexpr int A_FIRSTGID = 1, B_FIRSTGID = 9, CHAR_FIRSTGID = 21;
inline constexpr std::array<Rgba, 8> A_COLOURS{{{200, 40, 40, 255},
                                                {40, 160, 40, 255},
                                                {40, 40, 200, 255},
                                                {200, 200, 40, 255},
                                                {200, 40, 200, 255},
                                                {40, 200, 200, 255},
                                                {120, 80, 40, 255},
                                                {240, 240, 240, 255}}};
inline constexpr std::array<Rgba, 4> B_COLOURS{
    {{90, 90, 90, 255}, {150, 110, 60, 255}, {30, 90, 60, 255}, {60, 30, 90, 255}}};
// The pixels between and around tileset A's tiles: a picture cut wrongly shows them.
inline constexpr Rgba GAP_COLOUR{255, 0, 255, 255};
// Character rows face down, left, right, up.
inline constexpr std::array<Rgba, 4> CHAR_ROW_COLOURS{
    {{250, 250, 0, 255}, {250, 130, 0, 255}, {0, 250, 120, 255}, {0, 120, 250, 255}}};
inline constexpr Rgba WALL_COLOUR{10, 10, 10, 255};
inline constexpr Rgba BOX_COLOUR{255, 140, 0, 255};
inline constexpr Rgba PROP_BOX_COLOUR{0, 200, 255, 255};
inline constexpr Rgba FLOOR_COLOUR{255, 255, 255, 255};

// The ground cell (x, y from 1): a gid of tileset A or B.
constexpr std::uint32_t groundGid(int x, int y)
{
    int v = (x + 2 * y) % 12;
    return v < 8 ? static_cast<std::uint32_t>(A_FIRSTGID + v)
                 : static_cast<std::uint32_t>(B_FIRSTGID + v - 8);
}
// The colour a ground gid shows.
constexpr Rgba groundColour(std::uint32_t gid)
{
    return gid < B_FIRSTGID ? A_COLOURS[gid - A_FIRSTGID] : B_COLOURS[gid - B_FIRSTGID];
}

// The random walker's pen: collision walls around a 3 × 3 free area at cells (PEN_X..+2, PEN_Y..+2).
inline constexpr int PEN_X = 30, PEN_Y = 22;
// The player starts at this cell (its top-left corner) and walks the route, one cell a step
// at 2 px a frame (16 frames a cell); the camera follows it.
inline constexpr int PLAYER_X = 16, PLAYER_Y = 10;
struct RouteStep {
    int dx, dy, cells;
};
inline constexpr std::array<RouteStep, 3> ROUTE{{{1, 0, 10}, {0, -1, 1}, {1, 0, 12}}};
inline constexpr int STEP_FRAMES = 16;

// Physics, in view points (no camera): a floor chain along y = FLOOR_Y, listed left to right,
// and boxes dropped from DROP_Y.
inline constexpr double FLOOR_Y = 600, FLOOR_X0 = 40, FLOOR_X1 = 920;
inline constexpr double BOX = 32, DROP_Y = 420;
// createRect boxes (their top-left corner) and boxes made from props (their centre).
inline constexpr std::array<double, 3> RECT_BOX_X{80, 200, 320};
inline constexpr std::array<double, 3> PROP_BOX_X{560, 680, 800};

} // namespace velkin::tilemapdemo

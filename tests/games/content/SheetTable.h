#pragma once

// The numbers of the hero, monster and map object sheets as the content's design gives them,
// written out by hand apart from the generator's description, so that a slip in either shows.

#include <array>

namespace content_table {

// A hero sheet: its folder number, whether it is the mecha form, the attack's and the stand
// views' frames and keys, the front view's (0 for none), its image count and its drawing's extent.
struct HeroSheet {
    int hero;
    bool mecha;
    int attackFrames, attackKeys, standFrames, standKeys, frontFrames, frontKeys, images;
    int x0, x1, y0, y1;
};

inline constexpr std::array<HeroSheet, 24> HEROES{{
    {1, false, 6, 4, 10, 5, 10, 5, 18, -90, 74, -96, 11},
    {1, true, 12, 6, 8, 5, 0, 0, 18, -69, 70, -120, 14},
    {2, false, 6, 4, 10, 5, 10, 5, 18, -73, 101, -69, 9},
    {2, true, 10, 6, 8, 5, 0, 0, 18, -74, 72, -105, 20},
    {3, false, 6, 4, 10, 5, 10, 5, 18, -73, 98, -80, 11},
    {3, true, 14, 8, 8, 5, 0, 0, 22, -71, 95, -115, 28},
    {4, false, 6, 4, 10, 5, 10, 5, 18, -47, 60, -76, 15},
    {4, true, 10, 7, 8, 5, 0, 0, 20, -74, 77, -132, 13},
    {5, false, 8, 4, 8, 5, 8, 5, 18, -71, 87, -112, 4},
    {5, true, 9, 6, 8, 5, 0, 0, 18, -106, 96, -159, 10},
    {6, false, 8, 5, 8, 5, 8, 5, 20, -60, 52, -87, 7},
    {6, true, 9, 5, 8, 5, 0, 0, 16, -69, 61, -123, 14},
    {7, false, 7, 4, 8, 5, 8, 5, 18, -49, 50, -74, 6},
    {7, true, 11, 5, 8, 5, 0, 0, 16, -84, 71, -123, 14},
    {8, false, 6, 4, 8, 5, 8, 5, 18, -51, 57, -80, 8},
    {8, true, 10, 6, 8, 5, 0, 0, 18, -73, 75, -108, 15},
    {9, false, 8, 5, 10, 6, 8, 5, 20, -76, 77, -111, 35},
    {9, true, 11, 7, 8, 5, 0, 0, 20, -81, 109, -150, 33},
    {10, false, 8, 4, 8, 5, 8, 5, 18, -67, 71, -101, 14},
    {10, true, 11, 6, 8, 5, 0, 0, 18, -67, 68, -108, 12},
    {11, false, 8, 5, 8, 5, 8, 5, 20, -80, 104, -103, 38},
    {11, true, 10, 6, 8, 5, 0, 0, 18, -86, 60, -106, 16},
    {12, false, 7, 4, 8, 5, 8, 5, 18, -38, 45, -89, 6},
    {12, true, 10, 7, 8, 5, 0, 0, 20, -74, 77, -131, 14},
}};

// The reach of every hero form's "StandF" drawing, in points from the origin: left, right,
// above and below, each as a range over the twelve hero forms.
struct Reach {
    int min, max;
};
inline constexpr Reach FRONT_LEFT{27, 90}, FRONT_RIGHT{24, 58}, FRONT_ABOVE{64, 107}, FRONT_BELOW{2, 27};

// A monster sheet: its number, stem prefix ("" for none), fps, frames, images, texture size and
// extent; `shared` when two of its images share one rectangle.
struct MonsterSheet {
    int monster;
    const char* prefix;
    int fps, frames, images, textureW, textureH;
    int x0, x1, y0, y1;
    bool shared;
};

inline constexpr std::array<MonsterSheet, 43> MONSTERS{{
    {1, "M_", 16, 16, 8, 458, 294, -62, 56, -97, 22, false},
    {2, "M_", 16, 12, 6, 238, 166, -24, 37, -109, 16, false},
    {3, "M_", 16, 12, 6, 386, 210, -40, 53, -126, 11, false},
    {4, "M_", 16, 8, 4, 184, 228, -44, 42, -84, 10, false},
    {5, "M_", 24, 12, 6, 414, 150, -59, 49, -72, 6, false},
    {6, "M_", 24, 16, 8, 458, 502, -77, 79, -115, 42, false},
    {7, "M_", 24, 16, 8, 452, 208, -62, 44, -102, 14, true},
    {8, "M_", 24, 12, 6, 216, 142, -23, 29, -102, 7, false},
    {9, "M_", 24, 12, 6, 208, 116, -40, 31, -48, 15, false},
    {10, "M_", 16, 12, 6, 254, 114, -40, 50, -44, 14, false},
    {11, "", 16, 12, 6, 450, 190, -53, 43, -68, 45, false},
    {12, "", 16, 12, 6, 252, 232, -48, 42, -76, 13, false},
    {13, "", 24, 12, 6, 388, 250, -77, 48, -103, 28, false},
    {14, "", 16, 8, 4, 250, 80, -26, 30, -75, 9, false},
    {15, "", 16, 8, 4, 216, 68, -24, 18, -66, 5, true},
    {16, "", 16, 8, 4, 208, 66, -18, 15, -103, 4, false},
    {17, "", 16, 8, 4, 210, 98, -38, 36, -56, 8, false},
    {18, "", 16, 10, 5, 212, 142, -44, 37, -73, 11, false},
    {19, "", 16, 12, 6, 124, 116, -29, 40, -56, -10, false},
    {20, "", 16, 8, 4, 126, 116, -39, 24, -50, 8, false},
    {21, "m_", 16, 16, 8, 446, 212, -66, 38, -102, 19, true},
    {22, "m_", 16, 16, 8, 460, 416, -65, 88, -128, 22, false},
    {23, "m_", 24, 16, 8, 478, 224, -58, 56, -95, 25, false},
    {24, "m_", 16, 16, 8, 502, 204, -53, 51, -105, 26, true},
    {25, "m_", 16, 16, 8, 492, 220, -62, 49, -107, 18, false},
    {26, "m_", 16, 12, 6, 226, 144, -25, 24, -82, 31, false},
    {27, "m_", 16, 12, 6, 200, 196, -28, 39, -89, 14, false},
    {28, "m_", 16, 12, 6, 238, 126, -31, 41, -94, -8, true},
    {29, "", 16, 12, 6, 256, 120, -41, 27, -59, 3, false},
    {30, "", 16, 10, 5, 252, 100, -31, 29, -59, 8, false},
    {31, "", 16, 10, 5, 200, 124, -33, 37, -68, 8, false},
    {32, "", 16, 8, 4, 124, 94, -26, 21, -91, -25, false},
    {33, "", 16, 12, 6, 250, 146, -33, 41, -74, 10, false},
    {34, "", 16, 8, 4, 228, 112, -42, 43, -51, 5, false},
    {35, "", 16, 8, 4, 196, 120, -38, 24, -59, 5, false},
    {36, "", 16, 12, 6, 226, 112, -40, 44, -36, 25, true},
    {37, "", 16, 12, 6, 198, 108, -32, 25, -60, 7, false},
    {38, "", 16, 12, 6, 196, 96, -20, 28, -57, 9, false},
    {39, "", 16, 12, 6, 252, 112, -37, 27, -50, 14, false},
    {40, "", 16, 12, 6, 186, 178, -24, 35, -85, 7, true},
    {41, "", 24, 12, 6, 202, 122, -34, 30, -59, 8, false},
    {42, "", 16, 12, 6, 238, 114, -26, 35, -50, 6, false},
    {43, "", 16, 8, 4, 116, 106, -32, 24, -50, 7, false},
}};

// The flip-book map objects: per animation its frames, its keys (start frame and image, from 1,
// of the sheet's image records in animation order) and the extent of its images.
struct MapKey {
    int frame, image;
};
struct MapAnim {
    const char* name;
    int frames;
    std::array<MapKey, 5> keys;
    int keyCount;
    int x0, x1, y0, y1;
};
struct MapSheet {
    const char* file;
    int textureW, textureH, images;
    bool allTurned;
    std::array<MapAnim, 3> anims;
    int animCount;
};

// Image records follow the animations' name order: "CloseSE", "OpenSE", "OpeningSE" own the
// chest's closed, open and middle images; "HurtSE" the lotus's first four, "StandSE" the rest.
inline const std::array<MapSheet, 2> MAP_SHEETS{{
    {"games/r/ani/map/baoxiang001.dat", 230, 192, 3, false,
     {{{"CloseSE", 1, {{{0, 1}}}, 1, -51, 41, -64, 26},
       {"OpeningSE", 6, {{{0, 1}, {2, 3}, {4, 2}, {5, 2}}}, 4, -79, 41, -87, 26},
       {"OpenSE", 1, {{{0, 2}}}, 1, -79, 39, -87, 25}}},
     3},
    {"games/r/ani/map/lianhua001.dat", 424, 166, 8, true,
     {{{"HurtSE", 4, {{{0, 1}, {1, 2}, {2, 3}, {3, 4}}}, 4, -32, 52, -100, 7},
       {"StandSE", 8, {{{0, 5}, {2, 6}, {4, 7}, {6, 8}, {7, 8}}}, 5, -32, 50, -99, 8}}},
     2},
}};

// The format-1 map objects: fps, texture, the one animation's name and frames, the brushes'
// sizes (width, height as the brush deck gives them, count, turned) and the drawing's extent.
struct Brushes {
    int w, h, count;
    bool turned;
};
struct TweenedObject {
    const char* file;
    int fps, textureW, textureH;
    const char* anim;
    int frames, layers;
    std::array<Brushes, 3> brushes;
    int brushKinds;
    int x0, x1, y0, y1;
};

inline const std::array<TweenedObject, 6> TWEENED_OBJECTS{{
    {"games/r/ani/map/baoxiang.dat", 16, 512, 256, "createSE", 9, 1, {{{100, 100, 6, false}}}, 1, -48, 52, -104, -4},
    {"games/r/ani/map/chuansongdian.dat", 20, 512, 256, "GW_CS", 9, 1, {{{150, 90, 5, true}}}, 1, -45, 45, -75, 75},
    {"games/r/ani/map/gold.dat", 12, 1024, 512, "gold", 8, 2,
     {{{176, 152, 8, false}, {44, 38, 2, false}, {42, 12, 1, true}}}, 3, -88, 88, -76, 77},
    {"games/r/ani/map/lianhuahit.dat", 16, 512, 256, "hit", 12, 1, {{{159, 122, 6, false}}}, 1, -70, 89, -126, -4},
    {"games/r/ani/map/nq.dat", 24, 512, 256, "nq", 10, 2, {{{49, 49, 1, false}, {90, 90, 10, false}}}, 2, -45, 45, -45, 45},
    {"games/r/ani/map/zhuanshi.dat", 16, 512, 256, "create", 6, 2, {{{54, 50, 1, false}, {112, 108, 6, false}}}, 2, -56, 56, -58, 50},
}};

} // namespace content_table

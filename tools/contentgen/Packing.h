#pragma once

#include <vector>

namespace contentgen {

// One picture to place in an atlas of fixed size: its upright size, whether it may, must or must
// not be stored turned by a quarter turn, and where it went.
struct PackItem {
    int w = 0, h = 0;
    enum class Turn { Either, Always, Never } turn = Turn::Either;
    // Out: the stored top-left corner and whether it was stored turned.
    int x = 0, y = 0;
    bool rotated = false;
};

// Places every item into a `width` × `height` atlas with `gap` texels between pictures (none at
// the atlas edges): the largest first, each where it leaves the shortest side over. False when
// they do not all fit. The same items give the same places on every run.
bool packExact(std::vector<PackItem>& items, int width, int height, int gap);

} // namespace contentgen

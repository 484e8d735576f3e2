#pragma once

#include "Canvas.h"
#include "norva/core/Table.h"
#include "norva/core/Value.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace contentgen {

// The pieces every content writer shares: pictures packed into atlases, their UV records, and the
// numbers and texts of the content tables.

constexpr int BORDER = 1;
constexpr int GAP = 2;

// One picture of an atlas: drawn upright, stored in the texture turned by a quarter turn when
// `rotated`. `x`, `y` is where its stored pixels start.
struct Picture {
    std::string name;
    Canvas image;
    int texture = 1;
    bool rotated = false;
    int x = 0, y = 0;
    int storedW() const { return rotated ? image.height() : image.width(); }
    int storedH() const { return rotated ? image.width() : image.height(); }
};

// How a stored pixel maps back to the upright picture: a flip-book region lists its corners so
// that the stored picture is the upright one transposed; a tweened brush turns it so that the
// stored top row runs up the right edge of the drawn quad.
enum class Turn { FlipBook, Tweened };

struct Atlas {
    int width = 0, height = 0;
    int used = 0; // the rows the pictures and the border take
};

// Shelves in the given order, one texel of border and two between pictures; the height is
// rounded up to a power of two or to an even number.
std::optional<Atlas> pack(std::vector<Picture*>& pictures, int width, bool pow2);
std::vector<std::uint8_t> compose(const std::vector<Picture*>& pictures, const Atlas& atlas, Turn turn);
std::array<double, 4> uvOf(const Picture& p, const Atlas& a);
// The picture inside a canvas's opaque bounds.
Canvas crop(const Canvas& c, const std::array<int, 4>& b);
// A number as the files hold it: a negative zero is written as 0.
norva::Value num(double d);
norva::TablePtr numbers(const std::vector<double>& v);
norva::TablePtr texts(const std::vector<std::string>& v);
// "a/b/c" -> "a/b/" and "c".
std::string folderOf(const std::string& path);
std::string stemOf(const std::string& path);

} // namespace contentgen

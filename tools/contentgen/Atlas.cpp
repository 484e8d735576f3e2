/*
 * Places pictures on shelves of a texture, writes their pixels into one RGBA buffer and gives
 * their texture coordinates, next to small helpers for cropping, table values and paths. pack
 * stores each position in the picture itself, and compose and uvOf read it back, so pack has to
 * run first and `rotated` must not change afterwards.
 */
#include "Atlas.h"

#include <algorithm>

namespace contentgen {

using norva::Table;
using norva::TablePtr;
using norva::Value;

namespace {

int roundUpPow2(int v)
{
    int p = 1;
    while (p < v)
        p <<= 1;
    return p;
}

} // namespace

// Positions are written as the loop goes, so a picture too wide for the atlas returns nothing
// after earlier ones have already moved. The height has no limit here.
std::optional<Atlas> pack(std::vector<Picture*>& pictures, int width, bool pow2)
{
    int x = BORDER, y = BORDER, shelf = 0;
    for (Picture* p : pictures) {
        const int w = p->storedW(), h = p->storedH();
        if (w + 2 * BORDER > width)
            return std::nullopt;
        // At width 64, two pictures 30 wide start at x 1 and 33, the second ending exactly at the
        // border; a third opens a new shelf.
        if (x + w + BORDER > width) {
            y += shelf + GAP;
            x = BORDER;
            shelf = 0;
        }
        p->x = x;
        p->y = y;
        x += w + GAP;
        shelf = std::max(shelf, h);
    }
    const int used = y + shelf + BORDER;
    return Atlas{width, pow2 ? roundUpPow2(used) : used + (used & 1), used};
}

std::vector<std::uint8_t> compose(const std::vector<Picture*>& pictures, const Atlas& atlas, Turn turn)
{
    // Straight into bytes: each picture turns into bytes once and its rows are copied, the rest
    // stays clear.
    std::vector<std::uint8_t> out(std::size_t(atlas.width) * atlas.height * 4, 0);
    for (const Picture* p : pictures) {
        const int wd = p->image.width(), hd = p->image.height();
        const std::vector<std::uint8_t> bytes = p->image.rgba8();
        for (int j = 0; j < p->storedH(); ++j)
            for (int i = 0; i < p->storedW(); ++i) {
                int sx = i, sy = j;
                // For a turned 3×2 picture, stored pixel (1, 0) reads upright (0, 1) here and (2,
                // 0) in the other branch.
                if (p->rotated && turn == Turn::FlipBook) {
                    sx = j;
                    sy = i;
                } else if (p->rotated) {
                    sx = wd - 1 - j;
                    sy = hd - 1 - i;
                }
                const std::size_t from = (std::size_t(sy) * wd + sx) * 4;
                const std::size_t to = (std::size_t(p->y + j) * atlas.width + p->x + i) * 4;
                std::copy_n(bytes.begin() + std::ptrdiff_t(from), 4, out.begin() + std::ptrdiff_t(to));
            }
    }
    return out;
}

std::array<double, 4> uvOf(const Picture& p, const Atlas& a)
{
    return {double(p.x) / a.width, double(p.y) / a.height, double(p.x + p.storedW()) / a.width,
            double(p.y + p.storedH()) / a.height};
}

Canvas crop(const Canvas& c, const std::array<int, 4>& b)
{
    // Empty bounds (all zeros) still give a 1×1 clear canvas, as the loops then copy nothing.
    Canvas out(std::max(1, b[2] - b[0]), std::max(1, b[3] - b[1]));
    for (int y = b[1]; y < b[3]; ++y)
        for (int x = b[0]; x < b[2]; ++x)
            out.set(x - b[0], y - b[1], c.at(x, y));
    return out;
}

Value num(double d)
{
    return Value(d == 0 ? 0.0 : d);
}

TablePtr numbers(const std::vector<double>& v)
{
    auto t = Table::make();
    for (double d : v)
        t->push(num(d));
    return t;
}

TablePtr texts(const std::vector<std::string>& v)
{
    auto t = Table::make();
    for (const std::string& s : v)
        t->push(Value(s));
    return t;
}

std::string folderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string stemOf(const std::string& path)
{
    // Without a slash the folder is empty and the whole path is the stem; an extension stays on.
    return path.substr(folderOf(path).size());
}

} // namespace contentgen

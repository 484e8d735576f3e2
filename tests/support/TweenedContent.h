/*
 * Turns plain structs into the text of an animation file, so a test can spell out just the values
 * it cares about. A test fills rows, gathers them into layers and animations, and hands the
 * animations to v2File, which asks each row for its own text and wraps the results in nested
 * braces. Nothing is parsed or checked here, so what the caller puts in the string fields reaches
 * the file as it is.
 */
#pragma once

#include <algorithm>
#include <array>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace tweened_content {

// Seventeen significant digits are enough for a double to read back as the same value: 0.1 is
// written 0.10000000000000001, while 16 stays 16.
inline std::string num(double v)
{
    std::ostringstream s;
    s.precision(17);
    s << v;
    return s.str();
}

// One format 2 frame row; the matrix follows the scale unless given.
struct Row {
    double start = 0;
    // Spliced in without quotes, so the string has to be a complete value in the file's syntax.
    std::string brush = "1";
    double x = 0, y = 0;
    double sx = 1, sy = 1;
    double rot = 0;
    std::array<double, 4> rgba{1, 1, 1, 1};
    // Carries its own quotes, unlike event, which text() quotes itself.
    std::string blend = "\"normal\"";
    std::array<double, 4> offset{0, 0, 0, 0};
    std::optional<std::array<double, 4>> matrix;
    std::string event;

    std::string text() const
    {
        // The fallback matrix takes just the two scales; rot goes into its own column and does not
        // turn the matrix, so a rotated row that needs a matching one must set it.
        const auto m = matrix.value_or(std::array<double, 4>{sx, 0, 0, sy});
        std::vector<std::string> c = {num(start),   "1", brush,        num(x),       num(y),
                                      "0",          "0", "0",          num(rot),     num(sx),
                                      num(sy),      "1", num(rgba[0]), num(rgba[1]), num(rgba[2]),
                                      num(rgba[3]), "0", "0",          blend};
        for (double o : offset)
            c.push_back(num(o));
        for (double v : m)
            c.push_back(num(v));
        // The columns are positional: 19 fixed ones, 4 offsets, 4 matrix values and these two make
        // 29, so an event lands in column 30. A row without an event simply ends one column
        // earlier.
        c.push_back("0");
        c.push_back("0");
        if (!event.empty())
            c.push_back("\"" + event + "\"");
        std::string out = "{";
        for (std::size_t i = 0; i < c.size(); ++i)
            out += (i ? "," : "") + c[i];
        return out + "}";
    }
};

using Layer = std::vector<Row>;

struct Anim {
    std::string group = "T";
    std::string name;
    // Written as given, not worked out from the rows in the layers.
    int length = 8;
    std::vector<Layer> layers;
};

// A format 2 file: two textures, three brushes (20 × 10 on slot 1, 20 × 10 turned on slot 1,
// 8 × 8 on slot 2).
inline std::string v2File(const std::vector<Anim>& anims, double fps = 16)
{
    std::string out = "{ ver = 2, fps = " + num(fps) + R"(, textures = { "png/a.png", "png/b.png" },
        brushDeck = { 1, 0, 0, 0.5, 0.5, 20, 10, 0,
                      1, 0.5, 0, 1, 0.5, 20, 10, 1,
                      2, 0, 0, 1, 1, 8, 8, 0 },
        anims = {)";
    // Groups keep the order of their first appearance, and one group is written as one block even
    // when its animations are apart: groups T, U, T give T with the first and third, then U with
    // the second.
    std::vector<std::string> groups;
    for (const Anim& a : anims)
        if (std::find(groups.begin(), groups.end(), a.group) == groups.end())
            groups.push_back(a.group);
    for (const std::string& g : groups) {
        out += " " + g + " = {";
        for (const Anim& a : anims) {
            if (a.group != g)
                continue;
            out += " " + a.name + " = { length = " + std::to_string(a.length) + ", layers = {";
            for (const Layer& l : a.layers) {
                out += "{ frames = {";
                for (const Row& r : l)
                    out += r.text() + ",";
                out += "} },";
            }
            out += "} },";
        }
        out += "},";
    }
    return out + "} }";
}

// One layer whose x is the tick number at every tick 0..n (brush 1 throughout, so the keys slide).
inline Layer countingLayer(int n)
{
    Layer l;
    // Both ends count, so n = 8 makes nine rows; a negative n makes an empty layer.
    for (int t = 0; t <= n; ++t) {
        Row r;
        r.start = t;
        r.x = t;
        l.push_back(r);
    }
    return l;
}

} // namespace tweened_content

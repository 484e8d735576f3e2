#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

// A flip-book sheet as its file holds it, read for checks.
struct FlipSheet {
    struct Region {
        int texture;
        double a, b, c, d;
        bool turned;
    };
    struct Rect {
        int x0, y0, x1, y1;
    };
    struct Anim {
        std::string name;
        int length = 0;
        std::vector<Rect> quads;
        std::vector<std::pair<int, int>> prims;   // (image record, rectangle), both from 1
        std::vector<std::pair<int, int>> sprites; // (first primitive, count)
        std::vector<std::pair<int, int>> frames;  // (start frame, sprite; -1 hides)
        // The image record and rectangle a key shows (from 0), or nothing for a hiding key.
        std::optional<std::pair<int, Rect>> keyImage(std::size_t key) const;
        // The union of the rectangles its keys show.
        Rect extent() const;
    };
    double fps = 0;
    std::vector<std::string> textures;
    std::vector<Region> regions;
    std::vector<Anim> anims;
    std::map<std::string, std::vector<int>> avatar;
    const Anim* anim(const std::string& name) const;
};

// A tweened file of format 1 as its file holds it.
struct TweenedV1 {
    struct Brush {
        double l, t, r, b;
        int w, h;
        bool turned;
    };
    struct Entry {
        int start, length, id;
        std::vector<double> transform; // empty when the entry gives none
    };
    struct Anim {
        std::string name;
        int length = 0;
        std::vector<std::vector<Entry>> layers;
    };
    double fps = 0;
    std::string texture;
    std::vector<Brush> brushes;
    std::vector<Anim> anims;
};

// Reads a content file (through dofileRes) as one format; nothing, with the reason, when the file
// is missing or not of that form.
std::optional<FlipSheet> readFlipSheet(const std::string& file, std::string& why);
std::optional<TweenedV1> readTweenedV1(const std::string& file, std::string& why);

// Checks every PlayerSrcData row of the registry (after gfInitAllDataTable) against the content
// it names: the file parses as data, its keys match the row's pType, its textures exist under the
// row's texpath, every image region's texel size equals its rectangle (exchanged when turned) or
// its brush, and every row naming one file gives the same texpath and pType. Each problem names
// the row: "PlayerSrcData 950301 (games/r/...): ...".
std::vector<std::string> lintContentSources();

// The size of a PNG under the working directory, {0, 0} when it cannot be read.
std::pair<int, int> textureSize(const std::string& path);

} // namespace testing_support

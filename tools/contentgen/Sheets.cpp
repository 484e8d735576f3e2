// Flip-book sheets drawn to given numbers: the texture's exact size, the extents their images
// fill, the images of each animation, their key frames and which images share a rectangle.
// Every image is a rectangle of its own inside its animation's extent; together they reach every
// edge of it. When the pictures do not fit the texture, the rectangles shrink until they do.

#include "Generator.h"

#include "Atlas.h"
#include "Figures.h"
#include "Packing.h"
#include "norva/util/DataLiteral.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

namespace contentgen {

namespace {

using Json = nlohmann::ordered_json;
using norva::Table;
using norva::Value;

// Images shrink by at most this many hundredths of their extent to fit their texture: a sheet
// that needs more is given a texture too small for it.
constexpr int MAX_SHRINK = 40;

// Edges in pixels around the figure's origin, which may lie inside. The width is x1 - x0 and the
// height y1 - y0.
struct Rect {
    int x0, y0, x1, y1;
    bool operator==(const Rect& o) const { return x0 == o.x0 && y0 == o.y0 && x1 == o.x1 && y1 == o.y1; }
};

// A key's image: one of the animation's own images (anim = -1) or an image another animation owns.
struct ImageRef {
    int anim = -1;
    int image = 0; // from 0
};

// What one animation asks for before anything is placed. `images` runs parallel to `keys`. `own`
// is the number of images the animation has itself, and `foreign` is set once a key borrows from
// an animation by name. `shares` holds pairs of own images counted from 0, the second taking the
// rectangle of the first.
struct AnimLayout {
    std::string name;
    int length = 0;
    std::vector<int> keys;
    std::vector<ImageRef> images;
    int own = 0;
    bool foreign = false;
    Rect extent{};
    std::string action, facing;
    std::vector<std::pair<int, int>> shares;
    Json force;
};

std::string rectText(const Rect& r)
{
    return "x " + std::to_string(r.x0) + " to " + std::to_string(r.x1) + ", y " + std::to_string(r.y0) + " to " +
           std::to_string(r.y1);
}

Rect extentOf(const Json& e)
{
    // The JSON order is left, right, top, bottom, hence the crossed indices: [-10, 10, -40, 0] is
    // x -10 to 10, y -40 to 0.
    return {e.at(0).get<int>(), e.at(2).get<int>(), e.at(1).get<int>(), e.at(3).get<int>()};
}

// The rectangles of one animation's own images at shrink `f` (a fraction of its extent);
// `safe` keeps the origin inside every rectangle.
std::vector<Rect> planAnim(const AnimLayout& a, double f, bool safe)
{
    const Rect& e = a.extent;
    const int w = e.x1 - e.x0, h = e.y1 - e.y0, n = a.own;
    std::vector<Rect> out;
    // sx and sy are how much narrower and lower than the extent a rectangle becomes: a width of
    // 200 at f = 0.05 gives 10. The same amount is the room the images have to move in.
    int sx = int(std::lround(w * f)), sy = int(std::lround(h * f));
    int capX = w - 1, capY = h - 1;
    // A rectangle may be shifted by the whole of sx, so sx has to stay below the distance from the
    // origin to the nearer edge. For x -10 to 30 the cap is 9: a rectangle pushed right starts at
    // -1, one kept left ends at 21.
    if (safe) {
        if (e.x0 < 0 && e.x1 > 0)
            capX = std::min(capX, std::min(-e.x0, e.x1) - 1);
        if (e.y0 < 0 && e.y1 > 0)
            capY = std::min(capY, std::min(-e.y0, e.y1) - 1);
    }
    // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow.
    sx = std::clamp(sx, 0, std::max(0, capX));
    sy = std::clamp(sy, 0, std::max(0, capY));
    // A lone image has to reach all four edges by itself, so it ignores the shrink.
    if (n == 1 && !a.foreign) {
        out.push_back(e);
    } else if (a.foreign) {
        // Images of other animations reach the edges; the own ones sit inside, on the ground.
        for (int i = 0; i < n; ++i)
            out.push_back({e.x0 + sx / 2 + i, e.y0 + sy, e.x1 - (sx - sx / 2) + i, e.y1});
    } else {
        // The first image reaches the left edge, the last the right; even ones the top, odd ones
        // the bottom. Images of one animation never coincide unless it says so.
        sx = std::max(sx, n - 1);
        // Every rectangle is sx narrower and sy lower than the extent. With three images and sx =
        // 10 the left offsets are 0, 5 and 10. As sx is at least n - 1, neighbours differ by a
        // pixel or more even at shrink 0.
        for (int i = 0; i < n; ++i) {
            const int ox = n > 1 ? int(std::lround(double(sx) * i / (n - 1))) : 0;
            const int oy = i % 2 ? sy : 0;
            out.push_back({e.x0 + ox, e.y0 + oy, e.x0 + ox + w - sx, e.y0 + oy + h - sy});
        }
    }
    // Forced edges replace the planned ones singly, and an edge not named keeps its plan. Images
    // count from 1 here, and at() throws for a number the animation does not have.
    for (const Json& force : a.force) {
        Rect& r = out.at(force.at("image").get<std::size_t>() - 1);
        r.x0 = force.value("left", r.x0);
        r.y0 = force.value("top", r.y0);
        r.x1 = force.value("right", r.x1);
        r.y1 = force.value("bottom", r.y1);
    }
    // Comes after the forced edges so that a shared rectangle copies them too. The pairs apply in
    // order, so 1 to 2 followed by 2 to 3 gives all three the same rectangle. The caller has
    // checked the indices.
    for (const auto& [from, to] : a.shares)
        out.at(to) = out.at(from);
    return out;
}

// Runs fn(0 .. n - 1) on a few threads; the generator runs in every build beside the compiler.
template <typename Fn> void parallelFor(std::size_t n, Fn fn)
{
    // hardware_concurrency may answer 0, hence the inner max. With n = 0 no thread is started and
    // work() returns at once.
    const std::size_t threads = std::min<std::size_t>(std::max(1u, std::min(4u, std::thread::hardware_concurrency())), n);
    // The shared counter hands each index to exactly one thread, in no fixed order of completion.
    // So fn must be able to run at the same time for different indices, and must not throw, since
    // an exception leaving a pool thread ends the program.
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i = next++; i < n; i = next++)
            fn(i);
    };
    std::vector<std::thread> pool;
    // Counts from 1 because the calling thread does its share as well.
    for (std::size_t t = 1; t < threads; ++t)
        pool.emplace_back(work);
    work();
    // The threads use this call's locals by reference, so they must all end before it returns.
    for (std::thread& t : pool)
        t.join();
}

} // namespace

// Takes one sheet record through reading, layout, checks, drawing and writing. The layout is
// checked in full before a pixel is drawn. The layout and the record are stored only after the
// data file has been written, so a variant has to come after the sheet it names in layoutOf.
// Missing required fields throw from at().
bool Generator::sheet(const Json& record, const std::string& origin)
{
    const std::string key = record.at("key").get<std::string>();
    const std::string path = record.at("file").get<std::string>();
    const std::string folder = folderOf(path), stem = stemOf(path);
    auto bad = [&](const std::string& why) { return fail(origin + ": " + why); };

    // The animations in name order; each one's own images follow the previous one's.
    std::vector<Json> anims(record.at("anims").begin(), record.at("anims").end());
    // From here on `anims` and `layouts` share their index, and layoutOf matches animations by
    // that index, not by name.
    std::stable_sort(anims.begin(), anims.end(), [](const Json& a, const Json& b) {
        return a.at("name").get<std::string>() < b.at("name").get<std::string>();
    });
    const Rect sheetExtent = extentOf(record.at("extent"));
    std::vector<AnimLayout> layouts;
    for (const Json& a : anims) {
        AnimLayout s;
        s.name = a.at("name").get<std::string>();
        s.length = a.at("length").get<int>();
        s.keys = a.at("keys").get<std::vector<int>>();
        // An animation without an extent is planned on the sheet's, but only a stated one is
        // checked against its images below.
        s.extent = a.contains("extent") ? extentOf(a["extent"]) : sheetExtent;
        s.action = a.at("pose").at(0).get<std::string>();
        s.facing = a.at("pose").at(1).get<std::string>();
        s.force = a.value("force", Json::array());
        const Json shares = a.value("share", Json::array());
        for (const Json& p : shares)
            s.shares.emplace_back(p.at(0).get<int>() - 1, p.at(1).get<int>() - 1);
        // The empty test must come first, as front() and back() need an element. For length 10,
        // keys 0, 4, 9 pass; 0, 4, 4 fails on the repeat and 0, 10 on the length.
        if (s.keys.empty() || s.keys.front() != 0 || s.keys.back() > s.length - 1 ||
            !std::is_sorted(s.keys.begin(), s.keys.end()) ||
            std::adjacent_find(s.keys.begin(), s.keys.end()) != s.keys.end())
            return bad(s.name + ": keys rise from 0 and lie before the length");
        layouts.push_back(s);
    }
    // Image references, now that every animation's place is known.
    for (std::size_t ai = 0; ai < layouts.size(); ++ai) {
        AnimLayout& s = layouts[ai];
        const Json& a = anims[ai];
        if (a.contains("images")) {
            for (const Json& ref : a["images"]) {
                // A number is an image of this animation, a text such as "walk#2" the second image
                // of another one.
                if (ref.is_number_integer()) {
                    s.images.push_back({-1, ref.get<int>() - 1});
                    continue;
                }
                const std::string text = ref.get<std::string>();
                const auto hash = text.find('#');
                const std::string other = text.substr(0, hash);
                auto it = std::find_if(layouts.begin(), layouts.end(), [&](const AnimLayout& o) { return o.name == other; });
                if (hash == std::string::npos || it == layouts.end())
                    return bad(s.name + ": an image " + text + " of no animation");
                // atoi gives 0 for anything that is not a number, which becomes image -1 and is
                // refused further down.
                s.images.push_back({int(it - layouts.begin()), std::atoi(text.c_str() + hash + 1) - 1});
                s.foreign = true;
            }
        } else {
            // Without a list each key gets its own image, except that a key on the last frame
            // repeats the one before it. Length 10 with keys 0, 3, 6, 9 gives images 1, 2, 3, 3.
            const bool closing = s.keys.size() > 1 && s.keys.back() == s.length - 1;
            const int n = int(s.keys.size()) - (closing ? 1 : 0);
            for (int i = 0; i < n; ++i)
                s.images.push_back({-1, i});
            if (closing)
                s.images.push_back({-1, n - 1});
        }
        if (s.images.size() != s.keys.size())
            return bad(s.name + ": one image per key");
        // The highest number counts, not how many are used: keys showing images 1 and 3 make three
        // own images, and the second is planned and drawn as well.
        for (const ImageRef& r : s.images)
            if (r.anim < 0)
                s.own = std::max(s.own, r.image + 1);
        for (const ImageRef& r : s.images)
            if (r.image < 0)
                return bad(s.name + ": images count from 1");
    }
    // A second pass, because an animation may borrow from one later in the list, whose `own` is
    // known only when the loop above has ended.
    for (const AnimLayout& s : layouts) {
        for (const ImageRef& r : s.images)
            if (r.anim >= 0 && r.image >= layouts[r.anim].own)
                return bad(s.name + ": " + layouts[r.anim].name + " has no image " + std::to_string(r.image + 1));
        for (const auto& [from, to] : s.shares)
            if (from < 0 || to < 0 || from >= s.own || to >= s.own)
                return bad(s.name + ": a shared rectangle of no image");
    }

    // Where the images lie: inherited from the sheet this one is a variant of, or packed here.
    SheetLayout layout;
    const std::string turned = record.value("turned", std::string("auto"));
    const int gap = record.value("gap", 1);
    if (record.contains("layoutOf")) {
        const std::string base = record["layoutOf"].get<std::string>();
        auto it = m_layouts.find(base);
        if (it == m_layouts.end())
            return bad("no sheet " + base + " before it to take the layout of");
        layout = it->second;
        if (layout.images.size() != layouts.size())
            return bad("its animations differ from those of " + base);
        // The shift moves the rectangles on the figure's side only. The places in the texture stay
        // as they were, so a variant's pictures sit where the base has them.
        const int dx = record.value("shift", Json::array({0, 0})).at(0).get<int>();
        const int dy = record.value("shift", Json::array({0, 0})).at(1).get<int>();
        for (std::size_t ai = 0; ai < layouts.size(); ++ai) {
            // Equal counts per animation are what lets the later steps index the inherited layout
            // with this sheet's own image numbers.
            if (int(layout.images[ai].size()) != layouts[ai].own)
                return bad(layouts[ai].name + ": its images differ from those of " + base);
            for (PlacedImage& p : layout.images[ai]) {
                p.x0 += dx, p.x1 += dx, p.y0 += dy, p.y1 += dy;
            }
        }
    } else {
        const int width = record.at("texture").at(0).get<int>(), height = record.at("texture").at(1).get<int>();
        bool packed = false;
        // The first pass tries every shrink with the origin kept inside, and only when all of them
        // fail does the second give that up. The first plan that fits ends both loops, so the
        // images are as large as that pass allows.
        for (int pass = 0; pass < 2 && !packed; ++pass)
            for (int step = 0; step <= MAX_SHRINK && !packed; ++step) {
                const double f = step * 0.01;
                std::vector<std::vector<Rect>> rects;
                // Built anew for each try, because packExact writes into the items even when it
                // fails.
                std::vector<PackItem> items;
                for (const AnimLayout& s : layouts) {
                    rects.push_back(planAnim(s, f, pass == 0));
                    for (const Rect& r : rects.back()) {
                        PackItem it;
                        it.w = r.x1 - r.x0;
                        it.h = r.y1 - r.y0;
                        it.turn = turned == "all" ? PackItem::Turn::Always
                                  : turned == "none" ? PackItem::Turn::Never
                                                     : PackItem::Turn::Either;
                        items.push_back(it);
                    }
                }
                if (!packExact(items, width, height, gap))
                    continue;
                packed = true;
                layout.width = width;
                layout.height = height;
                // k walks the items in the order they were added, animation by animation, which
                // ties each rectangle back to its place.
                std::size_t k = 0;
                for (const auto& list : rects) {
                    layout.images.emplace_back();
                    for (const Rect& r : list) {
                        const PackItem& it = items[k++];
                        layout.images.back().push_back({r.x0, r.y0, r.x1, r.y1, it.x, it.y, it.rotated});
                    }
                }
                if (pass == 1 || step > 0)
                    m_report.push_back("sheet " + path + ": images shrunk by " + std::to_string(step) +
                                       "% to fit " + std::to_string(width) + " x " + std::to_string(height) +
                                       (pass == 1 ? ", some leaving the origin" : ""));
            }
        if (!packed)
            return bad("its images cannot fit a " + std::to_string(width) + " x " + std::to_string(height) +
                       " texture");
    }
    // Matters for a variant, which may state its texture but cannot change it. A sheet packed
    // above took its size from the same field.
    if (record.contains("texture") && (record["texture"].at(0).get<int>() != layout.width ||
                                       record["texture"].at(1).get<int>() != layout.height))
        return bad("its texture is " + std::to_string(layout.width) + " x " + std::to_string(layout.height) +
                   ", the size of the sheet it takes the layout of");

    // The extents: each animation's images fill its own, and all of them the sheet's.
    Rect all{0, 0, 0, 0};
    // Needed because an empty 0, 0, 0, 0 would pull the origin into the union: images from x 5 to
    // 20 would seem to reach from 0.
    bool first = true;
    for (std::size_t ai = 0; ai < layouts.size(); ++ai) {
        Rect u{0, 0, 0, 0};
        bool any = false;
        for (const ImageRef& r : layouts[ai].images) {
            // A borrowed image counts towards the extent of the animation that shows it, not only
            // of the one that owns it.
            const PlacedImage& p = layout.images[r.anim < 0 ? ai : std::size_t(r.anim)][std::size_t(r.image)];
            const Rect q{p.x0, p.y0, p.x1, p.y1};
            u = any ? Rect{std::min(u.x0, q.x0), std::min(u.y0, q.y0), std::max(u.x1, q.x1), std::max(u.y1, q.y1)} : q;
            any = true;
        }
        // Forced edges, shared rectangles and a shift can all move images off the planned edges,
        // so the outcome is measured. For a variant the stated extents must be the shifted ones.
        if (anims[ai].contains("extent") && !(u == layouts[ai].extent))
            return bad(layouts[ai].name + ": its images reach " + rectText(u) + ", not " + rectText(layouts[ai].extent));
        all = first ? u : Rect{std::min(all.x0, u.x0), std::min(all.y0, u.y0), std::max(all.x1, u.x1), std::max(all.y1, u.y1)};
        first = false;
    }
    if (!(all == sheetExtent))
        return bad("its images reach " + rectText(all) + ", not the extent " + rectText(sheetExtent));

    // Draw every own image, on a few threads.
    struct Job {
        std::size_t anim, image;
    };
    // `jobs` and `pictures` run in the same order, animation by animation and image by image. The
    // texture rectangles below rely on it.
    std::vector<Job> jobs;
    for (std::size_t ai = 0; ai < layouts.size(); ++ai)
        for (std::size_t i = 0; i < layout.images[ai].size(); ++i)
            jobs.push_back({ai, i});
    std::vector<Picture> pictures;
    for (const Job& j : jobs) {
        const PlacedImage& p = layout.images[j.anim][j.image];
        // Two by two samples a pixel: the sheets are many and large, and the build draws them.
        Picture pic{layouts[j.anim].name + "#" + std::to_string(j.image + 1), Canvas(p.x1 - p.x0, p.y1 - p.y0, 2)};
        pic.rotated = p.rotated;
        pic.x = p.ax;
        pic.y = p.ay;
        pictures.push_back(std::move(pic));
    }
    const Json figure = record.value("figure", Json::object());
    // Several threads may clear the flag. It is never set back to true, so their order does not
    // matter.
    std::atomic<bool> drawn{true};
    // `pictures` is complete before the threads start and does not grow afterwards, so each thread
    // can draw into its own element without a lock.
    parallelFor(jobs.size(), [&](std::size_t i) {
        const AnimLayout& s = layouts[jobs[i].anim];
        const PlacedImage& p = layout.images[jobs[i].anim][jobs[i].image];
        // The image's position in the cycle, below 1: four images give 0, 0.25, 0.5 and 0.75.
        SheetPose pose{s.action, s.facing, s.own > 0 ? double(jobs[i].image) / s.own : 0, p.x0, p.y0, p.x1, p.y1};
        if (!drawSheetFigure(pictures[i].image, figure, pose))
            drawn = false;
    });
    if (!drawn)
        return bad("unknown figure plan \"" + figure.value("plan", std::string()) + "\"");
    // Holds pointers into `pictures`, which must not be resized while they are in use.
    std::vector<Picture*> order;
    for (Picture& p : pictures)
        order.push_back(&p);
    const Atlas atlas{layout.width, layout.height};
    const std::string textureName = stem + ".png";
    const std::string texpath = record.value("texpath", folder);
    writeImageLater(texpath + textureName, atlas.width, atlas.height, compose(order, atlas, Turn::FlipBook));

    // The file: image records in animation order, then per animation its rectangles, one
    // primitive and one sprite per key.
    std::vector<double> uvRects;
    // The number, from 1, of each animation's first image record: with 3 and then 2 own images the
    // entries are 1 and 4.
    std::vector<std::size_t> firstRecord;
    for (std::size_t ai = 0, k = 0; ai < layouts.size(); ++ai) {
        firstRecord.push_back(k + 1);
        for (std::size_t i = 0; i < layout.images[ai].size(); ++i, ++k) {
            const auto uv = uvOf(pictures[k], atlas);
            // Six numbers per image, the last one 1 when the picture is stored turned.
            uvRects.insert(uvRects.end(), {1, uv[0], uv[1], uv[2], uv[3], pictures[k].rotated ? 1.0 : 0.0});
        }
    }
    auto animList = Table::make();
    Record rec{key, path + ".dat", "cFlipBook", origin, record.at("srcID").get<long long>(), {}};
    for (std::size_t ai = 0; ai < layouts.size(); ++ai) {
        const AnimLayout& s = layouts[ai];
        std::vector<Rect> quads;
        std::vector<double> prims, sprites, frames;
        for (std::size_t k = 0; k < s.keys.size(); ++k) {
            const ImageRef& r = s.images[k];
            const std::size_t owner = r.anim < 0 ? ai : std::size_t(r.anim);
            const PlacedImage& p = layout.images[owner][std::size_t(r.image)];
            const Rect q{p.x0, p.y0, p.x1, p.y1};
            // Equal rectangles are listed once per animation, so keys showing the same image, or
            // images sharing a rectangle, use one quad.
            auto it = std::find(quads.begin(), quads.end(), q);
            if (it == quads.end())
                it = quads.insert(quads.end(), q);
            // Both numbers count from 1. If the owner's records start at 4, its second image is
            // record 5.
            prims.insert(prims.end(), {double(firstRecord[owner] + std::size_t(r.image)), double(it - quads.begin() + 1)});
            sprites.insert(sprites.end(), {double(k + 1), 1});
            // Frame and sprite number in turn: keys 0, 4, 9 become 0, 1, 4, 2, 9, 3.
            frames.insert(frames.end(), {double(s.keys[k]), double(k + 1)});
        }
        // The count comes first, then five numbers per quad: one quad of 10 x 20 at the origin is
        // 1, 4, 0, 0, 10, 20.
        std::vector<double> quadList{double(quads.size())};
        for (const Rect& q : quads)
            quadList.insert(quadList.end(), {4, double(q.x0), double(q.y0), double(q.x1), double(q.y1)});
        auto deck = Table::record({{"quads", Value(numbers(quadList))},
                                   {"prims", Value(numbers(prims))},
                                   {"sprites", Value(numbers(sprites))}});
        animList->push(Value(Table::record({{"name", Value(s.name)},
                                            {"length", Value(double(s.length))},
                                            {"spriteDeck", Value(deck)},
                                            {"frames", Value(numbers(frames))}})));
        rec.anims.insert(s.name);
    }
    // Any value other than "empty" leaves the body filled.
    const bool emptyAvatar = record.value("avatar", std::string("body")) == "empty";
    auto avatar = Table::record({{"body", Value(emptyAvatar ? Table::make() : numbers({1}))},
                                 {"head", Value(Table::make())},
                                 {"weapon", Value(Table::make())},
                                 {"hand", Value(Table::make())},
                                 {"foot", Value(Table::make())}});
    auto source = Table::record({{"fps", Value(record.at("fps").get<double>())},
                                 {"textures", Value(texts({textureName}))},
                                 {"uvRects", Value(numbers(uvRects))}});
    auto file = Table::record({{"source", Value(source)}, {"anim", Value(animList)}, {"avatar", Value(avatar)}});
    std::string error;
    auto text = norva::writeDataFile(Value(file), &error);
    if (!text)
        return bad(error);
    if (!writeText(path + ".dat", *text))
        return false;
    // Stored with the shift applied, so a variant of this sheet adds its own shift on top.
    m_layouts[key] = layout;
    m_records[key] = rec;
    return rows(record, rec.srcID, path, texpath, "cFlipBook", origin);
}

} // namespace contentgen

/*
 * Parses flip-book and tweened content tables into plain structs and checks the registry's
 * PlayerSrcData rows against the files and textures they name. A file is loaded once as a generic
 * table, its flat number lists are cut into fixed-size records, and the lint compares each
 * record's texel size with the pixel size stored beside it. Numbers that refer to other records
 * count from 1 and stay so in the structs, so lookups subtract one after a range check. Readers
 * report failure through an empty result and a reason text, which the lint prefixes with the row's
 * id and file.
 */
#include "support/ContentLint.h"

#include "games/globals/_GVar.h"
#include "norva/core/Table.h"
#include "norva/lang/os.h"
#include "platform/FileSystem.h"
#include "platform/Image.h"

#include <algorithm>
#include <cmath>

namespace testing_support {

namespace {

using norva::Table;
using norva::TablePtr;
using norva::Value;

// A null table gives an empty list, so callers pass the result of a table lookup on unchecked and
// an absent key reads as no records.
std::vector<double> numbersOf(const TablePtr& t)
{
    std::vector<double> out;
    if (!t)
        return out;
    for (std::size_t i = 1; i <= t->length(); ++i)
        out.push_back(t->at(i).asNumber());
    return out;
}

// An unpaired last number is dropped: five numbers give two pairs. Fractions are cut off by the
// conversion to int.
std::vector<std::pair<int, int>> pairsOf(const TablePtr& t)
{
    const auto n = numbersOf(t);
    std::vector<std::pair<int, int>> out;
    for (std::size_t i = 0; i + 1 < n.size(); i += 2)
        out.emplace_back(int(n[i]), int(n[i + 1]));
    return out;
}

// The reason is written only on failure; on success the caller's text stays as it was.
std::optional<TablePtr> fileTable(const std::string& file, std::string& why)
{
    auto v = norva::os::dofileRes(file);
    if (!v || !v->isTable()) {
        why = "does not read as a data table";
        return std::nullopt;
    }
    return v->asTable();
}

// The texel size of a region given by its edge fractions on a texture of this size.
std::pair<double, double> texels(double l, double t, double r, double b, std::pair<int, int> size)
{
    // Fractions 0.25 to 0.5 on a texture 256 wide give 64 texels. Edges in reverse order give a
    // negative size, which then matches no positive rectangle.
    return {(r - l) * size.first, (b - t) * size.second};
}

// Fractions stored as decimals seldom multiply back to an exact integer, so a thousandth of a
// texel is tolerated: 63.9995 passes for 64, 63.99 does not.
bool whole(double v, int want)
{
    return std::abs(v - want) < 1e-3;
}

} // namespace

std::pair<int, int> textureSize(const std::string& path)
{
    auto bytes = plat::fs::readFile(path);
    if (!bytes)
        return {0, 0};
    auto image = plat::decodeImage(*bytes, path);
    return image ? std::pair<int, int>{image->width, image->height} : std::pair<int, int>{0, 0};
}

// Follows frame to sprite to the sprite's first primitive to rectangle; further primitives of the
// sprite are not looked at. With frame (3, 2), sprite 2 as (5, 1) and primitive 5 as (7, 4), the
// result is image 6, counted from 0, and the fourth rectangle. The image number is not checked
// against the sheet's regions, which an Anim does not hold.
std::optional<std::pair<int, FlipSheet::Rect>> FlipSheet::Anim::keyImage(std::size_t key) const
{
    // The test against 1 catches the -1 of a hiding key before the value is cast to an unsigned
    // index.
    if (key >= frames.size() || frames[key].second < 1 || std::size_t(frames[key].second) > sprites.size())
        return std::nullopt;
    const auto& [first, count] = sprites[std::size_t(frames[key].second) - 1];
    if (count < 1 || first < 1 || std::size_t(first) > prims.size())
        return std::nullopt;
    const auto& [image, rect] = prims[std::size_t(first) - 1];
    if (rect < 1 || std::size_t(rect) > quads.size())
        return std::nullopt;
    return std::pair<int, Rect>{image - 1, quads[std::size_t(rect) - 1]};
}

// The first rectangle found replaces the zero start value instead of joining it; otherwise a
// drawing from 10 to 20 would get an extent from 0 to 20. With no visible key the result is all
// zeros.
FlipSheet::Rect FlipSheet::Anim::extent() const
{
    Rect u{0, 0, 0, 0};
    bool any = false;
    for (std::size_t k = 0; k < frames.size(); ++k)
        if (auto img = keyImage(k)) {
            const Rect& r = img->second;
            u = any ? Rect{std::min(u.x0, r.x0), std::min(u.y0, r.y0), std::max(u.x1, r.x1), std::max(u.y1, r.y1)} : r;
            any = true;
        }
    return u;
}

// The first of several equal names wins. The pointer refers into this sheet's list, so it lasts
// only while the sheet lives and its list is unchanged.
const FlipSheet::Anim* FlipSheet::anim(const std::string& name) const
{
    auto it = std::find_if(anims.begin(), anims.end(), [&](const Anim& a) { return a.name == name; });
    return it == anims.end() ? nullptr : &*it;
}

std::optional<FlipSheet> readFlipSheet(const std::string& file, std::string& why)
{
    auto t = fileTable(file, why);
    if (!t)
        return std::nullopt;
    const TablePtr source = (*t)->table("source"), anims = (*t)->table("anim"), avatar = (*t)->table("avatar");
    // Any "ver" key, whatever its value, rules the file out as a flip-book sheet.
    if (!source || !anims || !avatar || (*t)->has("ver")) {
        why = "is no flip-book sheet (source, anim and avatar)";
        return std::nullopt;
    }
    FlipSheet s;
    s.fps = source->number("fps");
    // A name that is no string still takes an empty entry, so the texture numbers in the regions
    // keep pointing at the right places.
    if (auto names = source->table("textures"))
        for (std::size_t i = 1; i <= names->length(); ++i)
            s.textures.push_back(names->at(i).isString() ? names->at(i).asString() : std::string());
    // Six numbers make a region: texture number, four edge fractions and a flag that is 1 when
    // turned.
    const auto uv = numbersOf(source->table("uvRects"));
    for (std::size_t i = 0; i + 5 < uv.size(); i += 6)
        s.regions.push_back({int(uv[i]), uv[i + 1], uv[i + 2], uv[i + 3], uv[i + 4], uv[i + 5] == 1});
    for (std::size_t i = 1; i <= anims->length(); ++i) {
        const TablePtr a = anims->at(i).asTable();
        if (!a)
            continue;
        FlipSheet::Anim out;
        out.name = a->string("name");
        out.length = int(a->number("length"));
        if (const TablePtr deck = a->table("spriteDeck")) {
            const auto q = numbersOf(deck->table("quads"));
            // The list starts with the rectangle count, then each rectangle is a 4 followed by its
            // four coordinates. So 2, 4, 0, 0, 10, 10, 4, 0, 0, 5, 5 gives two rectangles, and
            // reading stops at the first group not led by 4.
            for (std::size_t k = 1; k + 4 < q.size() && q[k] == 4; k += 5)
                out.quads.push_back({int(q[k + 1]), int(q[k + 2]), int(q[k + 3]), int(q[k + 4])});
            // A count that disagrees with what was read discards all rectangles, so the lint then
            // reports every primitive of this animation as out of range.
            if (q.empty() || std::size_t(q[0]) != out.quads.size())
                out.quads.clear();
            out.prims = pairsOf(deck->table("prims"));
            out.sprites = pairsOf(deck->table("sprites"));
        }
        out.frames = pairsOf(a->table("frames"));
        s.anims.push_back(std::move(out));
    }
    // Each part gets an entry, an empty one when the sheet has no list for it.
    for (const char* part : {"head", "body", "weapon", "hand", "foot"}) {
        const auto slots = numbersOf(avatar->table(part));
        s.avatar[part] = std::vector<int>(slots.begin(), slots.end());
    }
    return s;
}

std::optional<TweenedV1> readTweenedV1(const std::string& file, std::string& why)
{
    auto t = fileTable(file, why);
    if (!t)
        return std::nullopt;
    const Value& ver = (*t)->get("ver");
    // A file without "ver" counts as format 1.
    if (!(ver.isNil() || ver.asNumber() == 1) || !(*t)->get("texture").isString() || !(*t)->table("brushDeck") ||
        !(*t)->table("anim")) {
        why = "is no tweened file of format 1 (fps, texture, brushDeck, anim)";
        return std::nullopt;
    }
    TweenedV1 out;
    out.fps = (*t)->number("fps");
    out.texture = (*t)->string("texture");
    const auto deck = numbersOf((*t)->table("brushDeck"));
    for (std::size_t i = 0; i + 6 < deck.size(); i += 7)
        out.brushes.push_back({deck[i], deck[i + 1], deck[i + 2], deck[i + 3], int(deck[i + 4]), int(deck[i + 5]),
                               deck[i + 6] == 1});
    const TablePtr anims = (*t)->table("anim");
    for (std::size_t i = 1; i <= anims->length(); ++i) {
        const TablePtr a = anims->at(i).asTable();
        if (!a)
            continue;
        TweenedV1::Anim anim;
        anim.name = a->string("name");
        anim.length = int(a->number("length"));
        if (const TablePtr layers = a->table("layers"))
            for (std::size_t l = 1; l <= layers->length(); ++l) {
                // The layer is added before its content is examined, so one that is no table stays
                // as an empty layer and later layers keep their positions.
                anim.layers.emplace_back();
                const TablePtr frames = layers->at(l).isTable() ? layers->at(l).asTable()->table("frames") : nullptr;
                for (std::size_t f = 1; frames && f <= frames->length(); ++f) {
                    const TablePtr e = frames->at(f).asTable();
                    if (e)
                        anim.layers.back().push_back({int(e->number("start")), int(e->number("length")),
                                                      int(e->number("id")), numbersOf(e->table("transform"))});
                }
            }
        out.anims.push_back(std::move(anim));
    }
    return out;
}

std::vector<std::string> lintContentSources()
{
    std::vector<std::string> problems;
    const Value rows = velkin::gfGetData(Value(velkin::DATA_KEY_PLAYER_SRC));
    if (!rows.isTable())
        return {"PlayerSrcData: no table"};
    struct First {
        std::string id, texpath, pType;
    };
    // Holds the first row seen for each file; emplace leaves an existing entry alone, so every
    // later row is compared with that first one.
    std::map<std::string, First> byFile;
    rows.asTable()->forEach([&](const Value& id, const Value& row) {
        const TablePtr r = row.asTable();
        if (!r)
            return;
        const std::string file = r->string("file"), texpath = r->string("texpath"), pType = r->string("pType");
        const std::string name = "PlayerSrcData " + norva::toText(id) + " (" + file + "): ";
        auto problem = [&](const std::string& why) { problems.push_back(name + why); };
        auto [it, fresh] = byFile.emplace(file, First{norva::toText(id), texpath, pType});
        if (!fresh && (it->second.texpath != texpath || it->second.pType != pType))
            problem("names the file of row " + it->second.id + " with another texpath or pType");
        // Texture names are appended directly to the path, so without the slash "art" and "a.png"
        // would become "arta.png".
        if (texpath.empty() || texpath.back() != '/')
            problem("the texpath \"" + texpath + "\" does not end with /");
        std::string why;
        auto table = fileTable(file, why);
        // Returning here leaves only this row's callback; the remaining rows are still checked.
        if (!table) {
            problem(why);
            return;
        }
        const bool flip = (*table)->has("source"), v2 = (*table)->get("ver").asNumber() == 2;
        if (pType == "cFlipBook") {
            auto sheet = readFlipSheet(file, why);
            if (!sheet) {
                problem(why);
                return;
            }
            std::vector<std::pair<int, int>> sizes;
            for (const std::string& t : sheet->textures) {
                // A missing texture keeps its {0, 0} entry so that the numbering holds; non-empty
                // rectangles that use it are then reported as size mismatches too.
                sizes.push_back(textureSize(texpath + t));
                if (sizes.back().first == 0)
                    problem("no texture " + texpath + t);
            }
            for (const FlipSheet::Anim& a : sheet->anims)
                for (const auto& [image, rect] : a.prims) {
                    if (image < 1 || std::size_t(image) > sheet->regions.size() || rect < 1 ||
                        std::size_t(rect) > a.quads.size()) {
                        problem(a.name + ": a primitive of no image record or rectangle");
                        continue;
                    }
                    const FlipSheet::Region& g = sheet->regions[std::size_t(image) - 1];
                    if (g.texture < 1 || std::size_t(g.texture) > sizes.size())
                        continue;
                    const auto [tw, th] = texels(g.a, g.b, g.c, g.d, sizes[std::size_t(g.texture) - 1]);
                    const FlipSheet::Rect& q = a.quads[std::size_t(rect) - 1];
                    // A turned image lies on its side in the texture: a rectangle 30 wide and 50
                    // high must match a region of 50 x 30 texels.
                    const int w = g.turned ? q.y1 - q.y0 : q.x1 - q.x0, h = g.turned ? q.x1 - q.x0 : q.y1 - q.y0;
                    if (!whole(tw, w) || !whole(th, h))
                        problem(a.name + ": image record " + std::to_string(image) + " is " + std::to_string(tw) + " x " +
                                std::to_string(th) + " texels, its rectangle " + std::to_string(w) + " x " +
                                std::to_string(h));
                }
        } else if (pType == "cTweened") {
            if (flip) {
                problem("a flip-book sheet under the pType cTweened");
                return;
            }
            std::vector<std::string> names;
            std::vector<double> deck;
            std::size_t stride = 7;
            if (v2) {
                if (const TablePtr t = (*table)->table("textures"))
                    for (std::size_t i = 1; i <= t->length(); ++i)
                        names.push_back(t->at(i).isString() ? t->at(i).asString() : std::string());
                // Unlike a wrong file kind, this does not end the row: its textures and brushes
                // are still checked.
                if (!(*table)->table("anims"))
                    problem("format 2 without anims");
                stride = 8;
            } else {
                if (!(*table)->get("texture").isString() || !(*table)->table("anim"))
                    problem("format 1 without texture or anim");
                // Format 1 has exactly one texture entry, which is why its brushes can use texture
                // number 1 below.
                names.push_back((*table)->string("texture"));
            }
            deck = numbersOf((*table)->table("brushDeck"));
            std::vector<std::pair<int, int>> sizes;
            for (const std::string& t : names) {
                sizes.push_back(textureSize(texpath + t));
                if (sizes.back().first == 0)
                    problem("no texture " + texpath + t);
            }
            for (std::size_t i = 0; i + stride - 1 < deck.size(); i += stride) {
                // Format 2 puts a texture number before the seven brush values. Its second brush
                // starts at index 8, with the edges at 9 to 12 and the size at 13 and 14.
                const std::size_t tex = stride == 8 ? std::size_t(deck[i]) : 1;
                const std::size_t o = stride == 8 ? i + 1 : i;
                if (tex < 1 || tex > sizes.size())
                    continue;
                const auto [tw, th] = texels(deck[o], deck[o + 1], deck[o + 2], deck[o + 3], sizes[tex - 1]);
                // The size is compared as stored, without exchanging width and height for a turned
                // brush.
                if (!whole(tw, int(deck[o + 4])) || !whole(th, int(deck[o + 5])))
                    problem("brush " + std::to_string(i / stride + 1) + " is " + std::to_string(tw) + " x " +
                            std::to_string(th) + " texels, its size " + std::to_string(int(deck[o + 4])) + " x " +
                            std::to_string(int(deck[o + 5])));
            }
        } else {
            problem("unknown pType " + pType);
        }
    });
    // A table with no rows would pass every rule above while the content is missing.
    if (byFile.empty())
        problems.push_back("PlayerSrcData: no rows");
    return problems;
}

} // namespace testing_support

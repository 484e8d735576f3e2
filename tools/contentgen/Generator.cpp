#include "Generator.h"
#include "PatcherPictures.h"

#include "Canvas.h"
#include "Drawings.h"
#include "GameData.h"
#include "Tables.h"
#include "norva/core/Table.h"
#include "norva/core/Value.h"
#include "norva/util/DataLiteral.h"
#include "platform/FileSystem.h"
#include "platform/Image.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <cmath>
#include <map>
#include <optional>

namespace contentgen {

namespace {

using Json = nlohmann::ordered_json;
using norva::Table;
using norva::TablePtr;
using norva::Value;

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
};

int roundUpPow2(int v)
{
    int p = 1;
    while (p < v)
        p <<= 1;
    return p;
}

// Shelves in the given order, one texel of border and two between pictures.
std::optional<Atlas> pack(std::vector<Picture*>& pictures, int width, bool pow2)
{
    int x = BORDER, y = BORDER, shelf = 0;
    for (Picture* p : pictures) {
        const int w = p->storedW(), h = p->storedH();
        if (w + 2 * BORDER > width)
            return std::nullopt;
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
    int height = y + shelf + BORDER;
    height = pow2 ? roundUpPow2(height) : height + (height & 1);
    return Atlas{width, height};
}

std::vector<std::uint8_t> compose(const std::vector<Picture*>& pictures, const Atlas& atlas, Turn turn)
{
    Canvas out(atlas.width, atlas.height);
    for (const Picture* p : pictures) {
        const int wd = p->image.width(), hd = p->image.height();
        for (int j = 0; j < p->storedH(); ++j)
            for (int i = 0; i < p->storedW(); ++i) {
                Colour c;
                if (!p->rotated)
                    c = p->image.at(i, j);
                else if (turn == Turn::FlipBook)
                    c = p->image.at(j, i);
                else
                    c = p->image.at(wd - 1 - j, hd - 1 - i);
                out.set(p->x + i, p->y + j, c);
            }
    }
    return out.rgba8();
}

std::array<double, 4> uvOf(const Picture& p, const Atlas& a)
{
    return {double(p.x) / a.width, double(p.y) / a.height, double(p.x + p.storedW()) / a.width,
            double(p.y + p.storedH()) / a.height};
}

// The picture inside a canvas's opaque bounds.
Canvas crop(const Canvas& c, const std::array<int, 4>& b)
{
    Canvas out(std::max(1, b[2] - b[0]), std::max(1, b[3] - b[1]));
    for (int y = b[1]; y < b[3]; ++y)
        for (int x = b[0]; x < b[2]; ++x)
            out.set(x - b[0], y - b[1], c.at(x, y));
    return out;
}

// A number as the files hold it: a negative zero is written as 0.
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
    return path.substr(folderOf(path).size());
}

// What a tweened key shows and how, filled in from the key before it.
struct KeyState {
    double tick = 0;
    std::string brush;
    std::string nested;
    bool hidden = false;
    double x = 0, y = 0, sx = 1, sy = 1, rot = 0;
    std::array<double, 3> rgb{1, 1, 1};
    double alpha = 1;
    std::array<double, 4> offset{0, 0, 0, 0};
    std::string blend = "normal";
    std::string event;
};

template <std::size_t N> std::array<double, N> arrayOf(const Json& j)
{
    std::array<double, N> out{};
    for (std::size_t i = 0; i < N && i < j.size(); ++i)
        out[i] = j[i].get<double>();
    return out;
}

std::vector<KeyState> keysOf(const Json& layer)
{
    std::vector<KeyState> out;
    KeyState s;
    for (const Json& k : layer.at("keys")) {
        s.tick = k.at("tick").get<double>();
        s.hidden = k.value("hide", false);
        if (k.contains("brush")) {
            s.brush = k["brush"].get<std::string>();
            s.nested.clear();
        }
        if (k.contains("nested")) {
            s.nested = k["nested"].get<std::string>();
            s.brush.clear();
        }
        s.x = k.value("x", s.x);
        s.y = k.value("y", s.y);
        if (k.contains("scale"))
            s.sx = s.sy = k["scale"].get<double>();
        s.sx = k.value("sx", s.sx);
        s.sy = k.value("sy", s.sy);
        s.rot = k.value("rot", s.rot);
        if (k.contains("rgb"))
            s.rgb = arrayOf<3>(k["rgb"]);
        s.alpha = k.value("alpha", s.alpha);
        if (k.contains("offset"))
            s.offset = arrayOf<4>(k["offset"]);
        s.blend = k.value("blend", s.blend);
        s.event = k.value("event", std::string());
        out.push_back(s);
    }
    return out;
}

// A text as one shell word.
std::string shellWord(const std::string& s)
{
    std::string out = "'";
    for (char c : s)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

bool haveCommand(const std::string& name)
{
    return std::system(("command -v " + shellWord(name) + " > /dev/null 2>&1").c_str()) == 0;
}

} // namespace

bool Generator::fail(const std::string& why)
{
    m_error = why;
    return false;
}

bool Generator::run(const Json& description)
{
    try {
        for (const Json& sheet : description.value("flipbooks", Json::array()))
            if (!flipbook(sheet))
                return false;
        for (const Json& file : description.value("tweened", Json::array()))
            if (!tweened(file))
                return false;
        for (const Json& picture : description.value("skins", Json::array()))
            if (!skin(picture))
                return false;
        if (description.contains("gameData") && !gameData(description["gameData"].get<std::string>()))
            return false;
        if (description.value("patcher", false) && !patcherPictures())
            return false;
    } catch (const nlohmann::json::exception& e) {
        return fail(std::string("description: ") + e.what());
    }
    return writeTables();
}

bool Generator::writeText(const std::string& path, const std::string& text)
{
    const std::string full = m_root + "/" + path;
    std::string error;
    if (!plat::fs::makePath(folderOf(full)) || !plat::fs::writeFileAtomic(full, text, &error))
        return fail("cannot write " + full + " " + error);
    m_written.push_back(path);
    return true;
}

bool Generator::writeImage(const std::string& path, int w, int h, const std::vector<std::uint8_t>& rgba, bool jpeg)
{
    const std::string full = m_root + "/" + path;
    plat::Image image;
    image.width = w;
    image.height = h;
    image.pixels = rgba;
    if (!plat::fs::makePath(folderOf(full)) || !(jpeg ? plat::writeJpg(image, full, 95) : plat::writePng(image, full)))
        return fail("cannot write " + full);
    m_written.push_back(path);
    return true;
}

bool Generator::rows(const Json& entry, long long srcID, const std::string& path, const std::string& texpath,
                     const std::string& pType)
{
    m_sources.push_back({srcID, path + ".dat", texpath, pType});
    for (const Json& r : entry.value("rows", Json::array()))
        m_anims.push_back({r.at("id").get<long long>(), srcID, r.at("name").get<std::string>(),
                           r.value("group", std::string()), r.value("turn", false), r.value("scale", 1.0)});
    return true;
}

bool Generator::flipbook(const Json& sheet)
{
    const std::string path = sheet.at("file").get<std::string>();
    const std::string folder = folderOf(path), stem = stemOf(path);
    const double fps = sheet.at("fps").get<double>();
    const FigureStyle style = figureStyle(sheet.value("figure", Json::object()));
    const FigureFrame frame = figureFrame(style);
    const int rotateEvery = sheet.value("rotateEvery", 0);

    std::vector<Json> anims(sheet.at("anims").begin(), sheet.at("anims").end());
    std::stable_sort(anims.begin(), anims.end(), [](const Json& a, const Json& b) {
        return a.at("name").get<std::string>() < b.at("name").get<std::string>();
    });

    // One image per key, in animation order; each keeps the rectangle of its opaque part.
    std::vector<Picture> pictures;
    std::vector<std::array<double, 4>> rects;
    for (const Json& a : anims) {
        const auto keys = a.at("keys").get<std::vector<double>>();
        for (std::size_t i = 0; i < keys.size(); ++i) {
            Canvas full(frame.width, frame.height);
            Pose pose{a.value("action", std::string("stand")), a.value("facing", std::string("SE")),
                      double(i) / keys.size()};
            drawFigure(full, frame, style, pose);
            const auto b = full.opaqueBounds();
            Picture p{a.at("name").get<std::string>() + "#" + std::to_string(i + 1), crop(full, b)};
            p.rotated = rotateEvery > 0 && (pictures.size() + 1) % rotateEvery == 0;
            rects.push_back(
                {b[0] - frame.originX, b[1] - frame.originY, b[2] - frame.originX, b[3] - frame.originY});
            pictures.push_back(std::move(p));
        }
    }
    std::vector<Picture*> order;
    for (Picture& p : pictures)
        order.push_back(&p);
    auto atlas = pack(order, sheet.value("atlasWidth", 1024), false);
    if (!atlas)
        return fail(path + ": a picture is wider than the atlas");
    const std::string textureName = stem + ".png";
    if (!writeImage(folder + textureName, atlas->width, atlas->height,
                    compose(order, *atlas, Turn::FlipBook)))
        return false;

    std::vector<double> uvRects;
    for (const Picture& p : pictures) {
        const auto uv = uvOf(p, *atlas);
        uvRects.insert(uvRects.end(), {1, uv[0], uv[1], uv[2], uv[3], p.rotated ? 1.0 : 0.0});
    }
    auto animList = Table::make();
    std::size_t firstImage = 1;
    for (const Json& a : anims) {
        const auto keys = a.at("keys").get<std::vector<double>>();
        const double length = a.at("length").get<double>();
        if (keys.empty() || keys.front() != 0 || keys.back() >= length)
            return fail(path + ": keys must start at 0 and lie before the length");
        // Images of one rectangle share it.
        std::vector<std::array<double, 4>> quads;
        std::vector<double> prims, sprites, frames;
        auto quadOf = [&](const std::array<double, 4>& r) {
            auto it = std::find(quads.begin(), quads.end(), r);
            if (it == quads.end()) {
                quads.push_back(r);
                return double(quads.size());
            }
            return double(it - quads.begin() + 1);
        };
        std::vector<double> ticks = keys;
        if (ticks.back() < length - 1)
            ticks.push_back(length - 1);
        for (std::size_t k = 0; k < ticks.size(); ++k) {
            const std::size_t image = firstImage + std::min(k, keys.size() - 1);
            prims.insert(prims.end(), {double(image), quadOf(rects[image - 1])});
            sprites.insert(sprites.end(), {double(k + 1), 1});
            frames.insert(frames.end(), {ticks[k], double(k + 1)});
        }
        std::vector<double> quadList{double(quads.size())};
        for (const auto& r : quads)
            quadList.insert(quadList.end(), {4, r[0], r[1], r[2], r[3]});
        auto deck = Table::record({{"quads", Value(numbers(quadList))},
                                   {"prims", Value(numbers(prims))},
                                   {"sprites", Value(numbers(sprites))}});
        animList->push(Value(Table::record({{"name", Value(a.at("name").get<std::string>())},
                                            {"length", Value(length)},
                                            {"spriteDeck", Value(deck)},
                                            {"frames", Value(numbers(frames))}})));
        firstImage += keys.size();
    }
    auto avatar = Table::record({{"body", Value(numbers({1}))},
                                 {"head", Value(Table::make())},
                                 {"weapon", Value(Table::make())},
                                 {"hand", Value(Table::make())},
                                 {"foot", Value(Table::make())}});
    auto source = Table::record({{"fps", Value(fps)},
                                 {"textures", Value(texts({textureName}))},
                                 {"uvRects", Value(numbers(uvRects))}});
    auto file =
        Table::record({{"source", Value(source)}, {"anim", Value(animList)}, {"avatar", Value(avatar)}});
    std::string error;
    auto text = norva::writeDataFile(Value(file), &error);
    if (!text)
        return fail(path + ": " + error);
    if (!writeText(path + ".dat", *text))
        return false;
    return rows(sheet, sheet.at("srcID").get<long long>(), path, folder, "cFlipBook");
}

bool Generator::tweened(const Json& desc)
{
    const std::string path = desc.at("file").get<std::string>();
    const std::string folder = folderOf(path), stem = stemOf(path);
    const int format = desc.value("format", 2);
    const double fps = desc.at("fps").get<double>();
    const int rotateEvery = desc.value("rotateEvery", 0);
    if (format != 1 && format != 2)
        return fail(path + ": format must be 1 or 2");

    std::vector<Picture> pictures;
    for (const auto& [name, image] : desc.at("images").items()) {
        const int frames = image.value("frames", 1);
        for (int i = 1; i <= frames; ++i) {
            Picture p{frames > 1 ? name + "#" + std::to_string(i) : name,
                      Canvas(image.at("w").get<int>(), image.at("h").get<int>())};
            if (!drawEffect(p.image, image.at("draw").get<std::string>(), image, double(i - 1) / frames))
                return fail(path + ": unknown drawing " + image.at("draw").get<std::string>());
            p.texture = format == 1 ? 1 : image.value("texture", 1);
            p.rotated = rotateEvery > 0 && (pictures.size() + 1) % rotateEvery == 0;
            pictures.push_back(std::move(p));
        }
    }
    int textureCount = 0;
    for (const Picture& p : pictures)
        textureCount = std::max(textureCount, p.texture);
    std::vector<std::string> textureNames;
    std::map<int, Atlas> atlases;
    for (int t = 1; t <= textureCount; ++t) {
        std::vector<Picture*> order;
        for (Picture& p : pictures)
            if (p.texture == t)
                order.push_back(&p);
        auto atlas = pack(order, desc.value("atlasWidth", 256), format == 1);
        if (!atlas)
            return fail(path + ": a picture is wider than the atlas");
        const std::string name = "png/" + stem + (t == 1 ? std::string() : "_" + std::to_string(t)) + ".png";
        if (!writeImage(folder + name, atlas->width, atlas->height, compose(order, *atlas, Turn::Tweened)))
            return false;
        textureNames.push_back(name);
        atlases[t] = *atlas;
    }

    std::map<std::string, int> brushIndex;
    std::vector<double> brushDeck;
    for (const Picture& p : pictures) {
        const auto uv = uvOf(p, atlases[p.texture]);
        if (format == 2)
            brushDeck.push_back(p.texture);
        brushDeck.insert(brushDeck.end(), {uv[0], uv[1], uv[2], uv[3], double(p.storedW()),
                                           double(p.storedH()), p.rotated ? 1.0 : 0.0});
        brushIndex[p.name] = int(brushIndex.size()) + 1;
    }

    auto brushOf = [&](const KeyState& k) -> std::optional<Value> {
        if (k.hidden)
            return Value(-1);
        if (!k.nested.empty())
            return Value("nest/" + k.nested);
        auto it = brushIndex.find(k.brush);
        if (it == brushIndex.end())
            return std::nullopt;
        return Value(it->second);
    };

    auto groups = Table::make();
    auto v1Anims = Table::make();
    for (const auto& [group, byName] : desc.at("groups").items()) {
        if (format == 1 && group != "T")
            return fail(path + ": format 1 keeps its animations in group T");
        auto groupTable = Table::make();
        for (const auto& [name, anim] : byName.items()) {
            const double length = anim.at("length").get<double>();
            auto layers = Table::make();
            int layerNo = 0;
            for (const Json& layer : anim.at("layers")) {
                ++layerNo;
                const auto keys = keysOf(layer);
                auto frames = Table::make();
                for (std::size_t i = 0; i < keys.size(); ++i) {
                    const KeyState& k = keys[i];
                    const double duration = (i + 1 < keys.size() ? keys[i + 1].tick : length) - k.tick;
                    auto brush = brushOf(k);
                    if (!brush)
                        return fail(path + ": unknown brush " + k.brush);
                    if (format == 1 && brush->isString())
                        return fail(path + ": format 1 has no nested animations");
                    const double a = k.alpha;
                    if (format == 1) {
                        auto f = Table::record({{"start", Value(k.tick)},
                                                {"length", Value(duration)},
                                                {"id", *brush},
                                                {"ease", Value(0)}});
                        if (!k.hidden)
                            f->set("transform", Value(numbers({k.x, k.y, k.rot, k.sx, k.sy, a, k.rgb[0] * a,
                                                               k.rgb[1] * a, k.rgb[2] * a})));
                        frames->push(Value(f));
                        continue;
                    }
                    const double r = k.rot * M_PI / 180, cs = std::cos(r), sn = std::sin(r);
                    auto row = numbers({k.tick, duration});
                    row->push(*brush);
                    for (double v : {k.x, k.y, 0.0, 0.0, 0.0, k.rot, k.sx, k.sy, 1.0, k.rgb[0] * a,
                                     k.rgb[1] * a, k.rgb[2] * a, a, 0.0, 0.0})
                        row->push(num(v));
                    row->push(Value(k.blend));
                    for (double v : {k.offset[0], k.offset[1], k.offset[2], k.offset[3], k.sx * cs, k.sx * sn,
                                     -k.sy * sn, k.sy * cs, k.x, k.y})
                        row->push(num(v));
                    if (!k.event.empty())
                        row->push(Value(k.event));
                    frames->push(Value(row));
                }
                const std::string layerName = "Layer " + std::to_string(layerNo);
                layers->push(Value(Table::record(
                    {{"name", Value(layerName)}, {"length", Value(length)}, {"frames", Value(frames)}})));
            }
            if (format == 1)
                v1Anims->push(Value(Table::record(
                    {{"name", Value(name)}, {"length", Value(length)}, {"layers", Value(layers)}})));
            else
                groupTable->set(name,
                                Value(Table::record({{"length", Value(length)}, {"layers", Value(layers)}})));
        }
        if (format == 2)
            groups->set(group, Value(groupTable));
    }

    TablePtr file;
    if (format == 1)
        file = Table::record({{"fps", Value(fps)},
                              {"texture", Value(textureNames.at(0))},
                              {"brushDeck", Value(numbers(brushDeck))},
                              {"anim", Value(v1Anims)}});
    else
        file = Table::record({{"ver", Value(2)},
                              {"fps", Value(fps)},
                              {"textures", Value(texts(textureNames))},
                              {"brushDeck", Value(numbers(brushDeck))},
                              {"anims", Value(groups)}});
    std::string error;
    auto text = norva::writeDataFile(Value(file), &error);
    if (!text)
        return fail(path + ": " + error);
    if (!writeText(path + ".dat", *text))
        return false;
    return rows(desc, desc.at("srcID").get<long long>(), path, folder, "cTweened");
}

bool Generator::skin(const Json& desc)
{
    const std::string path = desc.at("file").get<std::string>();
    const int w = desc.at("w").get<int>(), h = desc.at("h").get<int>();
    if (w < 1 || h < 1 || w > 4096 || h > 4096)
        return fail(path + ": a skin picture needs a size from 1 to 4096");
    Canvas canvas(w, h);
    const std::string kind = desc.at("draw").get<std::string>();
    if (!drawSkin(canvas, kind, desc))
        return fail(path + ": unknown skin drawing " + kind);
    return writeImage(path, w, h, canvas.rgba8());
}

bool Generator::gameData(const std::string& folder)
{
    std::set<long long> content;
    for (const AnimRow& r : m_anims)
        content.insert(r.id);
    GameData data;
    if (!data.build(m_folder.empty() ? folder : m_folder + "/" + folder, content))
        return fail(data.error());
    bool sox = false, speech = false;
    for (const GameData::SoundSource& s : data.sounds())
        (s.sox.empty() ? speech : sox) = true;
    if (sox && !haveCommand("sox"))
        return fail("sox is missing: the sounds are synthesised with it (Debian package sox, scripts/install-deps)");
    if (speech && !haveCommand("espeak-ng"))
        return fail("espeak-ng is missing: the shouts are spoken with it (Debian package espeak-ng, "
                    "scripts/install-deps)");
    data.draw();
    for (const DataTable& t : data.tables())
        if (!writeText("games/r/cfg/" + t.file(), t.text()))
            return false;
    for (const GameData::Picture& p : data.pictures())
        if (!writeImage(p.path, p.width, p.height, p.rgba))
            return false;
    for (const GameData::SoundSource& s : data.sounds())
        if (!synthesise(s.path, s.sox, s.say))
            return false;
    for (const GameData::Placeholder& p : data.placeholders()) {
        m_anims.push_back({p.id, p.srcID, p.name, p.group, p.turn, 1.0});
        m_report.push_back("placeholder " + std::to_string(p.id) + " (" + p.unit + "): demo source " +
                           std::to_string(p.srcID) + " " + p.name + (p.turn ? " turned" : ""));
    }
    m_report.insert(m_report.end(), data.report().begin(), data.report().end());
    return true;
}

bool Generator::synthesise(const std::string& path, const std::vector<std::string>& sox, const std::string& say)
{
    const std::string full = m_root + "/" + path;
    if (!plat::fs::makePath(folderOf(full)))
        return fail("cannot write " + full);
    // -R: sox's noise and dither repeat from run to run, so the bytes do too.
    const std::string format = " -R -r 22050 -c 1 -b 16 -e signed-integer ";
    std::string cmd;
    const std::string spoken = full + ".speech.wav";
    if (!sox.empty()) {
        cmd = "sox -R -n" + format + shellWord(full) + " synth";
        for (const std::string& a : sox)
            cmd += " " + shellWord(a);
    } else {
        cmd = "espeak-ng -v cmn -w " + shellWord(spoken) + " " + shellWord(say) + " && sox " + shellWord(spoken) +
              format + shellWord(full) + " && rm -f " + shellWord(spoken);
    }
    if (std::system((cmd + " > /dev/null").c_str()) != 0)
        return fail("cannot synthesise " + path + ": " + cmd);
    m_written.push_back(path);
    return true;
}

bool Generator::writeTables()
{
    DataTable anim("AnimData.json", {"ID", "srcID", "name", "turn", "layerGroup", "scale"},
                   {"I", "I", "S", "B", "S", "F"});
    DataTable source("PlayerSrcData.json", {"ID", "file", "texpath", "pType"}, {"I", "S", "S", "S"});
    std::string error;
    for (const AnimRow& r : m_anims)
        if (!anim.add({r.id, "", {std::to_string(r.id), std::to_string(r.srcID), r.name, r.turn ? "true" : "false",
                                  r.group, norva::toText(Value(r.scale))}, "content.json"}, error))
            return fail(error);
    for (const SourceRow& r : m_sources)
        if (!source.add({r.id, "", {std::to_string(r.id), r.file, r.texpath, r.pType}, "content.json"}, error))
            return fail(error);
    return writeText("games/r/cfg/AnimData.json", anim.text()) &&
           writeText("games/r/cfg/PlayerSrcData.json", source.text());
}


namespace {

using Rgb = PatcherRgb;

void put(std::vector<std::uint8_t>& px, int w, int x, int y, Rgb c, int a = 255)
{
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
    px[i] = static_cast<std::uint8_t>(c.r);
    px[i + 1] = static_cast<std::uint8_t>(c.g);
    px[i + 2] = static_cast<std::uint8_t>(c.b);
    px[i + 3] = static_cast<std::uint8_t>(a);
}

void box(std::vector<std::uint8_t>& px, int w, int x0, int y0, int x1, int y1, Rgb c, int a = 255)
{
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            put(px, w, x, y, c, a);
}

} // namespace

bool Generator::patcherPictures()
{
    // The background: a vertical gradient, with one flat band at the bottom under the labels.
    {
        const int w = 960, h = 640;
        std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
        for (int y = 0; y < h; ++y) {
            const double t = y / double(h - 1);
            const Rgb c = y >= PATCHER_BAND_TOP ? PATCHER_BAND
                                                : Rgb{int(40 + 60 * t), int(90 + 80 * t), int(160 + 60 * t)};
            for (int x = 0; x < w; ++x)
                put(px, w, x, y, c);
        }
        if (!writeImage("patcher/res/bg_1.jpg", w, h, px, true))
            return false;
    }
    // The bar's background: a frame around a dark trough at the insets 47, 28, 21, 18.
    {
        const int w = 564, h = 68;
        std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
        box(px, w, 0, 0, w, h, PATCHER_FRAME);
        box(px, w, 47, 28, w - 21, h - 18, PATCHER_TROUGH);
        if (!writeImage("patcher/res/progressbar_background.png", w, h, px))
            return false;
    }
    // The bar: one flat colour, the inner rectangle's size.
    {
        const int w = 496, h = 22;
        std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
        box(px, w, 0, 0, w, h, PATCHER_BAR);
        if (!writeImage("patcher/res/progressbar_bar.png", w, h, px))
            return false;
    }
    // The running figure: eight 70 x 70 tiles in a row, each a ring around a flat centre of its
    // own colour.
    {
        const int tile = 70, w = tile * 8, h = tile;
        std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4, 0);
        for (int i = 0; i < 8; ++i) {
            const int x0 = i * tile;
            box(px, w, x0 + 10, 10, x0 + 60, 60, {250, 250, 250});
            box(px, w, x0 + 16, 16, x0 + 54, 54, PATCHER_RUN_TILES[static_cast<std::size_t>(i)]);
        }
        if (!writeImage("patcher/res/run.png", w, h, px))
            return false;
    }
    // The logo: a plate with a mark.
    {
        const int w = 400, h = 200;
        std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4, 0);
        box(px, w, 0, 0, w, h, {30, 60, 120});
        box(px, w, 40, 40, 360, 160, {240, 200, 60});
        box(px, w, 80, 80, 320, 120, {30, 60, 120});
        if (!writeImage("patcher/res/logo_1.png", w, h, px))
            return false;
    }
    return true;
}

} // namespace contentgen

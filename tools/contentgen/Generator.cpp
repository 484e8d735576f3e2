/*
 * Turns one JSON description into a tree of game files under m_root: drawn atlases, animation and
 * map data files, interface pictures, sounds and the tables that list them. run() merges the
 * included descriptions and then calls the steps in a fixed order, because later ones use what
 * earlier ones left in members: shared atlases in m_sheets, animation and source rows in m_anims
 * and m_sources, queued picture writes in m_imageWrites. The rows stay in memory until
 * writeTables() turns them into the two index tables at the very end. A step that fails stores its
 * reason through fail() and returns false, which stops the run; files written before that stay on
 * disk. Paths in the description are relative to m_root, and m_written collects them as they are
 * produced.
 */
#include "Generator.h"

#include "Music.h"
#include "PatcherPictures.h"

#include "Atlas.h"
#include "Canvas.h"
#include "Captions.h"
#include "Drawings.h"
#include "GameData.h"
#include "Tables.h"
#include "norva/core/Table.h"
#include "norva/core/Value.h"
#include "norva/util/DataLiteral.h"
#include "platform/FileSystem.h"
#include "platform/Image.h"

#include <algorithm>
#include <atomic>
#include <thread>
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

// What a tweened key shows and how, filled in from the key before it.
struct KeyState {
    double tick = 0;
    // At most one of brush and nested is non-empty: keysOf() clears the other when a key sets one
    // of them.
    std::string brush;
    std::string nested;
    // Not carried from key to key, unlike the placement and colour fields.
    bool hidden = false;
    // Position, scale factors and a turn in degrees; tweened() converts the turn to radians for
    // its matrix.
    double x = 0, y = 0, sx = 1, sy = 1, rot = 0;
    // Kept without the alpha; tweened() multiplies the two together when it writes a key.
    std::array<double, 3> rgb{1, 1, 1};
    double alpha = 1;
    std::array<double, 4> offset{0, 0, 0, 0};
    std::string blend = "normal";
    // Belongs to its own key alone. hasEvent tells a key with an empty event text from a key
    // without an event.
    std::string event;
    bool hasEvent = false;
};

// Reads up to N numbers; missing ones stay 0 and extra ones are ignored. An rgb of [1, 0.5]
// therefore gives 1, 0.5, 0, not the default 1 for blue.
template <std::size_t N> std::array<double, N> arrayOf(const Json& j)
{
    std::array<double, N> out{};
    for (std::size_t i = 0; i < N && i < j.size(); ++i)
        out[i] = j[i].get<double>();
    return out;
}

// Expands the short keys of a layer into full states. One KeyState runs through the loop and is
// copied out after each key, so a key needs to name just what changes: {tick 0, brush "a", x 10}
// followed by {tick 5, y 3} gives a second state with brush "a", x 10 and y 3.
std::vector<KeyState> keysOf(const Json& layer)
{
    std::vector<KeyState> out;
    KeyState s;
    for (const Json& k : layer.at("keys")) {
        s.tick = k.at("tick").get<double>();
        // Falls back to false and not to the previous key, so a layer hidden at one key shows
        // again at the next, with the brush it had before.
        s.hidden = k.value("hide", false);
        if (k.contains("brush")) {
            s.brush = k["brush"].get<std::string>();
            s.nested.clear();
        }
        // Read after the brush, so a key that gives both ends up with the nested animation.
        if (k.contains("nested")) {
            s.nested = k["nested"].get<std::string>();
            s.brush.clear();
        }
        s.x = k.value("x", s.x);
        s.y = k.value("y", s.y);
        // The common scale comes first so that sx or sy of the same key can still override it:
        // scale 2 with sx 3 gives 3 by 2.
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
        s.hasEvent = k.contains("event");
        s.event = k.value("event", std::string());
        out.push_back(s);
    }
    return out;
}

// A text as one shell word.
std::string shellWord(const std::string& s)
{
    // Inside single quotes the shell expands nothing. A quote in the text closes the word, adds an
    // escaped quote and opens it again, so it's becomes 'it'\''s'.
    std::string out = "'";
    for (char c : s)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Asks the shell whether the name resolves to a command, without running it; the exit status is
// the answer and the output is discarded.
bool haveCommand(const std::string& name)
{
    return std::system(("command -v " + shellWord(name) + " > /dev/null 2>&1").c_str()) == 0;
}

} // namespace

// Keeps the reason and returns false, so that a step can end with "return fail(...)". A later call
// replaces the earlier reason.
bool Generator::fail(const std::string& why)
{
    m_error = why;
    return false;
}

// Runs the whole generation and returns false at the first failure. The order matters: shared
// atlases must exist before the tweened files that look them up, the game data needs the animation
// ids the earlier steps registered, and the tables come last because they list the rows of all of
// them.
bool Generator::run(const Json& given)
{
    // Families that live in files of their own are named by "include": their lists are appended
    // and their objects merged into the description's.
    Json description = given;
    // Walks the list of the description as given, not the merged one, so an "include" inside an
    // included file is merged as data but not followed.
    for (const Json& name : given.value("include", Json::array())) {
        const std::string path = (m_folder.empty() ? std::string() : m_folder + "/") + name.get<std::string>();
        auto text = plat::fs::readFile(path);
        if (!text)
            return fail("cannot read " + path);
        // Parsing with exceptions off gives a discarded value for malformed text, which the next
        // check turns into a message with the path.
        Json part = Json::parse(*text, nullptr, false);
        if (part.is_discarded() || !part.is_object())
            return fail(path + ": not a JSON object");
        // Merges by type: a new key is taken over, two arrays are joined in include order, and of
        // two objects the later file wins for names both hold. Any other repeated key is an error,
        // even when the two values are equal.
        for (auto& [key, value] : part.items()) {
            if (!description.contains(key))
                description[key] = value;
            else if (description[key].is_array() && value.is_array())
                description[key].insert(description[key].end(), value.begin(), value.end());
            else if (description[key].is_object() && value.is_object())
                description[key].update(value);
            else
                return fail(path + ": " + key + " given twice");
        }
    }
    // The names have served their purpose, and lists from included files may have been appended to
    // them.
    description.erase("include");
    // Remembered before the steps start, because a caption picture in skin() reads its words from
    // this folder long before gameData() runs.
    if (description.contains("gameData") && description["gameData"].is_string())
        m_gameDataFolder = description["gameData"].get<std::string>();
    // The steps read required entries with at() and get(), which throw on a missing entry or a
    // wrong type. The catch below turns that into an ordinary failure with a message.
    try {
        for (const Json& sheet : description.value("flipbooks", Json::array()))
            if (!flipbook(sheet))
                return false;
        if (description.contains("atlases"))
            for (const auto& [name, atlas] : description["atlases"].items())
                if (!sharedSheet(name, atlas))
                    return false;
        for (const Json& file : description.value("tweened", Json::array()))
            if (!tweened(file))
                return false;
        for (const Json& picture : description.value("skins", Json::array()))
            if (!skin(picture))
                return false;
        if (description.contains("worldMap") && !worldMap(description["worldMap"]))
            return false;
        if (description.contains("theme") && !theme(description["theme"]))
            return false;
        for (const Json& path : description.value("families", Json::array()))
            if (!family(path.get<std::string>())) {
                // Picture writes may still be running in the background. They are waited for
                // before returning, and their own results are dropped so that the family's error
                // is the one reported.
                for (auto& w : m_imageWrites)
                    w.wait();
                m_imageWrites.clear();
                return false;
            }
        // The queued pictures must be finished, and their errors known, before the run goes on to
        // the game data.
        if (!flushImages() || !checkSources())
            return false;
        if (description.contains("gameData") && !gameData(description["gameData"].get<std::string>()))
            return false;
        if (description.value("patcher", false) && !patcherPictures())
            return false;
    } catch (const nlohmann::json::exception& e) {
        return fail(std::string("description: ") + e.what());
    }
    // Comes after the last step that can append to m_anims or m_sources; a row added later would
    // not reach the tables.
    return writeTables();
}

// Creates the folder and writes the file atomically, so a failed write leaves no half-written file
// under the final name. The path enters m_written once the write has succeeded.
bool Generator::writeText(const std::string& path, const std::string& text)
{
    const std::string full = m_root + "/" + path;
    std::string error;
    if (!plat::fs::makePath(folderOf(full)) || !plat::fs::writeFileAtomic(full, text, &error))
        return fail("cannot write " + full + " " + error);
    m_written.push_back(path);
    return true;
}

// Writes at once and waits for the result. rgba holds four bytes a pixel, row by row from the top;
// the output is a JPEG of quality 95 when jpeg is set, otherwise a PNG.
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

// Queues a PNG to be encoded on another thread. An error does not show here: it is kept in
// m_imageError until flushImages() reports it, so a caller that uses this needs that call
// afterwards.
void Generator::writeImageLater(const std::string& path, int w, int h, std::vector<std::uint8_t> rgba)
{
    // Holds the queue to four pictures, which also bounds the pixel memory it keeps alive: a fifth
    // call first waits for the oldest write. Of several errors the first one is kept.
    while (m_imageWrites.size() >= 4) {
        std::string error = m_imageWrites.front().get();
        if (m_imageError.empty())
            m_imageError = error;
        m_imageWrites.pop_front();
    }
    const std::string full = m_root + "/" + path;
    // The task owns its path and pixels and touches no member of the generator, so it needs no
    // lock and the caller's buffer may go away. It reports through its return value, where an
    // empty text means success.
    m_imageWrites.push_back(std::async(std::launch::async, [full, w, h, rgba = std::move(rgba)]() mutable {
        plat::Image image;
        image.width = w;
        image.height = h;
        image.pixels = std::move(rgba);
        if (!plat::fs::makePath(folderOf(full)) || !plat::writePng(image, full))
            return "cannot write " + full;
        return std::string();
    }));
    // Listed before the write has finished; if it fails, flushImages() makes the run fail.
    m_written.push_back(path);
}

// Waits for all queued writes, even after an error, so that none is still running when it returns.
// True when no write, including those collected earlier in writeImageLater(), left an error.
bool Generator::flushImages()
{
    for (auto& w : m_imageWrites) {
        std::string error = w.get();
        if (m_imageError.empty())
            m_imageError = error;
    }
    // A future gives its result once, so the used ones must go before the next flush.
    m_imageWrites.clear();
    return m_imageError.empty() || fail(m_imageError);
}

// Registers a written animation file as a source and its "rows" as animations that point to it by
// srcID. Nothing goes to disk here; writeTables() does that. The path comes without its extension,
// and origin goes along with the rows to the tables.
bool Generator::rows(const Json& entry, long long srcID, const std::string& path, const std::string& texpath,
                     const std::string& pType, const std::string& origin)
{
    m_sources.push_back({srcID, path + ".dat", texpath, pType, origin});
    // A row must give id and name; without the other entries it has an empty group, no turn and a
    // scale of 1.
    for (const Json& r : entry.value("rows", Json::array()))
        m_anims.push_back({r.at("id").get<long long>(), srcID, r.at("name").get<std::string>(),
                           r.value("group", std::string()), r.value("turn", false), r.value("scale", 1.0), origin});
    return true;
}

// Draws one picture for each key of each animation, packs them into a single atlas and writes the
// atlas with a data file that refers to the pictures by number. The numbers count from 1 and
// depend on the order of drawing, so the drawing loop and the loop that builds the animations must
// walk anims alike.
bool Generator::flipbook(const Json& sheet)
{
    const std::string path = sheet.at("file").get<std::string>();
    const std::string folder = folderOf(path), stem = stemOf(path);
    const double fps = sheet.at("fps").get<double>();
    const FigureStyle style = figureStyle(sheet.value("figure", Json::object()));
    const FigureFrame frame = figureFrame(style);
    // 0 stores no picture turned; 3 turns the third, sixth, ninth and so on.
    const int rotateEvery = sheet.value("rotateEvery", 0);

    std::vector<Json> anims(sheet.at("anims").begin(), sheet.at("anims").end());
    // The sorted order fixes the order of the animations in the file and with it the picture
    // numbers. The stable sort keeps animations of equal name in the order of the description.
    std::stable_sort(anims.begin(), anims.end(), [](const Json& a, const Json& b) {
        return a.at("name").get<std::string>() < b.at("name").get<std::string>();
    });

    // One image per key, in animation order; each keeps the rectangle of its opaque part.
    std::vector<Picture> pictures;
    // Runs parallel to pictures: rects[i] is where picture i sits relative to the figure's origin.
    std::vector<std::array<double, 4>> rects;
    for (const Json& a : anims) {
        const auto keys = a.at("keys").get<std::vector<double>>();
        for (std::size_t i = 0; i < keys.size(); ++i) {
            Canvas full(frame.width, frame.height);
            // The phase is the key's index over the number of keys, not its tick: four keys are
            // drawn at 0, 0.25, 0.5 and 0.75, and a phase of 1 is never reached.
            Pose pose{a.value("action", std::string("stand")), a.value("facing", std::string("SE")),
                      double(i) / keys.size()};
            drawFigure(full, frame, style, pose);
            // Cropping saves atlas space; the rectangle stored below puts the cropped part back in
            // its place.
            const auto b = full.opaqueBounds();
            Picture p{a.at("name").get<std::string>() + "#" + std::to_string(i + 1), crop(full, b)};
            // The picture is not in the list yet, hence the + 1 for its own number.
            p.rotated = rotateEvery > 0 && (pictures.size() + 1) % rotateEvery == 0;
            // Moves the bounds from canvas to figure coordinates: with an origin at x 40, an
            // opaque part from 30 to 50 becomes -10 to 10.
            rects.push_back(
                {b[0] - frame.originX, b[1] - frame.originY, b[2] - frame.originX, b[3] - frame.originY});
            pictures.push_back(std::move(p));
        }
    }
    // The pointers are taken once the list is complete; adding a picture after this could move the
    // elements and leave them dangling.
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

    // Six numbers for each picture: texture 1, the four values of uvOf() and 1 or 0 for turned.
    // The nth group belongs to image number n.
    std::vector<double> uvRects;
    for (const Picture& p : pictures) {
        const auto uv = uvOf(p, *atlas);
        uvRects.insert(uvRects.end(), {1, uv[0], uv[1], uv[2], uv[3], p.rotated ? 1.0 : 0.0});
    }
    auto animList = Table::make();
    // The number of the current animation's first picture, moved on at the end of the loop by its
    // count of keys.
    std::size_t firstImage = 1;
    for (const Json& a : anims) {
        const auto keys = a.at("keys").get<std::vector<double>>();
        const double length = a.at("length").get<double>();
        // With a length of 10, keys 0, 4, 9 pass, while 2, 4 and 0, 10 fail.
        if (keys.empty() || keys.front() != 0 || keys.back() >= length)
            return fail(path + ": keys must start at 0 and lie before the length");
        // Images of one rectangle share it.
        std::vector<std::array<double, 4>> quads;
        std::vector<double> prims, sprites, frames;
        // Gives the number of a rectangle, counted from 1, and adds it when it is new. The
        // comparison is exact, so rectangles that differ by a single pixel stay apart.
        auto quadOf = [&](const std::array<double, 4>& r) {
            auto it = std::find(quads.begin(), quads.end(), r);
            if (it == quads.end()) {
                quads.push_back(r);
                return double(quads.size());
            }
            return double(it - quads.begin() + 1);
        };
        // Adds a closing frame on the last tick when no key lies there: keys 0 and 4 with a length
        // of 10 give ticks 0, 4 and 9. A last key at 9 needs no extra one.
        std::vector<double> ticks = keys;
        if (ticks.back() < length - 1)
            ticks.push_back(length - 1);
        for (std::size_t k = 0; k < ticks.size(); ++k) {
            // The closing frame has no picture of its own, so the index is held at the last key
            // and its image is shown again.
            const std::size_t image = firstImage + std::min(k, keys.size() - 1);
            // Three lists chained by numbers: a frame pairs its tick with a sprite, the sprite
            // names prim k + 1, and the prim pairs an image of the atlas with a rectangle of this
            // animation's list.
            prims.insert(prims.end(), {double(image), quadOf(rects[image - 1])});
            sprites.insert(sprites.end(), {double(k + 1), 1});
            frames.insert(frames.end(), {ticks[k], double(k + 1)});
        }
        // The count of rectangles comes first, then the number 4 and four edges for each: two
        // rectangles make 11 numbers.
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
        // Must match the number of pictures drawn for this animation, or the following animations
        // would show the wrong images.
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
    // Registered after both files are written. The folder of the file serves as texpath, since the
    // atlas lies beside the data file.
    return rows(sheet, sheet.at("srcID").get<long long>(), path, folder, "cFlipBook");
}

// Draws the "images" of a description, packs them into one atlas for each texture, writes those
// and fills out with the texture names, the brush deck and the number of each brush name. Serves
// both a shared atlas and the private one of a single tweened file; what is the text that opens an
// error message.
bool Generator::drawSheet(const Json& desc, int format, const std::string& folder, const std::string& stem,
                          const std::string& what, Sheet& out)
{
    const int rotateEvery = desc.value("rotateEvery", 0);
    // Texture names and sizes come from the description; a file that names none gets its stem.
    struct TextureLayout {
        std::string name;
        // 0 leaves the size open: the width then comes from atlasWidth and the height from the
        // packing.
        int w = 0, h = 0;
    };
    std::vector<TextureLayout> layouts;
    for (const Json& t : desc.value("textures", Json::array())) {
        if (t.is_string())
            layouts.push_back({t.get<std::string>()});
        else
            layouts.push_back({t.at("name").get<std::string>(), t.value("w", 0), t.value("h", 0)});
    }
    // "texture": [w, h] fixes the size of the one texture named after the file.
    if (layouts.empty() && desc.contains("texture") && desc["texture"].is_array())
        layouts.push_back({"png/" + stem + ".png", desc["texture"].at(0).get<int>(), desc["texture"].at(1).get<int>()});
    // A format 1 file stores one texture name, and its brushes carry no texture number.
    if (format == 1 && layouts.size() > 1)
        return fail(what + ": format 1 has one texture");

    std::vector<Picture> pictures;
    // Refers to its picture by index, because the list of pictures still grows while jobs are
    // collected and a pointer could go stale.
    struct DrawJob {
        std::size_t picture;
        std::string kind;
        nlohmann::json params;
        double phase;
    };
    std::vector<DrawJob> jobs;
    // The ordered JSON type keeps the order of the description, which therefore decides the brush
    // numbers.
    for (const auto& [name, image] : desc.at("images").items()) {
        const int frames = image.value("frames", 1);
        for (int i = 1; i <= frames; ++i) {
            // A single frame keeps the plain name; the frames of "spark" become "spark#1",
            // "spark#2" and so on, which is how keys must name them.
            Picture p{frames > 1 ? name + "#" + std::to_string(i) : name,
                      // Two by two samples a pixel: the effect sheets are large, and every build draws them.
                      Canvas(image.at("w").get<int>(), image.at("h").get<int>(), 2)};
            // Four frames run through 0, 0.25, 0.5, 0.75, or through 0.75, 0.5, 0.25, 0 when
            // falling. The "phase" entry counts just for a single frame that is not falling.
            const double phase = image.value("falling", false) ? double(frames - i) / frames
                                 : frames > 1                      ? double(i - 1) / frames
                                                                   : image.value("phase", 0.0);
            p.texture = format == 1 ? 1 : image.value("texture", 1);
            // An image's own "rotated" entry wins over the rotateEvery rule and holds for all its
            // frames.
            p.rotated = image.value("rotated", rotateEvery > 0 && (pictures.size() + 1) % rotateEvery == 0);
            if (p.texture < 1)
                return fail(what + ": texture numbers count from 1");
            // The job is made before the picture is pushed, so the current size is the index the
            // picture will get.
            jobs.push_back({pictures.size(), image.at("draw").get<std::string>(), nlohmann::json(image), phase});
            pictures.push_back(std::move(p));
        }
    }
    // Each picture is drawn on its own canvas, so they draw in parallel and come out the same.
    std::vector<char> ok(jobs.size(), 0);
    std::atomic<std::size_t> next{0};
    // Threads claim jobs through the atomic counter, so each job is drawn once. The results go to
    // separate chars; a vector<bool> would pack several into one byte, and the threads would race
    // on it.
    auto work = [&] {
        for (std::size_t i = next++; i < jobs.size(); i = next++)
            ok[i] = drawEffect(pictures[jobs[i].picture].image, jobs[i].kind, jobs[i].params, jobs[i].phase) ? 1 : 0;
    };
    std::vector<std::thread> workers;
    // hardware_concurrency() may return 0, which the clamp raises to 1; the upper bound is 8
    // threads.
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    // Counts from 1 because the calling thread works too: three jobs on eight threads start two
    // workers.
    for (unsigned t = 1; t < threads && t < jobs.size(); ++t)
        workers.emplace_back(work);
    work();
    // All threads must have finished before ok and the pictures are read below.
    for (std::thread& t : workers)
        t.join();
    // Checked in job order after the join, so the same description names the same drawing in its
    // error however the threads ran.
    for (std::size_t i = 0; i < jobs.size(); ++i)
        if (!ok[i])
            return fail(what + ": unknown drawing " + jobs[i].kind);
    int textureCount = int(layouts.size());
    // Without listed textures, the highest number an image names decides how many there are.
    for (const Picture& p : pictures)
        textureCount = std::max(textureCount, p.texture);
    if (!layouts.empty() && textureCount > int(layouts.size()))
        return fail(what + ": an image names texture " + std::to_string(textureCount) + " of " +
                    std::to_string(layouts.size()));
    std::map<int, Atlas> atlases;
    for (int t = 1; t <= textureCount; ++t) {
        std::vector<Picture*> order;
        for (Picture& p : pictures)
            if (p.texture == t)
                order.push_back(&p);
        // Default names number from the second texture on: png/stem.png, png/stem_2.png,
        // png/stem_3.png.
        const TextureLayout layout = layouts.empty()
                                     ? TextureLayout{"png/" + stem + (t == 1 ? std::string() : "_" + std::to_string(t)) + ".png"}
                                     : layouts[std::size_t(t - 1)];
        auto atlas = pack(order, layout.w > 0 ? layout.w : desc.value("atlasWidth", 256), format == 1 && layout.h == 0);
        if (!atlas)
            return fail(what + ": a picture is wider than " + layout.name);
        // A fixed height is a limit for the packed pictures and then the real height of the atlas.
        // It is set before the atlas is composed and copied, so the picture and the uv values
        // computed from the copy agree on the size.
        if (layout.h > 0) {
            if (atlas->used > layout.h)
                return fail(what + ": the pictures of " + layout.name + " need " + std::to_string(atlas->width) + " x " +
                            std::to_string(atlas->height) + ", more than " + std::to_string(layout.w) + " x " +
                            std::to_string(layout.h));
            atlas->height = layout.h;
        }
        if (!writeImage(folder + layout.name, atlas->width, atlas->height, compose(order, *atlas, Turn::Tweened)))
            return false;
        out.textureNames.push_back(layout.name);
        atlases[t] = *atlas;
    }
    // Walks the pictures in the order of the description, not texture by texture, so packing does
    // not affect brush numbers. A brush takes eight numbers in format 2, where the texture number
    // leads, and seven in format 1.
    for (const Picture& p : pictures) {
        const auto uv = uvOf(p, atlases[p.texture]);
        if (format == 2)
            out.brushDeck.push_back(p.texture);
        out.brushDeck.insert(out.brushDeck.end(), {uv[0], uv[1], uv[2], uv[3], double(p.storedW()),
                                                   double(p.storedH()), p.rotated ? 1.0 : 0.0});
        // The right side is evaluated before the name is inserted, so the first brush gets 1, the
        // second 2, in step with the deck.
        out.brushIndex[p.name] = int(out.brushIndex.size()) + 1;
    }
    out.format = format;
    return true;
}

// Draws an atlas that several tweened files can use and keeps it in m_sheets under its name, where
// tweened() finds it by the "atlas" entry. A name may be used once.
bool Generator::sharedSheet(const std::string& name, const Json& desc)
{
    if (m_sheets.count(name))
        return fail("atlas " + name + ": named twice");
    Sheet s;
    const std::string folder = desc.at("folder").get<std::string>();
    if (!drawSheet(desc, desc.value("format", 2), folder, name, "atlas " + name, s))
        return false;
    m_sheets[name] = std::move(s);
    return true;
}

// Writes one keyframe animation file with its own or a shared atlas. Format 1 holds a flat list of
// animations and frames with named fields; format 2 holds groups of animations by name, and its
// frames are plain rows read by position.
bool Generator::tweened(const Json& desc)
{
    const std::string path = desc.at("file").get<std::string>();
    const std::string folder = folderOf(path), stem = stemOf(path);
    const int format = desc.value("format", 2);
    const double fps = desc.at("fps").get<double>();
    if (format != 1 && format != 2)
        return fail(path + ": format must be 1 or 2");

    // used points either to this local sheet or to an entry of m_sheets, so both cases read the
    // same below.
    Sheet own;
    const Sheet* used = &own;
    if (desc.contains("atlas")) {
        auto it = m_sheets.find(desc["atlas"].get<std::string>());
        if (it == m_sheets.end())
            return fail(path + ": no atlas " + desc["atlas"].get<std::string>());
        // The brush decks of the two formats differ in the count of numbers for each brush, so a
        // sheet cannot serve the other one.
        if (it->second.format != format)
            return fail(path + ": the atlas " + it->first + " is of the other format");
        used = &it->second;
    } else if (!drawSheet(desc, format, folder, stem, path, own)) {
        return false;
    }
    const std::vector<std::string>& textureNames = used->textureNames;
    const std::vector<double>& brushDeck = used->brushDeck;
    const std::map<std::string, int>& brushIndex = used->brushIndex;

    // What a key shows, as the file stores it: -1 for hidden, a text "nest/name" for a nested
    // animation, else the brush number. Nothing comes back for a brush the sheet lacks, which
    // includes a visible key that has not been given any. Nested names are passed on without a
    // lookup.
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

    // Both are prepared, but each format fills its own: groups by name for format 2, the list for
    // format 1.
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
                    // Ticks must rise strictly and stay below the length, so that the durations
                    // computed next are above 0; two keys on one tick fail.
                    if ((i > 0 && k.tick <= keys[i - 1].tick) || k.tick >= length)
                        return fail(path + ": keys run in order inside the length (" + group + " " + name + " layer " +
                                    std::to_string(layerNo) + " tick " + norva::toText(Value(k.tick)) + ")");
                    // A key lasts until the next one, the last until the end: keys 0 and 4 in a
                    // length of 10 last 4 and 6.
                    const double duration = (i + 1 < keys.size() ? keys[i + 1].tick : length) - k.tick;
                    auto brush = brushOf(k);
                    if (!brush)
                        return fail(path + ": unknown brush " + k.brush);
                    // A text brush can come only from a nested animation; hidden keys and brushes
                    // are numbers.
                    if (format == 1 && brush->isString())
                        return fail(path + ": format 1 has no nested animations");
                    const double a = k.alpha;
                    // A hidden key gets no transform in this format. The colour is stored
                    // multiplied by the alpha: rgb 1, 0.5, 0 at alpha 0.5 becomes 0.5, 0.25, 0.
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
                    // The reader keeps a, b, c, d as angles over the scale: a scale of 0 cannot be
                    // stored, and a turn of more than a quarter between two keys of one brush
                    // would come back as a shorter one.
                    if (!k.hidden && (k.sx == 0 || k.sy == 0))
                        return fail(path + ": a scale of 0 cannot be stored (" + group + " " + name + " layer " +
                                    std::to_string(layerNo) + " tick " + norva::toText(Value(k.tick)) + ")");
                    // Looks at the directly preceding key, so a hidden key between two others
                    // lifts the limit. Nested keys have an empty brush and thus count as one brush
                    // among themselves. A turn from 0 to 90 passes and 0 to 91 fails; the small
                    // term absorbs rounding.
                    if (i > 0 && !k.hidden && !keys[i - 1].hidden && keys[i - 1].brush == k.brush &&
                        std::abs(k.rot - keys[i - 1].rot) > 90 + 1e-9)
                        return fail(path + ": a turn of more than a quarter between two keys (" + group + " " + name +
                                    " layer " + std::to_string(layerNo) + " tick " + norva::toText(Value(k.tick)) + ")");
                    const double r = k.rot * M_PI / 180, cs = std::cos(r), sn = std::sin(r);
                    // The row is read by position, so an entry must not move: tick, duration and
                    // brush, then 15 numbers, the blend mode and 10 more numbers. That makes 29
                    // entries, or 30 with an event.
                    auto row = numbers({k.tick, duration});
                    row->push(*brush);
                    for (double v : {k.x, k.y, 0.0, 0.0, 0.0, k.rot, k.sx, k.sy, 1.0, k.rgb[0] * a,
                                     k.rgb[1] * a, k.rgb[2] * a, a, 0.0, 0.0})
                        row->push(num(v));
                    row->push(Value(k.blend));
                    // After the four offsets comes the matrix of scaling followed by turning, then
                    // the position: a turn of 90 with scales 2 and 1 gives 0, 2, -1, 0.
                    for (double v : {k.offset[0], k.offset[1], k.offset[2], k.offset[3], k.sx * cs, k.sx * sn,
                                     -k.sy * sn, k.sy * cs, k.x, k.y})
                        row->push(num(v));
                    // The optional entry stands last, so leaving it out shifts nothing else.
                    if (k.hasEvent)
                        row->push(Value(k.event));
                    frames->push(Value(row));
                }
                const std::string layerName = "Layer " + std::to_string(layerNo);
                layers->push(Value(Table::record(
                    {{"name", Value(layerName)}, {"length", Value(length)}, {"frames", Value(frames)}})));
            }
            // The list form has to carry the animation's name as a field; in a group the name is
            // the key.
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
    // Files that share a texture folder name it; the rest find their textures beside them.
    return rows(desc, desc.at("srcID").get<long long>(), path, desc.value("texpath", folder), "cTweened");
}

// Writes the map's data file with its three layers and then the world picture, cut into JPEG
// tiles. The points are checked against the size of the whole picture before anything is written.
bool Generator::worldMap(const Json& desc)
{
    const std::string path = desc.at("file").get<std::string>();
    const int columns = desc.at("columns").get<int>(), rowCount = desc.at("rows").get<int>();
    const int tile = desc.at("tileSize").get<int>(), quality = desc.value("quality", 90);
    const int width = columns * tile, height = rowCount * tile;
    if (columns < 1 || rowCount < 1 || tile < 1 || width > plat::MAX_IMAGE_SIDE || height > plat::MAX_IMAGE_SIDE)
        return fail(path + ": the world picture needs 1 to " + std::to_string(plat::MAX_IMAGE_SIDE) + " pixels a side");

    // Makes a map object of a point, or nothing when it lies off the picture; x equal to the width
    // is already off. The shape and type given by the caller are defaults that the point's own
    // entries replace.
    auto point = [&](const Json& p, const std::string& shape, const std::string& type) -> std::optional<Value> {
        const double x = p.at("x").get<double>(), y = p.at("y").get<double>();
        if (x < 0 || y < 0 || x >= width || y >= height)
            return std::nullopt;
        return Value(Table::record({{"name", Value(p.at("name").get<std::string>())},
                                    {"type", Value(p.value("type", type))},
                                    {"shape", Value(p.value("shape", shape))},
                                    {"x", Value(x)},
                                    {"y", Value(y)},
                                    {"width", Value(0)},
                                    {"height", Value(0)},
                                    {"rotation", Value(0)},
                                    {"visible", Value(true)},
                                    {"properties", Value(Table::make())}}));
    };
    // The positions of the chapters, handed to drawWorld() later; the effect points are not part
    // of it.
    std::vector<std::array<double, 2>> landmarks;
    auto chapters = Table::make();
    for (const Json& c : desc.at("chapters")) {
        auto p = point(c, "rectangle", "");
        if (!p)
            return fail(path + ": chapter point " + c.at("name").get<std::string>() + " lies off the picture");
        chapters->push(*p);
        landmarks.push_back({c.at("x").get<double>(), c.at("y").get<double>()});
    }
    auto effects = Table::make();
    for (const Json& e : desc.at("effects")) {
        auto p = point(e, "ellipse", "loop");
        if (!p)
            return fail(path + ": effect point " + e.at("name").get<std::string>() + " lies off the picture");
        effects->push(*p);
    }
    // The fields that the three layers have in common; the caller adds the image or the objects.
    auto layer = [](const std::string& name, const std::string& type, bool visible) {
        return Table::record({{"name", Value(name)},
                              {"type", Value(type)},
                              {"opacity", Value(1)},
                              {"visible", Value(visible)},
                              {"properties", Value(Table::make())}});
    };
    auto background = layer("BG", "imagelayer", true);
    background->set("image", Value(desc.at("background").get<std::string>()));
    // Marked invisible, unlike the other two layers: it carries the chapter points as data.
    auto objects = layer("Object", "objectgroup", false);
    objects->set("objects", Value(chapters));
    auto effectLayer = layer("Effect", "objectgroup", true);
    effectLayer->set("objects", Value(effects));
    auto layers = Table::make();
    // The list order is the layer order in the file: background, chapter points, effects.
    for (const TablePtr& l : {background, objects, effectLayer})
        layers->push(Value(l));
    auto map = Table::record({{"version", Value("1.1")},
                              {"exportVersion", Value("1.0")},
                              {"orientation", Value("orthogonal")},
                              {"width", Value(desc.value("cellsWide", 100))},
                              {"height", Value(desc.value("cellsHigh", 50))},
                              {"tilewidth", Value(desc.value("cellSize", 72))},
                              {"tileheight", Value(desc.value("cellSize", 72))},
                              {"properties", Value(Table::make())},
                              {"tilesets", Value(Table::make())},
                              {"layers", Value(layers)}});
    std::string error;
    auto text = norva::writeDataFile(Value(map), &error);
    if (!text)
        return fail(path + ": " + error);
    if (!writeText(path + ".dat", *text))
        return false;

    // One picture, cut into tiles, so neighbouring tiles continue each other.
    const auto picture = drawWorld(width, height, landmarks, desc.value("picture", Json::object()));
    const std::string tiles = desc.at("tileFolder").get<std::string>();
    for (int c = 1; c <= columns; ++c)
        for (int r = 1; r <= rowCount; ++r) {
            plat::Image image;
            image.width = image.height = tile;
            image.pixels.resize(std::size_t(tile) * tile * 4);
            for (int y = 0; y < tile; ++y) {
                // Byte offset of the tile's row y in the whole picture. For column 2, row 1 and y
                // 3, with tiles of 256 in a width of 1024, this is (3 * 1024 + 256) * 4 = 13312.
                const std::size_t from = ((std::size_t(r - 1) * tile + y) * width + std::size_t(c - 1) * tile) * 4;
                std::copy_n(picture.begin() + std::ptrdiff_t(from), std::size_t(tile) * 4,
                            image.pixels.begin() + std::ptrdiff_t(std::size_t(y) * tile * 4));
            }
            // Column first, then row, both counted from 1: the third column of the second row is
            // map_3_2.jpg.
            const std::string name = tiles + "map_" + std::to_string(c) + "_" + std::to_string(r) + ".jpg";
            const std::string full = m_root + "/" + name;
            // Written directly, not through writeImage(), because the quality comes from the
            // description.
            if (!plat::fs::makePath(folderOf(full)) || !plat::writeJpg(image, full, quality))
                return fail("cannot write " + full);
            m_written.push_back(name);
        }
    return true;
}

namespace {

// A class value stands in the written text as a bound name; until then it is this text.
std::string classMark(const std::string& name)
{
    return "@class:" + name + "@";
}

// True for "skinClass" itself and for longer keys that end in "SkinClass", such as "barSkinClass";
// a bare "SkinClass" is not one.
bool isClassKey(const std::string& key)
{
    return key == "skinClass" || (key.size() > 9 && key.compare(key.size() - 9, 9, "SkinClass") == 0);
}

// Converts texts, booleans, numbers and lists of these, nested to any depth. Null and objects give
// nothing, and one such element makes the whole list fail.
std::optional<Value> styleValue(const Json& j)
{
    if (j.is_string())
        return Value(j.get<std::string>());
    if (j.is_boolean())
        return Value(j.get<bool>());
    if (j.is_number())
        return num(j.get<double>());
    if (j.is_array()) {
        auto t = Table::make();
        for (const Json& e : j) {
            auto v = styleValue(e);
            if (!v)
                return std::nullopt;
            t->push(*v);
        }
        return Value(t);
    }
    return std::nullopt;
}

// The tree with every class the reader made turned back into its mark, to compare with what was
// written.
Value marked(const Value& v)
{
    // The inverse of the replacement in theme(): a class reference becomes the mark with its name.
    // Tables are rebuilt recursively with their keys, and other values pass through unchanged.
    if (auto ref = v.isObject() ? v.asObjectOf<norva::DataClassRef>() : nullptr)
        return Value(classMark(ref->name()));
    if (!v.isTable())
        return v;
    auto out = Table::make();
    v.asTable()->forEach([&](const Value& k, const Value& e) { out->set(k, marked(e)); });
    return Value(out);
}

} // namespace

// Writes the style table as a module text, since its class values must be names bound in that text
// and not strings. The finished text is parsed again and compared with the intended table before
// it is written, so a mismatch leaves no file.
bool Generator::theme(const Json& desc)
{
    const std::string path = desc.at("file").get<std::string>();
    auto table = Table::make();
    for (const auto& [name, states] : desc.at("entries").items()) {
        auto entry = Table::make();
        for (const auto& [state, styles] : states.items()) {
            auto st = Table::make();
            for (const auto& [key, value] : styles.items()) {
                if (isClassKey(key)) {
                    const std::string cls = value.is_string() ? value.get<std::string>() : std::string();
                    // These are the two names the module text binds at its top; another one would
                    // be undefined there.
                    if (cls != "Sprite" && cls != "NinePatch")
                        return fail(path + ": " + name + " " + state + " " + key + " names no display class (Sprite or NinePatch)");
                    st->set(key, Value(classMark(cls)));
                    continue;
                }
                auto v = styleValue(value);
                if (!v)
                    return fail(path + ": " + name + " " + state + " " + key + " is no style value");
                st->set(key, *v);
            }
            entry->set(state, Value(st));
        }
        table->set(name, Value(entry));
    }
    std::string error;
    // The bare value without a file's wrapping, because it is placed behind "local Theme = "
    // below. It still holds the marks and serves as the reference for the comparison.
    auto literal = norva::writeDataValue(Value(table), &error);
    if (!literal)
        return fail(path + ": " + error);
    // The data writer writes no classes: the module form binds the two and names them.
    std::string body = *literal;
    // Replaces each mark together with its quotes, so the string "@class:Sprite@" becomes the bare
    // name Sprite. The search goes on from the same place; the inserted name contains no mark, so
    // it ends.
    for (const char* cls : {"Sprite", "NinePatch"}) {
        const std::string quoted = "\"" + classMark(cls) + "\"";
        for (auto at = body.find(quoted); at != std::string::npos; at = body.find(quoted, at))
            body.replace(at, quoted.size(), cls);
    }
    const std::string text = "local Sprite = require(\"norva/display/Sprite\")\n"
                             "local NinePatch = require(\"norva/display/NinePatch\")\n"
                             "local Theme = " + body + "\nreturn Theme\n";
    auto back = norva::parseDataFile(text, &error);
    if (!back)
        return fail(path + ": the written skin does not read back: " + error);
    // The classes are turned back into marks first, since the data writer takes none; the result
    // must then equal the first literal character by character.
    auto again = norva::writeDataValue(marked(*back), &error);
    if (!again || *again != *literal)
        return fail(path + ": the written skin reads back as another table");
    return writeText(path + ".dat", text);
}

// Draws one interface picture: either a caption, with words looked up by key and an optional plate
// beneath, or a drawing of the kind named by "draw".
bool Generator::skin(const Json& desc)
{
    const std::string path = desc.at("file").get<std::string>();
    const int w = desc.at("w").get<int>(), h = desc.at("h").get<int>();
    if (w < 1 || h < 1 || w > 4096 || h > 4096)
        return fail(path + ": a skin picture needs a size from 1 to 4096");
    Canvas canvas(w, h);
    const std::string kind = desc.at("draw").get<std::string>();
    if (kind == "caption") {
        // A player text: its words are kept with the other texts, drawn in the system font.
        if (!m_captions) {
            // Loaded at the first caption and kept for the following ones. The folder comes from
            // the "gameData" entry that run() stored beforehand.
            const std::string file = (m_folder.empty() ? "" : m_folder + "/") + m_gameDataFolder + "/texts.json";
            auto text = plat::fs::readFile(file);
            const Json j = text ? Json::parse(*text, nullptr, false) : Json();
            // A file that could not be read leaves j null and one that does not parse leaves it
            // discarded; neither is an object, so both end in this message.
            if (!j.is_object() || !j.contains("captions") || !j["captions"].contains("rows"))
                return fail(file + ": no captions.rows for " + path);
            m_captions.emplace();
            // Column 0 is the key and column 1 the words; of two rows with the same key the later
            // one stays.
            for (const Json& row : j["captions"]["rows"])
                (*m_captions)[row.at(0).get<std::string>()] = row.at(1).get<std::string>();
        }
        const std::string key = desc.at("caption").get<std::string>();
        const auto found = m_captions->find(key);
        if (found == m_captions->end())
            return fail(path + ": texts.json has no caption " + key);
        // A plate under the words ("frame" or "disk") when the picture gives one a fill.
        if (desc.contains("fill") && !drawSkin(canvas, desc.value("plate", std::string("frame")), desc))
            return fail(path + ": unknown plate " + desc.value("plate", std::string()));
        std::string why;
        const int size = desc.value("size", 24);
        const Colour ink = parseColour(desc.value("ink", "#ffffff")), edge = parseColour(desc.value("edge", "#000000"));
        // A line that stands above the middle of its plate (a panel's heading) names its centre.
        const bool drawn = desc.contains("textY")
                               ? drawCaptionAt(canvas, found->second, w / 2.0, desc.at("textY").get<double>(), size,
                                               ink, edge, desc.value("outline", 2), &why)
                               : drawCaption(canvas, found->second, size, ink, edge, desc.value("outline", 2), &why);
        if (!drawn)
            return fail(path + ": " + why);
        return writeImage(path, w, h, canvas.rgba8());
    }
    if (!drawSkin(canvas, kind, desc))
        return fail(path + ": unknown skin drawing " + kind);
    return writeImage(path, w, h, canvas.rgba8());
}

// Expands the game description folder and writes all that comes of it: tables, pictures, sounds
// and placeholder animations. Everything that can fail cheaply, such as the description, the
// bindings and the tools, is checked before the drawing starts.
bool Generator::gameData(const std::string& folder)
{
    // The animation ids registered so far. The data set makes no placeholders for them.
    std::set<long long> content;
    for (const AnimRow& r : m_anims)
        content.insert(r.id);
    GameData data;
    if (!data.build(m_folder.empty() ? folder : m_folder + "/" + folder, content))
        return fail(data.error());
    // The families' rows before the slow part, so that a binding error fails the build at once.
    std::set<long long> bound;
    // Fills bound with ids that need no placeholder row any more; the last loop skips these.
    if (!bindPlan(data.plan(), bound))
        return false;
    // A tool is required just when some sound needs it; composed music is written from its samples
    // and needs neither.
    bool sox = false, speech = false;
    for (const GameData::SoundSource& s : data.sounds()) {
        sox = sox || !s.sox.empty();
        speech = speech || !s.say.empty();
    }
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
    for (const GameData::SoundSource& s : data.sounds()) {
        // Music takes precedence: when samples are present they are written as WAV data and the
        // other two fields are not looked at.
        if (!s.music.empty() ? !writeText(s.path, wavBytes(s.music)) : !synthesise(s.path, s.sox, s.say))
            return false;
    }
    for (const GameData::Placeholder& p : data.placeholders()) {
        if (bound.count(p.id))
            continue;
        m_anims.push_back({p.id, p.srcID, p.name, p.group, p.turn, 1.0, "ids.json placeholder (" + p.unit + ")"});
        m_report.push_back("placeholder " + std::to_string(p.id) + " (" + p.unit + "): demo source " +
                           std::to_string(p.srcID) + " " + p.name + (p.turn ? " turned" : ""));
    }
    m_report.insert(m_report.end(), data.report().begin(), data.report().end());
    return true;
}

// Makes one sound file by a shell command: a synthesised tone when sox arguments are given,
// otherwise the text spoken and converted. With both present, the text is ignored. Paths and
// arguments go through shellWord(), so spaces and quotes in them reach the tools intact.
bool Generator::synthesise(const std::string& path, const std::vector<std::string>& sox, const std::string& say)
{
    const std::string full = m_root + "/" + path;
    if (!plat::fs::makePath(folderOf(full)))
        return fail("cannot write " + full);
    // -R: sox's noise and dither repeat from run to run, so the bytes do too.
    const std::string format = " -R -r 22050 -c 1 -b 16 -e signed-integer ";
    std::string cmd;
    // An intermediate file next to the target, removed by the last command of the chain.
    const std::string spoken = full + ".speech.wav";
    if (!sox.empty()) {
        // -n stands for no input file. The format options come right before the output name
        // because sox applies them to the file that follows.
        cmd = "sox -R -n" + format + shellWord(full) + " synth";
        for (const std::string& a : sox)
            cmd += " " + shellWord(a);
    } else {
        // The speech is converted to the same rate, channel count and sample size as the
        // synthesised sounds. The && chain stops at the first command that fails and passes its
        // status on.
        cmd = "espeak-ng -v cmn -w " + shellWord(spoken) + " " + shellWord(say) + " && sox " + shellWord(spoken) +
              format + shellWord(full) + " && rm -f " + shellWord(spoken);
    }
    // Any status but 0 is a failure. The error stream is left open, so the tool's own message is
    // still seen.
    if (std::system((cmd + " > /dev/null").c_str()) != 0)
        return fail("cannot synthesise " + path + ": " + cmd);
    m_written.push_back(path);
    return true;
}

// Turns the collected animation and source rows into the two index tables. The cells are texts in
// the order of the columns named in the constructors, so a new column needs a cell at the same
// place in the matching loop.
bool Generator::writeTables()
{
    DataTable anim("AnimData.json", {"ID", "srcID", "name", "turn", "layerGroup", "scale"},
                   {"I", "I", "S", "B", "S", "F"});
    DataTable source("PlayerSrcData.json", {"ID", "file", "texpath", "pType"}, {"I", "S", "S", "S"});
    std::string error;
    // Checked again although run() did it before, because gameData() has added animation rows
    // since.
    if (!checkSources())
        return false;
    for (const AnimRow& r : m_anims)
        if (!anim.add({r.id, "", {std::to_string(r.id), std::to_string(r.srcID), r.name, r.turn ? "true" : "false",
                                  r.group, norva::toText(Value(r.scale))}, r.origin}, error))
            return fail(error);
    for (const SourceRow& r : m_sources)
        if (!source.add({r.id, "", {std::to_string(r.id), r.file, r.texpath, r.pType}, r.origin}, error))
            return fail(error);
    // The source table is written only after the animation table has succeeded.
    return writeText("games/r/cfg/AnimData.json", anim.text()) &&
           writeText("games/r/cfg/PlayerSrcData.json", source.text());
}


namespace {

using Rgb = PatcherRgb;

// Sets one pixel of a buffer w pixels wide. Nothing is checked: x must lie below w and y inside
// the buffer, since an x equal to w would land at the start of the next row. With w 960, the pixel
// at 2, 1 starts at byte (960 + 2) * 4 = 3848.
void put(std::vector<std::uint8_t>& px, int w, int x, int y, Rgb c, int a = 255)
{
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
    px[i] = static_cast<std::uint8_t>(c.r);
    px[i + 1] = static_cast<std::uint8_t>(c.g);
    px[i + 2] = static_cast<std::uint8_t>(c.b);
    px[i + 3] = static_cast<std::uint8_t>(a);
}

// Fills a rectangle whose right and bottom edges are excluded: 10 to 60 covers 50 pixels. It draws
// nothing when an end does not exceed its start, and it must lie inside the picture, as put()
// requires.
void box(std::vector<std::uint8_t>& px, int w, int x0, int y0, int x1, int y1, Rgb c, int a = 255)
{
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            put(px, w, x, y, c, a);
}

} // namespace

// Draws the patcher's five pictures from fixed sizes and colours, without any input from the
// description. Each block has its own buffer and writes its picture before the next one starts.
bool Generator::patcherPictures()
{
    // The background: a vertical gradient, with one flat band at the bottom under the labels.
    {
        const int w = 960, h = 640;
        std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
        for (int y = 0; y < h; ++y) {
            // Dividing by h - 1 makes t run from exactly 0 in the top row to 1 in the bottom one.
            // Row 320 has t of about 0.501 and gets the colour 70, 130, 190; rows from
            // PATCHER_BAND_TOP down take the flat colour instead.
            const double t = y / double(h - 1);
            const Rgb c = y >= PATCHER_BAND_TOP ? PATCHER_BAND
                                                : Rgb{int(40 + 60 * t), int(90 + 80 * t), int(160 + 60 * t)};
            for (int x = 0; x < w; ++x)
                put(px, w, x, y, c);
        }
        // The one picture here written as a JPEG; the others use the PNG default, which keeps
        // their alpha.
        if (!writeImage("patcher/res/bg_1.jpg", w, h, px, true))
            return false;
    }
    // The bar's background: a frame around a dark trough at the insets 47, 28, 21, 18.
    {
        const int w = 564, h = 68;
        std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
        box(px, w, 0, 0, w, h, PATCHER_FRAME);
        // The insets are left, top, right and bottom. The trough spans 47 to 543 and 28 to 50,
        // which is 496 by 22 and so the exact size of the bar drawn next; the two must change
        // together.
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
        // Starts out all zero, so what the boxes leave uncovered around each tile stays fully
        // transparent.
        std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4, 0);
        for (int i = 0; i < 8; ++i) {
            const int x0 = i * tile;
            // The light square of 50 pixels is drawn first and the coloured one of 38 over it,
            // which leaves a ring 6 pixels wide. Swapped, the light square would cover the colour.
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
        // The boxes are painted from the outside in: the plate, a mark of 320 by 120, and an
        // opening of 240 by 40 in the plate's colour, which leaves a mark 40 pixels thick on all
        // sides.
        box(px, w, 0, 0, w, h, {30, 60, 120});
        box(px, w, 40, 40, 360, 160, {240, 200, 60});
        box(px, w, 80, 80, 320, 120, {30, 60, 120});
        if (!writeImage("patcher/res/logo_1.png", w, h, px))
            return false;
    }
    return true;
}

} // namespace contentgen

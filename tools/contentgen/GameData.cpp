/*
 * Turns ten JSON description files into the game's data tables and gathers what goes with them:
 * pictures, sound sources, planned animations and placeholders. build() parses the files, then
 * runs its steps in a fixed order; a step creates tables with table(), fills them with add(), and
 * ends the run through fail() at the first problem. Earlier steps feed later ones: heroes() and
 * world() register views and sound sets, which soundSources() and views() turn into rows. The last
 * two steps read the finished cells back to test references and fight balance. draw() is a
 * separate entry that paints the registered backgrounds and icons, so it has to follow a build.
 */
#include "GameData.h"

#include "Canvas.h"
#include "Drawings.h"
#include "Music.h"
#include "norva/core/Value.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <map>
#include <cmath>
#include <cstdio>
#include <functional>

namespace contentgen {

namespace {

using Json = nlohmann::ordered_json;

// These names serve twice: load() adds ".json" to find the description, and the steps look the
// parsed text up under the same name in m_files. All of them are read before the first step runs
// because steps look across descriptions: heroes() reads "ids" and world() reads "economy".
const char* const FILES[] = {"constants", "texts", "world", "heroes", "economy", "stories", "sounds", "hub", "ids",
                             "guide"};

// The view's size in points, used as half-open ranges: x = 0 is inside, x = 960 is not.
// drawBackgrounds() also takes it as the size in pixels of a map picture, so path and base
// coordinates can be painted without scaling.
constexpr double VIEW_W = 960, VIEW_H = 640;
// The enemy kind that world() adds to every chapter beside the kinds the chapter lists. It comes
// alone in the extra wave of a boss mission, and its loot row gets one more box.
constexpr int BOSS_KIND = 9;
// Chapter missions are numbered 70000 + 10 (c - 1) + n, so the first mission of a 31st chapter
// would arrive at this same number. balance() passes this mission over by its id, which is why
// world() insists that the description uses it.
constexpr long long FIRE_MISSION = 70301;

// A number as a cell holds it: whole numbers without a point, others in the shortest form.
std::string num(double d)
{
    // The comparison also catches negative zero, which equals 0 but may be written with a sign; it
    // is replaced by plain 0.0 before the conversion.
    return norva::toText(norva::Value(d == 0 ? 0.0 : d));
}
// Ids take this overload so that they are written digit by digit from the whole number and do not
// pass through a double.
std::string num(long long v)
{
    return std::to_string(v);
}
// Needed beside the other two: an int converts equally well to double and to long long, so without
// this overload a call such as num(s) with an int would be ambiguous and would not compile.
std::string num(int v)
{
    return std::to_string(v);
}

// A description value as a table-literal cell: lists become {a, b}, texts are quoted.
std::string lit(const Json& j)
{
    // Lists nest by recursion: [[1, 2], [3, 4]] becomes {{1, 2}, {3, 4}}, and an empty list
    // becomes {}.
    if (j.is_array()) {
        std::string out = "{";
        for (std::size_t i = 0; i < j.size(); ++i)
            out += (i ? ", " : "") + lit(j[i]);
        return out + "}";
    }
    // Whole and broken numbers both go through double here, so a whole number is exact up to 2 to
    // the power of 53, far above the ids in use.
    if (j.is_number())
        return num(j.get<double>());
    if (j.is_boolean())
        return j.get<bool>() ? "true" : "false";
    if (j.is_string()) {
        std::string out = "\"";
        // Quotes and backslashes get a backslash in front, so a"b is written as "a\"b". Other
        // characters, line breaks among them, are copied as they are.
        for (char c : j.get<std::string>()) {
            if (c == '"' || c == '\\')
                out += '\\';
            out += c;
        }
        return out + "\"";
    }
    // What is left is null or an object; both are written as the empty list.
    return "{}";
}

std::string flag(bool b)
{
    return b ? "true" : "false";
}

struct Point {
    double x, y;
};

double distance(Point a, Point b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// A path as the battle walks it: start, way points, end.
std::vector<Point> pathPoints(const Json& path)
{
    // The result has two points or more even when "points" is empty, so callers can count segments
    // from index 1 and use front() and back() as start and end. Just the first two coordinates of
    // a point are read.
    std::vector<Point> out;
    out.push_back({path.at("start")[0].get<double>(), path.at("start")[1].get<double>()});
    for (const Json& p : path.at("points"))
        out.push_back({p[0].get<double>(), p[1].get<double>()});
    out.push_back({path.at("end")[0].get<double>(), path.at("end")[1].get<double>()});
    return out;
}

// The length of a path that lies within `range` of a point, summed over the path in steps of a
// point (enough for ranges of a hundred points and more).
double lengthInRange(const std::vector<Point>& pts, Point centre, double range)
{
    // Each segment is cut into equal steps no longer than one point, and a step counts with its
    // whole length when its middle lies in range. A segment of 10.4 points gets 11 steps of about
    // 0.945.
    double inside = 0;
    for (std::size_t i = 1; i < pts.size(); ++i) {
        const double len = distance(pts[i - 1], pts[i]);
        // Two equal neighbouring points have length 0; they get a single step that adds nothing to
        // the sum.
        const int steps = std::max(1, int(std::ceil(len)));
        for (int s = 0; s < steps; ++s) {
            const double t = (s + 0.5) / steps;
            const Point p{pts[i - 1].x + (pts[i].x - pts[i - 1].x) * t, pts[i - 1].y + (pts[i].y - pts[i - 1].y) * t};
            if (distance(p, centre) <= range)
                inside += len / steps;
        }
    }
    return inside;
}

double distanceToPath(const std::vector<Point>& pts, Point c)
{
    // For each segment the point is projected onto the segment's line and the place is held
    // between its ends. For the segment (0, 0) to (10, 0) and the point (13, 4), t is 1.3, held to
    // 1, and the distance to (10, 0) is 5. Fewer than two points leave the huge starting value.
    double best = 1e18;
    for (std::size_t i = 1; i < pts.size(); ++i) {
        const double dx = pts[i].x - pts[i - 1].x, dy = pts[i].y - pts[i - 1].y;
        const double l2 = dx * dx + dy * dy;
        // A segment of length 0 has no direction to project on; t = 0 measures to its first point
        // and avoids dividing by zero.
        double t = l2 > 0 ? ((c.x - pts[i - 1].x) * dx + (c.y - pts[i - 1].y) * dy) / l2 : 0;
        t = std::clamp(t, 0.0, 1.0);
        best = std::min(best, distance(c, {pts[i - 1].x + dx * t, pts[i - 1].y + dy * t}));
    }
    return best;
}

// A stretch of road: a band of half width `r` around a segment, its edge smoothed over a pixel.
// One distance per pixel keeps a whole map quick to draw.
void drawRoad(Canvas& c, Point a, Point b, double r, const Colour& colour)
{
    // Limits the work to the pixels the band can touch: the segment's box, widened by the half
    // width and one pixel for the soft edge, then cut to the canvas. For a segment wholly outside,
    // the loops below do not run.
    const int x0 = std::max(0, int(std::floor(std::min(a.x, b.x) - r - 1)));
    const int x1 = std::min(c.width() - 1, int(std::ceil(std::max(a.x, b.x) + r + 1)));
    const int y0 = std::max(0, int(std::floor(std::min(a.y, b.y) - r - 1)));
    const int y1 = std::min(c.height() - 1, int(std::ceil(std::max(a.y, b.y) + r + 1)));
    const std::vector<Point> seg{a, b};
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            // The distance is taken from the pixel's centre. With r = 22 a pixel is covered fully
            // up to a distance of 21.5, by half at 22 and not at all from 22.5 on, which gives the
            // one-pixel soft edge.
            const double cover = std::clamp(r + 0.5 - distanceToPath(seg, {x + 0.5, y + 0.5}), 0.0, 1.0);
            if (cover > 0)
                c.set(x, y, c.at(x, y).mix(colour, cover));
        }
}

// How the placeholder of a unit's view is drawn by the demo knight: its facing and action
// (west views are the east ones turned; moves and hurts stand; single views stand facing front).
void knightView(const std::string& view, std::string& name, bool& turn)
{
    // Both results are written on every call, so the caller need not clear them. Examples:
    // "AttackNW" gives "AttackNE" turned, "MoveSW" gives "StandSE" turned, "HurtF" gives "StandF".
    // A view name with none of the four prefixes keeps the defaults and also gives "StandF".
    turn = false;
    std::string action = "Stand", facing = "F";
    for (const char* a : {"Stand", "Move", "Attack", "Hurt"}) {
        // A prefix test; none of the four words begins with another, so one at most matches, and
        // what follows it is the facing.
        const std::string s(a);
        if (view.rfind(s, 0) == 0) {
            action = s == "Attack" ? "Attack" : "Stand";
            facing = view.substr(s.size());
        }
    }
    if (facing == "SW" || facing == "NW") {
        turn = true;
        facing = facing == "SW" ? "SE" : "NE";
    }
    // Runs after the west facings have been turned into east ones; moved above that step it would
    // send SW and NW to the front view. An empty facing or an unknown one also ends here.
    if (facing != "SE" && facing != "NE")
        facing = "F";
    // The attack is kept for the two slanted facings alone, so "AttackF" becomes "StandF".
    if (action == "Attack" && facing == "F")
        action = "Stand";
    name = action + facing;
}

// A text format of the game: only %s, %d and %%, and exactly `arity` of the first two.
bool formatOk(const std::string& text, int arity, std::string& why)
{
    // `why` is written just on failure. "%s: %d%%" counts 2, because the doubled sign takes no
    // value.
    int count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%')
            continue;
        if (i + 1 >= text.size()) {
            why = "a lone % at the end";
            return false;
        }
        // Stepping i here consumes the character after the sign, so the second half of %% cannot
        // start a conversion of its own: in "100%%d" the d is plain text and the count stays 0.
        // Widths are refused too, since in "%02d" the character looked at is the 0.
        const char c = text[++i];
        if (c == 's' || c == 'd')
            ++count;
        else if (c != '%') {
            why = std::string("the conversion %") + c + " (only %s, %d and %% are allowed)";
            return false;
        }
    }
    if (count != arity) {
        why = std::to_string(count) + " values formatted in, arity says " + std::to_string(arity);
        return false;
    }
    return true;
}

std::string replaceAll(std::string s, const std::string& from, const std::string& to)
{
    // The search goes on behind the inserted text, so a replacement that itself holds `from` is
    // not expanded again and the loop ends. `from` must not be empty: an empty text is found at
    // every place and the search would go on for ever.
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
    return s;
}

long long towerID(long long tower, long long star, long long level)
{
    // Tower 3 with star 2 and level 5 is 1032005. Star must stay below 10 and level below 1000, or
    // numbers of different heroes meet. One level up is id + 1, which heroes() uses for nextID,
    // and balance() gets the tower back with (id - 1000000) / 10000.
    return 1000000 + tower * 10000 + star * 1000 + level;
}

} // namespace

// Registers a picture once and hands the path back, so the call can stand inside a row's list of
// cells. The order of first use matters: drawIcons() takes the hue from the place in this list, so
// a new path in the middle changes the colours of those after it.
std::string GameData::icon(const std::string& path)
{
    if (std::find(m_icons.begin(), m_icons.end(), path) == m_icons.end())
        m_icons.push_back(path);
    return path;
}

// The same for pictures kept in a second list. drawIcons() puts these after the ones of icon(), so
// registering another one here leaves the colours of m_icons alone.
std::string GameData::cellIcon(const std::string& path)
{
    if (std::find(m_cellIcons.begin(), m_cellIcons.end(), path) == m_cellIcons.end())
        m_cellIcons.push_back(path);
    return path;
}

// Works on what build() has registered. The backgrounds point into the parsed descriptions held in
// m_files, so those must still be there unchanged when this runs. The map pictures come before the
// icons in m_pictures.
void GameData::draw()
{
    drawBackgrounds();
    drawIcons();
}

void GameData::drawIcons()
{
    // A disk per picture, its hue by its place, so that cards, skills and story heads show
    // something distinct until the game's art comes.
    // The cards' and cells' pictures come after the tables' own, so theirs keep their hues.
    std::vector<std::string> all = m_icons;
    // A path that is in both lists is drawn once and keeps the place, and so the hue, it has among
    // the icons.
    for (const std::string& p : m_cellIcons)
        if (std::find(all.begin(), all.end(), p) == all.end())
            all.push_back(p);
    for (std::size_t i = 0; i < all.size(); ++i) {
        // Steps of 0.618034 around the hue circle put neighbours in the list far apart. h runs
        // from 0 up to but not including 6: picture 0 has h = 0 (red), picture 1 has 0.618034 x 6
        // = 3.71, so k = 3, f = 0.71 and the colour (0, 0.29, 1), a blue.
        const double h = std::fmod(double(i) * 0.618034, 1.0) * 6;
        const int k = int(h);
        const double f = h - k;
        const double rgb[6][3] = {{1, f, 0}, {1 - f, 1, 0}, {0, 1, f}, {0, 1 - f, 1}, {f, 0, 1}, {1, 0, 1 - f}};
        auto hex = [](double r, double g, double b) {
            // Room for the sign, six hexadecimal digits and the closing zero. It fits as long as
            // the parts lie between 0 and 1, which the factors used below ensure.
            char out[8];
            std::snprintf(out, sizeof out, "#%02x%02x%02x", int(std::lround(r * 255)), int(std::lround(g * 255)),
                          int(std::lround(b * 255)));
            return std::string(out);
        };
        const double* c = rgb[k % 6];
        // The edge is the hue at 0.45 of its strength, the fill is raised to between 0.35 and 0.9,
        // so for every hue the rim is darker than the disk and no part of the fill reaches full
        // brightness.
        nlohmann::json params = {{"border", 4},
                                 {"edge", hex(c[0] * 0.45, c[1] * 0.45, c[2] * 0.45)},
                                 {"fill", hex(0.35 + 0.55 * c[0], 0.35 + 0.55 * c[1], 0.35 + 0.55 * c[2])}};
        Canvas canvas(64, 64);
        drawSkin(canvas, "disk", params);
        m_pictures.push_back({all[i], 64, 64, canvas.rgba8()});
    }
}

// Returns false so that a step can write "return fail(...)" and pass the failure up in one line.
// Since callers stop at once, the message kept is that of the first problem.
bool GameData::fail(const std::string& why)
{
    m_error = why;
    return false;
}

// Creates an empty table; `fields` and `types` go by position, one type letter for a column. A
// table must be created before the first add() for it, and DropData.json is shared: world()
// creates it and economy() adds to it. The story table passes false for `unique` because its rows
// repeat their ID.
DataTable& GameData::table(const std::string& file, std::vector<std::string> fields, std::vector<std::string> types,
                           bool unique)
{
    m_tables.emplace_back(file, std::move(fields), std::move(types));
    m_tables.back().setUnique(unique);
    return m_tables.back();
}

// Looks a table up by its file name and gives null when it has not been created. checkReferences()
// and balance() use the result directly, which holds because the steps before them have created
// the tables they ask for.
DataTable* GameData::find(const std::string& file)
{
    for (DataTable& t : m_tables)
        if (t.file() == file)
            return &t;
    return nullptr;
}

// `origin` says where in the descriptions the row came from; it is stored with the row, so that
// checkReferences() can name the source long after the step that wrote it. `key` is filled in
// where one id has several rows, such as the view names of a view or the step numbers of a guide
// script.
bool GameData::add(const std::string& file, long long id, std::vector<std::string> cells, const std::string& origin,
                   const std::string& key)
{
    DataTable* t = find(file);
    if (!t)
        return fail("no table " + file);
    std::string error;
    if (!t->add({id, key, std::move(cells), origin}, error))
        return fail(error);
    return true;
}

// Searches the parsed description, not the finished tables, so it works in any step after load().
// Rows are [name, type, value] and the first match wins, with "Consts" before "ClientConsts". The
// pointer leads into m_files; null means that neither list has the name.
const GameData::Json* GameData::constant(const std::string& name) const
{
    const Json& c = m_files.at("constants");
    for (const char* list : {"Consts", "ClientConsts"})
        for (const Json& row : c.at(list))
            if (row.at(0).get<std::string>() == name)
                return &row.at(2);
    return nullptr;
}

// Turns the name of a constant, as the descriptions write item types, into its number. A name that
// is not a text is refused like an unknown one instead of raising a JSON exception, and 3.0 does
// not count as a whole number. `out` is left alone on failure.
bool GameData::itemType(const Json& name, long long& out, const std::string& origin)
{
    const Json* v = name.is_string() ? constant(name.get<std::string>()) : nullptr;
    if (!v || !v->is_number_integer())
        return fail(origin + ": unknown item type " + name.dump() + " (a whole-number constant drop_ITEM_*)");
    out = v->get<long long>();
    return true;
}

bool GameData::load(const std::string& folder)
{
    for (const char* name : FILES) {
        const std::string path = folder + "/" + name + ".json";
        auto text = plat::fs::readFile(path);
        if (!text)
            return fail(path + ": cannot read the description file");
        // The last argument switches exceptions off: broken JSON comes back as a discarded value,
        // which the test below turns into a message that names the path.
        Json j = Json::parse(*text, nullptr, false);
        if (j.is_discarded() || !j.is_object())
            return fail(path + ": not a JSON object");
        m_files[name] = std::move(j);
    }
    return true;
}

// Runs load() and then the steps in order, and stops at the first that fails. `contentAnims` holds
// the animation ids that content already draws; views() makes no placeholder for those.
bool GameData::build(const std::string& folder, const std::set<long long>& contentAnims)
{
    if (!load(folder))
        return false;
    // Declared outside the try block so that the handler can still name the step that was running
    // when the exception came.
    std::string step;
    try {
        // The order carries dependencies. world() comes before economy() because it creates
        // DropData.json. heroes() and world() come before "sounds" and "ids", which work through
        // the sound sets and views they register. The two checks come last because they read
        // finished rows. Moving heroes() or stories() also changes the order of the icons and with
        // it their hues.
        const std::pair<const char*, std::function<bool()>> steps[] = {
            {"constants", [this] { return constants(); }}, {"texts", [this] { return texts(); }},
            {"heroes", [this] { return heroes(); }},       {"world", [this] { return world(); }},
            {"economy", [this] { return economy(); }},     {"stories", [this] { return stories(); }},
            {"sounds", [this] { return soundSources(); }},       {"hub", [this] { return hub(); }},
            {"ids", [this, &contentAnims] { return views(contentAnims); }},
            {"guide", [this] { return guide(); }},
            {"references", [this] { return checkReferences(); }},
            {"balance", [this] { return balance(); }}};
        for (const auto& [name, run] : steps) {
            step = name;
            if (!run())
                return false;
        }

    } catch (const nlohmann::json::exception& e) {
        // Steps read with at() and get() and leave absent keys and wrong kinds of values to the
        // library's exceptions, which end up here as an ordinary failure.
        return fail(folder + "/" + step + ".json: " + e.what());
    }
    return true;
}

bool GameData::constants()
{
    const Json& c = m_files.at("constants");
    for (const char* list : {"Consts", "ClientConsts"}) {
        const std::string file = std::string(list) + ".json";
        table(file, {"ID", "type", "name", "value"}, {"I", "S", "S", "S"});
        // Names are compared within one list; the set starts afresh for the second.
        std::set<std::string> names;
        long long id = 0;
        for (const Json& row : c.at(list)) {
            const std::string origin = "constants.json " + std::string(list) + "[" + std::to_string(id) + "]";
            const std::string name = row.at(0).get<std::string>(), type = row.at(1).get<std::string>();
            if (!names.insert(name).second)
                return fail(origin + ": " + name + " is defined twice");
            if (type != "I" && type != "F" && type != "S" && type != "T" && type != "B")
                return fail(origin + ": unknown type letter " + type);
            const Json& v = row.at(2);
            // A plain text goes into the cell without quotes, while lit() quotes texts inside a
            // list: "abc" stays abc, but ["a", 1] becomes {"a", 1}.
            const std::string value = v.is_string() ? v.get<std::string>() : lit(v);
            // Counted up after `origin` was made, so the message counts from 0 as the JSON list
            // does and the table from 1: the entry [0] has ID 1. A row put in the middle renumbers
            // those after it.
            ++id;
            if (!add(file, id, {num(id), type, name, value}, origin))
                return false;
        }
    }
    table("ModelActive.json", {"ID", "type", "name", "value"}, {"I", "S", "S", "S"});
    long long id = 0;
    for (const Json& row : c.at("ModelActive")) {
        ++id;
        if (!add("ModelActive.json", id, {num(id), "S", row.at(0).get<std::string>(), row.at(1).get<std::string>()},
                 "constants.json ModelActive[" + std::to_string(id - 1) + "]"))
            return false;
    }
    // The rules the server and the windows rely on.
    std::set<long long> kinds;
    // These eleven must exist, be whole numbers and differ from one another. The steps and checks
    // tell items apart by the number alone, as in type == velkin, so two names with one value
    // would be taken for the same thing.
    for (const char* name : {"drop_ITEM_GOLD", "drop_ITEM_DIAMOND", "drop_ITEM_ENERGY", "drop_ITEM_BOX",
                             "drop_ITEM_VELKIN", "drop_ITEM_POWER", "drop_ITEM_STATICAWARD", "drop_ITEM_SK_ELE",
                             "drop_ITEM_SK_FIRE", "drop_ITEM_SK_ICE", "drop_ITEM_SK_TRANCE"}) {
        long long v = 0;
        if (!itemType(Json(name), v, "constants.json"))
            return false;
        if (!kinds.insert(v).second)
            return fail(std::string("constants.json: ") + name + " repeats the value of another drop_ITEM_*");
    }
    // The short-circuit order matters: the pointer is tested before the value is looked at, and
    // the kind of value before its size.
    const Json* skills = constant("newbie_skill");
    if (!skills || !skills->is_array() || skills->size() != 4)
        return fail("constants.json: newbie_skill must be four counts");
    return true;
}

bool GameData::texts()
{
    const Json& t = m_files.at("texts");
    // The same row form, [id, number of values, text], feeds both tables. The second entry is
    // there for the check alone and is not written: a row [7, 1, "Level %d"] passes, and the same
    // text with a 2 fails with "1 values formatted in, arity says 2".
    for (const auto& [list, file] : {std::pair{"client", "text_data.json"}, std::pair{"server", "TextData.json"}}) {
        table(file, {"ID", "cn"}, {"I", "S"});
        std::size_t i = 0;
        for (const Json& row : t.at(list)) {
            const std::string origin = std::string("texts.json ") + list + "[" + std::to_string(i++) + "]";
            const long long id = row.at(0).get<long long>();
            const std::string text = row.at(2).get<std::string>();
            std::string why;
            if (!formatOk(text, row.at(1).get<int>(), why))
                return fail(origin + " (text " + std::to_string(id) + "): " + why);
            if (!add(file, id, {num(id), text}, origin))
                return false;
        }
    }
    table("text_style.json", {"name", "font", "size", "r", "g", "b", "a", "br", "bg", "bb", "ba"},
          {"S", "S", "F", "I", "I", "I", "I", "I", "I", "I", "I"});
    std::size_t i = 0;
    for (const Json& row : t.at("styles").at("rows")) {
        const std::string origin = "texts.json styles[" + std::to_string(i++) + "]";
        const std::string name = row.at(0).get<std::string>();
        // The font cell stays empty. Three cells here, four colour numbers and four more from the
        // last entry make up the eleven columns.
        std::vector<std::string> cells{name, "", num(row.at(1).get<double>())};
        // Must hold four numbers, because the cells that follow are placed by position.
        for (const Json& c : row.at(2))
            cells.push_back(num(c.get<double>()));
        // A style without the second colour is given as null and filled up with four cells of -1,
        // so that the row keeps its width.
        if (row.at(3).is_null())
            for (int k = 0; k < 4; ++k)
                cells.push_back("-1");
        else
            for (const Json& c : row.at(3))
                cells.push_back(num(c.get<double>()));
        // Styles have no number: all rows use id 0 and are told apart by their name as key.
        if (!add("text_style.json", 0, cells, origin, name))
            return false;
    }
    return true;
}

// Writes the heroes with their awakened skills, the bullets, buffs, groups and items. A hero row
// is three blocks of cells in one list: 9 of its own, the 21 entity columns and the 14 skill
// columns, 44 in all. Cells go by position alone, so a column added to one of the name lists needs
// its type letter and a cell in each row built from that list.
bool GameData::heroes()
{
    const Json& h = m_files.at("heroes");
    const int stars = h.at("stars").get<int>(), levels = h.at("levels").get<int>();
    const Json& curve = h.at("curves");
    const double levelAtk = curve.at("levelAtk").get<double>(), starAtk = curve.at("starAtk").get<double>();
    const long long expBase = curve.at("expBase").get<long long>(), carryBase = curve.at("carryBase").get<long long>();

    // The mover, fighter and unit columns every entity row carries, then the skill columns.
    const std::vector<std::string> entity = {"radius", "vBase", "aBase", "followAble", "hp", "atk", "atkType",
                                             "def", "defType", "boomRange", "boomAtkModify", "targetType",
                                             "dmgFunc", "params", "group", "skills", "buffs", "debuffs",
                                             "centerModify", "viewID", "soundID"};
    // One letter for each of the 21 names above, in the same order.
    const std::vector<std::string> entityTypes = {"F", "F", "F", "B", "I", "I", "I", "I", "I", "F", "F",
                                                  "I", "S", "T", "I", "T", "T", "T", "T", "I", "I"};
    const std::vector<std::string> skill = {"cost", "atkRange", "atkCount", "AIMode", "bulletGroup", "shotInterval",
                                            "shotDeltaTime", "chargeTime", "activeTime", "cd", "criRate",
                                            "criDmgRate", "icon", "atkModify"};
    const std::vector<std::string> skillTypes = {"I", "F", "I", "T", "T", "F", "F", "F", "F", "F", "F", "F", "S", "F"};
    // Takes the first list by value, so it can be extended and returned without touching the
    // shared column lists; the calls below nest it to join three lists.
    auto concat = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    table("TowerData.json",
          concat(concat({"ID", "name", "desc", "star", "level", "nextID", "nextExp", "carryExp", "profession"}, entity),
                 skill),
          concat(concat({"I", "S", "S", "I", "I", "I", "I", "I", "I"}, entityTypes), skillTypes));
    table("SkillData.json",
          concat(concat({"ID", "name", "desc", "level", "nextID", "nextExp", "carryExp"}, entity), skill),
          concat(concat({"I", "S", "S", "I", "I", "I", "I"}, entityTypes), skillTypes));
    table("BulletData.json",
          concat({"ID", "name", "rotatable", "boomDeltaTime", "boomCount"}, entity),
          concat({"I", "S", "B", "F", "I"}, entityTypes));
    table("BuffData.json",
          {"ID", "name", "group", "priority", "vModify", "atkModify", "atkRangeModify", "shotIntervalModify",
           "activeTime", "atkInterval", "baseAtk", "atkType", "dmgFunc", "viewID", "soundID"},
          {"I", "S", "I", "I", "F", "F", "F", "F", "F", "F", "I", "I", "S", "I", "I"});
    table("TowerGroupData.json", {"ID", "name", "desc3", "icon", "group", "star3"}, {"I", "S", "S", "S", "T", "T"});
    table("ItemData.json", {"ID", "name", "desc", "icon", "viewID", "soundID"}, {"I", "S", "S", "S", "I", "I"});

    // Index 0 is empty because stars count from 1. Stars above 5 reuse the last name through
    // std::min, which keeps the index inside the array.
    const char* starName[] = {"", "一星", "二星", "三星", "四星", "五星"};
    const Json& sk = h.at("skill");
    const int skillLevels = sk.at("levels").get<int>();
    std::size_t ti = 0;
    for (const Json& t : h.at("towers")) {
        const std::string origin = "heroes.json towers[" + std::to_string(ti++) + "]";
        const long long tower = t.at("tower").get<long long>();
        // The limit keeps number ranges apart. A hero's bullet is 3800000 + tower and its skill
        // bullet 3800100 + tower, so tower 100 would take the range of the skill bullets; the
        // bullet views 530000 and 530100 and the sound sets, which count as heroes' below 600100,
        // are split in the same way.
        if (tower < 1 || tower > 99)
            return fail(origin + ": tower numbers run from 1 to 99");
        const std::string name = t.at("name").get<std::string>();
        // Tower 7 gets the views 510071 and 510072, the sound set 600007 and animations from
        // 910700 and from 910750. views() numbers a set's animations upwards from these starts, so
        // a hero set can have 50 names at most before it meets the mecha's.
        const long long heroView = 510000 + 10 * tower + 1, mechaView = heroView + 1, sounds = 600000 + tower;
        view(heroView, "hero", 910000 + 100 * tower, "unit", "hero " + num(tower) + " hero form");
        view(mechaView, "mecha", 910000 + 100 * tower + 50, "unit", "hero " + num(tower) + " mecha form");
        m_soundSets.insert(sounds);
        const long long bullet = 3800000 + tower, skillBullet = 3800100 + tower;
        // The cards show a hero's profession by its icon.
        cellIcon("games/r/ico/pro/" + num(t.at("profession").get<long long>()) + ".png");
        for (int s = 1; s <= stars; ++s)
            for (int l = 1; l <= levels; ++l) {
                const long long id = towerID(tower, s, l);
                // The last level of a star has no successor: nextID and nextExp are 0. Levels lead
                // on within one star; no row points to the next star.
                const bool last = l == levels;
                // The gains for level and star multiply. With atk 100, levelAtk 0.1 and starAtk
                // 0.5, level 3 at star 2 gives 100 x 1.2 x 1.5 = 180. Rounded because the atk
                // column holds whole numbers.
                const double atk = std::round(t.at("atk").get<double>() * (1 + levelAtk * (l - 1)) * (1 + starAtk * (s - 1)));
                std::vector<std::string> cells{
                    num(id), name, std::string(starName[std::min(s, 5)]) + name + "，" + num(l) + "级",
                    num(s), num(l), num(last ? 0 : id + 1), num(last ? 0LL : expBase * l * s),
                    num(carryBase * l * s), num(t.at("profession").get<long long>()),
                    // entity
                    "30", "0", "0", "false", "1", num(atk), "1", "0", "0", "0", "0", "0", "dmg_90009", "{0, 1, 0}",
                    num(tower), "{" + num(3100000 + tower * 100 + 1) + "}", "{}", "{}", "{0, -30}", num(heroView),
                    num(sounds),
                    // the normal skill: active for the whole battle
                    "0", num(t.at("range").get<double>()), num(t.at("count").get<long long>()), "{1}",
                    "{" + num(bullet) + "}", num(t.at("interval").get<double>()), "0.1", "0.1", "99999", "0", "5", "150",
                    "", "1"};
                if (!add("TowerData.json", id, cells, origin))
                    return false;
            }
        // One row for each level of the awakened skill: tower 7 at level 2 is 3100702. The level
        // must stay below 100, or the number runs into the next tower's. The hero rows name level
        // 1, 3100701, whatever their own star and level are.
        for (int l = 1; l <= skillLevels; ++l) {
            const long long id = 3100000 + tower * 100 + l;
            const bool last = l == skillLevels;
            // Two cells change with the level beside the costs. The interval shrinks by 5 % of its
            // base a level: factor 1 at level 1 and 0.9 at level 3, which would reach 0 at level
            // 21. The active time grows by the level itself, so level 1 already has one more than
            // the base. icon() sees the same path for all levels and keeps it once.
            std::vector<std::string> cells{
                num(id), name + "觉醒", "变身机甲，攻击范围内最多" + num(sk.at("count").get<long long>()) + "个敌人",
                num(l), num(last ? 0 : id + 1), num(last ? 0LL : sk.at("expBase").get<long long>() * l),
                num(sk.at("carryBase").get<long long>() * l),
                "30", "0", "0", "false", "1", "0", "1", "0", "0", "0", "0", "0", "dmg_90009", "{0, 1, 0}",
                num(tower), "{}", "{}", "{}", "{0, -30}", num(mechaView), num(sounds),
                num(sk.at("cost").get<long long>()), num(sk.at("range").get<double>()),
                num(sk.at("count").get<long long>()), "{1, 2}", "{" + num(skillBullet) + "}",
                num(sk.at("interval").get<double>() * (1 - 0.05 * (l - 1))), num(sk.at("delta").get<double>()),
                num(sk.at("charge").get<double>()), num(sk.at("active").get<double>() + l),
                num(sk.at("cd").get<double>()), num(sk.at("criRate").get<double>()),
                num(sk.at("criDmgRate").get<double>()), icon("games/r/ico/sk/" + num(tower) + ".png"), "1"};
            if (!add("SkillData.json", id, cells, origin))
                return false;
        }
        const Json& b = h.at("bullets");
        // A hero's two bullets share radius and speed and differ in the middle number of `params`.
        // By the formula balance() uses, max(1, floor(p2 atk + p3)), an atk of 101 does 101 with
        // the first and 151 with the second.
        for (const auto& [id, viewID, params] :
             {std::tuple{bullet, 530000 + tower, "{0, 1, 0}"}, std::tuple{skillBullet, 530100 + tower, "{0, 1.5, 0}"}}) {
            // Effect views get blocks of 20 animation numbers: view 530001 starts at 940000 + 20 x
            // 3 = 940060 and view 530101 at 942060. The user skills and buffs below use the same
            // formula, so different views cannot overlap while their sets have at most 20 names.
            view(viewID, "bullet", 940000 + 20 * (viewID - 529998), "effect", "bullet " + num(id));
            if (!add("BulletData.json", id,
                     {num(id), name + "的飞弹", "false", "0.3", "1", num(b.at("radius").get<double>()),
                      num(b.at("speed").get<double>()), "0", "true", "1", "0", "1", "0", "0", "0", "0", "0",
                      "dmg_90009", params, num(tower), "{}", "{}", "{}", "{0, 0}", num(viewID), "600201"},
                     origin))
                return false;
        }
    }
    // All bullets name this one sound set, so it is registered once, after the loop.
    m_soundSets.insert(600201);
    std::size_t ui = 0;
    for (const Json& u : h.at("userSkills")) {
        const std::string origin = "heroes.json userSkills[" + std::to_string(ui) + "]";
        // The views count up from 530201 in the order of the list, and ui moves on after `origin`
        // has used it. The buffs start at 530301, which leaves room for 100 user skills.
        const long long id = u.at("id").get<long long>(), viewID = 530201 + ui++;
        view(viewID, "bullet", 940000 + 20 * (viewID - 529998), "effect", "user skill " + num(id));
        // With the first two numbers of `params` at 0, the formula's result is the third alone, so
        // the damage is what the description says and no atk enters into it. A skill without
        // "debuff" gets an empty list.
        if (!add("BulletData.json", id,
                 {num(id), u.at("name").get<std::string>(), "false", "0.3", num(u.at("boomCount").get<long long>()),
                  "20", "600", "0", "false", "1", "0", "1", "0", "0", num(u.at("boomRange").get<double>()), "100", "0",
                  "dmg_90009", "{0, 0, " + num(u.at("damage").get<double>()) + "}", "0", "{}", "{}",
                  lit(u.value("debuff", Json::array())), "{0, 0}", num(viewID), "600201"},
                 origin))
            return false;
    }
    std::size_t bi = 0;
    for (const Json& b : h.at("buffs")) {
        const std::string origin = "heroes.json buffs[" + std::to_string(bi) + "]";
        const long long id = b.at("id").get<long long>(), viewID = 530301 + bi++;
        view(viewID, "buff", 940000 + 20 * (viewID - 529998), "effect", "buff " + num(id));
        const std::string dmg = b.at("dmgFunc").get<std::string>();
        // Refused here by name, with the place in the description, because the cell takes any text
        // and a misspelt formula would otherwise pass into the table.
        if (dmg != "dmg_90010" && dmg != "dmg_90011")
            return fail(origin + ": a buff's formula is dmg_90010 or dmg_90011, not " + dmg);
        if (!add("BuffData.json", id,
                 {num(id), b.at("name").get<std::string>(), num(b.at("group").get<long long>()),
                  num(b.at("priority").get<long long>()), num(b.at("v").get<double>()), num(b.at("atk").get<double>()),
                  num(b.at("range").get<double>()), num(b.at("interval").get<double>()),
                  num(b.at("active").get<double>()), num(b.at("tick").get<double>()), num(b.at("base").get<long long>()),
                  "1", dmg, num(viewID), "0"},
                 origin))
            return false;
    }
    std::size_t gi = 0;
    for (const Json& g : h.at("groups")) {
        const std::string origin = "heroes.json groups[" + std::to_string(gi++) + "]";
        const long long id = g.at("id").get<long long>();
        // The icon is numbered from the group's place in its range: group 3600004 shows 4.png. The
        // members are tower numbers, not hero ids, and the second number of the last cell is a
        // buff; checkReferences() tests both.
        if (!add("TowerGroupData.json", id,
                 {num(id), g.at("name").get<std::string>(), "集齐组合中的英雄，全员获得加成",
                  icon("games/r/ico/grp/" + num(id - 3600000) + ".png"), lit(g.at("members")),
                  "{1, " + num(g.at("buff").get<long long>()) + "}"},
                 origin))
            return false;
    }
    // Maps the look of an item to the id of its animation. It sits in the "ids" description, which
    // load() has read before any step runs.
    const Json& itemAnims = m_files.at("ids").at("items");
    // Keeps a copy of each finished item row so that three of them can be written again below
    // under another id.
    std::map<long long, std::vector<std::string>> itemCells;
    std::size_t ii = 0;
    for (const Json& it : h.at("items")) {
        const std::string origin = "heroes.json items[" + std::to_string(ii++) + "]";
        const long long id = it.at("id").get<long long>(), viewID = 540000 + (id - 10000);
        const std::string look = it.at("view").get<std::string>();
        // Tested before at() so that the failure names the item and its look, not just an absent
        // key.
        if (!itemAnims.contains(look))
            return fail(origin + ": unknown item view " + look);
        view(viewID, "item", itemAnims.at(look).get<long long>(), "item", "item " + look);
        std::vector<std::string> cells{num(id), it.at("name").get<std::string>(), it.at("desc").get<std::string>(),
                                       icon("games/r/ico/item/" + num(id) + ".png"), num(viewID), "600300"};
        if (!add("ItemData.json", id, cells, origin))
            return false;
        itemCells[id] = cells;
    }
    // An award names gold, diamonds and energy by their drop types; the award cells show an
    // award's item row of that id, so those types have rows too, as their items.
    for (const auto& [drop, item] :
         {std::pair<const char*, long long>{"drop_ITEM_GOLD", 10001}, {"drop_ITEM_DIAMOND", 10002}, {"drop_ITEM_ENERGY", 10004}}) {
        long long type = 0;
        if (!itemType(drop, type, "heroes.json items"))
            return false;
        if (!itemCells.count(item))
            return fail(std::string("heroes.json items: no item ") + num(item) + " to show " + drop);
        std::vector<std::string> cells = itemCells.at(item);
        // Only the ID cell changes. The copy keeps the name, text, icon, view and sound of the
        // item, so nothing new needs registering.
        cells[0] = num(type);
        if (!add("ItemData.json", type, cells, std::string("heroes.json items, ") + drop))
            return false;
    }
    m_soundSets.insert(600300);
    return true;
}

// Writes paths, enemies, waves, loot, missions and chapters. Layouts and kinds are indexed first,
// then the lambdas build the row types that chapters and the fire mission share. Most ids are
// computed from chapter, mission and wave numbers; other steps compute the same ids again to refer
// to them, so a formula changed here must change in economy(), stories() and balance() too.
bool GameData::world()
{
    const Json& w = m_files.at("world");
    table("PathData.json",
          {"ID", "startRect", "points", "startX", "startY", "startZ", "endX", "endY", "endZ", "loopCount"},
          {"I", "T", "T", "F", "F", "F", "F", "F", "F", "I"});
    table("EnemyData.json",
          {"ID", "name", "radius", "vBase", "aBase", "followAble", "hp", "atk", "atkType", "def", "defType",
           "boomRange", "boomAtkModify", "targetType", "dmgFunc", "params", "group", "skills", "buffs", "debuffs",
           "centerModify", "viewID", "soundID", "dmg", "isBoss", "loots"},
          {"I", "S", "F", "F", "F", "B", "I", "I", "I", "I", "I", "F", "F", "I", "S", "T", "I", "T", "T", "T", "T",
           "I", "I", "I", "B", "T"});
    table("EnemyGroupData.json", {"ID", "enemyID", "enemyCount", "startTime", "deltaTime", "index", "pathID"},
          {"I", "I", "I", "F", "F", "I", "I"});
    table("MissionData.json",
          {"ID", "name", "preID", "storys", "power", "lootsLimit", "enemyGroups", "missionHP", "mastery",
           "awardStatic", "award", "taxe", "boss", "maxEnergy", "mapName", "buildLoc"},
          {"I", "S", "T", "T", "I", "T", "T", "I", "T", "T", "T", "I", "I", "I", "S", "T"});
    table("GameLevelData.json", {"ID", "name", "missionGroup"}, {"I", "S", "T"});

    // Layouts: paths and bases, checked to lie strictly inside the view.
    std::map<long long, const Json*> layouts;
    // The map holds pointers into m_files, not copies. The same addresses are stored with the
    // backgrounds and used after this method has returned.
    for (const Json& l : w.at("layouts")) {
        const long long id = l.at("id").get<long long>();
        const std::string origin = "world.json layout " + num(id);
        if (!layouts.emplace(id, &l).second)
            return fail(origin + ": duplicate layout id");
        long long p = 0;
        for (const Json& path : l.at("paths")) {
            const auto pts = pathPoints(path);
            // The 20 points are the offsets of the start rectangle written into the path row
            // below. All points are held to the margin, not just the start: x from 20 up to but
            // not including 940, y from 20 up to but not including 620.
            for (const Point& pt : pts)
                if (pt.x - 20 < 0 || pt.x + 20 >= VIEW_W || pt.y - 20 < 0 || pt.y + 20 >= VIEW_H)
                    return fail(origin + " path " + num(p + 1) + ": a point with its start offsets leaves [0, 960) x [0, 640)");
            Json points = Json::array();
            // Starts at 1 because the start point has columns of its own. The end is written
            // twice, as the last of the points and in the end columns. The 0 is the third
            // coordinate.
            for (std::size_t i = 1; i < pts.size(); ++i)
                points.push_back({pts[i].x, pts[i].y, 0});
            // The second path of layout 4 is 300042. An eleventh path would take 300051, the first
            // of layout 5. balance() works the place of the path back out of this number.
            const long long pid = 300000 + 10 * id + ++p;
            if (!add("PathData.json", pid,
                     {num(pid), "{-20, 20, -20, 20, 0, 0}", lit(points), num(pts.front().x), num(pts.front().y), "0",
                      num(pts.back().x), num(pts.back().y), "0", "0"},
                     origin))
                return false;
        }
        for (const Json& b : l.at("bases"))
            if (b[0].get<double>() < 0 || b[0].get<double>() >= VIEW_W || b[1].get<double>() < 0 ||
                b[1].get<double>() >= VIEW_H)
                return fail(origin + ": a base outside the view");
    }
    std::map<long long, const Json*> kinds;
    for (const Json& k : w.at("kinds"))
        kinds[k.at("kind").get<long long>()] = &k;
    // Every kind gets its view and sound set, even if no chapter uses it. Kind 3 has the view
    // 520003, animations from 920300 and the sounds 600103; soundSources() takes the sets from
    // 600100 to 600199 for enemies.
    for (const auto& [kind, k] : kinds)
        view(520000 + kind, "monster", 920000 + 100 * kind, "unit", "monster " + num(kind)), m_soundSets.insert(600100 + kind);

    const Json& waves = w.at("waves");
    const Json& ms = w.at("missions");
    const Json& loot = m_files.at("economy").at("drops").at("loot");
    long long gold = 0, energy = 0, diamond = 0, box = 0;
    // Looked up once before the lambdas, which capture the numbers by reference and can then build
    // boxes without a failure path of their own.
    if (!itemType("drop_ITEM_GOLD", gold, "world.json") || !itemType("drop_ITEM_ENERGY", energy, "world.json") ||
        !itemType("drop_ITEM_DIAMOND", diamond, "world.json") || !itemType("drop_ITEM_BOX", box, "world.json"))
        return false;
    table("DropData.json",
          {"ID", "randomMethod", "data1", "data2", "data3", "data4", "data5", "data6", "data7", "data8"},
          {"I", "I", "T", "T", "T", "T", "T", "T", "T", "T"});
    // Fills a row up to eight box cells, with empty ones for those not used, so that all rows have
    // the ten columns of the table.
    auto dropRow = [&](long long id, int method, const std::vector<std::string>& boxes, const std::string& origin) {
        if (boxes.size() > 8)
            return fail(origin + ": a drop row holds at most eight boxes");
        std::vector<std::string> cells{num(id), num(method)};
        for (std::size_t i = 0; i < 8; ++i)
            cells.push_back(i < boxes.size() ? boxes[i] : "");
        return add("DropData.json", id, cells, origin);
    };
    auto lootRow = [&](long long id, double goldFactor, bool boss, const std::string& origin) {
        // An existing row counts as success and is kept with the numbers it has. The fire waves
        // need this: their kinds repeat after eight waves, so they ask for the same ids again and
        // again.
        if (find("DropData.json")->find(id))
            return true;
        // A box is {rate, item type, least, most}. The chapter's factor scales both ends of the
        // gold range, rounded to whole numbers, and leaves energy and diamonds alone.
        std::vector<std::string> boxes{
            lit(Json{loot.at("goldRate"), gold, std::round(loot.at("goldMin").get<double>() * goldFactor),
                     std::round(loot.at("goldMax").get<double>() * goldFactor)}),
            lit(Json{loot.at("energyRate"), energy, loot.at("energyMin"), loot.at("energyMax")}),
            lit(Json{loot.at("diamondRate"), diamond, 1, 1})};
        // For this item type the third number is the id of another drop row, so a row 44001 must
        // come from economy(); checkReferences() fails without it.
        if (boss)
            boxes.push_back(lit(Json{5000, box, 44001}));
        return dropRow(id, 1, boxes, origin);
    };
    // The factors scale the kind's hp and speed and the results are rounded: hp 90 at a factor of
    // 1.5 is written as 135. The view and sounds depend on the kind alone, so its rows in
    // different chapters look and sound the same. "boss" may be left out and then counts as false.
    auto enemyRow = [&](long long id, const Json& k, double hpFactor, double speedFactor, long long lootID,
                        const std::string& origin) {
        const long long kind = k.at("kind").get<long long>();
        return add("EnemyData.json", id,
                   {num(id), k.at("name").get<std::string>(), num(k.at("radius").get<double>()),
                    num(std::round(k.at("speed").get<double>() * speedFactor)), "0", "false",
                    num(std::round(k.at("hp").get<double>() * hpFactor)), "0", "1", num(k.at("def").get<long long>()),
                    "1", "0", "0", "1", "dmg_90011", "{}", "0", "{}", "{}", "{}", "{0, -20}", num(520000 + kind),
                    num(600100 + kind), num(k.at("dmg").get<long long>()), flag(k.value("boss", false)),
                    "{" + num(lootID) + "}"},
                   origin);
    };
    // Missions that share a map register it once; the first call for a path decides its layout and
    // colours. The address of the layout is kept, so `layout` must be a reference into m_files and
    // not a temporary copy.
    auto background = [&](const std::string& path, const Json& layout, const std::string& ground,
                          const std::string& road) {
        for (const Background& b : m_backgrounds)
            if (b.path == path)
                return;
        m_backgrounds.push_back({path, &layout, ground, road});
    };
    // Gives the bases a third coordinate of 0: [[100, 200]] becomes {{100, 200, 0}}.
    auto buildLoc = [](const Json& layout) {
        Json out = Json::array();
        for (const Json& b : layout.at("bases"))
            out.push_back({b[0], b[1], 0});
        return lit(out);
    };

    const Json& chapters = w.at("chapters");
    const std::vector<long long> bossMissions = waves.at("bossMissions").get<std::vector<long long>>();
    for (std::size_t ci = 0; ci < chapters.size(); ++ci) {
        const Json& ch = chapters[ci];
        // Chapters count from 1 in all ids, while `corigin` counts from 0 like the JSON list.
        const long long c = static_cast<long long>(ci) + 1, chapterID = 8000000 + c;
        const std::string corigin = "world.json chapters[" + std::to_string(ci) + "]";
        const double hpF = ch.at("hp").get<double>(), spF = ch.at("speed").get<double>(), gF = ch.at("gold").get<double>();
        std::vector<long long> chKinds = ch.at("kinds").get<std::vector<long long>>();
        // Checked before the rows are made, because kinds.at() below relies on the kind being
        // there.
        for (long long k : chKinds)
            if (!kinds.count(k))
                return fail(corigin + ": unknown enemy kind " + num(k));
        std::vector<long long> all = chKinds;
        all.push_back(BOSS_KIND);
        for (long long k : all) {
            // Chapter 2 and kind 3 give the enemy 200203 and the loot row 42023. Loot ids leave
            // ten places to a chapter, so kinds must stay within 1 to 9: a kind 11 in chapter 1
            // would ask for 42021, the row of kind 1 in chapter 2.
            const long long eid = 200000 + 100 * c + k, lootID = 42000 + 10 * c + k;
            if (!lootRow(lootID, gF, k == BOSS_KIND, corigin) || !enemyRow(eid, *kinds.at(k), hpF, spF, lootID, corigin))
                return false;
        }
        const std::vector<long long> chLayouts = ch.at("layouts").get<std::vector<long long>>();
        Json group = Json::array();
        const long long hp = ch.at("missionHP").get<long long>();
        for (long long n = 1; n <= 10; ++n) {
            // Ten numbers a chapter without a gap: chapter 2 runs from 70011 to 70020. That is why
            // "id - 1" names the mission before it across chapters as well, and why balance() can
            // compute the chapter from the id.
            const long long id = 70000 + 10 * (c - 1) + n;
            const std::string origin = corigin + " mission " + num(id);
            group.push_back(id);
            // The chapter's layouts take turns: with three of them, mission 4 is back at the
            // first.
            const long long layoutID = chLayouts[std::size_t(n - 1) % chLayouts.size()];
            if (!layouts.count(layoutID))
                return fail(origin + ": unknown layout " + num(layoutID));
            const Json& layout = *layouts.at(layoutID);
            // The layout's number must stay last, behind the final underscore: balance() reads it
            // back out of the mapName cell to find the mission's paths and bases.
            const std::string mapName = "games/r/map/bg/map_" + num(c) + "_" + num(layoutID) + ".png";
            background(mapName, layout, ch.at("ground").get<std::string>(), ch.at("road").get<std::string>());
            // One more wave after every third mission: missions 1 to 3 have the base count, 4 to 6
            // one more, 7 to 9 two more and 10 three more.
            const long long count = waves.at("count").get<long long>() + (n - 1) / 3;
            const bool boss = std::find(bossMissions.begin(), bossMissions.end(), n) != bossMissions.end();
            Json groups = Json::array();
            const std::size_t paths = layout.at("paths").size();
            // A boss mission gets its boss wave on top, as the last one, so the ordinary waves are
            // the same with and without it.
            for (long long wv = 1; wv <= count + (boss ? 1 : 0); ++wv) {
                const bool bossWave = wv > count;
                const long long kind = bossWave ? BOSS_KIND : chKinds[std::size_t(wv - 1) % chKinds.size()];
                const long long gid = id * 100 + wv;
                // The waves take the layout's paths in turn, starting with the first. A layout
                // needs at least one path, since the remainder is taken by their number.
                const long long pathID = 300000 + 10 * layoutID + 1 + (wv - 1) % static_cast<long long>(paths);
                // The description's "count" serves as the base for the number of waves and for the
                // size of a wave. With 3, the second wave of mission 5 has 3 + 5 / 2 + 2 = 7
                // enemies, the half being a whole-number division.
                const long long enemies = bossWave ? 1 : waves.at("count").get<long long>() + n / 2 + wv;
                groups.push_back(gid);
                if (!add("EnemyGroupData.json", gid,
                         {num(gid), num(200000 + 100 * c + kind), num(enemies),
                          num(waves.at("first").get<double>() + (wv - 1) * waves.at("every").get<double>()),
                          num(waves.at("gap").get<double>()), num(wv), num(pathID)},
                         origin))
                    return false;
            }
            const bool start = n == 1 && ms.at("storyChapterStart").get<bool>();
            const bool end = n == 10 && ms.at("storyChapterEnd").get<bool>();
            const long long base = 8100000 + 10 * c;
            // Two pairs of numbers, zeros where there is no story. In chapter 2, mission 1 gets
            // {1, 8100021, 0, 0} and mission 10 gets {0, 0, 2, 8100022}. stories() writes its rows
            // under the same two ids.
            const std::string storys = "{" + std::string(start ? "1, " + num(base + 1) : "0, 0") + ", " +
                                       (end ? "2, " + num(base + 2) : "0, 0") + "}";
            // In chapter 2 the star awards are 41021 to 41023 and the first clears 41024 to 41026.
            // The rows do not exist yet at this point; economy() adds them with the same formula.
            const long long awardBase = 41000 + 10 * c;
            // The mastery cell holds the thirds of the mission's hit points in whole-number
            // division: 20 gives {6, 13, 20}. The very first mission has no one before it and gets
            // an empty list.
            if (!add("MissionData.json", id,
                     {num(id), ch.at("name").get<std::string>() + " " + num(n), id == 70001 ? "{}" : "{" + num(id - 1) + "}",
                      storys, num(ms.at("power").get<long long>()), "{" + num(std::round(400 * gF)) + "}", lit(groups),
                      num(hp), "{" + num(hp / 3) + ", " + num(2 * hp / 3) + ", " + num(hp) + "}",
                      "{" + num(awardBase + 1) + ", " + num(awardBase + 2) + ", " + num(awardBase + 3) + "}",
                      "{" + num(awardBase + 4) + ", " + num(awardBase + 5) + ", " + num(awardBase + 6) + "}",
                      num(10 * c), num(boss ? c : 0), num(ms.at("maxEnergy").get<long long>()), mapName, buildLoc(layout)},
                     origin))
                return false;
        }
        if (!add("GameLevelData.json", chapterID, {num(chapterID), ch.at("name").get<std::string>(), lit(group)},
                 corigin))
            return false;
    }

    // The fire mission: one consecutive, escalating range of wave groups.
    const Json& fire = w.at("fire");
    const std::string forigin = "world.json fire";
    const long long fid = fire.at("mission").get<long long>();
    if (fid != FIRE_MISSION)
        return fail(forigin + ": the fire mission is " + num(FIRE_MISSION));
    const long long flayout = fire.at("layout").get<long long>();
    if (!layouts.count(flayout))
        return fail(forigin + ": unknown layout " + num(flayout));
    const std::string fmap = "games/r/map/bg/map_fire.png";
    background(fmap, *layouts.at(flayout), fire.at("ground").get<std::string>(), fire.at("road").get<std::string>());
    const long long fwaves = fire.at("waves").get<long long>();
    const double lastGold = chapters.back().at("gold").get<double>();
    for (long long wv = 1; wv <= fwaves; ++wv) {
        // Kinds 1 to 8 take turns, so wave 9 is kind 1 again and the boss kind stays out. Each
        // wave has an enemy row of its own, since its hit points grow with the wave; loot rows go
        // by kind.
        const long long kind = 1 + (wv - 1) % 8, eid = 280000 + wv, gid = fid * 100 + wv, lootID = 42080 + kind;
        if (!kinds.count(kind))
            return fail(forigin + ": unknown enemy kind " + num(kind));
        // enemyRow() multiplies by the kind's own hp, so dividing by it here cancels it out: the
        // fire mission sets the hit points itself. With a base of 100, wave 5 has 100 x (1 + 0.25
        // x 4) = 200, whichever kind comes. The speed stays the kind's own.
        if (!lootRow(lootID, lastGold, false, forigin) || !enemyRow(eid, *kinds.at(kind),
                                                             fire.at("hp").get<double>() * (1 + 0.25 * (wv - 1)) /
                                                                 kinds.at(kind)->at("hp").get<double>(),
                                                             1.0, lootID, forigin))
            return false;
        // Wave 3 brings 8 enemies and starts at 3 + 15 x 2 = 33. All waves use the layout's first
        // path.
        if (!add("EnemyGroupData.json", gid,
                 {num(gid), num(eid), num(5 + wv), num(3 + 15 * (wv - 1)), "1.2", num(wv), num(300000 + 10 * flayout + 1)},
                 forigin))
            return false;
    }
    const long long fhp = fire.at("missionHP").get<long long>();
    // Here the enemyGroups cell holds the first and the last group instead of a full list: 20
    // waves give {7030101, 7030120}. The groups between them must be numbered without a gap, as
    // the loop above does.
    if (!add("MissionData.json", fid,
             {num(fid), "无尽模式", "{}", "{0, 0, 0, 0}", num(ms.at("power").get<long long>()), "{2000}",
              "{" + num(fid * 100 + 1) + ", " + num(fid * 100 + fwaves) + "}", num(fhp),
              "{" + num(fhp / 3) + ", " + num(2 * fhp / 3) + ", " + num(fhp) + "}", "{41011, 41012, 41013}",
              "{41014, 41015, 41016}", "0", "0", num(ms.at("maxEnergy").get<long long>()), fmap,
              buildLoc(*layouts.at(flayout))},
             forigin))
        return false;
    return true;
}

void GameData::drawBackgrounds()
{
    // Paints each map from back to front: ground, road edges, roads with their ends, and the bases
    // on top.
    for (const Background& bg : m_backgrounds) {
        const std::string& path = bg.path;
        const Json& layout = *bg.layout;
        const std::string &ground = bg.ground, &road = bg.road;
        const int W = int(VIEW_W), H = int(VIEW_H);
        Canvas c(W, H);
        const Colour g = parseColour(ground), r = parseColour(road);
        const Colour dark = g.mix(Colour{0, 0, 0, 1}, 0.25), light = g.mix(Colour{1, 1, 1, 1}, 0.12);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                // A quiet pattern of tufts so that the ground is not one flat colour.
                const unsigned hsh = (unsigned(x / 16) * 73856093u) ^ (unsigned(y / 16) * 19349663u);
                // The hash is taken over blocks of 16 pixels, so a tuft is a whole block, roughly
                // one in seven. Elsewhere squares of 80 pixels alternate between the ground colour
                // and a slightly darker one. No random source is involved, so a map looks the same
                // in every run.
                c.set(x, y, ((hsh >> 7) % 7 == 0) ? light : ((x / 80 + y / 80) % 2 ? g : g.mix(dark, 0.15)));
            }
        const Colour edge = r.mix(Colour{0, 0, 0, 1}, 0.35);
        // All edges are drawn before any road. With both in one loop, the dark edge of a later
        // route would cut across an earlier road where they cross. The half widths 27 and 22 leave
        // an edge of 5 pixels on either side.
        for (const Json& route : layout.at("paths")) {
            const auto pts = pathPoints(route);
            for (std::size_t i = 1; i < pts.size(); ++i)
                drawRoad(c, pts[i - 1], pts[i], 27, edge);
        }
        for (const Json& route : layout.at("paths")) {
            const auto pts = pathPoints(route);
            for (std::size_t i = 1; i < pts.size(); ++i)
                drawRoad(c, pts[i - 1], pts[i], 22, r);
            // Comes after the route's own segments so that the discs cover the road's ends: two
            // purple ones at the start, two larger ones at the end.
            c.circle(pts.front().x, pts.front().y, 30, Colour{0.15, 0.1, 0.2, 1});
            c.circle(pts.front().x, pts.front().y, 22, Colour{0.45, 0.2, 0.6, 1});
            c.circle(pts.back().x, pts.back().y, 40, edge);
            c.circle(pts.back().x, pts.back().y, 34, Colour{0.95, 0.75, 0.85, 1});
        }
        for (const Json& b : layout.at("bases")) {
            c.circle(b[0].get<double>(), b[1].get<double>(), 30, Colour{0.25, 0.25, 0.28, 1});
            c.circle(b[0].get<double>(), b[1].get<double>(), 25, Colour{0.7, 0.7, 0.72, 1});
            c.rect(b[0].get<double>() - 12, b[1].get<double>() - 12, b[0].get<double>() + 12,
                   b[1].get<double>() + 12, 3, Colour{0.55, 0.55, 0.6, 1});
        }
        m_pictures.push_back({path, W, H, c.rgba8()});
    }
}

bool GameData::economy()
{
    // Adds what can be bought, won and awarded. The drop rows written here complete the table that
    // world() began, and their ids must match those in the mission rows.
    const Json& e = m_files.at("economy");
    const Json& st = e.at("store");
    const std::vector<std::string> fields = st.at("fields").get<std::vector<std::string>>();
    // The column names come from the description, but the letters are fixed here, so its list must
    // keep these eleven columns in this order. The loop below also counts on the places: entry 2
    // is the item type by name and entry 9 the page.
    table("Store.json", fields, {"I", "I", "I", "I", "I", "I", "I", "S", "S", "I", "I"});
    std::size_t si = 0;
    for (const Json& r : st.at("rows")) {
        const std::string origin = "economy.json store[" + std::to_string(si++) + "]";
        if (r.size() != fields.size())
            return fail(origin + ": " + std::to_string(fields.size()) + " cells expected");
        long long type = 0;
        if (!itemType(r[2], type, origin))
            return false;
        // The mall's pages hand their rows to their own cells: the hero page's cell shows a hero
        // and checks the bag, the pack page's cell a fixed award.
        const double page = r[9].is_number() ? r[9].get<double>() : 0;
        // Compares the names as the description writes them, so the message can point at its row.
        // checkReferences() looks at pages once more, from the other side: which page a row's type
        // belongs on.
        if (page == 2 && r[2] != "drop_ITEM_VELKIN")
            return fail(origin + ": a row of the hero page (Page 2) must grant a hero");
        if (page == 3 && r[2] != "drop_ITEM_STATICAWARD")
            return fail(origin + ": a row of the pack page (Page 3) must be a fixed award");
        std::vector<std::string> cells;
        // The type goes in as the number of its constant; the other cells are texts without quotes
        // or plain numbers.
        for (std::size_t i = 0; i < r.size(); ++i)
            cells.push_back(i == 2 ? num(type) : r[i].is_string() ? r[i].get<std::string>() : num(r[i].get<double>()));
        if (!add("Store.json", r[0].get<long long>(), cells, origin))
            return false;
    }
    table("ShopData.json", {"ID", "type", "times", "amount", "price"}, {"I", "I", "I", "I", "I"});
    const long long days = e.at("sign").at("days").get<long long>();
    // One row for each day, numbered from 1: day 5 is {5, 3, 5, 3005, 0}.
    for (long long d = 1; d <= days; ++d)
        if (!add("ShopData.json", d, {num(d), "3", num(d), num(3000 + d), "0"}, "economy.json sign"))
            return false;
    table("StaticAward.json", {"ID", "Desc", "data1", "data2", "data3", "data4", "data5", "data6", "data7", "data8"},
          {"I", "S", "T", "T", "T", "T", "T", "T", "T", "T"});
    std::size_t ai = 0;
    for (const Json& a : e.at("awards")) {
        const std::string origin = "economy.json awards[" + std::to_string(ai++) + "]";
        const long long id = a.at("id").get<long long>();
        std::vector<std::string> cells{num(id), a.at("desc").get<std::string>()};
        if (a.at("data").size() > 8)
            return fail(origin + ": at most eight entries");
        // Runs over the eight columns, not over the entries, so that unused ones get an empty
        // cell. An entry [name, value] is written as {type, value}; for a hero the value is a
        // TowerData id, which checkReferences() tests.
        for (std::size_t i = 0; i < 8; ++i) {
            if (i >= a.at("data").size()) {
                cells.push_back("");
                continue;
            }
            long long type = 0;
            if (!itemType(a.at("data")[i][0], type, origin))
                return false;
            cells.push_back(lit(Json{type, a.at("data")[i][1]}));
        }
        if (!add("StaticAward.json", id, cells, origin))
            return false;
    }
    // Star awards and first clears per chapter (the fire mission uses chapter 1's).
    const Json& d = e.at("drops");
    long long gold = 0, diamond = 0, velkin = 0;
    if (!itemType("drop_ITEM_GOLD", gold, "economy.json") || !itemType("drop_ITEM_DIAMOND", diamond, "economy.json") ||
        !itemType("drop_ITEM_VELKIN", velkin, "economy.json"))
        return false;
    // The number of chapters is taken from the world description, so that each mission award cell
    // written by world() finds its row.
    const std::size_t chapters = m_files.at("world").at("chapters").size();
    DataTable* drops = find("DropData.json");
    for (long long c = 1; c <= static_cast<long long>(chapters); ++c)
        for (long long k = 1; k <= 3; ++k) {
            const std::string origin = "economy.json drops (chapter " + num(c) + ")";
            // Gold grows with the stars and the chapter: a starGold of 100 gives 100 x 3 x 2 = 600
            // for three stars in chapter 2. Least and most are the same number in these boxes, so
            // the amount is fixed.
            const long long sg = d.at("starGold").get<long long>() * k * c, fg = d.at("firstGold").get<long long>() * k * c;
            std::vector<std::string> first{lit(Json{10000, gold, fg, fg})};
            // First clears grow richer: the row for one star has gold, the one for two adds
            // diamonds, the one for three also a hero. The hero box names row 45003 of the hero
            // drops, which the description has to supply.
            if (k >= 2)
                first.push_back(lit(Json{10000, diamond, d.at("firstDiamond").get<long long>() * c,
                                         d.at("firstDiamond").get<long long>() * c}));
            if (k == 3)
                first.push_back(lit(Json{10000, velkin, 45003}));
            std::string error;
            std::vector<std::string> star{num(41000 + 10 * c + k), "1", lit(Json{10000, gold, sg, sg})};
            // The boxes were collected first; the id and the method go in front of them now. The
            // resizing then fills both rows with empty texts up to ten cells: ID, method and eight
            // boxes.
            first.insert(first.begin(), {num(41000 + 10 * c + 3 + k), "1"});
            star.resize(10);
            first.resize(10);
            if (!drops->add({41000 + 10 * c + k, "", star, origin}, error) ||
                !drops->add({41000 + 10 * c + 3 + k, "", first, origin}, error))
                return fail(error);
        }
    std::size_t di = 0;
    for (const Json& r : d.at("rows")) {
        const std::string origin = "economy.json drops.rows[" + std::to_string(di++) + "]";
        const long long id = r.at("id").get<long long>();
        std::vector<std::string> cells{num(id), num(r.at("method").get<long long>())};
        for (const Json& b : r.at("boxes")) {
            // Works on a copy because the description names the item type while the table needs
            // its number; just the second entry is replaced.
            Json box = b;
            long long type = 0;
            if (!itemType(b.at(1), type, origin))
                return false;
            box[1] = type;
            cells.push_back(lit(box));
        }
        // Must come before the resizing, which would cut off a ninth box without a word.
        if (cells.size() > 10)
            return fail(origin + ": at most eight boxes");
        cells.resize(10);
        std::string error;
        if (!drops->add({id, "", cells, origin}, error))
            return fail(error);
    }
    table("TowerDropData.json", {"ID", "towers", "starMin", "starMax", "levelMin", "levelMax"},
          {"I", "T", "I", "I", "I", "I"});
    std::size_t hi = 0;
    for (const Json& h : e.at("heroDrops")) {
        const std::string origin = "economy.json heroDrops[" + std::to_string(hi++) + "]";
        const long long id = h.at("id").get<long long>();
        if (!add("TowerDropData.json", id,
                 {num(id), lit(h.at("towers")), num(h.at("starMin").get<long long>()), num(h.at("starMax").get<long long>()),
                  num(h.at("levelMin").get<long long>()), num(h.at("levelMax").get<long long>())},
                 origin))
            return false;
    }
    table("ui_DiamondShop.json", {"ID", "titleSrc", "iconSrc", "diamond", "money"}, {"I", "S", "S", "I", "I"});
    // The information panel's head portrait, and the diamond packs' pictures (the timed offers
    // show the same packs).
    cellIcon("games/r/ico/chr/1.png");
    for (const Json& r : e.at("diamondShop")) {
        // These pictures are registered through cellIcon(), although they stand in table cells,
        // and so take their hues behind those of all the pictures registered with icon().
        cellIcon(r[1].get<std::string>());
        cellIcon(r[2].get<std::string>());
    }
    for (const Json& r : e.at("diamondShop"))
        if (!add("ui_DiamondShop.json", r[0].get<long long>(),
                 {num(r[0].get<long long>()), r[1].get<std::string>(), r[2].get<std::string>(),
                  num(r[3].get<long long>()), num(r[4].get<long long>())},
                 "economy.json diamondShop"))
            return false;
    return true;
}

bool GameData::stories()
{
    const Json& s = m_files.at("stories");
    // Many rows share a story's ID, and their order in the table is the order of the lines, so the
    // table is created as not unique.
    table("StoryData.json", {"ID", "cmd", "p1", "p2", "p3", "p4"}, {"I", "S", "S", "S", "S", "S"}, false);
    const Json& chapters = m_files.at("world").at("chapters");
    // Appends one row for each line to the story `id`: a command and up to four parameters, with
    // empty cells for those left out. Calling it twice with one id continues the story, which the
    // first chapter makes use of.
    auto steps = [&](long long id, const Json& lines, const std::string& chapter, const std::string& origin) {
        for (const Json& l : lines) {
            std::vector<std::string> cells{num(id)};
            for (std::size_t i = 0; i < 5; ++i) {
                std::string v = i < l.size() ? l[i].get<std::string>() : "";
                // In a "msg" line the third entry names a speaker's head; it is exchanged for the
                // path of the picture, which is registered on the way. An unknown head raises a
                // JSON exception that build() reports.
                if (i == 2 && l[0] == "msg")
                    v = icon(s.at("heads").at(v).get<std::string>());
                cells.push_back(replaceAll(v, "{chapter}", chapter));
            }
            if (!add("StoryData.json", id, cells, origin))
                return false;
        }
        return true;
    };
    for (std::size_t ci = 0; ci < chapters.size(); ++ci) {
        const long long base = 8100000 + 10 * (static_cast<long long>(ci) + 1);
        const std::string name = chapters[ci].at("name").get<std::string>();
        const std::string origin = "stories.json (chapter " + std::to_string(ci + 1) + ")";
        // Chapter 1 plays the "first" lines and then the common "start" lines under the single id
        // 8100011; later chapters have "start" alone. The end goes under base + 2. world() puts
        // these ids into the storys cells.
        if (!steps(base + 1, s.at(ci == 0 ? "first" : "start"), name, origin) ||
            (ci == 0 && !steps(base + 1, s.at("start"), name, origin)) || !steps(base + 2, s.at("end"), name, origin))
            return false;
    }
    return true;
}

bool GameData::soundSources()
{
    const Json& s = m_files.at("sounds");
    table("SoundSrcData.json", {"ID", "srcPath"}, {"I", "S"});
    table("SoundData.json", {"ID", "name", "srcID"}, {"I", "S", "I"});
    std::size_t i = 0;
    for (const Json& src : s.at("sources")) {
        const std::string origin = "sounds.json sources[" + std::to_string(i++) + "]";
        const long long id = src.at("id").get<long long>();
        const std::string path = "games/r/sound/" + src.at("file").get<std::string>() + ".wav";
        // The two empty braces are the lists for sox and music, filled below if the source has
        // them.
        SoundSource out{path, {}, src.value("say", std::string()), {}};
        if (src.contains("sox"))
            out.sox = src.at("sox").get<std::vector<std::string>>();
        if (src.contains("music")) {
            const std::string piece = src.at("music").get<std::string>();
            if (!s.contains("music") || !s.at("music").contains(piece))
                return fail(origin + ": no piece \"" + piece + "\" in the music");
            std::string why;
            auto samples = renderMusic(s.at("music").at(piece), why);
            if (!samples)
                return fail("sounds.json music." + piece + ": " + why);
            out.music = std::move(*samples);
        }
        // Counts what is filled, not which keys are present, so an empty text or list is the same
        // as leaving it out. None and two are both refused.
        if (int(!out.sox.empty()) + int(!out.say.empty()) + int(!out.music.empty()) != 1)
            return fail(origin + ": a source gives one of \"sox\", \"say\" and \"music\"");
        m_sounds.push_back(out);
        if (!add("SoundSrcData.json", id, {num(id), path}, origin))
            return false;
    }
    const Json& sets = s.at("sets");
    // By now heroes() and world() have registered all the sets. The number alone decides the kind:
    // 600007 is a hero, 600103 an enemy, 600201 a bullet and 600300 an item.
    for (long long set : m_soundSets) {
        const char* kind = set < 600100 ? "hero" : set < 600200 ? "enemy" : set < 600300 ? "bullet" : "item";
        for (const auto& [event, src] : sets.at(kind).items()) {
            long long srcID = 0;
            // A text in place of a number marks the event as one of the four shouts: hero 1 gets
            // source 1201, hero 4 gets 1204 and hero 5 gets 1201 again.
            if (src.is_string())
                srcID = 1201 + (set - 600001) % 4; // the heroes take turns with the four shouts
            else
                srcID = src.get<long long>();
            // One set has a row for each event, so the event's name is the key beside the shared
            // id.
            if (!add("SoundData.json", set, {num(set), event, num(srcID)}, std::string("sounds.json sets.") + kind, event))
                return false;
        }
    }
    return true;
}

bool GameData::hub()
{
    const Json& h = m_files.at("hub");
    table("ui_MainMenu.json", {"ID", "pos", "size", "msgName", "texture", "textSrc", "animId"},
          {"I", "T", "T", "S", "S", "S", "I"});
    // The description lists a row as id, message name, the two position numbers, the two size
    // numbers, then texture, text picture and animation. The table wants the pairs as lists and
    // puts the name behind them.
    for (const Json& r : h.at("menu"))
        if (!add("ui_MainMenu.json", r[0].get<long long>(),
                 {num(r[0].get<long long>()), lit(Json{r[2], r[3]}), lit(Json{r[4], r[5]}), r[1].get<std::string>(),
                  r[6].get<std::string>(), r[7].get<std::string>(), num(r[8].get<long long>())},
                 "hub.json menu"))
            return false;
    table("ui_TowerBase.json", {"ID", "pos"}, {"I", "T"});
    for (const Json& r : h.at("bases"))
        if (!add("ui_TowerBase.json", r[0].get<long long>(), {num(r[0].get<long long>()), lit(Json{r[1], r[2]})},
                 "hub.json bases"))
            return false;
    return true;
}

// Only notes the view; views() makes the rows later, once the names of its set are at hand. `anim`
// is the first animation number, to which the place of a name in the set is added, and `unit` is a
// wording for messages and the plan.
void GameData::view(long long viewID, const std::string& set, long long anim, const std::string& kind,
                    const std::string& unit)
{
    m_views.push_back({viewID, anim, set, kind, unit});
}

// Turns the noted views into ViewData rows and lists each animation id once, in the plan and,
// where content has no drawing for it, among the placeholders. The fixed views are noted here,
// behind those of heroes() and world(), so an animation that both use is planned for the earlier
// one.
bool GameData::views(const std::set<long long>& contentAnims)
{
    const Json& ids = m_files.at("ids");
    // A fixed view may show effects with some of its views: view name -> [battle layer, anim id] pairs.
    std::map<std::pair<long long, std::string>, std::string> effects;
    for (const Json& f : ids.at("fixedViews")) {
        view(f.at("view").get<long long>(), f.at("set").get<std::string>(), f.at("anim").get<long long>(),
             f.at("kind").get<std::string>(), f.at("unit").get<std::string>());
        if (!f.contains("effects"))
            continue;
        // The pairs are written one after the other in a flat list: [[1, 500], [2, 501]] becomes
        // {1, 500, 2, 501}.
        for (const auto& [name, pairs] : f.at("effects").items()) {
            std::string cell;
            for (const Json& p : pairs)
                cell += (cell.empty() ? "" : ", ") + num(p.at(0).get<long long>()) + ", " + num(p.at(1).get<long long>());
            effects[{f.at("view").get<long long>(), name}] = "{" + cell + "}";
        }
    }
    table("ViewData.json", {"ID", "name", "viewAnimID", "effAnims"}, {"I", "S", "I", "T"});
    // The animation ids dealt with so far. Several views may use the same one; the first decides
    // how it is planned and shown.
    std::set<long long> placed;
    auto placeholder = [&](long long anim, const std::string& viewName, const std::string& kind, const std::string& unit) {
        if (!placed.insert(anim).second)
            return;
        // Animations that content already draws are reported and get no placeholder. They still
        // count as placed, and plan() still lists them.
        if (contentAnims.count(anim)) {
            m_report.push_back("content " + num(anim) + " (" + (viewName.empty() ? unit : unit + " " + viewName) +
                               "): a content row");
            return;
        }
        Placeholder p{anim, 0, "", "", false, viewName.empty() ? unit : unit + " " + viewName};
        if (kind == "unit") {
            p.srcID = 990001;
            knightView(viewName, p.name, p.turn);
        } else if (kind == "item") {
            p.srcID = 990004;
            p.name = "gold";
        } else if (kind == "spark" || viewName == "MoveF" || viewName == "StandF") {
            p.srcID = 990003;
            p.name = "spark";
        } else {
            p.srcID = 990002;
            p.name = "hit_NO";
        }
        m_placeholders.push_back(p);
    };
    auto plan = [&](long long anim, const std::string& set, const std::string& name, const std::string& kind,
                    const std::string& unit) {
        // The test must come before the call below, because placeholder() enters the id into
        // `placed`; the other way round, nothing would be planned.
        if (!placed.count(anim))
            m_plan.push_back({anim, set, name, unit, kind});
        placeholder(anim, name, kind, unit);
    };
    for (const ViewUse& v : m_views) {
        // A name's place in the set is its animation's offset: the third name of a set that starts
        // at 920300 is 920302. Reordering a set in the description therefore moves its animations
        // to other numbers.
        const Json& names = ids.at("viewSets").at(v.set);
        for (std::size_t i = 0; i < names.size(); ++i) {
            const std::string name = names[i].get<std::string>();
            const long long anim = v.anim + static_cast<long long>(i);
            auto effect = effects.find({v.view, name});
            if (!add("ViewData.json", v.view,
                     {num(v.view), name, num(anim), effect == effects.end() ? "{}" : effect->second},
                     "ids.json (" + v.unit + ")", name))
                return false;
            plan(anim, v.set, name, v.kind, v.unit);
            // The animations shown along with a view have no ViewData rows of their own; they are
            // planned directly behind the view that shows them.
            if (effect != effects.end())
                for (const Json& f : ids.at("fixedViews"))
                    if (f.at("view").get<long long>() == v.view)
                        for (const Json& pair : f.at("effects").at(name))
                            plan(pair.at(1).get<long long>(), "effect", name + " effect", "effect", v.unit);
        }
    }
    // Units drawn by content that no view of the data set shows yet: planned like the others, with
    // no view rows.
    std::size_t si = 0;
    for (const Json& s : ids.value("unitsWithoutViews", Json::array())) {
        const std::string origin = "ids.json unitsWithoutViews[" + std::to_string(si++) + "]";
        const std::string set = s.at("set").get<std::string>();
        if (!ids.at("viewSets").contains(set))
            return fail(origin + ": unknown view set " + set);
        const Json& names = ids.at("viewSets").at(set);
        // A range of numbered units ("first" to "last", "step" apart), or one unit.
        const bool range = s.contains("first");
        // A single unit runs through the same loop once, with n = 0. In a range n is the unit's
        // own number, not its distance from "first": with anim 920000 and step 100, unit 12 starts
        // at 921200.
        const long long from = range ? s.at("first").get<long long>() : 0, to = range ? s.at("last").get<long long>() : 0;
        for (long long n = from; n <= to; ++n) {
            const long long first = s.at("anim").get<long long>() + (range ? s.at("step").get<long long>() * n : 0);
            // Tests the unit's first animation. A later one that is already placed raises no
            // failure; plan() passes it over.
            if (placed.count(first))
                return fail(origin + ": " + num(first) + " is planned already");
            const std::string unit = s.at("unit").get<std::string>() + (range ? " " + num(n) : std::string());
            for (std::size_t i = 0; i < names.size(); ++i)
                plan(first + static_cast<long long>(i), set, names[i].get<std::string>(), "unit", unit);
        }
    }
    // These come last and have no view name, so the unit's wording alone labels them, and an id
    // that a view has already claimed keeps the view's plan.
    for (const Json& f : ids.at("fixedAnims"))
        plan(f.at("id").get<long long>(), "fixed", "", f.at("kind").get<std::string>(), f.at("unit").get<std::string>());
    return true;
}

// Writes the triggers and the scripts they start. Trigger rows go by position, with the script's
// number last. Script lines become rows that share the script's id and count their steps from 1.
bool GameData::guide()
{
    const Json& g = m_files.at("guide");
    table("GuideData.json", {"ID", "doType", "doName", "doPoint", "script"}, {"I", "S", "S", "S", "I"});
    table("GuideScript.json",
          {"ID", "step", "cmd", "para1", "para2", "para3", "para4", "para5", "para6", "para7", "para8"},
          {"I", "I", "S", "S", "S", "S", "S", "S", "S", "S", "S"});
    std::size_t ti = 0;
    for (const Json& t : g.at("triggers")) {
        const std::string origin = "guide.json triggers[" + std::to_string(ti++) + "]";
        const long long id = t.at(0).get<long long>();
        if (!add("GuideData.json", id,
                 {num(id), t.at(1).get<std::string>(), t.at(2).get<std::string>(), t.at(3).get<std::string>(),
                  num(t.at(4).get<long long>())},
                 origin))
            return false;
    }
    std::size_t si = 0;
    for (const Json& script : g.at("scripts")) {
        const std::string origin = "guide.json scripts[" + std::to_string(si++) + "]";
        const long long id = script.at("id").get<long long>();
        long long step = 0;
        for (const Json& line : script.at("steps")) {
            // Tested before `step` is raised, which is why the message adds 1. A command and eight
            // parameters fill nine columns, the id and the step the other two.
            if (line.empty() || line.size() > 9)
                return fail(origin + " step " + num(step + 1) + ": a command and at most eight parameters");
            std::vector<std::string> cells{num(id), num(++step)};
            for (std::size_t i = 0; i < 9; ++i)
                cells.push_back(i < line.size() ? line[i].get<std::string>() : "");
            // The step number is the key that tells apart the rows of one script.
            if (!add("GuideScript.json", id, cells, origin, num(step)))
                return false;
        }
    }
    return true;
}

// Reads the finished tables back and follows the ids from one to another. It has to run after all
// the steps that write rows, since world() refers to drop rows that economy() adds later. The
// names of item types were checked in constants(), so the lookups here pass an empty origin.
bool GameData::checkReferences()
{
    auto has = [this](const char* file, long long id) { return find(file)->find(id) != nullptr; };
    long long velkin = 0, award = 0, box = 0, gold = 0, diamond = 0;
    if (!itemType("drop_ITEM_VELKIN", velkin, "") || !itemType("drop_ITEM_STATICAWARD", award, "") ||
        !itemType("drop_ITEM_BOX", box, "") || !itemType("drop_ITEM_GOLD", gold, "") ||
        !itemType("drop_ITEM_DIAMOND", diamond, ""))
        return false;
    std::set<long long> skillKinds;
    for (const char* k : {"drop_ITEM_SK_ELE", "drop_ITEM_SK_FIRE", "drop_ITEM_SK_ICE", "drop_ITEM_SK_TRANCE"}) {
        long long v = 0;
        if (!itemType(Json(k), v, "") )
            return false;
        if (!has("ItemData.json", v))
            return fail(std::string("constants.json: ") + k + " = " + num(v) + " is no ItemData id");
        skillKinds.insert(v);
    }
    // Store rows: the item by its type, the price type, the limit, what grants nothing.
    const Json& st = m_files.at("economy").at("store");
    const auto nothing = st.at("grantNothing").get<std::set<long long>>();
    for (const DataTable::Row& r : find("Store.json")->rows()) {
        const DataTable& t = *find("Store.json");
        // Reads a cell by its column name as a whole number; meant for number columns, because
        // std::stoll throws on a text.
        auto c = [&](const char* f) { return std::stoll(r.cells[t.column(f)]); };
        const std::string where = "Store.json row " + num(r.id) + " (" + r.origin + ")";
        const long long type = c("Type"), item = c("ItemID");
        if (c("PriceType") < 1 || c("PriceType") > 3)
            return fail(where + ": PriceType must be 1, 2 or 3");
        if (c("Limit") == 0 || c("Limit") < -1)
            return fail(where + ": Limit is -1 (none) or at least 1");
        if (c("Price") < 0 || c("Count") < 1)
            return fail(where + ": a negative Price or a Count below 1");
        if (type == velkin && !has("TowerData.json", item))
            return fail(where + ": ItemID " + num(item) + " is no hero");
        if (type == award && !has("StaticAward.json", item))
            return fail(where + ": ItemID " + num(item) + " is no fixed award");
        if (skillKinds.count(type) && item != type)
            return fail(where + ": a skill row's ItemID is its skill kind");
        // Both sides are truth values, so this fails in either direction: a row that grants
        // something but is listed, and a row that grants nothing but is not. Gold, diamonds,
        // heroes, fixed awards and the four skill kinds grant something; an energy row must be in
        // the list.
        if ((type != gold && type != diamond && type != velkin && type != award && !skillKinds.count(type)) !=
            bool(nothing.count(r.id)))
            return fail(where + ": only the rows of grantNothing grant nothing");
        const long long page = c("Page");
        // Rows 1000 to 1014 and those that grant nothing may have any page number but 1, 2 or 3.
        if ((r.id >= 1000 && r.id <= 1014) || nothing.count(r.id)) {
            if (page >= 1 && page <= 3)
                return fail(where + ": this row stays off the mall pages");
        }
        // The mall lists page 1 the common goods, 2 the heroes, 3 the packs; what it lists has a
        // price.
        if (page >= 1 && page <= 3) {
            const long long want = type == velkin ? 2 : type == award ? 3 : 1;
            if (page != want)
                return fail(where + ": Page " + num(page) + ", the mall lists this row's kind on page " + num(want));
            // A price of 0 passed the test further up; it is refused for rows on the three pages
            // alone.
            if (c("Price") <= 0)
                return fail(where + ": a mall row is never free");
        }
    }
    // Awards, drops and hero drops.
    for (const DataTable::Row& r : find("StaticAward.json")->rows())
        for (std::size_t i = 2; i < r.cells.size(); ++i)
            if (!r.cells[i].empty()) {
                // Exchanging the outer braces for brackets turns a cell into JSON: {5, 10} becomes
                // [5, 10]. This works for flat lists; inner braces would not parse as lists.
                const Json pair = Json::parse("[" + r.cells[i].substr(1, r.cells[i].size() - 2) + "]");
                if (pair[0].get<long long>() == velkin && !has("TowerData.json", pair[1].get<long long>()))
                    return fail("StaticAward.json row " + num(r.id) + ": no hero " + pair[1].dump());
            }
    for (const DataTable::Row& r : find("DropData.json")->rows())
        for (std::size_t i = 2; i < r.cells.size(); ++i) {
            if (r.cells[i].empty())
                continue;
            const Json b = Json::parse("[" + r.cells[i].substr(1, r.cells[i].size() - 2) + "]");
            const std::string where = "DropData.json row " + num(r.id) + " data" + num(static_cast<long long>(i) - 1) + " (" + r.origin + ")";
            // A box is [rate, type, p1, p2], and numbers left out count as 0. What p1 means
            // depends on the type: a TowerDropData id for a hero, another drop row for a box, and
            // otherwise the lower end of a range that may not lie above p2.
            const long long type = b[1].get<long long>(), p1 = b.size() > 2 ? b[2].get<long long>() : 0;
            const long long p2 = b.size() > 3 ? b[3].get<long long>() : 0;
            if (type == velkin && !has("TowerDropData.json", p1))
                return fail(where + ": no hero drop " + num(p1));
            if (type == box && !has("DropData.json", p1))
                return fail(where + ": no drop row " + num(p1));
            if (type != velkin && type != box && p1 > p2)
                return fail(where + ": p1 above p2");
        }
    for (const DataTable::Row& r : find("TowerDropData.json")->rows()) {
        const Json towers = Json::parse("[" + r.cells[1].substr(1, r.cells[1].size() - 2) + "]");
        const DataTable& t = *find("TowerDropData.json");
        auto c = [&](const char* f) { return std::stoll(r.cells[t.column(f)]); };
        // Tries each combination the row can draw: two towers, stars 1 to 2 and levels 1 to 5 make
        // 20 heroes, and all must have a TowerData row.
        for (const Json& tw : towers)
            for (long long s = c("starMin"); s <= c("starMax"); ++s)
                for (long long l = c("levelMin"); l <= c("levelMax"); ++l)
                    if (!has("TowerData.json", towerID(tw.get<long long>(), s, l)))
                        return fail("TowerDropData.json row " + num(r.id) + ": no hero " +
                                    num(towerID(tw.get<long long>(), s, l)));
    }
    for (const Json& id : *constant("newbie_velkins"))
        if (!has("TowerData.json", id.get<long long>()))
            return fail("constants.json newbie_velkins: no hero " + id.dump());
    for (const char* name : {"lotteryDropIdGold", "lotteryDropIdDiamond"})
        if (!has("DropData.json", constant(name)->get<long long>()))
            return fail(std::string("constants.json ") + name + ": no drop row");
    // Leaves ten free places beside the heroes a new player starts with: with four of them the bag
    // must hold at least 14.
    if (constant("bag_DEFAULT_COUNT")->get<long long>() < static_cast<long long>(constant("newbie_velkins")->size()) + 10)
        return fail("constants.json bag_DEFAULT_COUNT: at least the newbie heroes + 10");
    for (const DataTable::Row& r : find("TowerGroupData.json")->rows()) {
        const Json members = Json::parse("[" + r.cells[4].substr(1, r.cells[4].size() - 2) + "]");
        // A group names towers, not heroes. Star 1 at level 1 is there for each tower that
        // heroes() wrote, so that one row proves the tower exists.
        for (const Json& m : members)
            if (!has("TowerData.json", towerID(m.get<long long>(), 1, 1)))
                return fail("TowerGroupData.json row " + num(r.id) + ": no hero group " + m.dump());
        const Json star3 = Json::parse("[" + r.cells[5].substr(1, r.cells[5].size() - 2) + "]");
        if (!has("BuffData.json", star3[1].get<long long>()))
            return fail("TowerGroupData.json row " + num(r.id) + ": no buff " + star3[1].dump());
    }
    return true;
}

bool GameData::balance()
{
    // Damage capacity of a roster against each wave of a mission:
    //   per hero: formula(atk) x atkModify / shotInterval x min(t + (n - 1) gap, n t), with t the
    //   seconds an enemy of the wave spends within the hero's range along its path (the length of
    //   path within range over the enemy's speed) and the formula the hero bullet's dmg_90009
    //   (max(1, floor(p2 atk + p3)); it reads no defence value, so an enemy's def changes nothing).
    // Two rosters are held to it: the new player's heroes at level 1, and a chapter's "played"
    // roster, what a player who played on holds at its first win (the progression run's figures).
    const Json& w = m_files.at("world");
    // Both maps go by layout and keep the order of the description: the place of a path is part of
    // its id, and the roster is set on the bases from the first on.
    std::map<long long, std::vector<std::vector<Point>>> paths;
    std::map<long long, std::vector<Point>> bases;
    for (const Json& l : w.at("layouts")) {
        for (const Json& p : l.at("paths"))
            paths[l.at("id").get<long long>()].push_back(pathPoints(p));
        for (const Json& b : l.at("bases"))
            bases[l.at("id").get<long long>()].push_back({b[0].get<double>(), b[1].get<double>()});
    }
    // The figures are taken from the finished cells and not from the descriptions, so roundings
    // and factors applied on the way are part of the check.
    DataTable& towers = *find("TowerData.json");
    DataTable& bullets = *find("BulletData.json");
    DataTable& enemies = *find("EnemyData.json");
    DataTable& groups = *find("EnemyGroupData.json");
    DataTable& missions = *find("MissionData.json");
    struct Hero {
        long long id;
        double dps, range;
    };
    auto heroOf = [&](long long hid) {
        // Follows the hero to its bullet. std::stoll stops at the first sign that is no digit, so
        // {3800007} without its brace gives 3800007, and in a longer list just the first bullet
        // counts.
        const Json params = Json::parse("[" + [&] {
            const std::string bl = towers.cell(hid, "bulletGroup");
            const long long b = std::stoll(bl.substr(1));
            const std::string p = bullets.cell(b, "params");
            return p.substr(1, p.size() - 2);
        }() + "]");
        const double atk = std::stod(towers.cell(hid, "atk"));
        // With atk 57 and params {0, 1, 0} a shot does 57; at an atkModify of 1 and an interval of
        // 0.5 that makes 114 a second.
        const double shot = std::max(1.0, std::floor(params[1].get<double>() * atk + params[2].get<double>())) *
                            std::stod(towers.cell(hid, "atkModify"));
        return Hero{hid, shot / std::stod(towers.cell(hid, "shotInterval")), std::stod(towers.cell(hid, "atkRange"))};
    };
    std::vector<Hero> heroes;
    for (const Json& id : *constant("newbie_velkins"))
        heroes.push_back(heroOf(id.get<long long>()));
    // `worst` is the smallest ratio of the roster's damage to a wave's hit points, `leak` the
    // damage one hero lets through over the whole mission, `far` the index of the farthest base
    // from 0, and `waves` the figures for the report.
    struct Estimate {
        double worst = 1e18, leak = 0;
        std::size_t far = 0;
        std::string waves;
    };
    // The roster on bases 1..n of the mission; the leak is one hero's on the base farthest from
    // every path.
    auto estimate = [&](const DataTable::Row& m, const std::vector<Hero>& roster) {
        Estimate e;
        const std::string mapName = m.cells[missions.column("mapName")];
        // For ".../map_2_5.png" the text behind the last underscore is "5.png", which std::stoll
        // reads as 5.
        const long long layout = std::stoll(mapName.substr(mapName.rfind('_') + 1));
        const std::vector<Point>& bs = bases.at(layout);
        const std::string cell = m.cells[missions.column("enemyGroups")];
        const Json gl = Json::parse("[" + cell.substr(1, cell.size() - 2) + "]");
        double farD = -1;
        // A base's distance is that to its nearest path, and the base with the largest one is
        // taken. On a tie the first stays, because the comparison is strict.
        for (std::size_t b = 0; b < bs.size(); ++b) {
            double d = 1e18;
            for (const auto& p : paths.at(layout))
                d = std::min(d, distanceToPath(p, bs[b]));
            if (d > farD)
                farD = d, e.far = b;
        }
        for (const Json& g : gl) {
            const long long gid = g.get<long long>();
            const long long eid = std::stoll(groups.cell(gid, "enemyID"));
            const double n = std::stod(groups.cell(gid, "enemyCount")), gap = std::stod(groups.cell(gid, "deltaTime"));
            const long long pathID = std::stoll(groups.cell(gid, "pathID"));
            // Turns the id of the path back into its place: 300042 in layout 4 is 42 - 40 - 1 = 1,
            // the second path.
            const auto& pts = paths.at(layout).at(std::size_t(pathID - (300000 + 10 * layout) - 1));
            const double hp = std::stod(enemies.cell(eid, "hp")), v = std::stod(enemies.cell(eid, "vBase"));
            const double dmg = std::stod(enemies.cell(eid, "dmg"));
            // The time with a target is limited in two ways. With t = 4, five enemies and a gap of
            // 1 it is min(4 + 4, 20) = 8, since they overlap. With a gap of 10 it is min(44, 20) =
            // 20, since the hero waits between them.
            auto capacity = [&](const Hero& h, Point at) {
                const double t = lengthInRange(pts, at, h.range) / v;
                return h.dps * std::min(t + (n - 1) * gap, n * t);
            };
            double cap = 0;
            // One hero stands on each base; those beyond the number of bases do not count.
            for (std::size_t i = 0; i < roster.size() && i < bs.size(); ++i)
                cap += capacity(roster[i], bs[i]);
            const double waveHP = hp * n;
            e.worst = std::min(e.worst, cap / waveHP);
            double farCap = 0;
            for (const Hero& h : roster)
                farCap = std::max(farCap, capacity(h, bs[e.far]));
            // Just whole enemies count as beaten: a capacity of 950 against 300 hit points stops
            // 3, so of 8 enemies 5 get through, each with its `dmg`. The capacity is that of the
            // best single hero of the roster on the far base.
            e.leak += dmg * std::max(0.0, n - std::floor(farCap / hp));
            e.waves += " " + num(std::round(cap)) + "/" + num(waveHP);
        }
        return e;
    };
    auto rounded = [](double v) { return num(std::round(v * 100) / 100); };
    m_report.push_back("balance: capacity = damage per shot x shots per second x min(seconds in range + spawn spread, "
                       "enemies x seconds in range), summed over the newbie heroes on bases 1..n");
    for (const DataTable::Row& m : missions.rows()) {
        // Passed over because its cells have another form: enemyGroups holds a range and not a
        // list, and its map name ends in no layout number.
        if (m.id == FIRE_MISSION)
            continue;
        // Whole-number division groups the ids by tens: 70001 to 70010 give chapter 1, 70011 to
        // 70020 chapter 2.
        const long long chapter = (m.id - 70001) / 10 + 1;
        const Estimate e = estimate(m, heroes);
        const double missionHP = std::stod(m.cells[missions.column("missionHP")]);
        const std::string line = "mission " + num(m.id) + ":" + e.waves + " worst " + rounded(e.worst) +
                                 ", one hero on base " + num(static_cast<long long>(e.far) + 1) + " leaks " +
                                 num(e.leak) + " of " + num(missionHP);
        m_report.push_back(line);
        // The tests leave a corridor: in chapter 1 the starting heroes win with half as much again
        // to spare, yet a single one in the worst place loses. From chapter 3 on each mission
        // needs a wave that is too much for them. Chapter 2 is just reported.
        if (chapter == 1 && e.worst < 1.5)
            return fail("balance: " + line + ": the newbie heroes must reach 1.5 x every wave's hit points in chapter 1");
        if (chapter == 1 && e.leak < missionHP)
            return fail("balance: " + line + ": one newbie hero on the farthest base must lose chapter 1's missions");
        if (chapter >= 3 && e.worst >= 0.7)
            return fail("balance: " + line + ": from chapter 3 on some wave must exceed the newbie heroes (0.7)");
    }

    // A chapter's played roster: its first mission in reach of it, its price in reach of the
    // chapters before, and the last chapter out of reach of the new player's heroes.
    const Json& chapters = w.at("chapters");
    const Json& drops = m_files.at("economy").at("drops");
    const Json& curves = m_files.at("heroes").at("curves");
    const double played = w.at("balance").at("playedReach").get<double>();
    const double newbieLast = w.at("balance").at("newbieLastReach").get<double>();
    const double payShare = w.at("balance").at("goldShare").get<double>();
    m_report.push_back("balance: a chapter's played roster (heroes x star x level of the newbie towers in turn) must "
                       "reach " + rounded(played) + " x every wave of its first mission, its experience cost at most " +
                       rounded(payShare) + " of the first-clear and star gold of the chapters before; the newbie "
                       "heroes below " + rounded(newbieLast) + " in the last chapter");
    // The gold of the chapters already passed. It is raised at the end of the loop, so a chapter
    // is measured against the ones before it. With a firstGold of 100 and a starGold of 50,
    // chapter 2 adds 10 x 2 x (600 + 150) = 15000.
    double goldBefore = 0;
    int lastStar = 1, lastLevel = 1;
    for (std::size_t ci = 0; ci < chapters.size(); ++ci) {
        const long long c = static_cast<long long>(ci) + 1;
        const DataTable::Row* first = missions.find(70001 + 10 * (c - 1));
        const std::string where = "balance: chapter " + num(c) + " (mission " + num(70001 + 10 * (c - 1)) + ")";
        if (!first)
            return fail(where + ": no first mission");
        if (c == static_cast<long long>(chapters.size())) {
            // Uses the same starting heroes as the loop above, but with the limit from the
            // description, and for the last chapter's first mission alone.
            const Estimate e = estimate(*first, heroes);
            m_report.push_back(where + ": the newbie heroes reach " + rounded(e.worst));
            if (e.worst >= newbieLast)
                return fail(where + ": the newbie heroes reach " + rounded(e.worst) + " of a wave's hit points; the last "
                            "chapter must need more than them (below " + rounded(newbieLast) + ")");
        }
        if (chapters[ci].contains("played")) {
            const Json& p = chapters[ci].at("played");
            const long long n = p.at("heroes").get<long long>(), star = p.at("star").get<long long>(),
                            level = p.at("level").get<long long>();
            // Star counts before level: star 2 at level 1 may follow star 1 at level 10, but star
            // 1 may not follow star 2. The number of heroes is not compared.
            if (star < lastStar || (star == lastStar && level < lastLevel))
                return fail(where + ": the played roster shrinks from the chapter before");
            lastStar = static_cast<int>(star);
            lastLevel = static_cast<int>(level);
            std::vector<Hero> roster;
            const auto& newbies = *constant("newbie_velkins");
            for (long long i = 0; i < n; ++i) {
                // The roster repeats the starting towers in turn: with four of them, the fifth
                // hero is the first tower again. The tower comes back out of the hero's id:
                // 1032005 - 1000000 = 32005, divided by 10000 is 3.
                const long long tower = (newbies[static_cast<std::size_t>(i) % newbies.size()].get<long long>() - 1000000) / 10000;
                // Tested before heroOf(), which reads the cells of that row.
                if (!towers.find(towerID(tower, star, level)))
                    return fail(where + ": the played roster names no hero " + num(towerID(tower, star, level)));
                roster.push_back(heroOf(towerID(tower, star, level)));
            }
            const Estimate e = estimate(*first, roster);
            // The experience the roster's levels took: sum of nextExp below the level, per hero.
            double exp = 0;
            // Mirrors the nextExp that heroes() writes, expBase x level x star, for the levels
            // already passed. With expBase 100, star 2 and level 4 that is 100 x 2 x (1 + 2 + 3) =
            // 1200 for one hero.
            for (long long l = 1; l < level; ++l)
                exp += curves.at("expBase").get<double>() * static_cast<double>(l * star);
            exp *= static_cast<double>(n);
            const std::string line = where + ": the played roster (" + num(n) + " heroes, star " + num(star) +
                                     ", level " + num(level) + ") reaches " + rounded(e.worst) + " of a wave's hit points"
                                     ", its levels cost " + num(std::round(exp)) + " gold of " +
                                     num(std::round(goldBefore)) + " earned before";
            m_report.push_back(line);
            if (e.worst < played)
                return fail(line + ": a player who played on must reach " + rounded(played));
            // In the first chapter nothing has been earned yet, so a played roster there passes
            // only at level 1, where its levels cost 0.
            if (exp > payShare * goldBefore)
                return fail(line + ": the levels must cost at most " + rounded(payShare) + " of it");
        }
        // Ten missions: a three-star first clear pays the first-clear gold of one, two and three
        // stars and the three-star award.
        goldBefore += 10 * static_cast<double>(c) *
                      (6 * drops.at("firstGold").get<double>() + 3 * drops.at("starGold").get<double>());
    }
    return true;
}

} // namespace contentgen

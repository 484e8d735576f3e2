/*
 * Turns TMX map XML into a TMXMap. loadString() parses the text and parseNode() walks the
 * elements, choosing a parser by element name. The map parser sets the member map, on which the
 * parsers for tilesets, layers and object groups build, so the map element has to come first.
 * Attributes are copied raw and then checked into typed fields, and cell data is read from tile
 * elements, csv or base64. A parser that gives false ends the walk, and the whole load then gives
 * nothing.
 */
#include "norva/tmx/TMXMapLoader.h"

#include "norva/manager/ResourceManager.h"
#include "norva/util/Logger.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <openssl/evp.h>
#include <pugixml.hpp>
#include <zlib.h>

namespace norva {

namespace {

// Elements with parsers nest only through map files that are not what they say; deeper than this
// is refused rather than walked.
constexpr int MAX_WALK_DEPTH = 64;
// Tile sizes, spacings and margins are pixels of one image side at most.
constexpr double MAX_PIXELS = 1 << 20;

// A fixed set of characters that depends on no locale and, unlike isspace(), takes negative char
// values.
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string_view trimBlank(std::string_view s)
{
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

Value attributeValue(const char* text)
{
    // Text that reads as a number is stored as one, so a layer named "12" gets a numeric name and
    // is found by number.
    if (auto n = parseNumber(text))
        return *n;
    return std::string(text);
}

void copyAttributes(const pugi::xml_node& node, TMXAttributes& target)
{
    // Attributes that no typed field uses are kept too.
    for (const pugi::xml_attribute& a : node.attributes())
        target.attributes->set(a.name(), attributeValue(a.value()));
}

// A whole number in [lo, hi], absent keeping the default. Anything else is refused with a log.
template <class T>
bool wholeField(const TMXAttributes& a, const char* element, const char* name, T& out, double lo, double hi)
{
    const Value& v = a.getAttribute(name);
    if (v.isNil())
        return true;
    double n = v.asNumber(NAN);
    if (!v.isNumber() || !(n >= lo && n <= hi) || n != std::floor(n)) {
        Logger::error("TMXMapLoader:", element, "attribute", name,
                      "is not a whole number in range:", toText(v));
        return false;
    }
    // The range test has to come first, since casting a double that does not fit T is undefined;
    // hi must therefore fit T itself.
    out = static_cast<T>(n);
    return true;
}

// A number where the file gives one; text keeps the default with a warning.
void numberField(const TMXAttributes& a, const char* element, const char* name, double& out)
{
    const Value& v = a.getAttribute(name);
    if (v.isNil())
        return;
    if (!v.isNumber()) {
        Logger::warn("TMXMapLoader:", element, "attribute", name, "is not a number:", toText(v));
        return;
    }
    out = v.asNumber();
}

bool sizeFields(const TMXAttributes& a, const char* element, int& width, int& height)
{
    constexpr double MAX = static_cast<double>(TMXMap::MAX_CELLS);
    if (!wholeField(a, element, "width", width, 0, MAX) || !wholeField(a, element, "height", height, 0, MAX))
        return false;
    // Each side alone may reach MAX_CELLS, so the product needs long long: 65536 × 65536 is 2^32
    // and would overflow an int. A side of 0 passes.
    if (static_cast<long long>(width) * height > TMXMap::MAX_CELLS) {
        Logger::error("TMXMapLoader:", element, "has more cells than", TMXMap::MAX_CELLS, ":", width, height);
        return false;
    }
    return true;
}

// A gid: a whole number 0 … 2^32 − 1 written in decimal digits.
std::optional<std::uint32_t> parseGid(std::string_view text)
{
    text = trimBlank(text);
    // Ten digits are enough for the largest gid, 4294967295. A larger ten-digit number such as
    // 9999999999 still fits v and is refused by the UINT32_MAX test.
    if (text.empty() || text.size() > 10)
        return std::nullopt;
    unsigned long long v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // Stopping before the end means trailing junk, as in "12x"; a sign is refused as well.
    if (ec != std::errc() || end != text.data() + text.size() || v > UINT32_MAX)
        return std::nullopt;
    return static_cast<std::uint32_t>(v);
}

} // namespace

namespace tmxcodec {

std::optional<std::string> decodeBase64(std::string_view text)
{
    std::string clean;
    clean.reserve(text.size());
    // Line breaks and indentation inside the element are dropped, so the length test further down
    // counts code characters only.
    for (char c : text)
        if (!isBlank(c))
            clean += c;
    // The decoder takes its length as an int, so longer text is refused before the cast.
    if (clean.size() > static_cast<std::size_t>(INT_MAX / 2))
        return std::nullopt;
    // Each group of four characters gives three bytes: 1000 characters need 750, and the buffer
    // gets 833.
    std::string out(clean.size() / 4 * 3 + 3 + 80, '\0');
    EVP_ENCODE_CTX* ctx = EVP_ENCODE_CTX_new();
    if (!ctx)
        return std::nullopt;
    EVP_DecodeInit(ctx);
    int n = 0, tail = 0;
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    int rc = EVP_DecodeUpdate(ctx, o, &n, reinterpret_cast<const unsigned char*>(clean.data()),
                              static_cast<int>(clean.size()));
    // The update call gives a negative value only on error; 0 just says that the end of the data
    // was seen. The final call writes behind the n bytes already there.
    bool ok = rc >= 0 && EVP_DecodeFinal(ctx, o + n, &tail) == 1;
    // Freed before the result is judged, so both ways out below release it.
    EVP_ENCODE_CTX_free(ctx);
    // A length that is not a whole number of groups leaves bits the decoder silently drops.
    if (!ok || clean.size() % 4 != 0)
        return std::nullopt;
    out.resize(static_cast<std::size_t>(n + tail));
    return out;
}

// Inflates in pieces of 65536 bytes and checks the total before each append, so a small input that
// swells enormously is stopped at the limit instead of filling memory.
std::optional<std::string> inflateBounded(std::string_view bytes, std::size_t maxBytes)
{
    z_stream zs{};
    // 47 is 32 + 15: the largest window, with zlib and gzip headers told apart by the library.
    if (inflateInit2(&zs, 47) != Z_OK)
        return std::nullopt;
    std::string out;
    unsigned char chunk[65536];
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    zs.avail_in = static_cast<uInt>(bytes.size());
    int rc = Z_OK;
    // avail_in is narrower than size_t on common 64-bit platforms; input too long for it skips the
    // loop and gives nothing.
    bool ok = bytes.size() <= UINT_MAX;
    while (ok) {
        zs.next_out = chunk;
        zs.avail_out = sizeof chunk;
        rc = inflate(&zs, Z_NO_FLUSH);
        std::size_t got = sizeof chunk - zs.avail_out;
        // Output of exactly maxBytes still passes.
        if (out.size() + got > maxBytes) {
            Logger::error("TMXMapLoader: compressed cell data inflates past", maxBytes, "bytes");
            ok = false;
            break;
        }
        // Appended before the end test, because the call that reports the end of the stream may
        // also deliver the last bytes.
        out.append(reinterpret_cast<const char*>(chunk), got);
        if (rc == Z_STREAM_END)
            break;
        // Input used up without any output means the stream was cut short, as its end has not been
        // reported.
        if (rc != Z_OK || (zs.avail_in == 0 && got == 0)) {
            Logger::error("TMXMapLoader: compressed cell data does not inflate:",
                          zs.msg ? zs.msg : "truncated");
            ok = false;
        }
    }
    // The loop leaves by break or by the flag, not by return, so the stream is released after
    // success and failure alike.
    inflateEnd(&zs);
    if (!ok)
        return std::nullopt;
    return out;
}

} // namespace tmxcodec

TMXMapLoader::TMXMapLoader()
{
    // Only these elements are walked. Images, tile records, objects, properties and cell data are
    // read by the parser of the element that holds them.
    nodeParserNames = {{"map", &TMXMapLoader::parseNodeMap},
                       {"tileset", &TMXMapLoader::parseNodeTileset},
                       {"layer", &TMXMapLoader::parseNodeLayer},
                       {"objectgroup", &TMXMapLoader::parseNodeObjectGroup}};
}

std::shared_ptr<TMXMap> TMXMapLoader::loadFile(const std::string& path)
{
    auto text = ResourceManager::get().readFile(path);
    if (!text) {
        Logger::error("TMXMapLoader:loadFile, cannot read", path);
        // A failed read also clears the result of an earlier load.
        map = nullptr;
        return nullptr;
    }
    return loadString(*text);
}

std::shared_ptr<TMXMap> TMXMapLoader::loadString(std::string_view text)
{
    // Cleared so that one loader can read several texts; parseNodeMap() would refuse a map left
    // from the load before.
    map = nullptr;
    m_depth = 0;
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
    if (!parsed) {
        Logger::error("TMXMapLoader: not well-formed XML:", parsed.description(), "at offset",
                      static_cast<double>(parsed.offset));
        return nullptr;
    }
    pugi::xml_node root = doc.document_element();
    // A root element of unknown name makes parseNode() succeed without a map, so the map is tested
    // as well.
    if (!parseNode(root) || !map) {
        if (!map)
            Logger::error("TMXMapLoader: the text holds no map element");
        // Lets go of a half-built map when an element inside it failed.
        map = nullptr;
        return nullptr;
    }
    return map;
}

bool TMXMapLoader::parseNode(const pugi::xml_node& node)
{
    auto it = nodeParserNames.find(std::string_view(node.name()));
    // An unknown element counts as success, and nothing below it is visited.
    if (it == nodeParserNames.end())
        return true;
    if (m_depth >= MAX_WALK_DEPTH) {
        Logger::error("TMXMapLoader: elements nested too deep");
        return false;
    }
    // The element's own parser runs before its children are walked, so the map is in place when
    // its layers are met.
    if (!(this->*(it->second))(node))
        return false;
    ++m_depth;
    bool ok = true;
    for (pugi::xml_node child = node.first_child(); child && ok; child = child.next_sibling())
        if (child.type() == pugi::node_element)
            ok = parseNode(child);
    // Reached after a failed child too, which keeps the depth count balanced.
    --m_depth;
    return ok;
}

bool TMXMapLoader::parseNodeMap(const pugi::xml_node& node)
{
    Logger::debug("parseNodeMap");
    if (map) {
        Logger::error("TMXMapLoader: a second map element");
        return false;
    }
    auto m = TMXMap::create();
    // The copy comes first because the field helpers read from this attribute table, not from the
    // XML node.
    copyAttributes(node, *m);
    numberField(*m, "map", "version", m->version);
    if (const Value& o = m->getAttribute("orientation"); !o.isNil())
        m->orientation = toText(o);
    if (!sizeFields(*m, "map", m->width, m->height) ||
        !wholeField(*m, "map", "tilewidth", m->tilewidth, 0, MAX_PIXELS) ||
        !wholeField(*m, "map", "tileheight", m->tileheight, 0, MAX_PIXELS))
        return false;
    parseNodeProperties(node, m->properties);
    // Set only after the sizes have passed, so children never see a map that was refused.
    map = m;
    return true;
}

bool TMXMapLoader::parseNodeTileset(const pugi::xml_node& node)
{
    if (!map) {
        Logger::error("TMXMapLoader: a tileset outside a map");
        return false;
    }
    auto t = TMXTileset::create(map);
    // Added before its fields are checked; if one fails, loadString() drops the whole map and the
    // tileset with it.
    map->addTileset(t);
    copyAttributes(node, *t);
    if (const Value& n = t->getAttribute("name"); !n.isNil())
        t->name = n;
    if (!wholeField(*t, "tileset", "firstgid", t->firstgid, 0, UINT32_MAX) ||
        !wholeField(*t, "tileset", "tilewidth", t->tilewidth, 0, MAX_PIXELS) ||
        !wholeField(*t, "tileset", "tileheight", t->tileheight, 0, MAX_PIXELS) ||
        !wholeField(*t, "tileset", "spacing", t->spacing, 0, MAX_PIXELS) ||
        !wholeField(*t, "tileset", "margin", t->margin, 0, MAX_PIXELS))
        return false;
    for (pugi::xml_node image : node.children("image")) {
        for (const pugi::xml_attribute& a : image.attributes()) {
            std::string_view name = a.name();
            // Image attributes stay text, even numeric ones. With several image elements the later
            // values win.
            t->image.attributes->set(name, std::string(a.value()));
            if (name == "source")
                t->image.source = a.value();
            else if (name == "width")
                t->image.width = a.value();
            else if (name == "height")
                t->image.height = a.value();
        }
    }
    for (pugi::xml_node tile : node.children("tile")) {
        long long id = 0;
        // A missing id reads as empty text, which parseGid() refuses.
        auto idText = parseGid(tile.attribute("id").value());
        if (!idText) {
            Logger::error("TMXMapLoader: a tile record without a whole id:", tile.attribute("id").value());
            return false;
        }
        id = static_cast<long long>(*idText);
        // Records are keyed from 1, so id 0 is stored at 1. The lookup creates the record even for
        // a tile without properties, and TMXMap::getTileProperties() then answers with an empty
        // set.
        parseNodeProperties(tile, t->tiles[id + 1].properties);
    }
    parseNodeProperties(node, t->properties);
    return true;
}

bool TMXMapLoader::parseNodeLayer(const pugi::xml_node& node)
{
    if (!map) {
        Logger::error("TMXMapLoader: a layer outside a map");
        return false;
    }
    auto l = TMXLayer::create(map);
    map->addLayer(l);
    copyAttributes(node, *l);
    if (const Value& n = l->getAttribute("name"); !n.isNil())
        l->name = n;
    numberField(*l, "layer", "x", l->x);
    numberField(*l, "layer", "y", l->y);
    numberField(*l, "layer", "opacity", l->opacity);
    numberField(*l, "layer", "visible", l->visible);
    // The size has to be known before the data is read, because the base64 reader takes its
    // inflate limit from it.
    if (!sizeFields(*l, "layer", l->width, l->height) || !parseNodeData(node, *l))
        return false;
    parseNodeProperties(node, l->properties);
    return true;
}

bool TMXMapLoader::parseNodeObjectGroup(const pugi::xml_node& node)
{
    if (!map) {
        Logger::error("TMXMapLoader: an object group outside a map");
        return false;
    }
    auto g = TMXObjectGroup::create(map);
    map->addObjectGroup(g);
    copyAttributes(node, *g);
    if (const Value& n = g->getAttribute("name"); !n.isNil())
        g->name = n;
    if (!sizeFields(*g, "objectgroup", g->width, g->height))
        return false;
    for (pugi::xml_node o : node.children("object")) {
        auto object = TMXObject::create();
        copyAttributes(o, *object);
        if (const Value& n = object->getAttribute("name"); !n.isNil())
            object->name = n;
        if (const Value& t = object->getAttribute("type"); !t.isNil())
            object->type = t;
        numberField(*object, "object", "x", object->x);
        numberField(*object, "object", "y", object->y);
        numberField(*object, "object", "width", object->width);
        numberField(*object, "object", "height", object->height);
        // Read from the attribute's text, not the copied value, so that the strict digit check
        // applies. Without the attribute the object keeps its default gid.
        if (pugi::xml_attribute gid = o.attribute("gid")) {
            auto v = parseGid(gid.value());
            if (!v) {
                Logger::error("TMXMapLoader: an object gid outside 0 … 2^32 − 1:", gid.value());
                return false;
            }
            object->gid = *v;
        }
        parseNodeProperties(o, object->properties);
        g->addObject(object);
    }
    parseNodeProperties(node, g->properties);
    return true;
}

// Looks at direct children only, so a layer or group does not pick up the properties of elements
// nested in it. Values stay text, and a name given twice keeps the last one.
void TMXMapLoader::parseNodeProperties(const pugi::xml_node& node, TMXProperties& out)
{
    for (pugi::xml_node props : node.children("properties"))
        for (pugi::xml_node p : props.children("property"))
            out.insert_or_assign(std::string(p.attribute("name").value()),
                                 std::string(p.attribute("value").value()));
}

bool TMXMapLoader::parseNodeData(const pugi::xml_node& node, TMXLayer& layer)
{
    pugi::xml_node data = node.child("data");
    // A layer without data is accepted; its cells read as 0.
    if (!data)
        return true;
    pugi::xml_attribute encoding = data.attribute("encoding");
    if (!encoding)
        return parseNodeDataForPlane(data, layer);
    std::string_view name = encoding.value();
    if (name == ENCODING_CSV)
        return parseNodeDataForCsv(data, layer);
    if (name == ENCODING_BASE64)
        return parseNodeDataForBase64(data, layer);
    Logger::error("Not supported encoding!", std::string(name));
    return false;
}

bool TMXMapLoader::parseNodeDataForPlane(const pugi::xml_node& data, TMXLayer& layer)
{
    for (pugi::xml_node tile : data.children("tile")) {
        pugi::xml_attribute a = tile.attribute("gid");
        // A tile without a gid becomes an empty cell, which keeps the tiles after it in their
        // places.
        auto gid = a ? parseGid(a.value()) : std::optional<std::uint32_t>(0);
        if (!gid) {
            Logger::error("TMXMapLoader: a tile gid outside 0 … 2^32 − 1:", a.value());
            return false;
        }
        layer.tiles.push_back(*gid);
    }
    return true;
}

bool TMXMapLoader::parseNodeDataForCsv(const pugi::xml_node& data, TMXLayer& layer)
{
    std::string_view text = trimBlank(data.text().get());
    if (text.empty())
        return true;
    // Collected apart from the layer, so a bad number leaves its tiles untouched.
    std::vector<std::uint32_t> gids;
    while (true) {
        std::size_t comma = text.find(',');
        // Without a comma the count is npos and the item is all the remaining text. A trailing
        // comma, as in "1,2,", leaves an empty last item, which is refused.
        std::string_view item = text.substr(0, comma);
        auto gid = parseGid(item);
        if (!gid) {
            Logger::error("TMXMapLoader: csv cell data holds junk or a number outside 0 … 2^32 − 1:",
                          std::string(trimBlank(item).substr(0, 32)));
            return false;
        }
        gids.push_back(*gid);
        if (comma == std::string_view::npos)
            break;
        text.remove_prefix(comma + 1);
    }
    layer.tiles.insert(layer.tiles.end(), gids.begin(), gids.end());
    return true;
}

bool TMXMapLoader::parseNodeDataForBase64(const pugi::xml_node& data, TMXLayer& layer)
{
    auto bytes = tmxcodec::decodeBase64(data.text().get());
    if (!bytes) {
        Logger::error("TMXMapLoader: base64 cell data does not decode");
        return false;
    }
    // The presence of the attribute decides, not its value, since inflateBounded() tells the
    // format from the header.
    if (data.attribute("compression")) {
        // Each cell takes four bytes, so a layer of 100 × 50 may inflate to 20000 bytes at most.
        const std::size_t cap =
            static_cast<std::size_t>(layer.width) * static_cast<std::size_t>(layer.height) * 4;
        bytes = tmxcodec::inflateBounded(*bytes, cap);
        if (!bytes)
            return false;
    }
    const auto* b = reinterpret_cast<const unsigned char*>(bytes->data());
    // Bytes after the last full group are ignored: 10 bytes give 2 gids.
    std::size_t groups = bytes->size() / 4;
    layer.tiles.reserve(layer.tiles.size() + groups);
    // The lowest byte comes first whatever the machine's own order: bytes 1, 2, 0, 0 give 1 + 2 ×
    // 256 = 513. The casts come before the shifts because a high byte moved up by 24 may not fit
    // an int.
    for (std::size_t i = 0; i < groups; ++i, b += 4)
        layer.tiles.push_back(static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
                              static_cast<std::uint32_t>(b[2]) << 16 |
                              static_cast<std::uint32_t>(b[3]) << 24);
    return true;
}

} // namespace norva

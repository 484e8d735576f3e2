/*
 * Turns loaded content tables into checked headers, layer keys and brush decks. A caller reads the
 * header first, since its `step` turns ticks into seconds and its `brushCount` bounds the brush
 * indices. It then walks the animations, whose layer values go to the layer readers, and fills a
 * deck from the header's brush numbers. Faults in a header refuse the whole file, while a bad
 * animation, layer or brush costs only itself. Indices into brushes and texture slots count from
 * 1.
 */
#include "norva/factory/SheetContent.h"

#include "norva/core/Table.h"
#include "norva/util/Logger.h"

#include <cmath>

namespace norva::sheet {

namespace {

// Zero, negative and non-finite rates are refused because the caller divides by the result to get
// the tick length.
std::optional<double> frameRate(const Table& data, const char* tag)
{
    const Value& fps = data.get("fps");
    if (!finite(fps) || fps.asNumber() <= 0) {
        Logger::error(tag, "content file refused, its fps is not a positive number:", fps);
        return std::nullopt;
    }
    return fps.asNumber();
}

std::optional<Header> readBrushes(const Table& data, std::size_t record, const char* tag)
{
    auto fps = frameRate(data, tag);
    if (!fps)
        return std::nullopt;
    Header header;
    // A missing brushDeck reads as an empty list and passes with no brushes. Otherwise the numbers
    // must fill whole records: 16 numbers make two format 2 brushes, while 15 refuse the file.
    if (!numberList(data.get("brushDeck"), header.brushes) || header.brushes.size() % record != 0) {
        Logger::error(tag, record == V1_BRUSH_RECORD
                               ? "content file refused, its brushDeck is not whole records of 7 numbers"
                               : "content file refused, its brushDeck is not whole records of 8 numbers");
        return std::nullopt;
    }
    header.fps = *fps;
    // At 25 fps a tick is 0.04 seconds.
    header.step = 1 / *fps;
    header.brushCount = header.brushes.size() / record;
    return header;
}

// Returns a reference into the table that `anim` holds, so it is good only as long as that table
// is. The static empty list gives the other case something lasting to refer to.
const std::vector<Value>& layersOf(const Value& anim)
{
    static const std::vector<Value> none;
    const Value& layers = anim.get("layers");
    return layers.isTable() ? layers.asTable()->listPart() : none;
}

} // namespace

bool finite(const Value& v)
{
    return v.isNumber() && std::isfinite(v.asNumber());
}

// `out` is cleared first, and after a failure it holds the numbers before the bad entry, so use it
// only when the result is true.
bool numberList(const Value& v, std::vector<double>& out)
{
    out.clear();
    if (v.isNil())
        return true;
    if (!v.isTable())
        return false;
    const auto& list = v.asTable()->listPart();
    out.reserve(list.size());
    for (const Value& e : list) {
        if (!finite(e))
            return false;
        out.push_back(e.asNumber());
    }
    return true;
}

// With a max of 3, the values 1, 2 and 3 pass, while 0, 2.5 and 4 do not. NaN fails the
// comparisons, and a max of 0 lets nothing through.
bool isIndex(double x, std::size_t max)
{
    return x >= 1 && x <= static_cast<double>(max) && x == std::floor(x);
}

std::optional<Header> readHeaderV1(const Table& data, const char* tag)
{
    auto header = readBrushes(data, V1_BRUSH_RECORD, tag);
    if (!header)
        return std::nullopt;
    header->anims = data.get("anim");
    // A file without animations is accepted; only a value of the wrong type refuses it.
    if (!header->anims.isNil() && !header->anims.isTable()) {
        Logger::error(tag, "content file refused, its anim is not a list");
        return std::nullopt;
    }
    return header;
}

std::optional<Header> readHeaderV2(const Table& data, const char* tag)
{
    auto header = readBrushes(data, V2_BRUSH_RECORD, tag);
    if (!header)
        return std::nullopt;
    header->textures = data.get("textures");
    header->anims = data.get("anims");
    if ((!header->textures.isNil() && !header->textures.isTable()) ||
        (!header->anims.isNil() && !header->anims.isTable())) {
        Logger::error(tag, "content file refused, its textures or anims are not tables");
        return std::nullopt;
    }
    return header;
}

// Animations are visited in list order, and two with the same name are both passed on. A length of
// 50 ticks at a step of 0.04 arrives as 2 seconds; a missing length arrives as 0.
void forEachAnimV1(const Value& anims, double step, const std::string& group, const char* tag,
                   const AnimVisitor& visit)
{
    if (!anims.isTable())
        return;
    for (const Value& a : anims.asTable()->listPart()) {
        const Value name = a.get("name");
        if (!a.isTable() || !name.isString() || name.asString().empty()) {
            Logger::error(tag, "an animation without a name is skipped");
            continue;
        }
        visit(group, name.asString(), a.get("length").asNumber(0) * step, layersOf(a));
    }
}

void forEachAnimV2(const Value& anims, double step, const char* tag, const AnimVisitor& visit)
{
    if (!anims.isTable())
        return;
    anims.asTable()->forEachKeyed([&](const Value& groupKey, const Value& group) {
        if (!groupKey.isString() || !group.isTable()) {
            Logger::error(tag, "a layer group that is not a named table is skipped:", groupKey);
            // Returns from the lambda only, so the walk goes on with the next group. The inner
            // return skips a single animation in the same way.
            return;
        }
        group.asTable()->forEachKeyed([&](const Value& nameKey, const Value& a) {
            if (!nameKey.isString() || nameKey.asString().empty() || !a.isTable()) {
                Logger::error(tag, "an animation without a name is skipped; group:", groupKey);
                return;
            }
            visit(groupKey.asString(), nameKey.asString(), a.get("length").asNumber(0) * step, layersOf(a));
        });
    });
}

// A missing name is not a refusal here: the caller gets an empty string and decides what to do.
std::string textureNameV1(const Table& data, const char* tag)
{
    const Value& texture = data.get("texture");
    if (!texture.isString())
        Logger::error(tag, "format 1 file without a texture name");
    return texture.isString() ? texture.asString() : std::string();
}

// Brush i uses index i for its UV rectangle, quad, pair and list, so a brush number from a layer
// can address the deck directly. `values` should hold whole records, as the header readers ensure;
// a partial one at the end would be ignored.
void fillBrushDeck(plat::QuadListDeck& deck, const std::vector<double>& values, std::size_t record,
                   std::size_t textureCount, const char* tag)
{
    const bool v1 = record == V1_BRUSH_RECORD;
    const std::size_t n = values.size() / record;
    deck.reserveUVRects(n);
    deck.reserveQuads(n);
    deck.reservePairs(n);
    deck.reserveLists(n);
    std::size_t badSlots = 0;
    for (std::size_t i = 1; i <= n; ++i) {
        // Brush numbers start at 1 but the data at 0: brush 3 of format 2 starts at value 16.
        const double* r = values.data() + (i - 1) * record;
        // `g` points at the seven numbers both formats share, past the slot that leads a format 2
        // record. Format 1 has no slot and uses 1, so with a `textureCount` of 0 all its brushes
        // are counted as bad.
        const double* g = v1 ? r : r + 1;
        const double slot = v1 ? 1 : r[0];
        const double w = g[4] / 2, h = g[5] / 2;
        const double off = v1 ? 0.5 : 0;
        deck.setUVRect(i, g[0], g[1], g[2], g[3]);
        if (g[6] == 1)
            deck.setQuad(i, {h - off, w - off, h, -w, -h, -w, -h, w});
        else
            deck.setRect(i, -w - off, -h - off, w, h);
        deck.setList(i, i, 1);
        if (!isIndex(slot, textureCount)) {
            // Counted rather than logged one by one, so a file with many bad slots gives a single
            // log line.
            ++badSlots;
            continue;
        }
        deck.setUVSlot(i, static_cast<int>(slot));
        deck.setPair(i, i, i);
    }
    if (badSlots > 0)
        Logger::error(
            tag, "brushes naming a texture slot out of range draw nothing:", static_cast<double>(badSlots));
}

void clearBrushDeck(plat::QuadListDeck& deck)
{
    deck.reserveUVRects(0);
    deck.reserveQuads(0);
    deck.reservePairs(0);
    deck.reserveLists(0);
    deck.setTexture(nullptr);
}

// With 5 brushes, 5 and -1 come back unchanged and unlogged; 0, 6 and 2.5 are logged and become
// -1.
double checkedBrush(double id, std::size_t brushCount, const char* tag, const std::string& anim,
                    std::optional<std::size_t> layer)
{
    if (id == -1 || isIndex(id, brushCount))
        return id;
    if (layer)
        Logger::error(tag, "brush index out of range, the frame is hidden:", id, "anim:", anim,
                      "layer:", static_cast<double>(*layer));
    else
        Logger::error(tag, "brush index out of range, the frame is hidden:", id, "anim:", anim);
    return -1;
}

void refuseLayer(const char* tag, const char* why, const std::string& anim, std::size_t layer)
{
    Logger::error(tag, "layer shows nothing,", why, "anim:", anim, "layer:", static_cast<double>(layer));
}

// Reads the frames in order and stops at the first fault. With a step of 0.04, a frame at 0 of
// length 5 and one at 5 of length 10 give keys at 0 and 0.2 and a closing key at 0.6.
LayerV1 readLayerV1(const Value& layer, const std::string& anim, std::size_t index, double step,
                    std::size_t brushCount, const char* tag, bool brushLogsLayer)
{
    LayerV1 out;
    auto fail = [&](LayerFaultV1 fault) {
        // Keys read before the fault are dropped, so a faulty layer never comes back half filled.
        out.keys.clear();
        out.fault = fault;
        return out;
    };
    const Value frames = layer.get("frames");
    if (!frames.isNil() && !frames.isTable())
        return fail(LayerFaultV1::FramesNotAList);
    if (!frames.isTable())
        return out;
    const auto& list = frames.asTable()->listPart();
    // Carries the latest transform from frame to frame. Frames before the first transform get the
    // defaults of KeyV1.
    KeyV1 running;
    double lastStart = 0, lastEnd = 0;
    for (std::size_t k = 0; k < list.size(); ++k) {
        const Value& f = list[k];
        if (!f.isTable() || !finite(f.get("start")) || !finite(f.get("length")) || !finite(f.get("id")) ||
            f.get("start").asNumber() < 0 || f.get("length").asNumber() < 0)
            return fail(LayerFaultV1::FrameMalformed);
        const double start = f.get("start").asNumber();
        // Equal starts are allowed; only a step backwards is a fault.
        if (k > 0 && start < lastStart)
            return fail(LayerFaultV1::StartsOutOfOrder);
        const Value transform = f.get("transform");
        if (!transform.isNil()) {
            std::vector<double> t;
            if (!numberList(transform, t) || t.size() < 9)
                return fail(LayerFaultV1::TransformMalformed);
            running.trans = {t[0], t[1], 0};
            running.rot = {0, 0, t[2]};
            running.scale = {t[3], t[4], 1};
            // The file puts alpha before the colour, at position 5, while the key keeps it last.
            running.rgba = {t[6], t[7], t[8], t[5]};
        }
        KeyV1 key = running;
        key.time = start * step;
        // A bad brush index hides this frame only; it is not a layer fault.
        key.brush = checkedBrush(f.get("id").asNumber(), brushCount, tag, anim,
                                 brushLogsLayer ? std::optional<std::size_t>(index) : std::nullopt);
        out.keys.push_back(key);
        lastStart = start;
        lastEnd = (start + f.get("length").asNumber()) * step;
    }
    if (!out.keys.empty()) {
        // Repeats the last frame's brush and values at its end, so the keys cover that frame's
        // length as well. An empty list of frames gets no closing key.
        KeyV1 closing = out.keys.back();
        closing.time = lastEnd;
        out.keys.push_back(closing);
    }
    return out;
}

// The rows point into the cells of `frames` without copying them, so its tables must outlive the
// result and stay unchanged.
std::vector<RowCells> frameRowsV2(const Value& frames)
{
    std::vector<RowCells> rows;
    if (!frames.isTable())
        return rows;
    const auto& list = frames.asTable()->listPart();
    rows.reserve(list.size());
    for (const Value& row : list) {
        if (row.isTable()) {
            const auto& cells = row.asTable()->listPart();
            rows.push_back({cells.data(), cells.size(), true});
        } else {
            // Keeps the place of a bad row, so that row i of the result is still entry i of the
            // list.
            rows.push_back({});
        }
    }
    return rows;
}

} // namespace norva::sheet

#pragma once

#include "norva/core/Value.h"
#include "platform/Deck.h"

#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

// What the sheet content formats have in common, read one way for every library that loads them:
// the number checks, the header of a tweened file (frame rate, brush deck, animation and texture
// tables), the walk over its named animations and the brush deck its frames draw from. Each
// reader takes the caller's log tag, so a refusal still names the library that refused.
namespace norva::sheet {

constexpr std::size_t V1_BRUSH_RECORD = 7;
constexpr std::size_t V2_BRUSH_RECORD = 8;

bool finite(const Value& v);
// The list part of a table as numbers; false when the value is not a table or an entry is not
// a finite number. Nothing at all counts as an empty list.
bool numberList(const Value& v, std::vector<double>& out);
bool isIndex(double x, std::size_t max);

struct Header {
    double fps = 0;
    double step = 0; // seconds a tick
    std::vector<double> brushes;
    std::size_t brushCount = 0;
    Value anims;    // nil or a table
    Value textures; // format 2 only: nil or a table
};

// The header of a format 1 or format 2 file; nothing (and logged) when the file is refused whole.
std::optional<Header> readHeaderV1(const Table& data, const char* tag);
std::optional<Header> readHeaderV2(const Table& data, const char* tag);

// Called once an animation that has a name, with its length in seconds and its layer values.
using AnimVisitor = std::function<void(const std::string& group, const std::string& name, double length,
                                       const std::vector<Value>& layers)>;
// Format 1: a list of named animations, all of them in `group`.
void forEachAnimV1(const Value& anims, double step, const std::string& group, const char* tag,
                   const AnimVisitor& visit);
// Format 2: animations by layer group and name.
void forEachAnimV2(const Value& anims, double step, const char* tag, const AnimVisitor& visit);

// The single texture name of a format 1 file; empty (and logged) when it has none.
std::string textureNameV1(const Table& data, const char* tag);

// One brush a record (format 1: 7 numbers, format 2: a texture slot then the same 7). A brush
// whose slot is past `textureCount` keeps its geometry but no pair, so it draws nothing.
void fillBrushDeck(plat::QuadListDeck& deck, const std::vector<double>& values, std::size_t record,
                   std::size_t textureCount, const char* tag);

// Empties a brush deck and lets go of its texture.
void clearBrushDeck(plat::QuadListDeck& deck);

// ---- tweened layers, read the same way by both tweened libraries ----

// A brush index as a layer keys it: -1 hidden, 1..count a brush; anything else is logged and
// hidden. `layer` (from 0) is named in the log when given.
double checkedBrush(double id, std::size_t brushCount, const char* tag, const std::string& anim,
                    std::optional<std::size_t> layer = std::nullopt);
// Logs that a layer shows nothing, and why.
void refuseLayer(const char* tag, const char* why, const std::string& anim, std::size_t layer);

// One key of a format 1 layer: a frame's start, its brush and the values it carries.
struct KeyV1 {
    double time = 0;
    double brush = -1;
    std::array<double, 3> trans{0, 0, 0};
    std::array<double, 3> rot{0, 0, 0};
    std::array<double, 3> scale{1, 1, 1};
    std::array<double, 4> rgba{1, 1, 1, 1};
};
// Why a format 1 layer could not be read; each library words and handles these its own way.
enum class LayerFaultV1 { None, FramesNotAList, FrameMalformed, TransformMalformed, StartsOutOfOrder };
struct LayerV1 {
    // The frames' keys and the closing key at the last frame's end; empty for a layer without
    // frames or with a fault.
    std::vector<KeyV1> keys;
    LayerFaultV1 fault = LayerFaultV1::None;
};
// A format 1 layer: a frame without a transform repeats the values before it; times are
// start × step. `brushLogsLayer` names the layer in a brush's log line.
LayerV1 readLayerV1(const Value& layer, const std::string& anim, std::size_t index, double step,
                    std::size_t brushCount, const char* tag, bool brushLogsLayer);

// The cells of a format 2 frame row, read by column from 1; a missing column reads nil.
struct RowCells {
    const Value* cells = nullptr;
    std::size_t size = 0;
    bool table = false; // false: the row is not a table at all
    const Value& at(std::size_t column) const
    {
        return column >= 1 && column <= size ? cells[column - 1] : Value::nil();
    }
    bool numbers(std::size_t from, std::size_t to) const
    {
        for (std::size_t c = from; c <= to; ++c)
            if (!finite(at(c)))
                return false;
        return true;
    }
    double n(std::size_t column) const { return at(column).asNumber(); }
};
// The rows of a format 2 layer's frames; a row that is not a table reads as no cells, marked.
std::vector<RowCells> frameRowsV2(const Value& frames);

// Animations by layer group, then by name.
template <class Record> using AnimMap = std::map<std::string, std::map<std::string, Record>>;

template <class Record>
const Record* findAnim(const AnimMap<Record>& anims, const std::string& name, const std::string& group)
{
    auto g = anims.find(group);
    if (g == anims.end())
        return nullptr;
    auto a = g->second.find(name);
    return a == g->second.end() ? nullptr : &a->second;
}

// The curves of every planned animation (a plan has a group, a name, a length and one layer plan
// a layer); false when a curve could not be made, with what was made so far left in `out` for
// the caller to give back. An animation planned again replaces the one before it.
template <class Plan, class Record, class Build, class Release>
bool buildAnims(const std::vector<Plan>& plans, AnimMap<Record>& out, Build buildLayer, Release releaseLayer)
{
    for (const Plan& plan : plans) {
        Record& record = out[plan.group][plan.name];
        for (auto& old : record.FlashLayers)
            releaseLayer(old);
        record = Record{plan.length, {}};
        for (const auto& layer : plan.layers) {
            record.FlashLayers.emplace_back();
            if (!buildLayer(layer, record.FlashLayers.back()))
                return false;
        }
    }
    return true;
}

template <class Record, class Release> void releaseAnims(AnimMap<Record>& anims, Release releaseLayer)
{
    for (auto& [group, byName] : anims)
        for (auto& [name, record] : byName)
            for (auto& layer : record.FlashLayers)
                releaseLayer(layer);
    anims.clear();
}

} // namespace norva::sheet

/*
 * Turns the table of a tweened content file into key curves, one set per layer. Loading runs in
 * two stages: the rows are first checked and turned into plain plan structs, then the old content
 * is cleared, the brush deck refilled and the curves built from the plans. A header that is
 * refused therefore leaves the content already loaded as it was. Format 2 also collects user
 * events while planning and registers them once the curves exist. The library needs its deck from
 * init before it accepts data, and its folder before format 2 data, since nested references are
 * checked against that folder.
 */
#include "norva/factory/AniLib.h"

#include "norva/core/Table.h"
#include "norva/factory/AniHelper.h"
#include "norva/factory/SheetContent.h"
#include "norva/lang/os.h"
#include "norva/util/Logger.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <cmath>

namespace norva {

namespace {

using plat::Ease;
using sheet::finite;

// One key of a layer as plain numbers, held until buildLayer writes it into the curves. The
// defaults describe a hidden frame (brush -1) at full size and in plain white, so planning code
// fills in only what its format has.
struct KeyPlan {
    double time = 0;
    std::array<double, 4> deck{-1, 0, 0, 0};
    std::array<double, 3> trans{0, 0, 0};
    std::array<double, 3> rot{0, 0, 0};
    std::array<double, 3> scale{1, 1, 1};
    std::array<double, 4> rgba{1, 1, 1, 1};
    std::array<double, 4> orgba{0, 0, 0, 0};
    std::array<double, 3> mat1{1, 0, 0};
    std::array<double, 3> mat2{1, 0, 0};
    plat::KeyMode mode = Ease::Linear;
};

struct LayerPlan {
    std::vector<KeyPlan> keys;
    std::vector<std::string> nested;
    BlendEntry blend;
};

struct AnimPlan {
    std::string group;
    std::string name;
    double length = 0;
    std::vector<LayerPlan> layers;
};

struct EventPlan {
    std::string name;
    double tick;
};

constexpr const char* TAG = "AniLib";

double checkedBrush(double id, std::size_t brushCount, const std::string& anim, std::size_t layer)
{
    return sheet::checkedBrush(id, brushCount, TAG, anim, layer);
}

double clampUnit(double x)
{
    return std::clamp(x, -1.0, 1.0);
}

// The first run of three non-empty parts separated by "/", as a pattern match would find it.
std::optional<std::array<std::string, 3>> threeParts(const std::string& text)
{
    // Two slashes in a row leave an empty segment. For "a//b/c/d" the segments are a, empty, b, c,
    // d, and the loop below passes over the empty one to return b, c and d.
    std::vector<std::string> segments(1);
    for (char c : text) {
        if (c == '/')
            segments.emplace_back();
        else
            segments.back() += c;
    }
    for (std::size_t i = 0; i + 2 < segments.size(); ++i)
        if (!segments[i].empty() && !segments[i + 1].empty() && !segments[i + 2].empty())
            return std::array<std::string, 3>{segments[i], segments[i + 1], segments[i + 2]};
    return std::nullopt;
}

// Returns the pair's position counted from 1, so the first pair gives 1, the second 3, and 0 stays
// free to mean no reference. A pair already in the list gets its old position again, which lets
// consecutive frames share one nested player.
int addNestedList(std::vector<std::string>& list, const std::string& file, const std::string& anim)
{
    for (std::size_t i = 0; i + 1 < list.size(); i += 2)
        if (list[i] == file && list[i + 1] == anim)
            return static_cast<int>(i + 1);
    list.push_back(file);
    list.push_back(anim);
    return static_cast<int>(list.size() - 1);
}

// A layer that shows nothing: its closing key alone, hidden.
LayerPlan hiddenLayer(double time, double matrixFlag)
{
    LayerPlan layer;
    KeyPlan key;
    key.time = time;
    // The flag goes into the third deck number, which drawLayers reads to choose between matrix
    // and rotation; callers pass 0 for format 1 and 1 for format 2.
    key.deck = {-1, 0, matrixFlag, 0};
    layer.keys.push_back(key);
    return layer;
}

void refuseLayer(const char* why, const std::string& anim, std::size_t layer)
{
    sheet::refuseLayer(TAG, why, anim, layer);
}

// A malformed layer gives nothing (the caller logs it); frames out of order show nothing.
std::optional<LayerPlan> planLayerV1(const Value& layerValue, const std::string& anim, std::size_t index,
                                     double step, std::size_t brushCount)
{
    const sheet::LayerV1 read = sheet::readLayerV1(layerValue, anim, index, step, brushCount, TAG, true);
    switch (read.fault) {
    case sheet::LayerFaultV1::None:
        break;
    case sheet::LayerFaultV1::StartsOutOfOrder:
        refuseLayer("frame starts out of order,", anim, index);
        return hiddenLayer(0, 0);
    default:
        return std::nullopt;
    }
    if (read.keys.empty())
        return hiddenLayer(0, 0);
    LayerPlan layer;
    layer.keys.reserve(read.keys.size());
    for (const sheet::KeyV1& k : read.keys) {
        KeyPlan key;
        key.time = k.time;
        // Format 1 fills in neither nested references, the matrix flag nor event keys, so the last
        // three numbers stay 0 and the player places the layer by scale and rotation.
        key.deck = {k.brush, 0, 0, 0};
        key.trans = k.trans;
        key.rot = k.rot;
        key.scale = k.scale;
        key.rgba = k.rgba;
        key.mode = Ease::Linear;
        layer.keys.push_back(key);
    }
    return layer;
}

using sheet::RowCells;

std::optional<LayerPlan> planLayerV2(const Value& layerValue, const std::string& anim, std::size_t index,
                                     double step, double lengthSeconds, std::size_t brushCount,
                                     const std::string& folder, std::vector<EventPlan>& events)
{
    const Value frames = layerValue.get("frames");
    if (!frames.isNil() && !frames.isTable())
        return std::nullopt;

    // Every row is checked before any key is made, so a broken layer registers no events.
    const std::vector<RowCells> all = sheet::frameRowsV2(frames);
    std::vector<RowCells> rows;
    rows.reserve(all.size());
    for (std::size_t k = 0; k < all.size(); ++k) {
        const RowCells& row = all[k];
        if (!row.table)
            return std::nullopt;
        // The length is tested first, because the checks below read columns up to 29. A short row
        // or a wrong order hides the layer here, while a bad cell returns nothing and leaves the
        // logging to loadFromDataV2_.
        if (row.size < AniLib::V2_ROW_COLUMNS) {
            refuseLayer("a frame row is shorter than 29 columns,", anim, index);
            return hiddenLayer(lengthSeconds, 1);
        }
        // Columns 20 to 23 need to be numbers only when column 19 holds a value, as they are read
        // only then.
        const bool hasBlend = !row.at(19).isNil();
        if (!finite(row.at(1)) || !(finite(row.at(3)) || row.at(3).isString()) || !row.numbers(4, 16) ||
            !row.numbers(24, 29) || (hasBlend && !row.numbers(20, 23)))
            return std::nullopt;
        if (row.n(1) < 0)
            return std::nullopt;
        // Equal start ticks pass; only a step backwards refuses the layer. Starts of 0, 5, 5 are
        // kept, 0, 5, 3 are not.
        if (k > 0 && row.n(1) < rows.back().n(1)) {
            refuseLayer("frame starts out of order,", anim, index);
            return hiddenLayer(lengthSeconds, 1);
        }
        rows.push_back(row);
    }

    LayerPlan layer;
    // Brushes are settled for the whole layer before keys are made, because the easing of a key
    // depends on the brush of the row after it.
    std::vector<double> brushes(rows.size());
    std::vector<int> positions(rows.size(), 0);
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const Value& cell = rows[k].at(3);
        if (!cell.isString()) {
            brushes[k] = checkedBrush(cell.asNumber(), brushCount, anim, index);
            continue;
        }
        // A text cell marks a nested frame as -2. Its position stays 0 when the text or the path
        // is refused, and the player draws nothing for position 0.
        brushes[k] = -2;
        auto parts = threeParts(cell.asString());
        if (!parts) {
            Logger::error("AniLib", "nested reference without three parts shows nothing:", cell,
                          "anim:", anim);
            continue;
        }
        if (!AniHelper::nestedFilePath((*parts)[1], folder))
            continue;
        positions[k] = addNestedList(layer.nested, (*parts)[1], (*parts)[2]);
    }

    for (std::size_t k = 0; k < rows.size(); ++k) {
        const RowCells& row = rows[k];
        const double start = row.n(1);
        const Value& event = row.at(30);
        // The event carries the same start tick that goes into the deck key below, and that match
        // is how the player finds the names again.
        if (event.isString())
            events.push_back({event.asString(), start});
        else if (!event.isNil())
            Logger::warn("AniLib", "user event name is not a text, ignored; anim:", anim);

        const double brush = brushes[k];
        const double next = k + 1 < rows.size() ? brushes[k + 1] : -1;
        KeyPlan key;
        key.time = start * step;
        // A key eases to the next one only while the same brush stays visible; otherwise the pose
        // would slide towards that of another picture. Brushes 3, 3, 5 give Linear, Flat, Flat,
        // the last because the row after the end counts as -1.
        key.mode = (brush == -1 || brush != next) ? Ease::Flat : Ease::Linear;
        key.deck = {brush, static_cast<double>(positions[k]), 1, start};
        key.trans = {row.n(4), row.n(5), row.n(6)};
        key.rot = {row.n(7), row.n(8), row.n(9)};
        key.scale = {row.n(10), row.n(11), row.n(12)};
        key.rgba = {row.n(13), row.n(14), row.n(15), row.n(16)};
        const Value& blendName = row.at(19);
        if (!blendName.isNil())
            key.orgba = {row.n(20), row.n(21), row.n(22), row.n(23)};
        // One blend serves the whole layer, so the last row that is not hidden decides it.
        if (brush != -1)
            layer.blend = AniLib::blendFor(blendName.isString() ? blendName.asString() : "normal");
        // The angles are taken relative to the row's own scale, the same two numbers stored in
        // key.scale, so that matrixFromAngles can multiply a sampled scale back in.
        auto angles = AniLib::matrixAngles(row.n(24), row.n(25), row.n(26), row.n(27), row.n(10), row.n(11));
        key.mat1 = {angles[0], angles[1], angles[2]};
        key.mat2 = {angles[3], row.n(28), row.n(29)};
        layer.keys.push_back(key);
    }
    if (layer.keys.empty())
        return hiddenLayer(lengthSeconds, 1);
    // The last frame is repeated as a closing key, so its pose is held until the animation ends.
    // If that frame starts at 2.5 seconds and the length is 2, the closing key moves to 2.5, which
    // keeps key times from running backwards.
    KeyPlan closing = layer.keys.back();
    closing.mode = Ease::Flat;
    closing.time = lengthSeconds;
    if (closing.time < layer.keys.back().time) {
        Logger::warn("AniLib", "animation ends before its last frame starts; anim:", anim,
                     "layer:", static_cast<double>(index));
        closing.time = layer.keys.back().time;
    }
    layer.keys.push_back(closing);
    return layer;
}

template <class Curve> std::shared_ptr<Curve> takeCurve(const char* kind)
{
    return AniHelper::createObjectAs<Curve>(kind);
}

// Fills the layer's eight curves from the plan. On failure it returns false and leaves the curves
// it did get in `out`, so that releaseLayer can give them back.
bool buildLayer(const LayerPlan& plan, FlashLayer& out)
{
    out.CurveDeck = takeCurve<plat::AnimCurveQuat>("cCurveQuat");
    out.CurveTrans = takeCurve<plat::AnimCurveVec>("cCurveVec");
    out.CurveRot = takeCurve<plat::AnimCurveVec>("cCurveVec");
    out.CurveScale = takeCurve<plat::AnimCurveVec>("cCurveVec");
    out.CurveRGBA = takeCurve<plat::AnimCurveQuat>("cCurveQuat");
    out.CurveORGBA = takeCurve<plat::AnimCurveQuat>("cCurveQuat");
    out.CurveMat1 = takeCurve<plat::AnimCurveVec>("cCurveVec");
    out.CurveMat2 = takeCurve<plat::AnimCurveVec>("cCurveVec");
    out.NestedList = plan.nested;
    out.BlendCfg = plan.blend;
    if (!out.CurveDeck || !out.CurveTrans || !out.CurveRot || !out.CurveScale || !out.CurveRGBA ||
        !out.CurveORGBA || !out.CurveMat1 || !out.CurveMat2)
        return false;
    const std::size_t n = plan.keys.size();
    for (auto* c : {out.CurveDeck.get(), out.CurveRGBA.get(), out.CurveORGBA.get()})
        c->reserveKeys(n);
    for (auto* c : {out.CurveTrans.get(), out.CurveRot.get(), out.CurveScale.get(), out.CurveMat1.get(),
                    out.CurveMat2.get()})
        c->reserveKeys(n);
    for (std::size_t i = 0; i < n; ++i) {
        const KeyPlan& k = plan.keys[i];
        const std::size_t key = i + 1;
        // The deck curve is Flat whatever the key's mode, since it holds identifiers: halfway
        // between brushes 3 and 5 a linear curve would name brush 4, which neither frame asked
        // for.
        out.CurveDeck->setKey(key, k.time, k.deck, Ease::Flat);
        out.CurveTrans->setKey(key, k.time, k.trans, k.mode);
        out.CurveRot->setKey(key, k.time, k.rot, k.mode);
        out.CurveScale->setKey(key, k.time, k.scale, k.mode);
        out.CurveRGBA->setKey(key, k.time, k.rgba, k.mode);
        out.CurveORGBA->setKey(key, k.time, k.orgba, k.mode);
        out.CurveMat1->setKey(key, k.time, k.mat1, k.mode);
        out.CurveMat2->setKey(key, k.time, k.mat2, k.mode);
    }
    return true;
}

// Hands the curves back through the object hook, then blanks the layer so that it no longer refers
// to objects the hook now has.
void releaseLayer(FlashLayer& layer)
{
    for (ObjectPtr c : {ObjectPtr(layer.CurveDeck), ObjectPtr(layer.CurveTrans), ObjectPtr(layer.CurveRot),
                        ObjectPtr(layer.CurveScale), ObjectPtr(layer.CurveRGBA), ObjectPtr(layer.CurveORGBA),
                        ObjectPtr(layer.CurveMat1), ObjectPtr(layer.CurveMat2)})
        AniHelper::destroyObject_(c);
    layer = FlashLayer{};
}

using AnimMap = sheet::AnimMap<TweenedAnim>;

} // namespace

std::optional<std::pair<std::string, std::string>> FlashLayer::nestedPair(int position) const
{
    // With two pairs in the list, position 3 gives entries 2 and 3 counted from 0, and position 5
    // fails the size test. The sign is tested first, because the cast would turn a negative
    // position into a huge number.
    if (position < 1 || position % 2 == 0 || static_cast<std::size_t>(position) + 1 > NestedList.size())
        return std::nullopt;
    return std::make_pair(NestedList[position - 1], NestedList[position]);
}

std::shared_ptr<AniLib> AniLib::create()
{
    auto lib = std::make_shared<AniLib>();
    lib->init();
    return lib;
}

void AniLib::init()
{
    m_deck = AniHelper::createObjectAs<plat::QuadListDeck>("cExDeck");
    if (!m_deck)
        Logger::error("AniLib", "no deck was made; the library stays empty");
}

std::shared_ptr<AniLib> AniLib::loadFile(const std::string& path, const std::string& texturePrefix)
{
    if (!plat::fs::isConfinedRelativePath(path)) {
        Logger::error("AniLib", "content file refused, it leaves the working root:", path);
        return nullptr;
    }
    auto data = os::dofileRes(path);
    if (!data || !data->isTable()) {
        Logger::error("AniLib", "cannot read the content file as a table:", path);
        return nullptr;
    }
    auto lib = create();
    // For "a/b/c" the folder becomes "a/b/", slash included, and a bare file name gives an empty
    // folder. It is set before LoadFromData, because planLayerV2 checks nested references against
    // it.
    const auto slash = path.rfind('/');
    lib->setFilePath(slash == std::string::npos ? std::string() : path.substr(0, slash + 1), texturePrefix);
    if (!lib->LoadFromData(*data, texturePrefix)) {
        Logger::error("AniLib", "content file refused:", path);
        // create has already taken a deck through the hook; dispose gives it back.
        lib->dispose();
        return nullptr;
    }
    return lib;
}

void AniLib::setFilePath(const std::string& folder, const std::string& texturePrefix)
{
    m_filePath = folder;
    m_texturePath = texturePrefix;
}

bool AniLib::LoadFromData(const Value& data, const std::string&)
{
    if (!data.isTable()) {
        Logger::error("AniLib", "LoadFromData without a table");
        return false;
    }
    if (!m_deck) {
        Logger::error("AniLib", "LoadFromData on a library without a deck");
        return false;
    }
    const Table& t = *data.asTable();
    const Value& ver = t.get("ver");
    if (ver == Value(2))
        return loadFromDataV2_(t);
    if (ver.isNil() || ver == Value(1))
        return loadFromDataV1_(t);
    Logger::error("AniLib", "content file refused, unknown ver:", ver);
    return false;
}

bool AniLib::loadFromDataV1_(const Table& data)
{
    auto header = sheet::readHeaderV1(data, "AniLib");
    if (!header)
        return false;
    std::vector<AnimPlan> plans;
    sheet::forEachAnimV1(header->anims, header->step, DEFAULT_GROUP, "AniLib",
                         [&](const std::string& group, const std::string& name, double length,
                             const std::vector<Value>& layers) {
                             AnimPlan plan{group, name, length, {}};
                             std::size_t index = 0;
                             for (const Value& l : layers) {
                                 ++index;
                                 auto layer =
                                     planLayerV1(l, plan.name, index, header->step, header->brushCount);
                                 // A hidden layer takes the malformed one's place, which keeps the
                                 // layers after it at their own numbers.
                                 if (!layer) {
                                     refuseLayer("its frames are malformed,", plan.name, index);
                                     layer = hiddenLayer(0, 0);
                                 }
                                 plan.layers.push_back(std::move(*layer));
                             }
                             plans.push_back(std::move(plan));
                         });

    // Planning is done, so the old content can go. A failure after this point leaves no
    // animations, not the former ones.
    clearContent();
    m_fps = header->fps;
    m_step = header->step;
    m_textureNames = {sheet::textureNameV1(data, "AniLib")};
    sheet::fillBrushDeck(*m_deck, header->brushes, V1_BRUSH_RECORD, 1, "AniLib");
    m_brushCount = header->brushCount;
    AnimMap built;
    // `built` goes in by reference, and buildAnims has filled it by the time the body of takeBuilt
    // runs.
    return takeBuilt(built, sheet::buildAnims(plans, built, buildLayer, releaseLayer));
}

bool AniLib::loadFromDataV2_(const Table& data)
{
    auto header = sheet::readHeaderV2(data, "AniLib");
    if (!header)
        return false;
    std::vector<std::string> names;
    if (header->textures.isTable()) {
        for (const Value& n : header->textures.asTable()->listPart()) {
            if (!n.isString())
                Logger::error("AniLib", "a texture name that is not a text leaves its slot empty");
            // A bad name still takes a slot, as an empty string, because brushes refer to textures
            // by slot and the later ones would otherwise shift.
            names.push_back(n.isString() ? n.asString() : std::string());
        }
    }

    std::vector<AnimPlan> plans;
    std::vector<EventPlan> events;
    sheet::forEachAnimV2(header->anims, header->step, "AniLib",
                         [&](const std::string& group, const std::string& name, double length,
                             const std::vector<Value>& layers) {
                             AnimPlan plan{group, name, length, {}};
                             std::size_t index = 0;
                             for (const Value& l : layers) {
                                 ++index;
                                 std::vector<EventPlan> layerEvents;
                                 auto layer = planLayerV2(l, plan.name, index, header->step, plan.length,
                                                          header->brushCount, m_filePath, layerEvents);
                                 if (!layer) {
                                     refuseLayer("its frame rows are malformed,", plan.name, index);
                                     layer = hiddenLayer(plan.length, 1);
                                     layerEvents.clear();
                                 }
                                 events.insert(events.end(), layerEvents.begin(), layerEvents.end());
                                 plan.layers.push_back(std::move(*layer));
                             }
                             plans.push_back(std::move(plan));
                         });

    clearContent();
    m_fps = header->fps;
    m_step = header->step;
    m_textureNames = std::move(names);
    // The count comes from m_textureNames, since `names` was moved away just above.
    sheet::fillBrushDeck(*m_deck, header->brushes, V2_BRUSH_RECORD, m_textureNames.size(), "AniLib");
    m_brushCount = header->brushCount;
    AnimMap built;
    if (!takeBuilt(built, sheet::buildAnims(plans, built, buildLayer, releaseLayer)))
        return false;
    for (const EventPlan& e : events)
        EventsReg(e.name, e.tick);
    return true;
}

bool AniLib::takeBuilt(AnimMap& built, bool ok)
{
    if (!ok) {
        Logger::error("AniLib", "a curve could not be made; the library stays empty");
        releaseAnims(built);
        return false;
    }
    m_anims = std::move(built);
    return true;
}

void AniLib::EventsReg(const std::string& name, double startTick)
{
    // Layers that name the same event at the same tick are stored once, in order of first
    // registration.
    auto& names = m_events[startTick];
    if (std::find(names.begin(), names.end(), name) == names.end())
        names.push_back(name);
}

void AniLib::releaseAnims(std::map<std::string, std::map<std::string, TweenedAnim>>& anims)
{
    sheet::releaseAnims(anims, releaseLayer);
}

void AniLib::clearContent()
{
    releaseAnims(m_anims);
    m_events.clear();
    m_textureNames.clear();
    m_brushCount = 0;
}

const TweenedAnim* AniLib::findAnim(const std::string& name, const std::string& group) const
{
    return sheet::findAnim(m_anims, name, group);
}

const std::vector<std::string>* AniLib::eventsAt(double key) const
{
    auto it = m_events.find(key);
    return it == m_events.end() ? nullptr : &it->second;
}

void AniLib::dispose()
{
    clearContent();
    // The deck is emptied before the hook gets it back. Dropping the pointer makes a second
    // dispose skip this part and later loads fail the deck test.
    if (m_deck) {
        sheet::clearBrushDeck(*m_deck);
        AniHelper::destroyObject_(m_deck);
        m_deck.reset();
    }
}

BlendEntry AniLib::blendFor(const std::string& name)
{
    // "add" is the one name with factors of its own. The known names below carry no blend, which
    // applyBlend answers by clearing the prop's blend, and an unknown name such as "glow" becomes
    // "normal".
    if (name == "add")
        return {"add", plat::Blend{plat::BlendFactor::One, plat::BlendFactor::One, plat::BlendEquation::Add}};
    static const char* const known[] = {"normal", "lighten",  "hardLight", "overlay",  "layer",
                                        "darken", "multiply", "screen",    "subtract", "difference",
                                        "invert", "alpha",    "erase"};
    for (const char* k : known)
        if (name == k)
            return {name, std::nullopt};
    return {"normal", std::nullopt};
}

// Divides a and b by sx, c and d by sy, and keeps each ratio as an angle. With a=0, b=2, c=-2, d=0
// and both scales 2 the ratios are 0, 1, -1 and 0, giving the angles π/2, π/2, -π/2 and π/2.
std::array<double, 4> AniLib::matrixAngles(double a, double b, double c, double d, double sx, double sy)
{
    std::array<double, 4> out{0, 0, 0, 0};
    if (sx != 0) {
        out[0] = std::acos(clampUnit(a / sx));
        out[1] = std::asin(clampUnit(b / sx));
    }
    if (sy != 0) {
        out[2] = std::asin(clampUnit(c / sy));
        out[3] = std::acos(clampUnit(d / sy));
    }
    return out;
}

// Undoes matrixAngles at a key: the angles π/2, π/2, -π/2, π/2 with scales of 2 give back 0, 2,
// -2, 0. Between keys the angles and the scale are sampled apart and meet here.
std::array<double, 4> AniLib::matrixFromAngles(const std::array<double, 4>& angles, double sx, double sy)
{
    return {std::cos(angles[0]) * sx, std::sin(angles[1]) * sx, std::sin(angles[2]) * sy,
            std::cos(angles[3]) * sy};
}

} // namespace norva

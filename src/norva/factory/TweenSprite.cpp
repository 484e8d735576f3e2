/*
 * Turns a content table of either tweened format into a brush deck, a texture list and six curves
 * per layer. LoadFromData picks a loader by `ver`; the loader reads the header, then plans the
 * layers as plain Key lists without touching the members. Only then does it release the old
 * animations, set the new rate, textures and deck, and have buildLayer fill curves. A file refused
 * at its header therefore leaves the earlier content in place, while a failed build ends with no
 * animations. Curves are handed back through releaseLayer.
 */
#include "norva/factory/TweenSprite.h"

#include "norva/core/Table.h"
#include "norva/factory/SheetContent.h"
#include "norva/manager/PoolManager.h"
#include "norva/manager/TextureManager.h"
#include "norva/util/Logger.h"
#include "platform/FileSystem.h"

#include <cmath>

namespace norva {

namespace {

using plat::Ease;
using sheet::finite;

// A shorter row is refused as malformed, even though planV2 reads no cell past column 16.
constexpr std::size_t V2_COLUMNS = 29;

// One planned key, shared by both formats. The defaults describe a hidden key: brush -1 shows
// nothing, and the transform and colour are neutral.
struct Key {
    double time = 0;
    double brush = -1;
    std::array<double, 3> trans{0, 0, 0};
    std::array<double, 3> rot{0, 0, 0};
    std::array<double, 3> scale{1, 1, 1};
    std::array<double, 3> rgb{1, 1, 1};
    double alpha = 1;
    plat::KeyMode mode = Ease::Linear;
};

// An animation as plain data, with `length` in seconds. It holds no curves, so nothing has to be
// handed back if loading stops before the build.
struct AnimPlan {
    std::string name;
    std::string group;
    double length = 0;
    std::vector<std::vector<Key>> layers;
};

constexpr const char* TAG = "TweenSprite";

double checkedBrush(double id, std::size_t brushes, const std::string& anim)
{
    return sheet::checkedBrush(id, brushes, TAG, anim);
}

// A single default key at time 0, so an unreadable layer keeps its place among the layers instead
// of shifting those after it.
std::vector<Key> hiddenLayer()
{
    return {Key{}};
}

void refuseLayer(const char* why, const std::string& anim, std::size_t layer)
{
    sheet::refuseLayer(TAG, why, anim, layer);
}

// A layer that cannot be read shows nothing, with the reason logged.
std::vector<Key> planV1(const Value& layerValue, const std::string& anim, std::size_t index, double step,
                        std::size_t brushes)
{
    const sheet::LayerV1 read = sheet::readLayerV1(layerValue, anim, index, step, brushes, TAG, false);
    switch (read.fault) {
    case sheet::LayerFaultV1::None:
        break;
    case sheet::LayerFaultV1::FramesNotAList:
        refuseLayer("its frames are not a list,", anim, index);
        return hiddenLayer();
    case sheet::LayerFaultV1::FrameMalformed:
        refuseLayer("its frames are malformed,", anim, index);
        return hiddenLayer();
    case sheet::LayerFaultV1::StartsOutOfOrder:
        refuseLayer("frame starts out of order,", anim, index);
        return hiddenLayer();
    case sheet::LayerFaultV1::TransformMalformed:
        refuseLayer("a transform is not 9 numbers,", anim, index);
        return hiddenLayer();
    }
    // A readable layer without keys is hidden too, but this case logs nothing here.
    if (read.keys.empty())
        return hiddenLayer();
    std::vector<Key> keys;
    keys.reserve(read.keys.size());
    for (const sheet::KeyV1& k : read.keys) {
        Key key;
        key.time = k.time;
        key.brush = k.brush;
        key.trans = k.trans;
        key.rot = k.rot;
        key.scale = k.scale;
        // The four colour values are split because alpha has a curve of its own: the first three
        // go to CurveRGB, the fourth to CurveA.
        key.rgb = {k.rgba[0], k.rgba[1], k.rgba[2]};
        key.alpha = k.rgba[3];
        key.mode = Ease::Linear;
        keys.push_back(key);
    }
    return keys;
}

// Plans one layer of format 2. A single bad row hides the whole layer, including rows already
// read, and a hidden layer gets its one key at `length` rather than at 0. `sawNested` is only ever
// set to true here, so it gathers over all the layers of a load.
std::vector<Key> planV2(const Value& layerValue, const std::string& anim, std::size_t index, double step,
                        double length, std::size_t brushes, bool& sawNested)
{
    const Value frames = layerValue.get("frames");
    if (!frames.isTable()) {
        // A layer with no frames entry is simply empty and hidden quietly; any other value that is
        // not a table is logged.
        if (!frames.isNil())
            refuseLayer("its frames are not a list,", anim, index);
        Key hidden;
        hidden.time = length;
        return {hidden};
    }
    std::vector<Key> keys;
    const std::vector<sheet::RowCells> rows = sheet::frameRowsV2(frames);
    double lastStart = 0;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const sheet::RowCells& row = rows[k];
        auto at = [&](std::size_t c) -> const Value& { return row.at(c); };
        // The order of the tests matters: the row must be a table of full length before its cells
        // are read. Column 1 is the start, column 3 the brush, and columns 4 to 16 hold
        // translation, rotation, scale, colour and alpha.
        const bool ok = row.table && row.size >= V2_COLUMNS && finite(at(1)) && at(1).asNumber() >= 0 &&
                        (finite(at(3)) || at(3).isString()) && row.numbers(4, 16);
        if (!ok) {
            refuseLayer("a frame row is short or malformed,", anim, index);
            Key hidden;
            hidden.time = length;
            return {hidden};
        }
        const double start = at(1).asNumber();
        // Equal starts are accepted; only a step backwards refuses the layer, so the key times
        // handed to the curves never decrease.
        if (k > 0 && start < lastStart) {
            refuseLayer("frame starts out of order,", anim, index);
            Key hidden;
            hidden.time = length;
            return {hidden};
        }
        lastStart = start;
        Key key;
        // Starts are counted in frames and become seconds here: with a step of 0.05, a start of 10
        // gives 0.5.
        key.time = start * step;
        // A string in the brush column names a nested animation. The key stays in the list as
        // hidden, so it still ends the frame before it.
        if (at(3).isString()) {
            sawNested = true;
            key.brush = -1;
        } else {
            key.brush = checkedBrush(at(3).asNumber(), brushes, anim);
        }
        key.trans = {at(4).asNumber(), at(5).asNumber(), at(6).asNumber()};
        key.rot = {at(7).asNumber(), at(8).asNumber(), at(9).asNumber()};
        key.scale = {at(10).asNumber(), at(11).asNumber(), at(12).asNumber()};
        key.rgb = {at(13).asNumber(), at(14).asNumber(), at(15).asNumber()};
        key.alpha = at(16).asNumber();
        keys.push_back(key);
    }
    if (keys.empty()) {
        Key hidden;
        hidden.time = length;
        return {hidden};
    }
    // Positions also slide across a change of brush; only a hidden key or a hidden next key steps.
    for (std::size_t k = 0; k < keys.size(); ++k) {
        // Past the last key the next brush counts as hidden. Brushes 3, 5, -1 give Linear, Flat,
        // Flat: the first key slides towards the second, and the second holds its pose until the
        // layer disappears.
        const double next = k + 1 < keys.size() ? keys[k + 1].brush : -1;
        keys[k].mode = (keys[k].brush == -1 || next == -1) ? Ease::Flat : Ease::Linear;
    }
    // Repeats the last pose at the end of the animation. The max keeps times in order when the
    // last key lies beyond it: with a length of 1.0, a last key at 0.8 closes at 1.0, and one at
    // 1.2 closes at 1.2.
    Key closing = keys.back();
    closing.time = std::max(length, keys.back().time);
    closing.mode = Ease::Flat;
    keys.push_back(closing);
    return keys;
}

// Draws from the named pool if it is registered and creates a fresh object otherwise. The result
// can be null, so callers test it.
template <class T> std::shared_ptr<T> take(const char* context)
{
    PoolManager& pools = PoolManager::get();
    if (pools.isRegistered(context))
        return pools.getAs<T>(context);
    return T::create();
}

// Only an object that carries a pool name and is marked as in use goes back. One that T::create
// made without a pool is left to its shared pointers, and one already returned is not put twice.
void giveBack(const ObjectPtr& object)
{
    if (object && object->poolState() == PS_USING && !object->poolName().empty())
        PoolManager::get().put(object);
}

// Fills all six curves with the same number of keys at the same times. On false, `out` still holds
// whatever curves were obtained, so releaseLayer can hand them back.
bool buildLayer(const std::vector<Key>& keys, TweenLayer& out)
{
    out.CurveDeckId = take<plat::AnimCurve>("cCurve");
    out.CurveTrans = take<plat::AnimCurveVec>("cCurveVec");
    out.CurveRot = take<plat::AnimCurveVec>("cCurveVec");
    out.CurveScale = take<plat::AnimCurveVec>("cCurveVec");
    out.CurveRGB = take<plat::AnimCurveVec>("cCurveVec");
    out.CurveA = take<plat::AnimCurve>("cCurve");
    if (!out.CurveDeckId || !out.CurveTrans || !out.CurveRot || !out.CurveScale || !out.CurveRGB ||
        !out.CurveA)
        return false;
    const std::size_t n = keys.size();
    out.CurveDeckId->reserveKeys(n);
    out.CurveA->reserveKeys(n);
    for (auto* c : {out.CurveTrans.get(), out.CurveRot.get(), out.CurveScale.get(), out.CurveRGB.get()})
        c->reserveKeys(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Key& k = keys[i];
        // Curve keys are numbered from 1. The brush is an index, so it is Flat whatever the key's
        // mode: sliding from brush 2 to brush 5 would pass through unrelated brushes.
        out.CurveDeckId->setKey(i + 1, k.time, k.brush, Ease::Flat);
        out.CurveTrans->setKey(i + 1, k.time, k.trans, k.mode);
        out.CurveRot->setKey(i + 1, k.time, k.rot, k.mode);
        out.CurveScale->setKey(i + 1, k.time, k.scale, k.mode);
        out.CurveRGB->setKey(i + 1, k.time, k.rgb, k.mode);
        out.CurveA->setKey(i + 1, k.time, k.alpha, k.mode);
    }
    return true;
}

// Null curves are skipped, so a partly built layer can be passed. Clearing the layer afterwards
// keeps it from reaching curves that the pool may hand to someone else, and makes a second call
// harmless.
void releaseLayer(TweenLayer& layer)
{
    for (ObjectPtr c : {ObjectPtr(layer.CurveDeckId), ObjectPtr(layer.CurveTrans), ObjectPtr(layer.CurveRot),
                        ObjectPtr(layer.CurveScale), ObjectPtr(layer.CurveRGB), ObjectPtr(layer.CurveA)})
        giveBack(c);
    layer = TweenLayer{};
}

} // namespace

std::shared_ptr<TweenSprite> TweenSprite::create()
{
    auto sprite = std::make_shared<TweenSprite>();
    sprite->m_deck = take<plat::QuadListDeck>("cExDeck");
    sprite->m_textureList = take<plat::TextureList>("cTextureList");
    if (!sprite->m_deck || !sprite->m_textureList) {
        Logger::error("TweenSprite", "the pools gave no deck or texture list; new ones are used");
        if (!sprite->m_deck)
            sprite->m_deck = plat::QuadListDeck::create();
        if (!sprite->m_textureList)
            sprite->m_textureList = plat::TextureList::create();
    }
    sprite->m_deck->setTextureList(sprite->m_textureList);
    return sprite;
}

const TweenAnimRecord* TweenSprite::findAnim(const std::string& name, const std::string& group) const
{
    return sheet::findAnim(m_anims, name, group);
}

bool TweenSprite::LoadFromData(const Value& data, const std::string& texturePath,
                               const std::optional<std::string>& colorFormat)
{
    if (!data.isTable()) {
        Logger::error("TweenSprite", "LoadFromData without a table");
        return false;
    }
    const Table& t = *data.asTable();
    const Value& ver = t.get("ver");
    if (ver == Value(2))
        return loadV2(t, texturePath, colorFormat);
    // A table without `ver` is read as format 1. Any other value is refused before the current
    // content is touched.
    if (ver.isNil() || ver == Value(1))
        return loadV1(t, texturePath, colorFormat);
    Logger::error("TweenSprite", "content file refused, unknown ver:", ver);
    return false;
}

namespace {

// The bare name and the joined path must each pass the check, and an empty name is refused as
// well. A refused texture still gets a return value, so the caller can fill its slot.
std::shared_ptr<plat::Texture> requestTexture(const std::string& name, const std::string& path,
                                              const std::optional<std::string>& format, bool nearest)
{
    if (name.empty() || !plat::fs::isConfinedRelativePath(name) || !plat::fs::isConfinedRelativePath(path)) {
        Logger::error("TweenSprite", "texture refused, it leaves the working root:", path);
        return TextureManager::get().getTexture("", std::nullopt);
    }
    // A load failure is only logged and does not change what LoadFromData returns. The callback
    // holds its own copy of the path, so it does not depend on the caller's string.
    auto texture = TextureManager::get().getTexture(
        path, format, false, [path](const std::shared_ptr<plat::Texture>&, bool failed) {
            if (failed)
                Logger::error("TweenSprite", "texture failed to load:", path);
        });
    if (texture && nearest)
        texture->setFilter(plat::TextureFilter::Nearest, plat::TextureFilter::Nearest);
    return texture;
}

} // namespace

bool TweenSprite::loadV1(const Table& data, const std::string& texturePath,
                         const std::optional<std::string>& format)
{
    auto header = sheet::readHeaderV1(data, "TweenSprite");
    if (!header)
        return false;
    std::vector<AnimPlan> plans;
    sheet::forEachAnimV1(header->anims, header->step, DEFAULT_GROUP, "TweenSprite",
                         [&](const std::string& group, const std::string& name, double length,
                             const std::vector<Value>& layers) {
                             AnimPlan plan{name, group, length, {}};
                             std::size_t index = 0;
                             // The index is raised before use, so the layer numbers in the log
                             // start at 1.
                             for (const Value& l : layers)
                                 plan.layers.push_back(
                                     planV1(l, plan.name, ++index, header->step, header->brushCount));
                             plans.push_back(std::move(plan));
                         });

    // The old curves go back before new ones are taken, which lets a reload reuse them.
    releaseAnims();
    m_fps = header->fps;
    m_step = header->step;
    const std::string name = sheet::textureNameV1(data, "TweenSprite");
    m_textureNames = {name};
    m_textureList->reserve(1);
    m_textureList->setTexture(1, requestTexture(name, texturePath + "/" + name, format, false));
    m_deck->setTextureList(m_textureList);
    sheet::fillBrushDeck(*m_deck, header->brushes, sheet::V1_BRUSH_RECORD, 1, "TweenSprite");
    return keepBuilt(sheet::buildAnims(plans, m_anims, buildLayer, releaseLayer));
}

bool TweenSprite::loadV2(const Table& data, const std::string& texturePath,
                         const std::optional<std::string>& format)
{
    auto header = sheet::readHeaderV2(data, "TweenSprite");
    if (!header)
        return false;
    std::vector<std::string> names;
    if (header->textures.isTable())
        for (const Value& n : header->textures.asTable()->listPart())
            names.push_back(n.isString() ? n.asString() : std::string());

    std::vector<AnimPlan> plans;
    bool sawNested = false;
    sheet::forEachAnimV2(header->anims, header->step, "TweenSprite",
                         [&](const std::string& group, const std::string& name, double length,
                             const std::vector<Value>& layers) {
                             AnimPlan plan{name, group, length, {}};
                             std::size_t index = 0;
                             for (const Value& l : layers)
                                 plan.layers.push_back(planV2(l, plan.name, ++index, header->step,
                                                              plan.length, header->brushCount, sawNested));
                             plans.push_back(std::move(plan));
                         });
    if (sawNested)
        Logger::warn("TweenSprite",
                     "nested animations are not played by this library; those frames are hidden");

    releaseAnims();
    m_fps = header->fps;
    m_step = header->step;
    m_textureNames = names;
    m_textureList->reserve(names.size());
    // Slots count from 1 and `names` from 0. No separator is added, so the texture path has to
    // bring its own: "ui/" and "a.png" give "ui/a.png".
    for (std::size_t i = 1; i <= names.size(); ++i)
        m_textureList->setTexture(i, requestTexture(names[i - 1], texturePath + names[i - 1], format, true));
    m_deck->setTextureList(m_textureList);
    sheet::fillBrushDeck(*m_deck, header->brushes, sheet::V2_BRUSH_RECORD, names.size(), "TweenSprite");
    return keepBuilt(sheet::buildAnims(plans, m_anims, buildLayer, releaseLayer));
}

// Last step of both loaders. On failure it drops the animations that were built; the rate,
// textures and deck set just before remain.
bool TweenSprite::keepBuilt(bool ok)
{
    if (ok)
        return true;
    Logger::error("TweenSprite", "a curve could not be made; the library stays empty");
    releaseAnims();
    return false;
}

void TweenSprite::releaseAnims()
{
    sheet::releaseAnims(m_anims, releaseLayer);
}

// The deck is tested because it is null until create() has filled it in. The rate, step and
// texture names keep their last values.
void TweenSprite::reset()
{
    releaseAnims();
    if (m_deck)
        sheet::clearBrushDeck(*m_deck);
}

} // namespace norva

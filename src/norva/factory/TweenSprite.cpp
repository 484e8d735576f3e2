#include "norva/factory/TweenSprite.h"

#include "norva/core/Table.h"
#include "norva/manager/PoolManager.h"
#include "norva/manager/TextureManager.h"
#include "norva/util/Logger.h"
#include "platform/FileSystem.h"

#include <cmath>

namespace norva {

namespace {

using plat::Ease;

constexpr std::size_t V1_RECORD = 7;
constexpr std::size_t V2_RECORD = 8;
constexpr std::size_t V2_COLUMNS = 29;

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

struct AnimPlan {
    std::string name;
    std::string group;
    double length = 0;
    std::vector<std::vector<Key>> layers;
};

bool finite(const Value& v)
{
    return v.isNumber() && std::isfinite(v.asNumber());
}

bool numberList(const Value& v, std::vector<double>& out)
{
    out.clear();
    if (v.isNil())
        return true;
    if (!v.isTable())
        return false;
    for (const Value& e : v.asTable()->listPart()) {
        if (!finite(e))
            return false;
        out.push_back(e.asNumber());
    }
    return true;
}

bool isIndex(double x, std::size_t max)
{
    return x >= 1 && x <= static_cast<double>(max) && x == std::floor(x);
}

double checkedBrush(double id, std::size_t brushes, const std::string& anim)
{
    if (id == -1 || isIndex(id, brushes))
        return id;
    Logger::error("TweenSprite", "brush index out of range, the frame is hidden:", id, "anim:", anim);
    return -1;
}

std::vector<Key> hiddenLayer()
{
    return {Key{}};
}

void refuseLayer(const char* why, const std::string& anim, std::size_t layer)
{
    Logger::error("TweenSprite", "layer shows nothing,", why, "anim:", anim,
                  "layer:", static_cast<double>(layer));
}

std::vector<Key> planV1(const Value& layerValue, const std::string& anim, std::size_t index, double step,
                        std::size_t brushes)
{
    const Value frames = layerValue.get("frames");
    if (!frames.isNil() && !frames.isTable()) {
        refuseLayer("its frames are not a list,", anim, index);
        return hiddenLayer();
    }
    std::vector<Key> keys;
    if (!frames.isTable())
        return hiddenLayer();
    Key running;
    double lastStart = 0, lastEnd = 0;
    const auto& list = frames.asTable()->listPart();
    for (std::size_t k = 0; k < list.size(); ++k) {
        const Value& f = list[k];
        if (!f.isTable() || !finite(f.get("start")) || !finite(f.get("length")) || !finite(f.get("id")) ||
            f.get("start").asNumber() < 0 || f.get("length").asNumber() < 0) {
            refuseLayer("its frames are malformed,", anim, index);
            return hiddenLayer();
        }
        const double start = f.get("start").asNumber();
        if (k > 0 && start < lastStart) {
            refuseLayer("frame starts out of order,", anim, index);
            return hiddenLayer();
        }
        const Value transform = f.get("transform");
        if (!transform.isNil()) {
            std::vector<double> t;
            if (!numberList(transform, t) || t.size() < 9) {
                refuseLayer("a transform is not 9 numbers,", anim, index);
                return hiddenLayer();
            }
            running.trans = {t[0], t[1], 0};
            running.rot = {0, 0, t[2]};
            running.scale = {t[3], t[4], 1};
            running.alpha = t[5];
            running.rgb = {t[6], t[7], t[8]};
        }
        Key key = running;
        key.time = start * step;
        key.brush = checkedBrush(f.get("id").asNumber(), brushes, anim);
        key.mode = Ease::Linear;
        keys.push_back(key);
        lastStart = start;
        lastEnd = (start + f.get("length").asNumber()) * step;
    }
    if (keys.empty())
        return hiddenLayer();
    Key closing = keys.back();
    closing.time = lastEnd;
    keys.push_back(closing);
    return keys;
}

std::vector<Key> planV2(const Value& layerValue, const std::string& anim, std::size_t index, double step,
                        double length, std::size_t brushes, bool& sawNested)
{
    const Value frames = layerValue.get("frames");
    if (!frames.isTable()) {
        if (!frames.isNil())
            refuseLayer("its frames are not a list,", anim, index);
        Key hidden;
        hidden.time = length;
        return {hidden};
    }
    std::vector<Key> keys;
    const auto& list = frames.asTable()->listPart();
    double lastStart = 0;
    for (std::size_t k = 0; k < list.size(); ++k) {
        const Value& row = list[k];
        const std::vector<Value>* cells = row.isTable() ? &row.asTable()->listPart() : nullptr;
        auto at = [&](std::size_t c) -> const Value& {
            return c <= cells->size() ? (*cells)[c - 1] : Value::nil();
        };
        bool ok = cells && cells->size() >= V2_COLUMNS && finite(at(1)) && at(1).asNumber() >= 0 &&
                  (finite(at(3)) || at(3).isString());
        for (std::size_t c = 4; ok && c <= 16; ++c)
            ok = finite(at(c));
        if (!ok) {
            refuseLayer("a frame row is short or malformed,", anim, index);
            Key hidden;
            hidden.time = length;
            return {hidden};
        }
        const double start = at(1).asNumber();
        if (k > 0 && start < lastStart) {
            refuseLayer("frame starts out of order,", anim, index);
            Key hidden;
            hidden.time = length;
            return {hidden};
        }
        lastStart = start;
        Key key;
        key.time = start * step;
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
        const double next = k + 1 < keys.size() ? keys[k + 1].brush : -1;
        keys[k].mode = (keys[k].brush == -1 || next == -1) ? Ease::Flat : Ease::Linear;
    }
    Key closing = keys.back();
    closing.time = std::max(length, keys.back().time);
    closing.mode = Ease::Flat;
    keys.push_back(closing);
    return keys;
}

template <class T> std::shared_ptr<T> take(const char* context)
{
    PoolManager& pools = PoolManager::get();
    if (pools.isRegistered(context))
        return pools.getAs<T>(context);
    return T::create();
}

void giveBack(const ObjectPtr& object)
{
    if (object && object->poolState() == PS_USING && !object->poolName().empty())
        PoolManager::get().put(object);
}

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
        out.CurveDeckId->setKey(i + 1, k.time, k.brush, Ease::Flat);
        out.CurveTrans->setKey(i + 1, k.time, k.trans, k.mode);
        out.CurveRot->setKey(i + 1, k.time, k.rot, k.mode);
        out.CurveScale->setKey(i + 1, k.time, k.scale, k.mode);
        out.CurveRGB->setKey(i + 1, k.time, k.rgb, k.mode);
        out.CurveA->setKey(i + 1, k.time, k.alpha, k.mode);
    }
    return true;
}

void releaseLayer(TweenLayer& layer)
{
    for (ObjectPtr c : {ObjectPtr(layer.CurveDeckId), ObjectPtr(layer.CurveTrans), ObjectPtr(layer.CurveRot),
                        ObjectPtr(layer.CurveScale), ObjectPtr(layer.CurveRGB), ObjectPtr(layer.CurveA)})
        giveBack(c);
    layer = TweenLayer{};
}

std::optional<double> frameRate(const Table& data)
{
    const Value& fps = data.get("fps");
    if (!finite(fps) || fps.asNumber() <= 0) {
        Logger::error("TweenSprite", "content file refused, its fps is not a positive number:", fps);
        return std::nullopt;
    }
    return fps.asNumber();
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
    auto g = m_anims.find(group);
    if (g == m_anims.end())
        return nullptr;
    auto a = g->second.find(name);
    return a == g->second.end() ? nullptr : &a->second;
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
    if (ver.isNil() || ver == Value(1))
        return loadV1(t, texturePath, colorFormat);
    Logger::error("TweenSprite", "content file refused, unknown ver:", ver);
    return false;
}

void TweenSprite::buildDeck(const std::vector<double>& values, std::size_t record, std::size_t textureCount)
{
    const bool v1 = record == V1_RECORD;
    const std::size_t n = values.size() / record;
    m_deck->reserveUVRects(n);
    m_deck->reserveQuads(n);
    m_deck->reservePairs(n);
    m_deck->reserveLists(n);
    std::size_t badSlots = 0;
    for (std::size_t i = 1; i <= n; ++i) {
        const double* r = values.data() + (i - 1) * record;
        const double* g = v1 ? r : r + 1;
        const double slot = v1 ? 1 : r[0];
        const double w = g[4] / 2, h = g[5] / 2;
        const double off = v1 ? 0.5 : 0;
        m_deck->setUVRect(i, g[0], g[1], g[2], g[3]);
        if (g[6] == 1)
            m_deck->setQuad(i, {h - off, w - off, h, -w, -h, -w, -h, w});
        else
            m_deck->setRect(i, -w - off, -h - off, w, h);
        m_deck->setList(i, i, 1);
        if (!isIndex(slot, textureCount)) {
            ++badSlots;
            continue;
        }
        m_deck->setUVSlot(i, static_cast<int>(slot));
        m_deck->setPair(i, i, i);
    }
    if (badSlots > 0)
        Logger::error("TweenSprite", "brushes naming a texture slot out of range draw nothing:",
                      static_cast<double>(badSlots));
}

namespace {

std::shared_ptr<plat::Texture> requestTexture(const std::string& name, const std::string& path,
                                              const std::optional<std::string>& format, bool nearest)
{
    if (name.empty() || !plat::fs::isConfinedRelativePath(name) || !plat::fs::isConfinedRelativePath(path)) {
        Logger::error("TweenSprite", "texture refused, it leaves the working root:", path);
        return TextureManager::get().getTexture("", std::nullopt);
    }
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
    auto fps = frameRate(data);
    if (!fps)
        return false;
    std::vector<double> brushes;
    if (!numberList(data.get("brushDeck"), brushes) || brushes.size() % V1_RECORD != 0) {
        Logger::error("TweenSprite", "content file refused, its brushDeck is not whole records of 7 numbers");
        return false;
    }
    const Value anims = data.get("anim");
    if (!anims.isNil() && !anims.isTable()) {
        Logger::error("TweenSprite", "content file refused, its anim is not a list");
        return false;
    }
    const double step = 1 / *fps;
    const std::size_t brushCount = brushes.size() / V1_RECORD;
    std::vector<AnimPlan> plans;
    if (anims.isTable()) {
        for (const Value& a : anims.asTable()->listPart()) {
            const Value name = a.get("name");
            if (!a.isTable() || !name.isString() || name.asString().empty()) {
                Logger::error("TweenSprite", "an animation without a name is skipped");
                continue;
            }
            AnimPlan plan{name.asString(), DEFAULT_GROUP, a.get("length").asNumber(0) * step, {}};
            if (const Value layers = a.get("layers"); layers.isTable()) {
                std::size_t index = 0;
                for (const Value& l : layers.asTable()->listPart())
                    plan.layers.push_back(planV1(l, plan.name, ++index, step, brushCount));
            }
            plans.push_back(std::move(plan));
        }
    }

    releaseAnims();
    m_fps = *fps;
    m_step = step;
    const Value& texture = data.get("texture");
    if (!texture.isString())
        Logger::error("TweenSprite", "format 1 file without a texture name");
    const std::string name = texture.isString() ? texture.asString() : std::string();
    m_textureNames = {name};
    m_textureList->reserve(1);
    m_textureList->setTexture(1, requestTexture(name, texturePath + "/" + name, format, false));
    m_deck->setTextureList(m_textureList);
    buildDeck(brushes, V1_RECORD, 1);
    for (AnimPlan& plan : plans) {
        TweenAnimRecord& record = m_anims[plan.group][plan.name];
        for (TweenLayer& old : record.FlashLayers)
            releaseLayer(old);
        record = TweenAnimRecord{plan.length, {}};
        for (const auto& keys : plan.layers) {
            record.FlashLayers.emplace_back();
            if (!buildLayer(keys, record.FlashLayers.back())) {
                Logger::error("TweenSprite", "a curve could not be made; the library stays empty");
                releaseAnims();
                return false;
            }
        }
    }
    return true;
}

bool TweenSprite::loadV2(const Table& data, const std::string& texturePath,
                         const std::optional<std::string>& format)
{
    auto fps = frameRate(data);
    if (!fps)
        return false;
    std::vector<double> brushes;
    if (!numberList(data.get("brushDeck"), brushes) || brushes.size() % V2_RECORD != 0) {
        Logger::error("TweenSprite", "content file refused, its brushDeck is not whole records of 8 numbers");
        return false;
    }
    const Value textures = data.get("textures");
    const Value anims = data.get("anims");
    if ((!textures.isNil() && !textures.isTable()) || (!anims.isNil() && !anims.isTable())) {
        Logger::error("TweenSprite", "content file refused, its textures or anims are not tables");
        return false;
    }
    const double step = 1 / *fps;
    const std::size_t brushCount = brushes.size() / V2_RECORD;
    std::vector<std::string> names;
    if (textures.isTable())
        for (const Value& n : textures.asTable()->listPart())
            names.push_back(n.isString() ? n.asString() : std::string());

    std::vector<AnimPlan> plans;
    bool sawNested = false;
    if (anims.isTable()) {
        anims.asTable()->forEachKeyed([&](const Value& groupKey, const Value& group) {
            if (!groupKey.isString() || !group.isTable()) {
                Logger::error("TweenSprite", "a layer group that is not a named table is skipped:", groupKey);
                return;
            }
            group.asTable()->forEachKeyed([&](const Value& nameKey, const Value& a) {
                if (!nameKey.isString() || nameKey.asString().empty() || !a.isTable()) {
                    Logger::error("TweenSprite", "an animation without a name is skipped; group:", groupKey);
                    return;
                }
                AnimPlan plan{
                    nameKey.asString(), groupKey.asString(), a.get("length").asNumber(0) * step, {}};
                if (const Value layers = a.get("layers"); layers.isTable()) {
                    std::size_t index = 0;
                    for (const Value& l : layers.asTable()->listPart())
                        plan.layers.push_back(
                            planV2(l, plan.name, ++index, step, plan.length, brushCount, sawNested));
                }
                plans.push_back(std::move(plan));
            });
        });
    }
    if (sawNested)
        Logger::warn("TweenSprite",
                     "nested animations are not played by this library; those frames are hidden");

    releaseAnims();
    m_fps = *fps;
    m_step = step;
    m_textureNames = names;
    m_textureList->reserve(names.size());
    for (std::size_t i = 1; i <= names.size(); ++i)
        m_textureList->setTexture(i, requestTexture(names[i - 1], texturePath + names[i - 1], format, true));
    m_deck->setTextureList(m_textureList);
    buildDeck(brushes, V2_RECORD, names.size());
    for (AnimPlan& plan : plans) {
        TweenAnimRecord& record = m_anims[plan.group][plan.name];
        for (TweenLayer& old : record.FlashLayers)
            releaseLayer(old);
        record = TweenAnimRecord{plan.length, {}};
        for (const auto& keys : plan.layers) {
            record.FlashLayers.emplace_back();
            if (!buildLayer(keys, record.FlashLayers.back())) {
                Logger::error("TweenSprite", "a curve could not be made; the library stays empty");
                releaseAnims();
                return false;
            }
        }
    }
    return true;
}

void TweenSprite::releaseAnims()
{
    for (auto& [group, byName] : m_anims)
        for (auto& [name, record] : byName)
            for (TweenLayer& layer : record.FlashLayers)
                releaseLayer(layer);
    m_anims.clear();
}

void TweenSprite::reset()
{
    releaseAnims();
    if (m_deck) {
        m_deck->reserveUVRects(0);
        m_deck->reserveQuads(0);
        m_deck->reservePairs(0);
        m_deck->reserveLists(0);
        m_deck->setTexture(nullptr);
    }
}

} // namespace norva

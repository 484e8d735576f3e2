/*
 * Plays layered animations by posing one child sprite sheet per layer, tick by tick. Loading
 * builds a deck from the brush records, then for each animation an animator, its layer sprites and
 * a table of frame records keyed by start tick. While it runs, the animator feeds a stepped tick
 * count to onKey, which calls frameStep for the ticks passed, and frameStep sets each layer's
 * brush and transform. The animations' sprites hang under the sheet's own node, so playAnim hides
 * the layers of the others. The animator callbacks point straight at the animation records, so a
 * record may only go once its animator is stopped or detached.
 */
#include "norva/display/SpriteSheetTweened.h"

#include "norva/core/Table.h"
#include "norva/display/Layer.h"
#include "norva/lang/os.h"
#include "norva/manager/TextureManager.h"
#include "norva/util/Logger.h"
#include "platform/FileSystem.h"

#include <cmath>

namespace norva {

namespace {

// Numbers per brush: four for the UV rectangle, then width, height and a flag that is 1 for a
// brush stored turned.
constexpr std::size_t BRUSH_RECORD = 7;
// Shared by the whole program and copied into each sheet by init, so extend() and
// resetExtensionState() change only sheets initialised afterwards.
bool g_extended = false;

bool finite(const Value& v)
{
    return v.isNumber() && std::isfinite(v.asNumber());
}

// Accepts whole numbers from 0 to max, so callers can cast the value to an integer without loss;
// -1 and 2.5 are refused.
bool wholeTick(const Value& v, long long max)
{
    return finite(v) && v.asNumber() >= 0 && v.asNumber() <= static_cast<double>(max) &&
           v.asNumber() == std::floor(v.asNumber());
}

// Gives nothing both for an absent transform and for a broken one; a caller that must tell them
// apart tests for nil first. Entries past the ninth are ignored.
std::optional<std::array<double, 9>> transformOf(const Value& f)
{
    const Value t = f.get("transform");
    if (!t.isTable())
        return std::nullopt;
    const auto& list = t.asTable()->listPart();
    if (list.size() < 9)
        return std::nullopt;
    std::array<double, 9> out{};
    for (std::size_t i = 0; i < 9; ++i) {
        if (!finite(list[i]))
            return std::nullopt;
        out[i] = list[i].asNumber();
    }
    return out;
}

// A frame whose id names no brush of the deck is hidden, so the index handed to the layer sheet
// is always -1 or a brush.
double brushOf(double id, std::size_t brushes, const std::string& anim, std::size_t layer)
{
    // With 10 brushes, 1 to 10 and -1 pass through, while 0, 11 and 2.5 become -1.
    if (id == -1 || (id >= 1 && id <= static_cast<double>(brushes) && id == std::floor(id)))
        return id;
    Logger::error("SpriteSheetTweened", "a frame naming no brush of the deck is hidden; anim:", anim,
                  "layer:", static_cast<double>(layer), "id:", id);
    return -1;
}

// The nine numbers are x, y, rotation about z, x scale, y scale, then the last argument of
// setColor, followed by its first three.
void applyTransform(SpriteSheet& s, const std::array<double, 9>& t)
{
    s.setLoc(t[0], t[1], 0);
    s.DisplayObject::setRot(0, 0, t[2]);
    s.setScl(t[3], t[4], 1);
    s.setColor(t[6], t[7], t[8], t[5]);
}

} // namespace

void SpriteSheetTweened::extend()
{
    g_extended = true;
}

bool SpriteSheetTweened::isExtended()
{
    return g_extended;
}

void SpriteSheetTweened::resetExtensionState()
{
    g_extended = false;
}

void SpriteSheetTweened::init(const Params& params)
{
    SpriteSheet::init(nullptr);
    // Later calls to extend() no longer affect this sheet.
    m_extended = g_extended;
    m_sprites.clear();
    m_step = 0;
    copyParams(params);
}

std::string SpriteSheetTweened::getFileDir(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A missing brushDeck gives an empty deck, but a single bad number or an incomplete record refuses
// the whole deck, because one lost number would shift every brush after it. 14 numbers make 2
// brushes, 15 make none.
std::shared_ptr<plat::QuadListDeck> SpriteSheetTweened::getDeckFromFlashData(const Table& file)
{
    const Value brushes = file.get("brushDeck");
    std::vector<double> values;
    bool ok = brushes.isNil() || brushes.isTable();
    if (brushes.isTable())
        for (const Value& v : brushes.asTable()->listPart()) {
            if (!finite(v)) {
                ok = false;
                break;
            }
            values.push_back(v.asNumber());
        }
    if (!ok || values.size() % BRUSH_RECORD != 0) {
        Logger::error("SpriteSheetTweened", "the brushDeck is not whole records of 7 numbers");
        return nullptr;
    }
    auto deck = plat::QuadListDeck::create();
    const std::size_t n = values.size() / BRUSH_RECORD;
    deck->reserveUVRects(n);
    deck->reserveQuads(n);
    deck->reservePairs(n);
    for (std::size_t i = 1; i <= n; ++i) {
        const double* r = values.data() + (i - 1) * BRUSH_RECORD;
        // Half sizes, so that each brush is centred on its sprite's origin.
        const double w = r[4] / 2, h = r[5] / 2;
        deck->setUVRect(i, r[0], r[1], r[2], r[3]);
        // A turned brush swaps its sides. Width 40 and height 20 give w 20 and h 10, so the
        // corners run (10, 20), (10, -20), (-10, -20), (-10, 20): 20 wide and 40 high.
        if (r[6] == 1)
            deck->setQuad(i, {h, w, h, -w, -h, -w, -h, w});
        else
            deck->setRect(i, -w, -h, w, h);
        deck->setPair(i, i, i);
    }
    return deck;
}

// The file is read only when no table is passed in; loadFromFlash passes the one it has already
// read.
std::shared_ptr<plat::QuadListDeck> SpriteSheetTweened::createDeck(const std::string& path, const Value& file)
{
    Value data = file;
    if (data.isNil())
        if (auto read = os::dofileRes(path))
            data = *read;
    if (!data.isTable()) {
        Logger::error("SpriteSheetTweened", "cannot read the file as a table:", path);
        return nullptr;
    }
    auto deck = getDeckFromFlashData(*data.asTable());
    if (!deck)
        return nullptr;
    const Value& name = data.get("texture");
    const std::string texturePath = getFileDir(path) + (name.isString() ? name.asString() : std::string());
    // A refused texture does not fail the deck: it still comes back with its brushes, and the
    // texture manager is asked for an empty name instead.
    if (!name.isString() || name.asString().empty() || !plat::fs::isConfinedRelativePath(texturePath)) {
        Logger::error("SpriteSheetTweened", "texture refused, it leaves the working root:", texturePath);
        deck->setTexture(TextureManager::get().getTexture("", std::nullopt));
    } else {
        deck->setTexture(TextureManager::get().getTexture(texturePath, std::nullopt));
    }
    return deck;
}

bool SpriteSheetTweened::loadFromFlash(const std::string& path)
{
    if (!plat::fs::isConfinedRelativePath(path)) {
        Logger::error("SpriteSheetTweened", "file refused, it leaves the working root:", path);
        return false;
    }
    auto data = os::dofileRes(path);
    if (!data || !data->isTable()) {
        Logger::error("SpriteSheetTweened", "cannot read the file as a table:", path);
        return false;
    }
    auto deck = createDeck(path, *data);
    if (!deck)
        return false;
    return loadFromData(*data, deck);
}

// The deck comes from the caller and must be the one the file's brush ids refer to, since ids are
// checked against its size. A bad fps is refused before any animation is built.
bool SpriteSheetTweened::loadFromData(const Value& file, const std::shared_ptr<plat::QuadListDeck>& deck)
{
    if (!file.isTable() || !deck) {
        Logger::error("SpriteSheetTweened", "loadFromData needs a file table and a deck");
        return false;
    }
    const Value& fps = file.get("fps");
    if (!finite(fps) || fps.asNumber() <= 0) {
        Logger::error("SpriteSheetTweened", "file refused, its fps is not a positive number:", fps);
        return false;
    }
    // Must be set before the loop below, which turns ticks into key times with it; 25 fps gives
    // 0.04 s per tick.
    m_step = 1 / fps.asNumber();
    const Value anims = file.get("anim");
    if (anims.isTable())
        for (const Value& a : anims.asTable()->listPart()) {
            // Animations are stored and played by name, so one without a name is dropped and the
            // rest still load.
            if (!a.isTable() || !a.get("name").isString() || a.get("name").asString().empty()) {
                Logger::error("SpriteSheetTweened", "an animation without a name is skipped");
                continue;
            }
            getAnimFromData(*a.asTable(), deck);
        }
    // Comes after the loop because it walks the sprites the animations have just added.
    addEventListeners();
    return true;
}

// Expects the record's name to be a string, which loadFromData has checked. An animation already
// loaded under that name is replaced.
void SpriteSheetTweened::getAnimFromData(const Table& record, const std::shared_ptr<plat::QuadListDeck>& deck)
{
    const std::string name = record.get("name").asString();
    if (!wholeTick(record.get("length"), MAX_TICKS)) {
        Logger::error("SpriteSheetTweened",
                      "an animation whose length is not a tick count is skipped:", name);
        return;
    }
    const auto length = static_cast<std::size_t>(record.get("length").asNumber());
    if (auto old = m_anims.find(name); old != m_anims.end()) {
        // The replaced animation may still be the sheet's current one: it must not reach its
        // record once that is gone.
        if (auto& anim = old->second.anim) {
            anim->stop();
            anim->clearLinks();
            anim->setSpanListener(nullptr);
            anim->setStopListener(nullptr);
        }
        m_anims.erase(old);
    }
    Animation& a = m_anims[name];
    a.name = name;

    auto timeline = plat::AnimCurve::create();
    // Key i holds tick i - 1, flat until the next one: length 3 at 25 fps gives 0, 1, 2 at 0, 0.04
    // and 0.08 s. A length of 0 still gets one key, so that tick 0 exists.
    timeline->reserveKeys(std::max<std::size_t>(length, 1));
    for (std::size_t i = 1; i <= std::max<std::size_t>(length, 1); ++i)
        timeline->setKey(i, static_cast<double>(i - 1) * m_step, static_cast<double>(i - 1),
                         plat::Ease::Flat);
    a.anim = plat::Animator::create();
    a.anim->setMode(plat::Timer::Mode::Loop);
    // The sheet owns the animator, so a strong pointer in its callbacks would form a cycle and
    // keep the sheet alive.
    std::weak_ptr<SpriteSheetTweened> weak = std::static_pointer_cast<SpriteSheetTweened>(shared_from_this());
    // A raw pointer to the entry in m_anims, valid until that entry is erased. This is why the
    // replacement above clears the link and both listeners first.
    Animation* animation = &a;
    a.anim->addLink(timeline, [weak, animation](double value) {
        if (auto self = weak.lock())
            self->onKey(*animation, value);
    });
    a.anim->setSpanListener([weak, animation](plat::Timer&, double) {
        auto self = weak.lock();
        if (!self || !self->m_onComplete)
            return;
        self->m_onComplete(*self, animation->name);
        animation->lastKey.clear();
    });
    // The record is reset before the handler is called, so a handler that starts the animation
    // again finds it ready to fire from tick 0.
    a.anim->setStopListener([weak, animation](plat::Action&) {
        auto self = weak.lock();
        if (!self)
            return;
        animation->lastKey.clear();
        animation->lastFired = -1;
        if (self->m_onStop)
            self->m_onStop(*self, animation->name);
    });

    const Value layers = record.get("layers");
    std::size_t layerId = 0;
    if (layers.isTable())
        for (const Value& layer : layers.asTable()->listPart()) {
            // Counts layers without frames too, so that layer n always matches a.sprites[n - 1].
            ++layerId;
            auto sprite = SpriteSheet::create();
            sprite->prop()->setDeck(deck);
            // Hidden until a frame record gives the layer a brush.
            sprite->setIndex(-1);
            sprite->node()->setParent(node().get());
            // Covers a sheet that is already on a layer when it loads; setLayer covers later
            // changes.
            if (auto l = getLayer())
                sprite->setLayer(l);
            m_sprites.push_back(sprite);
            a.sprites.push_back(sprite);

            const Value frames = layer.get("frames");
            if (!frames.isTable())
                continue;
            const auto& list = frames.asTable()->listPart();
            for (std::size_t k = 0; k < list.size(); ++k) {
                const Value& f = list[k];
                // A transform that is given must be whole: nine numbers.
                if (!f.isTable() || !wholeTick(f.get("start"), MAX_TICKS) || !finite(f.get("length")) ||
                    !finite(f.get("id")) || (!f.get("transform").isNil() && !transformOf(f))) {
                    Logger::error("SpriteSheetTweened", "a malformed frame is skipped; anim:", name,
                                  "layer:", static_cast<double>(layerId));
                    continue;
                }
                KeyRecord key;
                key.id = brushOf(f.get("id").asNumber(), deck->size(), name, layerId);
                key.start = f.get("start").asNumber();
                key.length = f.get("length").asNumber();
                key.transform = transformOf(f);
                key.layerId = layerId;
                const Value next = k + 1 < list.size() ? list[k + 1] : Value();
                // Tweening needs the same brush in the next frame and more than one tick to spread
                // over. With id 2 followed by id 2 and length 5 the frame is linear; followed by
                // id 3 it holds its pose.
                const bool linear = next.isTable() && next.get("id") == f.get("id") && key.length > 1;
                key.mode = linear ? plat::Ease::Linear : plat::Ease::Flat;
                if (next.isTable())
                    key.transformNext = transformOf(next);
                // Layers that start a frame on the same tick share one list, in layer order.
                a.keys[static_cast<long long>(key.start)].push_back(key);
            }
        }
    // Makes the animator known to the base class, whose playAnim looks it up by this name.
    addSheetAnimator(name, a.anim);
    // Stays last, because evaluating the animator can reach onKey, which needs the sprites and
    // keys filled in above.
    a.anim->apply(0);
}

void SpriteSheetTweened::onKey(Animation& a, double value)
{
    if (!std::isfinite(value))
        return;
    const auto tick = static_cast<long long>(value);
    // Every key passed since the last one fires, in order, also when a step passes several.
    if (tick > a.lastFired) {
        // From tick 3 to tick 6 this fires 4, 5 and 6, so a slow update does not skip a brush
        // change.
        for (long long f = a.lastFired + 1; f <= tick; ++f)
            frameStep(a, f);
    } else if (tick < a.lastFired) {
        // A smaller tick means the animation has wrapped or restarted, so it replays from 0: going
        // from 9 to 1 fires 0 and 1.
        for (long long f = 0; f <= tick; ++f)
            frameStep(a, f);
    }
    a.lastFired = tick;
}

// Works in two passes: layers with a record starting on this tick take it as it is, then the other
// layers hold or tween the last record they took.
void SpriteSheetTweened::frameStep(Animation& a, long long tick)
{
    if (a.sprites.empty())
        return;
    // Indexed by layer number, which starts at 1, hence the extra slot.
    std::vector<bool> marked(a.sprites.size() + 1, false);
    if (auto it = a.keys.find(tick); it != a.keys.end()) {
        for (const KeyRecord& r : it->second) {
            if (r.layerId < 1 || r.layerId > a.sprites.size()) {
                Logger::error("cannot find sprite when draw find tweendAnim!!",
                              static_cast<double>(r.layerId));
                continue;
            }
            SpriteSheet& sprite = *a.sprites[r.layerId - 1];
            // Remembered for the following ticks, where the second pass reads it until the layer's
            // next record replaces it.
            a.lastKey[r.layerId] = r;
            sprite.setIndex(static_cast<int>(r.id));
            if (r.transform)
                applyTransform(sprite, *r.transform);
            marked[r.layerId] = true;
        }
    }
    for (const auto& [layerId, r] : a.lastKey) {
        // A layer posed in the first pass is already in lastKey and must not be handled twice.
        if (layerId < 1 || layerId > a.sprites.size() || marked[layerId])
            continue;
        SpriteSheet& sprite = *a.sprites[layerId - 1];
        sprite.setIndex(static_cast<int>(r.id));
        if (r.transform && r.transformNext && r.mode == plat::Ease::Linear && r.length > 0) {
            // Start 4 and length 5 at tick 6 give 0.4, so x going from 10 to 20 stands at 14.
            // Rotation is blended as a plain number too: 350 to 10 passes through 180, not through
            // 0.
            const double f = (static_cast<double>(tick) - r.start) / r.length;
            std::array<double, 9> t{};
            for (std::size_t i = 0; i < 9; ++i)
                t[i] = (*r.transform)[i] + ((*r.transformNext)[i] - (*r.transform)[i]) * f;
            applyTransform(sprite, t);
        }
    }
}

// An unknown name is logged but still passed on to the base class, which then starts the current
// animation again.
void SpriteSheetTweened::playAnim(const std::string& name, std::optional<plat::Timer::Mode> mode,
                                  std::optional<double> speed)
{
    auto it = m_anims.find(name);
    if (it == m_anims.end()) {
        Logger::error("cannot find anim:", name);
    } else {
        it->second.anim->setMode(mode.value_or(plat::Timer::Mode::Loop));
        for (auto& [other, a] : m_anims) {
            if (&a == &it->second)
                continue;
            for (const auto& s : a.sprites)
                s->setIndex(-1);
        }
        // Makes the next key fire from tick 0, even if the animation last stood on that same tick.
        it->second.lastFired = -1;
    }
    SpriteSheet::playAnim(name, speed);
}

// The base class keeps only the animator, so the record is found by comparing pointers. Gives null
// when nothing is current or the animator was not built from a loaded record.
SpriteSheetTweened::Animation* SpriteSheetTweened::currentAnimation()
{
    const auto& current = currentAnim();
    if (!current)
        return nullptr;
    for (auto& [name, a] : m_anims)
        if (a.anim == current)
            return &a;
    return nullptr;
}

// The cast only reuses the search above, which changes nothing.
const SpriteSheetTweened::Animation* SpriteSheetTweened::currentAnimation() const
{
    return const_cast<SpriteSheetTweened*>(this)->currentAnimation();
}

const SpriteSheetTweened::Animation* SpriteSheetTweened::getAnimation(const std::string& name) const
{
    auto it = m_anims.find(name);
    return it == m_anims.end() ? nullptr : &it->second;
}

// Layers then keep their present pose until a new record starts for them, as the second pass of
// frameStep has nothing left to apply.
void SpriteSheetTweened::resetAnim()
{
    if (Animation* a = currentAnimation())
        a->lastKey.clear();
}

// Layer sprites are drawn as objects of their own, so each has to be moved to the new layer as
// well.
void SpriteSheetTweened::setLayer(const std::shared_ptr<Layer>& layer)
{
    SpriteSheet::setLayer(layer);
    for (const auto& s : m_sprites)
        s->setLayer(layer);
}

// An extended sheet switches its layer sprites and leaves its own visibility alone.
void SpriteSheetTweened::setVisible(bool visible)
{
    if (!m_extended) {
        SpriteSheet::setVisible(visible);
        return;
    }
    for (const auto& s : m_sprites)
        s->setVisible(visible);
}

// Without the extension this is false even while an animation runs.
bool SpriteSheetTweened::isBusy() const
{
    if (!m_extended)
        return false;
    const Animation* a = currentAnimation();
    return a && a->anim && a->anim->isBusy();
}

// A new handler replaces the earlier one for that type, and an empty one turns it off, since
// onTouch skips it.
void SpriteSheetTweened::setTouchEventHandler(const std::string& type, TouchHandler handler)
{
    if (type != Event::TOUCH_DOWN && type != Event::TOUCH_MOVE && type != Event::TOUCH_UP) {
        Logger::error("SpriteSheetTweened", "setTouchEventHandler, unknown event type:", type);
        return;
    }
    m_eventCallback[type] = std::move(handler);
}

void SpriteSheetTweened::addEventListeners()
{
    auto self = std::static_pointer_cast<SpriteSheetTweened>(shared_from_this());
    // The counter outlives the call, so a further load registers only the new sprites: after 3
    // sprites, a load adding 2 starts at index 3 and none gets its listeners twice.
    for (; m_listenedSprites < m_sprites.size(); ++m_listenedSprites) {
        const auto& sprite = m_sprites[m_listenedSprites];
        for (const char* type : {Event::TOUCH_DOWN, Event::TOUCH_MOVE, Event::TOUCH_UP}) {
            std::string key = type;
            sprite->addEventListener(type,
                                     EventCallback::bind(self, [key](SpriteSheetTweened& sheet, Event& e) {
                                         sheet.onTouch(key, e);
                                     }));
        }
    }
}

void SpriteSheetTweened::onTouch(const std::string& type, Event& e)
{
    auto it = m_eventCallback.find(type);
    if (it == m_eventCallback.end() || !it->second)
        return;
    // Called through a copy, because the handler may replace its own entry through
    // setTouchEventHandler while it runs.
    TouchHandler handler = it->second;
    if (handler(e))
        e.stop();
}

bool SpriteSheetTweened::hitTestScreen(double x, double y, double z) const
{
    for (const auto& p : m_curProps)
        if (p && p->hitTestScreen(x, y, z))
            return true;
    return false;
}

bool SpriteSheetTweened::hitTestWorld(double x, double y, double z) const
{
    for (const auto& p : m_curProps)
        if (p && p->hitTestWorld(x, y, z))
            return true;
    return false;
}

void SpriteSheetTweened::dispose()
{
    if (isDisposed())
        return;
    // The base class stops the current animation and the loop stops the rest, all before m_anims
    // is cleared, because the stop listeners write to those records.
    SpriteSheet::dispose();
    for (auto& [name, a] : m_anims)
        if (a.anim)
            a.anim->stop();
    for (const auto& s : m_sprites)
        s->dispose();
    m_sprites.clear();
    m_anims.clear();
}

} // namespace norva

/*
 * Turns a content table into pooled decks and index curves, stored under the animation's name.
 * Loading runs in stages: readDefinition checks the table into plain plans, apply drops the old
 * animations and fills the texture list, and buildAnims copies the plans into pooled objects.
 * Since checking ends before apply begins, data refused there leaves an already loaded sheet
 * unchanged. Regions, quads, pairs and sprites refer to each other by position counted from 1, so
 * a bad entry is replaced by an empty one rather than removed. The decks share one texture list,
 * so a slot changed there reaches all animations of the sheet.
 */
#include "norva/factory/FlipSprite.h"

#include "norva/core/Table.h"
#include "norva/factory/SheetContent.h"
#include "norva/lang/os.h"
#include "norva/manager/PoolManager.h"
#include "norva/manager/TextureManager.h"
#include "norva/util/Logger.h"
#include "platform/FileSystem.h"

#include <array>
#include <cmath>

namespace norva {

namespace {

using sheet::finite;
using sheet::isIndex;
using sheet::numberList;

// One uvRects record: a texture slot counted from 1, four texture coordinates and a flag for a
// rotated region.
struct Region {
    int slot = 0; // 0: out of range, draws nothing
    std::array<double, 4> uv{};
    bool rotated = false;
};

// The start is in ticks and becomes seconds in buildAnims; the sprite is a position in the plan's
// lists, counted from 1.
struct Frame {
    double start;
    double sprite; // -1 hidden
};

// One checked animation, still in ticks and plain numbers. A pair is a region and a quad; a list
// is its first pair and how many pairs follow from there. The entry {0, 0} stands for nothing in
// both.
struct AnimPlan {
    std::string name;
    double length = 0;
    // Can be larger than the number of quads read, when the file holds fewer records than it
    // states.
    std::size_t quadCount = 0;
    std::vector<std::array<double, 8>> quads;
    std::vector<std::array<std::size_t, 2>> pairs;
    std::vector<std::array<std::size_t, 2>> lists;
    std::vector<Frame> frames;
};

// Infinity passes this test, so callers also compare the number with a size.
bool isCount(double x)
{
    return x >= 0 && x == std::floor(x);
}

// Logs and nothing more; the caller has to return its own failure.
void refuse(const char* why, const std::string& anim = std::string())
{
    if (anim.empty())
        Logger::error("FlipSprite", "content file refused,", why);
    else
        Logger::error("FlipSprite", "content file refused,", why, "anim:", anim);
}

// For faults that blank one part of an animation while the file is still accepted.
void warnPart(const char* what, double value, const std::string& anim)
{
    Logger::error("FlipSprite", what, value, "shows nothing; anim:", anim);
}

// The geometry quads: a count, then records of a type code and its coordinates. False when the
// list is not well formed; extra or missing records are logged and the count is kept.
bool readQuads(const std::vector<double>& q, AnimPlan& plan)
{
    // The count stays 0, so any pair of this animation will be found to name a missing quad.
    if (q.empty())
        return true;
    const double count = q[0];
    // Every record takes at least five numbers, so a larger count cannot be real.
    if (!isCount(count) || count > static_cast<double>((q.size() - 1) / 5)) {
        refuse("its quad count does not fit its records;", plan.name);
        return false;
    }
    // The count is whole and bounded by the list size at this point, so the conversion loses
    // nothing.
    plan.quadCount = static_cast<std::size_t>(count);
    // Starts behind the count; each pass moves on by the code and its coordinates, 5 or 9 numbers.
    for (std::size_t i = 1; i < q.size();) {
        const double code = q[i];
        const std::size_t need = code == 4 ? 4 : code == 8 ? 8 : 0;
        if (need == 0) {
            Logger::error("FlipSprite", "content file refused, unknown geometry code:", code,
                          "anim:", plan.name);
            return false;
        }
        // i + need is the position of the last coordinate. With a code of 4 at position 1 that is
        // 5, so the list must hold at least 6 numbers; otherwise the reads below would run past
        // its end.
        if (i + need >= q.size()) {
            refuse("a geometry record is cut short;", plan.name);
            return false;
        }
        const double* c = q.data() + i + 1;
        // Four numbers are two opposite corners and are spread to four: 10, 20, 30, 40 gives (9.5,
        // 19.5), (30, 19.5), (30, 40), (9.5, 40). With eight numbers the corners are taken as
        // given, except that the first is moved by half a unit.
        if (need == 4)
            plan.quads.push_back({c[0] - 0.5, c[1] - 0.5, c[2], c[1] - 0.5, c[2], c[3], c[0] - 0.5, c[3]});
        else
            plan.quads.push_back({c[0] - 0.5, c[1] - 0.5, c[2], c[3], c[4], c[5], c[6], c[7]});
        i += need + 1;
    }
    if (plan.quads.size() != plan.quadCount)
        Logger::warn("FlipSprite", "quad count", count,
                     "differs from the records read:", static_cast<double>(plan.quads.size()),
                     "anim:", plan.name);
    // Dropping the extra quads keeps the numbers used in buildAnims within the quadCount reserved
    // there.
    if (plan.quads.size() > plan.quadCount)
        plan.quads.resize(plan.quadCount);
    return true;
}

// The order matters: pairs are checked against regions and quads, sprites against pairs, and
// frames against sprites. An empty result makes readDefinition refuse the whole file, while a bad
// reference blanks only its own entry.
std::optional<AnimPlan> planAnim(const Value& a, const std::vector<Region>& regions)
{
    AnimPlan plan;
    plan.name = a.get("name").asString();
    // In ticks; a length that is missing or not a number counts as 0.
    plan.length = a.get("length").asNumber(0);
    const Value deck = a.get("spriteDeck");
    if (!deck.isNil() && !deck.isTable()) {
        refuse("its spriteDeck is not a table;", plan.name);
        return std::nullopt;
    }
    std::vector<double> quads, prims, sprites, frames;
    if (!numberList(deck.get("quads"), quads) || !numberList(deck.get("prims"), prims) ||
        !numberList(deck.get("sprites"), sprites) || !numberList(a.get("frames"), frames)) {
        refuse("a number list holds something else;", plan.name);
        return std::nullopt;
    }
    // The loops below read two numbers at a time, so an odd list would be read past its end.
    if (prims.size() % 2 || sprites.size() % 2 || frames.size() % 2) {
        refuse("a list of pairs has an odd length;", plan.name);
        return std::nullopt;
    }
    if (!readQuads(quads, plan))
        return std::nullopt;

    for (std::size_t p = 0; p < prims.size(); p += 2) {
        const double r = prims[p], q = prims[p + 1];
        // The range test has to come first, because the slot is read from the region it admits. A
        // region without a valid slot counts as missing.
        if (!isIndex(r, regions.size()) || regions[static_cast<std::size_t>(r) - 1].slot == 0 ||
            !isIndex(q, plan.quadCount)) {
            warnPart("a pair naming a missing region or quad, pair", static_cast<double>(p / 2 + 1),
                     plan.name);
            // The placeholder holds the position: if pair 2 were left out, pair 3 would become
            // pair 2 and every sprite after it would show the wrong parts.
            plan.pairs.push_back({0, 0});
            continue;
        }
        plan.pairs.push_back({static_cast<std::size_t>(r), static_cast<std::size_t>(q)});
    }
    for (std::size_t s = 0; s < sprites.size(); s += 2) {
        const double first = sprites[s], count = sprites[s + 1];
        // With 5 pairs, first 4 and count 2 end at pair 5 and fit, while count 3 would end at 6
        // and is blanked. A count of 0 is accepted as an empty sprite.
        if (!isIndex(first, plan.pairs.size()) || !isCount(count) ||
            first + count - 1 > static_cast<double>(plan.pairs.size())) {
            warnPart("a sprite past the pairs, sprite", static_cast<double>(s / 2 + 1), plan.name);
            plan.lists.push_back({0, 0});
            continue;
        }
        plan.lists.push_back({static_cast<std::size_t>(first), static_cast<std::size_t>(count)});
    }
    for (std::size_t f = 0; f < frames.size(); f += 2) {
        const double start = frames[f];
        double sprite = frames[f + 1];
        // Equal start times are allowed; a negative one or a step back is not, since the starts
        // become curve key times.
        if (start < 0 || (!plan.frames.empty() && start < plan.frames.back().start)) {
            Logger::error("FlipSprite", "frames out of order, the animation shows nothing; anim:", plan.name);
            // One hidden frame at 0 replaces the timeline and the remaining frames are not read.
            // The length stays, so the animation still takes its full time.
            plan.frames.clear();
            plan.frames.push_back({0, -1});
            break;
        }
        // The frame keeps its start with a hidden sprite, so the one before it still ends on time.
        if (sprite != -1 && !isIndex(sprite, plan.lists.size())) {
            warnPart("a frame naming a missing sprite,", sprite, plan.name);
            sprite = -1;
        }
        plan.frames.push_back({start, sprite});
    }
    return plan;
}

// Null is passed on after the log entry, so callers must be ready for it.
template <class T> std::shared_ptr<T> takeFromPool(const char* context)
{
    auto object = PoolManager::get().getAs<T>(context);
    if (!object)
        Logger::error("FlipSprite", "the pool gave nothing:", context);
    return object;
}

// Accepts null, which lets buildAnims hand back both objects when one of them is missing.
void giveBack(const ObjectPtr& object)
{
    if (object)
        PoolManager::get().put(object);
}

} // namespace

std::shared_ptr<FlipSprite> FlipSprite::create()
{
    auto sheet = std::make_shared<FlipSprite>();
    // This can be null; LoadFromData refuses to work on such a sheet.
    sheet->m_textureList = takeFromPool<plat::TextureList>("cTextureList");
    return sheet;
}

std::shared_ptr<FlipSprite> FlipSprite::loadFile(const std::string& path, const std::string& texturePrefix,
                                                 const std::optional<std::string>& colorFormat)
{
    if (!plat::fs::isConfinedRelativePath(path)) {
        Logger::error("FlipSprite", "content file refused, it leaves the working root:", path);
        return nullptr;
    }
    auto data = os::dofileRes(path);
    if (!data || !data->isTable()) {
        Logger::error("FlipSprite", "cannot read the content file as a table:", path);
        return nullptr;
    }
    auto sheet = create();
    if (!sheet->LoadFromData(*data, texturePrefix, colorFormat)) {
        Logger::error("FlipSprite", "content file refused:", path);
        // Gives the texture list back to its pool before the sheet is dropped.
        sheet->reset();
        return nullptr;
    }
    return sheet;
}

struct FlipSprite::Definition {
    double fps = 0;
    std::vector<std::string> textures;
    std::vector<Region> regions;
    std::vector<AnimPlan> anims;
};

namespace {

// Reads and checks a content file; nothing when it is refused (logged). The sheet passes its own
// (private) definition type.
template <class Def> std::optional<Def> readDefinition(const Value& data)
{
    const Value source = data.get("source");
    if (!data.isTable() || !source.isTable()) {
        refuse("it has no source table");
        return std::nullopt;
    }
    Def def;
    const Value fps = source.get("fps");
    // The rate must be above 0 because the tick interval is its reciprocal.
    if (!finite(fps) || fps.asNumber() <= 0) {
        refuse("its fps is not a positive number");
        return std::nullopt;
    }
    def.fps = fps.asNumber();
    const Value textures = source.get("textures");
    if (!textures.isNil() && !textures.isTable()) {
        refuse("its textures are not a list");
        return std::nullopt;
    }
    // An entry that is not a string becomes an empty name, so later textures keep their slot
    // numbers; apply then refuses the empty name.
    if (textures.isTable())
        for (const Value& n : textures.asTable()->listPart())
            def.textures.push_back(n.isString() ? n.asString() : std::string());

    std::vector<double> uv;
    if (!numberList(source.get("uvRects"), uv) || uv.size() % FlipSprite::UV_RECORD) {
        refuse("its uvRects are not whole records of 6 numbers");
        return std::nullopt;
    }
    def.regions.resize(uv.size() / FlipSprite::UV_RECORD);
    std::size_t badSlots = 0;
    for (std::size_t k = 0; k < def.regions.size(); ++k) {
        // Records lie back to back: for k = 1 this points at the seventh number, the slot of
        // region 2.
        const double* r = uv.data() + k * FlipSprite::UV_RECORD;
        def.regions[k].uv = {r[1], r[2], r[3], r[4]};
        def.regions[k].rotated = r[5] == 1;
        // A bad slot leaves 0 in place and the region in the list, because pairs name regions by
        // position.
        if (isIndex(r[0], def.textures.size()))
            def.regions[k].slot = static_cast<int>(r[0]);
        else
            ++badSlots;
    }
    if (badSlots > 0)
        Logger::error("FlipSprite", "regions naming a texture slot out of range draw nothing:",
                      static_cast<double>(badSlots));

    const Value anims = data.get("anim");
    if (!anims.isNil() && !anims.isTable()) {
        refuse("its anim is not a list");
        return std::nullopt;
    }
    if (anims.isTable()) {
        for (const Value& a : anims.asTable()->listPart()) {
            const Value name = a.get("name");
            // Decks and curves are found by name, so an animation without one could not be
            // selected; skipping it does not affect the others.
            if (!a.isTable() || !name.isString() || name.asString().empty()) {
                Logger::error("FlipSprite", "an animation without a name is skipped");
                continue;
            }
            // Needs the region slots filled in above, as it rejects pairs that name a region with
            // slot 0.
            auto plan = planAnim(a, def.regions);
            if (!plan)
                return std::nullopt;
            def.anims.push_back(std::move(*plan));
        }
    }
    return def;
}

} // namespace

bool FlipSprite::LoadFromData(const Value& data, const std::string& texturePrefix,
                              const std::optional<std::string>& colorFormat)
{
    if (!m_textureList) {
        Logger::error("FlipSprite",
                      "LoadFromData on a sheet without a texture list (reset, or none was made)");
        return false;
    }
    const auto def = readDefinition<Definition>(data);
    if (!def)
        return false;
    apply(*def, data, texturePrefix, colorFormat);
    // When a pool runs out here the new frame rate, table and textures are already in place, but
    // the sheet holds no animations.
    return buildAnims(*def);
}

void FlipSprite::apply(const Definition& def, const Value& data, const std::string& texturePrefix,
                       const std::optional<std::string>& colorFormat)
{
    // The old animations go back to their pools before the texture list they draw from is
    // refilled.
    releaseAnims();
    m_fps = def.fps;
    // The table is kept because setAvatar looks up slots in it and CopyTo loads the other sheet
    // from it.
    m_flashData = data;
    m_texturePrefix = texturePrefix;
    m_colorFormat = colorFormat;

    const auto& names = def.textures;
    m_textureList->reserve(names.size());
    for (std::size_t i = 1; i <= names.size(); ++i) {
        const std::string path = texturePrefix + names[i - 1];
        std::shared_ptr<plat::Texture> texture;
        // The check covers the joined path, so the prefix counts as well. An empty name is tested
        // separately, since the prefix alone might pass.
        if (names[i - 1].empty() || !plat::fs::isConfinedRelativePath(path)) {
            Logger::error("FlipSprite", "texture refused, it leaves the working root:", path);
            texture = TextureManager::get().getTexture("", std::nullopt);
        } else {
            // The callback copies the path, so its message does not depend on the loop variable.
            texture = TextureManager::get().getTexture(
                path, colorFormat, false, [path](const std::shared_ptr<plat::Texture>&, bool failed) {
                    if (failed)
                        Logger::error("FlipSprite", "texture failed to load:", path);
                });
            if (texture)
                texture->setFilter(plat::TextureFilter::Linear, plat::TextureFilter::Linear);
        }
        // The slot is filled in every case, which keeps slot numbers equal to positions in the
        // file's texture list.
        m_textureList->setTexture(i, texture);
    }
}

bool FlipSprite::buildAnims(const Definition& def)
{
    const auto& regions = def.regions;
    const double interval = 1 / m_fps;
    for (const AnimPlan& plan : def.anims) {
        auto deck = takeFromPool<plat::QuadListDeck>("cExDeck");
        auto curve = takeFromPool<plat::AnimCurveVec>("cCurveVec");
        // These two are not in the maps yet, so releaseAnims would miss them and they are given
        // back by hand. The animations built before them are released too, so a failed build
        // leaves none behind.
        if (!deck || !curve) {
            giveBack(deck);
            giveBack(curve);
            releaseAnims();
            return false;
        }
        // Each deck gets all regions of the file in file order, so the region numbers in the pairs
        // can be used unchanged.
        deck->reserveUVRects(regions.size());
        for (std::size_t k = 1; k <= regions.size(); ++k) {
            const Region& r = regions[k - 1];
            const auto& u = r.uv;
            // A rotated region swaps the texture axes: with 0, 0, 1, 0.5 the corners run (0, 0),
            // (0, 0.5), (1, 0.5), (1, 0), moving along the second axis first.
            if (r.rotated)
                deck->setUVQuad(k, {u[0], u[1], u[0], u[3], u[2], u[3], u[2], u[1]});
            else
                deck->setUVRect(k, u[0], u[1], u[2], u[3]);
            if (r.slot > 0)
                deck->setUVSlot(k, r.slot);
        }
        // Reserves the stated count, not the number read, so a pair naming a quad without a record
        // still points inside the deck.
        deck->reserveQuads(plan.quadCount);
        for (std::size_t q = 1; q <= plan.quads.size(); ++q)
            deck->setQuad(q, plan.quads[q - 1]);
        deck->reservePairs(plan.pairs.size());
        for (std::size_t p = 1; p <= plan.pairs.size(); ++p)
            deck->setPair(p, plan.pairs[p - 1][0], plan.pairs[p - 1][1]);
        deck->reserveLists(plan.lists.size());
        for (std::size_t s = 1; s <= plan.lists.size(); ++s)
            deck->setList(s, plan.lists[s - 1][0], plan.lists[s - 1][1]);
        deck->setTextureList(m_textureList);

        const std::size_t f = plan.frames.size();
        // One key for each frame and one to close the animation.
        curve->reserveKeys(f + 1);
        for (std::size_t k = 1; k <= f; ++k) {
            const Frame& fr = plan.frames[k - 1];
            // The second component is 0 for a hidden frame and 1 otherwise; the player reads it
            // before the index. At 25 fps, frames starting at ticks 0 and 3 get keys at 0 and
            // 0.12.
            curve->setKey(k, fr.start * interval, {fr.sprite, fr.sprite == -1 ? 0.0 : 1.0, 0},
                          plat::Ease::Flat);
        }
        const double lengthSeconds = plan.length * interval;
        // Without frames the closing key is the only one, and it is hidden.
        const Frame last = f > 0 ? plan.frames.back() : Frame{0, -1};
        double closing = lengthSeconds;
        // Key times must not run backwards. At 25 fps, a length of 2 ticks with a last frame at
        // tick 3 moves the closing key from 0.08 to 0.12.
        if (f > 0 && closing < last.start * interval) {
            Logger::warn("FlipSprite", "animation ends before its last frame starts; anim:", plan.name);
            closing = last.start * interval;
        }
        curve->setKey(f + 1, closing, {last.sprite, last.sprite == -1 ? 0.0 : 1.0, 0}, plat::Ease::Flat);
        // Takes the stated length even when the closing key was moved, so in that example the
        // player still ends by 0.08.
        curve->length = lengthSeconds;

        // The earlier deck and curve go back before their entries are overwritten, as the sheet
        // has no other reference to them. Both maps are written together and so hold the same
        // names.
        if (auto old = m_decks.find(plan.name); old != m_decks.end()) {
            Logger::warn("FlipSprite", "a second animation of the same name replaces the first:", plan.name);
            giveBack(old->second);
            giveBack(m_curves[plan.name]);
        }
        m_decks[plan.name] = deck;
        m_curves[plan.name] = curve;
    }
    return true;
}

void FlipSprite::setTexture(std::size_t slot, const std::shared_ptr<plat::Texture>& texture)
{
    if (m_textureList)
        m_textureList->setTexture(slot, texture);
}

void FlipSprite::setAvatar(const std::string& part,
                           const std::vector<std::shared_ptr<plat::Texture>>& textures)
{
    const Value slots = m_flashData.get("avatar").get(std::string_view(part));
    if (!slots.isTable())
        return;
    const auto& list = slots.asTable()->listPart();
    // Textures are matched to slots by position and the shorter list decides: slots 3 and 5 with
    // one texture change slot 3 alone.
    for (std::size_t i = 0; i < list.size() && i < textures.size(); ++i) {
        // An entry that is not a number becomes 0, which the index test rejects.
        const double slot = list[i].asNumber(0);
        if (m_textureList && isIndex(slot, m_textureList->size()))
            m_textureList->setTexture(static_cast<std::size_t>(slot), textures[i]);
    }
}

// Empties decks and curves before they go back, so the next user does not find this sheet's quads
// or keys. A player that has selected an animation holds the same curve object and will see it
// emptied. The texture list stays, which is what lets apply load again.
void FlipSprite::releaseAnims()
{
    for (auto& [name, deck] : m_decks) {
        deck->setTexture(nullptr);
        deck->reserveUVRects(0);
        deck->reserveQuads(0);
        deck->reservePairs(0);
        deck->reserveLists(0);
        giveBack(deck);
    }
    for (auto& [name, curve] : m_curves) {
        curve->reserveKeys(0);
        curve->length = 0;
        giveBack(curve);
    }
    m_decks.clear();
    m_curves.clear();
}

void FlipSprite::reset()
{
    releaseAnims();
    if (m_textureList) {
        m_textureList->reserve(0);
        giveBack(m_textureList);
        m_textureList.reset();
    }
    // Without the table setAvatar has no effect and CopyTo stops with a log entry.
    m_flashData = Value();
}

// Does not return null: when this sheet holds no file, the copy is an empty sheet.
std::shared_ptr<FlipSprite> FlipSprite::Clone() const
{
    auto copy = create();
    CopyTo(*copy);
    return copy;
}

void FlipSprite::CopyTo(FlipSprite& other) const
{
    if (!m_flashData.isTable()) {
        Logger::error("FlipSprite", "CopyTo from a sheet that holds no file");
        return;
    }
    // The other sheet is built anew from the table with decks and curves of its own, so textures
    // put in by setTexture or setAvatar are not carried over.
    other.LoadFromData(m_flashData, m_texturePrefix, m_colorFormat);
    other.m_noShare = m_noShare;
}

std::shared_ptr<plat::QuadListDeck> FlipSprite::getDeck(const std::string& name) const
{
    auto it = m_decks.find(name);
    return it == m_decks.end() ? nullptr : it->second;
}

// An unknown name gives null, which setAnim relies on to refuse it before changing anything.
std::shared_ptr<plat::AnimCurveVec> FlipSprite::getCurve(const std::string& name) const
{
    auto it = m_curves.find(name);
    return it == m_curves.end() ? nullptr : it->second;
}

} // namespace norva

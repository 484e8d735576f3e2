/*
 * Cuts a texture into numbered frames and plays named animations over them. setTileSize turns a
 * grid into a tile size for setTiledSheets, which computes the frames for setSheets, which fills
 * the deck; an animation then drives the prop's deck index through those frames. Frame set-up
 * needs a texture with a size first, and without one the calls log and change nothing. The
 * playback methods act on m_currentAnim, which stays set after a stop.
 */
#include "norva/display/SpriteSheet.h"

#include "norva/util/Logger.h"
#include "platform/Texture.h"

#include <cmath>

namespace norva {

namespace {

SpriteSheet::Frame frameOf(const Table& t)
{
    return {t.number("x"), t.number("y"), t.number("width"), t.number("height")};
}

// Loop is the fallback for a missing, non-numeric or unknown mode.
plat::Timer::Mode modeOf(const Value& v)
{
    if (!v.isNumber())
        return plat::Timer::Mode::Loop;
    long long m = v.asInteger();
    if (m == static_cast<long long>(plat::Timer::Mode::Normal))
        return plat::Timer::Mode::Normal;
    if (m == static_cast<long long>(plat::Timer::Mode::Continue))
        return plat::Timer::Mode::Continue;
    return plat::Timer::Mode::Loop;
}

std::vector<double> numbersOf(const Table& t)
{
    std::vector<double> out;
    for (const Value& v : t.listPart())
        out.push_back(v.asNumber());
    return out;
}

// One animation description {name, indexes, sec, mode}; the name defaults to its position.
void addAnim(SpriteSheet& s, const Table& d, std::size_t position)
{
    // Positions count from 1, so an unnamed second description is stored as "2".
    std::string name = d.has("name") ? toText(d.get("name")) : std::to_string(position);
    auto indexes = d.table("indexes");
    if (!indexes) {
        Logger::error("SpriteSheet:setSheetAnims, an animation without indexes:", name);
        return;
    }
    s.setSheetAnim(name, numbersOf(*indexes), d.number("sec"), modeOf(d.get("mode")));
}

} // namespace

std::shared_ptr<SpriteSheet> SpriteSheet::create(const std::string& texturePath)
{
    return make<SpriteSheet>(Table::record({{"texture", texturePath}}));
}

const PropertyTable& SpriteSheet::properties()
{
    static const PropertyTable table = [] {
        PropertyTable t(&DisplayObject::properties());
        TextureDrawable::addProperties(t);
        using S = SpriteSheet;
        t.on<S>("setTiledSheets",
                [](S& s, const SetterArgs& a) {
                    s.setTiledSheets(a.number(0), a.number(1), a.optNumber(2), a.optNumber(3), a.number(4),
                                     a.number(5));
                })
            .on<S>("setTileSize", [](S& s, const SetterArgs& a) { s.setTileSize(a.number(0), a.number(1)); })
            .on<S>("setSheets",
                   [](S& s, const SetterArgs& a) {
                       std::vector<Frame> frames;
                       for (std::size_t i = 0; i < a.size(); ++i)
                           if (auto f = a.table(i))
                               frames.push_back(frameOf(*f));
                       s.setSheets(frames);
                   })
            .on<S>("setSheetAnims",
                   [](S& s, const SetterArgs& a) {
                       for (std::size_t i = 0; i < a.size(); ++i)
                           if (auto d = a.table(i))
                               addAnim(s, *d, i + 1);
                   })
            .on<S>("setSheetAnim", [](S& s, const SetterArgs& a) {
                // A missing index list becomes an empty one, which setSheetAnim logs and refuses.
                auto indexes = a.table(1);
                s.setSheetAnim(toText(a.value(0)), indexes ? numbersOf(*indexes) : std::vector<double>{},
                               a.number(2), modeOf(a.value(3)));
            });
        return t;
    }();
    return table;
}

void SpriteSheet::init(const Params& params)
{
    DisplayObject::init(nullptr);
    // Attached before copyParams, since setters called for the record may fill the deck.
    m_deck = plat::QuadListDeck::create();
    prop()->setDeck(m_deck);
    m_sheetSize = 0;
    copyParams(params);
}

bool SpriteSheet::needTexture(const char* operation) const
{
    const auto& t = getTexture();
    // The size must be positive because setSheets divides by it.
    if (t && t->width() > 0 && t->height() > 0)
        return true;
    Logger::error(std::string("SpriteSheet:") + operation + ", texture nil value!");
    return false;
}

void SpriteSheet::setTiledSheets(double tileWidth, double tileHeight, std::optional<double> columns,
                                 std::optional<double> rows, double spacing, double margin)
{
    if (!needTexture("setTiledSheets"))
        return;
    // The negated comparisons refuse NaN as well as zero and negative sizes.
    if (!(tileWidth > 0) || !(tileHeight > 0)) {
        Logger::error("SpriteSheet:setTiledSheets, tileWidth and tileHeight must be positive!");
        return;
    }
    const double w = getTexture()->width(), h = getTexture()->height();
    // Given counts win; otherwise only whole tiles count: a texture 256 wide with tile width 32,
    // spacing 2 and margin 1 gives floor(255 / 34) = 7 columns.
    const double cols = columns.value_or(std::floor((w - margin) / (tileWidth + spacing)));
    const double rowCount = rows.value_or(std::floor((h - margin) / (tileHeight + spacing)));
    std::vector<Frame> frames;
    // A frame count beyond any texture's is a mistake, not a request. Each count is checked alone
    // too, so that a zero in one cannot let the other overflow the loop.
    constexpr double MAX_FRAMES = 1 << 20;
    if (!(cols >= 0 && rowCount >= 0 && cols <= MAX_FRAMES && rowCount <= MAX_FRAMES &&
          cols * rowCount <= MAX_FRAMES)) {
        Logger::error("SpriteSheet:setTiledSheets, too many frames:", cols, rowCount);
        return;
    }
    // Frames are numbered row by row, so with 7 columns the second row begins at frame 8. With
    // tile width 32, spacing 2 and margin 1, column 2 starts at x = 34 + 1 = 35.
    for (int r = 1; r <= static_cast<int>(rowCount); ++r)
        for (int c = 1; c <= static_cast<int>(cols); ++c)
            frames.push_back({(c - 1) * (tileWidth + spacing) + margin,
                              (r - 1) * (tileHeight + spacing) + margin, tileWidth, tileHeight});
    setSheets(frames);
}

void SpriteSheet::setTileSize(double columns, double rows)
{
    if (!needTexture("setTileSize"))
        return;
    if (!(columns >= 1) || !(rows >= 1)) {
        Logger::error("SpriteSheet:setTileSize, columns and rows must be at least 1!");
        return;
    }
    const double w = getTexture()->width(), h = getTexture()->height();
    // The counts are passed along and not worked out again from the quotients, so rounding cannot
    // drop a column: 256 wide in 4 columns gives tiles 64 wide.
    setTiledSheets(w / columns, h / rows, columns, rows);
}

void SpriteSheet::setSheets(const std::vector<Frame>& frames)
{
    if (!needTexture("setSheets"))
        return;
    const double w = getTexture()->width(), h = getTexture()->height();
    const std::size_t n = frames.size();
    m_deck->reserveUVRects(n);
    m_deck->reserveQuads(n);
    m_deck->reservePairs(n);
    for (std::size_t i = 1; i <= n; ++i) {
        const Frame& f = frames[i - 1];
        // Deck entries count from 1, the vector from 0. Each rectangle is centred on the origin,
        // so frames of different sizes share a centre.
        m_deck->setRect(i, -f.width / 2, -f.height / 2, f.width / 2, f.height / 2);
        // Pixels become fractions of the texture: x 64 and width 32 in a texture 256 wide give
        // 0.25 to 0.375.
        m_deck->setUVRect(i, f.x / w, f.y / h, (f.x + f.width) / w, (f.y + f.height) / h);
        // Pair i joins quad i to UV rectangle i, so deck index i shows frame i.
        m_deck->setPair(i, i, i);
    }
    m_sheetSize = n;
}

void SpriteSheet::setSheetAnim(const std::string& name, const std::vector<double>& indexes, double sec,
                               plat::Timer::Mode mode)
{
    if (indexes.empty()) {
        Logger::error("SpriteSheet:setSheetAnim, no indexes for", name);
        return;
    }
    auto curve = plat::AnimCurve::create();
    curve->reserveKeys(indexes.size());
    for (std::size_t i = 1; i <= indexes.size(); ++i)
        curve->setKey(i, sec * static_cast<double>(i - 1), indexes[i - 1], plat::Ease::Flat);
    auto anim = plat::Animator::create();
    anim->setMode(mode);
    anim->addAttrLink(curve, propPtr(), plat::Attr::DeckIndex);
    // A repeated name replaces the table entry, but m_currentAnim keeps the earlier animator until
    // playAnim picks another.
    m_animTable.insert_or_assign(name, anim);
}

std::shared_ptr<plat::Animator> SpriteSheet::getSheetAnim(const std::string& name) const
{
    auto it = m_animTable.find(name);
    return it == m_animTable.end() ? nullptr : it->second;
}

void SpriteSheet::playAnim(const std::string& name, std::optional<double> speed)
{
    if (m_currentAnim && m_currentAnim->isBusy())
        m_currentAnim->stop();
    // An unknown name leaves m_currentAnim alone, so the animation played before starts again;
    // with none played before, nothing happens.
    if (auto anim = getSheetAnim(name))
        m_currentAnim = anim;
    if (m_currentAnim) {
        // Set on every play, so a speed from setAnimSpeed does not outlast the next playAnim.
        m_currentAnim->setSpeed(speed.value_or(1));
        m_currentAnim->start();
    }
}

void SpriteSheet::stopAnim()
{
    if (m_currentAnim)
        m_currentAnim->stop();
}

void SpriteSheet::pauseAnim()
{
    if (m_currentAnim)
        m_currentAnim->pause();
}

void SpriteSheet::resumeAnim()
{
    if (m_currentAnim)
        m_currentAnim->resume();
}

void SpriteSheet::setAnimSpeed(double speed)
{
    if (m_currentAnim)
        m_currentAnim->setSpeed(speed);
}

bool SpriteSheet::isCurrentAnim(const std::string& name) const
{
    auto anim = getSheetAnim(name);
    // The null check keeps an unknown name from matching when no animation has been played and
    // both pointers are null.
    return anim && anim == m_currentAnim;
}

void SpriteSheet::dispose()
{
    if (isDisposed())
        return;
    // The animation drives this object's prop, so it stops before the base disposal.
    stopAnim();
    DisplayObject::dispose();
}

} // namespace norva

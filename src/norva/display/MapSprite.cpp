/*
 * Wraps a platform grid deck whose cells show numbered regions of one texture. A texture has to be
 * set first, because setMapSheets and setSheets work from its size: setMapSheets only computes
 * rectangles and passes them to setSheets, which stores them in the deck as tile images numbered
 * from 1. The calls for map size, single rows, tiles and repeating go straight to the deck, and
 * setRows goes through setRow. The property table offers the same setters by name, for use from
 * parameter tables.
 */
#include "norva/display/MapSprite.h"

#include "norva/util/Logger.h"
#include "platform/Texture.h"

#include <cmath>

namespace norva {

namespace {

std::vector<int> intsOf(Args values)
{
    std::vector<int> out;
    for (const Value& v : values)
        out.push_back(static_cast<int>(v.asInteger()));
    return out;
}

} // namespace

std::shared_ptr<MapSprite> MapSprite::create(const std::string& texturePath)
{
    // The path travels as an ordinary parameter, so it is applied by copyParams in init, when the
    // grid already exists.
    return make<MapSprite>(Table::record({{"texture", texturePath}}));
}

const PropertyTable& MapSprite::properties()
{
    static const PropertyTable table = [] {
        PropertyTable t(&DisplayObject::properties());
        TextureDrawable::addProperties(t);
        using M = MapSprite;
        t.on<M>("setMapSheets",
                [](M& m, const SetterArgs& a) {
                    m.setMapSheets(a.number(0), a.number(1), a.optNumber(2), a.optNumber(3), a.number(4),
                                   a.number(5));
                })
            .on<M>("setSheets",
                   [](M& m, const SetterArgs& a) {
                       std::vector<SpriteSheet::Frame> frames;
                       // An argument that is not a table is skipped and the later frames move down
                       // one number: with tables at 0 and 2 only, the second one becomes tile 2.
                       for (std::size_t i = 0; i < a.size(); ++i)
                           if (auto f = a.table(i))
                               frames.push_back(
                                   {f->number("x"), f->number("y"), f->number("width"), f->number("height")});
                       m.setSheets(frames);
                   })
            .on<M>("setMapSize",
                   [](M& m, const SetterArgs& a) {
                       m.setMapSize(a.integer(0), a.integer(1), a.number(2), a.number(3));
                   })
            .on<M>("setRows",
                   [](M& m, const SetterArgs& a) {
                       std::vector<std::vector<int>> rows;
                       for (std::size_t i = 0; i < a.size(); ++i) {
                           // Unlike in setSheets, an argument that is not a table still adds an
                           // empty row, so the rows after it keep their numbers.
                           auto row = a.table(i);
                           rows.push_back(row ? intsOf(Args(row->listPart())) : std::vector<int>{});
                       }
                       m.setRows(rows);
                   })
            .on<M>("setRow",
                   [](M& m, const SetterArgs& a) {
                       // The first argument is the row number, the rest are its tiles. The size
                       // check keeps subspan from starting past the end when no arguments came.
                       m.setRow(a.integer(0), intsOf(a.args().size() > 1 ? a.args().subspan(1) : Args()));
                   })
            .on<M>("setTile",
                   [](M& m, const SetterArgs& a) { m.setTile(a.integer(0), a.integer(1), a.integer(2)); })
            .on<M>("setRepeat", [](M& m, const SetterArgs& a) { m.setRepeat(a.flag(0), a.flag(1)); });
        return t;
    }();
    return table;
}

void MapSprite::init(const Params& params)
{
    // The base is set up without the parameters, which are held back until the grid is in place:
    // their setters, applyTexture among them, use m_grid without checking it.
    DisplayObject::init(nullptr);
    m_grid = plat::GridDeck::create();
    prop()->setDeck(m_grid);
    copyParams(params);
}

void MapSprite::setMapSheets(double tileWidth, double tileHeight, std::optional<double> columns,
                             std::optional<double> rows, double spacing, double margin)
{
    const auto& t = getTexture();
    if (!t || t->width() <= 0) {
        Logger::error("MapSprite:setMapSheets, texture nil value!");
        return;
    }
    // The negated form also refuses NaN, which a test for <= 0 would let through.
    if (!(tileWidth > 0) || !(tileHeight > 0)) {
        Logger::error("MapSprite:setMapSheets, tileWidth and tileHeight must be positive!");
        return;
    }
    const double w = t->width(), h = t->height();
    // A missing count is derived from the texture. Width 138 with tiles of 32, spacing 2 and
    // margin 2 gives floor(136 / 34) = 4 columns, starting at x = 2, 36, 70 and 104.
    const double cols = columns.value_or(std::floor((w - margin) / (tileWidth + spacing)));
    const double rowCount = rows.value_or(std::floor((h - margin) / (tileHeight + spacing)));
    // Each count is checked alone too, so that a zero in one cannot let the other overflow the loop.
    constexpr double MAX_FRAMES = 1 << 20;
    // NaN fails these comparisons, so it is refused along with negative and oversized counts. The
    // limit also keeps the casts to int below in range. A zero count passes and gives an empty
    // list.
    if (!(cols >= 0 && rowCount >= 0 && cols <= MAX_FRAMES && rowCount <= MAX_FRAMES &&
          cols * rowCount <= MAX_FRAMES)) {
        Logger::error("MapSprite:setMapSheets, too many tiles:", cols, rowCount);
        return;
    }
    std::vector<SpriteSheet::Frame> frames;
    // Row by row, left to right, which fixes the tile numbers: with 4 columns, row 2, column 3 is
    // tile 7.
    for (int r = 1; r <= static_cast<int>(rowCount); ++r)
        for (int c = 1; c <= static_cast<int>(cols); ++c)
            frames.push_back({(c - 1) * (tileWidth + spacing) + margin,
                              (r - 1) * (tileHeight + spacing) + margin, tileWidth, tileHeight});
    setSheets(frames);
}

void MapSprite::setSheets(const std::vector<SpriteSheet::Frame>& frames)
{
    const auto& t = getTexture();
    if (!t || t->width() <= 0) {
        Logger::error("MapSprite:setSheets, texture nil value!");
        return;
    }
    const double w = t->width(), h = t->height();
    m_grid->reserveTiles(frames.size());
    for (std::size_t i = 1; i <= frames.size(); ++i) {
        const auto& f = frames[i - 1];
        // Pixels become fractions of the current texture: in a 128 × 64 texture the frame (32, 0,
        // 32, 32) becomes 0.25, 0 to 0.5, 0.5. applyTexture does not recompute them, so a texture
        // of another size needs its sheets set again.
        m_grid->setTileUV(i, f.x / w, f.y / h, (f.x + f.width) / w, (f.y + f.height) / h);
    }
}

void MapSprite::setMapSize(int columns, int rows, double tileWidth, double tileHeight)
{
    m_grid->setSize(columns, rows, tileWidth, tileHeight);
}

void MapSprite::setRows(const std::vector<std::vector<int>>& rows)
{
    // Rows count from 1 in the deck. Rows beyond the end of the list are not touched.
    for (std::size_t i = 0; i < rows.size(); ++i)
        setRow(static_cast<int>(i + 1), rows[i]);
}

void MapSprite::setRow(int row, const std::vector<int>& values)
{
    m_grid->setRow(row, values);
}

void MapSprite::setTile(int column, int row, int value)
{
    m_grid->setTile(column, row, value);
}

void MapSprite::setRepeat(bool repeatX, bool repeatY)
{
    m_grid->setRepeat(repeatX, repeatY);
}

} // namespace norva

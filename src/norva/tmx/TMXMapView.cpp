/*
 * Builds render layers from a map model, then scrolls, searches and edits them. loadMap fills
 * mapLayers in the model's order and files the same objects by kind in layers and objectLayers,
 * which the searches, scrolling and edits read. A tile layer is built from its cells to the
 * tilesets they use, then to textures, grids and renderers; object sprites take the same texture
 * and grid steps. tmxCellValue turns gids into tile numbers and flips for all of them. setViewSize
 * and setScl reach just the layers present at the call, so they belong after loadMap.
 */
#include "norva/tmx/TMXMapView.h"

#include "norva/display/Scene.h"
#include "norva/manager/TextureManager.h"
#include "norva/util/DataLiteral.h"
#include "norva/util/Logger.h"
#include "platform/Deck.h"
#include "platform/FileSystem.h"
#include "platform/Layer.h"
#include "platform/Texture.h"

#include <algorithm>

namespace norva {

// Each flag is tested on its own, so flips combine: 0xA0000005 gives HORIZONTAL | DIAGONAL. The
// hexagonal bit 0x10000000 adds nothing.
int tmxFlips(std::uint32_t gid)
{
    return ((gid & TMX_FLIPPED_HORIZONTALLY) ? plat::tileFlip::HORIZONTAL : 0) |
           ((gid & TMX_FLIPPED_VERTICALLY) ? plat::tileFlip::VERTICAL : 0) |
           ((gid & TMX_FLIPPED_DIAGONALLY) ? plat::tileFlip::DIAGONAL : 0);
}

// Accepts local numbers 1 to tileCount. If gid 0x80000007 is the tileset's tile 3 and tileCount is
// 10, the result is 3 | HORIZONTAL; with a tileCount of 2 it is 0, an empty cell.
int tmxCellValue(const TMXTileset& tileset, long long tileCount, std::uint32_t gid)
{
    const std::uint32_t tile = tmxTileGid(gid);
    if (tile == 0)
        return 0;
    long long n = tileset.getTileIndexByGid(tile);
    // Tile numbers stay below the flip bits: a grid holds at most 4096 × 4096 tiles.
    if (n < 1 || n > tileCount || n >= plat::tileFlip::DIAGONAL)
        return 0;
    // The range test above has to come first: it makes the cast lossless and keeps number and
    // flips in separate bits, which setUpObjectSprite takes apart again.
    return static_cast<int>(n) | tmxFlips(gid);
}

// Joins the two texts as they are, so a directory needs its trailing slash. "maps/" with
// "../img/./a.png" drops "maps" at the ".." and gives "img/a.png".
std::optional<std::string> tmxImagePath(std::string_view resourceDirectory, std::string_view source)
{
    std::string joined = std::string(resourceDirectory) + std::string(source);
    // An absolute source is refused even behind a directory, because the loop below skips empty
    // parts and would turn "maps/" + "/a.png" into "maps/a.png". Backslashes are refused since the
    // split knows only '/'.
    if (joined.empty() || joined.front() == '/' || (!source.empty() && source.front() == '/') ||
        joined.find('\\') != std::string::npos || joined.find('\0') != std::string::npos)
        return std::nullopt;
    // The parts are views into joined, which must stay unchanged until out is built.
    std::vector<std::string_view> parts;
    std::string_view rest = joined;
    while (!rest.empty()) {
        std::size_t slash = rest.find('/');
        std::string_view part = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            // Climbing above the start fails at once, even if later parts would lead back down:
            // "maps/../../maps/a.png" is refused.
            if (parts.empty())
                return std::nullopt;
            parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    std::string out;
    for (std::string_view p : parts)
        out += (out.empty() ? "" : "/") + std::string(p);
    if (!plat::fs::isConfinedRelativePath(out))
        return std::nullopt;
    return out;
}

std::shared_ptr<TMXMapView> TMXMapView::create(const std::string& resourceDirectory)
{
    auto v = std::make_shared<TMXMapView>();
    v->resourceDirectory = resourceDirectory;
    return v;
}

// A null map leaves the present map, camera and layers as they were. Otherwise tmxMap is set
// before anything is built, because the create methods read it.
void TMXMapView::loadMap(const std::shared_ptr<TMXMap>& map)
{
    if (!map) {
        Logger::error("TMXMapView:loadMap, no map");
        return;
    }
    tmxMap = map;
    mapLayers.clear();
    layers.clear();
    objectLayers.clear();
    createCamera();
    createDisplayMapLayers();
    // Runs once the list is complete, so tile layers and object layers alike get the new camera.
    for (const auto& l : mapLayers)
        l->setCamera(camera);
}

// The scene is held weakly, so the view does not keep it alive. Layers are added in the model's
// order; null just forgets the scene.
void TMXMapView::setScene(const std::shared_ptr<Scene>& s)
{
    scene = s;
    if (!s)
        return;
    for (const auto& l : mapLayers)
        s->addChild(l);
}

// Multiplies in double. This is the whole map's size and does not follow setViewSize or setScl,
// which act on the layers.
std::pair<double, double> TMXMapView::getViewSize() const
{
    if (!tmxMap)
        return {0, 0};
    return {static_cast<double>(tmxMap->width) * tmxMap->tilewidth,
            static_cast<double>(tmxMap->height) * tmxMap->tileheight};
}

void TMXMapView::setViewSize(double width, double height)
{
    for (const auto& l : mapLayers)
        l->setViewSize(width, height);
}

void TMXMapView::setScl(double sx, double sy)
{
    for (const auto& l : mapLayers)
        l->setScl(sx, sy, 1);
}

// The first shown tile layer stands for all, as setViewSize gives every layer the same size. A
// width or height not set counts as 0, which lets the camera go up to the map's far edge.
std::optional<std::pair<double, double>> TMXMapView::scrollViewSize(const char* operation) const
{
    if (layers.empty() || !camera) {
        Logger::warn(std::string("TMXMapView:") + operation + ", the map shows no tile layer");
        return std::nullopt;
    }
    auto [w, h] = layers.front()->getViewSize();
    return std::pair{w.value_or(0), h.value_or(0)};
}

void TMXMapView::scrollCamera(double x, double y)
{
    auto view = scrollViewSize("scrollCamera");
    if (!view)
        return;
    auto [mapW, mapH] = getViewSize();
    // With a 3200 pixel wide map and a 960 pixel view maxX is 2240, so x = 5000 becomes 2240 and x
    // = -10 becomes 0. A 640 pixel map gives maxX = -320, and x ends there.
    const double maxX = mapW - view->first, maxY = mapH - view->second;
    // The upper bound last: a map smaller than the view lines its right and bottom edges up.
    x = std::max(x, 0.0);
    x = std::min(x, maxX);
    y = std::max(y, 0.0);
    y = std::min(y, maxY);
    camera->setLoc(x, y, 0);
}

// With a 960 × 640 view, (1000, 500) asks for the corner (520, 180), which scrollCamera then
// clamps. The size is fetched here first so that a warning names this operation.
void TMXMapView::scrollCameraToCenter(double x, double y)
{
    auto view = scrollViewSize("scrollCameraToCenter");
    if (!view)
        return;
    scrollCamera(x - view->first / 2, y - view->second / 2);
}

// Among objects of one name the first in layer order wins. Sprites added without a mapObject are
// passed over.
std::shared_ptr<TMXMapView::ObjectSprite> TMXMapView::findObjectByName(const Value& name) const
{
    for (const auto& l : objectLayers)
        for (const auto& o : l->objects)
            if (o->mapObject && o->mapObject->name == name)
                return o;
    return nullptr;
}

std::vector<std::shared_ptr<TMXMapView::ObjectSprite>> TMXMapView::findObjectsByName(const Value& name) const
{
    std::vector<std::shared_ptr<ObjectSprite>> out;
    for (const auto& l : objectLayers)
        for (const auto& o : l->objects)
            if (o->mapObject && o->mapObject->name == name)
                out.push_back(o);
    return out;
}

// Searches the model's groups instead of the sprites, so it also finds objects that have no
// sprite, such as those without a gid.
std::vector<std::shared_ptr<TMXObject>> TMXMapView::findDataObjectsByName(const Value& name) const
{
    std::vector<std::shared_ptr<TMXObject>> out;
    for (const auto& l : objectLayers)
        if (l->objectGroup)
            for (const auto& o : l->objectGroup->objects)
                if (o->name == name)
                    out.push_back(o);
    return out;
}

std::shared_ptr<TMXMapView::TileLayer> TMXMapView::findLayerByName(const Value& name) const
{
    for (const auto& l : layers)
        if (l->mapLayer && l->mapLayer->name == name)
            return l;
    return nullptr;
}

// Compares by identity, not by name, so a different tileset of the same name does not match.
std::shared_ptr<TMXMapView::Renderer> TMXMapView::findLayerRendererByTileset(const TileLayer& layer,
                                                                             const TMXTileset& tileset) const
{
    for (const auto& r : layer.tilesetRenderers)
        if (r->tileset.get() == &tileset)
            return r;
    return nullptr;
}

bool TMXMapView::updateGid(const Value& layerName, long long x, long long y, std::uint32_t gid)
{
    auto layer = findLayerByName(layerName);
    if (!layer) {
        Logger::warn("TMXMapView:updateGid, no shown tile layer is named", layerName);
        return false;
    }
    return updateGid(layer, x, y, gid);
}

bool TMXMapView::updateGid(const std::shared_ptr<TileLayer>& layer, long long x, long long y,
                           std::uint32_t gid)
{
    if (!layer || !layer->mapLayer || !tmxMap) {
        Logger::warn("TMXMapView:updateGid, not a tile layer of the view");
        return false;
    }
    // The model decides first: when it refuses the cell, no renderer has been touched, and the
    // narrowing casts below see only accepted coordinates.
    if (!layer->mapLayer->setGid(x, y, gid))
        return false;
    auto tileset = tmxMap->findTilesetByGid(tmxTileGid(gid));
    const int cx = static_cast<int>(x), cy = static_cast<int>(y);
    // Every renderer of the layer is written, not just the new tileset's. The others get 0, which
    // removes the old tile when a cell moves from one tileset to another; a gid of no tileset
    // clears the cell in all.
    for (const auto& r : layer->tilesetRenderers) {
        int value = 0;
        if (tileset && r->tileset == tileset) {
            auto grid = tileset->texture
                            ? tileset->gridFor(tileset->texture->width(), tileset->texture->height())
                            : std::nullopt;
            value = grid ? tmxCellValue(*tileset, grid->count(), gid) : 0;
        }
        r->setTile(cx, cy, value);
    }
    // A tileset new to this layer gets its renderer now. It is filled from the model, which
    // already holds the new gid, so no setTile has to follow.
    if (tileset && !findLayerRendererByTileset(*layer, *tileset) && loadTexture(*tileset))
        if (auto r = createDisplayLayerRenderer(*layer, tileset))
            layer->tilesetRenderers.push_back(r);
    // True means the model took the gid, even if its tileset could not be drawn.
    return true;
}

// A sprite is listed at most once per layer. To move one, remove it from its old layer first: that
// list is not touched here, and a later removal there would clear the sprite's new layer.
void TMXMapView::addDisplayObject(ObjectLayer& objectLayer, const std::shared_ptr<ObjectSprite>& sprite)
{
    if (!sprite || std::find(objectLayer.objects.begin(), objectLayer.objects.end(), sprite) !=
                       objectLayer.objects.end())
        return;
    objectLayer.objects.push_back(sprite);
    sprite->setLayer(std::static_pointer_cast<Layer>(objectLayer.shared_from_this()));
}

void TMXMapView::removeDisplayObject(ObjectLayer& objectLayer, const std::shared_ptr<ObjectSprite>& sprite)
{
    auto it = std::find(objectLayer.objects.begin(), objectLayer.objects.end(), sprite);
    if (it == objectLayer.objects.end())
        return;
    objectLayer.objects.erase(it);
    sprite->setLayer(nullptr);
}

// The texture is kept on the tileset in the model, so all layers using it share one request. After
// a failure it stays null and the next call tries again.
bool TMXMapView::loadTexture(TMXTileset& tileset)
{
    if (tileset.texture)
        return true;
    if (tileset.image.source.empty()) {
        Logger::error("TMXMapView:loadTexture, tileset", tileset.name, "has no image");
        return false;
    }
    auto path = tmxImagePath(resourceDirectory, tileset.image.source);
    if (!path) {
        Logger::error("TMXMapView:loadTexture, an image path outside the working root:",
                      resourceDirectory + tileset.image.source);
        return false;
    }
    tileset.texture = TextureManager::request(*path);
    if (!tileset.texture)
        Logger::error("TMXMapView:loadTexture, no texture for", *path);
    return tileset.texture != nullptr;
}

void TMXMapView::createCamera()
{
    camera = plat::Camera::create();
}

void TMXMapView::createDisplayMapLayers()
{
    for (const TMXMapLayer& entry : tmxMap->allLayers) {
        if (const auto* tile = std::get_if<std::shared_ptr<TMXLayer>>(&entry)) {
            const TMXLayer& l = **tile;
            // Either the attribute or the property hides a layer, and only the exact text "false"
            // counts. A hidden layer gets no display object, so findLayerByName and updateGid by
            // name do not find it.
            if (l.visible == 0 || l.getProperty("visible") == std::optional<std::string>("false"))
                continue;
            auto layer = createDisplayLayer(*tile);
            mapLayers.push_back(layer);
            layers.push_back(layer);
        } else {
            auto layer = createDisplayObjectLayer(std::get<std::shared_ptr<TMXObjectGroup>>(entry));
            mapLayers.push_back(layer);
            objectLayers.push_back(layer);
        }
    }
}

// Lists the tilesets in the order the cells first use them, which becomes the order of the layer's
// renderers. Textures are requested on the way; one that fails stays listed and is dropped by
// createDisplayLayer.
std::vector<std::shared_ptr<TMXTileset>> TMXMapView::createDisplayTilesets(const TMXLayer& mapLayer)
{
    std::vector<std::shared_ptr<TMXTileset>> found;
    // Takes the smaller count so that the loop never reads past the stored tiles; the factors are
    // widened before multiplying.
    const std::size_t cells = std::min(mapLayer.tiles.size(), static_cast<std::size_t>(mapLayer.width) *
                                                                  static_cast<std::size_t>(mapLayer.height));
    std::shared_ptr<TMXTileset> last;
    for (std::size_t i = 0; i < cells; ++i) {
        auto t = tmxMap->findTilesetByGid(tmxTileGid(mapLayer.tiles[i]));
        // Runs of one tileset are handled once. For cells A A A B A the work below runs for A, B
        // and A again, and the last finds A already listed.
        if (!t || t == last)
            continue;
        last = t;
        loadTexture(*t);
        // Two tilesets of one name count as one, the later found.
        auto same =
            std::find_if(found.begin(), found.end(), [&](const auto& f) { return f->name == t->name; });
        if (same == found.end())
            found.push_back(t);
        else
            *same = t;
    }
    return found;
}

std::shared_ptr<TMXMapView::TileLayer>
TMXMapView::createDisplayLayer(const std::shared_ptr<TMXLayer>& mapLayer)
{
    auto tilesets = createDisplayTilesets(*mapLayer);
    auto layer = DisplayObject::make<TileLayer>();
    // Must be set before the renderers are made, as createDisplayLayerRenderer reads the cells
    // through it.
    layer->mapLayer = mapLayer;
    layer->setFlushAfterDraw(true);
    for (const auto& t : tilesets)
        if (t->texture)
            if (auto r = createDisplayLayerRenderer(*layer, t))
                layer->tilesetRenderers.push_back(r);
    return layer;
}

std::shared_ptr<TMXMapView::Renderer>
TMXMapView::createDisplayLayerRenderer(TileLayer& layer, const std::shared_ptr<TMXTileset>& tileset)
{
    const auto& texture = tileset->texture;
    auto grid = texture ? tileset->gridFor(texture->width(), texture->height()) : std::nullopt;
    if (!grid) {
        Logger::error("TMXMapView: tileset", tileset->name,
                      "gives no tile grid (tile size, spacing or image)");
        return nullptr;
    }
    const TMXLayer& model = *layer.mapLayer;
    auto r = DisplayObject::make<Renderer>();
    r->setTexture(texture);
    r->setLayer(std::static_pointer_cast<Layer>(layer.shared_from_this()));
    r->setMapSize(tmxMap->width, tmxMap->height, tileset->tilewidth, tileset->tileheight);
    r->setMapSheets(tileset->tilewidth, tileset->tileheight, grid->columns, grid->rows, tileset->spacing,
                    tileset->margin);
    r->tileset = tileset;
    const long long count = grid->count();
    std::vector<int> row(static_cast<std::size_t>(model.width));
    // Cells count from 1, the row buffer from 0. Each renderer gets every cell, with 0 where
    // another tileset's tile lies: with tilesets of gids 1–4 and 5–8, a row of gids 1, 5 becomes
    // 1, 0 in the first and 0, 1 in the second.
    for (int y = 1; y <= model.height; ++y) {
        for (int x = 1; x <= model.width; ++x)
            row[static_cast<std::size_t>(x - 1)] = tmxCellValue(*tileset, count, *model.getGid(x, y));
        r->setRow(y, row);
    }
    return r;
}

std::shared_ptr<TMXMapView::ObjectLayer>
TMXMapView::createDisplayObjectLayer(const std::shared_ptr<TMXObjectGroup>& group)
{
    auto layer = DisplayObject::make<ObjectLayer>();
    layer->objectGroup = group;
    // Objects without a gid stay in the model only. One that cannot be drawn is skipped and the
    // rest still appear.
    for (const auto& o : group->objects)
        if (o->gid && *o->gid > 0)
            if (auto sprite = createDisplayObject(o))
                addDisplayObject(*layer, sprite);
    return layer;
}

// The object must have a gid, which createDisplayObjectLayer checks. Everything that can fail runs
// before the sprite is first changed.
bool TMXMapView::setUpObjectSprite(ObjectSprite& sprite, const TMXObject& object)
{
    auto tileset = tmxMap->findTilesetByGid(tmxTileGid(*object.gid));
    if (!tileset) {
        Logger::error("TMXMapView: object", object.name,
                      "has a gid of no tileset:", static_cast<double>(*object.gid));
        return false;
    }
    if (!loadTexture(*tileset))
        return false;
    const auto& texture = tileset->texture;
    auto grid = tileset->gridFor(texture->width(), texture->height());
    if (!grid) {
        Logger::error("TMXMapView: tileset", tileset->name,
                      "gives no tile grid (tile size, spacing or image)");
        return false;
    }
    sprite.setTexture(texture);
    sprite.setTiledSheets(tileset->tilewidth, tileset->tileheight, grid->columns, grid->rows,
                          tileset->spacing, tileset->margin);
    const int cell = tmxCellValue(*tileset, grid->count(), *object.gid);
    sprite.setIndex(cell & ~plat::tileFlip::MASK);
    // A flipped object shows every frame of its sheet flipped, its animations' too.
    if (const int flips = cell & plat::tileFlip::MASK) {
        // Needs the sheet set up above, whose frames it rewrites; they count from 1.
        const auto& deck = sprite.deck();
        for (std::size_t i = 1; i <= deck->uvCount(); ++i)
            deck->setUVQuad(i, plat::flippedCorners(*deck->uvQuad(i), flips));
    }
    // A tile object is placed by its bottom-left corner and has the size of one tile.
    sprite.setLeft(object.x);
    // With y = 320 and 32 pixel tiles the top is at 288.
    sprite.setTop(object.y - tileset->tileheight);
    return true;
}

void TMXMapView::applyPlayAnim(ObjectSprite& sprite, const TMXObject& object)
{
    if (auto anim = object.getProperty("playAnim"))
        sprite.playAnim(*anim);
}

// Without the property the sprite's visibility is left alone. Any text other than exactly "false"
// shows it, "0" and "False" included.
void TMXMapView::applyVisible(ObjectSprite& sprite, const TMXObject& object)
{
    if (auto visible = object.getProperty("visible"))
        sprite.setVisible(*visible != "false");
}

std::shared_ptr<TMXMapView::ObjectSprite>
TMXMapView::createDisplayObject(const std::shared_ptr<TMXObject>& object)
{
    auto sprite = DisplayObject::make<ObjectSprite>();
    if (!setUpObjectSprite(*sprite, *object))
        return nullptr;
    sprite->mapObject = object;
    if (auto anims = object->getProperty("sheetAnims")) {
        std::string error;
        // The property holds the records without their outer braces, which are added here so that
        // the text reads as one table.
        auto list = parseDataValue("{" + *anims + "}", DataDialect::framework(), &error);
        bool ok = list && list->isTable();
        // Every record must be a table with an "indexes" table of its own; one bad record rejects
        // the whole list. The sprite is still returned, just without these animations.
        if (ok)
            for (const Value& record : list->asTable()->listPart())
                ok = ok && record.isTable() && record.asTable()->table("indexes");
        if (ok)
            PropertyUtil::setProperty(*sprite, "sheetAnims", *list);
        else
            Logger::error("TMXMapView: object", object->name, "has a malformed sheetAnims property:",
                          error.empty() ? std::string("not a list of animation records") : error);
    }
    // Comes after sheetAnims so that the object's own animations are already set when one is
    // started.
    applyPlayAnim(*sprite, *object);
    applyVisible(*sprite, *object);
    return sprite;
}

} // namespace norva

#pragma once

#include "norva/display/Layer.h"
#include "norva/display/MapSprite.h"
#include "norva/display/SpriteSheet.h"
#include "norva/event/EventDispatcher.h"
#include "norva/tmx/TMXMap.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace plat {
class Camera;
}

namespace norva {

class Scene;

// Turns a map model into render layers of a scene: one per shown tile layer, drawn by one grid
// sprite per tileset the layer uses (never a sprite per cell), and one per object group with a
// sprite per tile object. All layers share one camera, whose position is the map pixel at the
// view's top-left corner. Parts that cannot be drawn (a tileset whose tile size or image gives
// no grid, an image path that leaves the working root, a gid of no tileset) log and draw nothing.
class TMXMapView : public EventDispatcher {
public:
    // A renderer: a map-sized grid over one tileset's texture.
    class Renderer : public MapSprite {
    public:
        std::string className() const override { return "TMXMapView.Renderer"; }
        std::shared_ptr<TMXTileset> tileset;
    };
    // The render layer of a shown tile layer.
    class TileLayer : public Layer {
    public:
        std::string className() const override { return "TMXMapView.TileLayer"; }
        std::shared_ptr<TMXLayer> mapLayer;
        std::vector<std::shared_ptr<Renderer>> tilesetRenderers;
    };
    // The sprite of a tile object.
    class ObjectSprite : public SpriteSheet {
    public:
        std::string className() const override { return "TMXMapView.ObjectSprite"; }
        // One frame of the object; the map view's owner drives it. Nothing by default.
        virtual void onEnterFrame() {}
        std::shared_ptr<TMXObject> mapObject;
    };
    // The render layer of an object group.
    class ObjectLayer : public Layer {
    public:
        std::string className() const override { return "TMXMapView.ObjectLayer"; }
        std::shared_ptr<TMXObjectGroup> objectGroup;
        std::vector<std::shared_ptr<ObjectSprite>> objects;
    };

    std::string className() const override { return "TMXMapView"; }
    static std::shared_ptr<TMXMapView> create(const std::string& resourceDirectory = "");

    virtual void loadMap(const std::shared_ptr<TMXMap>& map);
    void setScene(const std::shared_ptr<Scene>& scene);
    std::shared_ptr<Scene> getScene() const { return scene.lock(); }

    // The map's size in pixels; (0, 0) without a map.
    std::pair<double, double> getViewSize() const;
    void setViewSize(double width, double height);
    void setScl(double sx, double sy);
    // Keeps the camera within the map; without a shown tile layer it logs and does nothing.
    void scrollCamera(double x, double y);
    void scrollCameraToCenter(double x, double y);

    std::shared_ptr<ObjectSprite> findObjectByName(const Value& name) const;
    std::vector<std::shared_ptr<ObjectSprite>> findObjectsByName(const Value& name) const;
    std::vector<std::shared_ptr<TMXObject>> findDataObjectsByName(const Value& name) const;
    std::shared_ptr<TileLayer> findLayerByName(const Value& name) const;
    std::shared_ptr<Renderer> findLayerRendererByTileset(const TileLayer& layer,
                                                         const TMXTileset& tileset) const;

    // Changes one cell in the model and on screen; false (logged) outside the layer or for a
    // layer name no shown tile layer bears.
    bool updateGid(const std::shared_ptr<TileLayer>& layer, long long x, long long y, std::uint32_t gid);
    bool updateGid(const Value& layerName, long long x, long long y, std::uint32_t gid);

    void addDisplayObject(ObjectLayer& objectLayer, const std::shared_ptr<ObjectSprite>& sprite);
    void removeDisplayObject(ObjectLayer& objectLayer, const std::shared_ptr<ObjectSprite>& sprite);
    // Gives the tileset its texture when it has none yet; false when it has none after.
    bool loadTexture(TMXTileset& tileset);

    std::string resourceDirectory;
    std::shared_ptr<TMXMap> tmxMap;
    std::shared_ptr<plat::Camera> camera;
    std::vector<std::shared_ptr<Layer>> mapLayers;
    std::vector<std::shared_ptr<TileLayer>> layers;
    std::vector<std::shared_ptr<ObjectLayer>> objectLayers;
    std::weak_ptr<Scene> scene;

protected:
    virtual void createCamera();
    virtual void createDisplayMapLayers();
    virtual std::shared_ptr<TileLayer> createDisplayLayer(const std::shared_ptr<TMXLayer>& mapLayer);
    virtual std::vector<std::shared_ptr<TMXTileset>> createDisplayTilesets(const TMXLayer& mapLayer);
    virtual std::shared_ptr<Renderer> createDisplayLayerRenderer(TileLayer& layer,
                                                                 const std::shared_ptr<TMXTileset>& tileset);
    virtual std::shared_ptr<ObjectLayer>
    createDisplayObjectLayer(const std::shared_ptr<TMXObjectGroup>& group);
    virtual std::shared_ptr<ObjectSprite> createDisplayObject(const std::shared_ptr<TMXObject>& object);

    // The steps of createDisplayObject that every view shares: the tileset's texture and grid, the
    // frame, the position by the bottom-left corner. Nothing when the gid cannot be drawn.
    bool setUpObjectSprite(ObjectSprite& sprite, const TMXObject& object);
    // The properties "playAnim" and "visible".
    static void applyPlayAnim(ObjectSprite& sprite, const TMXObject& object);
    static void applyVisible(ObjectSprite& sprite, const TMXObject& object);
    // The first shown tile layer's view size, or nothing (logged with the operation).
    std::optional<std::pair<double, double>> scrollViewSize(const char* operation) const;
};

// The map editor keeps a tile's flips in a gid's four high bits (horizontal, vertical, diagonal,
// and a hexagonal map's turn, which is not drawn); the model keeps them as read and the view
// draws the tile below them turned.
inline constexpr std::uint32_t TMX_FLIPPED_HORIZONTALLY = 0x80000000u;
inline constexpr std::uint32_t TMX_FLIPPED_VERTICALLY = 0x40000000u;
inline constexpr std::uint32_t TMX_FLIPPED_DIAGONALLY = 0x20000000u;
inline constexpr std::uint32_t TMX_GID_FLAGS = 0xF0000000u;
inline std::uint32_t tmxTileGid(std::uint32_t gid)
{
    return gid & ~TMX_GID_FLAGS;
}
// The gid's flips as the tile grid's flip bits (plat::tileFlip).
int tmxFlips(std::uint32_t gid);

// The value a renderer of the tileset shows for a gid: its local tile number with the gid's
// flips (plat::tileFlip) above it; 0 for gid 0, for a gid of another tileset and past this
// one's tile count.
int tmxCellValue(const TMXTileset& tileset, long long tileCount, std::uint32_t gid);

// The image path of a tileset under a resource directory, with "." and ".." resolved; nothing
// when it is absolute or leaves the working root.
std::optional<std::string> tmxImagePath(std::string_view resourceDirectory, std::string_view source);

} // namespace norva
